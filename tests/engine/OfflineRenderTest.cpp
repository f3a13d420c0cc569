/*
 * Exercises the offline render of a song to wave and MP3 files through RenderSong and
 * TRenderThread, reading the results back with libsndfile or as raw RIFF bytes. The fixture sets
 * up one bar of 16 steps at 140 BPM in pattern mode with a 512-frame live block; each test places
 * samples on steps, renders with chosen options and checks lengths, tails, sample values, depths,
 * header chunks and peaks. Other tests check that a render returns the live engine as it found it,
 * block size, interpolation, pause depth and the mixer lock, and that failures and cancels leave
 * earlier files byte for byte. TProgressUI checks progress reports and can raise a cancel flag on
 * the third one.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <csignal>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../support/TempDir.h"
#include "EngineFixture.h"
#include "engine/Mixer.h"
#include "engine/OfflineRender.h"
#include "engine/RenderThread.h"
#include "song/MixerLock.h"
#include "song/UserInterface.h"
#include "../support/SequencerRead.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

// What libsndfile reads back: format, channels and every sample as float (raw for 16.8).
struct TReadBack {
    // Stays false when sf_open fails, and Samples then stays empty.
    bool Opened = false;
    SF_INFO Info{};
    std::vector<float> Samples;
};

TReadBack Read(const std::string& path, bool raw = false) {
    TReadBack r;
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &r.Info);
    if (!f) return r;
    r.Opened = true;
    // With normalisation off, integer formats come back as raw integer values instead of scaled to
    // ±1; used for the 16.8 file, which carries a 32-bit PCM header.
    if (raw) sf_command(f, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
    // Samples are interleaved, frames times channels.
    r.Samples.resize(static_cast<size_t>(r.Info.frames) * r.Info.channels);
    sf_read_float(f, r.Samples.data(), r.Info.frames * r.Info.channels);
    sf_close(f);
    return r;
}

// Reads every sample as a 16-bit integer; an empty vector when the file cannot be opened.
std::vector<int16_t> Read16(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<int16_t> out;
    if (!f) return out;
    out.resize(static_cast<size_t>(info.frames) * info.channels);
    sf_read_short(f, out.data(), info.frames * info.channels);
    sf_close(f);
    return out;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The whole file as bytes, empty when it cannot be opened.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // Little-endian; the top byte is made unsigned before the shift by 24 so a byte of 128 or more
    // does not land in an int's sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The offset of the body of the first chunk `id` of a RIFF file, or 0 when there is none.
size_t ChunkBody(const std::vector<uint8_t>& b, const char* id) {
    // Starts after the 12-byte RIFF header; each chunk is 8 header bytes plus its body padded to
    // an even length, so a chunk of size 25 advances 8 + 26 = 34 bytes.
    for (size_t at = 12; at + 8 <= b.size(); at += 8 + (U32(b, at + 4) + 1) / 2 * 2)
        if (std::memcmp(&b[at], id, 4) == 0) return at + 8;
    return 0;
}

struct TProgressUI : TUserInterface {
    int Reports = 0;
    int64_t LastDone = -1, Total = 0;
    std::atomic<bool>* CancelAfter3 = nullptr;
    void RenderProgress(int64_t done, int64_t total, int32_t, int32_t) override {
        // Progress must rise by at least one frame at the first report and 1024 frames at each
        // later one; LastDone starts at -1 so a first report of 0 passes.
        EXPECT_GE(done - LastDone, Reports ? 1024 : 1);
        LastDone = done;
        Total = total;
        // Raises the flag on the third report, only when a flag was given.
        if (++Reports == 3 && CancelAfter3) CancelAfter3->store(true);
    }
};

// One bar of 16 steps at 140 BPM (4725 frames a step) in pattern mode.
struct OfflineRenderTest : ::testing::Test {
    TTempDir Dir;
    TSong Song;
    TEngine Engine{Song};
    TMixer Mixer{Engine};
    TProgressUI UI;

    // At 140 BPM a sixteenth step is 44100 * 60 / 140 / 4 = 4725 frames, so a 16-step bar is 75600
    // frames; the 512-frame live block is what renders must restore.
    OfflineRenderTest() {
        Song.Tempo = 140;
        Song.NotesPerPattern = 16;
        Song.PlaylistMode = false;
        Song.CurrentPattern = 1;
        Mixer.SetBlockSize(512, true);
    }
    TChannel& Ch(int c) { return Song.Channel(c); }
    TRenderResult Render(TRenderOptions o, const std::atomic<bool>* cancel = nullptr) {
        // Reset per render so the progress checks start over.
        UI.Reports = 0;
        UI.LastDone = -1;
        return RenderSong(Mixer, o, UI, cancel);
    }
    TRenderOptions Options(const std::string& name, TRenderTail tail = TRenderTail::Cut) {
        TRenderOptions o;
        // Output goes into the test's folder; the other options keep their defaults.
        o.OutputName = Dir / name;
        o.Tail = tail;
        return o;
    }
    // Plays `blocks` blocks of the live block size as the mixer thread does (render, then the
    // 16-bit conversion), calling `change` before each block.
    void PlayLive(int blocks, const std::function<void(int)>& change) {
        Engine.StartPlayback();
        std::vector<int16_t> out(2 * static_cast<size_t>(Engine.BlockSize()));
        for (int b = 0; b < blocks; ++b) {
            TMixerGuard lock(MixerLock());
            change(b);
            // Renders one block past the clock's target end, then converts to 16 bits as the live
            // output does, so the mixer's level, filter and ramp state move as they would live.
            const int32_t n = Engine.RenderBlock(Engine.Clock.TargetEnd + Engine.BlockSize());
            Mixer.WriteOutput(Engine.TrackBuffer(0), out.data(), n);
        }
        Engine.StopPlayback();
    }
};

TEST_F(OfflineRenderTest, TailMethodsDecideTheLengthAndTheStart) {
    ASSERT_EQ(Song.SamplesPerStep(), 4725);
    ConstantSample(Ch(0).Sample, 20000, 8000, 8000); // rings 15275 frames past the bar
    // Step 15 starts at 15 * 4725 = 70875; the 20000-frame sample runs to 90875, 15275 frames past
    // the bar's end at 75600.
    Song.SetStepOn(Ch(0), 1, 15, true);
    struct TCase {
        TRenderTail Tail;
        bool HighQuality;
        int64_t Frames;
        bool SoundAtStart;
    } cases[] = {
        {TRenderTail::Cut, false, 75600, false},
        {TRenderTail::Cut, true, 75600, false},
        {TRenderTail::Wrap, false, 75600, true},
        {TRenderTail::Leave, false, 15 * 4725 + 20000, false},
    };
    // Cut keeps one bar at either quality, Wrap keeps one bar with the ringing tail mixed into its
    // start, and Leave runs on to the sample's end at 70875 + 20000.
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Tail) * 10 + c.HighQuality);
        TRenderOptions o = Options("tail.mp3", c.Tail); // the name gets ".wav"
        o.HighQuality = c.HighQuality;
        const TRenderResult r = Render(o);
        ASSERT_TRUE(r.Ok) << r.Error;
        EXPECT_EQ(r.WaveFile, Dir / "tail.wav");
        const TReadBack back = Read(r.WaveFile);
        ASSERT_TRUE(back.Opened);
        EXPECT_EQ(back.Info.channels, 2);
        EXPECT_EQ(back.Info.frames, c.Frames);
        EXPECT_EQ(back.Samples[0] != 0.0f, c.SoundAtStart);
        // The last step's sound starts at its step whatever the method.
        EXPECT_EQ(back.Samples[2 * (15 * 4725) - 2], 0.0f);
        EXPECT_NE(back.Samples[2 * (15 * 4725) + 200], 0.0f);
        if (c.SoundAtStart) {
            // The continuation lasts exactly as long as the sound rings past the bar's end.
            EXPECT_NE(back.Samples[2 * (20000 - 4725 - 200)], 0.0f);
            EXPECT_EQ(back.Samples[2 * (20000 - 4725 + 200)], 0.0f);
        }
    }
}

TEST_F(OfflineRenderTest, PlaylistRendersToTheSongEndAndWrapsTheLastBar) {
    // Bar 0 plays pattern 1 (a short hit), bar 1 pattern 2 (a long sound on its last step).
    ConstantSample(Ch(0).Sample, 1000, 4000, 4000);
    ConstantSample(Ch(1).Sample, 20000, 8000, 8000);
    Song.SetStepOn(Ch(0), 1, 0, true);
    Song.SetStepOn(Ch(1), 2, 15, true);
    Song.Playlist[0] = {1};
    Song.Playlist[1] = {2};
    Song.PlaylistMode = true;
    // Two playlist cells are filled, so the song has two bars.
    EXPECT_EQ(RenderInfo(Song, Options("x.wav")).Bars, 2);
    for (TRenderTail tail : {TRenderTail::Cut, TRenderTail::Wrap}) {
        SCOPED_TRACE(static_cast<int>(tail));
        const TRenderResult r = Render(Options("list.wav", tail));
        ASSERT_TRUE(r.Ok) << r.Error;
        const TReadBack back = Read(r.WaveFile);
        // Either tail method keeps exactly two bars.
        EXPECT_EQ(back.Info.frames, 2 * 75600);
        // 1500 frames in, the short hit of bar 0 has ended: only the wrapped tail of bar 1 sounds.
        EXPECT_EQ(back.Samples[2 * 1500] != 0.0f, tail == TRenderTail::Wrap);
        EXPECT_NE(back.Samples[2 * (75600 + 15 * 4725) + 100], 0.0f);
    }
}

TEST_F(OfflineRenderTest, LeaveRemainderPlaysLoopingSoundsOutWithTheirFade) {
    ConstantSample(Ch(0).Sample, 4000, 8000, 8000);
    // The loop would keep the sound going for ever; only the 4410-frame fade ends it.
    Ch(0).Sample.SetLoop(0, 3999);
    Ch(0).Sample.UseLoopPoints = true;
    Ch(0).FadeOut = 4410;
    Song.SetStepOn(Ch(0), 1, 0, true);
    const TRenderResult cut = Render(Options("cut.wav"));
    const TRenderResult leave = Render(Options("leave.wav", TRenderTail::Leave));
    ASSERT_TRUE(cut.Ok && leave.Ok);
    const TReadBack c = Read(cut.WaveFile), l = Read(leave.WaveFile);
    EXPECT_EQ(c.Info.frames, 75600);
    // Leave runs at least the fade past the bar and at most 128 frames more.
    EXPECT_GE(l.Info.frames, 75600 + 4410);
    EXPECT_LE(l.Info.frames, 75600 + 4410 + 128);
    EXPECT_NE(l.Samples[2 * 75600 + 100], 0.0f);
    EXPECT_LE(std::fabs(l.Samples.back()), 2.0f / 32768); // the fade has ended
    EXPECT_EQ(cut.Frames, 75600);
}

TEST_F(OfflineRenderTest, MonoAveragesTheStereoFramesTowardZero) {
    // Odd sums make the truncation visible: left positive, right negative and both signs of sum.
    FillSample(
        Ch(0).Sample, 80000, [](int32_t i) { return static_cast<int16_t>(i % 2001 - 1000); },
        [](int32_t i) { return static_cast<int16_t>(-(i % 1777) + 333); });
    Song.SetStepOn(Ch(0), 1, 0, true);
    const TRenderResult stereo = Render(Options("stereo.wav"));
    TRenderOptions o = Options("mono.wav");
    o.Mono = true;
    const TRenderResult mono = Render(o);
    ASSERT_TRUE(stereo.Ok && mono.Ok);
    const std::vector<int16_t> s = Read16(stereo.WaveFile), m = Read16(mono.WaveFile);
    // The mono file holds half the samples, and its file is 2 bytes a frame smaller over 75600
    // frames.
    ASSERT_EQ(s.size(), 2 * m.size());
    EXPECT_EQ(std::filesystem::file_size(stereo.WaveFile) - std::filesystem::file_size(mono.WaveFile), 75600u * 2);
    int odd = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        // Integer division truncates toward zero, as the mono mix must: left 3 and right -6 sum to
        // -3 and give -1, not -2.
        ASSERT_EQ(m[i], (s[2 * i] + s[2 * i + 1]) / 2) << i;
        odd += (s[2 * i] + s[2 * i + 1]) % 2 != 0;
    }
    // Over 1000 odd sums make sure the truncation was really exercised.
    EXPECT_GT(odd, 1000);
}

TEST_F(OfflineRenderTest, FloatDepthsScaleTheSixteenBitLevels) {
    ConstantSample(Ch(0).Sample, 80000, 30000, -12345);
    Song.SetStepOn(Ch(0), 1, 0, true);
    Song.MainVolume = 128; // the level the live output has reached, so both paths start alike
    const TRenderResult pcm = Render(Options("pcm.wav"));
    TRenderOptions f = Options("f024.wav");
    // DepthFloat stores floats scaled to ±1; DepthFloat168 stores floats on the 16-bit scale.
    f.Depth = TRenderedWAVWriter::DepthFloat;
    TRenderOptions g = Options("f168.wav");
    g.Depth = TRenderedWAVWriter::DepthFloat168;
    const TRenderResult a = Render(f), b = Render(g);
    ASSERT_TRUE(pcm.Ok && a.Ok && b.Ok);
    const std::vector<int16_t> p = Read16(pcm.WaveFile);
    const TReadBack fa = Read(a.WaveFile);
    EXPECT_EQ(fa.Info.format & SF_FORMAT_SUBMASK, SF_FORMAT_FLOAT);
    // The 16.8 file's header reads as 32-bit PCM.
    EXPECT_EQ(Read(b.WaveFile, true).Info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_32);
    // 16.8 sits under a 32-bit PCM header: its raw 32-bit words are the floats.
    std::vector<float> fb(p.size());
    {
        std::FILE* file = std::fopen(b.WaveFile.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::vector<uint8_t> bytes(std::filesystem::file_size(b.WaveFile));
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
        size_t at = 12;
        // Walks the chunks, as ChunkBody does, to the data chunk, whose raw bytes are then copied
        // as floats.
        while (at + 8 <= bytes.size() && std::memcmp(&bytes[at], "data", 4) != 0)
            at += 8 + ((bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | bytes[at + 7] << 24) + 1) / 2 * 2;
        ASSERT_LE(at + 8 + fb.size() * 4, bytes.size());
        std::memcpy(fb.data(), &bytes[at + 8], fb.size() * 4);
    }
    ASSERT_EQ(fa.Samples.size(), p.size());
    int clipped = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // The 16.8 value over 32768 matches the normalised float within 1e-6.
        ASSERT_NEAR(fb[i] / 32768.0f, fa.Samples[i], 1e-6f) << i;
        // Below full scale the 16-bit sample lies within 0.5 of the 16.8 value; beyond it the
        // 16-bit sample sits at the end of its range.
        if (std::fabs(fb[i]) < 32767.0f) {
            ASSERT_NEAR(fb[i], p[i], 0.5f) << i;
        } else {
            ++clipped;
            ASSERT_EQ(p[i], fb[i] > 0 ? 32767 : -32768);
        }
    }
    EXPECT_LT(clipped, 100);
}

TEST_F(OfflineRenderTest, CancelLeavesAValidShorterFileAndRestoresTheEngine) {
    ConstantSample(Ch(0).Sample, 80000, 8000, 8000);
    Song.SetStepOn(Ch(0), 1, 0, true);
    Engine.Voices.InterpolationMode = 1;
    std::atomic<bool> cancel{false};
    UI.CancelAfter3 = &cancel;
    TRenderOptions o = Options("cancel.wav");
    // The render asks for interpolation 0 while live uses 1; the live setting must come back.
    o.Interpolation = 0;
    const TRenderResult r = Render(o, &cancel);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_TRUE(r.Cancelled);
    const TReadBack back = Read(r.WaveFile);
    ASSERT_TRUE(back.Opened);
    // The render stopped after the third report raised the flag, between 2048 and 4096 frames, and
    // the shortened file still opens as a wave.
    EXPECT_GT(back.Info.frames, 2048);
    EXPECT_LT(back.Info.frames, 4096);
    EXPECT_EQ(back.Info.frames, r.Frames);
    // The total reported is the full bar even though the render was cancelled.
    EXPECT_EQ(UI.Total, 75600);
    // The live state is back.
    EXPECT_EQ(Engine.BlockSize(), 512);
    EXPECT_EQ(Engine.Voices.InterpolationMode, 1);
    // The render's stop bar is cleared back to INT32_MAX.
    EXPECT_EQ(test::Seq(Engine).StopAtBar, INT32_MAX);
    EXPECT_FALSE(Engine.Playing);
    EXPECT_FALSE(Engine.Rendering);
    EXPECT_EQ(Mixer.PauseDepth, 0);
    EXPECT_TRUE(LockFreeElsewhere());
}

TEST_F(OfflineRenderTest, Mp3DecodesStartsWithSilenceAndSurvivesACancel) {
    ConstantSample(Ch(0).Sample, 80000, 8000, 8000);
    Song.SetStepOn(Ch(0), 1, 0, true);
    struct TCase {
        bool Mono, Cancel;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mono * 10 + c.Cancel);
        TRenderOptions o = Options("both.wav");
        o.Mp3 = true;
        o.Mono = c.Mono;
        o.BitrateIndex = 10; // 192 kbit/s
        std::atomic<bool> cancel{false};
        UI.CancelAfter3 = c.Cancel ? &cancel : nullptr;
        const TRenderResult r = Render(o, &cancel);
        ASSERT_TRUE(r.Ok) << r.Error;
        EXPECT_EQ(r.Mp3File, Dir / "both.mp3");
        const TReadBack wave = Read(r.WaveFile), mp3 = Read(r.Mp3File);
        ASSERT_TRUE(wave.Opened && mp3.Opened);
        EXPECT_EQ(mp3.Info.channels, c.Mono ? 1 : 2);
        EXPECT_EQ(mp3.Info.samplerate, 44100);
        // A cancelled render's wave holds the frames reported in r.Frames, otherwise a full bar.
        EXPECT_EQ(wave.Info.frames, c.Cancel ? r.Frames : 75600);
        // 720 bytes of silence come first: 360 mono or 180 stereo frames. The header frame lets
        // the decoder drop the codec's own delay, so the decoded length is exact.
        const int ch = mp3.Info.channels;
        const int64_t lead = 360 / ch;
        // The decoded MP3 is exactly the wave plus the silent lead.
        EXPECT_EQ(mp3.Info.frames, wave.Info.frames + lead);
        int64_t first = 0;
        while (first < mp3.Info.frames && std::fabs(mp3.Samples[first * ch]) < 0.01f) ++first;
        EXPECT_GE(first, lead - 4); // the codec's window smears the onset by a frame or two
        EXPECT_LE(first, lead + 4);
        float later = 0.0f;
        // Between 1000 and 2000 frames past the onset the MP3 must go above 0.1, so the sound was
        // really encoded.
        for (int64_t i = (first + 1000) * ch; i < (first + 2000) * ch; ++i) later = std::max(later, std::fabs(mp3.Samples[i]));
        EXPECT_GT(later, 0.1f);
    }
}

TEST_F(OfflineRenderTest, AnOutputThatCannotBeCreatedEndsCleanlyWithAMessage) {
    ConstantSample(Ch(0).Sample, 1000, 8000, 8000);
    Song.SetStepOn(Ch(0), 1, 0, true);
    // The folder does not exist, so creating the output fails before any progress is reported.
    TRenderOptions o = Options("no/such/folder/out.wav");
    const TRenderResult r = Render(o);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Error.empty());
    EXPECT_EQ(UI.Reports, 0);
    EXPECT_EQ(Engine.BlockSize(), 512);
    EXPECT_FALSE(Engine.Rendering);
    EXPECT_EQ(Mixer.PauseDepth, 0);
    EXPECT_TRUE(LockFreeElsewhere());
}

// The wave and MP3 files of one render take their names together: a write that fails (the file
// size limit makes writes fail with EFBIG, as a full disk does with ENOSPC), a name taken by a
// folder, or a cancel from the command line leaves the old files byte for byte and no temporary
// file behind.
TEST_F(OfflineRenderTest, AFailureOfEitherOutputLeavesBothOldFiles) {
    ConstantSample(Ch(0).Sample, 80000, 8000, 8000);
    Song.SetStepOn(Ch(0), 1, 0, true);
    // FileSizeLimit makes writes fail, the folder cases take the final names, and Cancel comes
    // from the progress callback.
    enum TFault { FileSizeLimit, WaveIsFolder, Mp3IsFolder, Cancel };
    struct TCase {
        const char* Name;
        bool Wave, Mp3, OldMp3;
        TFault Fault;
    } cases[] = {
        {"MP3 alone, a write fails", false, true, true, FileSizeLimit},
        {"both, a write fails", true, true, true, FileSizeLimit},
        {"both, the MP3 name is a folder", true, true, true, Mp3IsFolder},
        {"both, the wave name is a folder (the MP3 is renamed first)", true, true, true, WaveIsFolder},
        {"both, no old MP3, the wave name is a folder", true, true, false, WaveIsFolder},
        {"both, cancelled from the command line", true, true, true, Cancel},
    };
    const std::string wave = Dir / "out.wav", mp3 = Dir / "out.mp3";
    const std::vector<uint8_t> oldWave = {'o', 'l', 'd', ' ', 'w', 'a', 'v', 'e'}, oldMp3 = {'o', 'l', 'd', ' ', 'm', 'p', '3'};
    auto put = [](const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from fresh names, since a previous case may have left a folder there.
        std::filesystem::remove_all(wave);
        std::filesystem::remove_all(mp3);
        // A folder holding a file takes the wave name, so the new wave cannot be put there.
        if (c.Fault == WaveIsFolder) std::filesystem::create_directories(Dir / "out.wav/inside");
        else put(wave, oldWave);
        if (c.Fault == Mp3IsFolder) std::filesystem::create_directories(Dir / "out.mp3/inside");
        else if (c.OldMp3) put(mp3, oldMp3);
        TRenderOptions o = Options("out.wav");
        o.Wave = c.Wave;
        o.Mp3 = c.Mp3;
        // With CancelDiscards a cancel keeps the old files and the render reports failure.
        o.CancelDiscards = true;
        std::atomic<bool> cancel{false};
        UI.CancelAfter3 = c.Fault == Cancel ? &cancel : nullptr;
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit old = limit;
        // SIGXFSZ is ignored so writes over the size limit fail with EFBIG instead of ending the
        // process.
        auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.Fault == FileSizeLimit) {
            limit.rlim_cur = 16 * 1024; // the whole MP3 is 27 KB, the wave file 302 KB
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        }
        const TRenderResult r = Render(o, &cancel);
        // The limit and handler are restored before the checks, so reading files and later cases
        // run unlimited.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Cancelled, c.Fault == Cancel);
        // For a cancel the reason is the empty string, which find always locates, so only the
        // other faults' messages are checked.
        const char* reason = c.Fault == FileSizeLimit ? std::strerror(EFBIG)
                             : c.Fault == Cancel         ? ""
                                                         : std::strerror(EISDIR);
        EXPECT_NE(r.Error.find(reason), std::string::npos) << r.Error;
        EXPECT_EQ(std::filesystem::is_directory(wave), c.Fault == WaveIsFolder);
        EXPECT_EQ(std::filesystem::is_directory(mp3), c.Fault == Mp3IsFolder);
        if (c.Fault != WaveIsFolder) {
            EXPECT_EQ(ReadBytes(wave), oldWave);
        }
        if (c.Fault != Mp3IsFolder) {
            // Without an old MP3, no MP3 appears.
            EXPECT_EQ(std::filesystem::exists(mp3), c.OldMp3);
            EXPECT_EQ(ReadBytes(mp3), c.OldMp3 ? oldMp3 : std::vector<uint8_t>());
        }
        // Any entry whose name starts with a dot counts as a temporary file left behind.
        for (const auto& entry : std::filesystem::directory_iterator(Dir.Path))
            EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
        EXPECT_EQ(Mixer.PauseDepth, 0);
        EXPECT_TRUE(LockFreeElsewhere());
    }
    // The flag lived inside the loop, so the pointer is cleared before further renders.
    UI.CancelAfter3 = nullptr;
    // The same render without a fault replaces both.
    std::filesystem::remove_all(wave);
    put(wave, oldWave);
    TRenderOptions o = Options("out.wav");
    o.Mp3 = true;
    const TRenderResult r = Render(o);
    ASSERT_TRUE(r.Ok) << r.Error;
    // Both files are replaced: the wave holds a full bar and the MP3 opens as audio.
    EXPECT_EQ(Read(wave).Info.frames, 75600);
    EXPECT_TRUE(Read(mp3).Opened);
}

TEST_F(OfflineRenderTest, AcidChunkCarriesTheSongsStepsAndRepeatBlock) {
    ConstantSample(Ch(0).Sample, 1000, 8000, 8000);
    struct TCase {
        int32_t Notes, RepeatBlock, Bars;
        uint16_t BeatsPerPattern;
    } cases[] = {
        {12, 8, 1, 1},  // 12 / 8 = 1 beat per pattern
        {16, 4, 3, 4},
        {64, 16, 2, 4},
        {16, 3, 1, 5},
    };
    // BeatsPerPattern is Notes / RepeatBlock in integer division, so 16 / 3 gives 5.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Notes * 100 + c.RepeatBlock);
        Song.NotesPerPattern = c.Notes;
        Song.RepeatBlock = c.RepeatBlock;
        // Playlist mode only for more than one bar; the first c.Bars cells play pattern 1 and the
        // rest are emptied.
        Song.PlaylistMode = c.Bars > 1;
        for (int bar = 0; bar < 4; ++bar)
            Song.Playlist[bar] = bar < c.Bars ? TPlaylistCell{1} : TPlaylistCell{};
        Song.SetStepOn(Ch(0), 1, 0, true);
        const TRenderResult r = Render(Options("acid.wav"));
        ASSERT_TRUE(r.Ok) << r.Error;
        // Frames are notes times bars times 4725, e.g. 16 * 3 * 4725 = 226800.
        EXPECT_EQ(r.Frames, int64_t{c.Notes} * c.Bars * 4725);
        const std::vector<uint8_t> b = ReadBytes(r.WaveFile);
        const size_t acid = ChunkBody(b, "acid");
        ASSERT_NE(acid, 0u);
        // The acid chunk's body is 24 bytes.
        ASSERT_EQ(U32(b, acid - 4), 24u);
        EXPECT_EQ(U32(b, acid + 12), uint32_t{c.BeatsPerPattern} * c.Bars); // beats in the file
        // Beats per pattern in the low 16 bits and the repeat block in the high 16 bits.
        EXPECT_EQ(U32(b, acid + 16), c.BeatsPerPattern | static_cast<uint32_t>(c.RepeatBlock) << 16);
    }
}

TEST_F(OfflineRenderTest, RenderDoesNotDependOnWhatPlayedLiveBefore) {
    // The main filter closed with resonance and a main level below full: the filter state, its
    // ramped cutoff and the output level all shape the first frames.
    ConstantSample(Ch(0).Sample, 30000, 20000, -9000);
    Song.SetStepOn(Ch(0), 1, 0, true);
    Song.SetStepOn(Ch(0), 1, 8, true);
    Song.MainCutoff = 600;
    Song.MainResonance = 300;
    Song.MainVolume = 100;
    const TRenderResult first = Render(Options("first.wav"));
    ASSERT_TRUE(first.Ok) << first.Error;
    const std::vector<uint8_t> before = ReadBytes(first.WaveFile);

    // Live playback sweeps the cutoff, resonance and level, and ends mid-sweep.
    PlayLive(12, [&](int b) {
        Song.MainCutoff = 100 + 80 * b;
        Song.MainResonance = 50 * b;
        Song.MainVolume = 40 + 10 * b;
    });
    // Restoring the settings leaves only what the live play left behind able to change the second
    // render.
    Song.MainCutoff = 600;
    Song.MainResonance = 300;
    Song.MainVolume = 100;
    const TRenderResult second = Render(Options("second.wav"));
    ASSERT_TRUE(second.Ok) << second.Error;
    const std::vector<uint8_t> after = ReadBytes(second.WaveFile);
    ASSERT_EQ(after.size(), before.size());
    // The second render must match the first byte for byte.
    EXPECT_TRUE(after == before);
}

TEST_F(OfflineRenderTest, PeakIsTheLargestSampleWrittenAtEveryDepth) {
    // A loud left side that clips at 16 bits and a quieter right one; mono averages them.
    FillSample(
        Ch(0).Sample, 40000, [](int32_t i) { return static_cast<int16_t>(i % 3 == 0 ? 32767 : -20000); },
        [](int32_t i) { return static_cast<int16_t>(-(i % 5000)); });
    Song.SetStepOn(Ch(0), 1, 0, true);
    Song.MainVolume = 150;  // above full scale: the 16-bit file clips, the float files do not
    struct TCase {
        TRenderedWAVWriter::TDepth Depth;
        bool Mono;
    } cases[] = {
        {TRenderedWAVWriter::Depth16Bit, false}, {TRenderedWAVWriter::Depth16Bit, true},
        {TRenderedWAVWriter::DepthFloat, false}, {TRenderedWAVWriter::DepthFloat, true},
        {TRenderedWAVWriter::DepthFloat168, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Depth) * 10 + c.Mono);
        TRenderOptions o = Options("peak.wav");
        o.Depth = c.Depth;
        o.Mono = c.Mono;
        const TRenderResult r = Render(o);
        ASSERT_TRUE(r.Ok) << r.Error;
        const std::vector<uint8_t> b = ReadBytes(r.WaveFile);
        const size_t data = ChunkBody(b, "data");
        ASSERT_NE(data, 0u);
        const size_t bytes = U32(b, data - 4);
        double largest = 0.0;
        // Walks the data chunk: 16-bit samples over 32768, floats as they are, 16.8 floats over
        // 32768 to bring them to the ±1 scale.
        for (size_t at = data; at < data + bytes;) {
            if (c.Depth == TRenderedWAVWriter::Depth16Bit) {
                int16_t v;
                std::memcpy(&v, &b[at], 2);
                largest = std::max(largest, std::fabs(v / 32768.0));
                at += 2;
            } else {
                float v;
                std::memcpy(&v, &b[at], 4);
                largest = std::max(largest, std::fabs(static_cast<double>(v)) /
                                                (c.Depth == TRenderedWAVWriter::DepthFloat168 ? 32768.0 : 1.0));
                at += 4;
            }
        }
        EXPECT_GT(largest, 0.3);
        // Exact equality: Peak must be the largest value as written, after any 16-bit clipping, on
        // the same scale.
        EXPECT_EQ(r.Peak, largest);
    }
}

TEST_F(OfflineRenderTest, InfoFiguresAndNfoFile) {
    TRenderOptions o = Options("song.wav");
    // The comma operator sets Mp3 before RenderInfo reads the options.
    const TRenderInfo info = (o.Mp3 = true, RenderInfo(Song, o));
    EXPECT_EQ(info.Bars, 1);
    // 16 steps * 15000 / 140 ms = 1714 ms, truncated.
    EXPECT_EQ(info.TotalMs, 16 * 15000 / 140);
    // The MP3 at 128 kbit/s over 1714 ms, rounded up to whole KB, plus the 16-bit stereo wave of
    // 75600 frames, 302400 bytes, rounded up to whole KB.
    EXPECT_EQ(info.DiskKb, (1714 * 128 + 8191) / 8192 + (16 * 2 * 4725 * 2 + 1023) / 1024);
    Song.Title = "Loop";
    // The nfo takes the output's name with .nfo; a length of 2 becomes Length=32 at 16 dots a bar,
    // the title becomes Tip, and lines end in CRLF.
    ASSERT_TRUE(WriteRenderNfo(o.OutputName, Song, 2));
    std::ifstream in(Dir / "song.nfo", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "' length, in dots (16=1 bar)\r\nLength=32\r\n\r\n' auto stretched to the current tempo "
                    "(True or False)\r\nStretched=True\r\n\r\n' tip for the samples tree\r\nTip=Loop\r\n");
}

} // namespace

TEST_F(OfflineRenderTest, RenderThreadRunsBesideTheWindowAndCancels) {
    // The first progress report holds the render until the test has cancelled it, so the cancel
    // lands mid-render every time.
    struct THoldingUI : TUserInterface {
        std::atomic<int> Reports{0};
        std::atomic<bool> Release{false};
        void RenderProgress(int64_t, int64_t, int32_t, int32_t) override {
            // The first report spins until Release, holding the render mid-bar while the test
            // cancels it.
            if (Reports++ == 0)
                while (!Release) std::this_thread::yield();
        }
    } ui;
    ConstantSample(Ch(0).Sample, 80000, 8000, 8000);
    Song.SetStepOn(Ch(0), 1, 0, true);
    std::atomic<int> finished{0};
    TRenderResult seen;
    TRenderThread thread;
    ASSERT_TRUE(thread.Start(Mixer, Options("thread.wav"), ui, [&](const TRenderResult& r) {
        seen = r;
        ++finished;
    }));
    while (ui.Reports == 0) std::this_thread::yield();
    EXPECT_TRUE(thread.Running());
    EXPECT_FALSE(thread.Start(Mixer, Options("other.wav"), ui));  // one render at a time
    thread.Cancel();
    ui.Release = true;
    // Wait hands back the result, and the completion callback has run exactly once.
    const auto result = thread.Wait();
    ASSERT_TRUE(result && result->Ok);
    EXPECT_TRUE(result->Cancelled);
    EXPECT_LT(result->Frames, 75600);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(seen.Cancelled);
    EXPECT_FALSE(thread.Running());
    EXPECT_TRUE(LockFreeElsewhere());

    // The same object renders again, to the end this time.
    ASSERT_TRUE(thread.Start(Mixer, Options("thread.wav"), ui));
    const auto full = thread.Wait();
    ASSERT_TRUE(full && full->Ok);
    EXPECT_FALSE(full->Cancelled);
    EXPECT_EQ(full->Frames, 75600);
}
