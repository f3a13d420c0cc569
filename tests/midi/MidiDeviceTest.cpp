// The device lists and port opening on the machine as it is: without /dev/snd/seq or without a
// JACK server there are fewer devices, never a crash.
#include <gtest/gtest.h>

#include <algorithm>

#include "MidiFixture.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

TEST(MidiDevices, ListsEndWithNoneAndNameTheirSystem) {
    const auto outputs = MidiOutputList();
    const auto inputs = MidiInputList();
    ASSERT_FALSE(outputs.empty());
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(outputs.back(), "(none)");
    EXPECT_EQ(inputs.back(), "(none)");
    EXPECT_EQ(std::count(outputs.begin(), outputs.end(), std::string(kMidiOwnPort)), outputs.front() == kMidiOwnPort ? 1 : 0)
        << "our own port can only come first";
    for (const auto* list : {&outputs, &inputs})
        for (size_t i = 0; i + 1 < list->size(); ++i) {
            const std::string& name = (*list)[i];
            if (name == kMidiOwnPort) continue;
            EXPECT_TRUE(name.rfind("ALSA: ", 0) == 0 || name.rfind("JACK: ", 0) == 0) << name;
        }
}

TEST(MidiDevices, OpeningAMissingDeviceFailsWithAMessage) {
    TMidiFixture f;
    for (const char* device : {"ALSA: no such port", "JACK: no-such-client:out", "something else"}) {
        f.UI.Messages.clear();
        EXPECT_FALSE(f.Midi.OpenOutputPort(f.Midi.MIDIOut, device)) << device;
        EXPECT_FALSE(f.Midi.MIDIOut.IsOpen());
        EXPECT_FALSE(f.Midi.OpenInputPort(f.Midi.MidiIn, device)) << device;
        EXPECT_FALSE(f.Midi.MidiIn.IsOpen());
        ASSERT_EQ(f.UI.Messages.size(), 2u);
        EXPECT_EQ(f.UI.Messages[0].rfind("Error|", 0), 0u) << f.UI.Messages[0];
    }
    // "(none)" closes the port and is no failure; sending to a closed port does nothing.
    EXPECT_TRUE(f.Midi.OpenOutputPort(f.Midi.MIDIOut, "(none)"));
    EXPECT_TRUE(f.Midi.OpenInputPort(f.Midi.MidiIn, "(none)"));
    f.Midi.MIDIOut.SendShort(0x90, 60, 100);
}

} // namespace

namespace {

// Both outputs off is never the result: the output being switched off turns the other one on.
TEST(MidiOutputs, SwitchingOneOutputOffKeepsTheOtherOn) {
    struct Case {
        bool wasWave, wasMidi; // before
        bool wave, midi;       // asked for
        bool isWave, isMidi;   // after
    } cases[] = {
        // From wave output only (the default):
        {true, false, true, true, true, true},
        {true, false, true, false, true, false},
        {true, false, false, true, false, true},
        {true, false, false, false, false, true}, // wave output switched off: MIDI output on
        // From MIDI output only, and from both:
        {false, true, false, false, true, false}, // MIDI output switched off: wave output on
        {false, true, true, true, true, true},
        {true, true, false, false, false, true},
    };
    for (const Case& k : cases) {
        TMidiFixture f;
        f.Midi.SetOutputsEnabled(k.wasWave, k.wasMidi);
        ASSERT_EQ(f.Midi.WaveOutputEnabled(), k.wasWave);
        f.Midi.SetOutputsEnabled(k.wave, k.midi);
        auto outputs = [](bool wave, bool midi) { return wave && midi ? "both" : wave ? "wave" : midi ? "midi" : "none"; };
        const std::string name = std::string(outputs(k.wasWave, k.wasMidi)) + " -> " + outputs(k.wave, k.midi);
        EXPECT_EQ(f.Midi.WaveOutputEnabled(), k.isWave) << name;
        EXPECT_EQ(f.Mixer.Settings.WaveOutput, k.isWave) << name << ": the mixer's own flag";
        EXPECT_EQ(f.Midi.MidiOutputEnabled.load(), k.isMidi) << name;
    }
}

TEST(MidiOutputs, AtLeastOneOutputStaysOnAndSyncFollowsIt) {
    TMidiFixture f;
    f.Mixer.Settings.Device = "(none)"; // no audio device: opening the wave output reports why
    f.Midi.SetOutputs(false, false, "(none)", "(none)", "(none)");
    EXPECT_FALSE(f.Midi.WaveOutputEnabled());
    EXPECT_TRUE(f.Midi.MidiOutputEnabled) << "switching wave output off turns MIDI output on";
    f.Midi.SetOutputs(false, false, "(none)", "(none)", "(none)");
    EXPECT_TRUE(f.Midi.WaveOutputEnabled()) << "switching MIDI output off turns wave output on";
    EXPECT_FALSE(f.Midi.MidiOutputEnabled);
    f.Midi.SetSync(true, "(none)", "(none)");
    EXPECT_EQ(f.Midi.Clock.SyncMode.load(), SyncMaster) << "with wave output: master";
    f.Midi.SetOutputs(false, true, "(none)", "(none)", "(none)");
    EXPECT_FALSE(f.Midi.WaveOutputEnabled());
    EXPECT_TRUE(f.Midi.MidiOutputEnabled);
    EXPECT_EQ(f.Midi.Clock.SyncMode.load(), SyncSlave) << "MIDI output only: slave";
    f.Midi.SetSync(false, "(none)", "(none)");
    EXPECT_EQ(f.Midi.Clock.SyncMode.load(), SyncNone);
}

} // namespace
