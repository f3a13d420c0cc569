/*
 * Turns a preset file into a PresetRecord and keeps it in a PresetLoader. ParsePreset checks the
 * "SYNTH" header and version, then copies the version-2 blocks in file order into their record
 * offsets through BlockReader. After that it applies the fix-ups for older revisions.
 * PresetLoader::Load reads the file, runs ParsePreset, and hands files with a major version below
 * 2 to the legacy library. Every Load begins with ReleaseAll, and every failing path resets Preset
 * or calls ReleaseAll, so a failed load leaves the loader empty with only Error set.
 */
#include "sywave/PresetLoader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "sywave/Legacy.h"

namespace sywave {

namespace {

// Reads the file's blocks in order; every read is all-or-fail and never passes the end.
class BlockReader {
public:
    BlockReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    // The check is written as a subtraction so that it cannot overflow. m_pos never exceeds m_size
    // because ParsePreset builds the reader only after size >= PresetHeaderSize. Example: size
    // 100, position 9, n 1144 gives 91 < 1144, so the read fails.
    bool Read(PresetRecord& r, size_t at, size_t n) {
        if (m_size - m_pos < n) return false;
        std::memcpy(&r.Bytes[at], m_bytes + m_pos, n);
        m_pos += n;
        return true;
    }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_pos = PresetHeaderSize;
};

// Effects mix of revision-2 and older files, rebuilt from the two old levels A and B (0-100).
int16_t RebuiltMix(int16_t a, int16_t b) {
    double x;
    if (b < a) x = a == 0 ? 1.0 : 1.0 - b / (2.0 * a);
    else if (b == 0) x = 0.5;
    else x = a / (2.0 * b);
    const double mix = std::trunc(x * 100.0);
    // Only hostile levels leave 0..100; keep the share meaningful.
    if (!(mix >= 0.0)) return 0;
    if (mix > 100.0) return 100;
    return static_cast<int16_t>(mix);
}

} // namespace

ParseResult ParsePreset(const uint8_t* bytes, size_t size, PresetRecord& r) {
    r.SetDefaults();
    ParseResult result;
    // A file shorter than 5 bytes fails with Error 0, which is SynthoraErrorNone; so does a file
    // of 5 to 8 bytes at the next check.
    if (size < 5) return result;
    if (std::memcmp(bytes, "SYNTH", 5) != 0) {
        result.Error = 2;
        return result;
    }
    if (size < PresetHeaderSize) return result;
    // Version and revision are little-endian 16-bit words.
    const uint16_t major = static_cast<uint16_t>(bytes[5] | (bytes[6] << 8));
    const uint16_t revision = static_cast<uint16_t>(bytes[7] | (bytes[8] << 8));
    if (major < 2) {
        result.Status = ParseStatus::Legacy;
        return result;
    }
    if (major > 2) {
        result.Error = 2;
        return result;
    }

    // Set before the block reads so that every short read below returns as truncation (3).
    result.Error = 3;
    BlockReader in(bytes, size);
    // The && chain stops at the first block the file does not fully hold.
    bool ok = in.Read(r, rec::Oscillators, 4 * OscillatorBlockSize) &&
              in.Read(r, rec::Envelopes, 3 * EnvelopeBlockSize) && in.Read(r, rec::Filter, 90) &&
              in.Read(r, rec::Effects, 94) && in.Read(r, rec::Sequencer, 1040);
    // Eleven global words, read in this file order, which differs from their order in the record.
    for (size_t at : {rec::BaseNote, rec::FilterMode, rec::Stored1A5C, rec::HalfSpeed, rec::OutputSlew,
                      rec::OutputGain, rec::Tempo, rec::FreeRunning, rec::Loops, rec::TailMs, rec::Options})
        ok = ok && in.Read(r, at, 2);
    ok = ok && in.Read(r, rec::Editor1, 8) && in.Read(r, rec::Editor2, 8) && in.Read(r, rec::Editor3, 2) &&
         in.Read(r, rec::Editor4, 8) && in.Read(r, rec::Editor5, 28);
    // Files before revision 1 have no description, so the field keeps the zeros from SetDefaults.
    if (ok && revision >= 1) ok = in.Read(r, rec::Description, 512);
    if (!ok) return result;
    // The description must end inside its field whatever the file says.
    r.Bytes[rec::Description + 511] = 0;

    // Every envelope level word equal to 1 is turned into 0, for the first 299 points of all three
    // envelopes.
    for (int e = 0; e < 3; ++e)
        for (int k = 0; k < EnvelopePoints - 1; ++k) {
            const size_t at = PresetRecord::EnvBlock(e) + env::Levels + 2 * k;
            if (r.Word(at) == 1) r.SetWord(at, 0);
        }
    if (revision < 2) r.SetWord(rec::Filter + flt::Gain, 100);
    // For revisions below 15, these editor fields and the filter's Stored28 are reset to fixed
    // values; Editor4 becomes eight bytes of 100.
    if (revision < 15) {
        r.SetWord(rec::Filter + flt::Stored28, 0);
        r.Bytes[rec::Editor1] = 1;
        r.Bytes[rec::Editor2] = 0;
        r.SetWord(rec::Editor3, 2);
        std::memset(&r.Bytes[rec::Editor4], 100, 8);
    }
    if (r.Word(rec::Tempo) == 0) r.SetWord(rec::Tempo, 120);
    r.SetWord(rec::Cleared1A5E, 0);
    // Derived rule: the sequencer counts as on exactly when its Off word is 0.
    r.SetWord(rec::SequencerOn, r.SeqWord(seq::Off) == 0 ? 1 : 0);

    if (revision < 3)
        r.SetWord(rec::Effects + fx::Mix, RebuiltMix(r.FxWord(fx::Mix), r.FxWord(fx::OldLevel)));
    if (revision < 4 && r.FilterWord(flt::SineMode) != 0 && r.FilterWord(flt::Drive) == 0)
        r.SetWord(rec::Filter + flt::Drive, 3);
    // For revisions below 7, oscillator 2 is raised by 4 cents and oscillator 3 lowered by 4.
    // SetWord keeps the low 16 bits, so the word wraps.
    if (revision < 7) {
        const size_t osc2 = PresetRecord::OscBlock(1) + osc::PitchOffset;
        const size_t osc3 = PresetRecord::OscBlock(2) + osc::PitchOffset;
        r.SetWord(osc2, r.Word(osc2) + 4);
        r.SetWord(osc3, r.Word(osc3) - 4);
    }
    result.Status = ParseStatus::Ok;
    result.Error = 0;
    return result;
}

PresetLoader::~PresetLoader() { ReleaseAll(); }

void PresetLoader::ReleaseLegacy() {
    // If the legacy library cannot be bound, the handle is dropped without being deleted.
    if (LegacyHandle == nullptr) return;
    if (const LegacyApi* api = BindLegacy()) api->Delete(LegacyHandle);
    LegacyHandle = nullptr;
}

void PresetLoader::ReleaseAll() {
    ReleaseLegacy();
    Preset.reset();
    Data.clear();
    Data.shrink_to_fit();
    Frames = 0;
    Loaded = 0;
}

int32_t PresetLoader::Load(const char* path) {
    ReleaseAll();
    Error = 0;
    if (path == nullptr) {
        Error = 1;
        return 0;
    }
    // An allocation failure returns 0 with Error left at 0.
    Preset.reset(new (std::nothrow) PresetRecord);
    if (!Preset) return 0;

    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        Error = 1;
        Preset.reset();
        return 0;
    }
    // Only the header and one version-2 body matter; bytes beyond are ignored.
    std::vector<uint8_t> bytes(PresetHeaderSize + PresetBodySize);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);

    const ParseResult parsed = ParsePreset(bytes.data(), got, *Preset);
    if (parsed.Status == ParseStatus::Ok) {
        Loaded = LoadedNative;
        return 1;
    }
    if (parsed.Status == ParseStatus::Failed) {
        Error = parsed.Error;
        Preset.reset();
        return 0;
    }

    // Legacy preset: the whole file goes to libsywave16.so. A failed legacy load leaves the
    // loader empty with the legacy library's error code.
    const LegacyApi* api = BindLegacy();
    void* handle = api != nullptr ? api->Create() : nullptr;
    if (handle == nullptr) {
        Error = 2;
        Preset.reset();
        return 0;
    }
    // The handle is stored before Load so that ReleaseAll deletes it if the load fails. Error is
    // set before ReleaseAll, which does not clear it.
    LegacyHandle = handle;
    Loaded = LoadedLegacy;
    const int32_t ok = api->Load(handle, path);
    if (ok == 0) {
        Error = api->LastError(handle);
        ReleaseAll();
    }
    return ok;
}

} // namespace sywave
