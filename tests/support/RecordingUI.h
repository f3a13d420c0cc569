#pragma once
#include <string>
#include <vector>

#include "song/UserInterface.h"

namespace pulsaro::test {

// A user interface that records what the core asked of it.
struct TRecordingUI : TUserInterface {
    std::vector<std::string> Messages;
    std::vector<std::string> Hints;
    std::vector<std::pair<TParamId, int32_t>> Moves;
    std::vector<TParamId> PanelRefreshes;
    struct TRecorded {
        TParamId Id;
        int32_t Value, Previous;
        bool Initial;
    };
    std::vector<TRecorded> Recorded;
    std::vector<int32_t> Tempos;
    std::vector<int> EnvelopeRedraws;
    int Refreshes = 0;
    TAnswer Answer = AnswerOk;

    TAnswer Message(const std::string& message, TButtons) override {
        Messages.push_back(message);
        return Answer;
    }
    void ShowHint(const std::string& text) override { Hints.push_back(text); }
    void MoveControl(TParamId id, int32_t value) override { Moves.emplace_back(id, value); }
    void RefreshPluginPanel(TParamId id) override { PanelRefreshes.push_back(id); }
    void RecordParam(TParamId id, int32_t value, int32_t previous, bool initial) override {
        Recorded.push_back({id, value, previous, initial});
    }
    void RequestTempo(int32_t bpm) override { Tempos.push_back(bpm); }
    void RedrawKestrelEnvelope(int channel) override { EnvelopeRedraws.push_back(channel); }
    void RefreshMainWindow() override { ++Refreshes; }
};

} // namespace pulsaro::test
