#pragma once
#include <functional>
#include <vector>

#include "session/SongSession.h"
#include "song/PianoEdit.h"

namespace pulsaro {

// What the piano window's faces share: the song session, the edits of the open gesture and the
// columns shown (one per visible step of the main window's grid). Owned by TPianoForm. GUI thread.
struct TPianoView {
    explicit TPianoView(TSongSession& session) : Session(session), Edit(session.Song) {}
    TSongSession& Session;
    piano::TPianoEdit Edit;
    int Channel = 0;     // the window's channel
    int FirstStep = 0;   // the main window's first visible step
    int Columns = piano::kVisibleSteps;
    // Called after an edit with the channels whose steps changed.
    std::function<void(const std::vector<int>&)> Changed;
    std::function<bool()> Playing;

    int StepOfColumn(int column) const { return FirstStep + column; }
};

} // namespace pulsaro
