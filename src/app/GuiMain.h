#pragma once
#include <string>

class QWidget;

namespace pulsaro {

class TSettings;
struct TCommandLine;

// True when a window can be shown: an X or Wayland display, or a Qt platform chosen explicitly.
bool DisplayAvailable();

// The start-up splash is shown unless "Splash Screen" is 0 or "/NoSplash" was given.
bool SplashWanted(const TSettings& settings, const TCommandLine& cmd);

class TMainWindow;

// The last steps of start-up once the main window shows: closes the splash (when there is one),
// applies "/T", then plays the skin's start-up sound `startSound` ("" = none).
void FinishStartUp(TMainWindow& window, QWidget* splash, const TCommandLine& cmd, const std::string& startSound);

// Starts the desktop program: settings, the main window with "New", then the file arguments once
// the window shows. Returns the exit status. Main thread.
int RunGui(int argc, char** argv, const TCommandLine& cmd);

} // namespace pulsaro
