#pragma once
#include <string>
#include <vector>

namespace pulsaro {

class TSong;
class TSampleSearch;
class TUserInterface;

// The files a zipped loop package holds: the project file as last saved, then every channel's
// sample file resolved (channels in list order, each file once; a name whose file does not
// exist is left out).
std::vector<std::string> LoopPackageFiles(const TSong& song, const std::string& projectFile,
                                          const TSampleSearch& search);

// Writes the zipped loop package: the files above at compression level 9, under their file names
// only (a second file of the same name is left out, since it would replace the first when
// unpacked). Shows "Processing zip file" with 0 to 3 cycling dots every fourth progress report,
// and clears the hint at the end. The archive is written to a temporary file first, so an
// existing archive of that name stays whole when writing fails. Returns "" on success, or why
// not. GUI thread.
std::string BuildLoopPackage(const TSong& song, const std::string& projectFile, const std::string& zipFile,
                             const TSampleSearch& search, TUserInterface& ui);

// The number of different sample file names among the channels ("Copy the %d samples ...").
int DistinctSampleCount(const TSong& song);
// The text of the folder dialogs of "&Collect samples..." and "&Click marked samples...".
std::string CollectSamplesText(const TSong& song);

// "&Collect samples...": copies every channel's resolved, existing sample file into `folder`
// under its file name; a file already there is never overwritten. Returns the number copied.
int CollectSamples(const TSong& song, const std::string& folder, const TSampleSearch& search);

} // namespace pulsaro
