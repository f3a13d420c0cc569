// ReadHydrogenSongXml on arbitrary text. Besides the sanitizers, a song that reads keeps its notes
// inside their patterns, its sequence pointing at patterns it holds, and its counts capped.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "import/HydrogenFormat.h"
#include "import/HydrogenXml.h"

namespace {

// True only for a finite value inside the closed range lo..hi, so NaN and infinities fail as well
// as values outside it.
bool Within(float value, float lo, float hi) {
    return std::isfinite(value) && value >= lo && value <= hi;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pulsaro;
    const std::string text(reinterpret_cast<const char*>(data), size);
    THydrogenSong song;
    std::string why;
    // The reader may fail, but a failure must carry a reason: an empty message aborts the run, and
    // the fuzzer reports it as a crash.
    if (!ReadHydrogenSongXml(text, "/nonexistent/hydrogen-song", song, &why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    // Reaching this point means the song was read, so every value checked from here on is one the
    // reader accepted and handed back.
    if (!Within(song.Bpm, 10.f, 400.f) || !Within(song.Volume, 0.f, 2.f) ||
        !Within(song.SwingFactor, 0.f, 1.f) || !Within(song.HumanizeTime, 0.f, 1.f) ||
        !Within(song.HumanizeVelocity, 0.f, 1.f))
        std::abort();
    if (song.Instruments.size() > static_cast<size_t>(hydrogen::kMaxInstruments) ||
        song.Patterns.size() > static_cast<size_t>(hydrogen::kMaxPatterns))
        std::abort();
    // The notes are summed over every pattern, so the kMaxNotes check after the loop bounds the
    // whole song rather than any single pattern.
    size_t notes = 0;
    for (const THydrogenPattern& pattern : song.Patterns) {
        if (pattern.Size < 1 || pattern.Size > hydrogen::kMaxTicks || pattern.Denominator < 1) std::abort();
        notes += pattern.Notes.size();
        // A note's Position must lie in 0..Size-1 of its own pattern. Length may be -1 but nothing
        // lower, and every float must be finite and inside its range.
        for (const THydrogenNote& note : pattern.Notes)
            if (note.Position < 0 || note.Position >= pattern.Size || note.Instrument < 0 ||
                note.Length < -1 || !Within(note.Velocity, 0.f, 1.f) || !Within(note.Pan, -1.f, 1.f) ||
                !Within(note.Pitch, -hydrogen::kMaxPitch, hydrogen::kMaxPitch) ||
                !Within(note.LeadLag, -1.f, 1.f) || !Within(note.Probability, 0.f, 1.f))
                std::abort();
    }
    if (notes > static_cast<size_t>(hydrogen::kMaxNotes)) std::abort();
    // Every index in every sequence group must name a held pattern, 0..Patterns.size()-1. A song
    // with no patterns may therefore have no indices at all.
    for (const auto& group : song.Sequence)
        for (int index : group)
            if (index < 0 || static_cast<size_t>(index) >= song.Patterns.size()) std::abort();
    return 0;
}
