/*
 * Exercises the project file layer. Saving replaces a file whole or not at all, loading fails
 * without touching the song, sample names are stored relative to the samples folder and searched
 * for when moved, and OpenFile routes by file type, including zipped projects unpacked into a
 * temporary folder. Each test works in its own TempDir. Projects are built as bytes by
 * TProjectBuilder, and results are checked through return codes and the messages and hints that
 * TRecordingUI records. The zip tests point TMPDIR at the test folder so TemporaryFolder lands
 * inside it, and they must unset it at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/TempFolder.h"
#include "song/OpenFile.h"
#include "song/ProjectFile.h"
#include "song/ProjectFormat.h"
#include "song/SampleSearch.h"
#include "song/Song.h"
#include "support/ProjectBuilder.h"
#include "support/RecordingUI.h"
#include "support/TempDir.h"

using namespace pulsaro;
using test::TProjectBuilder;
namespace fs = std::filesystem;

namespace {

// Touch writes a one-byte file, creating its parent folders first, so a test can plant a sample
// exactly where a search should or should not find it.
struct TempDir : test::TTempDir {
    void Touch(const std::string& name) const {
        fs::create_directories((Path / name).parent_path());
        std::ofstream(Path / name) << "x";
    }
};

// Reads the whole file as bytes so two saves can be compared exactly; a file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A project whose channel 0 names one sample file.
TProjectBuilder SongWithSample(const std::string& stored) {
    // The SampleRecord cases expect 0x445566 as channel 0's color whenever the sample is kept, and
    // the text record holds the stored sample name under test.
    TProjectBuilder b;
    b.Version("2.1.1").Word(64, 0).Dword(128, 0x445566).Text(196, stored).Byte(19, 1);
    return b;
}

// Every poll of SearchCancelled answers true, so a search stops at its first check and returns
// empty.
struct TCancellingUI : test::TRecordingUI {
    bool SearchCancelled() override { return true; }
};

} // namespace

TEST(ProjectSave, FailureLeavesNoTraceAndKeepsTheOldFile) {
    TempDir dir;
    TSong song;
    song.Title = "First";
    const std::string file = dir / "song.qxp";
    // The first save gives a known file whose bytes and permissions the failed saves below must
    // not change.
    ASSERT_EQ(SaveProject(song, file), ProjectSaved);
    ::chmod(file.c_str(), 0640);
    const std::string first = ReadAll(file);

    song.Title = "Second";
    song.Modified = true;
    // The name is taken by a folder: the write fails, nothing is left behind.
    fs::create_directory(dir / "taken.qxp");
    // A folder of that name and a missing parent folder both fail as ProjectCannotCreate.
    EXPECT_EQ(SaveProject(song, dir / "taken.qxp"), ProjectCannotCreate);
    EXPECT_EQ(SaveProject(song, dir / "no/such/folder/x.qxp"), ProjectCannotCreate);
    // Modified stays set, since nothing was written.
    EXPECT_TRUE(song.Modified);
    EXPECT_EQ(ReadAll(file), first);

    // Replacing keeps the old file's permissions.
    ASSERT_EQ(SaveProject(song, file), ProjectSaved);
    // The 0640 set by chmod must survive the replacing save rather than falling back to default
    // permissions.
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.Path)) ++entries;
    // Exactly two entries: any temporary file from the failed or successful saves would raise the
    // count.
    EXPECT_EQ(entries, 2);  // song.qxp and the folder, no temporary files
    TSong back;
    ASSERT_EQ(LoadProject(back, file), ProjectLoaded);
    EXPECT_EQ(back.Title, "Second");
}

TEST(ProjectLoad, MissingOrUnreadableFiles) {
    TempDir dir;
    TSong song;
    song.Title = "Kept";
    EXPECT_EQ(LoadProject(song, dir / "none.qxp"), ProjectCannotOpen);
    // Opening a folder fails like a missing file, and the song's title shows it was left as it
    // was.
    EXPECT_EQ(LoadProject(song, dir.Path.string()), ProjectCannotOpen);  // a folder
    EXPECT_EQ(song.Title, "Kept");
}

TEST(SampleNames, ResolveAndStore) {
    TSampleSearch s;
    s.SamplesFolder = "/opt/pulsaro/Samples";
    // Backslashes become slashes, and a name starting with a separator is taken relative to
    // SamplesFolder; a relative name is returned unchanged.
    EXPECT_EQ(s.Resolve("\\Kits\\Club\\kick.wav"), "/opt/pulsaro/Samples/Kits/Club/kick.wav");
    EXPECT_EQ(s.Resolve("/Kits/kick.wav"), "/opt/pulsaro/Samples/Kits/kick.wav");
    EXPECT_EQ(s.Resolve("relative/kick.wav"), "relative/kick.wav");
    EXPECT_EQ(s.StoredName("/opt/pulsaro/Samples/Kits/kick.wav"), "/Kits/kick.wav");
    // A path with ".." is stored whole, even though its text begins with the samples folder.
    EXPECT_EQ(s.StoredName("/opt/pulsaro/Samples/../other/kick.wav"), "/opt/pulsaro/Samples/../other/kick.wav");
    EXPECT_EQ(s.StoredName("/home/me/kick.wav"), "/home/me/kick.wav");
    // The base name is cut at either kind of separator, and its case is kept.
    EXPECT_EQ(SampleBaseName("C:\\Music\\Snare.WAV"), "Snare.WAV");
    EXPECT_EQ(SampleBaseName("/a/b/hat.wav"), "hat.wav");
}

// An absolute name outside the samples folder is neither shortened on store nor rebased on
// resolve.
TEST(SampleNames, AbsolutePathOutsideTheSamplesFolderSurvives) {
    TempDir dir;
    dir.Touch("elsewhere/hat.wav");
    TSampleSearch s;
    s.SamplesFolder = dir / "Samples";
    const std::string hat = dir / "elsewhere/hat.wav";
    EXPECT_EQ(s.StoredName(hat), hat);
    EXPECT_EQ(s.Resolve(hat), hat);
}

TEST(SampleSearch, FindsMovedSamplesInOrder) {
    TempDir dir;
    dir.Touch("Samples/Kits/Deep/Inner/Snare.wav");
    dir.Touch("Samples/Kits/kick.wav");
    dir.Touch("project/hat.wav");
    dir.Touch("Other/hat.wav");
    TSampleSearch s;
    s.SamplesFolder = dir / "Samples";
    s.SearchFolders = {dir / "Samples", dir / "Other"};
    test::TRecordingUI ui;

    // Existing under the samples folder: no search.
    EXPECT_EQ(s.Find("\\Kits\\kick.wav", dir / "project", ui), dir / "Samples/Kits/kick.wav");
    EXPECT_TRUE(ui.Hints.empty());
    // Moved: the project's folder comes before the search folders.
    EXPECT_EQ(s.Find("C:\\Old\\hat.wav", dir / "project", ui), dir / "project/hat.wav");
    EXPECT_EQ(s.LastFoundFolder, dir / "project");
    ASSERT_FALSE(ui.Hints.empty());
    // The first 18 characters of the hint name the file being located.
    EXPECT_EQ(ui.Hints.back().substr(0, 18), "Locating: hat.wav.");
    // Deep in a search folder, whatever the case of the name.
    EXPECT_EQ(s.Find("D:\\x\\SNARE.WAV", "", ui), dir / "Samples/Kits/Deep/Inner/Snare.wav");
    EXPECT_EQ(s.LastFoundFolder, dir / "Samples/Kits/Deep/Inner");
    // The last found folder is searched first.
    dir.Touch("Samples/Kits/Deep/Inner/hat.wav");
    // project/hat.wav also exists, so finding the copy in Deep/Inner proves the remembered folder
    // is tried first.
    EXPECT_EQ(s.Find("hat.wav", dir / "project", ui), dir / "Samples/Kits/Deep/Inner/hat.wav");
    // Not found: empty, and the remembered folder is forgotten.
    EXPECT_EQ(s.Find("gone.wav", dir / "project", ui), "");
    EXPECT_EQ(s.LastFoundFolder, "");
    // Escape stops the search.
    TCancellingUI cancel;
    // With cancellation the same name that was found above now gives an empty result.
    EXPECT_EQ(s.Find("D:\\x\\SNARE.WAV", "", cancel), "");
}

TEST(SampleSearch, SymbolicLinkLoopsEnd) {
    TempDir dir;
    fs::create_directories(dir.Path / "Samples/a");
    // Samples/a/loop points back at Samples, so a walk that follows links without remembering
    // folders would never end.
    fs::create_directory_symlink(dir.Path / "Samples", dir.Path / "Samples/a/loop");
    TSampleSearch s;
    s.SearchFolders = {dir / "Samples"};
    test::TRecordingUI ui;
    EXPECT_EQ(s.Find("none.wav", "", ui), "");
}

TEST(ProjectLoad, SampleRecord) {
    TempDir dir;
    dir.Touch("Samples/Kits/kick.wav");
    dir.Touch("broken.wav");
    TSampleSearch search;
    search.SamplesFolder = dir / "Samples";
    int calls = 0;
    TProjectLoadOptions options;
    options.Search = &search;
    // The stub loader counts its calls, reports a failure for any path containing "broken", and
    // otherwise allocates 10 frames with loop points set.
    options.LoadSample = [&](TSong&, TChannel& c, const std::string& path) {
        ++calls;
        if (path.find("broken") != std::string::npos) return 2;
        c.Sample.Allocate(10);
        c.Sample.SetLoop(0, 9);
        return 0;
    };
    struct Case {
        const char* stored;
        TProjectLoadOptions options;
        std::string file;
        int32_t color;
        bool loop;
    };
    // keep keeps missing or unloadable samples; noLoader has no loader at all.
    TProjectLoadOptions keep = options;
    keep.KeepMissingSamples = true;
    TProjectLoadOptions noLoader = options;
    noLoader.LoadSample = nullptr;
    const std::string broken = dir / "broken.wav";
    // A missing or unloadable sample clears the file name and takes kMissingSampleColor unless
    // KeepMissingSamples is set; without a loader, a found file is named but has no loop points.
    const Case cases[] = {
        {"\\Kits\\kick.wav", options, "/Kits/kick.wav", 0x445566, true},
        {"\\Kits\\missing.wav", options, "", qxp::kMissingSampleColor, false},
        {broken.c_str(), options, broken, qxp::kMissingSampleColor, false},  // exists but unreadable
        {"\\Kits\\missing.wav", keep, "/Kits/missing.wav", 0x445566, true},
        {broken.c_str(), keep, broken, 0x445566, true},
        {"\\Kits\\kick.wav", noLoader, "/Kits/kick.wav", 0x445566, false},
        {"\\Kits\\missing.wav", noLoader, "", qxp::kMissingSampleColor, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TSong song;
        const auto bytes = SongWithSample(c.stored).Bytes();
        // The project's folder is passed as the test folder, which is where broken.wav lies.
        ASSERT_EQ(LoadProjectData(song, bytes.data(), bytes.size(), c.options, dir.Path.string()), ProjectLoaded);
        EXPECT_EQ(song.Channel(0).SampleFile, c.file);
        EXPECT_EQ(song.Channel(0).Color, c.color);
        EXPECT_EQ(song.Channel(0).Sample.UseLoopPoints, c.loop);
    }
    // Three calls: kick.wav and broken.wav with options, and broken.wav with keep; the other cases
    // have no file on disk or no loader.
    EXPECT_EQ(calls, 3);
}

TEST(OpenFile, DispatchAndZippedProjects) {
    TempDir dir;
    ::setenv("TMPDIR", dir.Path.c_str(), 1);  // the temporary folder of this test alone
    test::TRecordingUI ui;
    TSong song;
    song.UI = &ui;
    TOpenOptions options;

    EXPECT_EQ(OpenFile(song, dir / "none.qxp", options), OpenMissing);
    EXPECT_EQ(ui.Messages.back(), "Error|The file doesn't exist or has been moved.");
    dir.Touch("grid.ZGR");
    // A .ZGR file is recognised but reported as not available rather than parsed.
    EXPECT_EQ(OpenFile(song, dir / "grid.ZGR", options), OpenNotAvailable);
    dir.Touch("bad.qxp");
    // A one-byte .qxp is refused as corrupt, with a message in the recorded format.
    EXPECT_EQ(OpenFile(song, dir / "bad.qxp", options), ProjectCorrupt);
    EXPECT_EQ(ui.Messages.back(), "Error|Error while reading the QXP file\rwhich may be corrupted.");

    // An archive whose entries try to leave the temporary folder.
    TProjectBuilder b;
    b.Version("2.1.1").Text(194, "Zipped").Word(64, 0).Text(196, "kick.wav").Dword(129, 1u << 16 | 2);
    const auto project = b.Bytes();
    const std::string zipName = dir / "package.zip";
    int error = 0;
    zip_t* z = zip_open(zipName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    // zip_source_buffer is given 0 for freeing, so the buffers must stay alive until zip_close
    // reads them; wave and project outlive it.
    auto add = [&](const char* name, const void* data, size_t size) {
        zip_source_t* src = zip_source_buffer(z, data, size, 0);
        ASSERT_GE(zip_file_add(z, name, src, ZIP_FL_OVERWRITE), 0);
    };
    const char wave[] = "RIFF";
    // Entry names with ".." or a leading slash would point outside the temporary folder if used as
    // they stand.
    add("../../escaped.wav", wave, 4);
    add("/etc/absolute.wav", wave, 4);
    add("folder/kick.wav", wave, 4);
    add("songs/b-song.qxp", project.data(), project.size());
    // Two project entries: the test expects the one at the archive root, a-song.QXP, to be opened.
    add("a-song.QXP", project.data(), project.size());
    ASSERT_EQ(zip_close(z), 0);
    const fs::path temp = TemporaryFolder();
    ASSERT_EQ(temp.parent_path(), dir.Path);
    // A file left from an earlier unpack, which opening the archive must remove.
    std::ofstream(temp / "stale.txt") << "x";

    std::string loaded;
    ASSERT_EQ(OpenFile(song, zipName, options, &loaded), ProjectLoaded);
    EXPECT_EQ(loaded, (temp / "a-song.QXP").string());
    EXPECT_EQ(song.Title, "Zipped");
    // The sample was found beside the extracted project.
    EXPECT_EQ(song.Channel(0).SampleFile, (temp / "kick.wav").string());
    // Entries are unpacked under their base names, so the escaping and absolute ones land inside
    // the temporary folder.
    EXPECT_TRUE(fs::exists(temp / "escaped.wav"));
    EXPECT_TRUE(fs::exists(temp / "absolute.wav"));
    EXPECT_FALSE(fs::exists(temp / "stale.txt"));
    // Nothing may appear in the test folder or its parent.
    EXPECT_FALSE(fs::exists(dir.Path / "escaped.wav"));
    EXPECT_FALSE(fs::exists(dir.Path.parent_path() / "escaped.wav"));
    EXPECT_EQ(ui.Hints.back(), "Loop loaded... (3 bars)");

    // An archive without a project.
    z = zip_open(zipName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    add("kick.wav", wave, 4);
    ASSERT_EQ(zip_close(z), 0);
    // An archive with no .qxp entry gets its own result and message.
    EXPECT_EQ(OpenFile(song, zipName, options), OpenNoProjectInZip);
    EXPECT_EQ(ui.Messages.back(), "Error|Couldn't find any QXP file in this zipped archive.");
    // Not a zip at all: silent.
    const size_t messages = ui.Messages.size();
    dir.Touch("fake.zip");
    // A file named .zip that is not an archive fails without adding a message.
    EXPECT_EQ(OpenFile(song, dir / "fake.zip", options), OpenZipFailed);
    EXPECT_EQ(ui.Messages.size(), messages);
    ::unsetenv("TMPDIR");
}

// Names that are no project file say what is wrong, and a huge file is refused before any of it
// is read (a sparse file of 3 GB would otherwise be read whole).
TEST(OpenFile, WhatIsNotAProjectSaysWhy) {
    TempDir dir;
    test::TRecordingUI ui;
    fs::create_directory(dir.Path / "folder.qxp");
    // A folder and a FIFO both carry a project's name but are not regular files.
    ASSERT_EQ(::mkfifo((dir.Path / "pipe.qxp").c_str(), 0600), 0);
    // resize_file makes sparse files: 3 GiB, and one byte over kMaxProjectBytes, which the message
    // puts at 256 MB.
    for (const auto& [name, size] : {std::pair{"huge.qxp", uint64_t{3} << 30}, {"just-over.qxp", kMaxProjectBytes + 1}}) {
        std::ofstream(dir.Path / name) << "QXhd";
        fs::resize_file(dir.Path / name, size);
    }
    const std::string folder = dir / "folder.qxp", pipe = dir / "pipe.qxp";
    const struct {
        std::string file;
        int result;
        std::string message;
    } cases[] = {
        {folder, OpenNotAFile, "Error|" + folder + " is not a file."},
        {pipe, OpenNotAFile, "Error|" + pipe + " is not a file."},
        {dir / "missing.qxp", OpenMissing, "Error|The file doesn't exist or has been moved."},
        {dir / "huge.qxp", ProjectTooLarge, "Error|The file is too large to be a QXP file (over 256 MB)."},
        {dir / "just-over.qxp", ProjectTooLarge, "Error|The file is too large to be a QXP file (over 256 MB)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TSong song;
        song.UI = &ui;
        song.Title = "kept";
        // Default options; each case must leave the song's title as it was.
        EXPECT_EQ(OpenFile(song, c.file, {}), c.result);
        ASSERT_FALSE(ui.Messages.empty());
        EXPECT_EQ(ui.Messages.back(), c.message);
        EXPECT_EQ(song.Title, "kept");
    }
}

// Values that the sample loader and the engine use are in range as soon as they are read: the
// root note record comes before the sample record, and a stereo delay out of range must not
// shape the sample differently from what the song holds after saving.
TEST(ProjectLoad, ValuesAreClampedBeforeTheSampleLoaderSeesThem) {
    TempDir dir;
    dir.Touch("kick.wav");
    const struct {
        const char* name;
        uint8_t record;
        uint32_t value;
        int32_t TChannel::*field;
        int32_t expected;
    } cases[] = {
        {"stereo delay 0xFF00", qxp::RecStereoDelay, 0xFF00, &TChannel::StereoDelay, 4096},
        {"pre-amp 0xFFFF", qxp::RecPreAmp, 0xFFFF, &TChannel::PreAmp, 256},
        {"decay 0xFFFF", qxp::RecDecay, 0xFFFF, &TChannel::Decay, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TProjectBuilder b;
        // The root note record holds 0x7FFFFFFF and comes before the sample record; the loader
        // must already see 127.
        b.Version("2.1.1").Word(64, 0).Dword(qxp::RecRootNote, 0x7FFFFFFF).Word(c.record, uint16_t(c.value));
        b.Text(qxp::RecSampleFile, dir / "kick.wav");
        int32_t seen = -1, seenRoot = -1, seenCents = 0;
        TProjectLoadOptions options;
        // The stub captures the field, the root note and the root cents at the moment the sample
        // loads.
        options.LoadSample = [&](TSong&, TChannel& channel, const std::string&) {
            seen = channel.*c.field;
            seenRoot = channel.Sample.RootNote;
            channel.UpdateRootCents();  // what the channel loader does: overflowed before
            seenCents = channel.RootCents;
            channel.Sample.Allocate(4);
            return 0;
        };
        TSong song;
        const auto bytes = b.Bytes();
        ASSERT_EQ(LoadProjectData(song, bytes.data(), bytes.size(), options, dir.Path.string()), ProjectLoaded);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(seenRoot, 127);
        // 127 gives 12700 root cents, showing the root note was in range before UpdateRootCents
        // ran.
        EXPECT_EQ(seenCents, 12700);
        // The song keeps the same value the loader saw, so a save writes what shaped the sample.
        EXPECT_EQ(song.Channel(0).*c.field, c.expected);
    }
}

// A zip bomb is refused before anything is written: 20 MiB of zeros packed into a few KiB.
TEST(OpenFile, AZipBombIsRefused) {
    TempDir dir;
    ::setenv("TMPDIR", dir.Path.c_str(), 1);
    test::TRecordingUI ui;
    TSong song;
    song.UI = &ui;
    const std::string zipName = dir / "bomb.zip";
    // 20 << 20 is 20,971,520 zero bytes.
    const std::vector<char> zeros(20 << 20, 0);
    const auto project = TProjectBuilder().Version("2.1.1").Bytes();
    int error = 0;
    zip_t* z = zip_open(zipName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    ASSERT_GE(zip_file_add(z, "song.qxp", zip_source_buffer(z, project.data(), project.size(), 0), 0), 0);
    ASSERT_GE(zip_file_add(z, "zeros.wav", zip_source_buffer(z, zeros.data(), zeros.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    // The archive must stay under 1 MiB on disk, so the refusal rests on the unpacked size, not on
    // the file's size.
    ASSERT_LT(fs::file_size(zipName), 1u << 20);
    EXPECT_EQ(OpenFile(song, zipName, {}), OpenZipFailed);
    ASSERT_FALSE(ui.Messages.empty());
    // The message must name the unpacked size of 20 MB.
    EXPECT_NE(ui.Messages.back().find("would unpack to 20 MB"), std::string::npos) << ui.Messages.back();
    // Nothing, not even the small project, was written before the refusal.
    EXPECT_TRUE(fs::is_empty(TemporaryFolder()));
    ::unsetenv("TMPDIR");
}
