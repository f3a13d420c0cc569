// Autosave and recovery: the real program is killed after an edit, and the next start offers
// the song back; the period setting on the General page.
#include <QDir>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "GuiFixture.h"
#include "app/SingleInstance.h"
#include "mainwindow/EnvGeneralPage.h"
#include "mainwindow/EnvironmentForm.h"
#include "session/Autosave.h"
#include "song/ProjectFile.h"

namespace pulsaro::test {

namespace {

namespace fs = std::filesystem;

// Clicks the button captioned `caption` of every recovery offer shown from now on, and counts
// the offers; stops with the test.
class OfferAnswer {
  public:
    explicit OfferAnswer(const QString& caption) {
        QObject::connect(&Poll, &QTimer::timeout, [this, caption] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            ++Offers;
            Texts << box->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == caption) button->click();
        });
        Poll.start(10);
    }
    int Offers = 0;
    QStringList Texts;

  private:
    QTimer Poll;
};

// The window tests with private state, configuration and temporary folders, and a quick
// autosave for the window under test.
class AutosaveTest : public GuiFixture {
  protected:
    void SetUp() override {
        State = TempPath("state");
        for (const char* name : {"XDG_STATE_HOME", "PULSARO_AUTOSAVE_MS"})
            if (const char* value = std::getenv(name)) Saved.emplace_back(name, value);
        setenv("XDG_STATE_HOME", State.c_str(), 1);
        setenv("PULSARO_AUTOSAVE_MS", "100", 1);
        GuiFixture::SetUp();
    }
    void TearDown() override {
        if (Child > 0) {
            kill(Child, SIGKILL);
            waitpid(Child, nullptr, 0);
        }
        GuiFixture::TearDown();
        unsetenv("XDG_STATE_HOME");
        unsetenv("PULSARO_AUTOSAVE_MS");
        for (const auto& [name, value] : Saved) setenv(name.c_str(), value.c_str(), 1);
    }
    std::string RecoveryDir() const { return (fs::path(State) / "Pulsaro" / "recovery").string(); }
    std::vector<std::string> RecoverySongs() const {
        std::vector<std::string> songs;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(RecoveryDir(), ec))
            if (e.path().extension() == ".qxp" && e.path().filename().string().front() != '.') songs.push_back(e.path().string());
        return songs;
    }

    // Starts `pulsaro` as a user would, with its own configuration, home and temporary folder
    // (where its hand-over socket lies), no sound and the autosave every 200 ms.
    void StartProgram() {
        const std::string config = TempPath("config"), home = TempPath("home"), tmp = TempPath("tmp");
        for (const std::string& folder : {config, home, tmp}) fs::create_directories(folder);
        {
            QSettings store(QString::fromStdString(config + "/Pulsaro/Pulsaro.conf"), QSettings::IniFormat);
            for (const char* off : {"Use WAV", "Splash Screen", "BackPicBox", "SmpList", "Language"})
                store.setValue(QString("QX SETTINGS/") + off, "0");
        }
        Socket = tmp + "/" + InstanceServerName().toStdString();
        Child = fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            setenv("HOME", home.c_str(), 1);
            setenv("TMPDIR", tmp.c_str(), 1);
            setenv("PULSARO_AUTOSAVE_MS", "200", 1);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            execl(PULSARO_TEST_BINARY, PULSARO_TEST_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    // Hands messages to the running program as a second copy and a sample editor do.
    bool Send(const std::vector<std::pair<uint32_t, std::string>>& messages) {
        QLocalSocket socket;
        for (int i = 0; i < 600 && socket.state() != QLocalSocket::ConnectedState; ++i) {
            socket.connectToServer(QString::fromStdString(Socket));
            if (!socket.waitForConnected(100)) QTest::qWait(100);
        }
        if (socket.state() != QLocalSocket::ConnectedState) return false;
        QByteArray bytes;
        auto put32 = [&](uint32_t v) {
            for (int k = 0; k < 4; ++k) bytes.append(char(v >> (8 * k)));
        };
        for (const auto& [id, name] : messages) {
            put32(id);
            put32(uint32_t(name.size()));
            bytes.append(name.data(), qsizetype(name.size()));
        }
        socket.write(bytes);
        return socket.waitForBytesWritten(5000);
    }

    std::string State, Socket;
    std::vector<std::pair<std::string, std::string>> Saved;
    pid_t Child = -1;
};

} // namespace

TEST_F(AutosaveTest, AKilledProgramsEditIsOfferedAndRestoredUnderItsNameAndASaveLeavesNoRecovery) {
    const std::string song = TempPath("mine.qxp"), sample = TempPath("edit.wav");
    fs::copy_file(DemoSong(), song);
    fs::copy_file(fs::path(ProgramFolder()) / "Samples" / "Percoda Kit" / "Kick.WAV", sample);
    StartProgram();
    // The song opens, then a sample goes into its selected channel: an unsaved edit.
    ASSERT_TRUE(Send({{InstanceProject, song}, {InstanceSample, sample}}));
    for (int i = 0; i < 600 && RecoverySongs().empty(); ++i) QTest::qWait(100);
    ASSERT_EQ(RecoverySongs().size(), 1u);
    QTest::qWait(300);  // the file is replaced whole: any moment is a good one to die
    kill(Child, SIGKILL);
    ASSERT_EQ(waitpid(Child, nullptr, 0), Child);
    Child = -1;

    // The next start.
    OfferAnswer answer("Restore");
    Window->OfferRecoveries();
    EXPECT_EQ(answer.Offers, 1);
    ASSERT_EQ(answer.Texts.size(), 1);
    EXPECT_TRUE(answer.Texts[0].contains("mine.qxp")) << answer.Texts[0].toStdString();
    EXPECT_EQ(Window->CurrentFile(), song);
    EXPECT_TRUE(Window->Song.Modified);
    auto hasEdit = [&](const TSong& s) {
        for (const auto& c : s.Channels)
            if (c->SampleFile == sample) return true;
        return false;
    };
    EXPECT_TRUE(hasEdit(Window->Song));
    TSong saved;
    ASSERT_EQ(LoadProject(saved, song), ProjectLoaded);
    EXPECT_FALSE(hasEdit(saved));
    // Taken over by this copy: nothing more to offer, even after its first autosave.
    Window->Autosave()->Flush();
    EXPECT_TRUE(FindRecoveries(RecoveryDir()).empty());
    EXPECT_EQ(RecoverySongs(), std::vector<std::string>{Window->Autosave()->SongFile()});

    ASSERT_TRUE(Window->Save());
    Window->Autosave()->Flush();
    EXPECT_TRUE(RecoverySongs().empty());
    ASSERT_EQ(LoadProject(saved, song), ProjectLoaded);
    EXPECT_TRUE(hasEdit(saved));
    // Unmodified now: the timer writes nothing.
    QTest::qWait(300);
    Window->Autosave()->Flush();
    EXPECT_TRUE(RecoverySongs().empty());
}

// "Discard" deletes the recovery and "Later" keeps it for the next start; neither touches the
// song on screen.
TEST_F(AutosaveTest, DiscardDeletesTheRecoveryAndLaterKeepsItForTheNextStart) {
    struct TCase {
        const char* Button;
        bool Kept;
    };
    for (const TCase& c : {TCase{"Discard", false}, TCase{"Later", true}}) {
        SCOPED_TRACE(c.Button);
        fs::create_directories(RecoveryDir());
        TSong left;
        left.Tempo = 99;
        ASSERT_EQ(SaveProject(left, RecoveryDir() + "/1-2.qxp"), ProjectSaved);
        const std::string shown = Window->CurrentFile();
        {
            OfferAnswer answer(c.Button);
            Window->OfferRecoveries();
            EXPECT_EQ(answer.Offers, 1);
            ASSERT_EQ(answer.Texts.size(), 1);
            EXPECT_TRUE(answer.Texts[0].contains("an untitled song")) << answer.Texts[0].toStdString();
        }
        EXPECT_EQ(Window->CurrentFile(), shown);
        EXPECT_NE(Window->Song.Tempo, 99);
        EXPECT_EQ(FindRecoveries(RecoveryDir()).size(), c.Kept ? 1u : 0u);
        OfferAnswer again("Discard");
        Window->OfferRecoveries();
        EXPECT_EQ(again.Offers, c.Kept ? 1 : 0);
    }
}

TEST_F(GuiFixture, TheAutosavePeriodIsSetOnTheGeneralPage) {
    TMIDIForm* form = Window->EnvironmentWindow();
    form->ShowPage(TMIDIForm::kGeneralPage);
    QSpinBox* minutes = form->General()->AutosaveBox();
    ASSERT_NE(minutes, nullptr);
    QTimer* timer = Window->AutosaveTimer();
    EXPECT_EQ(minutes->value(), 2);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2 * 60 * 1000);
    minutes->setValue(5);
    EXPECT_EQ(Settings.Int("Autosave Minutes"), 5);
    EXPECT_EQ(timer->interval(), 5 * 60 * 1000);
    minutes->setValue(0);
    EXPECT_EQ(minutes->text(), "Off");
    EXPECT_FALSE(timer->isActive());
}

} // namespace pulsaro::test
