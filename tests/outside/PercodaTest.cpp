// The binding and the result codes of libpcwave.so: which scripts render, which are refused with
// which code, and that a refused or failed render leaves no file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "PercodaLibrary.h"
#include "support/TempDir.h"

using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

// The smallest script expected to render: a version line, one section and one key.
const std::string Good = "percoda 1\n[tone]\nfreq 100\n";

std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// Lists every entry directly inside dir, so a test can see exactly what a render left behind.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// What labels the SCOPED_TRACE, Text is written as the script, and Result is the code the render
// must return.
struct TCase {
    const char* What;
    std::string Text;
    int32_t Result;
};

} // namespace

TEST(PercodaLibrary, ExportsTheEntryByName) {
    TPercodaLibrary lib;
    // dlerror is added to the message so a failed load shows the loader's reason.
    ASSERT_NE(lib.Module, nullptr) << dlerror();
    ASSERT_NE(lib.Render, nullptr);
}

// Each script is written to a fresh folder and rendered; a failure must leave only the script.
TEST(PercodaLibrary, ResultCodesForScripts) {
    // Nine sections, one more than the eight that the "eight sections" case shows are accepted.
    const std::string section9 = Repeat("[noise]\n", 9);
    // Builds "env 0:1 1:1 … 32:1", which has 33 points. Cutting it at its last space leaves the 32
    // points 0..31, the largest count expected to render.
    std::string env33 = "env";
    for (int i = 0; i < 33; ++i) env33 += " " + std::to_string(i) + ":1";
    // A newer version is reported as PercodaTooOld even with sections and keys version 1 lacks,
    // and even when the number overflows any integer. The size limits are exact: the long line is
    // "#" plus 256 characters, 257 in all. The large file is 26 bytes of Good plus 660 lines of
    // 100 bytes, 66026 > 65536, while each of those lines stays under the line limit.
    const TCase cases[] = {
        {"minimal", Good, PercodaDone},
        {"comments, blank lines, CRLF, upper case", "# kit\r\n\r\nPERCODA 1\r\n[ Tone ] # body\r\nFreq 90 40\r\n", PercodaDone},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF" + Good, PercodaDone},
        {"every key", "percoda 1\nlength 300\nlevel -6\ndrive 0.5\nwidth 1\nseed 4294967295\n"
                      "[tone]\nwave triangle\nfreq 200 50\nsweep 80 fast\nphase 90\nmix 2\nenv 0:1 50:0.5 300:0 linear\n"
                      "filter lowpass\ncutoff 5000 500\nfiltersweep 100 linear\nresonance 1\n"
                      "[noise]\nfilter bandpass\ncutoff 3000\n[overtones]\nwave square\nfreq 20000\npartial 0.1 1\npartial 40 0\n"
                      "[click]\nfreq 3000\ndecay 50\nnoise 1\nfilter highpass\ncutoff 20\n", PercodaDone},
        {"eight sections", Repeat("[noise]\n", 8).insert(0, "percoda 1\n"), PercodaDone},
        {"32 envelope points", "percoda 1\n[noise]\n" + env33.substr(0, env33.rfind(' ')) + "\n", PercodaDone},

        {"next version", "percoda 2\n[tone]\nfreq 100\n", PercodaTooOld},
        {"next version with keys it may bring", "percoda 2\n[granular]\ngrains 12\n", PercodaTooOld},
        {"huge version", "percoda 99999999999999999999999\n", PercodaTooOld},

        {"empty", "", PercodaBadScript},
        {"only comments", "# nothing\n\n", PercodaBadScript},
        {"no version line", "[tone]\nfreq 100\n", PercodaBadScript},
        {"version 0", "percoda 0\n[tone]\n", PercodaBadScript},
        {"fractional version", "percoda 1.5\n[tone]\n", PercodaBadScript},
        {"no sections", "percoda 1\nlength 100\n", PercodaBadScript},
        {"unknown section", "percoda 1\n[bell]\n", PercodaBadScript},
        {"unclosed section", "percoda 1\n[tone\n", PercodaBadScript},
        {"unknown key", "percoda 1\n[tone]\nvolume 1\n", PercodaBadScript},
        {"section key in the global part", "percoda 1\nfreq 100\n[tone]\n", PercodaBadScript},
        {"global key in a section", "percoda 1\n[tone]\nlength 100\n", PercodaBadScript},
        {"partial outside overtones", "percoda 1\n[tone]\npartial 2 1\n", PercodaBadScript},
        {"key given twice", "percoda 1\n[tone]\nfreq 100\nfreq 200\n", PercodaBadScript},
        {"missing value", "percoda 1\n[tone]\nfreq\n", PercodaBadScript},
        {"extra value", "percoda 1\n[tone]\nfreq 100 50 20\n", PercodaBadScript},
        {"frequency too low", "percoda 1\n[tone]\nfreq 19.9\n", PercodaBadScript},
        {"frequency too high", "percoda 1\n[tone]\nfreq 100 20001\n", PercodaBadScript},
        {"length over 10 s", "percoda 1\nlength 10000.5\n[tone]\n", PercodaBadScript},
        {"level above -1 dBFS", "percoda 1\nlevel 0\n[tone]\n", PercodaBadScript},
        {"negative mix", "percoda 1\n[tone]\nmix -1\n", PercodaBadScript},
        {"resonance above 1", "percoda 1\n[noise]\nfilter lowpass\nresonance 1.1\n", PercodaBadScript},
        {"seed above 32 bits", "percoda 1\nseed 4294967296\n[tone]\n", PercodaBadScript},
        {"nan", "percoda 1\n[tone]\nfreq nan\n", PercodaBadScript},
        {"infinity", "percoda 1\n[tone]\nfreq inf\n", PercodaBadScript},
        {"exponent", "percoda 1\n[tone]\nfreq 1e3\n", PercodaBadScript},
        {"trailing text in a number", "percoda 1\n[tone]\nfreq 100hz\n", PercodaBadScript},
        {"unknown wave", "percoda 1\n[tone]\nwave saw\n", PercodaBadScript},
        {"unknown filter", "percoda 1\n[noise]\nfilter notch\n", PercodaBadScript},
        {"unknown curve", "percoda 1\n[tone]\nsweep 10 log\n", PercodaBadScript},
        {"envelope going back", "percoda 1\n[tone]\nenv 0:1 50:0.5 40:0\n", PercodaBadScript},
        {"envelope level above 1", "percoda 1\n[tone]\nenv 0:1.5\n", PercodaBadScript},
        {"envelope point without level", "percoda 1\n[tone]\nenv 0:1 50\n", PercodaBadScript},
        {"33 envelope points", "percoda 1\n[noise]\n" + env33 + "\n", PercodaBadScript},
        {"17 partials", "percoda 1\n[overtones]\n" + Repeat("partial 1 1\n", 17), PercodaBadScript},
        {"overtones without partials", "percoda 1\n[overtones]\nfreq 300\n", PercodaBadScript},
        {"nine sections", "percoda 1\n" + section9, PercodaBadScript},
        {"line of 257 characters", Good + "#" + std::string(256, 'x') + "\n", PercodaBadScript},
        {"NUL byte", Good + std::string("# a\0b\n", 6), PercodaBadScript},
        {"larger than 64 KiB", Good + Repeat(std::string(99, ' ') + "\n", 660), PercodaBadScript},
    };
    TPercodaLibrary lib;
    ASSERT_NE(lib.Render, nullptr);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh folder for each case, so Names sees only this case's files.
        TTempDir dir;
        WriteText(dir / "s.px", c.Text);
        EXPECT_EQ(lib(dir / "s.px", dir / "s.WAV"), c.Result);
        // A successful render leaves the script and the wave. Any refusal must leave the script
        // alone, with no partial or temporary file.
        if (c.Result == PercodaDone) {
            EXPECT_EQ(Names(dir.Path), (std::set<std::string>{"s.WAV", "s.px"}));
        } else {
            EXPECT_EQ(Names(dir.Path), std::set<std::string>{"s.px"});
        }
    }
}

TEST(PercodaLibrary, FilesThatCannotBeReadOrWritten) {
    TPercodaLibrary lib;
    ASSERT_NE(lib.Render, nullptr);
    TTempDir dir;
    // A missing script, a folder given as the script and a null script path all give
    // PercodaCannotRead.
    EXPECT_EQ(lib(dir / "missing.px", dir / "missing.WAV"), PercodaCannotRead);
    EXPECT_EQ(lib(dir.Path.string(), dir / "folder.WAV"), PercodaCannotRead);
    EXPECT_EQ(lib.Render(nullptr, (dir / "x.WAV").c_str(), nullptr), PercodaCannotRead);
    // A FIFO with no writer would block a plain open for ever.
    ASSERT_EQ(::mkfifo((dir / "fifo.px").c_str(), 0600), 0);
    // PercodaCannotRead comes back here instead of a hang, so the library must not wait for a
    // writer on the FIFO.
    EXPECT_EQ(lib(dir / "fifo.px", dir / "fifo.WAV"), PercodaCannotRead);
    fs::remove(dir / "fifo.px");
    // Once the FIFO is removed the folder is empty, so none of the failed reads created a wave
    // file.
    EXPECT_EQ(Names(dir.Path), std::set<std::string>{});

    // The wave path names a folder that does not exist, or a non-empty folder the rename cannot
    // replace: the temporary file is gone again.
    WriteText(dir / "s.px", Good);
    // The missing parent folder makes the write fail, not the read.
    EXPECT_EQ(lib(dir / "s.px", dir / "no/such/folder.WAV"), PercodaCannotWrite);
    fs::create_directory(dir / "s.WAV");
    WriteText(dir / "s.WAV/keep", "x");
    EXPECT_EQ(lib(dir / "s.px", dir / "s.WAV"), PercodaCannotWrite);
    // Nothing besides the script and the untouched folder remains after either failed write.
    EXPECT_EQ(Names(dir.Path), (std::set<std::string>{"s.WAV", "s.px"}));
    EXPECT_TRUE(fs::is_directory(dir / "s.WAV"));
}

// The wave file: 44100 Hz 16-bit stereo PCM, as long as the script says, the same bytes on every
// render of the same script, and other noise for another seed.
TEST(PercodaLibrary, WaveFormatLengthAndRepeatability) {
    TPercodaLibrary lib;
    ASSERT_NE(lib.Render, nullptr);
    TTempDir dir;
    struct {
        const char* What;
        std::string Text;
        size_t Frames;
    } const lengths[] = {
        {"length key", "percoda 1\nlength 250\n[noise]\nenv 0:1 900:0\n", 11025},
        {"latest envelope point", "percoda 1\n[noise]\nenv 0:1 100:0\n[tone]\nenv 0:1 300:0\n", 13230},
        {"default", "percoda 1\n[click]\n", 22050},
        {"shortest", "percoda 1\nlength 1\n[tone]\n", 44},
    };
    // Frames are 44.1 per millisecond. The length key wins over a later envelope point: 250 ms
    // gives 11025. Without it, the latest point over all sections sets the length: 300 ms gives
    // 13230. The default is 500 ms, 22050 frames. 1 ms gives 44, the fraction dropped.
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.What);
        WriteText(dir / "len.px", c.Text);
        ASSERT_EQ(lib(dir / "len.px", dir / "len.WAV"), PercodaDone);
        TRendered w;
        ASSERT_TRUE(ReadRendered(dir / "len.WAV", w));
        EXPECT_EQ(w.Rate, 44100);
        EXPECT_EQ(w.Channels, 2);
        EXPECT_EQ(w.Format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(w.Count(), c.Frames);
    }

    const std::string noise = "percoda 1\nlength 200\nwidth 0.5\n[noise]\nfilter bandpass\ncutoff 3000\n";
    TRendered a, b, c;
    WriteText(dir / "n.px", noise);
    // The same script rendered twice must give identical frames even though it is noise.
    ASSERT_EQ(lib(dir / "n.px", dir / "a.WAV"), PercodaDone);
    ASSERT_EQ(lib(dir / "n.px", dir / "b.WAV"), PercodaDone);
    WriteText(dir / "n.px", noise + "seed 2\n");
    // seed written after a section key is refused, because seed belongs to the global part.
    EXPECT_EQ(lib(dir / "n.px", dir / "c.WAV"), PercodaBadScript) << "seed is a global key";
    // substr(10) drops "percoda 1\n", which is 10 characters, so seed lands in the global part
    // before length.
    WriteText(dir / "n.px", "percoda 1\nseed 2\n" + noise.substr(10));
    ASSERT_EQ(lib(dir / "n.px", dir / "c.WAV"), PercodaDone);
    ASSERT_TRUE(ReadRendered(dir / "a.WAV", a) && ReadRendered(dir / "b.WAV", b) && ReadRendered(dir / "c.WAV", c));
    EXPECT_EQ(a.Frames, b.Frames);
    // A different seed must change the noise.
    EXPECT_NE(a.Frames, c.Frames);
}
