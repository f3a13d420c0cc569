#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GuiMain.h"
#include "app/ShellIntegration.h"
#include "plugins/PluginProbe.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const pulsaro::TCommandLine cmd = pulsaro::TCommandLine::Parse(args);
    // "/Setup" and "/Reset" run the desktop integration and exit.
    if (cmd.Error.empty() && cmd.Reset) return pulsaro::RunReset(argc, argv, pulsaro::DisplayAvailable());
    if (cmd.Error.empty() && cmd.Setup) return pulsaro::RunSetup(std::cerr);
    // Every plug-in is tried in a child process of this program before its first load.
    pulsaro::SharedPluginProbe().Executable = "/proc/self/exe";
    // Headless work (and "/R") never needs a display; without one the usage text is shown.
    if (cmd.Headless() || !cmd.Error.empty() || !pulsaro::DisplayAvailable()) return pulsaro::RunHeadless(cmd);
    return pulsaro::RunGui(argc, argv, cmd);
}
