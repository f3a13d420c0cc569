#include "app/CommandLine.h"

#include <iostream>

#include "song/Song.h"
#include "song/SongJson.h"

namespace pulsaro {

TCommandLine TCommandLine::Parse(const std::vector<std::string>& args) {
    TCommandLine cmd;
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h")
            cmd.Help = true;
        else if (a == "--version")
            cmd.Version = true;
        else if (a == "--info")
            cmd.Info = true;
        else if (a.rfind("--", 0) == 0) {
            cmd.Error = "unknown option " + a + " (try --help)";
            return cmd;
        } else
            cmd.Files.push_back(a);
    }
    return cmd;
}

std::string UsageText() {
    return "Usage: pulsaro [OPTION]... [SONG]\n"
           "Pattern-based drum machine and step sequencer.\n"
           "\n"
           "  --help       show this text and exit\n"
           "  --version    show the version and exit\n"
           "  --info       print the song (the default song without SONG) as JSON\n";
}

int RunHeadless(const TCommandLine& cmd) {
    if (!cmd.Error.empty()) {
        std::cerr << "pulsaro: " << cmd.Error << "\n";
        return 2;
    }
    if (cmd.Help) {
        std::cout << UsageText();
        return 0;
    }
    if (cmd.Version) {
        std::cout << "pulsaro " << PULSARO_VERSION << "\n";
        return 0;
    }
    if (cmd.Info) {
        if (!cmd.Files.empty()) {
            std::cerr << "pulsaro: reading song files is not available in this build\n";
            return 1;
        }
        TSong song;
        std::cout << SongToJson(song) << "\n";
        return 0;
    }
    std::cout << UsageText();
    return 0;
}

} // namespace pulsaro
