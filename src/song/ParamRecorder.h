#pragma once
#include <cstdint>

#include "song/ParamId.h"

namespace pulsaro {

// Where ParamAccess hands the changes it is asked to record (flags record, touched and initial
// event). The automation recorder implements it. GUI thread.
class TParamRecorder {
public:
    virtual ~TParamRecorder() = default;
    virtual void RecordParamChange(TParamId id, int32_t value, int32_t previous, uint32_t flags) = 0;
};

} // namespace pulsaro
