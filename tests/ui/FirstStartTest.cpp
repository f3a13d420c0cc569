// The first start on the private JACK server: with no audio device ever chosen, the window opens
// the running server's output, stores it as the user's choice and says so.
#include <QGuiApplication>
#include <QTest>

#include "GuiFixture.h"
#include "platform/AudioDevice.h"

namespace pulsaro::test {

namespace {
class FirstStartTest : public GuiFixture {
  protected:
    void SetUp() override {
        FirstStartAudio = true;
        GuiFixture::SetUp();
    }
    void TearDown() override {
        if (Window) Window->Mixer.CloseAudio();
        GuiFixture::TearDown();
    }
};
} // namespace

TEST_F(FirstStartTest, TheRunningServersOutputIsChosenAndStored) {
    ASSERT_TRUE(Window->Mixer.IsOpen());
    EXPECT_EQ(Window->Mixer.DeviceName().rfind("JACK: ", 0), 0u) << Window->Mixer.DeviceName();
    EXPECT_TRUE(Window->AudioChosenForUser);
    const std::vector<std::string> devices = TAudioDevice::DeviceNames();
    const int stored = Settings.Int("DS Driver");
    ASSERT_GE(stored, 0);
    ASSERT_LT(stored, int(devices.size()));
    EXPECT_EQ(devices[size_t(stored)], Window->Mixer.DeviceName());
}

TEST_F(GuiFixture, AUsersOwnNoneStaysNone) {
    // "(none)" chosen by the user is the list's last entry: the next start opens nothing.
    Window.reset();
    Settings.SetInt("DS Driver", int(TAudioDevice::DeviceNames().size()) - 1);
    Window = std::make_unique<TMainWindow>(Settings, Dir.filePath("Pulsaro.conf"));
    Window->SetRemoteMapFolder(Dir.path().toStdString());
    Window->ChooseAudioOnFirstStart = true;
    Window->StartUp();
    EXPECT_FALSE(Window->Mixer.IsOpen());
    EXPECT_FALSE(Window->AudioChosenForUser);
}

TEST_F(FirstStartTest, AutoCloseFreesTheOutputWhileAnotherProgramHasTheFocus) {
    ASSERT_TRUE(Window->Mixer.IsOpen());
    const std::string device = Window->Mixer.DeviceName();
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        Settings.SetInt("Close DS", on);
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        EXPECT_EQ(Window->Mixer.IsOpen(), !on);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        ASSERT_TRUE(Window->Mixer.IsOpen());
        EXPECT_EQ(Window->Mixer.DeviceName(), device);
    }
}

} // namespace pulsaro::test
