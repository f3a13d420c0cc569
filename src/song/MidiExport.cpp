/*
 * Renders the song's step data as a one-track Standard MIDI File in memory. BuildMidiFile writes
 * the header with a zero length placeholder, the tempo, and each channel's bank, patch, pan and
 * controllers at tick 0. It then walks the chosen pattern slots step by step, and StepNotes emits
 * each step's note-ons and collects them so their note-offs follow 14 ticks later. TTrackWriter
 * turns absolute ticks into deltas, so events must reach it in time order.
 */
#include "song/MidiExport.h"

#include <algorithm>

#include "platform/AtomicFile.h"
#include "song/Playlist.h"
#include "song/Random.h"
#include "song/Song.h"

namespace pulsaro {

namespace {

constexpr int32_t kTicksPerStep = 30;  // a sixteenth note at 120 ticks per quarter
constexpr int32_t kNoteTicks = 14;

class TTrackWriter {
public:
    explicit TTrackWriter(std::vector<uint8_t>& out) : Out(out) {}

    // An event at absolute tick `time`: the delta from the previous event, then the bytes.
    void Event(int64_t time, std::initializer_list<uint8_t> bytes) {
        // A time earlier than the last event goes out as a zero delta, never a negative one.
        WriteDelta(static_cast<uint32_t>(std::max<int64_t>(0, time - Last)));
        Last = time;
        Out.insert(Out.end(), bytes);
    }

private:
    void WriteDelta(uint32_t v) {
        uint8_t groups[5];
        int n = 0;
        // Variable-length quantity: 7-bit groups, most significant first, with the high bit set on
        // all but the last. For example 200 becomes 0x81 0x48.
        do {
            groups[n++] = static_cast<uint8_t>(v & 0x7F);
            v >>= 7;
        } while (v != 0);
        while (n > 1) Out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
        Out.push_back(groups[0]);
    }
    std::vector<uint8_t>& Out;
    int64_t Last = 0;
};

struct TNoteOn {
    uint8_t Channel, Key, OffVelocity;
};

uint8_t Low7(int32_t v) { return static_cast<uint8_t>(v & 0x7F); }

// Note-ons of one channel's step, collected for the matching note-offs.
void StepNotes(const TSong& song, const TChannel& ch, int pattern, int step, TRandom& random, int64_t time,
               TTrackWriter& track, std::vector<TNoteOn>& started) {
    if (!ch.On || ch.MidiNote == -1 || !ch.Steps.IsStepOn(pattern, step)) return;
    // v is the step's volume row, split below between mix partners. The note-off velocity set next
    // is the stepping channel's volume times the main volume over 128, so 100 * 128 / 128 gives
    // 100.
    const int v = ch.Steps.GetStep(pattern, step, RowVol);
    // Data bytes above 127 would read as status bytes and corrupt the stream: velocities are
    // capped at 127.
    const uint8_t offVelocity = static_cast<uint8_t>(std::clamp(ch.Volume * song.MainVolume / 128, 0, 127));
    auto send = [&](int k, int level) {
        const TChannel* target = song.FindChannel(k);
        if (!target) return;
        // A channel that plays "random with" others hands each note to one channel of its list,
        // picked per note.
        if (target->RandomWith.size() > 1) {
            const uint32_t pick = random.Random(static_cast<uint32_t>(target->RandomWith.size()));
            target = song.FindChannel(target->RandomWith[pick]);
            if (!target) return;
        }
        if (target->MidiNote == -1) return;
        // Full scale is 128 * 127 * 128 / 16384 = 127.
        const int64_t velocity =
            std::min<int64_t>(127, int64_t{song.MainVolume} * level * target->Volume / 16384);
        int key = ch.Steps.GetStep(pattern, step, RowKey) + target->MidiNote - 60;
        if (target->Pitchable) key += song.MainPitch / 100;
        // Masking to a byte and then testing above 127 drops keys such as 128, and -1, which
        // becomes 255.
        const uint8_t key8 = static_cast<uint8_t>(key & 0xFF);
        if (key8 > 127) return;  // no such MIDI key: the note is not sent
        const int pan = std::clamp(ch.Steps.GetStep(pattern, step, RowPan) + target->Pan - 64, 0, 127);
        const uint8_t c = static_cast<uint8_t>(target->MidiChannel & 0x0F);
        // Pan goes out as controller 10 before every note-on: the step's pan offset plus the
        // target's pan, clamped.
        track.Event(time, {static_cast<uint8_t>(0xB0 + c), 0x0A, static_cast<uint8_t>(pan)});
        track.Event(time, {static_cast<uint8_t>(0x90 + c), key8, static_cast<uint8_t>(velocity)});
        started.push_back({c, key8, offVelocity});
    };
    const int m = ch.Steps.GetStep(pattern, step, RowMix);
    // With a mix partner and a nonzero mix value the velocity is split. m = 64 and v = 100 give 50
    // to the partner and 50 to the channel itself; m = 127 gives all of it to the partner.
    if (ch.MixWith != ch.Index && m != 0) {
        const int e = m * v / 127;
        send(ch.MixWith, e);
        if (e < v) send(ch.Index, v - e);
    } else {
        send(ch.Index, v);
    }
}

} // namespace

std::vector<uint8_t> BuildMidiFile(const TSong& song, TRandom& random, const TMidiExportOptions& options) {
    // Bytes 0-13 are the MThd chunk: format 0, one track, 120 ticks per quarter. Bytes 18-21 hold
    // the track length, filled in at the end.
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 120, 'M', 'T', 'r', 'k', 0, 0, 0, 0};
    out.reserve(64 * 1024);
    TTrackWriter track(out);

    // Microseconds per quarter note: 120 BPM gives 500000, sent as 07 A1 20.
    const int32_t tempo = 60000000 / std::max(1, song.Tempo);
    track.Event(0, {0xFF, 0x51, 0x03, static_cast<uint8_t>(tempo >> 16), static_cast<uint8_t>(tempo >> 8),
                    static_cast<uint8_t>(tempo)});
    for (const auto& ch : song.Channels) {
        const uint8_t c = static_cast<uint8_t>(ch->MidiChannel & 0x0F);
        const uint8_t cc = static_cast<uint8_t>(0xB0 + c);
        if (ch->MidiBank >= 0) {
            if (options.BankSelect == TBankSelect::Controller0) {
                // Low7 keeps the low seven bits, so bank 130 goes out as 2.
                track.Event(0, {cc, 0, Low7(ch->MidiBank)});
            } else {
                track.Event(0, {cc, 0, 0});
                track.Event(0, {cc, 32, Low7(ch->MidiBank)});
            }
        }
        if (ch->MidiPatch >= 0) track.Event(0, {static_cast<uint8_t>(0xC0 + c), Low7(ch->MidiPatch)});
        if (ch->Pan != 64) track.Event(0, {cc, 10, static_cast<uint8_t>(std::clamp(ch->Pan, 0, 127))});
        // Negative entries mark controllers that are not set.
        for (int n = 0; n < 128; ++n)
            if (ch->MidiControllers[n] >= 0) track.Event(0, {cc, static_cast<uint8_t>(n), Low7(ch->MidiControllers[n])});
    }

    // The pattern slots to play: every bar to the song end, or the current pattern once.
    std::vector<TPatternList> slots;
    if (options.WholeSong) {
        const TSongEnd end = UpdateSongEnd(song);
        // Bars 0 through SongEndBar inclusive, each holding the patterns PatternsAtBar places
        // there.
        for (int32_t bar = 0; bar <= end.SongEndBar; ++bar) {
            slots.emplace_back();
            PatternsAtBar(song, bar, slots.back());
        }
    } else {
        slots.emplace_back();
        slots.back().Set(static_cast<uint16_t>(song.CurrentPattern));
    }

    int64_t time = 0;
    std::vector<TNoteOn> started;
    for (const TPatternList& slot : slots) {
        for (int step = 0; step < song.NotesPerPattern; ++step) {
            started.clear();
            // A slot's patterns are walked from last to first, each across every channel, all at
            // the same tick.
            for (int i = slot.Count - 1; i >= 0; --i)
                for (const auto& ch : song.Channels)
                    StepNotes(song, *ch, slot.Items[i], step, random, time, track, started);
            // Step 0's notes start at tick 0 and stop at 14; step 1 starts at 30.
            time += kNoteTicks;
            for (const TNoteOn& n : started)
                track.Event(time, {static_cast<uint8_t>(0x80 + n.Channel), n.Key, n.OffVelocity});
            time += kTicksPerStep - kNoteTicks;
        }
    }
    track.Event(time, {0xFF, 0x2F, 0x00});
    // The last delta is the end of track at the running time; the track length fills the header.
    const uint32_t length = static_cast<uint32_t>(out.size() - 22);
    for (int k = 0; k < 4; ++k) out[18 + k] = static_cast<uint8_t>(length >> (24 - 8 * k));
    out.shrink_to_fit();
    return out;
}

bool SaveMidiFile(const std::vector<uint8_t>& bytes, const std::string& fileName, std::string* error) {
    return WriteFileAtomically(fileName, bytes.data(), bytes.size(), error);
}

bool ExportMidiToClipboard(TSong& song, TRandom& random, TBankSelect bankSelect) {
    return song.UI->PutMidiOnClipboard(
        BuildMidiFile(song, random, ClipboardExportOptions(song.PlaylistMode, bankSelect)));
}

} // namespace pulsaro
