#pragma once
#include <QDialog>
#include <array>

#include "automation/Lfo.h"

class QButtonGroup;
class QGroupBox;
class QLabel;

namespace pulsaro {

struct TEventEditView;

namespace ui {
class TWheel;
}

// Runs the modal LFO tool on the view's target; true when it changed the events.
bool RunLfoTool(TEventEditView& view, QWidget* parent);

// The LFO tool, captioned "Events - LFO": fills the view's time selection [first, last) of its
// target with a wave (0..4 bars, which becomes the selection, when there is none). It generates
// on opening and again on every change of its controls; the whole session is one undo step,
// closed (after a simplify of the events) when the dialog finishes. GUI thread.
class TLFOForm : public QDialog {
    Q_OBJECT
  public:
    enum TControl { Value = 0, Range = 1, Speed = 2 };

    TLFOForm(TEventEditView& view, QWidget* parent = nullptr);
    ~TLFOForm() override;

    TLfoSettings Settings() const;
    // The time range worked on: [first, last).
    int32_t From() const { return First; }
    int32_t To() const { return Last; }
    bool ChangedEvents() const { return Generated; }

    ui::TWheel* Wheel(bool end, TControl control) const { return Wheels[end][control]; }
    ui::TWheel* PhaseWheel() const { return Phase; }
    // Checkable: "Use ending".
    QGroupBox* EndBox() const { return EndGroup; }
    QButtonGroup* ShapeButtons() const { return Shapes; }

  public slots:
    void done(int result) override;

  private:
    void Regenerate();
    void ShowReadouts();
    // Simplifies the events, closes the undo step and tells the editor; once.
    void Finish();
    QString ValueText(int32_t value, bool isRange) const;
    QColor WheelColor() const;

    TEventEditView& View;
    int32_t First = 0, Last = 0;
    bool Generated = false, Finished = false;
    std::array<std::array<ui::TWheel*, 3>, 2> Wheels{};
    std::array<std::array<QLabel*, 3>, 2> Readouts{};
    QGroupBox* EndGroup = nullptr;
    QButtonGroup* Shapes = nullptr;
    ui::TWheel* Phase = nullptr;
    QLabel* PhaseText = nullptr;
};

} // namespace pulsaro
