#pragma once
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "song/RecentSamples.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;

namespace pulsaro {

class TChannel;
class TSampleView;
struct TSampleWheelInfo;
class TSongSession;
namespace ui {
class TWheel;
}

// The "SAMPLE" page of the channel settings: the sample file (load dialog, recent files, the
// picture that plays and drags it), the sample effect wheels, reverb, fade-out, cut groups,
// stretching and the loop and direction switches of one sample channel. Each gesture is one undo
// step of song.History; effect changes rebuild the channel's processed sample (coalesced while a
// wheel turns). GUI thread.
class TChannelSamplePage : public QWidget {
    Q_OBJECT
  public:
    explicit TChannelSamplePage(TSongSession& session, QWidget* parent = nullptr);
    ~TChannelSamplePage() override;

    // Shows channel `index` (-1 or a Kestrel channel: nothing, controls disabled) and fills every
    // control from its fields without changing the song; its file goes into the recent list.
    void SetChannel(int index);
    int Channel() const { return Index; }
    // Reads every control and the sample picture again (after undo, redo or a load).
    void Refresh();

    // Loads dialog-chosen files into `channel` and the channels after it, adding channels as
    // needed (the window's drop logic). Empty: the first file goes into the shown channel.
    std::function<void(const std::vector<std::string>& files, int channel)> LoadFiles;
    // Asks for the files to load. Empty: the open dialog.
    std::function<std::vector<std::string>()> AskForFiles;

    // The open dialog's filters, most general first.
    static QStringList FileFilters();

    // The controls by their names, for the window's keys and the tests.
    ui::TWheel* Wheel(const QString& name) const;
    QCheckBox* Check(const QString& name) const;
    QSpinBox* Number(const QString& name) const;
    QComboBox* RecentBox() const { return Recent; }
    QComboBox* ReverbTypeBox() const { return ReverbType; }
    QPushButton* LoadButton() const { return Load; }
    QPushButton* CutItselfButton() const { return CutItself; }
    QToolButton* StretchMenuButton() const { return StretchMenu; }
    TSampleView* View() const { return SampleView; }
    const TRecentSamples& RecentFiles() const { return Recents; }

  signals:
    // A gesture changed the song (emitted when the gesture ends).
    void edited();

  private:
    QWidget* AddWheel(const TSampleWheelInfo& info);
    QWidget* AddNumber(int control, QWidget* extra = nullptr);
    QCheckBox* AddCheck(int control);
    void TurnWheel(const TSampleWheelInfo& info, int value);
    void EndWheel(const TSampleWheelInfo& info);
    void Edit(int control, long mergeKey, const std::function<void(TChannel&)>& change, bool reprocess);
    void EndGesture();
    void ReprocessNow();
    void SetNumber(int control, int value);
    void SetCheck(int control, bool on);
    void ChooseRecent(int row);
    void LoadDialog();
    void FillRecent(const std::string& current);
    void UpdateLoopSwitches(const TChannel* channel);
    std::string CurrentFile() const;

    TSongSession& Session;
    int Index = -1;
    bool Filling = false;
    int PendingChannel = -1;  // a reprocess waits on the timer for this channel
    QTimer* ReprocessTimer = nullptr;
    TRecentSamples Recents;

    QPushButton* Load = nullptr;
    QComboBox* Recent = nullptr;
    TSampleView* SampleView = nullptr;
    std::map<QString, ui::TWheel*> Wheels;
    std::map<QString, QLabel*> Readouts;
    std::map<int, QSpinBox*> Numbers;   // by control
    std::map<int, QCheckBox*> Checks;   // by control
    QComboBox* ReverbType = nullptr;
    QPushButton* CutItself = nullptr;
    QToolButton* StretchMenu = nullptr;
};

} // namespace pulsaro
