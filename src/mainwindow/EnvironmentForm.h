#pragma once
#include <QString>
#include <QWidget>

#include "ui/PagedToolWindow.h"

#include "mainwindow/EnvHooks.h"

class QTabWidget;

namespace pulsaro {

class TSettings;
class TSongSession;
class TEnvMidiPage;
class TEnvWavePage;
class TEnvGeneralPage;
class TEnvDirectoriesPage;

// The environment settings window: the program's own options on the tabbed pages "MIDI",
// "Wave", "General" and "Directories". A top-level tool window above the main window; every
// change takes effect at once on the session's live objects and is written to the settings.
// The controls are set from the settings and the live objects whenever the window shows.
// GUI thread.
class TMIDIForm : public ui::TPagedToolWindow {
    Q_OBJECT
  public:
    // The pages' names, shown translated on their tabs.
    static constexpr const char* kMidiPage = QT_TRANSLATE_NOOP("Pulsaro", "MIDI");
    static constexpr const char* kWavePage = QT_TRANSLATE_NOOP("Pulsaro", "Wave");
    static constexpr const char* kGeneralPage = QT_TRANSLATE_NOOP("Pulsaro", "General");
    static constexpr const char* kDirectoriesPage = QT_TRANSLATE_NOOP("Pulsaro", "Directories");
    // Caption and text are translated where the message is shown.
    static constexpr const char* kNoOutputWarning =
        "Warning|You didn't select any output (MIDI or DirectSound) device.\n"
        "Dont be surprised if you don't hear anything...";

    TMIDIForm(TSongSession& session, TSettings& settings, QWidget* parent = nullptr);

    // Sets every control from the settings and the live objects.
    void Refresh();

    // Set by the main window; shared with the pages.
    TEnvHooks Hooks;

    TEnvMidiPage* Midi() const { return MidiTab; }
    TEnvWavePage* Wave() const { return WaveTab; }
    TEnvGeneralPage* General() const { return GeneralTab; }
    TEnvDirectoriesPage* Directories() const { return DirectoriesTab; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    // The window was closed (or hidden by its menu command): the no-output warning and the
    // search folders edited by hand.
    void Closing();

    TSongSession& Session;
    TSettings& Settings;
    TEnvMidiPage* MidiTab = nullptr;
    TEnvWavePage* WaveTab = nullptr;
    TEnvGeneralPage* GeneralTab = nullptr;
    TEnvDirectoriesPage* DirectoriesTab = nullptr;
};

} // namespace pulsaro
