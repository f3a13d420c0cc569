#include "engine/OfflineRender.h"

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <lame/lame.h>

#include "engine/Engine.h"
#include "engine/Mixer.h"
#include "song/MixerLock.h"
#include "song/Playlist.h"
#include "song/Song.h"
#include "song/UserInterface.h"
#include "platform/Texts.h"

namespace pulsaro {

const int32_t RenderBitrates[14] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};

int32_t RenderBarCount(const TSong& song) {
    return song.PlaylistMode ? UpdateSongEnd(song).SongEndBar + 1 : 1;
}

TRenderInfo RenderInfo(const TSong& song, const TRenderOptions& options) {
    TRenderInfo info;
    info.Bars = RenderBarCount(song);
    const int64_t steps = int64_t{song.NotesPerPattern} * info.Bars;
    const int64_t ms = steps * 15000 / std::max(song.Tempo, 1);
    info.TotalMs = static_cast<int32_t>(std::min<int64_t>(ms, INT32_MAX));
    info.TotalFrames = ms * 44100 / 1000;
    int64_t kb = 0;
    if (options.Mp3) kb += (ms * RenderBitrates[std::clamp(options.BitrateIndex, 0, 13)] + 8191) / 8192;
    if (options.Wave) {
        int64_t bytes = steps * 2 * song.SamplesPerStep();
        if (!options.Mono) bytes *= 2;
        if (options.Depth != TRenderedWAVWriter::Depth16Bit) bytes *= 2;
        kb += (bytes + 1023) / 1024;
    }
    info.DiskKb = kb;
    return info;
}

bool WriteRenderNfo(const std::string& outputName, const TSong& song, int32_t bars) {
    const std::string name = std::filesystem::path(outputName).replace_extension(".nfo").string();
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << "' length, in dots (16=1 bar)\r\n"
        << "Length=" << int64_t{song.NotesPerPattern} * bars << "\r\n\r\n"
        << "' auto stretched to the current tempo (True or False)\r\n"
        << "Stretched=True\r\n\r\n"
        << "' tip for the samples tree\r\n"
        << "Tip=" << song.Title << "\r\n";
    return static_cast<bool>(out.flush());
}

int64_t VoiceEnd(const TMixChan& v, int64_t end) {
    const int64_t origin = int64_t{v.StartTime} - v.SegmentOffset;
    if (origin >= end) return end;
    int64_t last = origin + v.SegmentEnd;
    const int64_t playLength = v.Sample ? v.Sample->PlayLength : 0;
    const bool natural = !v.Looping && v.StretchedLength > 0 &&
                         int64_t{v.SegmentEnd} * playLength / v.StretchedLength >= playLength;
    if (v.SegmentEnd > 0 && v.ReleaseLength > 0 && v.Releasing != 1 && !natural) last += v.ReleaseLength;
    return last;
}

namespace {

int32_t LargestMagnitude(const int16_t* samples, size_t count) {
    int32_t m = 0;
    for (size_t i = 0; i < count; ++i)
        m = std::max(m, std::abs(int32_t{samples[i]}));
    return m;
}

float LargestMagnitude(const float* samples, size_t count) {
    float m = 0.0f;
    for (size_t i = 0; i < count; ++i)
        m = std::max(m, std::fabs(samples[i]));
    return m;
}

// The MP3 output: the encoder configured as the rendering window asks (joint stereo or mono,
// constant bitrate, quality 2, MPEG-1 at 44100 Hz, the private, error-check, copyright and
// original flags set), fed in chunks of 1152 frames that start with 360 silent samples. The file
// is written under a temporary name like the wave file and gets its name only when the render
// commits both.
class TMp3Output {
  public:
    ~TMp3Output() { Close(); }
    // Opens the encoder, then creates the (temporary) file. "" or the message for the user.
    std::string Open(const std::string& name, bool mono, int32_t bitrate) {
        Lame = lame_init();
        if (!Lame) return QT_TRANSLATE_NOOP("Pulsaro", "Could not open MP3 encoding stream...");
        Channels = mono ? 1 : 2;
        lame_set_in_samplerate(Lame, 44100);
        lame_set_out_samplerate(Lame, 44100);
        lame_set_num_channels(Lame, Channels);
        lame_set_mode(Lame, mono ? MONO : JOINT_STEREO);
        lame_set_VBR(Lame, vbr_off);
        lame_set_brate(Lame, bitrate);
        lame_set_quality(Lame, 2);
        lame_set_extension(Lame, 1);
        lame_set_error_protection(Lame, 1);
        lame_set_copyright(Lame, 1);
        lame_set_original(Lame, 1);
        lame_set_emphasis(Lame, 0);
        if (lame_init_params(Lame) < 0 || lame_get_version(Lame) != 1) {
            lame_close(Lame);
            Lame = nullptr;
            return QT_TRANSLATE_NOOP("Pulsaro", "Could not open MP3 encoding stream...");
        }
        ChunkSamples = 1152 * Channels;
        Input.assign(ChunkSamples, 0);
        Filled = std::min<size_t>(ChunkSamples, 360); // 720 bytes of leading silence
        Output.resize(ChunkSamples * 5 / 4 + 7200);
        if (Writer.Create(name) != 0) {
            lame_close(Lame);
            Lame = nullptr;
            return Writer.ErrorText();
        }
        return "";
    }
    // Appends `count` 16-bit samples (all channels). False on a write error. Render path: no allocation.
    bool Append(const int16_t* samples, size_t count) {
        while (count > 0) {
            const size_t n = std::min(count, ChunkSamples - Filled);
            std::copy_n(samples, n, Input.data() + Filled);
            Filled += n, samples += n, count -= n;
            if (Filled == ChunkSamples && !Encode()) return false;
        }
        return true;
    }
    // Encodes what is left and flushes the encoder; the file then waits for the commit. "" or the
    // message for the user.
    std::string Finish() {
        if (Filled > 0 && !Encode()) return Error();
        const int n = lame_encode_flush(Lame, Output.data(), static_cast<int>(Output.size()));
        if (n < 0) return QT_TRANSLATE_NOOP("Pulsaro", "MP3 stream closing failed");
        if (Writer.Write(Output.data(), static_cast<size_t>(n)) != 0) return Error();
        // The header frame, written again now that it can tell decoders the length and the
        // encoder delay. No ID3 tag comes before it.
        const size_t tag = lame_get_lametag_frame(Lame, Output.data(), Output.size());
        if (tag > 0 && tag <= Output.size() && Writer.Patch(0, Output.data(), tag) != 0) return Error();
        return "";
    }
    void Close() {
        if (Lame) lame_close(Lame);
        Lame = nullptr;
    }
    TWaveFileWriter& File() { return Writer; }
    // Why Append or Finish failed: the file's error, else the encoder's.
    std::string Error() const { return Writer.ErrorText().empty() ? QT_TRANSLATE_NOOP("Pulsaro", "MP3 encoding failed") : Writer.ErrorText(); }

  private:
    bool Encode() {
        const int frames = static_cast<int>(Filled / Channels);
        const int n = Channels == 2
                          ? lame_encode_buffer_interleaved(Lame, Input.data(), frames, Output.data(),
                                                           static_cast<int>(Output.size()))
                          : lame_encode_buffer(Lame, Input.data(), nullptr, frames, Output.data(),
                                               static_cast<int>(Output.size()));
        Filled = 0;
        return n >= 0 && Writer.Write(Output.data(), static_cast<size_t>(n)) == 0;
    }

    lame_global_flags* Lame = nullptr;
    TWaveFileWriter Writer;
    int Channels = 2;
    size_t ChunkSamples = 0, Filled = 0;
    std::vector<short> Input;
    std::vector<unsigned char> Output;
};

} // namespace

TRenderResult RenderSong(TMixer& mixer, const TRenderOptions& options, TUserInterface& ui,
                               const std::atomic<bool>* cancel) {
    TRenderResult result;
    TEngine& engine = mixer.Engine;
    TSong& song = engine.Song;
    std::fesetround(FE_TONEAREST);

    engine.StopPlayback();
    const int32_t bars = RenderBarCount(song);
    if (options.SaveNfo && !WriteRenderNfo(options.OutputName, song, bars)) {
        result.Error = TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Cannot write the NFO file next to %1"), {options.OutputName});
        return result;
    }

    // The outputs are created (under temporary names) before anything is paused, so that a
    // failure leaves nothing to undo.
    TMp3Output mp3;
    if (options.Mp3) {
        const std::string name = std::filesystem::path(options.OutputName).replace_extension(".mp3").string();
        result.Error = mp3.Open(name, options.Mono, RenderBitrates[std::clamp(options.BitrateIndex, 0, 13)]);
        if (!result.Error.empty()) return result;
        result.Mp3File = name;
    }
    TRenderedWAVWriter wave;
    if (options.Wave) {
        if (wave.Open(options.OutputName, options.Depth, options.Mono) != 0) {
            result.Error = wave.ErrorText();
            return result;
        }
        result.WaveFile = wave.FileName();
    }

    const int32_t blockSize = options.HighQuality ? 1 : 128;
    const bool floatDepth = options.Depth != TRenderedWAVWriter::Depth16Bit;
    const float fullScale = options.Depth == TRenderedWAVWriter::DepthFloat168 ? 32768.0f : 1.0f;
    // The output blocks, allocated before the loop.
    std::vector<int16_t> pcm(2 * static_cast<size_t>(blockSize));
    std::vector<float> floats(2 * static_cast<size_t>(blockSize));
    std::vector<float> mixCopy(options.Mp3 && floatDepth ? 2 * static_cast<size_t>(blockSize) : 0);

    const TOfflineRun run = BeginOfflineRender(mixer, blockSize, options.Interpolation, bars, options.Tail);
    const int32_t start = run.Start;
    int64_t end = run.End;
    TSequencerState& seq = engine.Sequencer();

    float level = engine.Levels.Volume(song.MainVolume) * fullScale;
    const int64_t total = end - start;
    bool reported = false;
    int64_t lastReport = 0;
    int32_t peak16 = 0;       // the largest |sample| of a 16-bit wave file
    float peakFloat = 0.0f;   // the same for the float depths, in the file's own scale
    const int channels = options.Mono ? 1 : 2;
    while (engine.Clock.BlockStart < end && !(cancel && cancel->load(std::memory_order_relaxed))) {
        const int32_t target = static_cast<int32_t>(std::min<int64_t>(int64_t{engine.Clock.BlockStart} + blockSize, end));
        const int32_t n = engine.RenderBlock(target);
        float* mix = engine.TrackBuffer(0);
        if (options.Tail == TRenderTail::Leave && engine.Clock.BlockStart >= end) {
            // Every sound started before the end plays out; looping ones end with their fade.
            engine.Playing = false;
            engine.Voices.ReleaseLoopingVoices();
            for (int v = 0; v < engine.Voices.VoiceCount(); ++v) {
                const int64_t voiceEnd = VoiceEnd(engine.Voices.Voice(v), end);
                if (voiceEnd > end) end = voiceEnd;
            }
        }
        const void* bytes = nullptr;
        size_t count = 0;
        if (floatDepth && options.Mp3) {
            // The MP3 takes the 16-bit conversion; the float depth reads the mix before it.
            std::copy_n(mix, 2 * static_cast<size_t>(n), mixCopy.data());
            mixer.WriteOutput(mixCopy.data(), pcm.data(), n);
            if (options.Mono)
                for (int32_t i = 0; i < n; ++i) pcm[i] = static_cast<int16_t>((pcm[2 * i] + pcm[2 * i + 1]) / 2);
        }
        if (floatDepth) {
            const TRamp ramp = GainRamp(level, engine.Levels.Volume(song.MainVolume) * fullScale, n);
            const float leftSign = mixer.Settings.SurroundEffect ? -1.0f : 1.0f;
            float g = level;
            for (int32_t i = 0; i < n; ++i) {
                const float l = mix[2 * i] * g * leftSign, r = mix[2 * i + 1] * g;
                if (options.Mono)
                    floats[i] = (l + r) * 0.5f;
                else
                    floats[2 * i] = l, floats[2 * i + 1] = r;
                g += ramp.Increment;
            }
            level = ramp.Remember;
            std::fill_n(mix, 2 * static_cast<size_t>(n), 0.0f);
            bytes = floats.data();
            count = static_cast<size_t>(n) * channels * sizeof(float);
            if (options.Wave) peakFloat = std::max(peakFloat, LargestMagnitude(floats.data(), static_cast<size_t>(n) * channels));
        } else {
            mixer.WriteOutput(mix, pcm.data(), n);
            if (options.Mono)
                for (int32_t i = 0; i < n; ++i) pcm[i] = static_cast<int16_t>((pcm[2 * i] + pcm[2 * i + 1]) / 2);
            bytes = pcm.data();
            count = static_cast<size_t>(n) * channels * sizeof(int16_t);
            if (options.Wave) peak16 = std::max(peak16, LargestMagnitude(pcm.data(), static_cast<size_t>(n) * channels));
        }
        if (options.Mp3 && !mp3.Append(pcm.data(), static_cast<size_t>(n) * channels)) {
            result.Error = mp3.Error();
            break;
        }
        if (options.Wave && wave.WriteBlock(bytes, count) != 0) {
            result.Error = wave.ErrorText();
            break;
        }
        result.Frames += n;
        if (!reported || engine.Clock.BlockStart - lastReport >= 1024) {
            reported = true;
            lastReport = engine.Clock.BlockStart;
            ui.RenderProgress(engine.Clock.BlockStart - engine.SongStartSample(), total, seq.SongPosition + 1, bars);
        }
    }
    result.Cancelled = cancel && cancel->load() && engine.Clock.BlockStart < end;
    result.Peak = floatDepth ? static_cast<double>(peakFloat) / fullScale : peak16 / 32768.0;

    EndOfflineRender(mixer, run);

    // Both outputs are completed under their temporary names, then take their names together:
    // a failure of either, or a cancel that asks for it, leaves both old files as they were.
    std::vector<TWaveFileWriter*> outputs;
    if (options.Mp3) {
        if (result.Error.empty()) result.Error = mp3.Finish();
        mp3.Close();
        outputs.push_back(&mp3.File());
    }
    if (options.Wave) {
        TRenderedWAVWriter::TAcid acid;
        acid.NotesPerPattern = song.NotesPerPattern;
        acid.RepeatBlock = song.RepeatBlock;
        acid.BarsRendered = bars;
        if (result.Error.empty() && wave.Complete(song.Title, options.ProjectFileName, options.Acid ? &acid : nullptr) != 0)
            result.Error = wave.ErrorText();
        outputs.push_back(&wave.Output());
    }
    for (TWaveFileWriter* output : outputs)
        if (result.Error.empty() && output->Seal() != 0) result.Error = output->ErrorText();
    // A cancel that arrives while the files are completed and synced still counts.
    if (options.CancelDiscards && cancel && cancel->load()) result.Cancelled = true;
    if (!result.Error.empty() || (options.CancelDiscards && result.Cancelled)) {
        for (TWaveFileWriter* output : outputs) output->Discard();
        return result;
    }
    TWaveFileWriter::CommitTogether(outputs, &result.Error);
    std::fesetround(FE_TONEAREST);
    result.Ok = result.Error.empty();
    return result;
}

TOfflineRun BeginOfflineRender(TMixer& mixer, int32_t blockSize, int32_t interpolation, int32_t bars, TRenderTail tail) {
    TEngine& engine = mixer.Engine;
    const TSong& song = engine.Song;
    TOfflineRun run;
    mixer.PauseOutput(); // takes MixerLock and keeps it until ResumeOutput
    mixer.ResetOutputStage(); // the first frames never depend on what played live
    run.LiveBlockSize = engine.BlockSize();
    run.LiveInterpolation = engine.Voices.InterpolationMode;
    engine.Rendering = true;
    mixer.SetBlockSize(blockSize, false);
    engine.Voices.KillAllVoices();
    engine.Voices.InterpolationMode = std::clamp(interpolation, 0, 2);

    const int32_t sps = engine.SamplesPerStep();
    run.Start = song.NotesPerPattern * sps; // one pattern in: room for the wrap pre-roll
    run.End = run.Start + int64_t{song.NotesPerPattern} * bars * sps;
    engine.Clock.BlockStart = engine.Clock.BlockEnd = engine.Clock.TargetEnd = run.Start;
    engine.Playing = false;
    engine.StartPlaybackAt(0); // NextStepTime = SongStartSample = start; resets the voices
    TSequencerState& seq = engine.Sequencer();
    seq.StopAtBar = bars - 1;
    if (tail == TRenderTail::Wrap) {
        // The last bar played before the start: only what still sounds at `start` is rendered.
        const TPatternList first = seq.CurrentPatterns;
        if (song.PlaylistMode) PatternsAtBar(song, bars - 1, seq.CurrentPatterns);
        seq.NextStepTime = 0;
        for (int32_t k = 0; k < song.NotesPerPattern; ++k) {
            seq.CurrentStep = k;
            engine.TriggerStep();
            seq.NextStepTime += sps;
        }
        seq.CurrentPatterns = first;
        if (song.PlaylistMode) seq.TriggerPattern = PatternsAtBar(song, 0, seq.CurrentPatterns);
        seq.NextStepTime = run.Start;
        seq.CurrentStep = -1;
    }
    return run;
}

void EndOfflineRender(TMixer& mixer, const TOfflineRun& run) {
    TEngine& engine = mixer.Engine;
    engine.Voices.InterpolationMode = run.LiveInterpolation;
    engine.Sequencer().StopAtBar = INT32_MAX;
    engine.StopPlayback();
    std::fill_n(engine.TrackBuffer(0), 2 * static_cast<size_t>(engine.BlockSize()), 0.0f);
    mixer.SetBlockSize(run.LiveBlockSize, true);
    engine.Voices.KillAllVoices();
    engine.Voices.ReleaseAllVoices();
    engine.EngineReset();
    engine.Rendering = false;
    mixer.ResumeOutput();
}

} // namespace pulsaro
