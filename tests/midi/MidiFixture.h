#pragma once
#include <cstdint>
#include <vector>

#include "automation/Automation.h"
#include "engine/Engine.h"
#include "engine/Mixer.h"
#include "midi/Midi.h"
#include "midi/MidiMessages.h"
#include "platform/MidiPort.h"
#include "support/RecordingUI.h"

namespace pulsaro::test {

using TBytes = std::vector<uint8_t>;

// Keeps every message the MIDI model sends, byte for byte.
struct TRecordingSink : TMidiSink {
    std::vector<TBytes> Sent;
    void Send(const uint8_t* bytes, size_t size) override { Sent.emplace_back(bytes, bytes + size); }
};

// A song, its engine and mixer (no device), automation and the MIDI model sending into recorders.
struct TMidiFixture {
    TRecordingUI UI;
    TSong Song;
    TEngine Engine{Song};
    TMixer Mixer{Engine, UI};
    TAutomation Automation{Song};
    TRecordingSink Notes, Sync; // outlive the model, which may still send Stop
    TMidi Midi{Engine, Mixer, Automation, UI};

    TMidiFixture() {
        Song.UI = &UI;
        Midi.NoteOut = &Notes;
        Midi.SyncOut = &Sync;
    }
    // A step switched on with the given rows.
    void Step(int channel, int pattern, int step, uint8_t vol = 100, uint8_t key = 60, uint8_t pan = 64,
              uint8_t mix = 0) {
        TChannel& c = Song.Channel(channel);
        c.Steps.SetStepOn(pattern, step, true);
        c.Steps.SetStep(pattern, step, RowVol, vol);
        c.Steps.SetStep(pattern, step, RowKey, key);
        c.Steps.SetStep(pattern, step, RowPan, pan);
        c.Steps.SetStep(pattern, step, RowMix, mix);
    }
    // Note-on messages sent so far, as (status, note, velocity).
    std::vector<TBytes> NoteOns() const {
        std::vector<TBytes> out;
        for (const TBytes& m : Notes.Sent)
            if ((m[0] & 0xF0) == 0x90) out.push_back(m);
        return out;
    }
};

} // namespace pulsaro::test
