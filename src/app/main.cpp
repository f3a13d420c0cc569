#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GuiMain.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const pulsaro::TCommandLine cmd = pulsaro::TCommandLine::Parse(args);
    // Headless work (and "/R") never needs a display; without one the usage text is shown.
    if (cmd.Headless() || !cmd.Error.empty() || !pulsaro::DisplayAvailable()) return pulsaro::RunHeadless(cmd);
    return pulsaro::RunGui(argc, argv, cmd);
}
