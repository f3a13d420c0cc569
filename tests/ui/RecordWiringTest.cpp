// The main window's ways to the quick recording box: the File menu and the channel settings'
// options menu, each opening the box for its channel.
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/RecordForm.h"
#include "editors/SettingsForm.h"

namespace pulsaro::test {
namespace {

TEST_F(GuiFixture, RecordSampleOpensTheBoxForTheSelectedOrShownChannel) {
    ASSERT_GE(Window->Song.ChannelCount(), 3);
    for (int i = 0; i < Window->Song.ChannelCount(); ++i) Window->Song.Channel(i).Selected = i == 2;
    QAction* record = nullptr;
    for (QAction* menu : Window->menuBar()->actions())
        if (menu->text() == "&File") record = MenuItem(menu->menu(), "&Record sample...");
    ASSERT_NE(record, nullptr);
    record->trigger();
    ASSERT_NE(Window->RecordBox(), nullptr);
    EXPECT_EQ(Window->RecordBox()->Channel(), 2);
    EXPECT_EQ(Window->RecordBox()->windowTitle(), TRecordForm::kCaption);
    Window->RecordBox()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window->RecordBox(), nullptr);

    // The channel settings' item works for the channel the window shows.
    TSettingsForm& settings = *Window->ChannelSettingsWindow();
    settings.ShowChannel(1);
    QAction* item = MenuItem(settings.OptionsMenu(), "&Record new sample...");
    ASSERT_NE(item, nullptr);
    emit settings.OptionsMenu()->aboutToShow();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_NE(Window->RecordBox(), nullptr);
    EXPECT_EQ(Window->RecordBox()->Channel(), 1);
    Window->RecordBox()->close();
}

} // namespace
} // namespace pulsaro::test
