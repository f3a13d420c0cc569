/*
 * Supplies one shared do-nothing user interface, created on first call.
 */
#include "song/UserInterface.h"

namespace pulsaro {

TUserInterface& NullUserInterface() {
    static TUserInterface ui;
    return ui;
}

} // namespace pulsaro
