/*
 * Keeps one process-wide plug-in error code and maps each code to the rack's message.
 */
#include "plugins/PluginError.h"

#include "platform/Texts.h"

namespace pulsaro {

int& PluginErrorCode() {
    // A function-local static, so every caller reads and writes the same code.
    static int code = PluginNoError;
    return code;
}

const char* PluginErrorMessage(int code) {
    // The texts are only marked for translation here and are returned as written; PluginNoError
    // and unknown codes get an empty string.
    switch (code) {
    case PluginVersion2:
        return QT_TRANSLATE_NOOP("Pulsaro", "Error|Sorry but VST 2 plugins are not supported.");
    case PluginNoLayout:
        return QT_TRANSLATE_NOOP("Pulsaro", "Error|Sorry but this DirectX filter doesn't match\rany of the formats supported by Pulsaro.");
    case PluginCannotCreate:
        return QT_TRANSLATE_NOOP("Pulsaro", "Error|Sorry but this DirectX filter couldn't be loaded.");
    case PluginCrashed:
        return QT_TRANSLATE_NOOP("Pulsaro", "Error|Sorry but this plugin couldn't be loaded:\rit crashed while it was being tried out.");
    case PluginHung:
        return QT_TRANSLATE_NOOP("Pulsaro", "Error|Sorry but this plugin couldn't be loaded:\rit did not finish loading in time.");
    default:
        return "";
    }
}

} // namespace pulsaro
