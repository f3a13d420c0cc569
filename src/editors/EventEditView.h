#pragma once
#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>

#include "automation/EventTimeAxis.h"

namespace pulsaro {

class TSongSession;

// The settings every event editor shares: kept in the program settings ("EE grid color",
// "EE raster") or for the run (snap mode, last note length).
struct TEventEditShared {
    QColor GridColor{31, 40, 45};
    bool Raster = true;
    TEventSnap Snap = TEventSnap::Auto;
    int32_t LastNoteLength = 0;  // ticks; 0 until a note is resized (then one step at least)
};

// What the panels of one event editor window read and change: the target, its value range, the
// time axis, the time selection, the tool and the colours. Owned by the window; GUI thread.
struct TEventEditView {
    enum TKind { Events = 0, PianoRoll = 1 };
    enum TTool { Draw = 0, Delete = 1, Interpolate = 2 };

    TEventEditView(TSongSession& session, TEventEditShared& shared) : Session(session), Shared(shared) {}

    TSongSession& Session;
    TEventEditShared& Shared;
    int Kind = Events;
    int32_t Target = 0;          // the ParamId, or channel × 65536 + 0x3000 for notes
    int Channel = 0;             // Target / 65536: colours and previews
    int32_t Minimum = 0, Maximum = 128;
    bool IsFloat = false;        // targets 0x20000000..0x2FFFFFFF: 0..1048576 fixed point
    TEventTimeAxis Axis;
    int32_t SelectionFirst = -1, SelectionLast = -1;  // ticks, the last one excluded; -1: none
    int Tool = Draw;
    int32_t PianoScroll = 600;   // the note grid's vertical offset, 0..1500 - panel height
    QColor Base, Dark, Slight;   // from the channel: HSL((channel × 77) mod 360, 0.4, 0.75)
    std::function<void(const QString&)> Hint;  // the editor's hint label
    std::function<void()> Changed;             // events changed: repaint every panel

    static int32_t NoteTarget(int channel) { return channel * 65536 + 0x3000; }
    bool HasSelection() const { return SelectionFirst >= 0 && SelectionLast >= SelectionFirst; }
};

} // namespace pulsaro
