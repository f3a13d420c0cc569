#include "engine/StemRender.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/Mixer.h"
#include "song/MixerLock.h"
#include "song/Playlist.h"
#include "song/Song.h"
#include "song/UserInterface.h"

namespace pulsaro {

std::string StemFileName(int32_t number, const std::string& name, const std::string& fallback) {
    std::string safe;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) continue;
        safe += c;
    }
    // No leading dot (a hidden file) or space, no trailing space.
    const auto trim = [&safe] {
        const size_t first = safe.find_first_not_of(". ");
        if (first == std::string::npos) return safe.clear();
        safe = safe.substr(first, safe.find_last_not_of(' ') - first + 1);
    };
    trim();
    // Room for the number and ".wav" within a file name's 255 bytes; never half a UTF-8 character.
    if (safe.size() > 200) {
        size_t cut = 200;
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;
        safe.resize(cut);
        trim();
    }
    if (safe.empty()) safe = fallback;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d ", number);
    return digits + safe + ".wav";
}

namespace {

// One output file and the block it is fed from.
struct TStem {
    std::string Path;
    std::vector<float> Buffer;   // one block of stereo frames (the mix uses the engine's buffer 0)
    TRenderedWAVWriter Writer;
    bool Sounded = false;        // a sample written was not zero
    int32_t Channel = -1;        // the channel index, or the effect track (0 = master)
};

// True when every sample is 0 (or -0): no branch per sample, so that it vectorises.
bool AllZero(const float* p, size_t count) {
    uint32_t bits = 0;
    for (size_t i = 0; i < count; ++i) {
        uint32_t b;
        std::memcpy(&b, p + i, sizeof b);
        bits |= b << 1;
    }
    return bits == 0;
}

bool AllZero(const int16_t* p, size_t count) {
    int32_t bits = 0;
    for (size_t i = 0; i < count; ++i) bits |= p[i];
    return bits == 0;
}

// The song's channels that can make sound: sample channels with playable data, synth channels.
bool CanSound(const TChannel& ch) {
    return ch.IsKestrel() ? ch.KestrelState != nullptr : PlayableSample(ch.Sample);
}

} // namespace

TStemResult RenderStems(TMixer& mixer, const TStemOptions& options, TUserInterface& ui,
                        const std::atomic<bool>* cancel) {
    TStemResult result;
    TEngine& engine = mixer.Engine;
    TSong& song = engine.Song;
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    std::fesetround(FE_TONEAREST);
    engine.StopPlayback();
    const int32_t bars = RenderBarCount(song);
    const std::filesystem::path folder(options.Folder.empty() ? "." : options.Folder);

    // The files, created under temporary names before anything is paused.
    std::vector<std::unique_ptr<TStem>> stems; // stems[0] is the mix
    const auto add = [&](int32_t channel, const std::string& fileName) {
        auto s = std::make_unique<TStem>();
        s->Path = (folder / fileName).string();
        s->Channel = channel;
        stems.push_back(std::move(s));
    };
    add(-1, "Mix.wav");
    if (options.By == TStemSplit::Channel) {
        for (int32_t c = 0; c < song.ChannelCount(); ++c) {
            const TChannel& ch = song.Channel(c);
            char fallback[32];
            std::snprintf(fallback, sizeof fallback, "Channel %02d", c + 1);
            if (CanSound(ch)) add(c, StemFileName(c + 1, ch.Name, fallback));
        }
    } else {
        add(0, StemFileName(0, "Master", "Master"));
        for (int32_t t = 1; t < kEffectTracks; ++t)
            add(t, StemFileName(t, "FX " + std::to_string(t), ""));
    }
    const int32_t blockSize = options.HighQuality ? 1 : 128;
    for (auto& s : stems) {
        if (s->Writer.Open(s->Path, options.Depth, false) != 0) {
            result.Error = s->Writer.ErrorText();
            return result; // the writers' destructors drop what was created
        }
        if (s->Channel >= 0) s->Buffer.assign(2 * static_cast<size_t>(blockSize), 0.0f);
    }

    // The taps: per channel index (or effect track) the stem's buffer.
    std::vector<float*> channelBuffers;
    std::vector<int32_t> channelTracks;
    TMixer::TStemTaps taps;
    if (options.By == TStemSplit::Channel) {
        channelBuffers.assign(static_cast<size_t>(song.ChannelCount()), nullptr);
        channelTracks.assign(channelBuffers.size(), 0);
        for (size_t k = 1; k < stems.size(); ++k)
            channelBuffers[static_cast<size_t>(stems[k]->Channel)] = stems[k]->Buffer.data();
        for (int32_t c = 0; c < song.ChannelCount(); ++c)
            channelTracks[static_cast<size_t>(c)] = std::clamp(song.Channel(c).FXTrack, 0, kTrackBuffers - 1);
        taps.Channels = channelBuffers.data();
        taps.ChannelTracks = channelTracks.data();
        taps.ChannelCount = static_cast<int32_t>(channelBuffers.size());
    } else {
        for (size_t k = 1; k < stems.size(); ++k)
            taps.Tracks[static_cast<size_t>(stems[k]->Channel)] = stems[k]->Buffer.data();
    }
    std::vector<std::array<double, 4>> filterStates(static_cast<size_t>(taps.ChannelCount) + kEffectTracks);
    taps.FilterStates = filterStates.data();

    const bool floatDepth = options.Depth != TRenderedWAVWriter::Depth16Bit;
    const float fullScale = options.Depth == TRenderedWAVWriter::DepthFloat168 ? 32768.0f : 1.0f;
    std::vector<int16_t> pcm(2 * static_cast<size_t>(blockSize));
    std::vector<float> floats(2 * static_cast<size_t>(blockSize));

    const TOfflineRun run = BeginOfflineRender(mixer, blockSize, options.Interpolation, bars, options.Tail);
    const int32_t start = run.Start;
    int64_t end = run.End;
    TSequencerState& seq = engine.Sequencer();
    mixer.Stems = &taps;
    engine.Voices.Output.ChannelStems = taps.Channels;
    engine.Voices.Output.ChannelStemCount = taps.ChannelCount;

    float level = engine.Levels.Volume(song.MainVolume) * fullScale; // float depths
    const int64_t total = end - start;
    bool reported = false;
    int64_t lastReport = 0;
    while (engine.Clock.BlockStart < end && !cancelled()) {
        const int32_t target = static_cast<int32_t>(std::min<int64_t>(int64_t{engine.Clock.BlockStart} + blockSize, end));
        const int32_t n = engine.RenderBlock(target);
        if (options.Tail == TRenderTail::Leave && engine.Clock.BlockStart >= end) {
            engine.Playing = false;
            engine.Voices.ReleaseLoopingVoices();
            for (int v = 0; v < engine.Voices.VoiceCount(); ++v)
                end = std::max(end, VoiceEnd(engine.Voices.Voice(v), end));
        }
        // Every file gets the main volume with the same ramp (and "Surround effect") as the mix,
        // then its buffer is cleared for the next block. A block a stem left silent (most of them,
        // for a drum) is written as zeros without the conversion.
        const float leftSign = mixer.Settings.SurroundEffect ? -1.0f : 1.0f;
        const float s0 = floatDepth ? level : mixer.OutputScale;
        const TRamp ramp = GainRamp(level, engine.Levels.Volume(song.MainVolume) * fullScale, n);
        const size_t samples = 2 * static_cast<size_t>(n);
        for (auto& s : stems) {
            float* src = s->Channel < 0 ? engine.TrackBuffer(0) : s->Buffer.data();
            const bool silent = AllZero(src, samples);
            const void* bytes = nullptr;
            size_t count = 0;
            if (floatDepth) {
                if (silent) {
                    std::fill_n(floats.data(), samples, 0.0f);
                } else {
                    float g = s0;
                    for (int32_t i = 0; i < n; ++i, g += ramp.Increment) {
                        floats[2 * i] = src[2 * i] * g * leftSign;
                        floats[2 * i + 1] = src[2 * i + 1] * g;
                    }
                    std::fill_n(src, samples, 0.0f);
                    s->Sounded = s->Sounded || !AllZero(floats.data(), samples);
                }
                bytes = floats.data();
                count = samples * sizeof(float);
            } else {
                if (silent) {
                    std::fill_n(pcm.data(), samples, int16_t{0});
                } else {
                    // The mix's own conversion, from the level the mix started this block at.
                    mixer.OutputScale = s0;
                    mixer.WriteOutput(src, pcm.data(), n);
                    s->Sounded = s->Sounded || !AllZero(pcm.data(), samples);
                }
                bytes = pcm.data();
                count = samples * sizeof(int16_t);
            }
            if (s->Writer.WriteBlock(bytes, count) != 0) {
                result.Error = s->Writer.ErrorText();
                break;
            }
        }
        // Where every conversion left the level (a silent block still moves along the ramp).
        if (floatDepth)
            level = ramp.Remember;
        else
            mixer.OutputScale = GainRamp(s0, engine.Levels.Volume(song.MainVolume) * 32768.0f, n).Remember;
        if (!result.Error.empty()) break;
        result.Frames += n;
        if (!reported || engine.Clock.BlockStart - lastReport >= 1024) {
            reported = true;
            lastReport = engine.Clock.BlockStart;
            ui.RenderProgress(engine.Clock.BlockStart - engine.SongStartSample(), total, seq.SongPosition + 1, bars);
        }
    }
    result.Cancelled = cancelled() || (engine.Clock.BlockStart < end && result.Error.empty());

    // Back to the live state.
    mixer.Stems = nullptr;
    engine.Voices.Output.ChannelStems = nullptr;
    engine.Voices.Output.ChannelStemCount = 0;
    EndOfflineRender(mixer, run);

    // The mix and the stems that sounded are completed under their temporary names and take
    // their names together; silent stems are dropped.
    TRenderedWAVWriter::TAcid acid;
    acid.NotesPerPattern = song.NotesPerPattern;
    acid.RepeatBlock = song.RepeatBlock;
    acid.BarsRendered = bars;
    std::vector<TWaveFileWriter*> outputs;
    for (auto& s : stems) {
        const bool keep = s->Channel < 0 || s->Sounded;
        if (!keep) {
            s->Writer.Cancel();
            ++result.SilentStems;
            continue;
        }
        if (result.Error.empty() && !result.Cancelled &&
            s->Writer.Complete(song.Title, options.ProjectFileName, &acid) != 0)
            result.Error = s->Writer.ErrorText();
        outputs.push_back(&s->Writer.Output());
    }
    for (TWaveFileWriter* output : outputs)
        if (result.Error.empty() && !result.Cancelled && output->Seal() != 0) result.Error = output->ErrorText();
    if (cancelled()) result.Cancelled = true;
    if (!result.Error.empty() || result.Cancelled) {
        for (auto& s : stems) s->Writer.Cancel();
        return result;
    }
    if (TWaveFileWriter::CommitTogether(outputs, &result.Error) != 0) return result;
    for (TWaveFileWriter* output : outputs) result.Files.push_back(output->FileName());
    std::fesetround(FE_TONEAREST);
    result.Ok = true;
    return result;
}

} // namespace pulsaro
