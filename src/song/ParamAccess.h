#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "song/ParamId.h"

namespace pulsaro {

class TSong;

// Flag bits of ParamAccess.
enum TParamFlags : uint32_t {
    PaSet = 0x001,       // write the value into the song (under MixerLock)
    PaGet = 0x002,       // without PaSet: return the current value
    PaHint = 0x004,      // show the value in the hint bar
    PaPanel = 0x008,     // plug-in parameters: refresh the control on the plug-in panel
    PaMove = 0x010,      // move the control that shows the value
    PaFraction = 0x020,  // the value is a fraction of 65536 of the range
    PaRecord = 0x040,    // record the change as automation while recording
    PaModified = 0x080,  // set Modified
    PaTouched = 0x100,   // add to the touched parameters
    PaInitialEvent = 0x200,  // recording starts with the value before the change
};

// The master sliders' and Kestrel delay wheels' call, and the tempo control's (without set).
inline constexpr uint32_t kPaSliderFlags = 0x3CD;
inline constexpr uint32_t kPaTempoFlags = 0x3CC;

struct TParamRange {
    int32_t Min;
    int32_t Max;
};

// The integer range of a parameter, or nothing when the id addresses no value of this song.
// Plug-in parameters have no integer range (they carry float bits).
std::optional<TParamRange> ParamRange(const TSong& song, TParamId id);

// Reads, writes, shows and records one adjustable value; returns the value after the fraction
// conversion (with PaSet, clamped to the range) or, with PaGet, the current value. An id that
// addresses nothing returns 0 and has no effect. GUI thread; takes MixerLock for the write.
int32_t ParamAccess(TSong& song, TParamId id, int32_t value, uint32_t flags);

// The hint bar text for a value, empty for values whose controls show their own hint.
std::string ParamHint(const TSong& song, TParamId id, int32_t value);

} // namespace pulsaro
