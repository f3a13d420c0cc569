/*
 * Keeps tabbed pages in a tool window that floats above its parent, each page found by the
 * untranslated name it was added with. Menu commands call TogglePage or ShowPage. The first show
 * centres the window on the primary screen, and every show or language change queues a resize that
 * fits the pages.
 */
#include "ui/PagedToolWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pulsaro::ui {

TPagedToolWindow::TPagedToolWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    Tabs = new QTabWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Tabs);
}

// A page is found by the name it was added with: its tab shows that name translated.
void TPagedToolWindow::AddPage(QWidget* page, const QString& name) {
    Tabs->tabBar()->setTabData(Tabs->addTab(page, name), name);
}

// With no tabs currentIndex is -1, whose tab data is an invalid variant, so the result is an empty
// string.
QString TPagedToolWindow::CurrentPage() const { return Tabs->tabBar()->tabData(Tabs->currentIndex()).toString(); }

void TPagedToolWindow::ShowPage(const QString& name) {
    for (int i = 0; i < Tabs->count(); ++i)
        if (Tabs->tabBar()->tabData(i).toString() == name) Tabs->setCurrentIndex(i);
    show();
    raise();
    activateWindow();
}

bool TPagedToolWindow::TogglePage(const QString& name) {
    if (isVisible() && CurrentPage() == name) {
        hide();
        return false;
    }
    ShowPage(name);
    return true;
}

void TPagedToolWindow::showEvent(QShowEvent* event) {
    // Placed limits the centring to the first show; later shows keep wherever the user moved the
    // window.
    if (!Placed) {
        Placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
    FitTexts();
}

void TPagedToolWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) FitTexts();
}

void TPagedToolWindow::FitTexts() {
    // Queued: the translation walker sets the texts after the window's own events.
    QTimer::singleShot(0, this, [this] {
        // expandedTo only grows: switching to a language with shorter texts leaves the window at
        // its larger size.
        const QSize wanted = size().expandedTo(sizeHint());
        if (wanted != size()) resize(wanted);
    });
}

} // namespace pulsaro::ui
