#pragma once
#include <string>
#include <utility>
#include <vector>

namespace pulsaro {

class TSong;
class TSampleSearch;
class TUserInterface;

// One file of a zipped loop package and its entry name.
struct TPackageEntry {
    std::string File;
    std::string Name;
};

// What a zipped loop package holds. A sample goes in only when it was loaded as sound into its
// channel (its sample has frames): a song received from someone else must not be able to make the
// user ship files of their own (a channel naming "/etc/passwd" loads nothing).
struct TPackagePlan {
    // First the project file as last saved, always under a ".qxp" name; then every loaded
    // channel's sample file resolved (channels in list order, each file once). A sample whose
    // file name is taken already gets a distinct one ("kick (2).wav").
    std::vector<TPackageEntry> Entries;
    // Channels (by index) whose sample entry was renamed, with the new name.
    std::vector<std::pair<int, std::string>> Renamed;
    // Sample names left out: not loaded as sound, or no longer a file.
    std::vector<std::string> LeftOut;
};
TPackagePlan PlanLoopPackage(const TSong& song, const std::string& projectFile, const TSampleSearch& search);

// Writes the zipped loop package of PlanLoopPackage at compression level 9; when a sample was
// renamed, the packaged project is the saved one with its channels pointing at the new names.
// Reports the samples left out (a warning), shows "Processing zip file" with 0 to 3 cycling dots
// every fourth progress report, and clears the hint at the end. The archive is written to a
// temporary file first, so an existing archive of that name stays whole when writing fails.
// Returns "" on success, or why not. GUI thread.
std::string BuildLoopPackage(const TSong& song, const std::string& projectFile, const std::string& zipFile,
                             const TSampleSearch& search, TUserInterface& ui);

// The number of different sample file names among the channels ("Copy the %d samples ...").
int DistinctSampleCount(const TSong& song);
// The text of the folder dialogs of "&Collect samples..." and "&Click marked samples...".
std::string CollectSamplesText(const TSong& song);

// "&Collect samples...": copies every channel's resolved sample file that was loaded as sound
// into `folder` under its file name; a file already there is never overwritten. Returns the
// number copied; `leftOut` (when given) receives the names not loaded as sound.
int CollectSamples(const TSong& song, const std::string& folder, const TSampleSearch& search,
                   std::vector<std::string>* leftOut = nullptr);

} // namespace pulsaro
