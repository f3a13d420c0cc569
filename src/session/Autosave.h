#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "song/ProjectFile.h"

namespace pulsaro {

class TSong;

// The folder of the recovery files: $XDG_STATE_HOME/Pulsaro/recovery, else
// ~/.local/state/Pulsaro/recovery; "" when neither gives an absolute folder.
std::string RecoveryFolder();

// A copy of the program writes its recovery under a name of its own, <id>: the song as a
// project (<id>.qxp), the name of the song's own file (<id>.name: the bytes of the name, empty for
// a song never saved) and a lock file (<id>.lock) that the copy holds locked from its first
// write to its end, so that the files of a copy still running are never offered.

// A recovery left behind by a copy that ended without cleaning up (a crash, a kill).
struct TRecovery {
    std::string Id;
    std::string SongFile;   // the project written by that copy's autosave
    std::string Original;   // the song's own file; "" for a song never saved
    std::filesystem::file_time_type Written;  // when SongFile was last written
};

// The recoveries in `folder` worth offering, newest first: the copy that wrote each is gone
// (its lock file is free or missing) and the recovery is newer than the song's own file (or the
// song was never saved, or its file is gone). Names that are not plain files are skipped. Any
// thread.
std::vector<TRecovery> FindRecoveries(const std::string& folder);
// Deletes a recovery's files; true when none of them is left. Any thread.
bool DiscardRecovery(const TRecovery& recovery);

// This copy's autosave: Snapshot copies the song on the GUI thread and one writer thread of its
// own encodes the copy and writes it atomically, so that playing and editing never wait for
// the disk. A snapshot identical to the file last written is not written again.
class TAutosave {
  public:
    // `folder` "" turns the autosave off (Snapshot refuses). No file is made before the first
    // write.
    explicit TAutosave(std::string folder = RecoveryFolder());
    // A clean end: waits for the writer, then removes this copy's files.
    ~TAutosave();
    TAutosave(const TAutosave&) = delete;
    TAutosave& operator=(const TAutosave&) = delete;

    // Copies the song and hands the copy to the writer, which writes it with `original` (the
    // song's own file, "" for an untitled song). The copy, under MixerLock, is all it costs
    // the calling thread. False, with nothing done, when the previous copy is still being
    // encoded (call again a little later) or there is no folder. GUI thread, takes MixerLock.
    bool Snapshot(const TSong& song, const std::string& original);
    // The recovery files go, after a write in flight (a snapshot not yet encoded is dropped).
    // GUI thread; returns at once.
    void Remove();
    // A recovery found at start-up becomes this copy's own (its files are renamed to this
    // copy's names under this copy's lock): the song restored from it stays safe until the next
    // write. False when its files could not be taken over. GUI thread.
    bool Adopt(const TRecovery& recovery);
    // Waits until the writer has nothing left to do. GUI thread.
    void Flush();

    const std::string& Folder() const { return Dir; }
    // This copy's recovery project (which exists only while there is something to recover).
    std::string SongFile() const;
    // The reason the last write failed, once; "" when it did not. GUI thread.
    std::string TakeError();

  private:
    void Run();
    void WriteFiles(const std::string& original);
    void RemoveFiles();
    bool LockOwnName(std::string* error);
    std::string PathOf(const char* suffix) const;

    const std::string Dir;
    std::string Id;

    // Shared with the writer, under Mutex.
    std::mutex Mutex;
    std::condition_variable Wake, Idle;
    bool WritePending = false, RemovePending = false, Stopping = false;
    bool Encoding = false;  // the writer is reading Capture
    bool Working = false;   // the writer is busy with a write or a removal
    std::string PendingOriginal;
    std::string Error;

    // The capture: written by Snapshot while no write is pending, read by the writer while one is.
    TProjectSnapshot Capture;
    // The writer's own: the encoded bytes and what was last written.
    std::vector<uint8_t> Bytes;
    size_t WrittenHash = 0;
    std::string WrittenOriginal;
    bool Written = false;

    // The files, under FileMutex (the writer and Adopt).
    std::mutex FileMutex;
    int LockFd = -1;

    std::thread Writer;
};

} // namespace pulsaro
