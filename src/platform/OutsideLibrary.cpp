/*
 * Loads one shared library with dlopen, trying the folder Folder() gives before the system's
 * search, and looks up its exports by name. The folder override is one process-wide string behind
 * a mutex; an empty override means the executable's folder.
 */
#include "platform/OutsideLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "platform/ProgramFolder.h"

namespace pulsaro {

namespace {
std::mutex FolderMutex;
std::string& FolderOverride() {
    static std::string folder;
    return folder;
}
} // namespace

void TOutsideLibrary::SetFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(FolderMutex);
    FolderOverride() = folder;
}

std::string TOutsideLibrary::Folder() {
    std::lock_guard<std::mutex> lock(FolderMutex);
    return FolderOverride().empty() ? ExecutableFolder() : FolderOverride();
}

TOutsideLibrary::~TOutsideLibrary() {
    if (Module) dlclose(Module);
}

bool TOutsideLibrary::Open() {
    if (Module) return true;
    const std::string folder = Folder();
    if (!folder.empty()) {
        const std::string beside = (std::filesystem::path(folder) / FileName).string();
        Module = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    // Reached when the folder is empty or the library is not in it: the bare file name goes to the
    // dynamic loader's own search.
    if (!Module) Module = dlopen(FileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    return Module != nullptr;
}

void* TOutsideLibrary::Symbol(const char* name) const { return Module ? dlsym(Module, name) : nullptr; }

} // namespace pulsaro
