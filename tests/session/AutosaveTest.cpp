// The autosave's recovery files: what start-up offers, what a clean end and a save leave, and
// copies that crash side by side.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "session/Autosave.h"
#include "song/ProjectFile.h"
#include "song/Song.h"

using namespace pulsaro;
using namespace pulsaro::test;
namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Ids(const std::vector<TRecovery>& found) {
    std::vector<std::string> ids;
    for (const TRecovery& r : found) ids.push_back(r.Id);
    return ids;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int Tempo(const std::string& project) {
    TSong song;
    return LoadProject(song, project) == ProjectLoaded ? song.Tempo : -1;
}

} // namespace

// Which recovery files start-up offers. Every case has its own folder with one recovery "r"
// written at `now`; the song's own file, the lock and the name file vary.
TEST(Recovery, OfferedOnlyWhenItsCopyIsGoneAndItIsNewerThanItsSong) {
    enum TOriginal { NoOriginal, OlderOriginal, NewerOriginal, MissingOriginal };
    enum TLock { NoLock, FreeLock, HeldLock };
    struct TCase {
        const char* What;
        TOriginal Original;
        TLock Lock;
        bool Offered;
    };
    const TCase cases[] = {
        {"untitled song, lock left by a crash", NoOriginal, FreeLock, true},
        {"untitled song, no lock file", NoOriginal, NoLock, true},
        {"saved before the last autosave", OlderOriginal, FreeLock, true},
        {"saved after the last autosave", NewerOriginal, FreeLock, false},
        {"its song file is gone", MissingOriginal, FreeLock, true},
        {"its copy still runs", NoOriginal, HeldLock, false},
        {"its copy still runs, song saved long ago", OlderOriginal, HeldLock, false},
    };
    const auto now = fs::file_time_type::clock::now();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TTempDir dir;
        const fs::path folder = dir.Path / "recovery";
        fs::create_directories(folder);
        TSong song;
        ASSERT_EQ(SaveProject(song, (folder / "r.qxp").string()), ProjectSaved);
        fs::last_write_time(folder / "r.qxp", now);
        const std::string original = (dir.Path / "song.qxp").string();
        WriteText(folder / "r.name", c.Original == NoOriginal ? "" : original);
        if (c.Original == OlderOriginal || c.Original == NewerOriginal) {
            WriteText(original, "song");
            fs::last_write_time(original, now + std::chrono::seconds(c.Original == NewerOriginal ? 5 : -5));
        }
        int held = -1;
        if (c.Lock != NoLock) WriteText(folder / "r.lock", "");
        if (c.Lock == HeldLock) {
            held = ::open((folder / "r.lock").c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        const std::vector<TRecovery> found = FindRecoveries(folder.string());
        if (held >= 0) ::close(held);
        ASSERT_EQ(found.size(), c.Offered ? 1u : 0u);
        if (!c.Offered) continue;
        EXPECT_EQ(found[0].Id, "r");
        EXPECT_EQ(found[0].SongFile, (folder / "r.qxp").string());
        EXPECT_EQ(found[0].Original, c.Original == NoOriginal ? "" : original);
    }
}

TEST(Recovery, StrayAndBrokenFilesAreNeverOfferedAndNewestComesFirst) {
    TTempDir dir;
    const fs::path folder = dir.Path;
    const auto now = fs::file_time_type::clock::now();
    for (const char* id : {"old", "new", "long-name", "zero-name"}) WriteText(folder / (std::string(id) + ".qxp"), "QXhd");
    fs::last_write_time(folder / "old.qxp", now - std::chrono::hours(1));
    fs::last_write_time(folder / "new.qxp", now);
    fs::last_write_time(folder / "long-name.qxp", now - std::chrono::hours(2));
    fs::last_write_time(folder / "zero-name.qxp", now - std::chrono::hours(3));
    // Name files that name no file: the song counts as untitled.
    WriteText(folder / "long-name.name", std::string(5000, 'a'));
    WriteText(folder / "zero-name.name", std::string("/tmp/a\0b", 8));
    // A write that never finished, a name file alone, a folder and a link.
    WriteText(folder / ".old.qxp.77.0.tmp", "QXhd");
    WriteText(folder / "lonely.name", "/tmp/lonely.qxp");
    fs::create_directory(folder / "folder.qxp");
    fs::create_symlink(folder / "new.qxp", folder / "link.qxp");

    const std::vector<TRecovery> found = FindRecoveries(folder.string());
    EXPECT_EQ(Ids(found), (std::vector<std::string>{"new", "old", "long-name", "zero-name"}));
    for (const TRecovery& r : found) EXPECT_EQ(r.Original, "") << r.Id;
    EXPECT_TRUE(FindRecoveries((folder / "absent").string()).empty());
    EXPECT_TRUE(FindRecoveries("").empty());

    ASSERT_TRUE(DiscardRecovery(found[2]));
    EXPECT_FALSE(fs::exists(folder / "long-name.qxp"));
    EXPECT_FALSE(fs::exists(folder / "long-name.name"));
}

TEST(Autosave, WritesTheSongWithItsNameAndRemovesItAfterASave) {
    TTempDir dir;
    const fs::path folder = dir.Path / "state" / "recovery";
    TSong song;
    song.Tempo = 141;
    song.Channel(1).Steps.SetStepOn(1, 0, true);
    // The song's reference and the one asked for: the autosave has let go of its own, so the
    // next edit writes in place.
    const auto released = [&song] { return song.Channel(1).Steps.Share(1).use_count() == 2; };
    const std::string original = (dir.Path / "mine.qxp").string();
    {
        TAutosave autosave(folder.string());
        // Nothing is made before there is something to keep.
        EXPECT_FALSE(fs::exists(folder));
        ASSERT_TRUE(autosave.Snapshot(song, original));
        autosave.Flush();
        const std::string file = autosave.SongFile();
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(Tempo(file), 141);
        EXPECT_TRUE(released());
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
        // A live copy's recovery is not offered, not even to itself.
        EXPECT_TRUE(FindRecoveries(folder.string()).empty());

        // The same song again: the file is left alone; a changed song is written.
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
        fs::last_write_time(file, old);
        ASSERT_TRUE(autosave.Snapshot(song, original));
        autosave.Flush();
        EXPECT_EQ(fs::last_write_time(file), old);
        song.Tempo = 142;
        ASSERT_TRUE(autosave.Snapshot(song, original));
        autosave.Flush();
        EXPECT_EQ(Tempo(file), 142);
        EXPECT_EQ(autosave.TakeError(), "");

        // A save: the recovery goes, whether or not the writer had started on the last copy.
        for (int i = 0; i < 20; ++i) {
            song.Tempo = 100 + i;
            ASSERT_TRUE(autosave.Snapshot(song, original));
            autosave.Remove();
            autosave.Flush();
            ASSERT_FALSE(fs::exists(file)) << i;
            ASSERT_TRUE(released()) << i;
        }
        ASSERT_TRUE(autosave.Snapshot(song, original));
        autosave.Flush();
        EXPECT_TRUE(fs::exists(file));
    }
    // A clean end leaves nothing.
    EXPECT_EQ(Names(folder), std::vector<std::string>{});
}

TEST(Autosave, AFailedWriteIsReportedOnce) {
    TTempDir dir;
    WriteText(dir.Path / "file", "");
    TAutosave autosave((dir.Path / "file" / "recovery").string());  // below a file: never a folder
    TSong song;
    ASSERT_TRUE(autosave.Snapshot(song, ""));
    autosave.Flush();
    EXPECT_NE(autosave.TakeError(), "");
    EXPECT_EQ(autosave.TakeError(), "");
    EXPECT_FALSE(TAutosave("").Snapshot(song, ""));
}

// Two copies killed after their autosave keep a recovery each; a restored one becomes the
// running copy's own, which a clean end removes.
TEST(Autosave, CrashedCopiesKeepOneRecoveryEachAndARestoredOneIsTakenOver) {
    TTempDir dir;
    const std::string folder = (dir.Path / "recovery").string();
    for (int tempo : {91, 92}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            TSong song;
            song.Tempo = tempo;
            auto* autosave = new TAutosave(folder);
            autosave->Snapshot(song, tempo == 91 ? "/songs/a.qxp" : "");
            autosave->Flush();
            ::_exit(0);  // no clean end: as killed
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TAutosave running(folder);
    TSong song;
    ASSERT_TRUE(running.Snapshot(song, ""));
    running.Flush();

    std::vector<TRecovery> found = FindRecoveries(folder);
    ASSERT_EQ(found.size(), 2u);
    std::sort(found.begin(), found.end(), [](const TRecovery& a, const TRecovery& b) { return Tempo(a.SongFile) < Tempo(b.SongFile); });
    EXPECT_EQ(Tempo(found[0].SongFile), 91);
    EXPECT_EQ(found[0].Original, "/songs/a.qxp");
    EXPECT_EQ(Tempo(found[1].SongFile), 92);
    EXPECT_EQ(found[1].Original, "");

    ASSERT_TRUE(running.Adopt(found[0]));
    EXPECT_EQ(Tempo(running.SongFile()), 91);
    EXPECT_EQ(Ids(FindRecoveries(folder)), std::vector<std::string>{found[1].Id});
    // Taken over, it is written again at the next snapshot.
    song.Tempo = 93;
    ASSERT_TRUE(running.Snapshot(song, "/songs/a.qxp"));
    running.Flush();
    EXPECT_EQ(Tempo(running.SongFile()), 93);
}
