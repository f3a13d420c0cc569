#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "plugins/VstLayout.h"

namespace pulsaro {

// A VST effect library and the record its entry returned. Every call into the library restores
// the program's floating-point state afterwards. GUI thread, except the render-path calls of the
// slot chain that go through the record's process entries.
class TVstEffect {
  public:
    // Loads the library, calls its entry with `callback` and checks the record's magic. Null when
    // the library, its entry or a valid record is missing. The record's User field is `user`.
    static std::unique_ptr<TVstEffect> Open(const std::string& path, vst::THostCallback callback, void* user);
    // Sends the close opcode when the effect was opened, then releases the library.
    ~TVstEffect();
    TVstEffect(const TVstEffect&) = delete;
    TVstEffect& operator=(const TVstEffect&) = delete;

    intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float option = 0.0f);
    // A text the effect writes into a 25-byte buffer (names, value texts, units).
    std::string Text(int32_t opcode, int32_t index);
    float GetParam(int32_t index);
    void SetParam(int32_t index, float value);

    vst::TEffectRecord* Record = nullptr;

  private:
    TVstEffect() = default;
    void* Library = nullptr;
};

} // namespace pulsaro
