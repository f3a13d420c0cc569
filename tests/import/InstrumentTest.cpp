/*
 * Builds instrument files in memory, loads them through LoadXIFromMemory or LoadXI, and checks the
 * decoded frames, loop points, reported type and name, and the result codes. Instrument lays out a
 * 298-byte header with the signature at offset 0 and a little-endian 16-bit sample count at 296.
 * It follows this with 40 bytes per sample header, filling only the first, and then the data. Left
 * reads a loaded sample back as one channel. Each table case runs under SCOPED_TRACE so a failure
 * names its case.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/WaveFile.h"
#include "import/Instrument.h"
#include "support/RiffBuilder.h"
#include "support/TempDir.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

// An instrument file with `samples` sample headers; the first one describes `data`.
TBytes Instrument(const TBytes& data, uint8_t type, int32_t loopStart = 0, int32_t loopLength = 0,
                  const std::string& name = "Kick", uint16_t samples = 1, std::optional<int32_t> length = {}) {
    // Zeroed header plus every sample header, so the data appended later starts at 298 + 40 *
    // samples; one sample gives 338 bytes.
    TBytes b(298 + 40 * static_cast<size_t>(samples), 0);
    std::memcpy(b.data(), "Extended Instrument:", 20);
    // The sample count is stored low byte first.
    b[296] = static_cast<uint8_t>(samples);
    b[297] = static_cast<uint8_t>(samples >> 8);
    if (samples > 0) {
        auto put32 = [&](size_t at, int32_t v) {
            for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        };
        // An explicit length lets a case announce more data than follows (1000) or a negative size
        // (-5).
        put32(298, length ? *length : static_cast<int32_t>(data.size()));
        put32(302, loopStart);
        put32(306, loopLength);
        // Offset 14 of the first sample header; the tests treat bit 0x10 as 16-bit data and the
        // low bits as the loop kind.
        b[312] = type;
        // The 22-byte name field is space-padded, and longer names are cut to 22.
        std::memset(b.data() + 316, ' ', 22);
        std::memcpy(b.data() + 316, name.data(), std::min<size_t>(name.size(), 22));
    }
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

int Load(const TBytes& bytes, TWAVSample& s, TXIInfo* info = nullptr) {
    return LoadXIFromMemory(bytes.data(), bytes.size(), s, info);
}

std::vector<int16_t> Left(const TWAVSample& s) {
    std::vector<int16_t> v;
    // Frames() holds interleaved stereo, two values per frame; both halves must match because the
    // file is mono.
    for (int i = 0; i < s.Length; ++i) {
        EXPECT_EQ(s.Frames()[2 * i], s.Frames()[2 * i + 1]);
        v.push_back(s.Frames()[2 * i]);
    }
    return v;
}

} // namespace

TEST(Instrument, DeltaDecoding) {
    struct TCase {
        const char* name;
        TBytes data;
        uint8_t type;
        std::vector<int16_t> expected;
    };
    // The 8-bit case {1, 1, 1} sums to 1, 2, 3 and is scaled by 256. In the wrap case, -128 then
    // -128 - 1 wraps to 127 (32512), and 127 + 127 wraps to -2 (-512). Three 16-bit bytes hold one
    // value, and the odd byte is dropped.
    const std::vector<TCase> cases = {
        {"8-bit", {1, 1, 1}, 0, {256, 512, 768}},
        {"8-bit negative and wrap", {0x80, 0xFF, 0x7F}, 0, {-32768, 32512, -512}},
        {"16-bit", Pcm16({1000, -3000, 0}), 0x10, {1000, -2000, -2000}},
        {"16-bit wrap-around", Pcm16({32767, 1}), 0x10, {32767, -32768}},
        {"16-bit odd byte dropped", TBytes{5, 0, 9}, 0x10, {5}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TWAVSample s;
        TXIInfo info;
        ASSERT_EQ(Load(Instrument(c.data, c.type), s, &info), 0);
        EXPECT_EQ(Left(s), c.expected);
        EXPECT_EQ(s.PlayLength, s.Length);
        EXPECT_EQ(info.Name, "Kick");
    }
}

TEST(Instrument, Loops) {
    struct TCase {
        const char* name;
        uint8_t type;
        int32_t frames, loopStart, loopLength;  // loop in bytes as stored
        int32_t first, last;                    // -1: no loop
        uint8_t typeOut;
    };
    // For 16-bit data the byte values halve: start 200 becomes frame 100, and length 400 becomes
    // 200 frames, ending at 299. A negative start keeps its end (-20 + 40 - 1 = 19) but starts at
    // 0. A dropped loop clears the loop bits from the type and keeps 0x10.
    const std::vector<TCase> cases = {
        {"16-bit bytes halved", 0x11, 400, 200, 400, 100, 299, 0x11},
        {"8-bit ping-pong", 0x02, 100, 10, 20, 10, 29, 0x02},
        {"end cut to the last frame", 0x01, 100, 50, 500, 50, 99, 0x01},
        {"negative start from 0", 0x01, 100, -20, 40, 0, 19, 0x01},
        {"starts beyond the end", 0x01, 100, 150, 20, -1, -1, 0x00},
        {"one frame only", 0x12, 100, 20, 2, -1, -1, 0x10},
        {"loop bits but no loop length", 0x01, 100, 10, 0, -1, -1, 0x00},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 16-bit data takes two bytes per frame.
        const size_t bytes = static_cast<size_t>(c.frames) * ((c.type & 0x10) ? 2 : 1);
        TWAVSample s;
        TXIInfo info;
        ASSERT_EQ(Load(Instrument(TBytes(bytes, 0), c.type, c.loopStart, c.loopLength), s, &info), 0);
        EXPECT_EQ(s.Length, c.frames);
        EXPECT_EQ(s.LoopStart, c.first);
        EXPECT_EQ(s.LoopEnd, c.first < 0 ? TWAVSample::kNoLoopEnd : c.last);
        EXPECT_EQ(info.Type, c.typeOut);
    }
}

// Results 2 leave the sample as it was; a file shorter than it announces loads what it holds.
TEST(Instrument, BadAndShortFiles) {
    TBytes badSignature = Instrument({1, 2}, 0);
    badSignature[0] = 'X';
    TBytes headerCut = Instrument({1, 2}, 0);
    // 320 bytes stops 22 bytes into the first sample header, which needs bytes up to 338.
    headerCut.resize(320);
    struct TCase {
        const char* name;
        TBytes file;
        int result, length;
    };
    const std::vector<TCase> cases = {
        {"no samples", Instrument({}, 0, 0, 0, "", 0), 2, -1},
        {"wrong signature", badSignature, 2, -1},
        {"shorter than the signature", TBytes{'E', 'x'}, 2, -1},
        {"first sample header cut", headerCut, 2, -1},
        {"data shorter than announced", Instrument({1, 1}, 0, 0, 0, "K", 1, 1000), 0, 2},
        {"negative length", Instrument({1, 1}, 0, 0, 0, "K", 1, -5), 0, 0},
        {"data after three headers", Instrument({4}, 0, 0, 0, "K", 3), 0, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TWAVSample s;
        // A 7-frame sample shows whether a failing load left it untouched.
        s.Allocate(7);
        EXPECT_EQ(Load(c.file, s), c.result);
        EXPECT_EQ(s.Length, c.length < 0 ? 7 : c.length);
    }
}

TEST(Instrument, NameAndFileResults) {
    TXIInfo info;
    TWAVSample s;
    // The name ends at the NUL, and the trailing blanks before it are dropped.
    ASSERT_EQ(Load(Instrument({0}, 0, 0, 0, std::string("Bass  \0zz", 9)), s, &info), 0);
    EXPECT_EQ(info.Name, "Bass");
    // Exactly 22 characters fill the field with no padding.
    ASSERT_EQ(Load(Instrument({0}, 0, 0, 0, "Twenty-two chars long!"), s, &info), 0);
    EXPECT_EQ(info.Name, "Twenty-two chars long!");

    TTempDir dir;
    EXPECT_EQ(LoadXI(dir / "missing.xi", s), 1);
    WriteFile(dir / "empty.xi", {});
    EXPECT_EQ(LoadXI(dir / "empty.xi", s), 4);
    // The upper-case extension still loads, and the deltas {2, 2} give 512 and 1024.
    WriteFile(dir / "pad.XI", Instrument({2, 2}, 0x01, 0, 2, "Pad"));
    EXPECT_EQ(LoadXI(dir / "pad.XI", s, &info), 0);
    EXPECT_EQ(Left(s), (std::vector<int16_t>{512, 1024}));
    EXPECT_EQ(info.Type, 0x01);
    EXPECT_GT(s.FileTime, 0);
}
