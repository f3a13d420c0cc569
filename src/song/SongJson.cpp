/*
 * Turns a song into an ordered JSON document whose keys keep the order they are written in, so
 * repeated dumps of the same song come out identical. SongToJson writes the song-wide fields, then
 * one object per channel from ChannelJson, which in turn calls PatternSteps for each allocated
 * step block. Automation and note events go through Events, and plug-in identifiers and states go
 * through HexBytes. The output is sparse: empty pattern names, empty playlist cells, missing
 * blocks, step bytes equal to their row default and controllers left at -1 are all omitted.
 */
#include "song/SongJson.h"

#include <nlohmann/json.hpp>

#include "song/Song.h"

namespace pulsaro {

namespace {

using nlohmann::ordered_json;

// Writes each byte as two lowercase hex digits, high nibble first, so byte 0x3A becomes "3a". An
// empty vector gives an empty string.
ordered_json HexBytes(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Each event becomes a three-element array [time, target, value], kept in list order.
ordered_json Events(const TRecChannel& list) {
    ordered_json out = ordered_json::array();
    for (const TRecEvent& e : list) out.push_back({e.Time, e.Target, e.Value});
    return out;
}

// Only the bytes that differ from their row default, as {"row": {"step": value}}, for the
// steps that exist (all 64, so that hidden steps show as well).
ordered_json PatternSteps(const TStepBlock& block) {
    ordered_json rows = ordered_json::object();
    for (int row = 0; row < kStepRows; ++row) {
        ordered_json steps = ordered_json::object();
        for (int step = 0; step < kStepsPerRow; ++step) {
            const uint8_t v = block[StepIndex(step, row)];
            // JSON object keys must be strings, so the step number is converted to text, for
            // example step 7 becomes "7".
            if (v != FXInfo[row].Default) steps[std::to_string(step)] = v;
        }
        // A row whose bytes all equal their default is dropped, so a block holding only defaults
        // serialises as {}.
        if (!steps.empty()) rows[FXInfo[row].Name] = std::move(steps);
    }
    return rows;
}

ordered_json ChannelJson(const TChannel& c) {
    ordered_json j;
    j["index"] = c.Index;
    j["name"] = c.Name;
    j["kind"] = c.IsKestrel() ? "kestrel" : "sample";
    j["color"] = c.Color;
    j["sampleFile"] = c.SampleFile;
    j["volume"] = c.Volume;
    j["pan"] = c.Pan;
    j["on"] = c.On;
    j["selected"] = c.Selected;
    j["zipped"] = c.Zipped;
    j["midi"] = {{"channel", c.MidiChannel}, {"note", c.MidiNote}, {"patch", c.MidiPatch}, {"bank", c.MidiBank}};
    ordered_json controllers = ordered_json::object();
    // A controller value of -1 counts as unassigned. Only assigned controllers are written, keyed
    // by their controller number.
    for (int i = 0; i < 128; ++i)
        if (c.MidiControllers[i] != -1) controllers[std::to_string(i)] = c.MidiControllers[i];
    j["midiControllers"] = std::move(controllers);
    j["delay"] = {{"feedback", c.DelayFeedback}, {"pan", c.DelayPan},           {"pitch", c.DelayPitch},
                  {"echoes", c.DelayEchoes},     {"time", c.DelayTime},         {"resonance", c.DelayResonance},
                  {"cutoff", c.DelayCutoff},     {"flags", c.DelayFlags}};
    j["shift"] = c.Shift;
    j["effect1"] = c.Effect1;
    j["effect2Mix"] = c.Effect2Mix;
    j["effect2Sine"] = c.Effect2Sine;
    j["cutoff"] = c.Cutoff;
    j["resonance"] = c.Resonance;
    j["stretch"] = c.Stretch;
    j["preAmp"] = c.PreAmp;
    j["decay"] = c.Decay;
    j["attack"] = c.Attack;
    j["stereoDelay"] = c.StereoDelay;
    j["effect3"] = c.Effect3;
    j["reverb"] = c.Reverb;
    j["reverbType"] = c.ReverbType;
    j["fxTrack"] = c.FXTrack;
    j["synthoraNote"] = c.SynthoraNote;
    j["reverseStereo"] = c.ReverseStereo;
    j["fadeLeftToRight"] = c.FadeLeftToRight;
    j["reverse"] = c.Reverse;
    j["pitchable"] = c.Pitchable;
    j["riffTempo"] = c.RiffTempo;
    j["fadeOut"] = c.FadeOut;
    j["useRiff"] = c.UseRiff;
    j["riffBars"] = c.RiffBars;
    j["mixWith"] = c.MixWith;
    j["randomWith"] = c.RandomWith;
    // The ping-pong flag is stored as a number and written as a boolean that is true for any
    // nonzero value.
    j["sample"] = {{"frames", c.Sample.Length},
                   {"rootNote", c.Sample.RootNote},
                   {"fineTune", c.Sample.FineTune},
                   {"loopStart", c.Sample.LoopStart},
                   {"loopEnd", c.Sample.LoopEnd},
                   {"useLoopPoints", c.Sample.UseLoopPoints},
                   {"pingPongLoop", c.Sample.PingPongLoop != 0},
                   {"cutGroup", c.Sample.CutGroup},
                   {"cutByGroup", c.Sample.CutByGroup}};
    // The Kestrel parameters appear only when the channel has a KestrelState.
    if (c.KestrelState) j["kestrel"] = c.KestrelState->Params;
    ordered_json patterns = ordered_json::object();
    // Block returns null for a pattern with no allocated block, so that pattern is skipped. An
    // allocated block that holds only defaults still shows up as an empty object.
    for (int p = 1; p <= kMaxPattern; ++p)
        if (const TStepBlock* block = c.Steps.Block(p)) patterns[std::to_string(p)] = PatternSteps(*block);
    j["patterns"] = std::move(patterns);
    return j;
}

} // namespace

std::string SongToJson(const TSong& song, int indent) {
    ordered_json j;
    j["tempo"] = song.Tempo;
    j["notesPerPattern"] = song.NotesPerPattern;
    j["repeatBlock"] = song.RepeatBlock;
    j["ppq"] = song.PPQ;
    // Both timing values are derived rather than stored, and are written for the reader's
    // convenience. With PPQ 96, ticksPerStep is 96 / 4 = 24.
    j["ticksPerStep"] = song.TicksPerStep();
    j["samplesPerStep"] = song.SamplesPerStep();
    j["currentPattern"] = song.CurrentPattern;
    j["playlistMode"] = song.PlaylistMode;
    j["mainVolume"] = song.MainVolume;
    j["mainShuffle"] = song.MainShuffle;
    j["mainPitch"] = song.MainPitch;
    j["mainResonance"] = song.MainResonance;
    j["mainCutoff"] = song.MainCutoff;
    j["kestrelDelay"] = song.KestrelDelay;
    j["logarithmicLevels"] = song.LogarithmicLevels;
    j["title"] = song.Title;
    j["info"] = song.Info;
    j["url"] = song.URL;
    j["showInfoOnOpen"] = song.ShowInfoOnOpen;
    ordered_json channels = ordered_json::array();
    for (const auto& c : song.Channels) channels.push_back(ChannelJson(*c));
    j["channels"] = std::move(channels);
    ordered_json names = ordered_json::object();
    // Names are indexed by pattern number, so slot 0 is never written.
    for (int p = 1; p <= kMaxPattern; ++p)
        if (!song.PatternNames[p].empty()) names[std::to_string(p)] = song.PatternNames[p];
    j["patternNames"] = std::move(names);
    ordered_json playlist = ordered_json::object();
    // Keys are bar positions 0..511, and each value is the array of pattern numbers that play in
    // that bar.
    for (int bar = 0; bar < kPlaylistCells; ++bar)
        if (!song.Playlist[bar].empty()) playlist[std::to_string(bar)] = song.Playlist[bar];
    j["playlist"] = std::move(playlist);
    j["playlistMarker"] = song.PlaylistMarker;
    j["playlistSelection"] = song.PlaylistSelection;
    j["windowExtraHeight"] = song.WindowExtraHeight;
    j["automation"] = Events(song.Automation);
    j["noteEvents"] = Events(song.NoteEvents);
    ordered_json slots = ordered_json::array();
    // The track/slot grid is flattened into one list. Each entry carries its own track and slot
    // numbers, which is why empty slots can be skipped without losing any positions.
    for (int t = 0; t < kEffectTracks; ++t)
        for (int s = 0; s < kSlotsPerTrack; ++s) {
            const TPluginSlotData& slot = song.EffectSlots[t][s];
            if (slot.Empty()) continue;
            slots.push_back({{"track", t},
                             {"slot", s},
                             {"name", slot.Name},
                             {"enabled", slot.Enabled},
                             {"classId", HexBytes(slot.ClassId)},
                             {"state", HexBytes(slot.State)},
                             {"editor",
                              {{"left", slot.EditorLeft},
                               {"top", slot.EditorTop},
                               {"open", slot.EditorOpen},
                               {"width", slot.EditorWidth},
                               {"height", slot.EditorHeight}}}});
        }
    j["pluginSlots"] = std::move(slots);
    // Strings from old files may hold bytes that are not UTF-8; replace them rather than fail.
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace pulsaro
