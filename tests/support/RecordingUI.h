#pragma once
#include <string>
#include <vector>

#include "song/ParamRecorder.h"
#include "platform/Texts.h"
#include "song/UserInterface.h"

namespace pulsaro::test {

// A user interface that records what the core asked of it; messages and hints with their
// arguments put in, in English.
struct TRecordingUI : TUserInterface {
    std::vector<std::string> Messages;
    std::vector<std::string> Hints;
    std::vector<std::pair<TParamId, int32_t>> Moves;
    std::vector<TParamId> PanelRefreshes;
    std::vector<int32_t> Tempos;
    std::vector<int> EnvelopeRedraws;
    int Refreshes = 0;
    int EditorRefreshes = 0;
    int PluginSlotRefreshes = 0;
    // Targets of open event editors as the core would have them retargeted.
    std::vector<TParamId> EditorTargets;
    TAnswer Answer = AnswerOk;

    TAnswer Message(const std::string& message, TButtons) override {
        Messages.push_back(FilledText(message));
        return Answer;
    }
    void ShowHint(const std::string& text) override { Hints.push_back(FilledText(text)); }
    void MoveControl(TParamId id, int32_t value) override { Moves.emplace_back(id, value); }
    void RefreshPluginPanel(TParamId id) override { PanelRefreshes.push_back(id); }
    void RequestTempo(int32_t bpm) override { Tempos.push_back(bpm); }
    void RedrawKestrelEnvelope(int channel) override { EnvelopeRedraws.push_back(channel); }
    void RefreshMainWindow() override { ++Refreshes; }
    void RefreshEventEditors() override { ++EditorRefreshes; }
    void PluginSlotsChanged() override { ++PluginSlotRefreshes; }
    void RetargetEventEditors(const std::function<void(TRecEvent&)>& visit) override {
        for (TParamId& target : EditorTargets) {
            TRecEvent stand{-2147483647, target, 0};
            visit(stand);
            target = stand.Target;
        }
    }
};

// A recorder that keeps every change ParamAccess hands it.
struct TRecordingRecorder : TParamRecorder {
    struct TRecorded {
        TParamId Id;
        int32_t Value, Previous;
        uint32_t Flags;
    };
    std::vector<TRecorded> Recorded;
    void RecordParamChange(TParamId id, int32_t value, int32_t previous, uint32_t flags) override {
        Recorded.push_back({id, value, previous, flags});
    }
};

} // namespace pulsaro::test
