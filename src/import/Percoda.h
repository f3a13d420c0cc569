#pragma once
#include <string>

namespace pulsaro {

class TUserInterface;

// Results of PercodaRender besides the library's 0 (done).
enum TPercodaResult : int {
    PercodaDone = 0,
    PercodaNoLibrary = -1,   // libpcwave.so cannot be loaded (tried again on the next call)
    PercodaTooOld = 1,       // the library is older than the script
    PercodaBadFile = 2,      // the script cannot be read
    PercodaBadScript = 3,    // the script's content is wrong
};

// Renders a Percoda drum script to a wave file through the outside library libpcwave.so, bound
// on first use (entry "pcwave": script path, wave path, window handle). Returns the library's
// result, or -1 when the library cannot be loaded. GUI thread.
int PercodaRender(const std::string& script, const std::string& wave, void* window = nullptr);

// The message a result stands for ("Caption|Text"), "" for success and unknown codes.
std::string PercodaMessage(int result);

// The channel loader's step for a ".PX" script: when `wave` does not exist, shows
// "Rendering: <file name>" in the hint line, renders the script and shows the result's message.
// Does nothing when the wave file is already there.
void RenderPercodaScript(const std::string& script, const std::string& wave, TUserInterface& ui);

// Where a script outside the program's samples folders is rendered, so that loading a song never
// writes beside files it names: "<stem>-<key>.wav" in $XDG_CACHE_HOME/Pulsaro/rendered (else
// ~/.cache/...), the key a hash of the script's absolute path and its contents (an edited script
// renders anew). The folder is made (mode 0700) when missing. "" when the script cannot be read
// or the folder cannot be made.
std::string RenderedScriptCacheName(const std::string& script);

} // namespace pulsaro
