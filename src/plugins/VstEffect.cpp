/*
 * Opens a VST effect library, gets its effect record from the entry point and checks the magic,
 * then runs calls into the library inside a floating-point guard. The destructor sends the close
 * opcode before dlclose, so the record is never used after its library is released.
 */
#include "plugins/VstEffect.h"

#include <dlfcn.h>

#include <cstring>

#include "platform/FloatState.h"

namespace pulsaro {

std::unique_ptr<TVstEffect> TVstEffect::Open(const std::string& path, vst::THostCallback callback,
                                             void* user) {
    std::unique_ptr<TVstEffect> e(new TVstEffect);
    {
        TFloatGuard fp;
        e->Library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!e->Library) return nullptr;
    void* entry = dlsym(e->Library, "VSTPluginMain");
    if (!entry) entry = dlsym(e->Library, "main");
    RestoreFloatState();
    // Returning here destroys e, whose destructor releases the library; Record is still null, so
    // no close opcode is sent.
    if (!entry) return nullptr;
    {
        TFloatGuard fp;
        e->Record = reinterpret_cast<vst::TEntry>(entry)(callback);
    }
    if (!e->Record || e->Record->Magic != vst::kMagic) {
        e->Record = nullptr; // not a record we may close
        return nullptr;
    }
    e->Record->User = user;
    return e;
}

TVstEffect::~TVstEffect() {
    if (Record) Dispatch(vst::OpClose);
    if (Library) {
        TFloatGuard fp;
        dlclose(Library);
    }
}

intptr_t TVstEffect::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float option) {
    // An effect without a dispatcher answers every opcode with 0.
    if (!Record || !Record->Dispatcher) return 0;
    TFloatGuard fp;
    return Record->Dispatcher(Record, opcode, index, value, ptr, option);
}

std::string TVstEffect::Text(int32_t opcode, int32_t index) {
    // Room beyond the 25 bytes for effects that write a little more than they should.
    char buffer[256] = {};
    Dispatch(opcode, index, 0, buffer);
    buffer[sizeof buffer - 1] = 0;
    // Caps the text at 24 characters: an effect that writes 30 gives back only the first 24.
    return std::string(buffer, strnlen(buffer, vst::kNameBytes - 1));
}

float TVstEffect::GetParam(int32_t index) {
    // An out-of-range index reads as 0.0f, so callers need not check ParamCount first.
    if (!Record || !Record->GetParameter || index < 0 || index >= Record->ParamCount) return 0.0f;
    TFloatGuard fp;
    return Record->GetParameter(Record, index);
}

void TVstEffect::SetParam(int32_t index, float value) {
    if (!Record || !Record->SetParameter || index < 0 || index >= Record->ParamCount) return;
    TFloatGuard fp;
    Record->SetParameter(Record, index, value);
}

} // namespace pulsaro
