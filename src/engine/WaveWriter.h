#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/WaveFormat.h"
#include "song/WAVSample.h"

namespace pulsaro {

// The format SaveSampleAsWAV writes: PCM, 44100 Hz, 16-bit, stereo. Never changed.
extern const WaveFormatRecord WAVFormat;
// The "ICMT" and "ISFT" texts SaveSampleAsWAV writes; an empty text leaves its sub-chunk out.
// Set once at start-up (GUI thread) before any sample is saved.
extern std::string WAVCommentText;
extern std::string WAVSoftwareText;
// The "ICMT" text of a rendered file.
extern const char* const WAVRenderCommentText;

// A wave file under construction. It is written to a temporary file in the target's folder and
// renamed to the target name only by Commit, so the target name never holds a half-written file.
// Functions return 0 or the errno of the first failure; ErrorText() describes it for the user.
// One thread at a time.
class TWaveFileWriter {
public:
    TWaveFileWriter() = default;
    ~TWaveFileWriter() { Discard(); }
    TWaveFileWriter(const TWaveFileWriter&) = delete;
    TWaveFileWriter& operator=(const TWaveFileWriter&) = delete;

    int Create(const std::string& fileName);
    int Write(const void* bytes, size_t count);
    int WriteId(const char (&id)[5]) { return Write(id, 4); }
    int WriteU16(uint16_t v);
    int WriteU32(uint32_t v);
    // Overwrites 4 bytes at `offset` with a little-endian value (a length placeholder).
    int PatchU32(uint64_t offset, uint32_t v);
    // Overwrites `count` bytes at `offset` (a header written again once the data is complete).
    int Patch(uint64_t offset, const void* bytes, size_t count);
    // A text sub-chunk: id, length = text length + 1, the text, its zero byte, a pad to even.
    int WriteTextChunk(const char (&id)[5], const std::string& text);
    int PadToEven();
    uint64_t Position() const { return Pos; }
    // Flushes, syncs and closes the temporary file, which then waits under its temporary name
    // for CommitTogether (or Discard). On failure the temporary file is removed.
    int Seal();
    // Flushes, syncs and renames the temporary file to the target name.
    int Commit() { return CommitTogether({this}); }
    // Seals every file and renames them to their target names together: when one of them fails,
    // none of the targets changes and no temporary file is left (RenameTogether). 0 or the errno
    // of the first failure, whose message goes to `error` (when given).
    static int CommitTogether(const std::vector<TWaveFileWriter*>& files, std::string* error = nullptr);
    // Removes the temporary file; the target name is not touched.
    void Discard();
    bool IsOpen() const { return Fd >= 0; }
    // 0, or the errno of the first failure so far.
    int Status() const { return FirstError; }
    const std::string& FileName() const { return Target; }
    const std::string& ErrorText() const { return Error; }

private:
    int Fail(int error, const char* what);
    int Flush();
    int WriteAll(const uint8_t* p, size_t count);

    int Fd = -1;
    std::string Target, Temporary, Error;
    std::vector<uint8_t> Buffer;  // bytes not yet written, starting at file offset Pos - Buffer.size()
    uint64_t Pos = 0;
    uint64_t Written = 0;        // bytes passed to write(), from the file's start
    uint64_t WritebackFrom = 0;  // the first of them not yet handed to the disk
    int FirstError = 0;
};

// Writes `sample`'s frames (or none when sample is null or has no data) as 16-bit stereo 44100 Hz
// with an INFO list. 0 or the errno of the failure; `error` receives a message for the user.
// GUI thread.
int SaveSampleAsWAV(const TWAVSample* sample, const std::string& fileName, std::string* error = nullptr);

// Writes the sample framed by a full-scale marker: 2048 frames at 32767 and 256 silent frames
// before it, 256 silent and 2048 full-scale frames after it. GUI thread.
int SaveClickMarkedWAV(const TWAVSample& sample, const std::string& fileName, std::string* error = nullptr);

// "&Click marked samples...": every channel that has a sample file and sample data writes its
// sample, framed by click markers, into `folder` under the sample file's name with the extension
// ".wav". Returns the number of files written; `error` receives the first failure.
int SaveClickMarkedSamples(const class TSong& song, const std::string& folder, std::string* error = nullptr);

// The wave output of the offline renderer, fed block by block from the render thread.
class TRenderedWAVWriter {
public:
    enum TDepth {
        Depth16Bit,    // "16Bit": PCM
        DepthFloat,    // "32Bit float (0.24)": IEEE float, full scale 1.0
        DepthFloat168  // "32Bit float (16.8)": floats with full scale 32768 under a 32-bit PCM header
    };
    struct TAcid {
        int32_t NotesPerPattern = 16;
        int32_t RepeatBlock = 4;
        int32_t BarsRendered = 0;
    };

    // Creates the file: `chosenName` with its extension changed to ".wav"; writes the header up to
    // the data length placeholder. 0 or errno.
    int Open(const std::string& chosenName, TDepth depth, bool mono);
    // Appends audio bytes already in the file's sample format. 0 or errno.
    int WriteBlock(const void* bytes, size_t count);
    // Completes the data length, the INFO list (ICMT, INAM = title or the project file name
    // without folder and extension, ISFT) and the optional "acid" chunk, then puts the file under
    // its name. 0 or errno.
    int Finish(const std::string& songTitle, const std::string& projectFileName, const TAcid* acid);
    // Completes the file as Finish does but leaves it under its temporary name, for
    // TWaveFileWriter::CommitTogether with another output. 0 or errno.
    int Complete(const std::string& songTitle, const std::string& projectFileName, const TAcid* acid);
    // Drops the file (nothing appears under the target name).
    void Cancel() { File.Discard(); }
    TWaveFileWriter& Output() { return File; }

    const std::string& FileName() const { return File.FileName(); }
    const std::string& ErrorText() const { return File.ErrorText(); }
    uint64_t DataBytes() const { return File.Position() - DataStart; }

private:
    TWaveFileWriter File;
    uint64_t DataStart = 0;  // offset of the first audio byte
};

} // namespace pulsaro
