#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sndfile.h>

#include "engine/WaveFile.h"
#include "support/RiffBuilder.h"
#include "support/TempDir.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

// Stereo frames whose left value is `base` + index and right value its negation, so that a test
// can tell which data chunk was loaded and whether frames moved.
std::vector<int16_t> Ramp(int frames, int base) {
    std::vector<int16_t> s;
    for (int i = 0; i < frames; ++i) {
        s.push_back(static_cast<int16_t>(base + i));
        s.push_back(static_cast<int16_t>(-(base + i)));
    }
    return s;
}

TRiffBuilder Stereo44(int frames, int base) {
    TRiffBuilder b;
    b.Fmt(1, 2, 44100, 16).Data16(Ramp(frames, base));
    return b;
}

int Load(const TBytes& bytes, TWAVSample& s) { return LoadWAVFromMemory(bytes.data(), bytes.size(), s); }

} // namespace

// The chunk walk: which data chunk is taken and where the walk stops. `first` is the left value
// of frame 0 (identifies the chunk).
TEST(WaveChunks, WalkRules) {
    const TBytes fmt = [] { TRiffBuilder b; b.Fmt(1, 2, 44100, 16); return b.Body; }();
    const TBytes junkOdd = [] { TRiffBuilder b; b.Chunk("junk", {1, 2, 3}); return b.Body; }();
    const TBytes data100 = [] { TRiffBuilder b; b.Data16(Ramp(10, 100)); return b.Body; }();
    const TBytes data200 = [] { TRiffBuilder b; b.Data16(Ramp(20, 200)); return b.Body; }();
    auto join = [](std::initializer_list<TBytes> parts) {
        TRiffBuilder b;
        for (const TBytes& p : parts) b.Raw(p);
        return b;
    };
    struct TCase {
        const char* name;
        TBytes file;
        int result, length, first;
    };
    const TBytes plain = join({fmt, data100}).Build();
    TBytes truncated = join({fmt, data200}).Build();
    truncated.resize(truncated.size() - 30);  // 12 frames and half a frame remain
    TBytes notWave = plain;
    notWave[8] = 'X';
    const std::vector<TCase> cases = {
        {"plain", plain, 0, 10, 100},
        {"data before fmt only", join({data100, fmt}).Build(), 2, 0, 0},
        {"data before fmt, then after", join({data100, fmt, data200}).Build(), 0, 20, 200},
        {"two data chunks", join({fmt, data200, data100}).Build(), 0, 20, 200},
        {"odd chunk padded", join({junkOdd, fmt, data100}).Build(), 0, 10, 100},
        {"second fmt ignored",
         join({fmt, [] { TRiffBuilder b; b.Fmt(1, 1, 8000, 8); return b.Body; }(), data100}).Build(), 0, 10, 100},
        {"RIFF length ends before data", join({fmt, data100}).Build(4 + 24), 2, 0, 0},
        {"RIFF length cuts data", join({fmt, data100}).Build(4 + 24 + 8 + 16), 0, 4, 100},
        {"RIFF length past the end", join({fmt, data100}).Build(1000000), 0, 10, 100},
        {"truncated data chunk", truncated, 0, 12, 200},
        {"negative length ends walk", join({fmt}).Chunk("junk", {}, 0x80000000u).Raw(data100).Build(), 2, 0, 0},
        {"not WAVE", notWave, 2, 0, 0},
        {"shorter than a header", TBytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A'}, 2, 0, 0},
        {"empty data chunk", join({fmt}).Data({}).Build(), 0, 0, 0},
        {"fmt too short", join({}).Chunk("fmt ", {1, 0, 2, 0, 0x44, 0xAC, 0, 0}).Raw(data100).Build(), 3, 0, 0},
        {"unknown codec", join({}).Chunk("fmt ", [] {
             TBytes b; PutU16(b, 0x1234); PutU16(b, 1); PutU32(b, 44100); PutU32(b, 44100); PutU16(b, 1);
             PutU16(b, 8); PutU16(b, 0); return b; }()).Data({1, 2, 3, 4}).Build(), 3, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TWAVSample s;
        s.Allocate(5);  // a load always starts from an empty sample
        EXPECT_EQ(Load(c.file, s), c.result);
        EXPECT_EQ(s.Length, c.length);
        EXPECT_EQ(s.PlayLength, c.length);
        EXPECT_EQ(s.Data == nullptr, c.length == 0);
        if (c.length > 0) {
            EXPECT_EQ(s.Frames()[0], c.first);
            EXPECT_EQ(s.Frames()[2 * c.length - 1], -(c.first + c.length - 1));
        }
    }
}

// Sampler chunk: loop points, ping-pong type, fine tune, and their scaling to 44100 Hz.
TEST(WaveChunks, SamplerLoopAndFineTune) {
    struct TCase {
        const char* name;
        int rate, frames;
        bool smplFirst;
        int32_t start, end;
        uint32_t type, fraction;
        int32_t loopStart, loopEnd, pingPong, fineTune;
    };
    const int none = TWAVSample::kNoLoopStart, noEnd = TWAVSample::kNoLoopEnd;
    const std::vector<TCase> cases = {
        {"forward loop", 44100, 400, false, 100, 199, 0, 0, 100, 199, 0, 0},
        {"ping-pong, half a semitone", 44100, 400, false, 100, 300, 1, 0x80000000u, 100, 300, 1, 50},
        {"shortest loop", 44100, 400, false, 10, 26, 0, 0, 10, 26, 0, 0},
        {"too short, fine tune kept", 44100, 400, false, 10, 25, 1, 0xFFFFFFFFu, none, noEnd, 0, 99},
        {"before data: loop cleared", 44100, 400, true, 100, 199, 1, 0x40000000u, none, noEnd, 1, 25},
        {"22050 Hz doubled", 22050, 400, false, 100, 199, 0, 0, 200, 398, 0, 0},
        {"22050 Hz end past the last frame", 22050, 400, false, 100, 1000, 0, 0, 200, 799, 0, 0},
        {"negative start ignored", 44100, 400, false, -100, 199, 0, 0, none, noEnd, 0, 0},
        {"start past the end removed", 44100, 400, false, 500, 600, 0, 0, none, noEnd, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRiffBuilder b;
        if (c.smplFirst) b.Smpl(c.start, c.end, c.type, c.fraction);
        b.Fmt(1, 1, c.rate, 16).Data16(std::vector<int16_t>(c.frames, 7));
        if (!c.smplFirst) b.Smpl(c.start, c.end, c.type, c.fraction);
        TWAVSample s;
        ASSERT_EQ(Load(b.Build(), s), 0);
        EXPECT_EQ(s.Length, static_cast<int64_t>(c.frames) * 44100 / c.rate);
        EXPECT_EQ(s.LoopStart, c.loopStart);
        EXPECT_EQ(s.LoopEnd, c.loopEnd);
        EXPECT_EQ(s.LoopLength, static_cast<int32_t>(static_cast<uint32_t>(c.loopEnd) - c.loopStart + 1));
        EXPECT_EQ(s.PingPongLoop, c.pingPong);
        EXPECT_EQ(s.FineTune, c.fineTune);
        EXPECT_FALSE(s.UseLoopPoints);  // loading never switches the loop on
    }
}

// Integer PCM of every width and channel count, converted by our own code.
TEST(WaveConvert, IntegerPcmToStereo16) {
    struct TCase {
        const char* name;
        uint16_t channels, bits;
        TBytes data;
        std::vector<int16_t> expected;  // left, right of each frame
    };
    const std::vector<TCase> cases = {
        {"8-bit mono unsigned", 1, 8, {0, 128, 255}, {-32768, -32768, 0, 0, 32512, 32512}},
        {"8-bit stereo", 2, 8, {1, 254}, {-32512, 32256}},
        {"16-bit mono", 1, 16, Pcm16({-2, 300}), {-2, -2, 300, 300}},
        {"24-bit keeps the top 16 bits", 1, 24, {0xFF, 0x34, 0x12, 0x00, 0x00, 0x80}, {0x1234, 0x1234, -32768, -32768}},
        {"32-bit stereo", 2, 32, {0, 0, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}, {32767, -1}},
        {"3 channels keep the first two", 3, 16, Pcm16({1, 2, 3, 4, 5, 6}), {1, 2, 4, 5}},
        {"a partial frame at the end is dropped", 2, 16, Pcm16({9, 8, 7}), {9, 8}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRiffBuilder b;
        b.Fmt(1, c.channels, 44100, c.bits).Data(c.data);
        TWAVSample s;
        ASSERT_EQ(Load(b.Build(), s), 0);
        ASSERT_EQ(s.Length * 2, static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::vector<int16_t>(s.Frames(), s.Frames() + 2 * s.Length), c.expected);
    }
}

TEST(WaveConvert, BadPcmFormatsFailEmpty) {
    for (auto [channels, bits, align] : {std::tuple{0, 16, 0}, {2, 40, 10}, {2, 16, 3}, {1, 0, 1}}) {
        TBytes fmt;
        PutU16(fmt, 1);
        PutU16(fmt, static_cast<uint16_t>(channels));
        PutU32(fmt, 44100);
        PutU32(fmt, 44100u * align);
        PutU16(fmt, static_cast<uint16_t>(align));
        PutU16(fmt, static_cast<uint16_t>(bits));
        TRiffBuilder b;
        b.Chunk("fmt ", fmt).Data16(Ramp(10, 0));
        TWAVSample s;
        EXPECT_EQ(Load(b.Build(), s), 3) << channels << " " << bits << " " << align;
        EXPECT_EQ(s.Length, 0);
        EXPECT_EQ(s.Data, nullptr);
    }
    TRiffBuilder zeroRate;
    zeroRate.Fmt(1, 2, 0, 16).Data16(Ramp(10, 0));
    TWAVSample s;
    EXPECT_EQ(Load(zeroRate.Build(), s), 3);
    // A rate so low that 44100 Hz would need more frames than a sample may hold.
    TRiffBuilder tiny;
    tiny.Fmt(1, 1, 1, 8).Data(TBytes(20000, 128));
    EXPECT_EQ(Load(tiny.Build(), s), 3);
    EXPECT_EQ(s.Length, 0);
}

TEST(WaveStretch, HermiteValues) {
    // Halfway between 0 and 1000 with neighbours 0 and 0: 562.5, rounded to even.
    const std::vector<int16_t> spike = {0, 0, 1000, -1000, 0, 0, 0, 0};
    std::vector<int16_t> out(16);
    StretchStereo16(spike.data(), out.data(), 4, 8, 0, 8);
    EXPECT_EQ(out[2], 562);
    EXPECT_EQ(out[3], -562);
    // Whole positions are the source frames.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[4 * i], spike[2 * i]) << i;
    // A straight line stays straight, except where the end repeats the last frame.
    std::vector<int16_t> line, lineOut(2 * 30);
    for (int i = 0; i < 10; ++i) line.insert(line.end(), {static_cast<int16_t>(300 * i), 0});
    StretchStereo16(line.data(), lineOut.data(), 10, 30, 0, 30);
    for (int i = 3; i < 24; ++i) EXPECT_EQ(lineOut[2 * i], 100 * i) << i;
    // Overshoot clamps to the 16-bit range.
    const std::vector<int16_t> edge = {-32768, -32768, 32767, 32767, 32767, 32767, -32768, -32768};
    std::vector<int16_t> edgeOut(2 * 16);
    StretchStereo16(edge.data(), edgeOut.data(), 4, 16, 0, 16);
    EXPECT_EQ(*std::max_element(edgeOut.begin(), edgeOut.end()), 32767);
    // A piece of the output (first > 0) equals the same frames of the whole.
    std::vector<int16_t> part(2 * 10);
    StretchStereo16(line.data(), part.data(), 10, 10, 12, 30);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), lineOut.begin() + 24));
}

TEST(WaveFileIO, ResultsForFilesThatCannotBeRead) {
    TTempDir dir;
    TWAVSample s;
    EXPECT_EQ(LoadWAV(dir / "missing.wav", s), 1);
    EXPECT_EQ(LoadWAV(dir.Path.string(), s), 1);
    WriteFile(dir / "empty.wav", {});
    EXPECT_EQ(LoadWAV(dir / "empty.wav", s), 4);
    WriteFile(dir / "ok.wav", Stereo44(3, 5).Build());
    EXPECT_EQ(LoadWAV(dir / "ok.wav", s), 0);
    EXPECT_EQ(s.Length, 3);
    EXPECT_GT(s.FileTime, 0);
}

// ---------------------------------------------------------------------------------------------
// Real files made by sox, decoded by our PCM code or libsndfile.

namespace {

void Sox(const std::string& args) {
    const std::string command = "sox -D -V1 " + args;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The first channel of a file as libsndfile reads it, in 16-bit units.
std::vector<int16_t> Reference(const std::string& path, int* rate = nullptr) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<double> all(static_cast<size_t>(info.frames * info.channels));
    std::vector<int16_t> left;
    sf_readf_double(f, all.data(), info.frames);  // normalised: 1.0 is 16-bit full scale
    sf_close(f);
    for (size_t i = 0; i < all.size(); i += static_cast<size_t>(info.channels))
        left.push_back(static_cast<int16_t>(std::clamp(std::nearbyint(all[i] * 32768), -32768.0, 32767.0)));
    if (rate) *rate = info.samplerate;
    return left;
}

int MaxDifference(const TWAVSample& s, const std::vector<int16_t>& left, size_t frames) {
    int worst = 0;
    for (size_t i = 0; i < frames; ++i) worst = std::max(worst, std::abs(s.Frames()[2 * i] - left[i]));
    return worst;
}

} // namespace

// A file may not make the loader allocate far beyond its own size: rates under 1000 Hz and
// samples longer than 10 minutes at 44100 Hz are refused, at once (before decoding).
TEST(WaveRealFiles, TinyRatesAndOverlongSamplesAreRefusedQuickly) {
    TTempDir dir;
    struct TCase {
        const char* name;
        std::string options;  // sox options, or the name of a seed file
        std::string length;   // sox synth length
        int result;
        int frames;
        TLoadRefusal::TKind refusal;  // what the user is told
    };
    constexpr auto rate = TLoadRefusal::RateTooLow, length = TLoadRefusal::TooLong;
    const std::vector<TCase> cases = {
        {"1 Hz 16-bit (24 KB)", "sox_pcm16_1hz.wav", "", 3, 0, rate},
        {"1 Hz GSM 6.10", "sox_gsm_1hz.wav", "", 3, 0, rate},
        {"1 Hz 64-bit float", "sox_f64_1hz.wav", "", 3, 0, rate},
        {"999 Hz 8-bit", "-r 999 -c 1 -b 8 -e unsigned", "1", 3, 0, rate},
        {"1000 Hz 8-bit", "-r 1000 -c 1 -b 8 -e unsigned", "1", 0, 44100, TLoadRefusal::None},
        {"1000 Hz 8-bit, 10 min 1 s", "-r 1000 -c 1 -b 8 -e unsigned", "601", 3, 0, length},
        {"8000 Hz GSM 6.10, 10 min 1 s", "-r 8000 -c 1 -e gsm-full-rate", "601", 3, 0, length},
        {"800 Hz without channels: broken, not refused", "broken", "", 3, 0, TLoadRefusal::None},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = std::string(PULSARO_WAVE_SEEDS) + "/" + c.options;
        if (c.options[0] == '-') {
            path = dir / "limit.wav";
            Sox("-n " + c.options + " " + path + " synth " + c.length + " sine 0.1");
        } else if (c.options == "broken") {
            path = dir / "broken.wav";
            TRiffBuilder b;
            b.Fmt(1, 0, 800, 16).Data16(Ramp(10, 0));
            WriteFile(path, b.Build());
        }
        TWAVSample s;
        TLoadRefusal refusal;
        refusal.Kind = TLoadRefusal::TooLong;  // overwritten by every load
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(LoadWAV(path, s, &refusal), c.result);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(s.Length, c.frames);
        EXPECT_EQ(refusal.Kind, c.refusal);
        if (c.refusal == TLoadRefusal::RateTooLow) {
            EXPECT_EQ(refusal.Rate, c.name[0] == '9' ? 999 : 1);
        }
    }
}

// Codecs at 44100 Hz: the load must equal the same sound written as 16-bit PCM by sox, within
// what the codec's decoders may differ by. Frames: ADPCM files may end in a partly used block.
TEST(WaveRealFiles, CodecsMatchA16BitReference) {
    TTempDir dir;
    Sox("-n -r 44100 -c 2 -b 16 " + dir / "ref.wav" + " synth 0.25 sine 440 sine 660 gain -3");
    struct TCase {
        const char* name;
        const char* options;
        int tolerance, extraFrames;
    };
    const std::vector<TCase> cases = {
        {"float", "-e floating-point -b 32", 1, 0},
        {"24-bit", "-b 24", 0, 0},
        {"u-law", "-e u-law", 0, 0},
        {"a-law", "-e a-law", 0, 0},
        {"IMA ADPCM", "-e ima-adpcm", 16, 1017},
        {"MS ADPCM", "-e ms-adpcm", 16, 1017},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string coded = dir / "coded.wav", decoded = dir / "decoded.wav";
        Sox(dir / "ref.wav" + " " + c.options + " " + coded);
        Sox(coded + " -e signed -b 16 " + decoded);  // sox's own decode of the coded file
        const std::vector<int16_t> reference = Reference(decoded);
        TWAVSample s;
        ASSERT_EQ(LoadWAV(coded, s), 0);
        ASSERT_GE(static_cast<size_t>(s.Length), reference.size());
        EXPECT_LE(static_cast<size_t>(s.Length), reference.size() + c.extraFrames);
        EXPECT_LE(MaxDifference(s, reference, reference.size()), c.tolerance);
    }
}

TEST(WaveRealFiles, RatesAndWidthsBecome44100Stereo) {
    TTempDir dir;
    struct TCase {
        const char* name;
        std::string options;
        int rate, frames, tolerance;
    };
    // GSM's decoded sound carries noise up to 4 kHz, where the cubic curve and a straight line
    // between frames part further.
    const std::vector<TCase> cases = {
        {"22050 Hz mono 8-bit", "-r 22050 -c 1 -b 8 -e unsigned", 22050, 11025, 200},
        {"48000 Hz stereo 24-bit", "-r 48000 -c 2 -b 24", 48000, 24000, 200},
        {"48000 Hz stereo float", "-r 48000 -c 2 -b 32 -e floating-point", 48000, 24000, 200},
        {"8000 Hz GSM 6.10", "-r 8000 -c 1 -e gsm-full-rate", 8000, 4000, 1000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "rate.wav";
        Sox("-n " + c.options + " " + path + " synth 0.5 sine 300 gain -6");
        int rate = 0;
        const std::vector<int16_t> source = Reference(path, &rate);
        ASSERT_EQ(rate, c.rate);
        TWAVSample s;
        ASSERT_EQ(LoadWAV(path, s), 0);
        const int64_t expected = static_cast<int64_t>(source.size()) * 44100 / c.rate;
        EXPECT_EQ(s.Length, expected);
        EXPECT_NEAR(static_cast<double>(source.size()), c.frames, 480);  // GSM ends in a whole 320-frame block
        // Content: every output frame lies near the straight line between the two source frames
        // around its time (a slow sine bends little between neighbouring frames).
        int worst = 0;
        for (int i = 0; i < s.Length; ++i) {
            const int64_t position = static_cast<int64_t>(i) * c.rate;
            const size_t at = static_cast<size_t>(position / 44100);
            const double x = static_cast<double>(position % 44100) / 44100;
            const int next = at + 1 < source.size() ? source[at + 1] : source[at];
            const double expectedValue = source[at] + x * (next - source[at]);
            worst = std::max(worst, static_cast<int>(std::abs(s.Frames()[2 * i] - expectedValue)));
            ASSERT_EQ(s.Frames()[2 * i], s.Frames()[2 * i + 1]) << i;
        }
        EXPECT_LE(worst, c.tolerance);
    }
}

// More than two channels come as WAVE_FORMAT_EXTENSIBLE: the first two are kept.
TEST(WaveRealFiles, ExtensibleFourChannelsKeepTheFirstTwo) {
    TTempDir dir;
    const std::string path = dir / "quad.wav";
    Sox("-n -r 44100 -c 4 -b 24 " + path + " synth 0.05 sine 200 sine 300 sine 400 sine 500");
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(info.channels, 4);
    std::vector<int> all(static_cast<size_t>(info.frames * 4));
    sf_readf_int(f, all.data(), info.frames);
    sf_close(f);
    TWAVSample s;
    ASSERT_EQ(LoadWAV(path, s), 0);
    ASSERT_EQ(s.Length, info.frames);
    for (int i = 0; i < s.Length; ++i) {
        ASSERT_EQ(s.Frames()[2 * i], all[4 * i] >> 16) << i;  // top 16 bits of the 24
        ASSERT_EQ(s.Frames()[2 * i + 1], all[4 * i + 1] >> 16) << i;
    }
}

TEST(WaveRealFiles, PlainStereo44100PassesUnchanged) {
    TTempDir dir;
    const std::string path = dir / "plain.wav";
    Sox("-n -r 44100 -c 2 -b 16 " + path + " synth 0.1 noise");
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    std::vector<int16_t> all(static_cast<size_t>(info.frames * 2));
    sf_readf_short(f, all.data(), info.frames);
    sf_close(f);
    TWAVSample s;
    ASSERT_EQ(LoadWAV(path, s), 0);
    ASSERT_EQ(s.Length, info.frames);
    EXPECT_TRUE(std::equal(all.begin(), all.end(), s.Frames()));
}

// ---------------------------------------------------------------------------------------------

TEST(SampleOps, GuardFrameRepeatsLoopStart) {
    TWAVSample s;
    s.Allocate(4);
    for (int i = 0; i < 8; ++i) s.Frames()[i] = static_cast<int16_t>(i + 1);
    s.SetLoop(1, 2);
    s.UseLoopPoints = true;
    s.AddGuardFrame();
    ASSERT_GE(s.Data->size(), 20u);
    EXPECT_EQ(s.Frames()[6], 3);  // frame 3 = loop end + 1 now holds frame 1
    EXPECT_EQ(s.Frames()[7], 4);
    EXPECT_EQ(s.Frames()[8], 0);  // the silent frame after the end
    TWAVSample copy;
    copy.TakeOver(s);
    EXPECT_EQ(copy.Data, s.Data);
    EXPECT_EQ(copy.LoopLength, 2);
}
