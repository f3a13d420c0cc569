#pragma once
#include <QColor>
#include <vector>

class QApplication;
class QPainter;
class QRect;
class QRectF;

namespace pulsaro::ui {

// The program's dark look: one set of colours shared by every control that paints itself.
namespace theme {
inline const QColor Window{0x16, 0x19, 0x1f};
inline const QColor Panel{0x21, 0x25, 0x2d};
inline const QColor PanelLight{0x2c, 0x31, 0x3b};
inline const QColor PanelHover{0x3a, 0x40, 0x4c};
inline const QColor Edge{0x0d, 0x0f, 0x13};
inline const QColor Text{0xd9, 0xde, 0xe7};
inline const QColor TextDim{0x86, 0x8e, 0x9c};
inline const QColor Accent{0x4f, 0xb3, 0xff};
inline const QColor LedOn{0xff, 0x5a, 0x3c};
inline const QColor LedOff{0x3a, 0x22, 0x1e};
inline const QColor StepOff{0x37, 0x3c, 0x48};
inline const QColor StepOffAlt{0x28, 0x2c, 0x34};
} // namespace theme

// The colour of step row `row` of the grid: each channel row gets its own hue, cycling.
QColor RowColor(int row);
// Replaces the first colours of the step rows (a skin's; at most eight are used).
void SetRowColors(const std::vector<QColor>& colors);
// Brings back the built-in step-row colours (before another skin sets its own).
void ResetRowColors();
// A colour stored as 0x00BBGGRR (the project file's form) as a Qt colour.
QColor ColorFromBgr(int32_t bgr);

// The face of a self-painted button: a rounded panel with a top-lit gradient, lighter under the
// mouse.
void PaintButtonFace(QPainter& painter, const QRectF& rect, bool hovered, double radius);

// The background of a borderless pop-up window: the panel colour, a dark edge and an accent line
// along its top.
void PaintPopupFrame(QPainter& painter, const QRect& rect);

// Applies the dark palette and style sheet to the whole application.
void ApplyTheme(QApplication& app);

} // namespace pulsaro::ui
