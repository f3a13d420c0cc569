/*
 * Finds the data root once per process and copies installed content into a per-user folder when
 * needed. ProgramFolder caches FindProgramFolder's answer in a function-local static. That search
 * reads the executable's folder through /proc/self/exe and, for the per-user folder, calls
 * FillFolder to seed it from <prefix>/share/pulsaro.
 */
#include "platform/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>

namespace pulsaro {

namespace fs = std::filesystem;

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

bool FillFolder(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (!fs::is_directory(to, ec)) return false;
    // An error on one entry is cleared at the loop's end so the walk goes on; an error in opening
    // or advancing the iterator ends the walk, yet the function still returns true.
    for (fs::recursive_directory_iterator it(from, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        const fs::path target = fs::path(to) / fs::relative(it->path(), from, ec);
        if (ec) break;
        if (it->is_directory(ec))
            fs::create_directories(target, ec);
        else if (it->is_regular_file(ec) && !fs::exists(target, ec))
            fs::copy_file(it->path(), target, ec);
        ec.clear();
    }
    return true;
}

namespace {

std::string FindProgramFolder() {
    if (const char* home = std::getenv("PULSARO_HOME"); home && *home) return home;
    std::error_code ec;
    const std::string exe = ExecutableFolder();
    if (!exe.empty() && fs::is_directory(fs::path(exe) / "Samples", ec)) return exe;
    fs::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        data = fs::path(xdg) / "Pulsaro";
    else
        data = fs::path(std::getenv("HOME") ? std::getenv("HOME") : ".") / ".local/share/Pulsaro";
    // An installed program keeps its content in <prefix>/share/pulsaro beside <prefix>/bin.
    if (!exe.empty()) {
        const fs::path installed = fs::path(exe).parent_path() / "share" / "pulsaro";
        // Seeding happens only while the user folder lacks Samples/, so a filled folder is not
        // copied into again on later starts.
        if (!fs::is_directory(data / "Samples", ec) && fs::is_directory(installed, ec))
            FillFolder(installed.string(), data.string());
    }
    return data.string();
}

} // namespace

const std::string& ProgramFolder() {
    static const std::string folder = FindProgramFolder();
    return folder;
}

std::string SamplesFolder() { return (fs::path(ProgramFolder()) / "Samples").string(); }

} // namespace pulsaro
