#include <string>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return pulsaro::RunHeadless(pulsaro::TCommandLine::Parse(args));
}
