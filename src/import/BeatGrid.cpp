/*
 * Parses a beat-slicer grid file held in memory into a TBeatGrid. TGridReader walks the buffer
 * with one cursor and refuses any read that would pass its end. ParseBeatGrid reads from it in
 * fixed order: the header, then the positions, then the names.
 */
#include "import/BeatGrid.h"
#include "platform/LittleEndian.h"

#include <cmath>
#include <cstring>

namespace pulsaro {

namespace {

// Reads little-endian fields, refusing any that would run past the end.
class TGridReader {
  public:
    TGridReader(const uint8_t* data, size_t size) : Data(data), Size(size) {}
    size_t Left() const { return Size - At; }
    bool Skip(size_t n) {
        if (n > Left()) return false;
        At += n;
        return true;
    }
    bool Int32(int32_t& v) {
        if (Left() < 4) return false;
        v = ReadI32LE(Data + At);
        At += 4;
        return true;
    }
    const uint8_t* Here() const { return Data + At; }

  private:
    const uint8_t* Data;
    size_t Size;
    size_t At = 0;
};

int32_t HeaderInt32(const uint8_t* h) {
    return ReadI32LE(h);
}

// Copies the 8 little-endian bytes into a double with memcpy instead of casting the pointer.
double HeaderFloat64(const uint8_t* h) {
    const uint64_t u = ReadU64LE(h);
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

} // namespace

std::optional<TBeatGrid> ParseBeatGrid(const uint8_t* data, size_t size) {
    if (!data) return std::nullopt;
    TGridReader r(data, size);
    int32_t headerLength = 0;
    // The minimum of 43 bytes covers the bar count at header offsets 39..42. The check against
    // Left() keeps all three header reads inside the buffer.
    if (!r.Int32(headerLength) || headerLength < kMinGridHeaderBytes || headerLength > kMaxGridHeaderBytes ||
        static_cast<size_t>(headerLength) > r.Left())
        return std::nullopt;
    const uint8_t* header = r.Here();
    TBeatGrid grid;
    grid.SampleRate = HeaderInt32(header + 23);
    grid.Tempo = HeaderFloat64(header + 27);
    grid.Bars = HeaderInt32(header + 39);
    if (grid.SampleRate < kMinGridSampleRate || grid.SampleRate > kMaxGridSampleRate || !std::isfinite(grid.Tempo))
        return std::nullopt;
    // Cannot fail, since headerLength was already checked against Left().
    r.Skip(static_cast<size_t>(headerLength));

    int32_t count = 0;
    // The 9 tag bytes are skipped unread. N positions bound N-1 slices, hence the +1. count * 4 <=
    // Left() makes every read in the loop below succeed; for example, count 5 needs 20 bytes.
    if (!r.Skip(9) || !r.Int32(count) || count < 0 || count > kMaxGridSlices + 1 ||
        static_cast<size_t>(count) * 4 > r.Left())
        return std::nullopt;
    grid.Positions.resize(static_cast<size_t>(count));
    for (int32_t& p : grid.Positions) r.Int32(p);

    int32_t names = 0;
    // A missing or negative name count still returns the grid, with positions but no names.
    if (!r.Skip(5) || !r.Int32(names) || names < 0) return grid;
    for (int32_t k = 0; k < names && k < kMaxGridSlices; ++k) {
        int32_t length = 0;
        if (!r.Int32(length) || length < 1 || length > kMaxGridNameBytes || static_cast<size_t>(length) > r.Left())
            break;
        const auto* text = reinterpret_cast<const char*>(r.Here());
        // strnlen stops at the first zero inside the declared length. A text without its zero
        // keeps all `length` bytes.
        grid.Names.emplace_back(text, strnlen(text, static_cast<size_t>(length)));
        r.Skip(static_cast<size_t>(length));
    }
    return grid;
}

} // namespace pulsaro
