#pragma once
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

#include "editors/PianoView.h"

class QComboBox;
class QKeyEvent;

namespace pulsaro {

class TSongSession;
class TPianoGraph;
class TPianoKeyboards;
class TPianoSlides;

// What the piano window needs from the main window.
struct TPianoHooks {
    std::function<QRect(int channel)> RowRect;        // global rectangle of the channel's step cells
    std::function<int()> FirstVisibleStep;
    std::function<void(bool keyboard, bool graph)> SetButtons;  // the two face buttons
    std::function<void(QKeyEvent*)> ForwardKey;       // keys go to the main window
    std::function<void(int channel)> StepsChanged;    // repaint that channel's row
    std::function<bool()> Playing;                    // no previews while the song plays
};

// The step piano: a small tool window under a channel's step row that edits the current pattern
// of that channel (and every selected channel) column by column, aligned with the main window's
// step cells. Two faces: keyboard edit (a keyboard per step, and the slide strip for Kestrel
// channels) and graph edit (bars of one step row, chosen below them). It shows without taking the
// focus; keys pressed in it go to the main window. Created once, hidden. GUI thread.
class TPianoForm : public QWidget {
    Q_OBJECT
  public:
    TPianoForm(TSongSession& session, TPianoHooks hooks, QWidget* mainWindow);
    ~TPianoForm() override;

    // Places the window under the channel's row (above it near the bottom of the screen), sets the
    // face up for the channel and shows it without activating it.
    void ShowForChannel(int index);
    // Keyboard edit or graph edit; the main window's buttons follow.
    void SetFace(bool graph);
    // The face button was released: hides the window.
    void HideFace();
    int Channel() const { return View.Channel; }
    bool GraphFace() const { return Graph; }
    // Steps, the pattern, the pattern length, the first visible step or the selection changed.
    void Refresh();
    // The next row of graph edit, wrapping (the main window's "F" key).
    void NextGraphRow();

    TPianoKeyboards* Keyboards() const { return KeyboardView; }
    TPianoGraph* GraphView() const { return GraphArea; }
    TPianoSlides* Slides() const { return SlideStrip; }
    QComboBox* Selector() const { return RowSelector; }
    // The step row graph edit shows for every channel (0..6, "Pitch" or "Cutoff" on Kestrel ones).
    int SelectedGraphRow() const { return SelectedRow; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void BuildSelector();
    void ShowFaceWidgets();
    void Place();
    void ChannelsChanged(const std::vector<int>& channels);

    TSongSession& Session;
    TPianoHooks Hooks;
    TPianoView View;
    bool Graph = false;
    int SelectedRow = 1;  // "Vol"
    bool Filling = false;  // the selector is being rebuilt
    TPianoSlides* SlideStrip = nullptr;
    TPianoKeyboards* KeyboardView = nullptr;
    TPianoGraph* GraphArea = nullptr;
    QWidget* SelectorBar = nullptr;
    QComboBox* RowSelector = nullptr;
};

} // namespace pulsaro
