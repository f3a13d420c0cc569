#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/WaveFormat.h"
#include "song/WAVSample.h"

namespace pulsaro {

// Results of LoadWAV, LoadXI and LoadSampleFile (import/SampleFile.h).
enum TLoadResult : int {
    LoadOk = 0,
    LoadCannotOpen = 1,     // the file cannot be opened (missing, unreadable)
    LoadNotWave = 2,        // not a RIFF WAVE file, or no data chunk after the format chunk
                            // (for instruments: wrong signature, no sample, headers cut short)
    LoadCannotConvert = 3,  // the data cannot be decoded or turned into 16-bit stereo
    LoadCannotMap = 4,      // the file opens but cannot be mapped (an empty file, for one)
    LoadNotAvailable = 5,   // LoadSampleFile only: the importer for this kind of file is not built in
};

// Longest sample in memory: 10 minutes at 44100 Hz (about 106 MB). A longer file, or one whose
// resampling to 44100 Hz would be longer, cannot be converted (LoadCannotConvert).
constexpr int64_t kMaxSampleFrames = 10 * 60 * 44100;
// Lowest sample rate a wave file may have: below it the file cannot be converted. It bounds the
// resampled length by the file's own size (at most 44.1 frames out per frame in).
constexpr int32_t kMinSampleRate = 1000;  // Hz

// Why a wave file was refused although it might be decoded: its sample rate is below
// kMinSampleRate, or at 44100 Hz it would be longer than kMaxSampleFrames. The load result is
// then LoadCannotConvert.
struct TLoadRefusal {
    enum TKind { None, RateTooLow, TooLong };
    TKind Kind = None;
    int64_t Rate = 0;  // Hz, as the file gives it
    // The reason for the user ("its sample rate of 800 Hz is below the lowest ..."); "" for None.
    std::string Text() const;
};

// The format chunk of a wave file as found in the file: the parsed record and the raw body, which
// codecs other than PCM need whole (ADPCM coefficient tables, the extensible layout).
struct TWaveFormatChunk {
    const uint8_t* Body = nullptr;
    uint32_t Length = 0;  // bytes
    WaveFormatRecord Format;
};

// Walks the chunks of one wave file in memory and hands each one to OnChunk.
// GUI thread (or any thread that owns the sample).
class TParseWAV {
public:
    // Returns 0 to go on, non-zero to end the walk with that result.
    using TChunkHandler = std::function<int(TParseWAV&)>;

    TParseWAV(TWAVSample& sample, TChunkHandler onChunk) : Sample(sample), OnChunk(std::move(onChunk)) {}

    // Maps the file read-only, records its write time in the sample and walks it. Result codes as
    // for LoadWAV.
    int ParseFile(const std::string& fileName);
    // The chunk walk over `size` bytes; 0 when a data chunk was converted, else 2 or the
    // handler's result.
    int ParseMemory(const uint8_t* view, size_t size);

    bool ChunkIs(const char (&id)[5]) const;

    TWAVSample& Sample;
    const uint8_t* FormatChunk = nullptr;  // body of the first "fmt " chunk
    uint32_t FormatLength = 0;             // its length in bytes after clamping
    const uint8_t* FileView = nullptr;
    const uint8_t* ChunkBody = nullptr;
    char ChunkId[4] = {};
    int32_t WalkPosition = 0;  // offset of the next chunk header
    int32_t FileSize = 0;
    int32_t ParseLimit = 0;    // min(RIFF length + 8, file size)
    int32_t ChunkLength = 0;   // body bytes of the current chunk, cut to the parse limit
    int32_t FormatState = 0;   // 0 = no format yet, 1 = format seen, 2 = data converted
    int32_t SourceRate = 0;    // Hz of the converted data
    TLoadRefusal Refusal;      // why the data chunk was refused, if it was for its rate or length
    TChunkHandler OnChunk;
};

// Fills `sample` from a wave file as 16-bit stereo at 44100 Hz with the sampler chunk's loop and
// fine tune. 0 success; 1 cannot open; 2 not RIFF WAVE or no data chunk after the format; 3 the
// data cannot be converted; 4 cannot map. On failure the sample is empty, and `refusal` (when
// given) tells whether the file was refused for its rate or length. GUI thread; takes MixerLock
// while it resamples.
int LoadWAV(const std::string& fileName, TWAVSample& sample, TLoadRefusal* refusal = nullptr);
// The same from bytes in memory (no file time); results 0, 2 or 3.
int LoadWAVFromMemory(const uint8_t* data, size_t size, TWAVSample& sample);

// Converts one data chunk body to 16-bit stereo frames at the source's rate into sample.Data
// and sample.Length. PCM (tag 1, 8/16/24/32-bit integer) is converted here; every other tag is
// first decoded by libsndfile to 16-bit PCM with the source's channels and rate, then converted
// the same way. Mono becomes left = right; of more than two channels the first two are kept.
// Returns 0, or non-zero with the sample's data freed and length 0 (and `refusal` filled when the
// rate or the length was the reason).
int ConvertToStereo16(const uint8_t* body, uint32_t bodyLength, TWAVSample& sample, const TWaveFormatChunk& source,
                      TLoadRefusal* refusal = nullptr);

// Resamples 16-bit stereo frames by 4-point cubic Hermite (Catmull-Rom): writes `count` frames,
// output frames first .. first + count - 1 of a destFrames-long result. Any thread, no allocation.
void StretchStereo16(const int16_t* source, int16_t* dest, int32_t sourceFrames, int32_t count, int32_t first,
                     int32_t destFrames);

// The wave file beside `path` with the extension ".WAV": that exact name when it exists, else a
// file in the same folder whose name differs only in the case of the extension, else the exact
// name.
std::string WaveNameFor(const std::string& path);

// Decodes any file libsndfile reads (FLAC, Ogg, MP3, wave …) into the sample as 16-bit stereo at
// 44100 Hz. 0 success, 1 cannot open, 3 cannot decode. GUI thread; takes MixerLock to resample.
int LoadSoundFile(const std::string& fileName, TWAVSample& sample);

} // namespace pulsaro
