// The session client against a small session manager in the test: what it announces, the requests
// it hands on, its replies and reports, and a manager that refuses it or sends what it should not.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/NsmManager.h"
#include "platform/JackClientName.h"
#include "session/NsmClient.h"

using namespace pulsaro;
using namespace pulsaro::test;
using namespace std::chrono_literals;

namespace {

// The requests the client handed on, in order (the handler runs on the client's thread).
struct TRequests {
    // Guards List because the handler appends from the client's thread while the test reads it
    // from its own.
    std::mutex Lock;
    std::vector<TNsmRequest> List;
    // The returned handler keeps a pointer to this object, so the TRequests must outlive any
    // client it is given to.
    TNsmClient::THandler Handler() {
        return [this](const TNsmRequest& r) {
            std::lock_guard lock(Lock);
            List.push_back(r);
        };
    }
    // Whether `count` requests came within ten seconds.
    bool WaitFor(size_t count) {
        // A thousand polls ten milliseconds apart make the ten-second limit; the lock is dropped
        // before each sleep so the handler can append in the meantime.
        for (int i = 0; i < 1000; ++i) {
            {
                std::lock_guard lock(Lock);
                if (List.size() >= count) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::vector<TNsmRequest> Take() {
        // Hands over everything gathered so far under one lock, so no request can arrive halfway
        // through the move.
        std::lock_guard lock(Lock);
        return std::move(List);
    }
};

} // namespace

TEST(NsmClient, AnnouncesOpensAndReplies) {
    TNsmManager manager;
    TRequests requests;
    TNsmClient client;
    ASSERT_EQ(client.Start(manager.Url(), "Pulsaro", "pulsaro", requests.Handler()), "");
    // The announce carries, in order, the display name, the capability string, the executable
    // name, API version 1 and 2, and this process's id.
    const auto announce = manager.Next("/nsm/server/announce");
    ASSERT_TRUE(announce);
    EXPECT_EQ(announce->Types, "sssiii");
    EXPECT_EQ(announce->String(0), "Pulsaro");
    EXPECT_EQ(announce->String(1), ":switch:dirty:optional-gui:");
    EXPECT_EQ(announce->String(2), "pulsaro");
    EXPECT_EQ(announce->Int(3), 1);
    EXPECT_EQ(announce->Int(4), 2);
    EXPECT_EQ(announce->Int(5), getpid());

    // Once the manager accepts and sends an open, WaitForOpen returns that open's client id.
    manager.AcceptAnnounce();
    manager.Open("/sessions/demo/Pulsaro.nABCD", "Pulsaro", "Pulsaro.nABCD");
    EXPECT_EQ(client.WaitForOpen(10s), "Pulsaro.nABCD");
    // Requests of the wrong shape and replies to requests the client did not make are not handed
    // on; sent first, they have been dropped once the good ones after them arrived.
    manager.Send("/nsm/client/open", {std::string("/only/a/prefix")});
    manager.Send("/nsm/client/open", {std::string("/a"), 5, std::string("id")});
    manager.Send("/nsm/client/save", {std::string("unexpected")});
    manager.Send("/reply", {std::string("/nsm/server/other"), std::string("x")});
    manager.Send("/error", {7});
    manager.Send("/nsm/client/save");
    manager.Send("/nsm/client/hide_optional_gui");
    manager.Send("/nsm/client/show_optional_gui");
    // Five requests are expected: the Announced from the accepted announce, the Open, then save,
    // hide and show. The five malformed or unasked messages went out before these, so finding
    // exactly five below shows they were dropped rather than still pending.
    ASSERT_TRUE(requests.WaitFor(5));
    client.Reply("/nsm/client/open", "Opened");
    const auto reply = manager.Next("/reply");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Types, "ss");
    EXPECT_EQ(reply->String(0), "/nsm/client/open");
    const std::vector<TNsmRequest> got = requests.Take();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].Kind, TNsmRequest::Announced);
    EXPECT_EQ(got[0].Message, "Welcome");
    EXPECT_EQ(got[0].ServerName, "Test manager");
    EXPECT_EQ(got[1].Kind, TNsmRequest::Open);
    EXPECT_EQ(got[1].PathPrefix, "/sessions/demo/Pulsaro.nABCD");
    EXPECT_EQ(got[1].ClientId, "Pulsaro.nABCD");
    EXPECT_EQ(got[2].Kind, TNsmRequest::Save);
    EXPECT_EQ(got[3].Kind, TNsmRequest::HideGui);
    EXPECT_EQ(got[4].Kind, TNsmRequest::ShowGui);

    // The general error code goes out as -1 between the request path and the message.
    client.ReplyError("/nsm/client/save", NsmErrGeneral, "Disk full");
    const auto error = manager.Next("/error");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Types, "sis");
    EXPECT_EQ(error->String(0), "/nsm/client/save");
    EXPECT_EQ(error->Int(1), -1);
    EXPECT_EQ(error->String(2), "Disk full");
}

// Dirty reports are sent only on a change: two false calls give one is_clean and two true calls
// give one is_dirty. Both gui_is_shown calls are sent, since the two Got checks each find one.
TEST(NsmClient, ReportsDirtyOnlyWhenItChanges) {
    TNsmManager manager;
    TNsmClient client;
    ASSERT_EQ(client.Start(manager.Url(), "Pulsaro", "pulsaro", nullptr), "");
    ASSERT_TRUE(manager.Next("/nsm/server/announce"));
    client.ReportDirty(false);
    client.ReportDirty(false);
    client.ReportDirty(true);
    client.ReportDirty(true);
    client.ReportGuiShown(true);
    client.ReportGuiShown(true);
    EXPECT_TRUE(manager.Got("/nsm/client/is_clean", 5s));
    EXPECT_TRUE(manager.Got("/nsm/client/is_dirty", 5s));
    EXPECT_TRUE(manager.Got("/nsm/client/gui_is_shown", 5s));
    EXPECT_TRUE(manager.Got("/nsm/client/gui_is_shown", 5s));
    // The 300 ms wait gives a duplicate is_clean time to arrive, so by the next check a wait of
    // zero is enough.
    EXPECT_FALSE(manager.Got("/nsm/client/is_clean", 300ms));
    EXPECT_FALSE(manager.Got("/nsm/client/is_dirty", 0ms));
}

TEST(NsmClient, RefusedAnnouncementEndsTheWait) {
    TNsmManager manager;
    TRequests requests;
    TNsmClient client;
    ASSERT_EQ(client.Start(manager.Url(), "Pulsaro", "pulsaro", requests.Handler()), "");
    ASSERT_TRUE(manager.Next("/nsm/server/announce"));
    // An error naming the announce ends WaitForOpen with an empty id well before its 20-second
    // limit.
    manager.Send("/error",
                 {std::string("/nsm/server/announce"), NsmErrIncompatibleApi, std::string("Too old")});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.WaitForOpen(20s), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    // An open after the refusal is handed on but does not change what the wait said.
    manager.Open("/late", "Late", "late");
    ASSERT_TRUE(requests.WaitFor(2));
    EXPECT_EQ(client.WaitForOpen(0ms), "");
    const std::vector<TNsmRequest> got = requests.Take();
    ASSERT_GE(got.size(), 1u);
    EXPECT_EQ(got[0].Kind, TNsmRequest::Refused);
    EXPECT_EQ(got[0].Message, "Too old");
}

// Without Start, nothing ever answers, so WaitForOpen waits the full 50 ms and returns an empty
// id.
TEST(NsmClient, NoManagerWaitsOutTheTimeout) {
    TNsmClient client;
    EXPECT_EQ(client.WaitForOpen(50ms), "");
    // A URL that is no OSC address is refused before anything runs.
    for (const char* url : {"", "not a url", "osc.udp://", "osc.udp://:7000/", "osc.udp://host/",
                            "osc.udp://host:/", "osc.udp://host:99999/", "osc.udp://host:12a/",
                            "osc.udp://[::1/", "osc.xyz://host:7000/", "http://example.com:80/"}) {
        TNsmClient bad;
        EXPECT_NE(bad.Start(url, "Pulsaro", "pulsaro", nullptr), "") << url;
        EXPECT_FALSE(bad.Running()) << url;
    }
}

// The prefix is normalised and its last component names the project: "/s/demo/x/.." becomes
// "/s/demo", giving "/s/demo/demo.qxp". Relative paths, an empty prefix and paths that end at the
// root give "".
TEST(NsmClient, ProjectFileInsideThePrefix) {
    const struct {
        const char* Prefix;
        const char* Project;
    } cases[] = {
        {"/s/demo/Pulsaro.nABCD", "/s/demo/Pulsaro.nABCD/Pulsaro.nABCD.qxp"},
        {"/s/demo/Pulsaro.nABCD/", "/s/demo/Pulsaro.nABCD/Pulsaro.nABCD.qxp"},
        {"/s/./demo//x", "/s/demo/x/x.qxp"},
        {"/s/demo/x/..", "/s/demo/demo.qxp"},
        {"relative/x", ""},
        {"", ""},
        {"/", ""},
        {"/..", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NsmProjectFile(c.Prefix), c.Project) << c.Prefix;
}

// Names are cut to kMaxJackClientName bytes without splitting a UTF-8 character. With
// kMaxJackClientName - 1 x's, the two-byte é would end one byte past the limit, so it is dropped
// whole. An empty name falls back to "Pulsaro".
TEST(NsmClient, JackClientNameIsCutToWhatJackTakes) {
    SetJackClientName("Pulsaro.nABCD");
    EXPECT_EQ(JackClientName(), "Pulsaro.nABCD");
    SetJackClientName(std::string(100, 'x'));
    EXPECT_EQ(JackClientName(), std::string(kMaxJackClientName, 'x'));
    // A two-byte character across the limit goes whole.
    SetJackClientName(std::string(kMaxJackClientName - 1, 'x') + "\xC3\xA9");
    EXPECT_EQ(JackClientName(), std::string(kMaxJackClientName - 1, 'x'));
    SetJackClientName("");
    EXPECT_EQ(JackClientName(), "Pulsaro");
}
