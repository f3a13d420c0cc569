#include "import/Percoda.h"

#include <cstdint>
#include <filesystem>

#include "platform/FloatState.h"
#include "platform/OutsideLibrary.h"
#include "song/UserInterface.h"

namespace pulsaro {

namespace {

using TPcwaveEntry = int32_t (*)(const char* script, const char* wave, void* window);

TOutsideLibrary& PcwaveLibrary() {
    static TOutsideLibrary library("libpcwave.so");
    return library;
}

std::string LowerFileName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

int PercodaRender(const std::string& script, const std::string& wave, void* window) {
    TOutsideLibrary& library = PcwaveLibrary();
    if (!library.Open()) return PercodaNoLibrary;
    const auto entry = reinterpret_cast<TPcwaveEntry>(library.Symbol("pcwave"));
    if (!entry) return PercodaNoLibrary;
    // The library may leave its own floating-point settings behind.
    TFloatStateGuard floatState;
    return entry(script.c_str(), wave.c_str(), window);
}

std::string PercodaMessage(int result) {
    switch (result) {
    case PercodaNoLibrary: return "Error|Sorry you need the libpcwave.so in order to render this loop.";
    case PercodaTooOld:
        return "Error|Sorry the version of your libpcwave.so is obsolete. You need a newer one in order to render "
               "this PX script.\rA newer one comes with every new release of Pulsaro.";
    case PercodaBadFile:
    case PercodaBadScript: return "Error|Sorry could not render this PX script due to a problem with the file...";
    default: return {};
    }
}

void RenderPercodaScript(const std::string& script, const std::string& wave, TUserInterface& ui) {
    std::error_code ec;
    if (std::filesystem::exists(wave, ec)) return;
    ui.ShowHint("Rendering: " + LowerFileName(script));
    const std::string message = PercodaMessage(PercodaRender(script, wave, nullptr));
    if (!message.empty()) ui.Message(message, TUserInterface::Ok);
}

} // namespace pulsaro
