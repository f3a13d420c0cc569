/*
 * Holds the step-row colour table and applies the dark look to the application. The table is a
 * built-in set of colours plus a mutable copy that a skin may overwrite. The look is the Fusion
 * style, a palette built from the theme constants, and a style sheet for menus, spin boxes,
 * buttons, progress bars and scroll bars. The file also paints the shared button face and pop-up
 * frame that self-painted controls draw with.
 */
#include "ui/Theme.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRectF>
#include <QStyleFactory>
#include <array>

namespace pulsaro::ui {

namespace {
// The built-in step-row colours and the ones in use; GUI thread.
const std::array<QColor, 8> BuiltInRowColors = {
    QColor(0xff, 0x8a, 0x3d), QColor(0x4f, 0xb3, 0xff), QColor(0x7d, 0xd8, 0x6a), QColor(0xf2, 0xc9, 0x4c),
    QColor(0xc7, 0x7d, 0xff), QColor(0x3d, 0xd6, 0xc6), QColor(0xff, 0x6b, 0x8b), QColor(0xa8, 0xb8, 0xff)};
// RowColors starts as a copy of the built-in table. SetRowColors overwrites it, and ResetRowColors
// copies the built-ins back.
std::array<QColor, 8> RowColors = BuiltInRowColors;
} // namespace

QColor RowColor(int row) {
    // The cast makes negative rows cycle too: row -1 becomes the largest size_t, whose remainder
    // by 8 is 7. Row 9 gives 1.
    return RowColors[static_cast<size_t>(row) % RowColors.size()];
}

void SetRowColors(const std::vector<QColor>& colors) {
    // Colours past eight are ignored. Rows without a new colour keep whatever is in place, which
    // may be a previous skin's unless ResetRowColors ran first.
    for (size_t i = 0; i < colors.size() && i < RowColors.size(); ++i) RowColors[i] = colors[i];
}

void ResetRowColors() {
    RowColors = BuiltInRowColors;
}

QColor ColorFromBgr(int32_t bgr) {
    // Red is the low byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33. The top byte is
    // ignored.
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

void ApplyTheme(QApplication& app) {
    // Fusion draws its controls from the palette, so the colours set below take effect whatever
    // the platform's native style.
    app.setStyle(QStyleFactory::create("Fusion"));
    QPalette p;
    p.setColor(QPalette::Window, theme::Window);
    p.setColor(QPalette::WindowText, theme::Text);
    p.setColor(QPalette::Base, theme::Panel);
    p.setColor(QPalette::AlternateBase, theme::PanelLight);
    p.setColor(QPalette::Text, theme::Text);
    p.setColor(QPalette::Button, theme::PanelLight);
    p.setColor(QPalette::ButtonText, theme::Text);
    p.setColor(QPalette::Highlight, theme::Accent);
    p.setColor(QPalette::HighlightedText, theme::Window);
    p.setColor(QPalette::ToolTipBase, theme::Panel);
    p.setColor(QPalette::ToolTipText, theme::Text);
    // In the disabled state, entries, buttons and labels use the dim text colour rather than the
    // palette's default.
    p.setColor(QPalette::Disabled, QPalette::Text, theme::TextDim);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, theme::TextDim);
    p.setColor(QPalette::Disabled, QPalette::WindowText, theme::TextDim);
    app.setPalette(p);
    // The style sheet writes its colours as literal hex values, several equal to the theme
    // constants, so editing a constant in Theme.h does not change them here. The spin box arrows
    // are CSS border triangles: zero size, two transparent sides and one coloured side. Zero-sized
    // add-line and sub-line hide the scroll bar arrow buttons.
    app.setStyleSheet(
        "QMenuBar { background: #101217; color: #d9dee7; border-bottom: 1px solid #000; }"
        "QMenuBar::item:selected { background: #2c313b; }"
        "QMenu { background: #1d2128; color: #d9dee7; border: 1px solid #0d0f13; }"
        "QMenu::item:selected { background: #4fb3ff; color: #101217; }"
        "QMenu::separator { height: 1px; background: #2c313b; margin: 3px 6px; }"
        "QSpinBox { background: #0b0d10; color: #ff9a3c; border: 1px solid #000; border-radius: 3px;"
        "  font-family: monospace; font-size: 15px; font-weight: bold; padding: 1px 14px 1px 4px; }"
        "QSpinBox::up-button, QSpinBox::down-button { width: 12px; background: #2c313b; border: none; }"
        "QSpinBox::up-button { subcontrol-position: top right; border-top-right-radius: 3px; }"
        "QSpinBox::down-button { subcontrol-position: bottom right; border-bottom-right-radius: 3px; }"
        "QSpinBox::up-button:hover, QSpinBox::down-button:hover { background: #3c4350; }"
        "QSpinBox::up-arrow { image: none; width: 0; height: 0; border-left: 3px solid transparent;"
        "  border-right: 3px solid transparent; border-bottom: 4px solid #d9dee7; }"
        "QSpinBox::down-arrow { image: none; width: 0; height: 0; border-left: 3px solid transparent;"
        "  border-right: 3px solid transparent; border-top: 4px solid #d9dee7; }"
        "QPushButton, QToolButton { background: #2c313b; color: #d9dee7; border: 1px solid #0d0f13;"
        "  border-radius: 3px; padding: 2px 6px; }"
        "QPushButton:hover, QToolButton:hover { background: #363c48; }"
        "QPushButton:checked, QToolButton:checked { background: #4fb3ff; color: #101217; }"
        "QProgressBar { background: #0b0d10; border: 1px solid #000; border-radius: 3px; text-align: center; }"
        "QProgressBar::chunk { background: #4fb3ff; }"
        "QScrollBar:horizontal { background: #101217; height: 12px; }"
        "QScrollBar::handle:horizontal { background: #4a5260; border-radius: 4px; min-width: 24px; margin: 2px; }"
        "QScrollBar:vertical { background: #101217; width: 12px; }"
        "QScrollBar::handle:vertical { background: #4a5260; border-radius: 4px; min-height: 24px; margin: 2px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }");
}

void PaintButtonFace(QPainter& painter, const QRectF& rect, bool hovered, double radius) {
    // The gradient runs from the rect's top to its bottom, so the light colour sits at the top
    // whatever the rect's height.
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, hovered ? theme::PanelHover : theme::PanelLight);
    g.setColorAt(1, theme::Panel);
    painter.setPen(QPen(theme::Edge, 1));
    painter.setBrush(g);
    painter.drawRoundedRect(rect, radius, radius);
}

void PaintPopupFrame(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, theme::Panel);
    painter.setPen(theme::Edge);
    // Shrinking by one keeps the 1-pixel outline inside rect, because a QRect outline drawn with a
    // 1-pixel pen covers one extra column and row on the right and bottom.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(theme::Accent);
    // The accent line runs one pixel inside the edge, across the top between the left and right
    // borders.
    painter.drawLine(rect.left() + 1, rect.top() + 1, rect.right() - 1, rect.top() + 1);
}

} // namespace pulsaro::ui
