// `pulsaro --play` driving a MIDI instrument, run as a user runs it, against the private JACK
// server: the test's own client stands for the instrument and records every message with its
// frame. The song: 140 bpm (4725 frames a step), pattern mode, channel 0 on steps 0, 4, 8 and 12
// (one note every quarter note, each step with its own note number).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "JackMidi.h"
#include "song/ProjectFile.h"
#include "song/Song.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

constexpr double kFramesPerStep = 4725; // 661500 / 140
using TBytes = std::vector<uint8_t>;

struct TRun {
    int Status = -1;
    std::string Output; // stdout and stderr
};

// Runs pulsaro with `args` to its end.
TRun RunPulsaro(const std::vector<std::string>& args, const std::string& log) {
    std::vector<std::string> copies = args;
    std::string program = PULSARO_EXECUTABLE;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    TRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    std::ifstream in(log, std::ios::binary);
    run.Output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

TBytes BytesOf(const TJackMidi::TEvent& e) { return TBytes(e.Bytes, e.Bytes + e.Size); }
bool IsNoteOn(const TJackMidi::TEvent& e) { return e.Size == 3 && (e.Bytes[0] & 0xF0) == 0x90 && e.Bytes[2] > 0; }
bool IsNoteOff(const TJackMidi::TEvent& e) { return e.Size == 3 && (e.Bytes[0] & 0xF0) == 0x80; }
bool Is(const TJackMidi::TEvent& e, uint8_t status) { return e.Size == 1 && e.Bytes[0] == status; }

struct PlayMidiTest : ::testing::Test {
    TTempDir Dir;
    TJackMidi Jack;
    std::string Song = Dir / "song.qxp";
    std::string Notes = std::string("JACK: ") + TJackMidi::kName + ":notes";

    void SetUp() override {
        ASSERT_TRUE(Jack.Ok()) << "no JACK server named " << std::getenv("JACK_DEFAULT_SERVER");
        TSong song;
        song.Tempo = 140;
        song.PlaylistMode = false;
        TChannel& drum = song.Channel(0);
        drum.MidiNote = 36;
        drum.MidiPatch = 10;
        for (int s : {0, 4, 8, 12}) {
            drum.Steps.SetStepOn(song.CurrentPattern, s, true);
            drum.Steps.SetStep(song.CurrentPattern, s, RowKey, static_cast<uint8_t>(60 + s));
        }
        song.Channel(1).MidiChannel = 1;
        song.Channel(1).MidiControllers[7] = 90;
        ASSERT_EQ(SaveProject(song, Song), ProjectSaved);
    }

    // Plays the song for `seconds` with the extra options; the messages that arrived, in order.
    std::vector<TJackMidi::TEvent> Play(int seconds, const std::vector<std::string>& options, TRun& run) {
        std::vector<std::string> args = {"--play", "--seconds", std::to_string(seconds)};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(Song);
        run = RunPulsaro(args, Dir / "play.log");
        return Jack.Events();
    }
    // A missed server cycle or an output underrun between the first and the last of `frames`
    // moves the audible clock against the server's, and a message queued after its cycle (a
    // sender starved of time on a loaded machine) goes out late: the exact spacing only holds
    // without them. (Cycles missed while the clients start and connect do not matter.)
    bool Clean(const TRun& run, const std::vector<uint32_t>& frames) const {
        const bool clean = !frames.empty() && run.Output.find("underruns: 0\n") != std::string::npos &&
                           run.Output.find("late midi messages: 0\n") != std::string::npos &&
                           !Jack.MissedCycles(frames.front(), frames.back());
        if (!clean) std::printf("(missed server cycles or underruns; pulsaro said: %s) ", run.Output.c_str());
        return clean;
    }
};

// The notes of the song reach the instrument a step length apart, after the channels' setup; the
// last one is released when the player ends.
TEST_F(PlayMidiTest, StepNotesArriveAStepApartAfterTheSetup) {
    TRun run;
    const auto events = Play(3, {"--device", "JACK: system", "--midi-out", Notes}, run);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("device: JACK: system\nmidi out: " + Notes + "\n"), std::string::npos) << run.Output;
    ASSERT_GE(events.size(), 2u);
    // The setup first: channel 0's program, then channel 1's controller.
    EXPECT_EQ(BytesOf(events[0]), (TBytes{0xC9, 10}));
    EXPECT_EQ(BytesOf(events[1]), (TBytes{0xB1, 7, 90}));
    std::vector<uint32_t> frames;
    int offs = 0;
    for (const auto& e : events) {
        EXPECT_FALSE(e.Size == 1) << "no clock without --midi-clock: " << int(e.Bytes[0]);
        offs += IsNoteOff(e);
        if (!IsNoteOn(e)) continue;
        EXPECT_EQ(e.Bytes[1], 36 + 4 * (frames.size() % 4)) << "note " << frames.size();
        frames.push_back(e.Frame);
    }
    // 3 s hold 7 quarter notes at 140 bpm (18900 frames each), 8 when the start is early
    // enough, 6 when a busy machine starts slowly.
    EXPECT_GE(frames.size(), 6u);
    EXPECT_LE(frames.size(), 8u);
    EXPECT_EQ(offs, static_cast<int>(frames.size())) << "every note ends: the next one or the end releases it";
    ASSERT_TRUE(IsNoteOff(events.back()));
    EXPECT_EQ(BytesOf(events.back()), (TBytes{0x89, static_cast<uint8_t>(36 + 4 * ((frames.size() - 1) % 4)), 64}));
    const TTiming step = Timing(frames);
    const bool clean = Clean(run, frames);
    if (clean) {
        EXPECT_NEAR(step.Spacing, 4 * kFramesPerStep, 1.0);
        EXPECT_LE(step.MaxError, 2.0) << "each note on its own frame";
    }
    std::printf("--play --midi-out: %zu notes, spacing %.2f frames (18900 wanted), jitter %.3f ms max%s\n",
                frames.size(), step.Spacing, step.MaxError / 44.1, clean ? "" : " (not a clean run)");
    RecordProperty("NoteJitterMs", std::to_string(step.MaxError / 44.1));
}

// With --midi-clock: song position and Start, then 6 clocks a step (24 a quarter note) with the
// notes on their clocks, and Stop at the end, all on the one port.
TEST_F(PlayMidiTest, MidiClockSendsStartThenTwentyFourClocksAQuarterNote) {
    TRun run;
    const auto events = Play(3, {"--device", "JACK: system", "--midi-out", Notes, "--midi-clock"}, run);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("midi out: " + Notes + ", with clock\n"), std::string::npos) << run.Output;
    std::vector<size_t> sync; // indices of the clock's messages
    std::vector<uint32_t> clocks, notes;
    std::vector<size_t> clocksBeforeNote;
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        if (e.Bytes[0] == 0xF2 || Is(e, 0xFA) || Is(e, 0xF8) || Is(e, 0xFC)) sync.push_back(i);
        if (Is(e, 0xF8)) clocks.push_back(e.Frame);
        if (IsNoteOn(e)) {
            notes.push_back(e.Frame);
            clocksBeforeNote.push_back(clocks.size());
        }
    }
    ASSERT_GE(sync.size(), 4u);
    EXPECT_EQ(BytesOf(events[sync[0]]), (TBytes{0xF2, 0, 0})) << "song position first";
    EXPECT_TRUE(Is(events[sync[1]], 0xFA)) << "then Start";
    EXPECT_TRUE(Is(events[sync.back()], 0xFC)) << "Stop last";
    EXPECT_EQ(sync.size(), clocks.size() + 3) << "one song position, one Start, one Stop";
    ASSERT_GT(clocks.size(), 100u); // 3 s at a clock every 787.5 frames: 168, less the output's latency
    EXPECT_LE(static_cast<int32_t>(events[sync[1]].Frame - clocks[0]), 0) << "Start before the first clock";
    // 3 s hold 7 quarter notes less the start-up; a slow start leaves 6.
    ASSERT_GE(notes.size(), 6u);
    EXPECT_TRUE(IsNoteOff(events.back())) << "the last note ends after Stop";
    const TTiming clock = Timing(clocks);
    const bool clean = Clean(run, clocks);
    // A cycle this client missed lost its messages, and a late one may follow the next note.
    for (size_t k = 0; clean && k < notes.size(); ++k) {
        // Clocks 0 to 24k come before quarter note k, which sounds with clock 24k.
        EXPECT_EQ(clocksBeforeNote[k], 24 * k + 1) << "note " << k;
        EXPECT_NEAR(static_cast<double>(static_cast<int32_t>(notes[k] - clocks[24 * k])), 0.0, 128.0) << "note " << k;
    }
    if (clean) {
        EXPECT_EQ(notes.size(), (clocks.size() + 23) / 24) << "no clock a quarter note past the last note";
        EXPECT_NEAR(clock.Spacing, kFramesPerStep / 6, 0.5);
        EXPECT_LE(clock.MaxError, 2.0) << "each clock on its own frame";
    }
    std::printf("--play --midi-clock: %zu clocks, spacing %.3f frames (787.5 wanted), jitter %.3f ms max%s\n",
                clocks.size(), clock.Spacing, clock.MaxError / 44.1, clean ? "" : " (not a clean run)");
    RecordProperty("ClockJitterMs", std::to_string(clock.MaxError / 44.1));
}

// --device "(none)" plays MIDI only: the clock thread is the sequencer, timed by the system clock.
TEST_F(PlayMidiTest, WithoutAnAudioDeviceTheSystemClockTimesTheNotes) {
    TRun run;
    const auto events = Play(2, {"--device", "(none)", "--midi-out", Notes}, run);
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("device: (none)\nmidi out: " + Notes + "\n"), std::string::npos) << run.Output;
    std::vector<uint32_t> frames;
    for (const auto& e : events)
        if (IsNoteOn(e)) frames.push_back(e.Frame);
    ASSERT_GE(frames.size(), 4u); // 2 s: 5 quarter notes
    // The dummy server's clock and the system clock may differ by a fraction of a percent.
    const TTiming step = Timing(frames);
    if (Clean(run, frames)) {
        EXPECT_NEAR(step.Spacing, 4 * kFramesPerStep, 4 * kFramesPerStep * 0.005);
    }
    std::printf("--play --device (none) --midi-out: spacing %.2f frames (18900 wanted), jitter %.3f ms max\n",
                step.Spacing, step.MaxError / 44.1);
}

// --list-devices names the server's audio output and the MIDI inputs one can send to (not the
// MIDI outputs of other programs); a port that is not there fails --play with exit 4.
TEST_F(PlayMidiTest, ListDevicesNamesWhatPlayTakes) {
    const TRun list = RunPulsaro({"--list-devices"}, Dir / "list.log");
    ASSERT_EQ(list.Status, 0) << list.Output;
    std::vector<std::string> lines;
    for (size_t at = 0, next; at < list.Output.size(); at = next + 1) {
        next = list.Output.find('\n', at);
        if (next == std::string::npos) next = list.Output.size();
        const std::string line = list.Output.substr(at, next - at);
        // The ALSA library's own complaints about missing sound cards stay off the listing.
        EXPECT_TRUE(line.rfind("audio: ", 0) == 0 || line.rfind("midi: ", 0) == 0) << line;
        lines.push_back(line);
    }
    auto listed = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // The device's name, then its period after a tab: the private server's 128 frames.
    EXPECT_TRUE(listed("audio: JACK: system\tperiod 128 frames (2.9 ms)")) << list.Output;
    EXPECT_TRUE(listed("midi: " + Notes)) << list.Output;
    EXPECT_FALSE(listed(std::string("midi: JACK: ") + TJackMidi::kName + ":out")) << "an output is no destination";

    TRun run;
    Play(1, {"--device", "JACK: system", "--midi-out", "JACK: no-such-client:in"}, run);
    EXPECT_EQ(run.Status, 4) << run.Output;
    EXPECT_NE(run.Output.find("pulsaro: Error: The MIDI device \"JACK: no-such-client:in\" is not available."),
              std::string::npos)
        << run.Output;
}

} // namespace
