/*
 * Drives the outside Percoda renderer and names its output. PercodaRender binds libpcwave.so
 * through one library object kept for the run and calls its "pcwave" entry. PercodaMessage turns
 * the result into a user message, and RenderPercodaScript joins the two behind a check for an
 * existing wave. RenderedScriptCacheName picks a per-user cache file for a script's render, keyed
 * on the script's path and contents.
 */
#include "import/Percoda.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/FloatState.h"
#include "platform/OutsideLibrary.h"
#include "song/UserInterface.h"
#include "platform/Texts.h"

namespace pulsaro {

namespace {

using TPcwaveEntry = int32_t (*)(const char* script, const char* wave, void* window);

TOutsideLibrary& PcwaveLibrary() {
    // Made on the first call and kept for the run; every render asks it to open again.
    static TOutsideLibrary library("libpcwave.so");
    return library;
}

std::string LowerFileName(const std::string& path) {
    // Only the last path component is lowered, for the hint line: "/Kits/Beat.PX" shows as
    // "beat.px".
    std::string name = std::filesystem::path(path).filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

int PercodaRender(const std::string& script, const std::string& wave, void* window) {
    TOutsideLibrary& library = PcwaveLibrary();
    if (!library.Open()) return PercodaNoLibrary;
    // A library without the symbol gives the same -1 as one that cannot be loaded.
    const auto entry = reinterpret_cast<TPcwaveEntry>(library.Symbol("pcwave"));
    if (!entry) return PercodaNoLibrary;
    // The library may leave its own floating-point settings behind.
    TFloatStateGuard floatState;
    return entry(script.c_str(), wave.c_str(), window);
}

std::string PercodaMessage(int result) {
    switch (result) {
    // The texts are marked with QT_TRANSLATE_NOOP and returned as written; the part before '|' is
    // the caption.
    case PercodaNoLibrary: return QT_TRANSLATE_NOOP("Pulsaro", "Error|Sorry you need the libpcwave.so in order to render this loop.");
    case PercodaTooOld:
        return QT_TRANSLATE_NOOP("Pulsaro", "Error|Sorry the version of your libpcwave.so is obsolete. You need a newer one "
                                            "in order to render this PX script.\rA newer one comes with every new release of Pulsaro.");
    case PercodaBadFile:
    // An unreadable file and a faulty script show the same message.
    case PercodaBadScript:
        return QT_TRANSLATE_NOOP("Pulsaro", "Error|Sorry could not render this PX script due to a problem with the file...");
    default: return {};
    }
}

void RenderPercodaScript(const std::string& script, const std::string& wave, TUserInterface& ui) {
    std::error_code ec;
    // When the existence check itself fails, exists gives false and the script is rendered.
    if (std::filesystem::exists(wave, ec)) return;
    ui.ShowHint(TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Rendering: %1"), {LowerFileName(script)}));
    const std::string message = PercodaMessage(PercodaRender(script, wave, nullptr));
    if (!message.empty()) ui.Message(message, TUserInterface::Ok);
}

std::string RenderedScriptCacheName(const std::string& script) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path absolute = fs::absolute(script, ec);
    std::ifstream in(script, std::ios::binary);
    if (ec || !in) return {};
    // FNV-1a, 64 bits, over the path, a zero byte and the contents: stable between runs.
    uint64_t key = 14695981039346656037ull;
    // Each byte is XORed in, then multiplied by the 64-bit FNV prime, starting from the FNV offset
    // basis.
    auto add = [&key](unsigned char c) { key = (key ^ c) * 1099511628211ull; };
    for (char c : absolute.string()) add(static_cast<unsigned char>(c));
    // The zero byte keeps path and contents apart, so bytes moved from the end of one to the start
    // of the other change the key.
    add(0);
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) add(static_cast<unsigned char>(*it));
    fs::path cache;
    // A relative $XDG_CACHE_HOME is passed over in favour of $HOME/.cache; with neither set, no
    // name is given.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        cache = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        cache = fs::path(home) / ".cache";
    else
        return {};
    const fs::path folder = cache / "Pulsaro" / "rendered";
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return {};
    ::chmod(folder.c_str(), 0700);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    // For "/music/Beat.px" this gives ".../Pulsaro/rendered/Beat-" followed by 16 lower-case hex
    // digits and ".wav"; the stem keeps its case.
    return (folder / (absolute.stem().string() + "-" + hex + ".wav")).string();
}

} // namespace pulsaro
