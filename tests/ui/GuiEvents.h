#pragma once
#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace pulsaro::test {

// A mouse event delivered to the widget as the window system would.
inline void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(w, &event);
}

// The action captioned `text` anywhere below `root` (menus included).
inline QAction* MenuAction(QWidget* root, const QString& text) {
    for (QAction* a : root->findChildren<QAction*>())
        if (a->text() == text) return a;
    return nullptr;
}

// The item of `menu` captioned `text` (its own items, not those of its submenus).
inline QAction* MenuItem(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// Answers the next message box with `button` once it is shown; its caption and text go to
// `caption` and `text` when given (they must outlive the box).
inline void AnswerNextMessage(QMessageBox::StandardButton button, QString* caption = nullptr, QString* text = nullptr) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, button, caption, text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (caption) *caption = box->windowTitle();
            if (text) *text = box->text();
            box->button(button)->click();
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

// One drag gesture upwards by `pixels` over a wheel, a few pixels per move.
inline void DragUp(QWidget* wheel, int pixels) {
    const QPoint c = wheel->rect().center();
    Mouse(wheel, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    for (int dy = 3; dy <= pixels; dy += 3) Mouse(wheel, QEvent::MouseMove, c - QPoint(0, dy), Qt::NoButton, Qt::LeftButton);
    Mouse(wheel, QEvent::MouseButtonRelease, c - QPoint(0, pixels), Qt::LeftButton, Qt::NoButton);
}

} // namespace pulsaro::test
