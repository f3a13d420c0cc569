/*
 * Drives the render window of the fixture's main window: its tempo, bar, length and disk figures,
 * the WAV/MP3 choice, a one-bar render with the remainder cut and a cancelled long render. A
 * project with an effect plug-in is rendered both in the window and by the program's `--render`
 * command line, and the two files' data chunks, pulled out by a small RIFF reader, must match byte
 * for byte. A last test rebuilds the main window to check that stored interpolation, click-removal
 * and polling settings take effect at start-up.
 */
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "GuiFixture.h"
#include "mainwindow/RenderWindow.h"
#include "engine/WaveFile.h"
#include "song/PatternCommands.h"
#include "ui/HintBar.h"

namespace pulsaro::test {
namespace {

// Finds a named child widget and records a failure naming it when it is missing.
template <typename T>
T* Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

TEST_F(GuiFixture, RenderWindowShowsItsFiguresAndRendersOneBar) {
    // At tempo 140 a step lasts 15000 / 140 ms, which at 44100 frames per second is 4725 frames; a
    // 16-step bar is then 75600 frames, about 1.7 s, and 302400 bytes of 16-bit stereo, 295.3 Kb
    // shown as 296.
    Window->SetTempo(140);
    const std::string out = TempPath("loop.wav");
    TRenderWindow* window = Window->ShowRenderWindow(out, false);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Rendering loop.wav");
    EXPECT_EQ(Child<QLabel>(window, "TempoLabel")->text(), "Tempo: 140");
    EXPECT_EQ(Child<QLabel>(window, "BarLabel")->text(), "Bar: 1/1");
    EXPECT_EQ(Child<QLabel>(window, "LengthLabel")->text(), "Total length: 1.7sec");  // 16 x 15000 / 140 ms
    // 16 steps x 4725 frames x 2 bytes x 2 channels, in Kb rounded up.
    EXPECT_EQ(Child<QLabel>(window, "DiskLabel")->text(), "Disk space: 296Kb");

    // One output is always on.
    auto* wav = Child<QCheckBox>(window, "WAVBox");
    auto* mp3 = Child<QCheckBox>(window, "MP3Box");
    EXPECT_TRUE(wav->isChecked());
    EXPECT_FALSE(mp3->isChecked());
    // Unchecking WAV turns MP3 on and the title follows the extension; unchecking MP3 while WAV is
    // on leaves WAV alone.
    wav->setChecked(false);
    EXPECT_TRUE(mp3->isChecked());
    EXPECT_EQ(window->windowTitle(), "Rendering loop.mp3");
    wav->setChecked(true);
    mp3->setChecked(false);
    EXPECT_TRUE(wav->isChecked());

    // Cutting the remainder ends the render at the bar's last frame, and the choice is stored as 0
    // under Rendering Remainder.
    Child<QRadioButton>(window, "CutRemain")->setChecked(true);
    QSignalSpy finished(window, &TRenderWindow::renderFinished);
    QTest::mouseClick(Child<QPushButton>(window, "OkButton"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(60000));
    const TRenderResult& result = window->LastResult();
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_FALSE(result.Cancelled);
    EXPECT_EQ(result.Frames, 16 * 4725);  // exactly one bar with the remainder cut
    TWAVSample written;
    ASSERT_EQ(LoadWAV(result.WaveFile, written), LoadOk);
    EXPECT_EQ(written.Length, 16 * 4725);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Child<QProgressBar>(window, "RenderGauge")->value(), Child<QProgressBar>(window, "RenderGauge")->maximum());
    EXPECT_EQ(Window->HintBar()->Text(), "Rendered loop.wav");
    EXPECT_EQ(Settings.Int("Rendering Remainder"), 0);  // the choice is kept
}

TEST_F(GuiFixture, CancelEndsTheRenderWithAShorterValidFile) {
    // A long render: 64 slow steps, rendered a frame at a time.
    SetNotesPerPattern(Window->Song, 64);
    Window->SetTempo(60);
    const std::string out = TempPath("cancelled.wav");
    TRenderWindow* window = Window->ShowRenderWindow(out, false);
    Child<QCheckBox>(window, "HQBox")->setChecked(true);
    Child<QRadioButton>(window, "CutRemain")->setChecked(true);
    QSignalSpy finished(window, &TRenderWindow::renderFinished);
    ASSERT_TRUE(window->StartRender());
    EXPECT_FALSE(Child<QPushButton>(window, "OkButton")->isVisible());
    // Closing while rendering is refused; it cancels instead.
    window->close();
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(finished.wait(60000));
    const TRenderResult& result = window->LastResult();
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_TRUE(result.Cancelled);
    EXPECT_LT(result.Frames, 64 * 11025);
    TWAVSample written;
    ASSERT_EQ(LoadWAV(result.WaveFile, written), LoadOk);
    EXPECT_EQ(written.Length, result.Frames);
    EXPECT_FALSE(window->isVisible());
    // isVisibleTo is needed because the window itself is hidden by now; OK is back for the next
    // render.
    EXPECT_TRUE(Child<QPushButton>(window, "OkButton")->isVisibleTo(window));
}

// The audio frames of a wave file: the bytes of its "data" chunk ("" when there is none).
std::string WaveData(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // RIFF chunks start after the 12-byte file header; each has a 4-byte id and a 4-byte size read
    // in host byte order, and an odd-sized chunk is followed by one pad byte, hence size & 1.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0) return bytes.substr(at + 8, size);
        at += 8 + size + (size & 1);
    }
    return {};
}

// A project's effect plug-in plays in the window as it does on the command line: loaded from
// the "VST Plugins" folder without a warning, and the window's render equals `--render`'s.
TEST_F(GuiFixture, TheWindowHostsTheProjectsPluginsAsTheCommandLineDoes) {
    const std::filesystem::path source(PULSARO_TEST_APP_SOURCE), vst(PULSARO_TEST_GAIN_VST);
    const std::string project = TempPath("plugin-gain.qxp"), home = TempPath("home");
    std::filesystem::copy_file(source / "plugin-gain.qxp", project);
    // A half-second 440 Hz stereo 16-bit tone is written with sox into the temp folder; the test
    // stops if sox fails.
    ASSERT_EQ(std::system(("sox -n -r 44100 -c 2 -b 16 '" + TempPath("plugin-tone.wav") + "' synth 0.5 sine 440 vol 0.5").c_str()), 0);
    // The command line reads plug-ins from this copy under its own PULSARO_HOME, while the window
    // uses the VST Plugins setting pointing at the plug-in's build folder.
    std::filesystem::create_directories(home + "/Plugins/VST");
    std::filesystem::copy_file(vst, home + "/Plugins/VST/" + vst.filename().string());

    Settings.SetString("VST Plugins", vst.parent_path().string());
    // The project holds no tempo: it keeps the one before it, which is 140 on the command line.
    Window->SetTempo(140);
    bool warned = false;
    // Any message box still modal after half a second counts as a warning and is accepted so
    // opening can go on.
    QTimer::singleShot(500, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warned = true;
            box->accept();
        }
    });
    ASSERT_TRUE(Window->OpenProject(project, false));
    EXPECT_FALSE(warned);
    EXPECT_FALSE(Window->Plugins->Slot(0, 0).Empty() && Window->Plugins->Slot(1, 0).Empty() &&
                 Window->Plugins->Slot(2, 0).Empty() && Window->Plugins->Slot(3, 0).Empty());

    TRenderWindow* window = Window->ShowRenderWindow(TempPath("window.wav"), false);
    Child<QRadioButton>(window, "CutRemain")->setChecked(true);
    QSignalSpy finished(window, &TRenderWindow::renderFinished);
    ASSERT_TRUE(window->StartRender());
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_TRUE(window->LastResult().Ok) << window->LastResult().Error;

    // The command line is told to cut the tail, as CutRemain does in the window; its stderr goes
    // to a file.
    const std::string cli = "PULSARO_HOME='" + home + "' '" PULSARO_TEST_BINARY "' --render '" + TempPath("cli.wav") +
                            "' --tail cut --interpolation hermite '" + project + "' 2>'" + TempPath("cli.err") + "'";
    ASSERT_EQ(std::system(cli.c_str()), 0);
    const std::string windowFrames = WaveData(TempPath("window.wav")), cliFrames = WaveData(TempPath("cli.wav"));
    ASSERT_FALSE(cliFrames.empty());
    // Only the data chunks are compared, so differences between the two files' headers do not
    // count.
    EXPECT_TRUE(windowFrames == cliFrames) << windowFrames.size() << " vs " << cliFrames.size() << " bytes";
}

// The voice and output settings are applied at start-up.
TEST_F(GuiFixture, StoredVoiceAndOutputSettingsApplyAtStartUp) {
    struct TCase {
        int interpolation, clickRemoval, polling;
    } cases[] = {{0, 0, 1}, {1, 1, 0}};
    // The window is destroyed before the settings change so the new one reads them in StartUp; the
    // two cases turn each setting both ways.
    for (const TCase& c : cases) {
        Window.reset();
        Settings.SetInt("Interpolation", c.interpolation);
        Settings.SetInt("Click Removal", c.clickRemoval);
        Settings.SetInt("PollBox", c.polling);
        Window = std::make_unique<TMainWindow>(Settings, Dir.filePath("Pulsaro.conf"));
        Window->SetRemoteMapFolder(Dir.path().toStdString());
        Window->StartUp();
        EXPECT_EQ(Window->Engine.Voices.InterpolationMode, c.interpolation);
        EXPECT_EQ(Window->Engine.Voices.ClickRemoval, c.clickRemoval != 0);
        EXPECT_EQ(Window->Mixer.Settings.UsePolling, c.polling != 0);
    }
}

} // namespace
} // namespace pulsaro::test
