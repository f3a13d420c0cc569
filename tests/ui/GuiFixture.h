#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "mainwindow/MainWindow.h"
#include "mainwindow/ChannelRows.h"
#include "mainwindow/TopPanel.h"
#include "app/Settings.h"
#include "platform/ProgramFolder.h"

namespace pulsaro::test {

// A shown main window after start-up ("New" with the template), with its settings file in a
// temporary folder and no audio device.
class GuiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Settings.SetInt("Language", 0);  // the window tests read the English texts
        Window = std::make_unique<TMainWindow>(Settings, Dir.filePath("Pulsaro.conf"));
        // The remote map of the tests stays out of the build's program folder.
        Window->SetRemoteMapFolder(Dir.path().toStdString());
        Window->ChooseAudioOnFirstStart = FirstStartAudio;
        Window->StartUp();
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }
    void TearDown() override {
        if (!Window) return;  // a test closed it itself
        Window->Song.Modified = false;
        Window.reset();
    }
    std::string TempPath(const std::string& name) const { return Dir.filePath(QString::fromStdString(name)).toStdString(); }
    static std::string DemoSong() { return (std::filesystem::path(ProgramFolder()) / "Loops" / "Pulsaro demo.qxp").string(); }

    QTemporaryDir Dir;
    TSettings Settings;
    bool FirstStartAudio = false;  // the window tests run without sound
    std::unique_ptr<TMainWindow> Window;
};

} // namespace pulsaro::test
