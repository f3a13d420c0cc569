#pragma once
#include <functional>
#include <string>

#include "song/ProjectFile.h"

namespace pulsaro {

class TSong;

// Results of OpenFile beyond those of LoadProject (0, 1, 2).
enum TOpenResult : int {
    OpenMissing = 10,       // the file does not exist
    OpenNoProjectInZip = 11,
    OpenZipFailed = 12,     // the archive could not be read or extracted (a message only when too big)
    OpenNotAvailable = 13,  // beat-grid files without a grid import
    OpenNotAFile = 14,      // the name exists but is a folder, a device or a pipe
};

struct TOpenOptions {
    TProjectLoadOptions Load;
    // Imports a beat-grid file (.zgr); null: "not available" message.
    std::function<int(TSong&, const std::string& fileName)> ImportGrid;
    // Imports a Hydrogen song or kit (.h2song, .h2drumkit, drumkit.xml); null: "not available".
    std::function<int(TSong&, const std::string& fileName)> ImportHydrogen;
};

// The extension of a file name in lower case, with its dot ("" when none).
std::string Extension(const std::string& fileName);

// True for the names the Hydrogen import takes: ".h2song", ".h2drumkit", or a file named
// drumkit.xml (in any case).
bool IsHydrogenFile(const std::string& fileName);

// Opens a file by its extension: ".zip" is extracted into this process's temporary folder and the first
// project file in it is read; ".zgr" goes to the beat-grid import; Hydrogen songs and kits go to
// the Hydrogen import; anything else is read as a project. Messages go through the song's user interface. `projectPath` receives the project file
// actually read (the extracted one for a zip). GUI thread; the caller stops the audio output.
int OpenFile(TSong& song, const std::string& fileName, const TOpenOptions& options, std::string* projectPath = nullptr);

// Limits of unpacking: at most kMaxUnpackedBytes in all, and beyond the first
// kUnpackRatioFreeBytes at most kMaxUnpackRatio times the archive's own size (a zip bomb is
// refused before anything is written).
constexpr long long kMaxUnpackedBytes = 1ll << 30;
constexpr long long kUnpackRatioFreeBytes = 16ll << 20;
constexpr long long kMaxUnpackRatio = 200;

// Extracts every file of the archive into `folder` under its file name only, so that no entry
// can write outside it; existing files are replaced. Checks the unpacked size against the
// limits above and the free space first. False on any error; `why` (when given) then receives
// a message for the user when there is one.
bool ExtractZip(const std::string& zipFile, const std::string& folder, std::string* why = nullptr);

} // namespace pulsaro
