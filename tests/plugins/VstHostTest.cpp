// VST-1 layout effects: the load sequence, refusals, host callback answers, parameters,
// programs, floating-point state and the project round trip of their state.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <bit>
#include <string>
#include <vector>

#include "../support/RecordingUI.h"
#include "../support/TempDir.h"
#include "PluginTestSupport.h"
#include "song/ParamAccess.h"
#include "song/ProjectFile.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

using VstHostTest = THostFixture;

TEST_F(VstHostTest, LoadsAnEffectAndAnswersItsCalls) {
    ASSERT_TRUE(Host.ChooseVst(1, 2, "TestGainVst"));
    EXPECT_TRUE(FloatStateClean()); // the effect leaves its own state behind after every call
    TDSPPlugin& p = Slot(1, 2);
    EXPECT_EQ(p.Name, "TestGainVst");
    EXPECT_EQ(p.Path, std::string(TEST_VST_DIR) + "/TestGainVst.so");
    EXPECT_TRUE(p.Enabled);
    EXPECT_EQ(p.ParamBase, PluginParam(1, 2, 0));
    EXPECT_EQ(Song.EffectSlots[1][2].Name, "TestGainVst");
    // The load sequence: version query, block size and rate, open, rate, block size, tempo, resume;
    // then the program names (program 0 selected again).
    void* library = dlopen(p.Path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    auto log = reinterpret_cast<const char* (*)(vst::TEffectRecord*)>(dlsym(library, "TestOpcodeLog"));
    ASSERT_NE(log, nullptr);
    EXPECT_STREQ(log(p.VstEffect()->Record),
                 "58 43:256:44100 0 10:0:44100 11:256 65536:4725:140 12:1 2 5 2 5 2 5 2");
    dlclose(library);
    // Names, texts and units; parameter 1's text shows what the host answered when it opened.
    ASSERT_EQ(p.ParamCount(), 2);
    EXPECT_EQ(p.ParamName(0), "Gain");
    EXPECT_EQ(p.ParamUnit(0), "x");
    EXPECT_EQ(p.ParamText(0), "1.00");
    EXPECT_EQ(p.ParamText(1), "h2 NvEf");
    // Programs: names read with program 0 selected again afterwards.
    EXPECT_EQ(p.ProgramNames, (std::vector<std::string>{"Unity", "Half", "Double"}));
    EXPECT_EQ(p.GetParam(0), 0.5f);
    EXPECT_EQ(Host.ParamCount(1, 2), 2);
    Host.SetParam(1, 2, 0, 0.75f);
    EXPECT_EQ(Host.GetParam(1, 2, 0), 0.75f);
    EXPECT_EQ(p.ParamText(0), "1.50");
    Host.SelectProgram(1, 2, 2);
    EXPECT_EQ(p.GetParam(0), 1.0f);
    Host.SelectProgram(1, 2, 7); // no such program
    EXPECT_EQ(p.GetParam(0), 1.0f);
    EXPECT_TRUE(FloatStateClean());
    Host.EmptySlot(1, 2);
    EXPECT_EQ(p.Name, "(none)");
    EXPECT_TRUE(Song.EffectSlots[1][2].Empty());
}

TEST_F(VstHostTest, RefusedEffectsLeaveTheSlotEmptyWithTheirCode) {
    struct TCase {
        const char* Name;
        int Error;
    } cases[] = {
        {"TestVersion2Vst", PluginVersion2},
        {"TestSurroundVst", PluginNoLayout}, // six channels: more than the chain's two arrays
        {"TestNoRecordVst", PluginNoError},  // no valid effect: dropped silently
        {"NotThere", PluginNoError},
        {"../vst/TestGainVst", PluginNoError}, // names are file names in the VST folders only
    };
    EXPECT_STREQ(PluginErrorMessage(PluginVersion2), "Error|Sorry but VST 2 plugins are not supported.");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Host.ChooseVst(0, 0, "TestGainVst"));
        PluginErrorCode() = 99;
        EXPECT_FALSE(Host.ChooseVst(0, 0, c.Name));
        EXPECT_EQ(PluginErrorCode(), c.Error);
        EXPECT_EQ(*PluginErrorMessage(c.Error) != 0, c.Error != PluginNoError);
        EXPECT_TRUE(Slot(0, 0).Empty());
        EXPECT_FALSE(Slot(0, 0).Enabled);
        EXPECT_EQ(Slot(0, 0).Name, "(none)");
        EXPECT_TRUE(Song.EffectSlots[0][0].Empty());
        EXPECT_TRUE(FloatStateClean());
    }
}

TEST_F(VstHostTest, ParametersTheEffectMovesReachTheParameterAccess) {
    TRecordingUI ui;
    Song.UI = &ui;
    ASSERT_TRUE(Host.ChooseVst(5, 1, "TestGainVst"));
    // "Follow" makes the effect report a new Gain through the host callback, as its editor would.
    ParamAccess(Song, PluginParam(5, 1, 1), std::bit_cast<int32_t>(0.25f), PaSet);
    EXPECT_EQ(Host.GetParam(5, 1, 0), 0.25f);
    EXPECT_TRUE(Song.Modified);
    EXPECT_NE(std::find(ui.PanelRefreshes.begin(), ui.PanelRefreshes.end(), PluginParam(5, 1, 0)),
              ui.PanelRefreshes.end());
    // From the render path the effect's report is not passed on (no control refresh there).
    ParamAccess(Song, PluginParam(5, 1, 1), std::bit_cast<int32_t>(1.0f), PaSet);
    const size_t refreshes = ui.PanelRefreshes.size();
    Song.Modified = false;
    EXPECT_EQ(Process(5, {0.25f, 0.5f}), (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(ui.PanelRefreshes.size(), refreshes);
    EXPECT_FALSE(Song.Modified);
    Song.UI = &NullUserInterface();
}

TEST_F(VstHostTest, StateSurvivesAProjectFile) {
    TTempDir dir;
    ASSERT_TRUE(Host.ChooseVst(2, 1, "TestGainVst"));
    ASSERT_TRUE(Host.ChooseVst(0, 3, "TestMonoVst"));
    Host.SetParam(2, 1, 0, 0.3f);
    Host.SetParam(2, 1, 1, 0.0625f);
    Host.SetParam(0, 3, 0, 0.125f);
    ASSERT_EQ(SaveProject(Song, dir / "vst.qxp"), ProjectSaved);
    // Record 213 holds the parameter values as 32-bit floats, parameter 0 first.
    TSong plain;
    ASSERT_EQ(LoadProject(plain, dir / "vst.qxp"), ProjectLoaded);
    const std::vector<uint8_t>& state = plain.EffectSlots[2][1].State;
    ASSERT_EQ(state.size(), 8u);
    EXPECT_EQ(std::bit_cast<float>(state[0] | state[1] << 8 | state[2] << 16 | uint32_t{state[3]} << 24),
              0.0625f);

    TSong song;
    TEngine engine(song);
    TMixer mixer(engine);
    TPluginHost host(song);
    host.UserVstFolder = TEST_VST_DIR;
    host.Attach(mixer);
    TProjectLoadOptions options;
    options.LoadPlugin = host.ProjectLoader();
    ASSERT_EQ(LoadProject(song, dir / "vst.qxp", options), ProjectLoaded);
    EXPECT_EQ(host.Slot(2, 1).Name, "TestGainVst");
    EXPECT_EQ(host.GetParam(2, 1, 0), 0.0625f); // "Follow" moved Gain last
    EXPECT_EQ(host.GetParam(2, 1, 1), 0.0625f);
    EXPECT_EQ(host.GetParam(0, 3, 0), 0.125f);
    EXPECT_TRUE(host.Slot(0, 3).Enabled);
    EXPECT_TRUE(engine.TrackKeep[2]);

    // Opening a song without plug-ins empties the slots of the one before.
    TSong none;
    ASSERT_EQ(SaveProject(none, dir / "none.qxp"), ProjectSaved);
    ASSERT_EQ(LoadProject(song, dir / "none.qxp", options), ProjectLoaded);
    EXPECT_TRUE(host.Slot(2, 1).Empty());
    EXPECT_FALSE(engine.TrackKeep[2]);
    EXPECT_TRUE(SaveProjectData(song) == SaveProjectData(none));
}

TEST_F(VstHostTest, MissingPluginIsAnnouncedAndWrittenBackUnchanged) {
    TTempDir dir;
    // A slot as another machine saved it: a VST effect this one lacks, with its state.
    TPluginSlotData& gone = Song.EffectSlots[6][0];
    gone.Name = "Gone";
    gone.State = {1, 2, 3, 4, 5, 6, 7, 8};
    gone.EditorLeft = 40;
    ASSERT_EQ(SaveProject(Song, dir / "a.qxp"), ProjectSaved);

    TSong song;
    TRecordingUI ui;
    song.UI = &ui;
    TPluginHost host(song);
    host.UserVstFolder = TEST_VST_DIR;
    TProjectLoadOptions options;
    options.LoadPlugin = host.ProjectLoader();
    ASSERT_EQ(LoadProject(song, dir / "a.qxp", options), ProjectLoaded);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0], "Warning|This project needs the Gone plugin which couldn't be found...");
    EXPECT_TRUE(host.Slot(6, 0).Empty());
    EXPECT_EQ(host.ParamCount(6, 0), 0);
    EXPECT_EQ(SaveProjectData(song), SaveProjectData(Song));
    song.UI = &NullUserInterface();
}

} // namespace
