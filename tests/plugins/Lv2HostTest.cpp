// LV2 effects through lilv: discovery, class identifiers, refusals, parameters, presets, state in
// project files, and packaged plug-ins processing audio in an offline render.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../engine/EngineFixture.h"
#include "../support/TempDir.h"
#include "PluginTestSupport.h"
#include "engine/OfflineRender.h"
#include "plugins/Lv2World.h"
#include "plugins/NameUuid.h"
#include "song/ProjectFile.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

using Lv2HostTest = THostFixture;

// A state as another session saved it: Gain 0.5 and the plug-in's own Offset 0.25.
constexpr const char* kOffsetState = R"(
@prefix atom: <http://lv2plug.in/ns/ext/atom#> .
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix state: <http://lv2plug.in/ns/ext/state#> .
@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .
<urn:pulsaro:state> a pset:Preset ;
    lv2:appliesTo <urn:pulsaro:test:gain-stereo> ;
    lv2:port [ lv2:symbol "gain" ; pset:value 0.5 ] , [ lv2:symbol "mode" ; pset:value 0.0 ] ;
    state:state [ <urn:pulsaro:test:offset> "0.25"^^xsd:float ] .
)";

// Linear search of the world's effect list by URI; a null result is how the tests show a plug-in
// was not listed as an effect at all.
const TLv2World::TEffect* FindEffect(const std::string& uri) {
    for (const TLv2World::TEffect& e : TLv2World::Get().Effects())
        if (e.Uri == uri) return &e;
    return nullptr;
}

// An effect's class identifier is derived from its URI alone, so the same plug-in gets the same
// identifier in every session and project file; the fixed expected texts pin that derivation.
TEST(Lv2World, ListsEffectsWithTheirClassIdentifiers) {
    EXPECT_EQ(UuidText(UrlUuid("http://www.example.com/")), "fcde3c85-2270-590f-9e7c-ee003d65e0e2");
    EXPECT_EQ(UuidText(UrlUuid(kSwhAmp)), "98fb3b8b-9ae9-5ee4-be50-bc266eb177e7");
    const TLv2World::TEffect* stereo = FindEffect(kStereoLv2);
    ASSERT_NE(stereo, nullptr); // found through LV2_PATH
    EXPECT_EQ(stereo->Name, "Test Gain Stereo");
    EXPECT_EQ(stereo->Id, UrlUuid(kStereoLv2));
    // Inputs counts audio inputs: two for the test stereo gain and one for the amplifier, which is
    // why the chain hands the amplifier the mono mix.
    EXPECT_EQ(stereo->Inputs, 2);
    const TLv2World::TEffect* amp = FindEffect(kSwhAmp);
    ASSERT_NE(amp, nullptr);
    EXPECT_EQ(amp->Name, "Simple amplifier");
    EXPECT_EQ(amp->Inputs, 1);
    // Instruments and generators are not effects.
    EXPECT_EQ(FindEffect("http://drobilla.net/plugins/mda/JX10"), nullptr);
    // Both lookups return pointers into the same effect list, so equal pointers show that the
    // identifier and the URI name one entry.
    EXPECT_EQ(TLv2World::Get().FindById(UrlUuid(kMonoLv2)), TLv2World::Get().FindByUri(kMonoLv2));
}

TEST_F(Lv2HostTest, RefusesWhatItCannotHostCleanly) {
    struct TCase {
        const char* Uri;
        int Error;
    } cases[] = {
        {"urn:pulsaro:test:needs-feature", PluginCannotCreate},
        {"urn:pulsaro:test:three-in", PluginNoLayout},
        {"urn:pulsaro:test:not-installed", PluginCannotCreate},
        {"http://drobilla.net/plugins/mda/JX10", PluginNoLayout}, // an instrument: no audio input
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Uri);
        // The slot first holds a working effect, so a refused choice is seen to empty it rather
        // than keep the earlier effect.
        ASSERT_TRUE(Host.ChooseLv2(7, 0, kStereoLv2));
        EXPECT_FALSE(Host.ChooseLv2(7, 0, c.Uri));
        // The error code tells the two refusals apart, and the host slot, the song's slot record
        // and the track's keep flag must all be cleared afterwards.
        EXPECT_EQ(PluginErrorCode(), c.Error);
        EXPECT_TRUE(Slot(7, 0).Empty());
        EXPECT_TRUE(Song.EffectSlots[7][0].Empty());
        EXPECT_FALSE(Engine.TrackKeep[7]);
    }
}

TEST_F(Lv2HostTest, ParametersPresetsAndFloatState) {
    ASSERT_TRUE(Host.ChooseLv2(1, 0, kStereoLv2));
    TDSPPlugin& p = Slot(1, 0);
    EXPECT_EQ(p.Name, "Test Gain Stereo");
    const TClassId id = UrlUuid(kStereoLv2);
    EXPECT_EQ(p.ClassId(), id);
    EXPECT_EQ(Song.EffectSlots[1][0].ClassId, std::vector<uint8_t>(id.begin(), id.end()));
    // Control inputs are the parameters; the control output is not.
    ASSERT_EQ(p.ParamCount(), 2);
    EXPECT_EQ(p.ParamName(0), "Gain");
    EXPECT_EQ(p.ParamName(1), "Mode");
    EXPECT_EQ(p.GetParam(0), 0.5f); // default 1 of 0..2
    EXPECT_EQ(p.ParamText(0), "1.00");
    EXPECT_EQ(p.ParamText(1), "Plain");
    Host.SetParam(1, 0, 1, 0.8f); // an enumeration takes whole values
    EXPECT_EQ(p.GetParam(1), 1.0f);
    EXPECT_EQ(p.ParamText(1), "Inverted");
    // Inverted mode with gain 1 negates each sample: 0.5 becomes -0.5 and 0.25 becomes -0.25.
    EXPECT_EQ(Process(1, {0.5f, 0.25f}), (std::vector<float>{-0.5f, -0.25f}));
    EXPECT_TRUE(FloatStateClean()); // the plug-in leaves rounding upwards behind after every run

    std::vector<std::string> names = p.ProgramNames;
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<std::string>{"Loud", "Quiet"}));
    // Only the sorted copy is compared; the index for SelectProgram comes from the unsorted list,
    // because the host numbers programs in that order.
    const int quiet = p.ProgramNames[0] == "Quiet" ? 0 : 1;
    Host.SelectProgram(1, 0, quiet);
    // PortValue is the raw port value in the plug-in's own range, not the fraction: Quiet sets
    // gain 0.25 and mode Plain, Loud sets 1.75 and Inverted.
    EXPECT_EQ(p.Lv2Plugin()->PortValue(0), 0.25f);
    EXPECT_EQ(p.ParamText(1), "Plain");
    Host.SelectProgram(1, 0, 1 - quiet);
    EXPECT_EQ(p.Lv2Plugin()->PortValue(0), 1.75f);
    EXPECT_EQ(p.ParamText(1), "Inverted");
}

TEST_F(Lv2HostTest, StateAndIdentitySurviveAProjectFile) {
    TTempDir dir;
    ASSERT_TRUE(Host.ChooseLv2(3, 2, kStereoLv2));
    ASSERT_TRUE(Host.ChooseLv2(3, 0, "http://drobilla.net/plugins/mda/Delay"));
    Host.SetParam(3, 2, 0, 0.3f);
    Host.SetParam(3, 2, 1, 1.0f);
    const int count = Host.ParamCount(3, 0);
    ASSERT_GT(count, 3);
    // The delay's parameters get 0.125 x (n mod 8), so neighbouring ones differ (0, 0.125, ...,
    // 0.875, then 0 again) and a value landing on the wrong parameter would show.
    for (int n = 0; n < count; ++n)
        Host.SetParam(3, 0, n, 0.125f * static_cast<float>(n % 8));
    std::vector<float> before;
    for (int n = 0; n < count; ++n)
        before.push_back(Host.GetParam(3, 0, n));
    ASSERT_EQ(SaveProject(Song, dir / "lv2.qxp"), ProjectSaved);

    // Record 212 carries the class identifier, record 213 the state as text.
    TSong plain;
    // Loaded without a plug-in loader, the song keeps the slot's raw records: the identifier bytes
    // and a state text that names the plug-in's URI.
    ASSERT_EQ(LoadProject(plain, dir / "lv2.qxp"), ProjectLoaded);
    const TClassId id = UrlUuid(kStereoLv2);
    EXPECT_EQ(plain.EffectSlots[3][2].ClassId, std::vector<uint8_t>(id.begin(), id.end()));
    const std::string text(plain.EffectSlots[3][2].State.begin(), plain.EffectSlots[3][2].State.end());
    EXPECT_NE(text.find(kStereoLv2), std::string::npos);

    TSong song;
    TPluginHost host(song);
    TProjectLoadOptions options;
    // With the host's loader the slots are recreated and their state applied; the gain fraction
    // 0.3 comes back as port value 0.6 of the 0..2 range.
    options.LoadPlugin = host.ProjectLoader();
    ASSERT_EQ(LoadProject(song, dir / "lv2.qxp", options), ProjectLoaded);
    EXPECT_EQ(host.Slot(3, 2).Name, "Test Gain Stereo");
    EXPECT_FLOAT_EQ(host.Slot(3, 2).Lv2Plugin()->PortValue(0), 0.6f);
    EXPECT_EQ(host.GetParam(3, 2, 1), 1.0f);
    ASSERT_EQ(host.ParamCount(3, 0), count);
    for (int n = 0; n < count; ++n)
        EXPECT_FLOAT_EQ(host.GetParam(3, 0, n), before[n]) << n;

    // What the plug-in keeps of itself (its Offset, beyond the ports) travels with the text too.
    TDSPPlugin& stereo = host.Slot(3, 2);
    // The Turtle state sets the gain port to 0.5 and also the Offset the plug-in keeps beside its
    // ports; the copy saved from it and loaded into a fresh instance must carry both.
    ASSERT_TRUE(stereo.Lv2Plugin()->LoadState(std::string(kOffsetState)));
    EXPECT_EQ(stereo.Lv2Plugin()->PortValue(0), 0.5f);
    const std::vector<uint8_t> saved = stereo.SaveState();
    TDSPPlugin again;
    ASSERT_TRUE(again.LoadLv2(std::string(kStereoLv2)));
    again.LoadState(saved);
    float left[1] = {1.0f}, right[1] = {2.0f};
    float* pair[2] = {left, right};
    // Input and output are the same arrays, so the samples are processed in place: 1 x 0.5 + 0.25
    // = 0.75 and 2 x 0.5 + 0.25 = 1.25.
    again.ProcessPlanar(pair, pair, 1);
    EXPECT_EQ(left[0], 0.5f + 0.25f);
    EXPECT_EQ(right[0], 1.0f + 0.25f);

    // State of another plug-in, garbage, or Turtle without a state leaves the values alone.
    TDSPPlugin& mono = host.Slot(3, 1);
    ASSERT_TRUE(mono.LoadLv2(std::string(kMonoLv2)));
    mono.SetParam(0, 0.75f);
    // Three unusable states in a row: one saved by a different plug-in, bytes that are not Turtle,
    // and Turtle with no state; the 0.75 set before must survive all three.
    mono.LoadState(plain.EffectSlots[3][2].State);
    mono.LoadState({'@', 'x', 0, 1, 2});
    const std::string noState = "<urn:a> <urn:b> <urn:c> ."; // lilv itself would crash on it
    mono.LoadState(std::vector<uint8_t>(noState.begin(), noState.end()));
    EXPECT_EQ(mono.GetParam(0), 0.75f);
}

TEST_F(Lv2HostTest, PackagedPresetsLoad) {
    ASSERT_TRUE(Host.ChooseLv2(0, 0, "http://drobilla.net/plugins/mda/Leslie"));
    TDSPPlugin& p = Slot(0, 0);
    const auto slow = std::find(p.ProgramNames.begin(), p.ProgramNames.end(), "Slow");
    ASSERT_NE(slow, p.ProgramNames.end());
    // The preset is chosen by its position in ProgramNames, found by name because the packaged
    // order is not fixed here.
    Host.SelectProgram(0, 0, static_cast<int>(slow - p.ProgramNames.begin()));
    int depth = -1;
    for (int n = 0; n < p.ParamCount(); ++n)
        if (p.ParamName(n) == "Hi Depth") depth = n;
    ASSERT_GE(depth, 0);
    EXPECT_FLOAT_EQ(p.Lv2Plugin()->PortValue(depth), 0.75f);
}

TEST_F(Lv2HostTest, ResetRestartsAnEffectFromSilence) {
    // The packaged stereo delay: an impulse, then silence that carries its echoes.
    ASSERT_TRUE(Host.ChooseLv2(2, 0, "http://drobilla.net/plugins/mda/Delay"));
    // Sums the squared output over 40 silent blocks; any echo still held in the delay makes it
    // positive.
    auto tail = [&] {
        float energy = 0.0f;
        for (int block = 0; block < 40; ++block)
            for (float v : Process(2, std::vector<float>(2 * kBlock, 0.0f))) energy += v * v;
        return energy;
    };
    std::vector<float> impulse(2 * kBlock, 0.0f);
    impulse[0] = impulse[1] = 1.0f;
    Process(2, impulse);
    EXPECT_GT(tail(), 0.0f);
    Process(2, impulse);
    // A second impulse fills the delay again, so a zero tail afterwards can only come from the
    // reset clearing it.
    Engine.EngineReset();  // play start: every enabled slot off and on again
    EXPECT_EQ(tail(), 0.0f);
    // Switching the slot off and on does the same.
    Process(2, impulse);
    // Turning the slot off and on again must clear the delay's memory the same way EngineReset
    // does.
    Host.SetEnabled(2, 0, false);
    Host.SetEnabled(2, 0, true);
    EXPECT_EQ(tail(), 0.0f);
}

// Renders one bar with a constant sample on effect track 1 into float samples.
std::vector<float> RenderBar(TMixer& mixer, const std::string& file) {
    // Returns the render read back as interleaved stereo floats, both channels kept so the mono
    // mix can be checked.
    TRenderOptions o;
    o.OutputName = file;
    o.Depth = TRenderedWAVWriter::DepthFloat;
    const TRenderResult r = RenderSong(mixer, o, NullUserInterface());
    EXPECT_TRUE(r.Ok) << r.Error;
    SF_INFO info{};
    SNDFILE* f = sf_open(r.WaveFile.c_str(), SFM_READ, &info);
    std::vector<float> samples(static_cast<size_t>(info.frames) * info.channels);
    if (f) sf_read_float(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(f);
    return samples;
}

TEST_F(Lv2HostTest, PackagedEffectProcessesAnOfflineRender) {
    TTempDir dir;
    // The two channels carry different values (left near 8000, right near 2000), so a plug-in fed
    // one channel instead of the mix would fail the check.
    FillSample(
        Song.Channel(0).Sample, 60000, [](int32_t i) { return static_cast<int16_t>(8000 + i % 100); },
        [](int32_t i) { return static_cast<int16_t>(2000 - i % 300); });
    Song.SetStepOn(Song.Channel(0), 1, 0, true);
    const std::vector<float> dry = RenderBar(Mixer, dir / "dry");
    ASSERT_GT(dry.size(), 40000u);
    // The amplifier is mono: it gets the mono mix; -20 dB is a factor of 0.1.
    ASSERT_TRUE(Host.ChooseLv2(1, 0, kSwhAmp));
    // The fraction maps onto -70..70 dB: -70 + 50 = -20 dB, a factor of 0.1.
    Host.SetParam(1, 0, 0, 50.0f / 140.0f); // -70..70 dB
    EXPECT_EQ(Slot(1, 0).ParamText(0), "-20.00");
    const std::vector<float> wet = RenderBar(Mixer, dir / "wet");
    ASSERT_EQ(wet.size(), dry.size());
    for (size_t i = 0; i + 1 < dry.size(); i += 2) {
        // A dry pair (l, r) must come out as (l + r) / 2 x 0.1 on both channels, the mono result
        // copied to each side.
        const float mono = (dry[i] + dry[i + 1]) * 0.5f * 0.1f;
        ASSERT_NEAR(wet[i], mono, 1e-5f) << i;
        ASSERT_NEAR(wet[i + 1], mono, 1e-5f) << i;
    }
}

} // namespace
