/*
 * Writes wave files by building each one in a hidden temporary file beside its target and moving
 * it into place only once it is complete. TWaveFileWriter buffers appended bytes, tracks the
 * logical position, and lets header length fields be patched in afterwards. The first error
 * sticks: later calls do nothing and return that error, so callers can chain writes and check
 * once. The order is Create, then Write and Patch, then Commit or Discard. SaveSampleAsWAV and
 * SaveClickMarkedWAV write whole samples, while TRenderedWAVWriter streams rendered blocks between
 * Open and Finish.
 */
#include "engine/WaveWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/AtomicFile.h"
#include "song/Channel.h"
#include "song/SampleSearch.h"
#include "song/Song.h"

namespace pulsaro {

// 16-bit stereo at 44100 Hz gives a BlockAlign of 4 bytes and AvgBytesPerSec of 176400.
const WaveFormatRecord WAVFormat = WaveFormatRecord().SetPCMFormat(44100, 16, 2);
std::string WAVCommentText = "Sample altered with Pulsaro";
std::string WAVSoftwareText = "Pulsaro";
const char* const WAVRenderCommentText = "Rendered with Pulsaro";

namespace {

// A 256 KiB append buffer; a write at least this large skips the buffer.
constexpr size_t kBufferBytes = 1 << 18;
// Bytes written between two requests to start writing them to the disk.
constexpr uint64_t kWritebackBytes = 8 << 20;

// The process's file-creation mask, read without changing it.
mode_t CurrentUmask() {
    // Calling umask() to read the mask would also set it, briefly changing it for every thread, so
    // the mask is read from /proc instead; 022 is used when that line is absent.
    std::ifstream status("/proc/self/status");
    std::string line;
    // The value after "Umask:" is octal with leading whitespace, which strtoul skips, so
    // "Umask:\t0022" gives 022.
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

} // namespace

// ---------------------------------------------------------------------------------------------

int TWaveFileWriter::Fail(int error, const char* what) {
    // Only the first failure is recorded, giving a text such as Cannot write "x.wav": No space
    // left on device; an error code of 0 becomes EIO.
    if (FirstError == 0) {
        FirstError = error ? error : EIO;
        Error.assign(what);
        Error.append(" \"").append(Target).append("\": ").append(std::strerror(FirstError));
    }
    return FirstError;
}

int TWaveFileWriter::Create(const std::string& fileName) {
    // Discard first removes any temporary file left by an earlier Create on this writer.
    Discard();
    Target = fileName;
    Error.clear();
    FirstError = 0;
    Pos = 0;
    Written = WritebackFrom = 0;
    Buffer.clear();
    Buffer.reserve(kBufferBytes);
    const std::filesystem::path target(fileName);
    // A bare file name has no parent path, so the temporary file goes in the current folder.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string hidden(".");
    // The temporary file sits in the target's own folder, so the final rename stays within one
    // filesystem.
    hidden.append(target.filename().string()).append(".XXXXXX");
    std::string pattern = (folder / hidden).string();
    // mkstemp replaces XXXXXX in place and creates the file with mode 0600; the fchmod below gives
    // it what a plain create would give, such as 0644 under umask 022.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return Fail(errno, "Cannot create");
    ::fchmod(fd, 0666 & ~CurrentUmask());
    Fd = fd;
    Temporary = pattern;
    return 0;
}

// Loops over partial writes and retries after EINTR; a write of zero bytes is treated as ENOSPC.
// Written counts the bytes that have reached the file.
int TWaveFileWriter::WriteAll(const uint8_t* p, size_t left) {
    if (FirstError) return FirstError;
    if (Fd < 0) return Fail(EBADF, "Cannot write");
    while (left > 0) {
        const ssize_t n = ::write(Fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(n < 0 ? errno : ENOSPC, "Cannot write");
        p += n;
        left -= static_cast<size_t>(n);
        Written += static_cast<uint64_t>(n);
    }
    // A long file goes to the disk while the rest is being produced, so that Commit's fsync has
    // little left to wait for and the dirty pages stay few. Only starts the writing: any error
    // shows in the fsync.
    if (Written - WritebackFrom >= kWritebackBytes) {
        ::sync_file_range(Fd, static_cast<off_t>(WritebackFrom), static_cast<off_t>(Written - WritebackFrom),
                          SYNC_FILE_RANGE_WRITE);
        WritebackFrom = Written;
    }
    return 0;
}

int TWaveFileWriter::Flush() {
    // The buffer is emptied even when the write fails; the failure stays in FirstError.
    const int result = WriteAll(Buffer.data(), Buffer.size());
    Buffer.clear();
    return result;
}

// Pos advances at once, so it counts buffered bytes too and gives the offsets that Patch uses. For
// example, with 200000 bytes buffered, 100000 more overflow 262144: the 200000 are flushed and the
// 100000 are buffered.
int TWaveFileWriter::Write(const void* bytes, size_t count) {
    if (FirstError) return FirstError;
    const auto* p = static_cast<const uint8_t*>(bytes);
    Pos += count;
    if (Buffer.size() + count <= kBufferBytes) {
        Buffer.insert(Buffer.end(), p, p + count);
        return 0;
    }
    if (Flush() != 0) return FirstError;
    if (count >= kBufferBytes) return WriteAll(p, count);
    Buffer.insert(Buffer.end(), p, p + count);
    return 0;
}

int TWaveFileWriter::WriteU16(uint16_t v) {
    uint8_t b[2];
    WriteU16LE(b, v);
    return Write(b, 2);
}

int TWaveFileWriter::WriteU32(uint32_t v) {
    uint8_t b[4];
    WriteU32LE(b, v);
    return Write(b, 4);
}

int TWaveFileWriter::PatchU32(uint64_t offset, uint32_t v) {
    uint8_t b[4];
    WriteU32LE(b, v);
    return Patch(offset, b, 4);
}

// Flushes first so that the patched bytes already exist in the file, for example the RIFF length
// at offset 4 of a small file. pwrite leaves the file offset alone, so later writes still append.
int TWaveFileWriter::Patch(uint64_t offset, const void* bytes, size_t count) {
    if (Flush() != 0) return FirstError;
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t done = 0; done < count;) {
        const ssize_t n = ::pwrite(Fd, p + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(n < 0 ? errno : EIO, "Cannot write");
        done += static_cast<size_t>(n);
    }
    return 0;
}

int TWaveFileWriter::PadToEven() {
    // Writes one zero byte, keeping RIFF chunks on even offsets.
    if (Pos & 1) return Write("", 1);
    return FirstError;
}

// The stored length counts the terminating NUL: "Pulsaro" takes 8 bytes and needs no pad, while a
// 22-byte text would also need none. Errors from the earlier steps show in PadToEven's result.
int TWaveFileWriter::WriteTextChunk(const char (&id)[5], const std::string& text) {
    WriteId(id);
    WriteU32(static_cast<uint32_t>(text.size() + 1));
    Write(text.c_str(), text.size() + 1);
    return PadToEven();
}

// Flushes, fsyncs and closes, skipping the fsync when the flush failed. On any error the temporary
// file is removed. With no descriptor and no temporary file there is nothing to seal, and the
// result is the stored error or EBADF.
int TWaveFileWriter::Seal() {
    if (Fd < 0 && Temporary.empty()) return FirstError ? FirstError : Fail(EBADF, "Cannot write");
    if (Fd >= 0) {
        if (Flush() == 0 && ::fsync(Fd) != 0) Fail(errno, "Cannot write");
        if (::close(Fd) != 0) Fail(errno, "Cannot write");
        Fd = -1;
    }
    if (FirstError) Discard();
    return FirstError;
}

// Every file is sealed, even after one fails, so all are closed. Renames happen only when all were
// sealed, and RenameTogether reports through `at` which rename failed. Clearing Temporary keeps
// Discard from unlinking files that are already in place, and `error` receives the first failed
// writer's message.
int TWaveFileWriter::CommitTogether(const std::vector<TWaveFileWriter*>& files, std::string* error) {
    int result = 0;
    const TWaveFileWriter* failed = nullptr;
    for (TWaveFileWriter* f : files)
        if (f->Seal() != 0 && !failed) failed = f, result = f->FirstError;
    if (!failed) {
        std::vector<TPendingRename> renames;
        for (TWaveFileWriter* f : files) renames.push_back({f->Temporary, f->Target});
        size_t at = 0;
        result = RenameTogether(renames, &at);
        if (result != 0) failed = files[at], files[at]->Fail(result, "Cannot create");
        // Renamed, or removed by RenameTogether.
        for (TWaveFileWriter* f : files) f->Temporary.clear();
    }
    for (TWaveFileWriter* f : files) f->Discard();
    if (failed && error) *error = failed->Error;
    return result;
}

void TWaveFileWriter::Discard() {
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
    if (!Temporary.empty()) ::unlink(Temporary.c_str());
    Temporary.clear();
    Buffer.clear();
}

// ---------------------------------------------------------------------------------------------

namespace {

// "RIFF", placeholder, "WAVE", "fmt ", its length and the 16 format bytes (the extra-size field is
// written only when codec bytes follow, which our formats never have).
void WriteHeader(TWaveFileWriter& file, const WaveFormatRecord& format) {
    // The RIFF length is written as 0 and patched at offset 4 later. With a 16-byte format the
    // header is 36 bytes, the data length sits at 40 and the frames start at 44.
    uint8_t body[WaveFormatRecord::kBytes];
    format.Write(body);
    file.WriteId("RIFF");
    file.WriteU32(0);
    file.WriteId("WAVE");
    file.WriteId("fmt ");
    const bool extra = format.ExtraSize != 0;
    file.WriteU32(extra ? 18u + format.ExtraSize : 16u);
    file.Write(body, extra ? WaveFormatRecord::kBytes : WaveFormatRecord::kBaseBytes);
}

// On failure the writer's error text is copied out for the caller.
int Finish(TWaveFileWriter& file, std::string* error) {
    const int result = file.Commit();
    if (result && error) *error = file.ErrorText();
    return result;
}

// Used when writing fails before Commit: reports the sticky error and removes the temporary file.
int Failed(TWaveFileWriter& file, std::string* error) {
    if (error) *error = file.ErrorText();
    const int result = file.Status();
    file.Discard();
    return result;
}

// Writes the sample's frames, never more than its buffer holds.
void WriteFrames(TWaveFileWriter& file, const TWAVSample* sample) {
    // A missing or empty sample gives a data chunk with no frames.
    if (!sample || !sample->Data || sample->Length <= 0) return;
    // ByteSize can exceed what the vector holds, so the smaller of the two bounds the read.
    const size_t bytes = std::min<size_t>(static_cast<size_t>(sample->ByteSize()), sample->Data->size());
    file.Write(sample->Data->data(), bytes);
}

} // namespace

int SaveSampleAsWAV(const TWAVSample* sample, const std::string& fileName, std::string* error) {
    TWaveFileWriter file;
    if (file.Create(fileName) != 0) return Failed(file, error);
    WriteHeader(file, WAVFormat);
    file.WriteId("data");
    // The data length offset is 40 here, patched once the frames are written.
    const uint64_t dataLengthAt = file.Position();
    file.WriteU32(0);
    WriteFrames(file, sample);
    file.PadToEven();
    file.PatchU32(dataLengthAt, static_cast<uint32_t>(file.Position() - dataLengthAt - 4));
    file.WriteId("LIST");
    const uint64_t listLengthAt = file.Position();
    file.WriteU32(0);
    file.WriteId("INFO");
    // An empty text leaves its chunk out.
    if (!WAVCommentText.empty()) file.WriteTextChunk("ICMT", WAVCommentText);
    if (!WAVSoftwareText.empty()) file.WriteTextChunk("ISFT", WAVSoftwareText);
    file.PatchU32(listLengthAt, static_cast<uint32_t>(file.Position() - listLengthAt - 4));
    // Only this last result is checked, since any earlier failure is still returned here. The RIFF
    // length is the file size minus 8.
    if (file.PatchU32(4, static_cast<uint32_t>(file.Position() - 8)) != 0) return Failed(file, error);
    return Finish(file, error);
}

// Brackets the sample with 2048 full-scale frames and 256 silent frames on each side, so its start
// and end can be found in another program.
int SaveClickMarkedWAV(const TWAVSample& sample, const std::string& fileName, std::string* error) {
    constexpr int kMarkFrames = 2048, kGapFrames = 256;
    TWaveFileWriter file;
    if (file.Create(fileName) != 0) return Failed(file, error);
    // A 40-byte format body: the 18-byte record with ExtraSize 0, followed by zeros.
    uint8_t body[40] = {};
    WaveFormatRecord format = WAVFormat;
    format.ExtraSize = 0;
    format.Write(body);
    file.WriteId("RIFF");
    file.WriteU32(0);
    file.WriteId("WAVE");
    file.WriteId("fmt ");
    file.WriteU32(40);
    file.Write(body, sizeof body);
    file.WriteId("data");
    file.WriteU32(0);
    // One mark is 2048 stereo frames, or 8192 bytes; one gap is 1024 bytes.
    std::vector<int16_t> mark(2 * kMarkFrames, 32767), gap(2 * kGapFrames, 0);
    file.Write(mark.data(), mark.size() * 2);
    file.Write(gap.data(), gap.size() * 2);
    WriteFrames(file, &sample);
    file.Write(gap.data(), gap.size() * 2);
    file.Write(mark.data(), mark.size() * 2);
    // 12 bytes of RIFF header, 8 of fmt header, 40 of fmt body and 4 of "data" put the length
    // field at offset 64.
    const uint64_t dataLengthAt = 12 + 8 + 40 + 4;
    file.PatchU32(dataLengthAt, static_cast<uint32_t>(file.Position() - dataLengthAt - 4));
    if (file.PatchU32(4, static_cast<uint32_t>(file.Position() - 8)) != 0) return Failed(file, error);
    return Finish(file, error);
}

// ---------------------------------------------------------------------------------------------

int TRenderedWAVWriter::Open(const std::string& chosenName, TDepth depth, bool mono) {
    // The extension is forced, so "song.mp3" and "song" both become "song.wav".
    std::filesystem::path name(chosenName);
    name.replace_extension(".wav");
    if (File.Create(name.string()) != 0) return File.Status();
    const uint16_t channels = mono ? 1 : 2;
    WaveFormatRecord format;
    switch (depth) {
        case Depth16Bit: format.SetPCMFormat(44100, 16, channels); break;
        // DepthFloat writes 32-bit floats under tag 3, while DepthFloat168 writes 32-bit integer
        // PCM under tag 1.
        case DepthFloat: format.SetFloatFormat(WaveFormatRecord::kTagFloat, 44100, channels, 32); break;
        case DepthFloat168: format.SetPCMFormat(44100, 32, channels); break;
    }
    WriteHeader(File, format);
    File.WriteId("data");
    File.WriteU32(0);
    // With the 16-byte format chunk DataStart is 44; WriteBlock appends there and Complete derives
    // the data length from it.
    DataStart = File.Position();
    // Any failure during the header shows here, and the temporary file is then removed.
    const int result = File.Status();
    if (result) File.Discard();
    return result;
}

// The bytes must already be in the format chosen by Open; they are only buffered and appended.
int TRenderedWAVWriter::WriteBlock(const void* bytes, size_t count) { return File.Write(bytes, count); }

// Complete patches the lengths and adds the trailer; only if every step succeeded is the file
// committed, otherwise it is discarded.
int TRenderedWAVWriter::Finish(const std::string& songTitle, const std::string& projectFileName, const TAcid* acid) {
    if (Complete(songTitle, projectFileName, acid) != 0) {
        File.Discard();
        return File.Status();
    }
    return File.Commit();
}

int TRenderedWAVWriter::Complete(const std::string& songTitle, const std::string& projectFileName, const TAcid* acid) {
    // The data length is patched before padding, so a pad byte after an odd-sized mono 16-bit
    // render stays outside the data chunk.
    const uint64_t dataLengthAt = DataStart - 4;
    File.PatchU32(dataLengthAt, static_cast<uint32_t>(File.Position() - dataLengthAt - 4));
    File.PadToEven();
    File.WriteId("LIST");
    const uint64_t listLengthAt = File.Position();
    File.WriteU32(0);
    File.WriteId("INFO");
    File.WriteTextChunk("ICMT", WAVRenderCommentText);
    // Without a title the project's stem is used, so "/music/demo.pls" gives "demo".
    File.WriteTextChunk("INAM",
                        songTitle.empty() ? std::filesystem::path(projectFileName).stem().string() : songTitle);
    File.WriteTextChunk("ISFT", "Pulsaro");
    File.PatchU32(listLengthAt, static_cast<uint32_t>(File.Position() - listLengthAt - 4));
    if (acid) {
        // A repeat block of 0 would divide by zero: such a song gets 0 beats per pattern.
        const int32_t beatsPerPattern = acid->RepeatBlock > 0 ? acid->NotesPerPattern / acid->RepeatBlock : 0;
        // The acid body is 4+2+2+4+4+2+2+4 = 24 bytes. For example, 16 notes per pattern with a
        // repeat block of 4 gives 4, and 8 bars give 32 for the field after the float.
        File.PadToEven();
        File.WriteId("acid");
        File.WriteU32(24);
        File.WriteU32(0);  // flags
        File.WriteU16(0);  // root note
        File.WriteU16(0);
        File.WriteU32(0);  // f32 0.0
        File.WriteU32(static_cast<uint32_t>(static_cast<int64_t>(beatsPerPattern) * acid->BarsRendered));
        File.WriteU16(static_cast<uint16_t>(beatsPerPattern));
        File.WriteU16(static_cast<uint16_t>(acid->RepeatBlock));
        File.WriteU32(0);  // tempo, f32 0.0
    }
    // The final RIFF length patch; its result also carries any earlier sticky error.
    return File.PatchU32(4, static_cast<uint32_t>(File.Position() - 8));
}

// Channels without a sample file or data are skipped. Each file is named after the sample's base
// name with ".wav" in `folder`. Returns the count written, and `error` keeps only the first
// failure's message, provided it was empty on entry.
int SaveClickMarkedSamples(const TSong& song, const std::string& folder, std::string* error) {
    int written = 0;
    for (const auto& channel : song.Channels) {
        if (channel->SampleFile.empty() || !channel->Sample.Data || channel->Sample.Length <= 0) continue;
        std::filesystem::path name(SampleBaseName(channel->SampleFile));
        name.replace_extension(".wav");
        std::string why;
        if (SaveClickMarkedWAV(channel->Sample, (std::filesystem::path(folder) / name).string(), &why) == 0)
            ++written;
        else if (error && error->empty())
            *error = why;
    }
    return written;
}

} // namespace pulsaro
