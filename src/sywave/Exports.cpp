// The C exports of libsywave.so.
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "sywave/Legacy.h"
#include "sywave/PresetLoader.h"
#include "sywave/Render.h"
#include "sywave/SywavePublic.h"

namespace sywave {
namespace {

// The handle that createPreset gives out is the loader's address.
PresetLoader* FromHandle(SynthoraHandle h) { return reinterpret_cast<PresetLoader*>(h); }

std::string HomeFolder() {
    // Uses HOME when it is set and non-empty, then the password database's home directory, then
    // the current folder.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return ".";
}

// The user's desktop folder: XDG_DESKTOP_DIR from the environment or from user-dirs.dirs, else
// ~/Desktop; the home folder when none of them exists.
std::string DesktopFolder() {
    namespace fs = std::filesystem;
    const std::string home = HomeFolder();
    std::error_code ec;
    // The environment value counts only when it names an existing directory.
    if (const char* dir = std::getenv("XDG_DESKTOP_DIR"); dir != nullptr && *dir != 0 && fs::is_directory(dir, ec))
        return dir;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string dirsFile =
        (config != nullptr && *config != 0 ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(dirsFile);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DESKTOP_DIR=\"";
        // Only lines that start with the key are considered; the value ends at the next quote.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (const size_t quote = value.find('"'); quote != std::string::npos) value.resize(quote);
        // A leading $HOME is replaced by the home folder. A value is accepted only if it is an
        // absolute path to an existing directory.
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (!value.empty() && value[0] == '/' && fs::is_directory(value, ec)) return value;
    }
    if (fs::is_directory(home + "/Desktop", ec)) return home + "/Desktop";
    return home;
}

} // namespace
} // namespace sywave

using namespace sywave;

extern "C" {

int32_t nSynthoraLoader = 0;

int32_t fnSynthoraLoader(void) { return 42; }

// Returns a null handle when the allocation fails. The loading, rendering and test exports then
// return 0.
SynthoraHandle createPreset(void) { return reinterpret_cast<SynthoraHandle>(new (std::nothrow) PresetLoader); }

void deletePreset(SynthoraHandle loader) { delete FromHandle(loader); }

int32_t loadPreset(SynthoraHandle loader, const char* path) {
    if (loader == nullptr) return 0;
    return FromHandle(loader)->Load(path);
}

int32_t genPreset(SynthoraHandle handle, TSynthoraPresetInfo* info) {
    PresetLoader* loader = FromHandle(handle);
    if (loader == nullptr || info == nullptr) return 0;
    // Presets loaded by the legacy renderer go to that library. Binding is retried on every call
    // until it once succeeds.
    if (loader->Loaded == LoadedLegacy && loader->LegacyHandle != nullptr) {
        const LegacyApi* api = BindLegacy();
        if (api == nullptr) return 0;
        info->Flags |= SynthoraFlagLegacy;
        info->Bars = -1;
        const int32_t ok = api->Gen(loader->LegacyHandle, &info->Data, &info->SampleCount, info->Note);
        // Gen gets the note by value, so a caller's -1 is still there afterwards. It is then
        // replaced by the preset's base note when a native record is present.
        if (info->Note == -1 && loader->Preset) info->Note = loader->Preset->Word(rec::BaseNote);
        return ok;
    }
    return RenderPreset(*loader, *info);
}

int32_t testPreset(SynthoraHandle handle) {
    PresetLoader* loader = FromHandle(handle);
    if (loader == nullptr) return 0;
    if (loader->Loaded == LoadedLegacy && loader->LegacyHandle != nullptr) {
        const LegacyApi* api = BindLegacy();
        return api != nullptr ? api->Test(loader->LegacyHandle) : 0;
    }
    // Only a natively loaded preset has rendered data to dump.
    if (loader->Loaded != LoadedNative) return 0;
    const std::string path = DesktopFolder() + "/DULL.PCM";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    // Frames are little-endian 16-bit pairs, as held in memory on this platform.
    const size_t values = loader->Data.size();
    // Returns 1 only when every value was written and the file closed without error.
    const bool ok = std::fwrite(loader->Data.data(), sizeof(int16_t), values, f) == values;
    return (std::fclose(f) == 0 && ok) ? 1 : 0;
}

uint32_t getLastLoadError(SynthoraHandle handle) {
    PresetLoader* loader = FromHandle(handle);
    if (loader == nullptr) return 0;
    // With a legacy handle, the legacy library's error takes precedence when it can be bound;
    // otherwise the loader's own error is returned.
    if (loader->LegacyHandle != nullptr) {
        if (const LegacyApi* api = BindLegacy()) return api->LastError(loader->LegacyHandle);
    }
    return loader->Error;
}

} // extern "C"

CSynthoraLoader::CSynthoraLoader() : m_value(0) {}

CSynthoraLoader& CSynthoraLoader::operator=(const CSynthoraLoader& other) {
    // Assignment copies only m_value.
    m_value = other.m_value;
    return *this;
}
