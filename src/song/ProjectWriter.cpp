/*
 * Turns a TSong into one byte stream of tagged records in two phases. CaptureProject writes the
 * header and every record except the pattern steps into a snapshot. For each channel it also
 * stores the offset where that channel's pattern records belong, plus references to its step
 * blocks. EncodeProject then splices each channel's pattern records in at those offsets and
 * patches the data length into the header. SaveProjectData runs both phases in one go, and
 * SaveProject writes the result atomically. TRecordWriter is the little-endian encoder both phases
 * share: an id byte, then 1, 2 or 4 value bytes, or a LEB128 length followed by data.
 */
#include <algorithm>
#include <cstring>

#include "song/ProjectFile.h"
#include "platform/AtomicFile.h"
#include "song/ProjectFormat.h"
#include "song/Song.h"

namespace pulsaro {

using namespace qxp;

namespace {

// Appends records to a byte buffer.
class TRecordWriter {
public:
    // Keeps a reference, so the buffer must outlive the writer; every call appends at its end.
    explicit TRecordWriter(std::vector<uint8_t>& bytes) : Bytes(bytes) {}
    std::vector<uint8_t>& Bytes;

    void Raw(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        Bytes.insert(Bytes.end(), b, b + n);
    }
    // Little-endian, and only the low 16 bits of v are kept: 0x12345 becomes 0x45, 0x23.
    void Put16(uint32_t v) {
        Bytes.push_back(static_cast<uint8_t>(v));
        Bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    // Low half first, so 0x11223344 comes out as 44 33 22 11.
    void Put32(uint32_t v) {
        Put16(v & 0xFFFF);
        Put16(v >> 16);
    }
    // Only the low 8 bits of v are written; larger values are truncated.
    void Byte(uint8_t id, uint32_t v) {
        Bytes.push_back(id);
        Bytes.push_back(static_cast<uint8_t>(v));
    }
    void Word(uint8_t id, uint32_t v) {
        Bytes.push_back(id);
        Put16(v);
    }
    void Dword(uint8_t id, uint32_t v) {
        Bytes.push_back(id);
        Put32(v);
    }
    // Packs two values into one dword, low in the bottom 16 bits and high in the top. For example,
    // low -1 and high 2 give 0x0002FFFF, and bits of high above 16 are shifted out.
    void Pair(uint8_t id, int32_t low, int32_t high) {
        Dword(id, (static_cast<uint32_t>(low) & 0xFFFF) | static_cast<uint32_t>(high) << 16);
    }
    // A length-prefixed record; the length is LEB128.
    void Data(uint8_t id, const void* p, size_t n) {
        Bytes.push_back(id);
        size_t length = n;
        // For n = 300 this writes 0xAC then 0x02; the do-while makes n = 0 still write one 0x00
        // length byte.
        do {
            uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            Bytes.push_back(b);
        } while (length);
        Raw(p, n);
    }
    // Text: the UTF-8 bytes and one zero byte.
    void Text(uint8_t id, const std::string& s) { Data(id, s.c_str(), s.size() + 1); }
    // Each value takes 4 little-endian bytes, so count must be at most 35 to fit the buffer.
    void Ints(uint8_t id, const int32_t* values, size_t count) {
        uint8_t buffer[140];
        for (size_t i = 0; i < count; ++i)
            for (int k = 0; k < 4; ++k) buffer[i * 4 + k] = static_cast<uint8_t>(static_cast<uint32_t>(values[i]) >> (8 * k));
        Data(id, buffer, count * 4);
    }
};

// Writes three records: name, a fixed block and the state blob. Block layout: track at 0, slot at
// 4, editor position at 8 and 12, open flag at 16, flags at 18, class id at 20 to 35, editor size
// at 36 and 40. Every other byte stays zero from the initializer.
void WritePluginSlot(TRecordWriter& w, int track, int slot, const TPluginSlotData& data) {
    w.Text(RecPluginName, data.Name);
    uint8_t r[kPluginSlotBytes] = {};
    auto put32 = [&](size_t at, int32_t v) {
        for (int k = 0; k < 4; ++k) r[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
    };
    put32(0, track);
    put32(4, slot);
    put32(8, data.EditorLeft);
    put32(12, data.EditorTop);
    r[16] = data.EditorOpen ? 1 : 0;
    uint16_t flags = kPluginHasEditorSize;
    // A class id of any length other than 16 is dropped, leaving its flag clear and its bytes
    // zero.
    if (data.ClassId.size() == 16) {
        flags |= kPluginHasClassId;
        std::memcpy(r + 20, data.ClassId.data(), 16);
    }
    r[18] = static_cast<uint8_t>(flags);
    r[19] = static_cast<uint8_t>(flags >> 8);
    put32(36, data.EditorWidth);
    put32(40, data.EditorHeight);
    w.Data(RecPluginSlot, r, sizeof r);
    w.Data(RecPluginState, data.State.data(), data.State.size());
}

void WriteChannel(TRecordWriter& w, const TChannel& c) {
    w.Word(RecChannel, static_cast<uint32_t>(c.Index));
    // A sample channel gets no kind record, so a reader must treat a missing kind as KindSample.
    if (c.Kind != KindSample) w.Byte(RecKind, static_cast<uint32_t>(c.Kind));
    w.Byte(RecMidiNote, static_cast<uint8_t>(c.MidiNote));
    w.Byte(RecMidiPatch, static_cast<uint8_t>(c.MidiPatch));
    w.Byte(RecMidiBank, static_cast<uint8_t>(c.MidiBank));
    w.Byte(RecMidiChannel, static_cast<uint32_t>(c.MidiChannel));
    bool controllers = false;
    // The controller block is written only when at least one entry differs from -1.
    for (int8_t v : c.MidiControllers) controllers |= v != -1;
    if (controllers) w.Data(RecMidiControllers, c.MidiControllers.data(), c.MidiControllers.size());
    w.Text(RecName, c.Name);
    w.Dword(RecColor, static_cast<uint32_t>(c.Color));
    w.Byte(RecOn, c.On ? 1 : 0);
    if (c.Zipped) w.Byte(RecZipped, 1);
    // The pan is stored offset by 64, so a DelayPan of 64 is written as 0.
    const int32_t echo[5] = {c.DelayFeedback, c.DelayPan - 64, c.DelayPitch, c.DelayEchoes, c.DelayTime};
    w.Ints(RecEchoBlock, echo, 5);
    if (c.IsKestrel() && c.KestrelState) w.Ints(RecKestrelState, c.KestrelState->Params.data(), kKestrelParamCount);
    w.Pair(RecDelayFilter, c.DelayResonance, c.DelayCutoff);
    w.Pair(RecReverb, c.Reverb, c.ReverbType);
    w.Byte(RecDelayFlags, c.DelayFlags);
    w.Word(RecShift, static_cast<uint32_t>(c.Shift));
    w.Word(RecEffect1, static_cast<uint32_t>(c.Effect1));
    w.Word(RecEffect3, static_cast<uint32_t>(c.Effect3));
    w.Word(RecCutoff, static_cast<uint32_t>(c.Cutoff));
    w.Word(RecResonance, static_cast<uint32_t>(c.Resonance));
    w.Word(RecPreAmp, static_cast<uint32_t>(c.PreAmp));
    w.Word(RecDecay, static_cast<uint32_t>(c.Decay));
    w.Word(RecAttack, static_cast<uint32_t>(c.Attack));
    w.Word(RecStereoDelay, static_cast<uint32_t>(c.StereoDelay));
    w.Pair(RecEffect2, c.Effect2Mix, c.Effect2Sine);
    w.Word(RecChannelFlags, (c.FadeLeftToRight ? 0x0001u : 0) | (c.Reverse ? 0x0002u : 0) | (c.ReverseStereo ? 0x0100u : 0));
    w.Dword(RecStretch, static_cast<uint32_t>(c.Stretch));
    w.Byte(RecPitchable, c.Pitchable ? 1 : 0);
    w.Word(RecMixWith, static_cast<uint32_t>(c.MixWith));
    w.Byte(RecFXTrack, static_cast<uint32_t>(c.FXTrack));
    // Starts at 1, so RandomWith[0] is never written; every later entry gets a record of its own.
    for (size_t i = 1; i < c.RandomWith.size(); ++i) w.Word(RecRandomWith, static_cast<uint32_t>(c.RandomWith[i]));
    if (c.SynthoraNote != -1) w.Dword(RecSynthoraNote, static_cast<uint32_t>(c.SynthoraNote));
    // Nine bytes: RiffTempo and FadeOut, each little-endian, then the UseRiff flag.
    uint8_t riff[9];
    for (int k = 0; k < 4; ++k) {
        riff[k] = static_cast<uint8_t>(static_cast<uint32_t>(c.RiffTempo) >> (8 * k));
        riff[4 + k] = static_cast<uint8_t>(static_cast<uint32_t>(c.FadeOut) >> (8 * k));
    }
    riff[8] = c.UseRiff ? 1 : 0;
    w.Data(RecRiff, riff, sizeof riff);
    if (!c.SampleFile.empty()) w.Text(RecSampleFile, c.SampleFile);
    w.Byte(RecVolume, static_cast<uint32_t>(c.Volume));
    w.Byte(RecPan, static_cast<uint32_t>(c.Pan));
    w.Pair(RecCutGroups, c.Sample.CutGroup, c.Sample.CutByGroup);
    if (c.Sample.UseLoopPoints) w.Byte(RecUseLoopPoints, 1);
    w.Byte(RecPingPongLoop, static_cast<uint32_t>(c.Sample.PingPongLoop));
    // The default root note 60 and fine tune 0 are omitted.
    if (c.Sample.RootNote != 60) w.Dword(RecRootNote, static_cast<uint32_t>(c.Sample.RootNote));
    if (c.Sample.FineTune != 0) w.Dword(RecFineTune, static_cast<uint32_t>(c.Sample.FineTune));
}

// The patterns of one channel: each pattern with a step on among the first `steps`, then (for
// channel 0) the pattern names, in pattern order.
void WritePatterns(TRecordWriter& w, const TStepStore::TBlockTable& blocks,
                   const std::vector<std::pair<uint16_t, std::string>>* names, int steps) {
    // Walks names in step with p, so names must be sorted by ascending pattern number, as
    // CaptureProject builds them.
    size_t name = 0;
    for (int p = 1; p <= kMaxPattern; ++p) {
        bool patternWritten = false;
        if (const TStepBlock* b = blocks[p].get(); !TStepStore::IsBlockEmpty(b, steps)) {
            w.Word(RecPattern, static_cast<uint32_t>(p));
            patternWritten = true;
            for (int s = 0; s < steps; ++s)
                for (int row = 0; row < kStepRows; ++row) {
                    const uint8_t v = (*b)[StepIndex(s, row)];
                    // Only values that differ from the row's default are written; the word is the
                    // value shifted left 8, ORed with the step. For example, step 3 with value
                    // 0x40 gives 0x4003.
                    if (v != FXInfo[row].Default) w.Word(kStepRecord[row], static_cast<uint32_t>(v) << 8 | s);
                }
        }
        // A named pattern with no steps still gets its RecPattern record, so the name follows a
        // pattern number.
        if (names && name < names->size() && (*names)[name].first == p) {
            if (!patternWritten) w.Word(RecPattern, static_cast<uint32_t>(p));
            w.Text(RecPatternName, (*names)[name].second);
            ++name;
        }
    }
}

} // namespace

// Refills every part of snapshot, so a snapshot can be reused between saves.
void CaptureProject(const TSong& song, TProjectSnapshot& snapshot) {
    snapshot.Records.clear();
    snapshot.PatternNames.clear();
    // The step count used for every pattern is NotesPerPattern clamped to 0..kStepsPerRow.
    snapshot.Steps = std::clamp(song.NotesPerPattern, 0, kStepsPerRow);
    TRecordWriter w(snapshot.Records);
    // The header is followed by the QXdt chunk with a zero length, which EncodeProject overwrites
    // at kDataLengthOffset.
    w.Raw("QXhd", 4);
    w.Put32(kHeaderLength);
    w.Put16(0);
    w.Put16(static_cast<uint32_t>(song.ChannelCount()));
    w.Put16(static_cast<uint32_t>(song.PPQ));
    w.Raw("QXdt", 4);
    w.Put32(0);

    w.Text(RecVersion, kWriterVersion);
    w.Word(RecTempo, static_cast<uint32_t>(song.Tempo));
    w.Word(RecCurrentPattern, static_cast<uint32_t>(song.CurrentPattern));
    w.Byte(RecPlaylistMode, song.PlaylistMode ? 1 : 0);
    w.Byte(RecShowInfoOnOpen, song.ShowInfoOnOpen ? 1 : 0);
    w.Text(RecTitle, song.Title);
    w.Data(RecInfo, song.Info.data(), song.Info.size());
    if (!song.URL.empty()) w.Text(RecURL, song.URL);
    w.Byte(RecMainShuffle, static_cast<uint32_t>(song.MainShuffle));
    w.Byte(RecMainVolume, static_cast<uint32_t>(song.MainVolume));
    w.Word(RecMainPitch, static_cast<uint32_t>(song.MainPitch));
    w.Pair(RecMainFilter, song.MainResonance, song.MainCutoff);
    w.Byte(RecNotesPerPattern, static_cast<uint32_t>(song.NotesPerPattern));
    w.Byte(RecRepeatBlock, static_cast<uint32_t>(song.RepeatBlock));
    w.Ints(RecKestrelDelay, song.KestrelDelay.data(), 4);
    w.Ints(RecPlaylistSelection, song.PlaylistSelection.data(), 4);
    w.Byte(RecLogarithmicLevels, song.LogarithmicLevels ? 1 : 0);

    // Slots are visited last to first; a plugin host, when present, fills a copy with live data,
    // so song itself is not changed, and empty slots are skipped.
    for (int track = 0; track < kEffectTracks; ++track)
        for (int slot = kSlotsPerTrack - 1; slot >= 0; --slot) {
            TPluginSlotData data = song.EffectSlots[track][slot];
            if (song.PluginHost) song.PluginHost->StoreSlot(track, slot, data);
            if (!data.Empty()) WritePluginSlot(w, track, slot, data);
        }

    snapshot.Channels.resize(song.Channels.size());
    for (size_t i = 0; i < song.Channels.size(); ++i) {
        const TChannel& c = *song.Channels[i];
        WriteChannel(w, c);
        TProjectSnapshot::TChannelPatterns& part = snapshot.Channels[i];
        // At is taken after WriteChannel, so each channel's pattern records sit right after its
        // channel records.
        part.At = snapshot.Records.size();
        // Only the channel with Index 0 carries the pattern names.
        part.Names = c.Index == 0;
        // References only: encoding the blocks is the slow part, left to EncodeProject.
        part.Blocks = c.Steps.Table();
    }
    for (int p = 1; p <= kMaxPattern; ++p)
        if (!song.PatternNames[p].empty()) snapshot.PatternNames.emplace_back(static_cast<uint16_t>(p), song.PatternNames[p]);

    // Pattern number in the high 16 bits, cell in the low: pattern 5 in cell 2 gives 0x00050002.
    for (int cell = 0; cell < kPlaylistCells; ++cell)
        for (uint16_t pattern : song.Playlist[cell]) w.Dword(RecPlaylistEntry, static_cast<uint32_t>(pattern) << 16 | cell);

    w.Word(RecPlaylistMarker, static_cast<uint32_t>(song.PlaylistMarker));
    // Twelve bytes per event: time, target and value, each little-endian.
    const auto events = [](const TRecChannel& list) {
        std::vector<uint8_t> bytes(list.size() * 12);
        for (size_t i = 0; i < list.size(); ++i) {
            const TRecEvent& e = list[i];
            const int32_t fields[3] = {e.Time, e.Target, e.Value};
            for (int f = 0; f < 3; ++f)
                for (int k = 0; k < 4; ++k)
                    bytes[i * 12 + f * 4 + k] = static_cast<uint8_t>(static_cast<uint32_t>(fields[f]) >> (8 * k));
        }
        return bytes;
    };
    const std::vector<uint8_t> automation = events(song.Automation);
    // The automation record is written even when empty, with length 0; note events only when there
    // are some.
    w.Data(RecAutomation, automation.data(), automation.size());
    if (!song.NoteEvents.empty()) {
        const std::vector<uint8_t> notes = events(song.NoteEvents);
        w.Data(RecNoteEvents, notes.data(), notes.size());
    }
    w.Dword(RecWindowHeight, static_cast<uint32_t>(song.WindowExtraHeight));
}

// Rebuilds bytes from the snapshot and leaves the snapshot unchanged; it relies on the channels'
// At offsets rising in order.
void EncodeProject(const TProjectSnapshot& snapshot, std::vector<uint8_t>& bytes) {
    bytes.clear();
    // Reserves room for the records plus an estimate of twice each non-null block's size; it is a
    // capacity hint only.
    size_t blocks = 0;
    for (const TProjectSnapshot::TChannelPatterns& part : snapshot.Channels)
        blocks += static_cast<size_t>(std::count_if(part.Blocks.begin(), part.Blocks.end(), [](const auto& b) { return b != nullptr; }));
    bytes.reserve(snapshot.Records.size() + blocks * kStepBlockBytes * 2);
    TRecordWriter w(bytes);
    size_t from = 0;
    for (const TProjectSnapshot::TChannelPatterns& part : snapshot.Channels) {
        w.Raw(snapshot.Records.data() + from, part.At - from);
        from = part.At;
        WritePatterns(w, part.Blocks, part.Names ? &snapshot.PatternNames : nullptr, snapshot.Steps);
    }
    // Copies the records after the last channel's cut: playlist, automation and window height.
    w.Raw(snapshot.Records.data() + from, snapshot.Records.size() - from);
    // A stream shorter than kRecordsOffset has nowhere to put the length, so it is left unpatched.
    if (bytes.size() < kRecordsOffset) return;
    // The length counts every byte after kRecordsOffset and replaces the zero placeholder.
    const uint32_t length = static_cast<uint32_t>(bytes.size() - kRecordsOffset);
    for (int k = 0; k < 4; ++k) bytes[kDataLengthOffset + k] = static_cast<uint8_t>(length >> (8 * k));
}

// Drops the block references taken by CaptureProject so the snapshot no longer holds them.
void ReleaseBlocks(TProjectSnapshot& snapshot) {
    for (TProjectSnapshot::TChannelPatterns& part : snapshot.Channels) part.Blocks.fill(nullptr);
}

std::vector<uint8_t> SaveProjectData(const TSong& song) {
    TProjectSnapshot snapshot;
    CaptureProject(song, snapshot);
    std::vector<uint8_t> bytes;
    EncodeProject(snapshot, bytes);
    return bytes;
}

// On failure it returns ProjectCannotCreate, with error filled by WriteFileAtomically; Modified is
// cleared only after a successful write.
int SaveProject(TSong& song, const std::string& fileName, std::string* error) {
    const std::vector<uint8_t> bytes = SaveProjectData(song);
    // A failure (full disk, no permission) never destroys the previous version.
    if (!WriteFileAtomically(fileName, bytes.data(), bytes.size(), error)) return ProjectCannotCreate;
    song.Modified = false;
    return ProjectSaved;
}

} // namespace pulsaro
