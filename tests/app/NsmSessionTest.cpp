// `pulsaro` run by a session manager: the test plays the manager over OSC (liblo) and drives the
// real program, shown on Qt's offscreen platform, through announce, open, save, hide and show,
// a switch to another session, a project it cannot read, and SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/NsmManager.h"
#include "../support/RecordingUI.h"
#include "../support/TempDir.h"
#include "session/SongSession.h"
#include "song/ProjectFile.h"

using namespace pulsaro;
using namespace pulsaro::test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Starts pulsaro as a session manager would, in private home and settings folders, without a
// display server or a sound server; its output goes to `log`.
pid_t StartUnderManager(const std::string& url, const TTempDir& home) {
    const std::string log = home / "pulsaro.log";
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("NSM_URL", url.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("HOME", home.Path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    setenv("JACK_DEFAULT_SERVER", "pulsaro-no-such-server", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    freopen(log.c_str(), "w", stdout);
    dup2(fileno(stdout), 2);
    signal(SIGTERM, SIG_DFL);
    execl(PULSARO_EXECUTABLE, "pulsaro", "/NoSplash", static_cast<char*>(nullptr));
    _exit(127);
}

// The exit status within `timeout`, 1000 + the signal that ended it, or -1 (then killed).
int WaitFor(pid_t pid, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        std::this_thread::sleep_for(50ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// The reply to `path` ("" when it was an /error or none came; `code` gets the error's code).
std::string ReplyTo(TNsmManager& manager, const std::string& path, int* code = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 60s) {
        if (auto reply = manager.Next("/reply", 100ms); reply && reply->String(0) == path)
            return reply->String(1);
        if (auto error = manager.Next("/error", 100ms); error && error->String(0) == path) {
            if (code) *code = error->Int(1);
            return "";
        }
    }
    return "";
}

bool Loads(const std::string& project) {
    TRecordingUI ui;
    TSongSession session(ui, false);
    return session.Open(project) == ProjectLoaded;
}

} // namespace

TEST(NsmSession, ProgramFollowsTheManager) {
    // The saved projects are read back with the samples of the build's program folder.
    setenv("PULSARO_HOME", PULSARO_PROGRAM_DIR, 1);
    TTempDir home;
    TNsmManager manager;
    const pid_t pid = StartUnderManager(manager.Url(), home);
    ASSERT_GT(pid, 0);

    const auto announce = manager.Next("/nsm/server/announce", 60s);
    ASSERT_TRUE(announce) << "no announcement";
    EXPECT_EQ(announce->String(0), "Pulsaro");
    EXPECT_EQ(announce->String(1), ":switch:dirty:optional-gui:");
    EXPECT_EQ(announce->String(2), "pulsaro");
    EXPECT_EQ(announce->Int(3), 1);
    EXPECT_EQ(announce->Int(4), 2);
    EXPECT_EQ(announce->Int(5), pid);
    manager.AcceptAnnounce();

    // A new session: a new song that saves into the session's folder with its samples.
    const fs::path first = home.Path / "sessions" / "demo one" / "Pulsaro.nTEST";
    manager.Open(first.string(), "Pulsaro", "Pulsaro.nTEST");
    EXPECT_NE(ReplyTo(manager, "/nsm/client/open"), "");
    EXPECT_TRUE(manager.Got("/nsm/client/gui_is_shown", 10s));
    EXPECT_TRUE(manager.Got("/nsm/client/is_clean", 10s));
    EXPECT_TRUE(fs::is_directory(first));
    manager.Send("/nsm/client/save");
    EXPECT_NE(ReplyTo(manager, "/nsm/client/save"), "");
    const fs::path firstProject = first / "Pulsaro.nTEST.qxp";
    EXPECT_TRUE(Loads(firstProject.string()));
    // The new-song kit's first sample, copied beside the project.
    EXPECT_TRUE(fs::is_regular_file(first / "Kick.px"));

    manager.Send("/nsm/client/hide_optional_gui");
    EXPECT_TRUE(manager.Got("/nsm/client/gui_is_hidden", 10s));
    manager.Send("/nsm/client/show_optional_gui");
    EXPECT_TRUE(manager.Got("/nsm/client/gui_is_shown", 10s));

    // A switch to another session, then back to the first, which now opens its project.
    const fs::path second = home.Path / "sessions" / "two" / "Pulsaro.nTWO";
    manager.Open(second.string(), "Pulsaro", "Pulsaro.nTWO");
    EXPECT_NE(ReplyTo(manager, "/nsm/client/open"), "");
    manager.Send("/nsm/client/save");
    EXPECT_NE(ReplyTo(manager, "/nsm/client/save"), "");
    EXPECT_TRUE(Loads((second / "Pulsaro.nTWO.qxp").string()));
    manager.Open(first.string(), "Pulsaro", "Pulsaro.nTEST");
    EXPECT_NE(ReplyTo(manager, "/nsm/client/open").find("Pulsaro.nTEST.qxp"), std::string::npos);

    // A project it cannot read and a path that is no folder are refused with a reason, not a dialog.
    const fs::path broken = home.Path / "sessions" / "broken" / "Pulsaro.nBAD";
    fs::create_directories(broken);
    std::ofstream(broken / "Pulsaro.nBAD.qxp") << "not a project";
    int code = 0;
    manager.Open(broken.string(), "Pulsaro", "Pulsaro.nBAD");
    EXPECT_EQ(ReplyTo(manager, "/nsm/client/open", &code), "");
    EXPECT_EQ(code, -9);
    code = 0;
    manager.Open("relative/path", "Pulsaro", "Pulsaro.nREL");
    EXPECT_EQ(ReplyTo(manager, "/nsm/client/open", &code), "");
    EXPECT_EQ(code, -10);
    // A save after the refusals still goes to the session that is open.
    manager.Send("/nsm/client/save");
    EXPECT_NE(ReplyTo(manager, "/nsm/client/save"), "");
    std::string kept;
    std::getline(std::ifstream(broken / "Pulsaro.nBAD.qxp"), kept);
    EXPECT_EQ(kept, "not a project");

    // The manager ends the program with SIGTERM: no question, a clean exit.
    const auto before = fs::last_write_time(firstProject);
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid, 20s), 0);
    EXPECT_EQ(fs::last_write_time(firstProject), before);
}
