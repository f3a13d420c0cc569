// Sample files by extension (the preview loader), and the reader the program gives its sample
// effects, which renders a Synthora preset again with its channel's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "../support/RiffBuilder.h"
#include "../support/TempDir.h"
#include "engine/Engine.h"
#include "engine/WaveFile.h"
#include "import/SampleFile.h"
#include "import/Synthora.h"
#include "platform/OutsideLibrary.h"
#include "song/Song.h"
#include "song/UserInterface.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

void Sox(const std::string& args) {
    ASSERT_EQ(std::system(("sox -D -V1 " + args).c_str()), 0) << args;
}

TBytes Stereo44(int frames) {
    std::vector<int16_t> s;
    for (int i = 0; i < frames; ++i) s.insert(s.end(), {static_cast<int16_t>(i + 1), static_cast<int16_t>(-i - 1)});
    TRiffBuilder b;
    b.Fmt(1, 2, 44100, 16).Data16(s);
    return b.Build();
}

bool SameFrames(const TWAVSample& a, const TWAVSample& b) {
    return a.Length == b.Length && a.Data && b.Data &&
           std::memcmp(a.Data->data(), b.Data->data(), static_cast<size_t>(a.ByteSize())) == 0;
}

} // namespace

TEST(SampleFiles, DispatchByExtension) {
    TOutsideLibrary::SetFolder(PULSARO_LIBRARY_DIR);
    TTempDir dir;
    WriteFile(dir / "kick.wav", Stereo44(7));
    WriteFile(dir / "snare.WAV", Stereo44(9));
    Sox("-n -r 22050 -c 1 " + dir / "loop.flac" + " synth 0.1 sine 200");
    TBytes xi(298 + 40 + 3, 0);
    std::memcpy(xi.data(), "Extended Instrument:", 20);
    xi[296] = 1;
    xi[298] = 3;
    WriteFile(dir / "bell.xi", xi);
    fs::copy_file(PULSARO_KIT_DIR "/Clave.px", dir / "clave.px");
    struct TCase {
        std::string name;
        int result, length;  // length -1: some frames
    };
    const std::vector<TCase> cases = {
        {"kick.wav", 0, 7},
        {"kick.px", 0, 7},       // a rendered script's wave file is taken when it exists
        {"kick", 0, 7},          // no extension
        {"snare.wav", 0, 9},     // the extension's case on disk is found
        {"kick.mp4", 0, 7},      // any other extension means the wave file of that name
        {"loop.flac", 0, 4410},  // decoded by libsndfile and resampled
        {"bell.xi", 0, 3},
        {"clave.px", 0, -1},     // no wave file beside it: rendered into the temporary folder
        {PULSARO_DATA_DIR "/Samples/Synthora/TomHit.SYN", 0, -1},
        {"hat.wav", 1, 0},
        {"hat.flac", 1, 0},      // missing: the wave file of that name is tried
        {"pad.syn", 3, 0},       // the renderer cannot load the preset
        {"hat.px", 3, 0},        // nor render the script
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TWAVSample s;
        EXPECT_EQ(LoadSampleFile(c.name[0] == '/' ? c.name : dir / c.name, s), c.result);
        if (c.length < 0)
            EXPECT_GT(s.Length, 1000);
        else
            EXPECT_EQ(s.Length, c.length);
    }
    EXPECT_FALSE(fs::exists(dir / "clave.WAV"));  // the preview leaves the script's folder alone
}

TEST(SampleFiles, ChannelReaderRendersPresetsWithTheChannelsSettings) {
    TOutsideLibrary::SetFolder(PULSARO_LIBRARY_DIR);
    const std::string preset = PULSARO_DATA_DIR "/Samples/Synthora/BassRiff.SYN";
    const TSourceReader read = ChannelSourceReader();
    TSong song;
    TChannel& ch = song.Channel(0);
    struct TCase {
        int32_t note, tempo;
        bool riff;
    };
    const TCase cases[] = {{-1, 120, true}, {60, 120, true}, {-1, 180, true}, {-1, 120, false}};
    std::vector<TWAVSample> rendered(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(i);
        ch.SynthoraNote = c.note;
        ch.RiffTempo = c.tempo;
        ch.UseRiff = c.riff;
        ASSERT_EQ(read(preset, ch, rendered[i]), 0);
        TWAVSample direct;
        TSynthoraRequest request(c.note, c.tempo, c.riff, preset, NullUserInterface());
        ASSERT_EQ(SynthoraImport(preset, direct, request), SynthoraRendered);
        EXPECT_TRUE(SameFrames(rendered[i], direct));
        // Each setting changes the sound.
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(SameFrames(rendered[i], rendered[j])) << j;
    }
    // Other files go through the preview loader.
    TTempDir dir;
    WriteFile(dir / "kick.wav", Stereo44(7));
    TWAVSample wave;
    EXPECT_EQ(read(dir / "kick.px", ch, wave), 0);
    EXPECT_EQ(wave.Length, 7);
    EXPECT_EQ(read(dir / "pad.syn", ch, wave), LoadCannotConvert);
}

TEST(SampleFiles, PreviewReusesTheHeldFile) {
    TTempDir dir;
    WriteFile(dir / "kick.wav", Stereo44(7));
    TSong song;
    TEngine engine(song);
    TSourceCache preview;
    ASSERT_EQ(PreviewSampleFile(engine, preview, dir / "kick.wav"), LoadOk);
    EXPECT_EQ(preview.Sample.Length, 7);
    EXPECT_EQ(preview.FileName, dir / "kick.wav");
    // The same file at the same tempo is played again without reading it: gone from disk, it
    // still plays; at another tempo it is read again and fails.
    fs::remove(dir / "kick.wav");
    EXPECT_EQ(PreviewSampleFile(engine, preview, dir / "kick.wav"), LoadOk);
    EXPECT_EQ(preview.Sample.Length, 7);
    EXPECT_NE(PreviewSampleFile(engine, preview, dir / "kick.wav", 120), LoadOk);
    EXPECT_EQ(preview.FileName, "");
    // A channel's cached sound (its own Synthora note) is never taken for the preview's.
    WriteFile(dir / "snare.wav", Stereo44(9));
    preview.FileName = dir / "snare.wav";
    preview.SynthoraNote = 48;
    preview.RiffTempo = -1;
    preview.Sample.Clear();
    ASSERT_EQ(PreviewSampleFile(engine, preview, dir / "snare.wav"), LoadOk);
    EXPECT_EQ(preview.Sample.Length, 9);
}
