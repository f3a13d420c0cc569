/*
 * Installs a do-nothing handler for the ALSA library's error messages, once per process, so they
 * are dropped.
 */
#include "platform/AlsaQuiet.h"

#include <alsa/asoundlib.h>

#include <mutex>

namespace pulsaro {

namespace {
extern "C" void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}
} // namespace

void QuietAlsaErrors() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(DropAlsaError); });
}

} // namespace pulsaro
