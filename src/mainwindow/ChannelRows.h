#pragma once
#include <QWidget>
#include <vector>

#include "mainwindow/ChannelRow.h"

class QScrollArea;
class QScrollBar;

namespace pulsaro {

class TMainWindow;

// The main window's step grid: a row for every channel that is not zipped and lines of small
// name buttons for the zipped ones, laid out at the skin's places, with the step in play lit.
// It is the widget inside the window's row scroll area; the window's step scroller picks the
// steps shown. The rows act on the window's song through the window's commands. GUI thread.
class TChannelRows : public QWidget {
    Q_OBJECT
  public:
    TChannelRows(TMainWindow& window, QScrollArea* scrollArea, QScrollBar* stepScroller);

    // The row of `channel`; null when the channel is zipped or does not exist.
    TChannelRow* Row(int channel) const;
    const std::vector<TChannelRow*>& AllRows() const { return ChannelRows; }
    // The steps the grid shows at most (the skin's "nNotesShown") and the places of a row's
    // controls (the skin's "ChanBtns", else built in); both take effect at the next Rebuild.
    int ShownSteps() const { return Shown; }
    void SetShownSteps(int steps) { Shown = steps; }
    void SetPlaces(const TRowPlaces& places) { Places = places; }

    // Builds the rows anew for the song's channels.
    void Rebuild();
    // Rebuilds when the rows no longer match the channel list, else lays them out again.
    void Update();
    // Every row shows its channel's values.
    void Refresh();
    // Lays the rows out for the step scroller's position (rebuilds after a new pattern length).
    void UpdateStepView();
    void SetGridMode(int mode);
    // The channel whose name button stays down (-1: none); kept across rebuilds.
    void SetHeldName(int channel);
    int HeldName() const { return Held; }
    // Lights step `lit` (-1: none) in every row when it changed; with "AutoScrollBox" the step
    // scroller keeps it in view.
    void ShowPlayedStep(int lit);
    // No step is lit (playback stopped).
    void Unlight();

  private:
    void ConnectRow(TChannelRow* row);

    TMainWindow& Window;
    QScrollArea* ScrollArea;
    QScrollBar* StepScroll;
    std::vector<TChannelRow*> ChannelRows;
    std::vector<QWidget*> ZippedButtons;
    int Shown = 16;
    TRowPlaces Places = TRowPlaces::BuiltIn();
    int LaidOutVisible = -1;  // the visible step count the rows were laid out for
    int ContentHeight = 0;    // the height the rows take up
    int PlayedStep = -1;
    int Held = -1;      // the step lit in every row
};

} // namespace pulsaro
