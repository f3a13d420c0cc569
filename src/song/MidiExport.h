#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pulsaro {

class TSong;
class TRandom;

// How a channel's bank number is sent (environment setting).
enum class TBankSelect { Controller0, Controller32 };

struct TMidiExportOptions {
    TBankSelect BankSelect = TBankSelect::Controller0;
    // true: every bar of the playlist up to the song end; false: the current pattern once.
    bool WholeSong = true;
};

// The song as a format-0 Standard MIDI File (one track, 120 ticks per quarter note, 30 ticks per
// step, 14-tick notes) from the channels' MIDI settings and the step data. `random` deals notes
// of channels that play "random with" others. GUI thread (reads the song without MixerLock).
std::vector<uint8_t> BuildMidiFile(const TSong& song, TRandom& random, const TMidiExportOptions& options);

// The clipboard export: the whole song in playlist mode, the current pattern in pattern mode.
inline TMidiExportOptions ClipboardExportOptions(bool playlistMode, TBankSelect bankSelect) {
    return {bankSelect, playlistMode};
}

// "E&xport to MIDI clipboard": builds the clipboard export of the song and hands the bytes to
// the user interface, which places them on the system clipboard as a Standard MIDI File. False
// when the user interface could not place them.
bool ExportMidiToClipboard(TSong& song, TRandom& random, TBankSelect bankSelect);

// Writes the file atomically; false with a reason in `error` when it cannot be written.
bool SaveMidiFile(const std::vector<uint8_t>& bytes, const std::string& fileName, std::string* error = nullptr);

} // namespace pulsaro
