#pragma once

namespace pulsaro {

struct TCommandLine;

// True when a window can be shown: an X or Wayland display, or a Qt platform chosen explicitly.
bool DisplayAvailable();

// Starts the desktop program: settings, the main window with "New", then the file arguments once
// the window shows. Returns the exit status. Main thread.
int RunGui(int argc, char** argv, const TCommandLine& cmd);

} // namespace pulsaro
