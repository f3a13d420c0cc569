/*
 * Assembles the song settings window from three pages on one paged tool window and re-emits the
 * pages' signals as its own, so the main window connects only to the form; RefreshFromSong and
 * each show push the song's values back into the controls.
 */
#include "editors/SongSettingsForm.h"

#include <QTabWidget>

#include "editors/SongEffectsPage.h"
#include "editors/SongInfoPage.h"
#include "editors/SongPage.h"
#include "ui/Language.h"

namespace pulsaro {

TSongSettingsForm::TSongSettingsForm(TSong& song, TEngine& engine, TAutomation& automation, QWidget* parent)
    : TPagedToolWindow(parent) {
    setWindowTitle(QT_TRANSLATE_NOOP("Pulsaro", "Song settings"));
    EffectsTab = new TSongEffectsPage(Tabs);
    SongTab = new TSongPage(song, engine, automation, Tabs);
    InfoTab = new TSongInfoPage(song, Tabs);
    AddPage(EffectsTab, kEffectsPage);
    AddPage(SongTab, kSongPage);
    AddPage(InfoTab, kInfoPage);
    resize(460, 420);

    // Signal-to-signal connections: each page signal is emitted again by the form, with no slot in
    // between.
    connect(SongTab, &TSongPage::patternLengthChanged, this, &TSongSettingsForm::patternLengthChanged);
    connect(SongTab, &TSongPage::timebaseChanged, this, &TSongSettingsForm::timebaseChanged);
    connect(InfoTab, &TSongInfoPage::titleChanged, this, &TSongSettingsForm::titleChanged);
}

void TSongSettingsForm::RefreshFromSong() {
    SongTab->Refresh();
    InfoTab->Refresh();
}

void TSongSettingsForm::showEvent(QShowEvent* event) {
    // The delay controls follow the song whenever the window appears (automation moves them).
    SongTab->RefreshDelay();
    TPagedToolWindow::showEvent(event);
}

} // namespace pulsaro
