#pragma once
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace pulsaro {

// What the environment settings window asks of the main window, and the system dialogs and
// device lists it uses (tests replace them). An empty hook does nothing. GUI thread.
struct TEnvHooks {
    // Loads skin `name` into the running window (the "Skin" setting is already written).
    std::function<void(const std::string& name)> ApplySkin;
    // Lays the channel rows out again ("&Position leds over knobs" changed).
    std::function<void()> LayOutRows;
    // Opens the audio output on entry `index` of the audio device list (playback stops and
    // restarts around it); also used to reopen the current device after "Use polling".
    std::function<void(int index)> ChooseAudioDevice;
    // Builds the sample browser again ("No &dir in sample browser" changed).
    std::function<void()> RebuildSampleBrowser;
    // Switches the windows' texts to language `index` (0 English, 1 French, 2 Dutch, 3 German).
    std::function<void(int index)> SetLanguage;
    // The VST folder changed: the plug-in menu is emptied so that it is built again.
    std::function<void()> VstFolderChanged;
    // The sample search folders were rebuilt: the sample browser shows them again.
    std::function<void()> SearchFoldersChanged;
    // The autosave period changed ("Autosave Minutes" is already written).
    std::function<void()> AutosaveChanged;

    // The folder dialog (title, text, start folder); "" when cancelled.
    std::function<QString(const QString& title, const QString& text, const QString& start)> ChooseFolder;
    // The device lists, each ending with "(none)".
    std::function<std::vector<std::string>()> AudioDevices;
    std::function<std::vector<std::string>()> MidiOutputs;
    std::function<std::vector<std::string>()> MidiInputs;
};

} // namespace pulsaro
