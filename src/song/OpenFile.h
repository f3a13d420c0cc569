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
    OpenZipFailed = 12,     // the archive could not be read or extracted (no message)
    OpenNotAvailable = 13,  // beat-grid files without a grid import
    OpenNotAFile = 14,      // the name exists but is a folder, a device or a pipe
};

struct TOpenOptions {
    TProjectLoadOptions Load;
    // Imports a beat-grid file (.zgr); null: "not available" message.
    std::function<int(TSong&, const std::string& fileName)> ImportGrid;
};

// Opens a file by its extension: ".zip" is extracted into the temporary folder and the first
// project file in it is read; ".zgr" goes to the beat-grid import; anything else is read as a
// project. Messages go through the song's user interface. `projectPath` receives the project file
// actually read (the extracted one for a zip). GUI thread; the caller stops the audio output.
int OpenFile(TSong& song, const std::string& fileName, const TOpenOptions& options, std::string* projectPath = nullptr);

// Extracts every file of the archive into `folder` under its file name only, so that no entry
// can write outside it; existing files are replaced. False on any error.
bool ExtractZip(const std::string& zipFile, const std::string& folder);

} // namespace pulsaro
