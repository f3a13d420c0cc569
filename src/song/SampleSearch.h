#pragma once
#include <string>
#include <vector>

namespace pulsaro {

class TUserInterface;

// Sample file names as the song stores them, and the search for samples that moved.
// A file inside the samples folder is stored relative to it with a leading separator
// ("/DrumKits/Kick.wav"); older files use backslashes ("\DrumKits\Kick.wav"), which are accepted.
// GUI thread.
class TSampleSearch {
public:
    std::string SamplesFolder;               // the program's Samples folder; empty = none
    std::vector<std::string> SearchFolders;  // searched recursively, in order (Samples first)
    std::string LastFoundFolder;             // where the last missing sample was found; "" = none

    // The path a stored name stands for: a name with a leading separator lies below the samples
    // folder (when it does not exist there but exists as an absolute path, that path); backslashes
    // become slashes.
    std::string Resolve(const std::string& stored) const;
    // The stored form of a path: relative to the samples folder when it lies inside it.
    std::string StoredName(const std::string& path) const;

    // Resolves the name and, when that file does not exist, searches for its file name (compared
    // without regard to case): in LastFoundFolder, in projectFolder, then in every search folder
    // depth first. Shows "Locating: name" with one dot per folder searched; the search stops when
    // the user interface reports a cancel (Escape). Returns the path found, or "" when none; the
    // folder of the result ("" after a failed search) becomes LastFoundFolder.
    std::string Find(const std::string& stored, const std::string& projectFolder, TUserInterface& ui);
};

// The file-name part of a stored name, splitting at both '/' and '\'.
std::string SampleBaseName(const std::string& stored);

} // namespace pulsaro
