/*
 * Turns stored device indices into port names from the system's current lists. A list is probed
 * only once the index asks for a device, and a negative index or an empty list gives kMidiNone.
 */
#include "mainwindow/MidiDevices.h"

#include <algorithm>
#include <vector>

#include "app/Settings.h"
#include "platform/MidiPort.h"

namespace pulsaro {

std::string StoredMidiOutput(const TSettings& settings, const char* name, int offset) {
    // "Output Device" -1 is its first entry, the system's default port; below that, none.
    if (settings.Int(name) + offset < 0) return kMidiNone;
    const std::vector<std::string> outputs = MidiOutputList();
    if (outputs.empty()) return kMidiNone;
    // An index beyond the list takes its last entry. For example, a stored 5 with offset 1 and
    // three ports gives entry 2.
    return outputs[size_t(std::clamp(settings.Int(name) + offset, 0, int(outputs.size()) - 1))];
}

std::string StoredMidiInput(const TSettings& settings, const char* name) {
    if (settings.Int(name) < 0) return kMidiNone;
    const std::vector<std::string> inputs = MidiInputList();
    if (inputs.empty()) return kMidiNone;
    return inputs[size_t(settings.DeviceIndex(name, int(inputs.size())))];
}

} // namespace pulsaro
