// No voice outlives the channel or sample it reads: every way a channel leaves the song (open,
// new, clear, delete, undo) stops its voices and echoes first, while the mixer keeps rendering.
// Run under AddressSanitizer, a voice left behind reads freed memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/TempDir.h"
#include "EngineFixture.h"
#include "song/ChannelCommands.h"
#include "song/ProjectFile.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

// Makes channel `c` a looping sample channel with echoes and a step on every beat.
void MakeLooping(TChannel& c) {
    TMixerGuard lock(MixerLock());
    c.Sample.UseLoopPoints = true;
    c.Sample.LoopStart = 100;
    c.Sample.LoopEnd = 900;
    ConstantSample(c.Sample, 1000, 3000, -3000);
    c.DelayFeedback = 100;
    c.DelayEchoes = 4;
    for (int s = 0; s < 16; s += 4) c.Steps.SetStepOn(1, s, true);
}

// The voices that read `c` or its sample.
int VoicesOf(TEngine& e, const TChannel* c) {
    TMixerGuard lock(MixerLock());
    int n = 0;
    for (int i = 0; i < e.Voices.VoiceCount(); ++i)
        if (e.Voices.Voice(i).Channel == c || e.Voices.Voice(i).Sample == &c->Sample) ++n;
    return n;
}

bool Silent(const std::vector<float>& out) {
    for (float x : out)
        if (x != 0.0f) return false;
    return true;
}

} // namespace

TEST(ChannelLifetime, EveryWayAChannelGoesStopsItsVoicesFirst) {
    TTempDir dir;
    struct TCase {
        const char* Name;
        // Prepares the song (before playback) and returns the channel that will go.
        std::function<TChannel*(TSong&)> Prepare;
        std::function<void(TSong&, TChannel*)> Remove;
    };
    const std::string empty = dir / "empty.qxp";
    {
        TSong blank;
        ASSERT_EQ(SaveProject(blank, empty), 0);
    }
    const TCase cases[] = {
        {"open", [](TSong& s) { return &s.Channel(1); },
         [&](TSong& s, TChannel*) { ASSERT_EQ(LoadProject(s, empty), 0); }},
        {"new", [](TSong& s) { return &s.Channel(1); }, [](TSong& s, TChannel*) { s.Clear(); }},
        {"delete channel", [](TSong& s) { return &s.Channel(1); },
         [](TSong& s, TChannel* c) { s.DeleteChannel(c->Index); }},
        {"delete selected", [](TSong& s) {
             for (auto& c : s.Channels) c->Selected = false;
             s.Channel(2).Selected = true;
             return &s.Channel(2);
         },
         [](TSong& s, TChannel*) { ASSERT_TRUE(s.DeleteSelectedChannels(true)); }},
        {"undo add channel", [](TSong& s) { return &AddChannelCommand(s, false); },
         [](TSong& s, TChannel*) { ASSERT_TRUE(s.History.Undo(s)); }},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        TSong song;
        TEngine engine(song);
        TChannel* going = k.Prepare(song);
        MakeLooping(*going);
        engine.StartPlayback();
        RenderToBuffer(engine, 20000);
        ASSERT_GT(VoicesOf(engine, going), 1); // the looping voice and its echoes sound
        k.Remove(song, going);
        EXPECT_EQ(VoicesOf(engine, going), 0);
        // The mixer renders on: nothing reads the channel any more, and nothing is heard.
        engine.StopPlayback();
        EXPECT_TRUE(Silent(RenderToBuffer(engine, 4 * engine.BlockSize() + 5000)));
    }
}
