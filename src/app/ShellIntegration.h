#pragma once
#include <iosfwd>
#include <string>

namespace pulsaro {

// Desktop integration: a menu entry (.desktop file), the project file type (.qxp) and the
// program as its default application, all in the user's own XDG folders.
inline constexpr const char* kProjectMimeType = "application/x-pulsaro-project";
inline constexpr const char* kDesktopFileName = "pulsaro.desktop";

// $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute.
std::string XdgDataHome();
// $XDG_CONFIG_HOME, or ~/.config when it is unset or not absolute.
std::string XdgConfigHome();

// One argument of a desktop entry's Exec key, quoted and escaped as that format requires.
std::string DesktopExecArgument(const std::string& argument);
// The .desktop file of the program at `programPath` (with a "Reset settings" action).
std::string DesktopEntryText(const std::string& programPath);
// The shared-mime-info package that declares the project file type.
std::string MimeInfoText();

// Writes applications/pulsaro.desktop and mime/packages/pulsaro.xml under `dataHome`.
// Returns "" or the error.
std::string WriteDesktopFiles(const std::string& dataHome, const std::string& programPath);
// Makes the program the default application of the project type in `configHome`/mimeapps.list
// (keeping every other line). Returns "" or the error.
std::string WriteDefaultApplication(const std::string& configHome);
// True when the registered default application of the project type is our .desktop file.
bool AssociationInPlace(const std::string& configHome);
// True when AssociationInPlace holds for the user's own folders ("Associate QXP files ").
bool ProjectFilesAssociated();

// "/Setup": writes the files, refreshes the desktop's databases with the tools that are
// installed (else writes the default application itself), and stores "Program location" in the
// settings. Messages go to `err`. Returns the exit status.
int RunSetup(std::ostream& err);
// "/Reset": asks before deleting the settings file, then runs RunSetup. Needs a display.
int RunReset(int argc, char** argv, bool display);

} // namespace pulsaro
