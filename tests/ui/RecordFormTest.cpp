// The quick recording box on the private JACK server, a tone client of the test's own feeding
// the recorder's input: a take, its bounds moved by the mouse, saving under the next free number
// and the channel load when the box closes after a save (and only then).
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "audio/JackTone.h"
#include "editors/RecordForm.h"
#include "platform/AudioCapture.h"

namespace pulsaro::test {
namespace {

class RecordFormTest : public GuiFixture {
  protected:
    // Builds a box for channel 2 over a fresh Samples folder, with hooks that only count or record
    // what the box asks of the main window; ChooseSaveName hands back the proposed name unchanged,
    // so each save goes under the box's own suggestion without a dialog.
    void SetUp() override {
        GuiFixture::SetUp();
        Samples = TempPath("Samples");
        TRecordHooks hooks;
        hooks.CloseAudio = [this] { ++Closes; };
        hooks.OpenAudio = [this] { ++Opens; };
        hooks.LoadChannel = [this](int channel, const std::string& file) { Loads.emplace_back(channel, file); };
        hooks.RebuildBrowser = [this] { ++Rebuilds; };
        hooks.ChooseSaveName = [this](const QString& title, const QString& proposed) {
            Titles.push_back(title);
            Proposed.push_back(proposed.toStdString());
            return proposed;
        };
        hooks.Problem = [this](const QString& caption, const QString& text) {
            Problems.push_back(caption);
            ProblemText = text;
        };
        Form = std::make_unique<TRecordForm>(Window->Engine, 2, Samples, std::move(hooks));
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
    // The box is built on Window->Engine, so it is destroyed before the fixture tears the window
    // down.
    void TearDown() override {
        Form.reset();
        GuiFixture::TearDown();
    }
    // Records a take of `seconds` with the tone at the input, until it ends by itself.
    void RecordTone(int seconds) {
        Form->LengthSelect->setValue(seconds);
        Form->RecBtn->click();
        ASSERT_TRUE(Form->Capturing()) << Problems.size();
        EXPECT_FALSE(Form->RecBtn->isEnabled());
        EXPECT_FALSE(Form->SaveBtn->isEnabled());
        // The gauge counts 176400 per second of take; divided by 4 that is 44100, the frame count
        // a one-second take ends with in the tests below.
        EXPECT_EQ(Form->Gauge->maximum(), seconds * 176400);
        // The tone is connected only after the click, once capture runs under its client name; the
        // wait allows five seconds for each second of take.
        ASSERT_TRUE(Tone.ConnectTo(TAudioCapture::ClientName()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->Capturing(); }, 5000 * seconds));
    }

    std::string Samples;
    std::unique_ptr<TRecordForm> Form;
    TTone Tone;
    int Closes = 0, Opens = 0, Rebuilds = 0;
    std::vector<std::pair<int, std::string>> Loads;
    std::vector<QString> Titles, Problems;
    std::vector<std::string> Proposed;
    QString ProblemText;
};

TEST_F(RecordFormTest, ATakeIsTrimmedSavedUnderTheNextNumberAndLoadedOnClose) {
    ASSERT_TRUE(Tone.Ok());
    EXPECT_EQ(Form->windowTitle(), "Quick recording box");
    EXPECT_FALSE(Form->ListenBtn->isEnabled());
    EXPECT_FALSE(Form->SaveBtn->isEnabled());
    EXPECT_FALSE(Form->EditBtn->isEnabled()); // no wave editor tool
    EXPECT_EQ(Form->LengthSelect->value(), 3);
    RecordTone(1);
    // Capture closes the output once and reopens it once when the take ends.
    EXPECT_EQ(Closes, 1);
    EXPECT_EQ(Opens, 1);
    EXPECT_TRUE(Problems.empty());
    EXPECT_EQ(Form->Take().RawTake().Length, 44100);
    EXPECT_EQ(Form->Take().TrimLength(), 44100);
    EXPECT_TRUE(Form->ListenBtn->isEnabled());
    EXPECT_TRUE(Form->SaveBtn->isEnabled());
    EXPECT_EQ(Form->Gauge->value(), 0);
    EXPECT_EQ(Form->windowTitle(), "Quick recording box (don't forget to save your sample to disk)");

    // The end bound to the middle, then the start bound dragged past it: one frame is left.
    QWidget* wave = Form->Wave;
    const int w = wave->width(), y = wave->height() / 2;
    // Pressing near the right edge grabs the end bound and drags it to the middle.
    Mouse(wave, QEvent::MouseButtonPress, {w - 2, y}, Qt::LeftButton, Qt::LeftButton);
    Mouse(wave, QEvent::MouseMove, {w / 2, y}, Qt::NoButton, Qt::LeftButton);
    Mouse(wave, QEvent::MouseButtonRelease, {w / 2, y}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Form->Take().TrimStart(), 0);
    // The end pixel maps onto the 176400-per-second scale and dividing by 4 gives frames: at w =
    // 400, 200 × 176400 / 400 / 4 = 22050; the product is widened to 64 bits first.
    EXPECT_EQ(Form->Take().TrimLength(), int(int64_t(w / 2) * 176400 / w / 4));
    EXPECT_TRUE(Form->grab().save(PULSARO_TEST_OUTPUT "/record-box.png"));
    Mouse(wave, QEvent::MouseButtonPress, {1, y}, Qt::LeftButton, Qt::LeftButton);
    Mouse(wave, QEvent::MouseMove, {w * 3 / 4, y}, Qt::NoButton, Qt::LeftButton);
    Mouse(wave, QEvent::MouseButtonRelease, {w * 3 / 4, y}, Qt::LeftButton, Qt::NoButton);
    // The start lands at three quarters, past the end at one half, so a single frame remains: at w
    // = 400 the start is 300 × 176400 / 400 / 4 = 33075.
    EXPECT_EQ(Form->Take().TrimStart(), int(int64_t(w * 3 / 4) * 176400 / w / 4));
    EXPECT_EQ(Form->Take().TrimLength(), 1);
    Form->grab(); // paints the bounds
    QTest::keyClick(Form.get(), Qt::Key_Space); // listens without a device: nothing to hear, no fault

    // Two saves take the next free numbers, 1 and 2, and each rebuilds the browser once.
    Form->SaveBtn->click();
    Form->SaveBtn->click();
    const std::string folder = (std::filesystem::path(Samples) / "Recorded").string();
    ASSERT_EQ(Proposed.size(), 2u);
    EXPECT_EQ(Proposed[0], folder + "/Recorded_1.wav");
    EXPECT_EQ(Proposed[1], folder + "/Recorded_2.wav");
    EXPECT_EQ(Titles[0], "Save your recorded sample as");
    EXPECT_TRUE(std::filesystem::exists(Proposed[1]));
    EXPECT_EQ(Rebuilds, 2);
    EXPECT_EQ(Form->windowTitle(), "Quick recording box (Recorded_2.wav)");
    // Once a file is saved, OK takes Cancel's place, yet nothing is loaded until the box closes.
    EXPECT_TRUE(Form->OkBtn->isVisible());
    EXPECT_FALSE(Form->CancelButton->isVisible());
    EXPECT_TRUE(Loads.empty());

    // Closing with OK loads the last saved file into the box's channel and drops the take.
    Form->OkBtn->click();
    ASSERT_EQ(Loads.size(), 1u);
    EXPECT_EQ(Loads[0], std::make_pair(2, Proposed[1]));
    EXPECT_FALSE(Form->Take().HasTake());
}

TEST_F(RecordFormTest, ClosingWithoutSavingLoadsNothing) {
    ASSERT_TRUE(Tone.Ok());
    RecordTone(1);
    ASSERT_TRUE(Form->Take().HasTake());
    Form->CancelButton->click();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Loads.empty());
    EXPECT_TRUE(Proposed.empty());
    // Shown again, the box has forgotten the take.
    Form->show();
    EXPECT_FALSE(Form->SaveBtn->isEnabled());
    EXPECT_EQ(Form->Take().CaptureBytes(), 0);
}

TEST_F(RecordFormTest, CancelDuringATakeEndsItWithWhatWasCaptured) {
    // No tone is connected here; ten seconds leave time to cancel partway.
    Form->LengthSelect->setValue(10);
    Form->RecBtn->click();
    ASSERT_TRUE(Form->Capturing());
    QTest::qWait(300);
    Form->CancelButton->click();
    EXPECT_FALSE(Form->Capturing());
    EXPECT_TRUE(Form->isVisible());
    // The raw take reports 10 × 44100 frames, the chosen length, though Cancel came after about
    // 300 ms; the output is reopened once.
    EXPECT_EQ(Form->Take().RawTake().Length, 441000);
    EXPECT_EQ(Opens, 1);
}

TEST_F(RecordFormTest, NoCaptureDeviceSaysSoAndReopensTheOutput) {
    // JACK only, and no server of that name runs.
    const std::string server = getenv("JACK_DEFAULT_SERVER") ? getenv("JACK_DEFAULT_SERVER") : "";
    setenv("JACK_DEFAULT_SERVER", "pulsaro-test-no-such-server", 1);
    Form->CaptureApi = "JACK";
    Form->RecBtn->click();
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    EXPECT_FALSE(Form->Capturing());
    ASSERT_EQ(Problems.size(), 1u);
    EXPECT_EQ(Problems[0], "Problem");
    EXPECT_TRUE(ProblemText.startsWith("An error occured while setting up the audio capture.\n\n")) << ProblemText.toStdString();
    // The output was closed for the attempt and reopened after it failed, and the buttons and
    // title are back to their state before a take.
    EXPECT_EQ(Closes, 1);
    EXPECT_EQ(Opens, 1);
    EXPECT_TRUE(Form->RecBtn->isEnabled());
    EXPECT_FALSE(Form->SaveBtn->isEnabled());
    EXPECT_EQ(Form->windowTitle(), "Quick recording box");
}

} // namespace
} // namespace pulsaro::test
