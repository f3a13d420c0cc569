/*
 * Runs the New command and the save-changes question that comes before it. NewSong asks first and
 * leaves the song untouched when the answer stops it.
 */
#include "song/NewSong.h"

#include <filesystem>

#include "song/Song.h"
#include "platform/Texts.h"

namespace pulsaro {

bool AskSaveChanges(TSong& song, const std::string& fileName, const std::function<bool()>& save) {
    if (!song.Modified) return true;
    const std::string name = std::filesystem::path(fileName).filename().string();
    switch (song.UI->Message(TextWithArgs(QT_TRANSLATE_NOOP("Pulsaro", "Confirm|Save changes to %1?"), {name}),
                             TUserInterface::YesNoCancel)) {
    case TUserInterface::AnswerNo: return true;
    case TUserInterface::AnswerYes: return save && save();
    // Cancel, and any other answer, stops the caller.
    default: return false;
    }
}

bool NewSong(TSong& song, const TNewSongOptions& options) {
    if (!AskSaveChanges(song, options.CurrentFileName, options.Save)) return false;
    TProjectLoadOptions load = options.Load;
    // The template's pattern length is not applied, and the current one stays.
    load.KeepNotesPerPattern = true;
    std::error_code ec;
    const bool loaded = !options.TemplateFile.empty() && std::filesystem::is_regular_file(options.TemplateFile, ec) &&
                        LoadProject(song, options.TemplateFile, load) == ProjectLoaded;
    // No template, a path that is not a file, or a failed load all fall back to an empty song in
    // pattern mode.
    if (!loaded) {
        song.Clear(true);
        song.PlaylistMode = false;
    }
    song.Modified = false;
    song.UI->RefreshMainWindow();
    return true;
}

} // namespace pulsaro
