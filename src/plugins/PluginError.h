#pragma once

namespace pulsaro {

// Why the last plug-in load failed; the rack clears it before a load and reports it after.
enum TPluginError : int {
    PluginNoError = 0,
    PluginVersion2 = 3,     // a VST effect of interface version 2 or later
    PluginNoLayout = 4,     // no stereo or mono audio layout the host can connect
    PluginCannotCreate = 5, // the plug-in cannot be found, instantiated or needs a missing feature
    PluginCrashed = 6,      // tried in a child process first, it crashed there
    PluginHung = 7,         // tried in a child process first, it did not finish loading in time
};

// The process-wide error code. GUI thread.
int& PluginErrorCode();

// The message the rack shows for an error code, "" for none.
const char* PluginErrorMessage(int code);

} // namespace pulsaro
