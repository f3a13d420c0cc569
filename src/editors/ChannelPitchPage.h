#pragma once
#include <QWidget>
#include <array>

#include "song/ParamId.h"

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTabBar;

namespace pulsaro {

class TPitchKeyboard;
class TSongSession;
namespace ui {
class TWheel;
}

// The "PITCH" page of the channel settings: "Pitchable", the sample's fine tune and middle note,
// and for a Synthora preset the note, tempo and riff it is rendered with. Each gesture is one
// undo step; the Synthora settings render the sample again. While the page shows, the letter row
// from Q plays the channel's sample on the notes 54..65 and Enter plays it once. GUI thread.
class TChannelPitchPage : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kFirstKeyNote = 54;
    static constexpr int kKeyRowSize = 12;

    explicit TChannelPitchPage(TSongSession& session, QWidget* parent = nullptr);

    // Shows channel `index` (-1: nothing, controls disabled) and fills every control from the
    // channel without changing the song or rendering anything.
    void SetChannel(int index);
    int Channel() const { return Index; }
    // Reads every control again (after undo, redo or a load).
    void Refresh();
    // The page has no automated controls; kept for the window's common calls.
    void MoveControl(TParamId, int32_t) {}

    // A key pressed or released while the page shows: the letter row from Q plays a note on the
    // channel while held (auto-repeats ignored), Enter plays the sample once without its loop.
    // True when the key was one of these.
    bool HandleKey(QKeyEvent* event, bool pressed);
    // The note the key row gives `event` (native scan code where the platform has one, else the
    // Qt key), or -1.
    static int KeyRowNote(const QKeyEvent* event);
    // Releases every note the key row holds.
    void StopHeldNotes();

    QCheckBox* PitchableBox() const { return Pitchable; }
    ui::TWheel* FineTuneWheel() const { return FineTune; }
    TPitchKeyboard* Keyboard() const { return Keys; }
    QTabBar* KeyboardTabs() const { return Tabs; }
    QLabel* NoteLabel() const { return NoteText; }
    QPushButton* DefaultButton() const { return Default; }
    QGroupBox* SynthoraGroup() const { return Synthora; }
    ui::TWheel* RiffTempoWheel() const { return RiffTempo; }
    QCheckBox* UseRiffBox() const { return UseRiff; }

  signals:
    void edited();

  protected:
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    enum : int { MiddleTab = 0, SynthoraTab = 1 };
    bool IsSynthora() const;
    void ShowKeyboard();
    void PickNote(int note);
    void SetSynthoraNote(int note);
    void Rerender();
    void PlayOnce();

    TSongSession& Session;
    int Index = -1;
    QCheckBox* Pitchable = nullptr;
    ui::TWheel* FineTune = nullptr;
    QLabel* FineTuneText = nullptr;
    QTabBar* Tabs = nullptr;
    TPitchKeyboard* Keys = nullptr;
    QLabel* NoteText = nullptr;
    QPushButton* Default = nullptr;
    QGroupBox* Synthora = nullptr;
    ui::TWheel* RiffTempo = nullptr;
    QLabel* RiffTempoText = nullptr;
    QCheckBox* UseRiff = nullptr;
    QLabel* KeyHelp = nullptr;
    std::array<bool, kKeyRowSize> Held{};
};

} // namespace pulsaro
