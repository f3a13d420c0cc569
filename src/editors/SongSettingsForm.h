#pragma once
#include <QString>
#include <QWidget>

#include "ui/PagedToolWindow.h"

class QTabWidget;

namespace pulsaro {

class TSong;
class TEngine;
class TAutomation;
class TSongEffectsPage;
class TSongPage;
class TSongInfoPage;

// The song settings window: the song-wide values saved with the song, on the tabbed pages
// "Effects", "Song" and "Info". A top-level tool window on the song, the engine and the
// automation; every user change is one undo step of song.History under MixerLock. GUI thread.
class TSongSettingsForm : public ui::TPagedToolWindow {
    Q_OBJECT
  public:
    static constexpr const char* kEffectsPage = QT_TRANSLATE_NOOP("Pulsaro", "Effects");
    static constexpr const char* kSongPage = QT_TRANSLATE_NOOP("Pulsaro", "Song");
    static constexpr const char* kInfoPage = QT_TRANSLATE_NOOP("Pulsaro", "Info");

    TSongSettingsForm(TSong& song, TEngine& engine, TAutomation& automation, QWidget* parent = nullptr);

    // Sets every control from the song (after a load, New, undo or redo).
    void RefreshFromSong();

    TSongPage* Song() const { return SongTab; }
    TSongInfoPage* Info() const { return InfoTab; }
    TSongEffectsPage* Effects() const { return EffectsTab; }

  signals:
    // Forwarded from the pages: see TSongPage and TSongInfoPage.
    void patternLengthChanged();
    void timebaseChanged();
    void titleChanged();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    TSongEffectsPage* EffectsTab = nullptr;
    TSongPage* SongTab = nullptr;
    TSongInfoPage* InfoTab = nullptr;
};

} // namespace pulsaro
