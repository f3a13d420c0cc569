/*
 * Tests the three WAV writers: saving a sample, saving a click-marked sample and the
 * block-by-block writer for rendered audio. Each written file is checked three ways: byte for byte
 * against a layout built with TRiffBuilder or read at fixed offsets, opened with libsndfile, and
 * for samples read back with LoadWAV. WAVCommentText and WAVSoftwareText are process-wide texts
 * that some tests change, so TInfoTexts puts them back afterwards. After each writer test, no
 * dot-prefixed leftover may remain in the directory.
 */
#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "engine/WaveFile.h"
#include "engine/WaveWriter.h"
#include "support/RiffBuilder.h"
#include "support/TempDir.h"

using namespace pulsaro;
using namespace pulsaro::test;

namespace {

// libsndfile's view of a file: frames, channels, rate, and whether it opened at all.
struct TSndInfo {
    bool Valid = false;
    SF_INFO Info{};
};
// The file is closed at once; Info holds whatever sf_open filled in, so it means something only
// when Valid is true.
TSndInfo SndInfo(const std::string& path) {
    TSndInfo r;
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &r.Info);
    r.Valid = f != nullptr;
    if (f) sf_close(f);
    return r;
}

// Builds one INFO subchunk: id, a length that counts the text plus its terminating zero, the text,
// the zero, and a pad byte when the total is odd. Example: "AB" gives 4 + 4 + 3 = 11 bytes, padded
// to 12, while the length field stays 3.
TBytes TextChunk(const std::string& id, const std::string& text) {
    TBytes b;
    PutText(b, id);
    PutU32(b, static_cast<uint32_t>(text.size() + 1));
    PutText(b, text);
    b.push_back(0);
    if (b.size() & 1) b.push_back(0);
    return b;
}

TBytes Concat(std::initializer_list<TBytes> parts) {
    TBytes all;
    for (const TBytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Restores the global INFO texts after a test changes them.
struct TInfoTexts {
    // The globals are read when this is constructed, so it must be declared before a test changes
    // them; the destructor restores them even when an ASSERT leaves the test early.
    std::string Comment = WAVCommentText, Software = WAVSoftwareText;
    ~TInfoTexts() {
        WAVCommentText = Comment;
        WAVSoftwareText = Software;
    }
};

// Scans every byte offset, not only chunk boundaries, and returns npos when the id is absent or
// there are fewer than 4 bytes.
size_t Find(const TBytes& bytes, const char* id) {
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, id, 4) == 0) return i;
    return std::string::npos;
}

// Any entry whose name starts with a dot counts as a leftover temporary file.
bool NoTemporaryFiles(const TTempDir& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir.Path))
        if (e.path().filename().string().front() == '.') return false;
    return true;
}

} // namespace

// The expected file has fmt, data and a LIST chunk holding "INFO" and only the texts that are not
// empty. A null sample must still give a valid file with an empty data chunk.
TEST(SampleWriter, ExactBytes) {
    TTempDir dir;
    TInfoTexts keep;
    TWAVSample s;
    s.Allocate(2);
    const int16_t frames[] = {1, -1, 0x1234, -32768};
    std::memcpy(s.Frames(), frames, sizeof frames);
    struct TCase {
        const char* name;
        const TWAVSample* sample;
        std::string comment, software;
        TBytes data, info;
    };
    // With software empty, only ICMT is written, and "AB" needs a pad byte.
    const std::vector<TCase> cases = {
        {"sample and both texts", &s, "Altered", "Pulsaro", Pcm16({1, -1, 0x1234, -32768}),
         Concat({TextChunk("ICMT", "Altered"), TextChunk("ISFT", "Pulsaro")})},
        {"odd text length padded", &s, "AB", "", Pcm16({1, -1, 0x1234, -32768}), TextChunk("ICMT", "AB")},
        {"no sample, no texts", nullptr, "", "", {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        WAVCommentText = c.comment;
        WAVSoftwareText = c.software;
        const std::string path = dir / "s.wav";
        // Every case writes the same path, so each save also replaces the previous case's file.
        ASSERT_EQ(SaveSampleAsWAV(c.sample, path), 0);
        TRiffBuilder expected;
        TBytes list;
        PutText(list, "INFO");
        list.insert(list.end(), c.info.begin(), c.info.end());
        expected.Fmt(1, 2, 44100, 16).Data(c.data).Chunk("LIST", list);
        EXPECT_EQ(ReadFile(path), expected.Build());
        const TSndInfo info = SndInfo(path);
        ASSERT_TRUE(info.Valid);
        EXPECT_EQ(info.Info.frames, c.sample ? 2 : 0);
        TWAVSample back;
        EXPECT_EQ(LoadWAV(path, back), 0);
        EXPECT_EQ(back.Length, c.sample ? 2 : 0);
    }
    EXPECT_TRUE(NoTemporaryFiles(dir));
}

TEST(SampleWriter, ClickMarkedLayout) {
    TTempDir dir;
    TWAVSample s;
    s.Allocate(3);
    for (int i = 0; i < 6; ++i) s.Frames()[i] = static_cast<int16_t>(-100 - i);
    const std::string path = dir / "c.wav";
    ASSERT_EQ(SaveClickMarkedWAV(s, path), 0);
    const TBytes b = ReadFile(path);
    // 2304 frames before the sample, its 3 frames, then 2304 frames after.
    const uint32_t frames = 2304 + 3 + 2304;
    // RIFF header 12, fmt header 8 plus a 40-byte body, data header 8, then 4 bytes per stereo
    // 16-bit frame.
    ASSERT_EQ(b.size(), 12 + 8 + 40 + 8 + 4 * frames);
    EXPECT_EQ(GetU32(b, 4), b.size() - 8);
    EXPECT_EQ(GetU32(b, 16), 40u);
    EXPECT_EQ(GetU16(b, 20), 1);    // PCM
    EXPECT_EQ(GetU16(b, 22), 2);    // stereo
    EXPECT_EQ(GetU32(b, 24), 44100u);
    EXPECT_EQ(GetU16(b, 34), 16);
    EXPECT_EQ(GetU16(b, 36), 0);    // extra size, then 22 zero bytes
    EXPECT_TRUE(std::all_of(b.begin() + 38, b.begin() + 60, [](uint8_t v) { return v == 0; }));
    EXPECT_EQ(GetU32(b, 64), 4 * frames);
    // Frame f, channel c lies at 68, the start of the data payload, plus 4f + 2c.
    auto value = [&](uint32_t frame, int channel) {
        return static_cast<int16_t>(GetU16(b, 68 + 4 * frame + 2 * channel));
    };
    // The right channel is at full scale in the first 2048 frames and the last 2048, that is from
    // frame 2563 to 4610.
    for (uint32_t f : {0u, 2047u, frames - 2048, frames - 1}) EXPECT_EQ(value(f, 1), 32767) << f;
    // The left channel is silent for 256 frames on each side of the sample: 2048 to 2303 and 2307
    // to 2562.
    for (uint32_t f : {2048u, 2303u, 2307u, 2562u}) EXPECT_EQ(value(f, 0), 0) << f;
    EXPECT_EQ(value(2562, 0), 0);
    EXPECT_EQ(value(2563, 0), 32767);
    // The sample starts at frame 2304: its first value is left there, and its sixth value, -105,
    // is right at 2306.
    EXPECT_EQ(value(2304, 0), -100);
    EXPECT_EQ(value(2306, 1), -105);
    const TSndInfo info = SndInfo(path);
    ASSERT_TRUE(info.Valid);
    EXPECT_EQ(info.Info.frames, frames);
}

// The rendered layout for each depth and channel count; the renderer feeds raw sample bytes.
TEST(RenderWriter, DepthsChannelsAndTrailingChunks) {
    TTempDir dir;
    struct TCase {
        const char* name;
        TRenderedWAVWriter::TDepth depth;
        bool mono, acid;
        size_t dataBytes;
        uint16_t tag, channels, bits;
        int sndFormat;
    };
    // Float 0.24 is written as IEEE float (tag 3); float 16.8 also uses 32 bits but tag 1, so
    // libsndfile reads it as 32-bit PCM.
    const std::vector<TCase> cases = {
        {"16-bit stereo", TRenderedWAVWriter::Depth16Bit, false, true, 4 * 5, 1, 2, 16, SF_FORMAT_PCM_16},
        {"16-bit mono", TRenderedWAVWriter::Depth16Bit, true, false, 2 * 5, 1, 1, 16, SF_FORMAT_PCM_16},
        {"odd byte count padded", TRenderedWAVWriter::Depth16Bit, true, true, 7, 1, 1, 16, SF_FORMAT_PCM_16},
        {"float 0.24", TRenderedWAVWriter::DepthFloat, false, true, 8 * 3, 3, 2, 32, SF_FORMAT_FLOAT},
        {"float 16.8", TRenderedWAVWriter::DepthFloat168, true, false, 4 * 3, 1, 1, 32, SF_FORMAT_PCM_32},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "song.wav");
        TRenderedWAVWriter w;
        // The extension is replaced: "song.mp3" becomes "song.wav".
        ASSERT_EQ(w.Open(dir / "song.mp3", c.depth, c.mono), 0);
        EXPECT_EQ(w.FileName(), dir / "song.wav");
        const TBytes audio(c.dataBytes, 0x11);
        // Fed in two blocks, as the renderer does block by block.
        ASSERT_EQ(w.WriteBlock(audio.data(), 3), 0);
        ASSERT_EQ(w.WriteBlock(audio.data() + 3, audio.size() - 3), 0);
        EXPECT_EQ(w.DataBytes(), c.dataBytes);
        EXPECT_FALSE(std::filesystem::exists(dir / "song.wav"));  // not under its name before Finish
        TRenderedWAVWriter::TAcid acid{16, 4, 3};
        // With an empty title, INAM takes the project file's name without folder or extension:
        // "/projects/My Song.qxp" gives "My Song".
        ASSERT_EQ(w.Finish("", "/projects/My Song.qxp", c.acid ? &acid : nullptr), 0);

        const TBytes b = ReadFile(dir / "song.wav");
        EXPECT_EQ(GetU32(b, 4), b.size() - 8);
        EXPECT_EQ(GetU32(b, 16), 16u);
        EXPECT_EQ(GetU16(b, 20), c.tag);
        EXPECT_EQ(GetU16(b, 22), c.channels);
        EXPECT_EQ(GetU16(b, 32), c.channels * c.bits / 8);
        EXPECT_EQ(GetU16(b, 34), c.bits);
        EXPECT_EQ(GetU32(b, 40), c.dataBytes);  // the pad is not counted
        // LIST follows the 44-byte header and the data, plus one pad byte when the data count is
        // odd: 7 bytes put it at 52.
        const size_t list = 44 + c.dataBytes + (c.dataBytes & 1);
        if (c.dataBytes & 1) {
            EXPECT_EQ(b[44 + c.dataBytes], 0);
        }
        ASSERT_EQ(Find(b, "LIST"), list);
        const TBytes info = Concat({TextChunk("ICMT", WAVRenderCommentText), TextChunk("INAM", "My Song"),
                                    TextChunk("ISFT", "Pulsaro")});
        // The LIST length counts the 4 bytes of "INFO" plus every subchunk.
        EXPECT_EQ(GetU32(b, list + 4), 4 + info.size());
        EXPECT_EQ(TBytes(b.begin() + static_cast<long>(list) + 12, b.begin() + static_cast<long>(list + 12 + info.size())),
                  info);
        const size_t acidAt = list + 12 + info.size();
        if (c.acid) {
            // The acid chunk is an 8-byte header plus 24 bytes of payload.
            ASSERT_EQ(b.size(), acidAt + 32);
            TBytes expected;
            PutText(expected, "acid");
            for (uint32_t v : {24u, 0u, 0u, 0u, 12u}) PutU32(expected, v);  // length, flags, root+0, 0.0, beats
            PutU16(expected, 4);  // beats per pattern = 16 / 4
            PutU16(expected, 4);  // repeat block
            PutU32(expected, 0);  // tempo 0.0
            EXPECT_EQ(TBytes(b.begin() + static_cast<long>(acidAt), b.end()), expected);
        } else {
            EXPECT_EQ(b.size(), acidAt);
        }
        const TSndInfo sf = SndInfo(dir / "song.wav");
        ASSERT_TRUE(sf.Valid);
        EXPECT_EQ(sf.Info.channels, c.channels);
        EXPECT_EQ(sf.Info.format & SF_FORMAT_SUBMASK, c.sndFormat);
        // Frames are data bytes divided by the block size; for 7 bytes of mono 16-bit, that gives
        // 3 frames and the odd byte is left over.
        EXPECT_EQ(sf.Info.frames, static_cast<sf_count_t>(c.dataBytes / (c.channels * c.bits / 8)));
    }
    EXPECT_TRUE(NoTemporaryFiles(dir));
}

TEST(RenderWriter, TitleNamesTheFile) {
    TTempDir dir;
    TRenderedWAVWriter w;
    // A name with no extension gets ".wav" appended.
    ASSERT_EQ(w.Open(dir / "t", TRenderedWAVWriter::Depth16Bit, false), 0);
    ASSERT_EQ(w.Finish("Night Drive", "x.qxp", nullptr), 0);
    const TBytes b = ReadFile(dir / "t.wav");
    const size_t inam = Find(b, "INAM");
    ASSERT_NE(inam, std::string::npos);
    // "Night Drive" has 11 characters, so 8 + 12 gives 20 bytes and no pad.
    EXPECT_EQ(TBytes(b.begin() + static_cast<long>(inam), b.begin() + static_cast<long>(inam) + 20),
              TextChunk("INAM", "Night Drive"));
}

// A writer that cannot create its file reports the system's error and leaves nothing behind; a
// cancelled or failed write never replaces an existing file.
TEST(WaveWriters, FailuresLeaveTargetsAlone) {
    TTempDir dir;
    std::string error;
    TWAVSample s;
    s.Allocate(10);
    // A missing folder yields ENOENT, and the error text names the file.
    EXPECT_EQ(SaveSampleAsWAV(&s, dir / "no/such/folder/a.wav", &error), ENOENT);
    EXPECT_NE(error.find("a.wav"), std::string::npos);
    EXPECT_EQ(SaveClickMarkedWAV(s, dir / "no/c.wav", &error), ENOENT);
    TRenderedWAVWriter r;
    EXPECT_EQ(r.Open(dir / "no/r.wav", TRenderedWAVWriter::Depth16Bit, false), ENOENT);
    EXPECT_FALSE(r.ErrorText().empty());

    const std::string existing = dir / "keep.wav";
    WriteFile(existing, {'o', 'l', 'd'});
    {
        TRenderedWAVWriter w;
        ASSERT_EQ(w.Open(existing, TRenderedWAVWriter::DepthFloat, false), 0);
        w.WriteBlock("abcd", 4);
        w.Cancel();
    }
    {
        TRenderedWAVWriter w;  // destroyed without Finish: same as Cancel
        ASSERT_EQ(w.Open(existing, TRenderedWAVWriter::DepthFloat, false), 0);
    }
    // Neither aborted writer touched the original three bytes.
    EXPECT_EQ(ReadFile(existing), (TBytes{'o', 'l', 'd'}));
    EXPECT_TRUE(NoTemporaryFiles(dir));

    // An existing file is replaced by a complete one, with the usual permissions.
    ASSERT_EQ(SaveSampleAsWAV(&s, existing), 0);
    // 44 for the headers, 40 bytes for 10 stereo frames, 12 for the LIST header and "INFO", then
    // the two text subchunks.
    EXPECT_EQ(ReadFile(existing).size(),
              44 + 40 + 12 + TextChunk("ICMT", WAVCommentText).size() + TextChunk("ISFT", WAVSoftwareText).size());
    struct stat st {};
    ASSERT_EQ(::stat(existing.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IRGRP, 0u);
}
