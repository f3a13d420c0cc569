#pragma once
#include <QDialog>
#include <QString>
#include <functional>

#include "song/PatternCommands.h"

class QCheckBox;

namespace pulsaro {

namespace ui {
class TWheel;
}

// The "Humanize" box: the "Amount" wheel (0..100 %, 25 at first; it keeps its value between
// openings) and the destination toggles "Pan", "Volume", "Pitch" and "Mix", set back to Pan and
// Volume each time the box opens. GUI thread.
class THumanizeBox : public QDialog {
    Q_OBJECT
  public:
    explicit THumanizeBox(QWidget* parent = nullptr);

    // Resets the toggles, shows the box modally; true and `options` filled on OK.
    bool Ask(THumanize& options);
    THumanize Options() const;
    ui::TWheel* Amount() const { return AmountWheel; }
    QCheckBox* PanToggle() const { return Pan; }
    QCheckBox* VolumeToggle() const { return Volume; }
    QCheckBox* PitchToggle() const { return Pitch; }
    QCheckBox* MixToggle() const { return Mix; }
    // Where the amount goes while it changes (the main window's hint bar), as "|Amount 25%".
    std::function<void(const QString&)> ShowHint;

  private:
    ui::TWheel* AmountWheel;
    QCheckBox* Pan;
    QCheckBox* Volume;
    QCheckBox* Pitch;
    QCheckBox* Mix;
};

} // namespace pulsaro
