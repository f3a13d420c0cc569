/*
 * Tests the preset loader two ways. LoadBytes loads bytes from a scratch file through the handle
 * API and reports the result and the last error. Parsed runs ParsePreset on a builder's bytes in
 * memory and returns the record for field checks. The expected errors are 1 for a missing file, 2
 * for a bad signature or a major version of 1 or 3, and 3 for a file cut anywhere after its
 * nine-byte header.
 */
#include <gtest/gtest.h>

#include "PresetBuilder.h"
#include "support/TempDir.h"
#include "sywave/PresetLoader.h"
#include "sywave/SywavePublic.h"

using namespace sywave;
using namespace sywave::test;

namespace {

struct LoadOutcome {
    int32_t Result;
    uint32_t Error;
};

// Each call has its own temporary folder and handle, so cases share no state. The folder is
// removed on return.
LoadOutcome LoadBytes(const std::vector<uint8_t>& bytes) {
    pulsaro::test::TTempDir dir;
    const std::string path = dir / "p.syn";
    WriteBytes(path, bytes);
    SynthoraHandle h = createPreset();
    const LoadOutcome out{loadPreset(h, path.c_str()), getLastLoadError(h)};
    deletePreset(h);
    return out;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t n) {
    b.resize(n);
    return b;
}

// A parse failure is reported but does not stop the test, which goes on to check the record as
// filled.
PresetRecord Parsed(const PresetBuilder& b) {
    const std::vector<uint8_t> bytes = b.Bytes();
    PresetRecord r;
    const ParseResult res = ParsePreset(bytes.data(), bytes.size(), r);
    EXPECT_EQ(res.Status, ParseStatus::Ok);
    return r;
}

} // namespace

TEST(SywaveLoader, HeaderAndBlockErrors) {
    const std::vector<uint8_t> full = PresetBuilder().Bytes();
    // Revision 0 produces 512 bytes fewer than the default, since that case expects no
    // description.
    ASSERT_EQ(full.size(), 6763u);
    PresetBuilder v3;
    v3.Major = 3;
    PresetBuilder badSig;
    badSig.Signature = "SYNTX";
    PresetBuilder rev0;
    rev0.Revision = 0;
    ASSERT_EQ(rev0.Bytes().size(), 6251u);

    // Files under nine bytes fail with error 0. Cuts from the ninth byte up to one short of the
    // full size give 3. The offsets add up the blocks in order, so 9 + 1143 ends one byte short of
    // the 1144-byte oscillator block.
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        int32_t Result;
        uint32_t Error;
    } cases[] = {
        {"empty", {}, 0, 0},
        {"short signature", Cut(full, 4), 0, 0},
        {"short header", Cut(full, 8), 0, 0},
        {"header only", Cut(full, 9), 0, 3},
        {"bad signature", badSig.Bytes(), 0, 2},
        {"major 3", v3.Bytes(), 0, 2},
        {"inside oscillators", Cut(full, 9 + 1143), 0, 3},
        {"inside envelopes", Cut(full, 9 + 1144 + 3797), 0, 3},
        {"inside sequencer", Cut(full, 9 + 1144 + 3798 + 90 + 94 + 1039), 0, 3},
        {"inside editor bytes", Cut(full, 6763 - 512 - 1), 0, 3},
        {"inside description", Cut(full, 6762), 0, 3},
        {"complete", full, 1, 0},
        {"revision 0 without description", rev0.Bytes(), 1, 0},
    };
    for (const Case& c : cases) {
        const LoadOutcome out = LoadBytes(c.Bytes);
        EXPECT_EQ(out.Result, c.Result) << c.Name;
        EXPECT_EQ(out.Error, c.Error) << c.Name;
    }

    std::vector<uint8_t> longer = full;
    // Trailing 0xAB bytes must not matter, because only the preset's own length is read.
    longer.resize(full.size() + 100, 0xAB);
    EXPECT_EQ(LoadBytes(longer).Result, 1) << "bytes beyond the preset are ignored";
}

TEST(SywaveLoader, MissingFileAndReloadAfterFailure) {
    pulsaro::test::TTempDir dir;
    SynthoraHandle h = createPreset();
    EXPECT_EQ(loadPreset(h, (dir / "missing.syn").c_str()), 0);
    EXPECT_EQ(getLastLoadError(h), 1u);
    TSynthoraPresetInfo info{};
    // After a failed load, both generation and the debug dump return 0.
    EXPECT_EQ(genPreset(h, &info), 0) << "nothing loaded";
    EXPECT_EQ(testPreset(h), 0);

    PresetBuilder().Write(dir / "ok.syn");
    EXPECT_NE(loadPreset(h, (dir / "ok.syn").c_str()), 0);
    EXPECT_EQ(getLastLoadError(h), 0u);
    // Writes a nine-byte header with major version 3, which the loader rejects. Generating
    // afterwards shows that the earlier good load did not survive.
    WriteBytes(dir / "bad.syn", {'S', 'Y', 'N', 'T', 'H', 3, 0, 0, 0});
    EXPECT_EQ(loadPreset(h, (dir / "bad.syn").c_str()), 0);
    EXPECT_EQ(genPreset(h, &info), 0) << "a failed load leaves the loader empty";
    deletePreset(h);
}

TEST(SywaveLoader, LegacyPresetIsRejectedWithTheLegacyError) {
    PresetBuilder old;
    old.Major = 1;
    const LoadOutcome out = LoadBytes(old.Bytes());
    EXPECT_EQ(out.Result, 0);
    EXPECT_EQ(out.Error, 2u);
}

TEST(SywaveLoader, DescriptionAndStoredFields) {
    PresetBuilder b;
    b.Description("Warm pad").Word(rec::Loops, 3).Word(rec::Editor5 + 2, 0x1234);
    const PresetRecord r = Parsed(b);
    EXPECT_STREQ(reinterpret_cast<const char*>(&r.Bytes[rec::Description]), "Warm pad");
    EXPECT_EQ(r.Word(rec::Loops), 3);
    EXPECT_EQ(r.Word(rec::Editor5 + 2), 0x1234);
    // A field the builder never wrote reads 3097, its default.
    EXPECT_EQ(r.Word(rec::Unread1A56), 3097) << "fields not in the file keep their defaults";

    b.Revision = 0;
    const PresetRecord r0 = Parsed(b);
    // At revision 0 the description is not read, so its first byte stays zero although the builder
    // set text.
    EXPECT_EQ(r0.Bytes[rec::Description], 0);
}

TEST(SywaveLoader, FixUps) {
    PresetBuilder b;
    const size_t amp = PresetRecord::EnvBlock(0) + env::Levels;
    const size_t filt = PresetRecord::EnvBlock(2) + env::Levels;
    // Value 1 at amplitude levels 3 and 298 and at filter level 7 must be cleared. Level 299, just
    // past the fixed range, keeps its 1, and the value 2 is left alone.
    b.Word(amp + 2 * 3, 1).Word(amp + 2 * 298, 1).Word(amp + 2 * 299, 1).Word(filt + 2 * 7, 1).Word(amp + 2 * 4, 2);
    // A tempo of 0 becomes 120, and a sequencer Off field of 0 gives SequencerOn 1, while Off 1
    // gives 0.
    b.Word(rec::Tempo, 0);
    b.Seq(seq::Off, 0);
    const PresetRecord r = Parsed(b);
    EXPECT_EQ(r.Word(amp + 2 * 3), 0);
    EXPECT_EQ(r.Word(amp + 2 * 298), 0);
    EXPECT_EQ(r.Word(amp + 2 * 299), 1) << "only the first 299 levels are fixed";
    EXPECT_EQ(r.Word(filt + 2 * 7), 0);
    EXPECT_EQ(r.Word(amp + 2 * 4), 2);
    EXPECT_EQ(r.Word(rec::Tempo), 120);
    EXPECT_EQ(r.Word(rec::SequencerOn), 1);
    b.Seq(seq::Off, 1);
    EXPECT_EQ(Parsed(b).Word(rec::SequencerOn), 0);
}

TEST(SywaveLoader, RevisionConversions) {
    // Each case sets a revision and one field, then reads the converted spot. Below revision 2,
    // gain becomes 100. At 2, the mix is rebuilt from Mix and OldLevel: 80 and 40 give 75, 40 and
    // 80 give 25, equal values give 50, and 0 with -5 gives 100. At 6, oscillator 2's pitch offset
    // gains 4 and oscillator 3's loses 4.
    struct Case {
        const char* Name;
        uint16_t Revision;
        void (*Setup)(PresetBuilder&);
        size_t At;
        int32_t Expected;
    } cases[] = {
        {"filter gain forced below 2", 1, [](PresetBuilder& b) { b.Filter(flt::Gain, 50); }, rec::Filter + flt::Gain, 100},
        {"filter gain kept from 2", 2, [](PresetBuilder& b) { b.Filter(flt::Gain, 50); }, rec::Filter + flt::Gain, 50},
        {"mix from B < A", 2, [](PresetBuilder& b) { b.Fx(fx::Mix, 80).Fx(fx::OldLevel, 40); }, rec::Effects + fx::Mix, 75},
        {"mix from B > A", 2, [](PresetBuilder& b) { b.Fx(fx::Mix, 40).Fx(fx::OldLevel, 80); }, rec::Effects + fx::Mix, 25},
        {"mix from B = A", 2, [](PresetBuilder& b) { b.Fx(fx::Mix, 30).Fx(fx::OldLevel, 30); }, rec::Effects + fx::Mix, 50},
        {"mix from both 0", 2, [](PresetBuilder& b) { b.Fx(fx::Mix, 0).Fx(fx::OldLevel, 0); }, rec::Effects + fx::Mix, 50},
        {"mix from A 0, B < 0", 2, [](PresetBuilder& b) { b.Fx(fx::Mix, 0).Fx(fx::OldLevel, -5); }, rec::Effects + fx::Mix, 100},
        {"mix kept from 3", 3, [](PresetBuilder& b) { b.Fx(fx::Mix, 80).Fx(fx::OldLevel, 40); }, rec::Effects + fx::Mix, 80},
        {"sine drive set below 4", 3, [](PresetBuilder& b) { b.Filter(flt::SineMode, 1); }, rec::Filter + flt::Drive, 3},
        {"sine drive kept when set", 3, [](PresetBuilder& b) { b.Filter(flt::SineMode, 1).Filter(flt::Drive, 9); }, rec::Filter + flt::Drive, 9},
        {"sine drive kept from 4", 4, [](PresetBuilder& b) { b.Filter(flt::SineMode, 1); }, rec::Filter + flt::Drive, 0},
        {"osc 2 detune compensated", 6, [](PresetBuilder& b) { b.Osc(1, osc::PitchOffset, 10); }, PresetRecord::OscBlock(1) + osc::PitchOffset, 14},
        {"osc 3 detune compensated", 6, [](PresetBuilder& b) { b.Osc(2, osc::PitchOffset, 10); }, PresetRecord::OscBlock(2) + osc::PitchOffset, 6},
        {"osc 2 kept from 7", 7, [](PresetBuilder& b) { b.Osc(1, osc::PitchOffset, 10); }, PresetRecord::OscBlock(1) + osc::PitchOffset, 10},
        {"filter word 28 cleared below 15", 14, [](PresetBuilder& b) { b.Filter(flt::Stored28, 7); }, rec::Filter + flt::Stored28, 0},
        {"filter word 28 kept from 15", 15, [](PresetBuilder& b) { b.Filter(flt::Stored28, 7); }, rec::Filter + flt::Stored28, 7},
        {"editor word forced below 15", 14, [](PresetBuilder& b) { b.Word(rec::Editor3, 9); }, rec::Editor3, 2},
        {"editor word kept from 15", 15, [](PresetBuilder& b) { b.Word(rec::Editor3, 9); }, rec::Editor3, 9},
    };
    for (const Case& c : cases) {
        PresetBuilder b;
        b.Revision = c.Revision;
        c.Setup(b);
        EXPECT_EQ(Parsed(b).Word(c.At), c.Expected) << c.Name;
    }

    PresetBuilder b;
    b.Revision = 14;
    // Below revision 15, Editor1's first byte becomes 1 while its second keeps 5, Editor2's first
    // byte is cleared, and eight bytes from Editor4 are set to 100.
    b.Word(rec::Editor1, 0x0505).Word(rec::Editor2, 0x0505);
    const PresetRecord r = Parsed(b);
    EXPECT_EQ(r.Bytes[rec::Editor1], 1);
    EXPECT_EQ(r.Bytes[rec::Editor1 + 1], 5);
    EXPECT_EQ(r.Bytes[rec::Editor2], 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.Bytes[rec::Editor4 + i], 100);
}
