/*
 * Loads a project file into the song. ReadFile reads a regular file whole, and LoadProjectData
 * checks both chunk magics, the data length and, through RecordsFit, the bounds of every record
 * before the song is touched. Under MixerLock a TReader clears the song and walks the records in
 * file order: Apply takes song-wide records and passes the rest to ApplyChannel for the channel
 * selected last. Finish converts the units of older versions, clamps every value through Sanitize
 * and loads the plug-ins of the slots read.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <unordered_set>

#include "song/MixerLock.h"
#include "song/ProjectFile.h"
#include "song/ProjectFormat.h"
#include "song/SampleSearch.h"
#include "song/Song.h"
#include "platform/LittleEndian.h"
#include "platform/Texts.h"

namespace pulsaro {

using namespace qxp;

namespace {

// A channel's ParamId (channel * 65536 + sub) must stay below the plug-in range 0x20000000,
// so no file may name a channel at or above this index.
constexpr int kMaxChannels = 0x2000;

uint16_t U16(const uint8_t* p) { return ReadU16LE(p); }
uint32_t U32(const uint8_t* p) { return ReadU32LE(p); }
int32_t I32(const uint8_t* p) { return ReadI32LE(p); }

// Reads a LEB128 length. False when it does not end inside [p, end) or does not fit 32 bits.
bool ReadLength(const uint8_t*& p, const uint8_t* end, uint64_t& length) {
    // Each byte adds seven bits, lowest first, for as long as its top bit is set: 0x96 0x01 gives
    // 22 + 1 * 128 = 150. A fifth byte can carry bits above bit 31, hence the final check, and a
    // length still unfinished after five bytes fails.
    length = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (p == end) return false;
        const uint8_t b = *p++;
        length |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return length <= 0xFFFFFFFFu;
    }
    return false;
}

// True when every record of [p, end) lies wholly inside it.
bool RecordsFit(const uint8_t* p, const uint8_t* end) {
    // Walks the records the same way Run does, but only checks each length against the bytes left.
    // The comparison is made in 64 bits, so even a huge length cannot push the pointer past the
    // end.
    while (p < end) {
        const uint8_t id = *p++;
        const int size = ValueSize(id);
        uint64_t length = static_cast<uint64_t>(size);
        if (size == 0 && !ReadLength(p, end, length)) return false;
        if (length > static_cast<uint64_t>(end - p)) return false;
        p += length;
    }
    return true;
}

// A value that is not finite gives 0. Clamping before the conversion keeps the cast to int within
// range, and in the default rounding mode ties go to even.
int Round(long double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp<long double>(v, INT32_MIN, INT32_MAX)));
}

// The tripled delay times of files before 2.1.0, kept inside 32 bits.
int32_t Times3(int32_t v) { return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} * 3, INT32_MIN, INT32_MAX)); }

template <class T>
void Clamp(T& v, T lo, T hi) {
    v = std::clamp(v, lo, hi);
}

// Brings a channel's values into their ranges. Called before the sample loader sees the channel
// (the sample is shaped by them) and again at the end. The delay time and the shift are clamped
// only at the end: files before 2.1.0 store them in other units, converted once all is read.
void ClampChannelValues(TChannel& c) {
    Clamp(c.Volume, 0, 128);
    Clamp(c.Pan, 0, 128);
    Clamp(c.MidiChannel, 0, 15);
    Clamp(c.DelayFeedback, 0, 256);
    Clamp(c.DelayPan, 0, 256);
    Clamp(c.DelayPitch, 0, 240);
    Clamp(c.DelayEchoes, 1, 9);
    Clamp(c.DelayResonance, 0, 256);
    Clamp(c.DelayCutoff, 0, 256);
    Clamp(c.Effect1, 0, 256);
    Clamp(c.Effect2Mix, 0, 256);
    Clamp(c.Effect2Sine, 0, 256);
    Clamp(c.Cutoff, 16, 1024);
    Clamp(c.Resonance, 0, 640);
    Clamp(c.Stretch, 0, 512);
    Clamp(c.PreAmp, 0, 256);
    Clamp(c.Decay, 0, 1024);
    Clamp(c.Attack, 0, 1024);
    Clamp(c.StereoDelay, 0, 4096);
    Clamp(c.Effect3, 0, 512);
    Clamp(c.Reverb, 0, 256);
    Clamp(c.ReverbType, 0, 1);
    Clamp(c.FXTrack, 0, 7);
    Clamp(c.SynthoraNote, -1, 127);
    Clamp(c.FadeOut, 255, 176400);
    Clamp(c.Sample.CutGroup, 0, 99);
    Clamp(c.Sample.CutByGroup, 0, 99);
    Clamp(c.Sample.RootNote, 0, 127);
    Clamp(c.Sample.FineTune, -100, 100);
    // Only Kestrel channels have a state; each of its parameters is held to the range given by its
    // table entry.
    if (c.KestrelState)
        for (int i = 0; i < kKestrelParamCount; ++i)
            Clamp(c.KestrelState->Params[i], KestrelParamInfo[i].Min, KestrelParamInfo[i].Max);
}

// Reads the record stream into the song, where a record's meaning depends on earlier ones. The
// channel record picks the channel that later channel records change, and the pattern record picks
// the pattern of later step records. The version record decides which later records, and which of
// Finish's steps, are converted.
class TReader {
public:
    // Search binds to the caller's searcher or to OwnSearch. OwnSearch is declared before Search,
    // so it already exists when the reference binds.
    TReader(TSong& song, const TProjectLoadOptions& options, const std::string& projectFolder)
        : Song(song), Options(options), ProjectFolder(projectFolder),
          Search(options.Search ? *options.Search : OwnSearch) {}

    std::vector<std::string> Warnings;  // shown once MixerLock is released

    // Channel records that come before any record 64 go to channel 0. WindowExtraHeight stays -1
    // unless a record 133 sets it.
    void Run(const uint8_t* p, const uint8_t* end) {
        Song.Clear(Options.KeepNotesPerPattern);
        Song.WindowExtraHeight = -1;
        Channel = Song.Channels[0].get();
        while (p < end) {
            const uint8_t id = *p++;
            const int size = ValueSize(id);
            uint64_t length = static_cast<uint64_t>(size);
            if (size == 0) ReadLength(p, end, length);  // checked by RecordsFit
            Apply(id, p, static_cast<size_t>(length));
            p += length;
        }
        Finish();
    }

private:
    TSong& Song;
    const TProjectLoadOptions& Options;
    std::string ProjectFolder;
    TSampleSearch OwnSearch;
    TSampleSearch& Search;
    // Stays 0 until record 199 is read, so a file without that record counts as older than every
    // version and gets every conversion.
    int64_t Version = 0;
    TChannel* Channel = nullptr;  // null after a channel record beyond kMaxChannels
    // Step records that come before any record 65 go to pattern 1.
    int Pattern = 1;
    std::string PluginName;                     // record 201, for the next record 212
    // Every record 212 resets it, so a record 213 fills only the slot of the latest valid 212.
    TPluginSlotData* StateSlot = nullptr;       // the slot record 213 fills
    std::vector<std::pair<int, int>> Plugins;   // slots read, in file order
    // Holds the channels whose unreadable sample kept its stored name; for these, record 19 keeps
    // the loop switch on.
    std::unordered_set<const TChannel*> KeptMissing;

    bool Before(int64_t version) const { return Version < version; }

    // Missing channels up to the index are appended, each with its own index: index 3 with one
    // channel adds channels 1, 2 and 3. From kMaxChannels on the result is null, and the channel's
    // records are dropped until the next record 64.
    TChannel* SelectChannel(int index) {
        if (index >= kMaxChannels) return nullptr;
        while (Song.ChannelCount() <= index) Song.Channels.push_back(std::make_unique<TChannel>(Song.ChannelCount()));
        return Song.Channels[index].get();
    }

    void Apply(uint8_t id, const uint8_t* v, size_t n);
    void ApplyChannel(TChannel& c, uint8_t id, const uint8_t* v, size_t n);
    void ApplyStep(TChannel& c, int row, uint16_t w);
    void LoadSample(TChannel& c, const std::string& stored);
    void ReadPluginSlot(const uint8_t* v, size_t n);
    void Finish();
    void Sanitize();
};

// Song-wide records are handled here, and every other identifier goes to the current channel. Most
// values are stored as read and are brought into range by Sanitize.
void TReader::Apply(uint8_t id, const uint8_t* v, size_t n) {
    switch (id) {
    // Only the value 1 counts as on.
    case RecPlaylistMode: Song.PlaylistMode = v[0] == 1; return;
    case RecShowInfoOnOpen: Song.ShowInfoOnOpen = v[0] == 1; return;
    case RecMainShuffle: Song.MainShuffle = v[0]; return;
    case RecMainVolume: Song.MainVolume = v[0]; return;
    case RecNotesPerPattern:
        if (!Options.KeepNotesPerPattern) Song.NotesPerPattern = std::clamp<int>(v[0], 8, kStepsPerRow);
        return;
    case RecRepeatBlock: Song.RepeatBlock = v[0]; return;
    case RecLogarithmicLevels: Song.LogarithmicLevels = v[0] != 0; return;
    case RecChannel: Channel = SelectChannel(U16(v)); return;
    // Only the upper bound is applied here. For a pattern that is not valid, record 193 skips its
    // name.
    case RecPattern: Pattern = std::min<int>(U16(v), kMaxPattern); return;
    case RecTempo: Song.Tempo = std::clamp<int>(U16(v), 60, 999); return;
    case RecCurrentPattern: Song.CurrentPattern = std::clamp<int>(U16(v), 1, kMaxPattern); return;
    case RecMainPitch: Song.MainPitch = static_cast<int16_t>(U16(v)); return;
    case RecPlaylistMarker: Song.PlaylistMarker = U16(v); return;
    case RecPlaylistEntry: {
        const uint32_t d = U32(v);
        // The low 16 bits give the bar and the high 16 bits the pattern. A bar past the end lands
        // in the last cell.
        const int position = std::min<int>(d & 0xFFFF, kPlaylistCells - 1);
        const uint16_t pattern = static_cast<uint16_t>(d >> 16);
        TPlaylistCell& cell = Song.Playlist[position];
        // A cell holds patterns 1..999, each once.
        if (TStepStore::ValidPattern(pattern) && std::find(cell.begin(), cell.end(), pattern) == cell.end())
            cell.push_back(pattern);
        return;
    }
    case RecWindowHeight: Song.WindowExtraHeight = I32(v); return;
    case RecMainFilter: {
        const uint32_t d = U32(v);
        int32_t resonance = d & 0xFFFF, cutoff = d >> 16;
        // Files before 2.0.1 are converted: a stored cutoff of 1008 becomes 1024 - Curve(0, 1024)
        // = 1024, and a stored resonance of 992 becomes Curve(0, 1024) = 0.
        if (Before(kVersion2_0_1)) {
            resonance = Curve(992 - resonance, 1024);
            cutoff = 1024 - Curve(1008 - cutoff, 1024);
        }
        Song.MainResonance = resonance;
        Song.MainCutoff = cutoff;
        return;
    }
    case RecPatternName:
        if (TStepStore::ValidPattern(Pattern)) Song.PatternNames[Pattern] = DecodeText(v, n);
        return;
    case RecTitle: Song.Title = DecodeText(v, n); return;
    case RecPlainInfo: Song.Info = DecodeText(v, n); return;
    case RecURL: Song.URL = DecodeText(v, n); return;
    // Unlike record 195, the bytes are taken as they are, zeros included. Whichever of 195 and 198
    // comes later in the file sets Info.
    case RecInfo: Song.Info.assign(reinterpret_cast<const char*>(v), n); return;
    // The version affects only the records after it, and Finish's conversions.
    case RecVersion: Version = ParseVersion(DecodeText(v, n)); return;
    case RecPluginName: PluginName = DecodeText(v, n); return;
    case RecPluginSlot: ReadPluginSlot(v, n); return;
    case RecPluginState:
        // Ignored when no valid record 212 came before it.
        if (StateSlot) StateSlot->State.assign(v, v + n);
        return;
    case RecKestrelDelay:
        // As many of the four values as the record holds are read, and the rest keep their values.
        // The fourth is tripled for files before 2.1.0, but only when it was present.
        for (size_t i = 0; i < 4 && (i + 1) * 4 <= n; ++i) Song.KestrelDelay[i] = I32(v + i * 4);
        if (n >= 16 && Before(kVersion2_1_0)) Song.KestrelDelay[3] = Times3(Song.KestrelDelay[3]);
        return;
    case RecAutomation:
    case RecNoteEvents: {
        // Automation and note events share one layout, three 32-bit values per event. The record
        // replaces the whole list.
        TRecChannel& list = id == RecAutomation ? static_cast<TRecChannel&>(Song.Automation) : Song.NoteEvents;
        const size_t count = n / sizeof(TRecEvent);
        list.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* e = v + i * 12;
            list[i] = {I32(e), I32(e + 4), I32(e + 8)};
        }
        return;
    }
    case RecPlaylistSelection:
        for (size_t i = 0; i < 4 && (i + 1) * 4 <= n; ++i) Song.PlaylistSelection[i] = I32(v + i * 4);
        return;
    default:
        // Dropped while no channel is selected, which happens after a channel index at or beyond
        // kMaxChannels.
        if (Channel) ApplyChannel(*Channel, id, v, n);
    }
}

// Values are stored as read unless converted here. ClampChannelValues and Sanitize bring them into
// range, so a value may be out of range until Finish.
void TReader::ApplyChannel(TChannel& c, uint8_t id, const uint8_t* v, size_t n) {
    switch (id) {
    case RecOn: c.On = v[0] == 1; return;
    case RecVolume: c.Volume = v[0]; return;
    case RecPan: c.Pan = v[0]; return;
    case RecMidiChannel: c.MidiChannel = v[0]; return;
    case RecMidiNote: c.MidiNote = static_cast<int8_t>(v[0]); return;
    case RecMidiPatch: c.MidiPatch = static_cast<int8_t>(v[0]); return;
    case RecMidiBank: c.MidiBank = static_cast<int8_t>(v[0]); return;
    case RecStretchByte: c.Stretch = v[0]; return;
    case RecPitchable: c.Pitchable = v[0] == 1; return;
    // The record's value is ignored: its presence alone zips the channel and deselects it.
    case RecZipped:
        c.Zipped = true;
        c.Selected = false;
        return;
    case RecDelayFlags: c.DelayFlags = v[0]; return;
    case RecUseLoopPoints:
        // The value is ignored. Record 196 turns the switch off, so a record 19 that comes before
        // it has no lasting effect. The switch turns on only when the loaded sample has a loop
        // start, or when a missing sample was kept so that saving writes it again.
        c.Sample.UseLoopPoints = c.Sample.LoopStart >= 0 || KeptMissing.count(&c);
        return;
    case RecPingPongLoop:
        // The sample is reprocessed only when the flag changes or loop points are used, and only
        // when sample data was loaded.
        if (v[0] != c.Sample.PingPongLoop || c.Sample.UseLoopPoints) {
            c.Sample.PingPongLoop = v[0];
            if (Options.ReprocessSample && c.Sample.Data) Options.ReprocessSample(Song, c);
        }
        return;
    case RecKind:
        // Any value makes the channel a Kestrel and gives it default parameters once. Parameters
        // from record 210 are kept only once the channel has a state.
        c.Kind = KindKestrel;
        if (!c.KestrelState) {
            c.KestrelState = std::make_unique<TKestrelState>();
            KestrelDefaults(*c.KestrelState);
        }
        return;
    case RecFXTrack: c.FXTrack = v[0]; return;
    case RecOldSteps: {
        // Each of the 16 bits sets the flags row at that step to 1 in the current pattern, so
        // 0x0005 sets steps 0 and 2.
        const uint16_t bits = U16(v);
        for (int i = 0; i < 16; ++i)
            if (bits & (1 << i)) c.Steps.SetStep(Pattern, i, RowFlags, 1);
        return;
    }
    case RecEffect1: c.Effect1 = U16(v); return;
    case RecChannelFlags: {
        const uint16_t f = U16(v);
        c.FadeLeftToRight = f & 0x0001;
        c.Reverse = f & 0x0002;
        c.ReverseStereo = f & 0x0100;
        return;
    }
    case RecCutoff: {
        int32_t cutoff = U16(v);
        // Files before 1.3.61 are converted here and again below for 2.0.1. d is capped at 1 so
        // that d - 1 stays in asin's domain: a stored 0 gives cos(pi/2) = 0 and d = 2, capped to
        // 1, then asin(0) = 0, and so -1024.
        if (Before(kVersion1_3_61)) {
            const long double pi = std::numbers::pi_v<long double>;
            const long double d = std::min<long double>(2.0L * (1.0L - std::cos((256.0L - cutoff) * pi / 512.0L)), 1.0L);
            cutoff = Round(std::asin(d - 1.0L) * 2048.0L / pi) - 1024;
        }
        if (Before(kVersion2_0_1)) cutoff = 1024 - Curve(cutoff, 1024);
        c.Cutoff = std::clamp(cutoff, 16, 1024);
        return;
    }
    case RecPreAmp: c.PreAmp = U16(v); return;
    case RecDecay: c.Decay = U16(v); return;
    case RecAttack: c.Attack = U16(v); return;
    // Every record appends a link. Sanitize later drops links to channels that do not exist and
    // puts the channel itself first.
    case RecRandomWith: c.RandomWith.push_back(U16(v)); return;
    case RecMixWith: c.MixWith = U16(v); return;
    case RecResonance: {
        int32_t resonance = U16(v);
        if (Before(kVersion1_3_61)) {
            // arcsin is only defined on -1..1; older files never held more than 256.
            const long double pi = std::numbers::pi_v<long double>;
            const long double x = std::max<long double>(-resonance / 256.0L, -1.0L);
            resonance = Round(std::asin(x) * 2048.0L / pi) - 1024;
        }
        if (Before(kVersion2_0_1)) resonance = Curve(resonance, 1024);
        // Only the upper bound is applied here; ClampChannelValues adds the lower bound of 0.
        c.Resonance = std::min(resonance, 640);
        return;
    }
    case RecStereoDelay: c.StereoDelay = U16(v); return;
    case RecEffect3: c.Effect3 = U16(v); return;
    case RecShift: c.Shift = U16(v); return;
    case RecStepPan: ApplyStep(c, RowPan, U16(v)); return;
    case RecStepVol: ApplyStep(c, RowVol, U16(v)); return;
    case RecStepPitch: ApplyStep(c, RowPitch, U16(v)); return;
    case RecStepMix: ApplyStep(c, RowMix, U16(v)); return;
    case RecStepReso: ApplyStep(c, RowReso, U16(v)); return;
    case RecStepCutoff: ApplyStep(c, RowCutoff, U16(v)); return;
    case RecStepShift: ApplyStep(c, RowShift, U16(v)); return;
    case RecStepKey: ApplyStep(c, RowKey, U16(v)); return;
    case RecStepFlags: ApplyStep(c, RowFlags, U16(v)); return;
    case RecColor: c.Color = I32(v); return;
    case RecOldEcho: {
        const uint32_t d = U32(v);
        const int32_t echoes = d & 0xFFFF;
        // A record with no echoes leaves the delay as it was. Otherwise the feedback follows the
        // echo count, dividing first: 3 echoes give (128 / 4) * 3 = 96. The time is the high 16
        // bits divided by 8.
        if (echoes == 0) return;
        c.DelayEchoes = echoes;
        c.DelayFeedback = (128 / (echoes + 1)) * echoes;
        c.DelayTime = static_cast<int32_t>((d >> 16) / 8);
        return;
    }
    case RecEffect2: {
        const uint32_t d = U32(v);
        c.Effect2Mix = d & 0xFFFF;
        c.Effect2Sine = d >> 16;
        return;
    }
    case RecCutGroups: {
        const uint32_t d = U32(v);
        c.Sample.CutGroup = d & 0xFFFF;
        c.Sample.CutByGroup = d >> 16;
        return;
    }
    case RecRootNote: c.Sample.RootNote = std::clamp(I32(v), 0, 127); return;
    case RecDelayFilter: {
        const uint32_t d = U32(v);
        c.DelayResonance = d & 0xFFFF;
        c.DelayCutoff = d >> 16;
        return;
    }
    case RecReverb: {
        const uint32_t d = U32(v);
        c.Reverb = d & 0xFFFF;
        c.ReverbType = d >> 16;
        return;
    }
    case RecStretch: c.Stretch = I32(v); return;
    case RecSynthoraNote: c.SynthoraNote = I32(v); return;
    case RecFineTune: c.Sample.FineTune = I32(v); return;
    case RecName: c.Name = DecodeText(v, n); return;
    case RecSampleFile: LoadSample(c, DecodeText(v, n)); return;
    case RecMidiControllers:
        // Up to 128 bytes are read; controllers beyond the record's length keep their values.
        for (size_t i = 0; i < std::min<size_t>(n, 128); ++i) c.MidiControllers[i] = static_cast<int8_t>(v[i]);
        return;
    case RecEchoBlock: {
        int32_t* fields[5] = {&c.DelayFeedback, &c.DelayPan, &c.DelayPitch, &c.DelayEchoes, &c.DelayTime};
        // As many of the five fields as the record holds are read, in this order. The pan is
        // shifted only when it was present, computing in 64 bits and capping at INT32_MAX.
        for (size_t i = 0; i < 5 && (i + 1) * 4 <= n; ++i) *fields[i] = I32(v + i * 4);
        if (n >= 8) c.DelayPan = static_cast<int32_t>(std::min<int64_t>(int64_t{c.DelayPan} + 64, INT32_MAX));  // stored around 0
        return;
    }
    case RecKestrelState:
        if (c.KestrelState)
            for (size_t i = 0; i < kKestrelParamCount && (i + 1) * 4 <= n; ++i) c.KestrelState->Params[i] = I32(v + i * 4);
        return;
    case RecRiff:
        // Each field is read only when the record is long enough to hold it.
        if (n >= 4) c.RiffTempo = I32(v);
        if (n >= 8) c.FadeOut = I32(v + 4);
        if (n >= 9) c.UseRiff = v[8] != 0;
        return;
    default: return;  // identifiers this version does not use are skipped by their size
    }
}

// The low byte is the step and the high byte the value, so 0x4005 puts 64 at step 5. Steps past
// the row are dropped. Older files are converted by row: shift values before 2.1.0 scale 255 to
// 48, and cutoff values before 2.0.1 are inverted, through the curve except on Kestrel channels.
void TReader::ApplyStep(TChannel& c, int row, uint16_t w) {
    const int step = w & 0xFF;
    if (step >= kStepsPerRow) return;
    int value = w >> 8;
    if (row == RowReso && Before(kVersion2_0_1)) {
        value = Curve(value, 128);
    } else if (row == RowCutoff && Before(kVersion2_0_1)) {
        value = 128 - (c.IsKestrel() ? value : Curve(value, 128));
    } else if (row == RowShift && Before(kVersion2_1_0)) {
        value = value * 48 / 255;
    }
    // The rows 0..7 hold values up to their maximum, which the engine may use as table indexes;
    // the flags row keeps every bit.
    if (row != RowFlags) value = std::clamp<int>(value, 0, FXInfo[row].Max);
    c.Steps.SetStep(Pattern, step, row, static_cast<uint8_t>(value));
}

// The order matters. The old kept-missing mark is removed, the stored name is searched, and the
// sample is emptied and the channel clamped before the loader sees it. After that the loop and
// tuning values are reset for the records that follow. Without a LoadSample callback, a file that
// was found counts as loaded.
void TReader::LoadSample(TChannel& c, const std::string& stored) {
    KeptMissing.erase(&c);
    const std::string path = Search.Find(stored, ProjectFolder, *Song.UI);
    c.Sample.Clear();
    bool loaded = !path.empty();
    ClampChannelValues(c);
    if (loaded && Options.LoadSample) loaded = Options.LoadSample(Song, c, path) == 0;
    // The records that follow restore these.
    c.Sample.UseLoopPoints = false;
    c.Sample.PingPongLoop = 0;
    c.Sample.FineTune = 0;
    // A file that was found keeps the name the searcher stores for it, even when the file could
    // not be read.
    c.SampleFile = path.empty() ? std::string() : Search.StoredName(path);
    // With KeepMissingSamples, only a name that was not found at all keeps its stored text, and a
    // name starting with a backslash gets forward slashes.
    if (!loaded && Options.KeepMissingSamples && !stored.empty()) {
        if (path.empty()) {
            c.SampleFile = stored;
            if (stored[0] == '\\') std::replace(c.SampleFile.begin(), c.SampleFile.end(), '\\', '/');
        }
        KeptMissing.insert(&c);
        return;
    }
    if (!loaded) c.Color = kMissingSampleColor;  // the missing sample stands out
}

void TReader::ReadPluginSlot(const uint8_t* v, size_t n) {
    uint8_t r[kPluginSlotBytes] = {};
    // The record is copied into a zeroed 44-byte buffer, so a short record reads zeros for the
    // fields it lacks.
    std::memcpy(r, v, std::min(n, kPluginSlotBytes));
    const int32_t track = I32(r), slot = I32(r + 4);
    StateSlot = nullptr;
    // The pending plug-in name is always used up, so a record 201 names only the next 212. An
    // invalid track or slot leaves record 213 nowhere to go.
    std::string name = std::move(PluginName);
    PluginName.clear();
    if (track < 0 || track >= kEffectTracks || slot < 0 || slot >= kSlotsPerTrack) return;
    TPluginSlotData data;
    data.Name = std::move(name);
    data.EditorLeft = I32(r + 8);
    data.EditorTop = I32(r + 12);
    data.EditorOpen = r[16] == 1;
    // Records shorter than 21 bytes count as having no flags. The class identity is 16 bytes at
    // offset 20, and the editor size is two values at offsets 36 and 40.
    const uint16_t flags = n < 21 ? 0 : U16(r + 18);
    if (flags & kPluginHasClassId) data.ClassId.assign(r + 20, r + 36);
    if (flags & kPluginHasEditorSize) {
        data.EditorWidth = I32(r + 36);
        data.EditorHeight = I32(r + 40);
    }
    Song.EffectSlots[track][slot] = std::move(data);
    StateSlot = &Song.EffectSlots[track][slot];
    // Plug-ins are loaded in Finish, after a following record 213 has had the chance to supply the
    // state.
    Plugins.emplace_back(track, slot);
}

void TReader::Finish() {
    // The conversions run before Sanitize, so converted values get clamped too. A file before
    // 2.0.1 is also before 2.1.0 and gets both steps.
    if (Before(kVersion2_0_1)) {
        for (TRecEvent& e : Song.Automation) {
            if (e.Target == kParamMainResonance) e.Value = Curve(e.Value, 1024);
            if (e.Target == kParamMainCutoff) e.Value = 1024 - Curve(e.Value, 1024);
        }
    }
    if (Before(kVersion2_1_0)) {
        // The timebase of older files was 64 ticks per quarter note.
        Song.PPQ = 96;
        for (TRecEvent& e : Song.Automation)
            if (e.Time >= 0) e.Time = static_cast<int32_t>(std::min<int64_t>(int64_t{e.Time} * 96 / 64, INT32_MAX));
        for (auto& c : Song.Channels) {
            c->Shift = c->Shift * 48 / 256;
            c->DelayTime = Times3(c->DelayTime);
        }
    }
    Sanitize();
    // Root cents are computed from the root note and fine tune after they have been clamped.
    for (auto& c : Song.Channels) c->UpdateRootCents();
    Song.RebuildKindLists();
    // Plug-ins are loaded once their state is known. A missing one leaves its slot without a
    // plug-in but keeps the stored name, identity and state, so that saving loses nothing.
    if (Options.LoadPlugin) {
        for (auto [track, slot] : Plugins) {
            TPluginSlotData& data = Song.EffectSlots[track][slot];
            // Empty slots are skipped. A slot whose plug-in cannot be loaded gets a warning naming
            // the plug-in and keeps its data.
            if (data.Empty() || Options.LoadPlugin(Song, track, slot, data)) continue;
            Warnings.push_back(TextWithArgs(
                QT_TRANSLATE_NOOP("Pulsaro", "Warning|This project needs the %1 plugin which couldn't be found..."), {data.Name}));
        }
    }
}

// Brings every value into its range: the engine uses many of them as table or buffer indexes,
// and a file may hold anything. Files this program writes are unchanged by it.
void TReader::Sanitize() {
    TSong& s = Song;
    Clamp(s.RepeatBlock, 1, 64);
    Clamp(s.MainVolume, 0, 160);
    Clamp(s.MainShuffle, 0, 128);
    Clamp(s.MainPitch, -1200, 1200);
    Clamp(s.MainResonance, 0, 640);
    Clamp(s.MainCutoff, 16, 1024);
    Clamp(s.KestrelDelay[0], 0, 127);
    Clamp(s.KestrelDelay[1], 0, 128);
    Clamp(s.KestrelDelay[2], 0, 128);
    Clamp(s.KestrelDelay[3], 0, 768);
    Clamp(s.PlaylistMarker, 0, kPlaylistCells - 1);
    // Bars into 0..511 (the last bar -1 means no selection), rows into -1..998.
    auto& sel = s.PlaylistSelection;
    Clamp(sel[0], 0, kPlaylistCells - 1);
    // Any negative last bar becomes -1; other bars are capped at the last cell.
    sel[2] = sel[2] < 0 ? -1 : std::min(sel[2], kPlaylistCells - 1);
    Clamp(sel[1], -1, kMaxPattern - 1);
    Clamp(sel[3], -1, kMaxPattern - 1);
    const int count = s.ChannelCount();
    for (auto& p : s.Channels) {
        TChannel& c = *p;
        ClampChannelValues(c);
        Clamp(c.DelayTime, 0, 768);
        Clamp(c.Shift, 0, 48);
        // Links name existing channels; the first "random with" entry is the channel itself.
        if (c.MixWith < 0 || c.MixWith >= count) c.MixWith = c.Index;
        std::erase_if(c.RandomWith, [&](int32_t r) { return r < 0 || r >= count; });
        if (c.RandomWith.empty() || c.RandomWith.front() != c.Index) c.RandomWith.insert(c.RandomWith.begin(), c.Index);
    }
}

// Reads the whole of a regular file: ProjectLoaded, ProjectCannotOpen when it cannot be opened or
// read, ProjectTooLarge (before allocating) when it is over kMaxProjectBytes.
int ReadFile(const std::string& fileName, std::vector<uint8_t>& bytes) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ProjectCannotOpen;
    struct stat st;
    // Anything other than a regular file, a directory or FIFO for example, counts as unreadable.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Checked before the buffer is resized, so an oversized file allocates nothing.
    if (ok && static_cast<uint64_t>(st.st_size) > kMaxProjectBytes) {
        ::close(fd);
        return ProjectTooLarge;
    }
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        // Reads until the size from fstat is filled. An interrupted read is retried, and a file
        // that ends early makes read return 0, which fails the load.
        while (ok && done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) ok = false;
            else done += static_cast<size_t>(got);
        }
    }
    ::close(fd);
    return ok ? ProjectLoaded : ProjectCannotOpen;
}

} // namespace

int LoadProjectData(TSong& song, const uint8_t* data, size_t size, const TProjectLoadOptions& options,
                    const std::string& projectFolder) {
    // The layout is "QXhd", a 32-bit header length, the header, "QXdt", a 32-bit data length and
    // then the records. Offsets are kept in 64 bits so that a header length near 4 GiB cannot
    // wrap. With a 6-byte header the data chunk starts at 14, its length is at 18 and the first
    // record at 22.
    if (size < 14 || std::memcmp(data, "QXhd", 4) != 0) return ProjectCorrupt;
    const uint64_t headerLength = U32(data + 4);
    const uint64_t chunk = 8 + headerLength;
    if (chunk + 8 > size || std::memcmp(data + chunk, "QXdt", 4) != 0) return ProjectCorrupt;
    const uint64_t first = chunk + 8;
    const uint64_t dataLength = U32(data + chunk + 4);
    // size - first cannot wrap, because chunk + 8 <= size was checked above.
    if (dataLength > size - first) return ProjectCorrupt;  // cut short
    const uint8_t* begin = data + first;
    const uint8_t* end = begin + dataLength;
    // This is the last check; the song is changed only after it passes.
    if (!RecordsFit(begin, end)) return ProjectCorrupt;

    // The header PPQ is applied only once the file is known to be readable. 16 = no timebase;
    // only the timebases the song settings offer are taken.
    const int ppq = headerLength >= 6 ? U16(data + 12) : kNoTimebase;
    TReader reader(song, options, projectFolder);
    {
        TMixerGuard lock(MixerLock());
        if (ppq != kNoTimebase && ppq >= 24 && ppq <= 192 && ppq % 24 == 0) song.PPQ = ppq;
        reader.Run(begin, end);
        // A freshly loaded song counts as unchanged.
        song.Modified = false;
    }
    // Warnings and the refresh come after the guard's scope has ended, so no message waits while
    // the mixer is locked. Missing plug-ins still count as a successful load.
    for (const std::string& warning : reader.Warnings) song.UI->Message(warning, TUserInterface::Ok);
    song.UI->RefreshMainWindow();
    return ProjectLoaded;
}

int LoadProject(TSong& song, const std::string& fileName, const TProjectLoadOptions& options) {
    std::vector<uint8_t> bytes;
    // A failed read returns its own result, and the song is not touched.
    if (const int read = ReadFile(fileName, bytes); read != ProjectLoaded) return read;
    const std::string folder = std::filesystem::path(fileName).parent_path().string();
    // For a file name without a folder, the current directory is searched.
    return LoadProjectData(song, bytes.data(), bytes.size(), options, folder.empty() ? "." : folder);
}

} // namespace pulsaro
