/*
 * Opens the legacy renderer library on demand and looks up its six entry points into one cached
 * table. The table is handed out only after every entry point was found.
 */
#include "sywave/Legacy.h"

#include <dlfcn.h>

#include <string>

namespace sywave {

namespace {

void* OpenLegacyLibrary() {
    Dl_info info{};
    // Asks the dynamic loader which file holds this code, so the legacy library is looked for in
    // the same folder first.
    if (dladdr(reinterpret_cast<void*>(&BindLegacy), &info) != 0 && info.dli_fname != nullptr) {
        std::string own = info.dli_fname;
        const size_t slash = own.rfind('/');
        if (slash != std::string::npos) {
            const std::string beside = own.substr(0, slash + 1) + "libsywave16.so";
            // RTLD_NOW resolves all of the library's symbols at open, so a broken library fails
            // here and not at a later call.
            if (void* h = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
        }
    }
    return dlopen("libsywave16.so", RTLD_NOW | RTLD_LOCAL);
}

template <typename F>
bool Bind(void* module, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(module, name));
    return out != nullptr;
}

} // namespace

const LegacyApi* BindLegacy() {
    static LegacyApi api{};
    static bool bound = false;
    if (bound) return &api;
    void* module = OpenLegacyLibrary();
    if (module == nullptr) return nullptr;
    LegacyApi candidate{};
    // A missing function closes the library and leaves `bound` false, so the next call opens it
    // again from scratch.
    if (!Bind(module, "createPreset16", candidate.Create) || !Bind(module, "loadPreset16", candidate.Load) ||
        !Bind(module, "genPreset16", candidate.Gen) || !Bind(module, "getLastLoadError16", candidate.LastError) ||
        !Bind(module, "testPreset16", candidate.Test) || !Bind(module, "deletePreset16", candidate.Delete)) {
        dlclose(module);
        return nullptr;
    }
    api = candidate;
    bound = true;
    return &api;
}

} // namespace sywave
