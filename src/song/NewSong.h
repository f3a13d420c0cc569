#pragma once
#include <functional>
#include <string>

#include "song/ProjectFile.h"

namespace pulsaro {

class TSong;

// The unsaved-changes question that comes before New, Open and exit: when the song is modified,
// "Confirm|Save changes to %s?" (Yes / No / Cancel) with the current file's name. Yes runs `save`
// (null, or false from it: nothing was saved, which counts as Cancel so no work is lost). Returns
// false when the caller must stop. GUI thread.
bool AskSaveChanges(TSong& song, const std::string& fileName, const std::function<bool()>& save);

struct TNewSongOptions {
    std::string TemplateFile;     // the template song; missing or unreadable: the song is cleared
    std::string CurrentFileName;  // named in the unsaved-changes question
    std::function<bool()> Save;   // saves the current song when the user answers Yes
    TProjectLoadOptions Load;     // how the template's samples and plug-ins are loaded
};

// "New": after the unsaved-changes question, loads the template as a project keeping the current
// pattern length, or clears the song in pattern mode when there is no readable template; clears
// Modified. Returns false when the question was cancelled (the song is untouched). GUI thread.
bool NewSong(TSong& song, const TNewSongOptions& options);

} // namespace pulsaro
