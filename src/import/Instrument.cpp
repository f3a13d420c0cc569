/*
 * Decodes the first sample of an Extended Instrument file into a TWAVSample. LoadXI maps the file
 * and hands its bytes to LoadXIFromMemory, which checks the signature and sample count, reads the
 * first sample header, and delta-decodes as many frames as the data holds into equal left and
 * right 16-bit values. A loop is set only when at least two of its frames lie inside the data. The
 * optional TXIInfo receives the trimmed name and the type byte, with its loop bits cleared when no
 * loop was set.
 */
#include "import/Instrument.h"

#include <algorithm>
#include <cstring>

#include "engine/WaveFormat.h"
#include "engine/WaveFile.h"
#include "platform/MappedFile.h"

namespace pulsaro {

namespace {

constexpr char kSignature[] = "Extended Instrument:";  // 20 bytes, no terminating zero in the file
// Offsets are in bytes from the start of the file; the headers of all samples follow each other
// from kSampleHeadersAt, and the first sample's data begins after the last header.
constexpr size_t kSampleCountAt = 296;
constexpr size_t kSampleHeadersAt = 298;
constexpr size_t kSampleHeaderBytes = 40;
constexpr size_t kNameBytes = 22;

// Takes the 22 name bytes and cuts at the first zero (with none, all 22 are kept), then drops
// trailing blanks and control bytes, so "Kick\0..." and "Kick   " both give "Kick".
std::string SampleName(const uint8_t* p) {
    std::string name(reinterpret_cast<const char*>(p), kNameBytes);
    name.resize(std::min(name.size(), name.find('\0')));
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.pop_back();
    return name;
}

} // namespace

int LoadXIFromMemory(const uint8_t* data, size_t size, TWAVSample& sample, TXIInfo* info) {
    if (size < kSampleHeadersAt || std::memcmp(data, kSignature, 20) != 0) return LoadNotWave;
    const size_t count = ReadU16LE(data + kSampleCountAt);
    // Only the first header must fit, not its data: a 338-byte file with one sample loads with no
    // frames.
    if (count == 0 || size < kSampleHeadersAt + kSampleHeaderBytes) return LoadNotWave;

    const uint8_t* header = data + kSampleHeadersAt;
    const int32_t lengthBytes = ReadI32LE(header);
    const int32_t loopStartBytes = ReadI32LE(header + 4);
    const int32_t loopLengthBytes = ReadI32LE(header + 8);
    uint8_t type = header[14];
    const bool wide = (type & TXIInfo::k16BitData) != 0;
    const std::string name = SampleName(header + 18);

    // The data may end before the length the header announces: decode only what is there.
    const size_t dataAt = kSampleHeadersAt + kSampleHeaderBytes * count;
    // With count 1 the data starts at 298 + 40 = 338; with 3 it starts at 418, and a file ending
    // before that gives no frames.
    const size_t available = size > dataAt ? size - dataAt : 0;
    const size_t bytes = std::min<size_t>(available, lengthBytes > 0 ? static_cast<size_t>(lengthBytes) : 0);
    // 16-bit data gives one frame per two bytes; capping at kMaxSampleFrames keeps the count
    // within int32_t.
    const int32_t frames = static_cast<int32_t>(std::min<size_t>(wide ? bytes / 2 : bytes, kMaxSampleFrames));

    sample.Clear();
    sample.FrameShift = 2;
    if (frames > 0) {
        sample.Allocate(frames);
        int16_t* out = sample.Frames();
        const uint8_t* in = data + dataAt;
        // Each stored value is a difference from the previous one, and the running sum wraps at 16
        // bits; 8-bit deltas are moved to the high byte first, so bytes 0x10, 0x05 give 0x1000,
        // then 0x1500.
        uint16_t accumulator = 0;
        for (int32_t i = 0; i < frames; ++i) {
            accumulator = static_cast<uint16_t>(accumulator + (wide ? ReadU16LE(in + 2 * static_cast<size_t>(i))
                                                                    : static_cast<uint16_t>(in[i] << 8)));
            out[2 * i] = out[2 * i + 1] = static_cast<int16_t>(accumulator);
        }
    }
    sample.PlayLength = sample.Length;

    // A loop needs at least two frames inside the data. A file whose type claims a loop that is
    // empty, or whose loop length is not positive, gets its loop bits cleared, so that no caller
    // switches on a loop without loop points.
    bool looped = false;
    if (loopLengthBytes > 0) {
        // For 16-bit data, byte positions become frame positions: start 100 and length 50 give
        // frames 50 to 74, and with only 60 frames the end is cut to 59.
        const int64_t start = wide ? loopStartBytes / 2 : loopStartBytes;
        const int64_t length = wide ? loopLengthBytes / 2 : loopLengthBytes;
        const int64_t first = std::max<int64_t>(0, start);
        const int64_t last = std::min<int64_t>(static_cast<int64_t>(frames) - 1, start + length - 1);
        if (first < last) {
            sample.SetLoop(static_cast<int32_t>(first), static_cast<int32_t>(last));
            looped = true;
        }
    }
    if (!looped) type = static_cast<uint8_t>(type & ~TXIInfo::kLoopBits);
    if (info) {
        info->Name = name;
        info->Type = type;
    }
    return LoadOk;
}

int LoadXI(const std::string& fileName, TWAVSample& sample, TXIInfo* info) {
    TMappedFile file;
    const TMappedFile::TResult opened = file.Open(fileName);
    if (opened == TMappedFile::CannotOpen) return LoadCannotOpen;
    if (opened != TMappedFile::Mapped) return LoadCannotMap;
    const int result = LoadXIFromMemory(file.Data(), file.Size(), sample, info);
    // Only a successful load takes the file's write time.
    if (result == LoadOk) sample.FileTime = file.WriteTimeNs();
    return result;
}

} // namespace pulsaro
