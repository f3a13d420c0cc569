/*
 * Checks ParamAccess, which reads and writes song, channel and plug-in parameters through one
 * packed identifier, with flags choosing the action and its side effects. The fixture hooks a
 * recording UI and recorder into the song. Hints, tempo requests, panel refreshes, envelope
 * redraws and recorded touches can then be inspected after each call. The tests cover the
 * identifier layout, fraction scaling over each parameter's range, clamping, unknown identifiers,
 * a value stored inverted, hint texts, and plug-in values carried as float bits through a fake
 * host.
 */
#include <gtest/gtest.h>

#include <bit>
#include <map>

#include "song/ParamAccess.h"
#include "song/Song.h"
#include "platform/Texts.h"
#include "support/RecordingUI.h"

using namespace pulsaro;

namespace {

// Each test gets a fresh song whose UI and recorder are the recording versions declared here, so
// nothing reaches a real interface.
struct ParamFixture : ::testing::Test {
    test::TRecordingUI ui;
    test::TRecordingRecorder recorder;
    TSong song;
    ParamFixture() {
        song.UI = &ui;
        song.Recorder = &recorder;
    }
};

// A plug-in host with one slot (track 2, slot 1) of three parameters.
struct FakeHost : TPluginParamHost {
    std::map<int, float> Values;
    // Only track 2, slot 1 has parameters, three of them; every other slot counts as empty.
    int ParamCount(int track, int slot) const override { return track == 2 && slot == 1 ? 3 : 0; }
    // A parameter never set reads as 0.5.
    float GetParam(int, int, int n) const override { return Values.count(n) ? Values.at(n) : 0.5f; }
    void SetParam(int, int, int n, float v) override { Values[n] = v; }
};

} // namespace

TEST(ParamId, Layout) {
    // A channel identifier holds the channel in units of 65536 and the sub-identifier in the low
    // 16 bits; SubFXTrack is 533 here.
    EXPECT_EQ(ChannelParam(3, SubFXTrack), 3 * 65536 + 533);
    EXPECT_EQ(ParamChannel(ChannelParam(3, 512)), 3);
    EXPECT_EQ(ParamSub(ChannelParam(3, 512)), 512);
    const TParamId p = PluginParam(8, 3, 65535);
    // Plug-in identifiers start at 0x20000000. The track is counted in units of 4194304 (2^22),
    // the slot in units of 65536, and the index takes the low 16 bits.
    EXPECT_EQ(p, 0x20000000 + 8 * 4194304 + 3 * 65536 + 65535);
    EXPECT_TRUE(IsPluginParam(p));
    EXPECT_EQ(PluginTrack(p), 8);
    EXPECT_EQ(PluginSlot(p), 3);
    EXPECT_EQ(PluginIndex(p), 65535);
    EXPECT_FALSE(IsPluginParam(PluginParam(2, 4, 0)));  // slot 4 does not exist
    // Track 9 is out of range too, while track 8 and slot 3 above are accepted.
    EXPECT_FALSE(IsPluginParam(PluginParam(9, 0, 0)));
    EXPECT_FALSE(IsChannelParam(kParamMainVolume));
    // A negative identifier is not a channel parameter.
    EXPECT_FALSE(IsChannelParam(-1));
}

TEST_F(ParamFixture, FractionConversionUsesRange) {
    struct Case {
        TParamId id;
        int32_t fraction, expected;
    } cases[] = {
        {ChannelParam(0, SubVolume), 32768, 64},
        {ChannelParam(0, SubVolume), 65536, 128},
        {ChannelParam(0, SubCutoff), 0, 16},
        {ChannelParam(0, SubCutoff), 65535, 1023},  // (65535 * 1008) div 65536 = 1007
        {ChannelParam(0, SubDelayEchoes), 32768, 5},
        {kParamMainPitch, 32768, 0},
        {kParamMainPitch, 0, -1200},
        {kParamKestrelDelayFeedback, 65536, 127},
    };
    // With PaFraction the value is a fraction of 65536 laid over the parameter's range. Volume
    // 0..128 turns 32768 into 64, cutoff starts at 16 so 0 gives 16, and main pitch runs from
    // -1200 at 0 to 0 at the midpoint.
    for (auto c : cases)
        EXPECT_EQ(ParamAccess(song, c.id, c.fraction, PaSet | PaFraction), c.expected) << std::hex << c.id;
    // PaSet also stores the converted value in the song, not only returns it.
    EXPECT_EQ(song.MainPitch, -1200);
    EXPECT_EQ(song.KestrelDelay[0], 127);
    EXPECT_EQ(song.Channel(0).DelayEchoes, 5);
}

TEST_F(ParamFixture, SetClampsAndGetReadsBack) {
    // A set returns the value after clamping: 40 is beyond the FX track limit and becomes 7.
    EXPECT_EQ(ParamAccess(song, ChannelParam(1, SubFXTrack), 40, PaSet), 7);
    EXPECT_EQ(song.Channel(1).FXTrack, 7);
    EXPECT_EQ(ParamAccess(song, ChannelParam(1, SubFXTrack), 0, PaGet), 7);
    EXPECT_EQ(ParamAccess(song, kParamMainVolume, 0, PaGet), 128);
    // Unknown channels and sub-identifiers address nothing.
    EXPECT_EQ(ParamAccess(song, ChannelParam(50, SubVolume), 5, PaSet), 0);
    // Even with PaModified, a write that addresses nothing leaves the song unmodified.
    EXPECT_EQ(ParamAccess(song, ChannelParam(0, 300), 5, PaSet | PaModified), 0);
    EXPECT_FALSE(song.Modified);
    // Kestrel parameters need a Kestrel channel.
    EXPECT_FALSE(ParamRange(song, ChannelParam(0, 274)).has_value());
}

TEST_F(ParamFixture, KestrelResonanceIsStoredInverted) {
    song.MakeKestrel(song.Channel(1), false);
    const TParamId reso = ChannelParam(1, kKestrelResonanceSubId);
    // Resonance is stored as 128 minus the value, so 100 becomes 28, and a get turns it back into
    // 100.
    ParamAccess(song, reso, 100, PaSet);
    EXPECT_EQ(song.Channel(1).KestrelState->Param(kKestrelResonanceSubId), 28);
    EXPECT_EQ(ParamAccess(song, reso, 0, PaGet), 100);
    // A PaMove set on this sub-identifier asks the UI to redraw channel 1's envelope, once.
    ParamAccess(song, ChannelParam(1, 288), 10, PaSet | PaMove);
    EXPECT_EQ(ui.EnvelopeRedraws, std::vector<int>{1});
}

TEST_F(ParamFixture, SliderFlagsRecordTouchAndMarkModified) {
    // kPaSliderFlags sets the value, marks the song modified, hands the touch to the recorder and
    // posts a hint.
    ParamAccess(song, kParamMainVolume, 100, kPaSliderFlags);
    EXPECT_EQ(song.MainVolume, 100);
    EXPECT_TRUE(song.Modified);
    ASSERT_EQ(recorder.Recorded.size(), 1u);
    EXPECT_EQ(recorder.Recorded[0].Value, 100);
    // The recorder receives the value from before the change, 128, next to the new one.
    EXPECT_EQ(recorder.Recorded[0].Previous, 128);
    EXPECT_EQ(recorder.Recorded[0].Flags, kPaSliderFlags);
    // 100 / 128 = 78.125, shown truncated as 78%.
    EXPECT_EQ(ui.Hints, std::vector<std::string>{"Master volume 78%"});
    // Without a recorder the touched list is still kept.
    song.Recorder = nullptr;
    ParamAccess(song, kParamMainVolume, 90, kPaSliderFlags);
    ParamAccess(song, kParamMainVolume, 80, kPaSliderFlags);
    // Repeated touches of one parameter leave a single entry in Touched.
    EXPECT_EQ(song.Touched, std::vector<TParamId>{kParamMainVolume});
}

TEST_F(ParamFixture, TempoIsRequestedNotWritten) {
    // A tempo set is handed to the UI as a request, so song.Tempo keeps 140 here.
    ParamAccess(song, kParamTempo, 150, PaSet);
    EXPECT_EQ(song.Tempo, 140);
    EXPECT_EQ(ui.Tempos, std::vector<int32_t>{150});
    EXPECT_EQ(ParamAccess(song, kParamTempo, 0, PaGet), 140);
    ParamAccess(song, kParamTempo, 140, kPaTempoFlags);  // the tempo control records, no set
    EXPECT_EQ(ui.Tempos.size(), 1u);
    // The tempo flags only record, which is why exactly one entry is recorded and no second tempo
    // request is made.
    EXPECT_EQ(recorder.Recorded.size(), 1u);
}

TEST_F(ParamFixture, HintTexts) {
    struct Case {
        TParamId id;
        int32_t value;
        const char* hint;
    } cases[] = {
        {ChannelParam(0, SubVolume), 64, "50%"},
        {ChannelParam(0, SubVolume), 127, "99%"},
        {ChannelParam(0, SubPan), 64, "Centered"},
        {ChannelParam(0, SubPan), 0, "100% left"},
        {ChannelParam(0, SubPan), 63, "1% left"},
        {ChannelParam(0, SubPan), 100, "56% right"},
        {ChannelParam(0, SubDelayPan), 128, "Centered"},
        {ChannelParam(0, SubDelayPan), 256, "100% right"},
        {ChannelParam(0, SubDelayFeedback), 256, "200%"},
        {ChannelParam(0, SubDelayPitch), 120, "0 cent"},
        {ChannelParam(0, SubDelayPitch), 125, "50 cents"},
        {ChannelParam(0, SubDelayPitch), 0, "-1200 cents"},
        {ChannelParam(0, SubDelayResonance), 0, "-100%"},
        {ChannelParam(0, SubDelayCutoff), 192, "50%"},
        {ChannelParam(0, SubCutoff), 500, ""},
        {kParamMainShuffle, 64, "Shuffle 50%"},
        {kParamMainResonance, 320, "Master filter resonance 50%"},
        {kParamMainCutoff, 1024, "Master filter cutoff 100%"},
        {kParamMainPitch, 0, "Master pitch 0 cent"},
        {kParamMainPitch, -300, "Master pitch -300 cents"},
        {kParamTempo, 140, ""},
    };
    // Pan hints count from the centre at 64. 63 is 1/64 = 1.56% left, shown as 1%, and 100 is
    // 36/64 = 56.25% right. Delay pitch moves 10 cents per unit around 120, with the singular
    // "cent" at zero. An empty hint means the parameter has no format.
    for (auto c : cases) EXPECT_EQ(FilledText(ParamHint(song, c.id, c.value)), c.hint) << std::hex << c.id << " " << c.value;
    ParamAccess(song, ChannelParam(0, SubCutoff), 500, PaSet | PaHint);
    EXPECT_TRUE(ui.Hints.empty());  // controls without a format show their own hint
}

TEST_F(ParamFixture, PluginParametersCarryFloatBits) {
    FakeHost host;
    const TParamId id = PluginParam(2, 1, 2);
    EXPECT_EQ(ParamAccess(song, id, 0, PaGet), 0);  // no host: addresses nothing
    song.PluginHost = &host;
    // A fraction of 16384 out of 65536 becomes the float 0.25. PaPanel also asks the UI to refresh
    // the panel for this identifier.
    ParamAccess(song, id, 16384, PaSet | PaFraction | PaPanel);
    EXPECT_FLOAT_EQ(host.Values[2], 0.25f);
    EXPECT_EQ(ui.PanelRefreshes, std::vector<TParamId>{id});
    // A get returns the float's bit pattern as the int32 result.
    EXPECT_EQ(std::bit_cast<float>(ParamAccess(song, id, 0, PaGet)), 0.25f);
    // A set without PaFraction passes raw float bits; 3.0 ends up stored as 1.0.
    ParamAccess(song, id, std::bit_cast<int32_t>(3.0f), PaSet);
    EXPECT_FLOAT_EQ(host.Values[2], 1.0f);
    ParamAccess(song, PluginParam(2, 1, 3), std::bit_cast<int32_t>(0.5f), PaSet);  // n >= count
    // Index 3 equals the slot's count of 3, so nothing is written.
    EXPECT_EQ(host.Values.count(3), 0u);
}
