/*
 * Loads samples into TWAVSample as 16-bit stereo at 44100 Hz. For WAV, TParseWAV walks the mapped
 * file chunk by chunk, keeps the first "fmt " chunk and passes each chunk to a callback. The
 * loader's callback converts the "data" chunk that follows the fmt chunk, either directly for
 * integer PCM or through libsndfile over a small in-memory header followed by the mapped body; it
 * then resamples the result to 44100 Hz and reads loop points and fine tune from "smpl".
 * FinishParse afterwards scales the loop to the new rate, or clears the sample on failure. Other
 * sound files go whole through libsndfile. Length and rate limits are checked before allocating,
 * and are reported through TLoadRefusal.
 */
#include "engine/WaveFile.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/MappedFile.h"
#include "song/MixerLock.h"

namespace pulsaro {

namespace {

constexpr int32_t kEngineRate = 44100;  // Hz

// The most frames a source at `rate` Hz may hold: those that stay within kMaxSampleFrames once
// resampled to 44100 Hz. Checked before anything is allocated.
int64_t MaxSourceFrames(int64_t rate) {
    // Example: a source at 22050 Hz may hold half of kMaxSampleFrames, since each source frame
    // becomes two. A rate below kMinSampleRate allows no frames.
    return rate < kMinSampleRate ? 0 : std::max<int64_t>(1, kMaxSampleFrames * rate / kEngineRate);
}

// Notes why a file at `rate` Hz was refused; returns `failure`, the caller's result for it.
template <typename T>
T Refuse(TLoadRefusal* refusal, TLoadRefusal::TKind kind, int64_t rate, T failure) {
    // refusal may be null, and then nothing is recorded.
    if (refusal) {
        refusal->Kind = kind;
        refusal->Rate = rate;
    }
    return failure;
}

// ---------------------------------------------------------------------------------------------
// Integer PCM of any channel count to 16-bit stereo.

// One sample of `bytes` (1..4) bytes as 16-bit: 8-bit is unsigned, wider samples keep their top
// 16 bits (truncation, as a plain PCM converter does).
inline int16_t SampleTo16(const uint8_t* p, int bytes) {
    switch (bytes) {
        // 8-bit samples are centred on 128: 255 gives 127*256 = 32512.
        case 1: return static_cast<int16_t>((p[0] - 128) * 256);
        case 2: return static_cast<int16_t>(ReadU16LE(p));
        // Offsets 1 and 2 select the last two bytes of a 3-byte or 4-byte sample.
        case 3: return static_cast<int16_t>(ReadU16LE(p + 1));
        default: return static_cast<int16_t>(ReadU16LE(p + 2));
    }
}

// Converts `frames` frames of `channels` × `bytes`-byte samples into interleaved stereo.
void PcmToStereo16(const uint8_t* src, int64_t frames, int channels, int bytes, int16_t* out) {
    const size_t frameBytes = static_cast<size_t>(channels) * bytes;
    // 16-bit stereo on a little-endian host already has the output layout, so it is copied whole.
    if (channels == 2 && bytes == 2 && std::endian::native == std::endian::little) {
        std::memcpy(out, src, static_cast<size_t>(frames) * 4);
        return;
    }
    for (int64_t i = 0; i < frames; ++i, src += frameBytes) {
        const int16_t left = SampleTo16(src, bytes);
        out[2 * i] = left;
        // Mono is duplicated to both sides. Channels beyond the second are skipped by the
        // frameBytes stride.
        out[2 * i + 1] = channels == 1 ? left : SampleTo16(src + bytes, bytes);
    }
}

int ConvertPCM(const uint8_t* body, uint32_t bodyLength, TWAVSample& sample, const WaveFormatRecord& f,
               TLoadRefusal* refusal) {
    const int bytes = (f.BitsPerSample + 7) / 8;
    // BlockAlign must equal channels times bytes per sample, which is the layout PcmToStereo16
    // walks; 24-bit stereo needs 6. This failure sets no refusal reason.
    if (f.Channels == 0 || f.BitsPerSample == 0 || bytes > 4 || f.BlockAlign != f.Channels * bytes) return 1;
    if (f.SamplesPerSec < kMinSampleRate) return Refuse(refusal, TLoadRefusal::RateTooLow, f.SamplesPerSec, 1);
    // A partial frame at the end of the body is ignored.
    const int64_t frames = bodyLength / f.BlockAlign;
    if (frames > MaxSourceFrames(f.SamplesPerSec)) return Refuse(refusal, TLoadRefusal::TooLong, f.SamplesPerSec, 2);
    // An empty data chunk succeeds with no data.
    if (frames == 0) return 0;
    sample.Allocate(static_cast<int32_t>(frames));
    PcmToStereo16(body, frames, f.Channels, bytes, sample.Frames());
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Other format tags: libsndfile reads a wave file made of a small header in memory (RIFF, the
// original "fmt " chunk, the "data" header) followed by the mapped data body, without copying it.

struct TSplitStream {
    const uint8_t* Head;
    sf_count_t HeadSize;
    const uint8_t* Body;
    sf_count_t BodySize;
    sf_count_t Pos = 0;
};

sf_count_t StreamLength(void* user) {
    auto* s = static_cast<TSplitStream*>(user);
    return s->HeadSize + s->BodySize;
}
// Positions are in the concatenation of head and body, and any other whence counts from 0. A
// target outside 0..length returns -1 and leaves Pos unchanged.
sf_count_t StreamSeek(sf_count_t offset, int whence, void* user) {
    auto* s = static_cast<TSplitStream*>(user);
    const sf_count_t base = whence == SEEK_CUR ? s->Pos : whence == SEEK_END ? StreamLength(user) : 0;
    const sf_count_t to = base + offset;
    if (to < 0 || to > StreamLength(user)) return -1;
    s->Pos = to;
    return to;
}
sf_count_t StreamRead(void* ptr, sf_count_t count, void* user) {
    auto* s = static_cast<TSplitStream*>(user);
    auto* out = static_cast<uint8_t*>(ptr);
    sf_count_t done = 0;
    // A read that spans the head and the body copies in two passes: the first stops at HeadSize,
    // the second continues in the body.
    while (done < count && s->Pos < StreamLength(user)) {
        const bool inHead = s->Pos < s->HeadSize;
        const uint8_t* from = inHead ? s->Head + s->Pos : s->Body + (s->Pos - s->HeadSize);
        const sf_count_t left = inHead ? s->HeadSize - s->Pos : StreamLength(user) - s->Pos;
        const sf_count_t n = std::min(left, count - done);
        std::memcpy(out + done, from, static_cast<size_t>(n));
        done += n;
        s->Pos += n;
    }
    return done;
}
// Writes are refused: the stream is only read.
sf_count_t StreamWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t StreamTell(void* user) { return static_cast<TSplitStream*>(user)->Pos; }

bool IsFloatFormat(int format) {
    const int sub = format & SF_FORMAT_SUBMASK;
    // Files with these subformats are read as float, so that ReadAll16 scales, rounds and clips
    // them itself. All others are read as shorts.
    return sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE || sub == SF_FORMAT_VORBIS || sub == SF_FORMAT_OPUS;
}

// Reads every frame of an open libsndfile handle as interleaved 16-bit PCM with the file's own
// channels. Floats are scaled so that 1.0 is full scale, rounded to nearest and clipped.
bool ReadAll16(SNDFILE* file, const SF_INFO& info, std::vector<int16_t>& out, TLoadRefusal* refusal) {
    const int channels = info.channels;
    if (channels <= 0) return false;
    if (info.samplerate < kMinSampleRate) return Refuse(refusal, TLoadRefusal::RateTooLow, info.samplerate, false);
    const int64_t maxFrames = MaxSourceFrames(info.samplerate);
    if (info.frames > maxFrames) return Refuse(refusal, TLoadRefusal::TooLong, info.samplerate, false);
    constexpr sf_count_t kBlock = 4096;  // frames per read
    const bool asFloat = IsFloatFormat(info.format);
    std::vector<float> floats(asFloat ? static_cast<size_t>(kBlock) * channels : 0);
    // info.frames only sizes the reservation; the loop reads until a short read.
    if (info.frames > 0) out.reserve(static_cast<size_t>(info.frames) * channels);
    int64_t frames = 0;
    for (;;) {
        const size_t at = out.size();
        // out grows one block ahead of the read and is trimmed afterwards to what was actually
        // read.
        out.resize(at + static_cast<size_t>(kBlock) * channels);
        sf_count_t got;
        if (asFloat) {
            got = sf_readf_float(file, floats.data(), kBlock);
            for (sf_count_t i = 0; i < got * channels; ++i) {
                float v = floats[static_cast<size_t>(i)] * 32768.0f;
                // NaN becomes silence instead of reaching the clamp and lrint.
                if (std::isnan(v)) v = 0;
                v = std::clamp(v, -32768.0f, 32767.0f);
                out[at + static_cast<size_t>(i)] = static_cast<int16_t>(std::lrint(v));
            }
        } else {
            got = sf_readf_short(file, out.data() + at, kBlock);
        }
        if (got < 0) got = 0;
        out.resize(at + static_cast<size_t>(got) * channels);
        frames += got;
        // The limit is checked again against the frames actually read, not only info.frames.
        if (frames > maxFrames) return Refuse(refusal, TLoadRefusal::TooLong, info.samplerate, false);
        // A short read, at end of file or on error, ends the loop.
        if (got < kBlock) break;
    }
    // An error still counts as success when some frames were read.
    return sf_error(file) == SF_ERR_NO_ERROR || frames > 0;
}

// Intermediate 16-bit PCM with the source's channels → the sample's 16-bit stereo frames.
int Pcm16ToSample(const std::vector<int16_t>& pcm, int channels, int64_t rate, TWAVSample& sample,
                  TLoadRefusal* refusal) {
    // The vector is passed to PcmToStereo16 as bytes with 2-byte samples.
    const int64_t frames = static_cast<int64_t>(pcm.size()) / channels;
    if (frames > kMaxSampleFrames) return Refuse(refusal, TLoadRefusal::TooLong, rate, 1);
    if (frames == 0) return 0;
    sample.Allocate(static_cast<int32_t>(frames));
    PcmToStereo16(reinterpret_cast<const uint8_t*>(pcm.data()), frames, channels, 2, sample.Frames());
    return 0;
}

int DecodeWithSndfile(const uint8_t* body, uint32_t bodyLength, TWAVSample& sample, const TWaveFormatChunk& source,
                      TLoadRefusal* refusal) {
    if (source.Length < WaveFormatRecord::kBaseBytes) return 1;
    // RIFF chunks are padded to an even length, so an odd fmt chunk gets one zero byte before
    // "data".
    const uint32_t fmtPadded = source.Length + (source.Length & 1);
    // 12 bytes of RIFF/WAVE header, 8 of fmt header, the padded fmt body and 8 of data header.
    // Example: fmt length 18 gives 46 bytes.
    std::vector<uint8_t> head(12 + 8 + fmtPadded + 8, 0);
    std::memcpy(head.data(), "RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes, the mapped body included.
    WriteU32LE(head.data() + 4, static_cast<uint32_t>(4 + 8 + fmtPadded + 8 + static_cast<uint64_t>(bodyLength)));
    std::memcpy(head.data() + 8, "WAVEfmt ", 8);
    WriteU32LE(head.data() + 16, source.Length);
    std::memcpy(head.data() + 20, source.Body, source.Length);
    std::memcpy(head.data() + 20 + fmtPadded, "data", 4);
    WriteU32LE(head.data() + 24 + fmtPadded, bodyLength);

    // stream and head live on this frame, and sf_close runs before the function returns.
    TSplitStream stream{head.data(), static_cast<sf_count_t>(head.size()), body, bodyLength};
    SF_VIRTUAL_IO io{StreamLength, StreamSeek, StreamRead, StreamWrite, StreamTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &stream);
    if (!file) return 2;
    std::vector<int16_t> pcm;
    const bool ok = ReadAll16(file, info, pcm, refusal);
    sf_close(file);
    if (!ok) return 3;
    return Pcm16ToSample(pcm, info.channels, info.samplerate, sample, refusal) == 0 ? 0 : 4;
}

// Resamples the sample's frames from `rate` to 44100 Hz into a new buffer, under MixerLock.
int ResampleTo44100(TWAVSample& sample, int32_t rate, TLoadRefusal* refusal) {
    // The same rate or an empty sample needs nothing.
    if (rate == kEngineRate || sample.Length == 0) return 0;
    if (rate < kMinSampleRate) return Refuse(refusal, TLoadRefusal::RateTooLow, rate, 1);
    // Example: 48000 frames at 48000 Hz become 44100 frames.
    const int64_t newLength = static_cast<int64_t>(kEngineRate) * sample.Length / rate;
    if (newLength > kMaxSampleFrames) return Refuse(refusal, TLoadRefusal::TooLong, rate, 1);
    TWAVSample target;
    target.Allocate(static_cast<int32_t>(newLength));
    {
        // The conversion and the swap of Data and Length happen together under MixerLock, so the
        // mixer sees either the old buffer and length or the new ones.
        TMixerGuard lock(MixerLock());
        StretchStereo16(sample.Frames(), target.Frames(), sample.Length, static_cast<int32_t>(newLength), 0,
                        static_cast<int32_t>(newLength));
        sample.Data = std::move(target.Data);
        sample.Length = static_cast<int32_t>(newLength);
    }
    return 0;
}

void FinishLoad(TWAVSample& sample) {
    // An empty sample holds no buffer, and PlayLength starts at the full length.
    if (sample.Length == 0) sample.Data.reset();
    sample.PlayLength = sample.Length;
}

// ---------------------------------------------------------------------------------------------
// The loader's chunk handler.

int HandleData(TParseWAV& p) {
    // Only the first data chunk after a fmt chunk is converted. State 2 marks it done and is what
    // ParseMemory needs for success.
    if (p.FormatState != 1) return 0;
    p.FormatState = 2;
    TWAVSample& sample = p.Sample;
    sample.Clear();
    TWaveFormatChunk format{p.FormatChunk, p.FormatLength, WaveFormatRecord::Read(p.FormatChunk, p.FormatLength)};
    if (ConvertToStereo16(p.ChunkBody, static_cast<uint32_t>(p.ChunkLength), sample, format, &p.Refusal) != 0) return 3;
    // Rates above INT32_MAX are capped so that the int32 stays positive.
    p.SourceRate = static_cast<int32_t>(std::min<uint32_t>(format.Format.SamplesPerSec, 0x7FFFFFFF));
    if (ResampleTo44100(sample, p.SourceRate, &p.Refusal) != 0) {
        sample.Clear();
        return 3;
    }
    FinishLoad(sample);
    return 0;
}

void HandleSampler(TParseWAV& p) {
    const uint8_t* b = p.ChunkBody;
    const int32_t length = p.ChunkLength;
    // Loop fields are read only when the chunk reaches 52 bytes and the value at offset 28 is
    // positive; only the first loop is used.
    if (length >= 52 && ReadI32LE(b + 28) > 0) {
        const int32_t type = ReadI32LE(b + 40);
        const int64_t start = ReadI32LE(b + 44);
        const int64_t end = ReadI32LE(b + 48);
        // A negative start would let a voice read before the data: such a loop is ignored too.
        if (start >= 0 && start + 16 <= end) {
            p.Sample.SetLoop(static_cast<int32_t>(start), static_cast<int32_t>(end));
            p.Sample.PingPongLoop = type == 1 ? 1 : 0;
        }
    }
    // Keeps the top 24 bits and scales them by 100/2^24: 0x80000000 gives 50.
    if (length >= 20) p.Sample.FineTune = static_cast<int32_t>((ReadU32LE(b + 16) >> 8) * 100ull / 16777216ull);
}

int LoaderChunk(TParseWAV& p) {
    // A nonzero result from the data handler stops the walk.
    if (p.ChunkIs("data")) return HandleData(p);
    if (p.ChunkIs("smpl")) HandleSampler(p);
    return 0;
}

// Loop points of a file at `rate` Hz scaled to 44100 Hz. A loop that no longer lies inside the
// sample (its start past the end) is removed, so that voices never read outside the data.
void ScaleLoop(TWAVSample& sample, int32_t rate) {
    // A negative LoopStart, or a rate that is not positive, leaves the loop as it is.
    if (sample.LoopStart < 0 || rate <= 0) return;
    // The end is clipped to the last frame. Example: LoopEnd 47999 at 48000 Hz gives 44099.
    const int64_t end = std::min<int64_t>(sample.Length - 1, static_cast<int64_t>(kEngineRate) * sample.LoopEnd / rate);
    const int64_t start = static_cast<int64_t>(kEngineRate) * sample.LoopStart / rate;
    if (start > end || end > INT32_MAX)
        sample.SetLoop(TWAVSample::kNoLoopStart, TWAVSample::kNoLoopEnd);
    else
        sample.SetLoop(static_cast<int32_t>(start), static_cast<int32_t>(end));
}

int FinishParse(TParseWAV& parser, int result) {
    // SourceRate was recorded by HandleData.
    if (result == 0)
        ScaleLoop(parser.Sample, parser.SourceRate);
    else
        parser.Sample.Clear();
    return result;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The wave file beside `path` with the extension ".WAV": that exact name when it exists, else a
// file in the same folder whose name differs only in the case of the extension.
std::string WaveNameFor(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    fs::path exact = path;
    exact.replace_extension(".WAV");
    std::error_code ec;
    // With an error_code, exists does not throw, and an error counts as absent.
    if (fs::exists(exact, ec)) return exact.string();
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string stem = path.stem().string();
    // Looks in the folder for the same stem with any case of ".wav". If none matches or the folder
    // cannot be read, the exact name is returned even though no such file exists.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.stem().string() == stem && Upper(p.extension().string()) == ".WAV") return p.string();
    }
    return exact.string();
}

} // namespace

// ---------------------------------------------------------------------------------------------

bool TParseWAV::ChunkIs(const char (&id)[5]) const { return std::memcmp(ChunkId, id, 4) == 0; }

int TParseWAV::ParseFile(const std::string& fileName) {
    TMappedFile file;
    const TMappedFile::TResult opened = file.Open(fileName);
    if (opened == TMappedFile::CannotOpen) return LoadCannotOpen;
    // FileTime is set even when mapping then fails.
    Sample.FileTime = file.WriteTimeNs();
    if (opened != TMappedFile::Mapped) return LoadCannotMap;
    return ParseMemory(file.Data(), file.Size());
}

int TParseWAV::ParseMemory(const uint8_t* view, size_t size) {
    FileView = view;
    // Sizes beyond INT32_MAX are capped.
    FileSize = static_cast<int32_t>(std::min<size_t>(size, 0x7FFFFFFF));
    FormatState = 0;
    FormatChunk = nullptr;
    FormatLength = 0;
    if (FileSize < 12 || std::memcmp(view, "RIFF", 4) != 0 || std::memcmp(view + 8, "WAVE", 4) != 0)
        return LoadNotWave;
    // The walk stops at the RIFF size plus 8 or at the end of the file, whichever comes first.
    const int64_t limit = std::min<int64_t>(static_cast<int64_t>(ReadU32LE(view + 4)) + 8, FileSize);
    ParseLimit = static_cast<int32_t>(limit);
    int64_t pos = 12;
    WalkPosition = 12;
    while (pos + 8 <= limit) {
        std::memcpy(ChunkId, view + pos, 4);
        int64_t length = ReadI32LE(view + pos + 4);
        // A negative chunk length ends the walk.
        if (length < 0) break;
        // A chunk that runs past the limit is cut to what remains.
        if (pos + 8 + length > limit) length = limit - pos - 8;
        ChunkLength = static_cast<int32_t>(length);
        ChunkBody = view + pos + 8;
        // Only the first fmt chunk is kept.
        if (FormatState == 0 && ChunkIs("fmt ")) {
            FormatChunk = ChunkBody;
            FormatLength = static_cast<uint32_t>(length);
            FormatState = 1;
        }
        pos += length + 8;
        // Chunks start on even offsets: an odd length skips a pad byte.
        if (pos & 1) ++pos;
        // WalkPosition is updated before the callback runs, so the callback can see where the next
        // chunk begins.
        WalkPosition = static_cast<int32_t>(std::min<int64_t>(pos, 0x7FFFFFFF));
        if (OnChunk) {
            const int result = OnChunk(*this);
            if (result != 0) return result;
        }
    }
    return FormatState == 2 ? LoadOk : LoadNotWave;
}

int ConvertToStereo16(const uint8_t* body, uint32_t bodyLength, TWAVSample& sample, const TWaveFormatChunk& source,
                      TLoadRefusal* refusal) {
    sample.Data.reset();
    sample.Length = 0;
    // Integer PCM with a complete base format record is converted directly. Every other tag, or a
    // shorter fmt chunk, goes to libsndfile.
    const int result = source.Format.FormatTag == WaveFormatRecord::kTagPCM && source.Length >= WaveFormatRecord::kBaseBytes
                           ? ConvertPCM(body, bodyLength, sample, source.Format, refusal)
                           : DecodeWithSndfile(body, bodyLength, sample, source, refusal);
    // Any failure leaves the sample empty.
    if (result != 0) {
        sample.Data.reset();
        sample.Length = 0;
    }
    return result;
}

// Uses the same cubic as the voices' Hermite resampler, in double precision, with one division per
// output frame, for frames first..first+count-1 of destFrames. At the ends the missing neighbours
// repeat the nearest frame. Example: 2 source frames to 4 puts output 1 at source 0.5.
void StretchStereo16(const int16_t* source, int16_t* dest, int32_t sourceFrames, int32_t count, int32_t first,
                     int32_t destFrames) {
    if (sourceFrames <= 0 || destFrames <= 0) return;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t position = static_cast<int64_t>(sourceFrames) * (static_cast<int64_t>(first) + i);
        const int64_t e = position / destFrames;
        const float x = static_cast<float>(static_cast<double>(position % destFrames) / destFrames);
        for (int c = 0; c < 2; ++c) {
            const double y0 = source[2 * e + c];
            const double ym1 = e > 0 ? source[2 * (e - 1) + c] : y0;
            const double y1 = e + 1 < sourceFrames ? source[2 * (e + 1) + c] : y0;
            const double y2 = e + 2 < sourceFrames ? source[2 * (e + 2) + c] : y1;
            const double v =
                y0 + x * ((y1 - ym1) / 2 + x * ((ym1 + 2 * y1 - (y2 + 5 * y0) / 2) + x * (3 * y0 + y2 - 3 * y1 - ym1) / 2));
            dest[2 * static_cast<int64_t>(i) + c] = static_cast<int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
        }
    }
}

int LoadWAV(const std::string& fileName, TWAVSample& sample, TLoadRefusal* refusal) {
    sample.Clear();
    TParseWAV parser(sample, LoaderChunk);
    const int result = FinishParse(parser, parser.ParseFile(fileName));
    // A reason is passed on only with LoadCannotConvert; every other result gives an empty
    // refusal.
    if (refusal) *refusal = result == LoadCannotConvert ? parser.Refusal : TLoadRefusal{};
    return result;
}

std::string TLoadRefusal::Text() const {
    switch (Kind) {
        case RateTooLow:
            return "its sample rate of " + std::to_string(Rate) + " Hz is below the lowest a sample may have (" +
                   std::to_string(kMinSampleRate) + " Hz)";
        case TooLong:
            // The minutes are kMaxSampleFrames / (44100*60), rounded down.
            return "it is longer than a sample may be (" + std::to_string(kMaxSampleFrames / 44100 / 60) +
                   " minutes at 44100 Hz)";
        case None: break;
    }
    return {};
}

int LoadWAVFromMemory(const uint8_t* data, size_t size, TWAVSample& sample) {
    sample.Clear();
    TParseWAV parser(sample, LoaderChunk);
    return FinishParse(parser, parser.ParseMemory(data, size));
}

int LoadSoundFile(const std::string& fileName, TWAVSample& sample) {
    sample.Clear();
    SF_INFO info{};
    SNDFILE* file = sf_open(fileName.c_str(), SFM_READ, &info);
    // When sf_open fails, a file that exists is reported as unconvertible and a missing one as
    // unopenable.
    if (!file) return std::filesystem::exists(fileName) ? LoadCannotConvert : LoadCannotOpen;
    struct stat st {};
    if (::stat(fileName.c_str(), &st) == 0)
        sample.FileTime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    std::vector<int16_t> pcm;
    // No refusal reason is kept on this path.
    const bool ok = ReadAll16(file, info, pcm, nullptr);
    sf_close(file);
    if (!ok || Pcm16ToSample(pcm, info.channels, info.samplerate, sample, nullptr) != 0 ||
        ResampleTo44100(sample, info.samplerate, nullptr) != 0) {
        sample.Clear();
        return LoadCannotConvert;
    }
    FinishLoad(sample);
    return LoadOk;
}

std::string WaveNameFor(const std::string& path) { return WaveNameFor(std::filesystem::path(path)); }

} // namespace pulsaro
