// The main window's ways to the quick recording box: the File menu and the channel settings'
// options menu, each opening the box for its channel.
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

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

// A tool that takes a sample file is the wave editor: an item of the channel settings' options
// menu (after its tools separator) and the recording box's "wave editor" button, each handing it
// a sample.
TEST_F(GuiFixture, WaveEditorToolsReachTheChannelSettingsAndTheRecordingBox) {
    namespace fs = std::filesystem;
    const std::string script = TempPath("editor.sh"), out = TempPath("editor-args");
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << out << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    Window->RecordSampleCommand(0);
    ASSERT_NE(Window->RecordBox(), nullptr);
    EXPECT_FALSE(Window->RecordBox()->EditBtn->isEnabled());  // no tool yet
    Window->RecordBox()->close();

    Settings.Tools[2] = {"Viewer", "/bin/true", 0};
    Settings.Tools[3] = {"Wave editor", script, TTool::PassSampleFile};
    Window->BuildToolsMenu();
    TSettingsForm& settings = *Window->ChannelSettingsWindow();
    ASSERT_EQ(settings.ToolItemCount(), 1);
    EXPECT_NE(MenuItem(settings.OptionsMenu(), "Wave editor"), nullptr);
    EXPECT_EQ(MenuItem(settings.OptionsMenu(), "Viewer"), nullptr);

    // The box's button opens the saved take in the editor.
    Window->RecordSampleCommand(0);
    TRecordForm& box = *Window->RecordBox();
    ASSERT_TRUE(box.EditBtn->isEnabled());
    box.EditBtn->click();
    QTRY_VERIFY(fs::exists(out));
    QTRY_VERIFY(fs::file_size(out) > 0);
    box.close();
}

} // namespace
} // namespace pulsaro::test
