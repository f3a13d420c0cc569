#pragma once
#include <string>

namespace pulsaro {

// The program folder: the data root that holds Samples/, Loops/, Skins/, Config/ and the
// run-time libraries. $PULSARO_HOME when set; else the executable's folder when it holds
// Samples/ (a build tree or a portable install); else $XDG_DATA_HOME/Pulsaro (or
// ~/.local/share/Pulsaro), created and filled from the installed share/pulsaro on first use.
// Computed once per process. Any thread after the first call.
const std::string& ProgramFolder();
// The folder of the running executable ("" when it cannot be told).
std::string ExecutableFolder();
// ProgramFolder()/Samples.
std::string SamplesFolder();

// Copies every file of `from` that `to` lacks, recursively; existing files are never replaced.
// Returns false when `to` cannot be created.
bool FillFolder(const std::string& from, const std::string& to);

} // namespace pulsaro
