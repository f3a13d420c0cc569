#include "editors/SongSettingsForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/SongEffectsPage.h"
#include "editors/SongInfoPage.h"
#include "editors/SongPage.h"

namespace pulsaro {

TSongSettingsForm::TSongSettingsForm(TSong& song, TEngine& engine, TAutomation& automation, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setWindowTitle("Song settings");
    Tabs = new QTabWidget(this);
    EffectsTab = new TSongEffectsPage(Tabs);
    SongTab = new TSongPage(song, engine, automation, Tabs);
    InfoTab = new TSongInfoPage(song, Tabs);
    Tabs->addTab(EffectsTab, kEffectsPage);
    Tabs->addTab(SongTab, kSongPage);
    Tabs->addTab(InfoTab, kInfoPage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Tabs);
    resize(460, 420);

    connect(SongTab, &TSongPage::patternLengthChanged, this, &TSongSettingsForm::patternLengthChanged);
    connect(SongTab, &TSongPage::timebaseChanged, this, &TSongSettingsForm::timebaseChanged);
    connect(InfoTab, &TSongInfoPage::titleChanged, this, &TSongSettingsForm::titleChanged);
}

QString TSongSettingsForm::CurrentPage() const {
    return Tabs->tabText(Tabs->currentIndex());
}

void TSongSettingsForm::ShowPage(const QString& name) {
    for (int i = 0; i < Tabs->count(); ++i)
        if (Tabs->tabText(i) == name) Tabs->setCurrentIndex(i);
    show();
    raise();
    activateWindow();
}

bool TSongSettingsForm::TogglePage(const QString& name) {
    if (isVisible() && CurrentPage() == name) {
        hide();
        return false;
    }
    ShowPage(name);
    return true;
}

void TSongSettingsForm::RefreshFromSong() {
    SongTab->Refresh();
    InfoTab->Refresh();
}

void TSongSettingsForm::showEvent(QShowEvent* event) {
    // The delay controls follow the song whenever the window appears (automation moves them).
    SongTab->RefreshDelay();
    if (!Placed) {
        Placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

} // namespace pulsaro
