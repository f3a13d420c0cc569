// The event editor's cost: repainting an 800 pixel wide curve panel that shows a target with
// 100,000 events over 500 bars (scrolled on each frame), and one drawn stroke through the real
// panel as a function of the ticks it touches. Runs on the offscreen platform when there is no
// display. The paint figure is also given as a ratio of the 4 ms frame target.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <chrono>

#include "editors/EventCurvePanel.h"
#include "editors/EventEditForm.h"
#include "editors/EventRuler.h"
#include "session/SongSession.h"
#include "song/ParamId.h"
#include "song/UserInterface.h"

using namespace pulsaro;

namespace {

constexpr double kFrameTargetSeconds = 0.004;
constexpr int kEvents = 100000;
constexpr int kBars = 500;
constexpr int32_t kTarget = ChannelParam(0, SubVolume);

// 100,000 events of the target spread evenly over 500 bars, a slow wave; with `others`, the
// target has one event at tick 0 and the rest belong to other targets (the panel walks past them).
void FillSong(TSongSession& session, bool others) {
    TCtrlRecChannel& list = session.Song.Automation;
    list.Clear();
    const int64_t ticks = int64_t(kBars) * session.Song.TicksPerPattern();
    std::vector<TRecEvent> events;
    events.reserve(kEvents);
    for (int i = 0; i < kEvents; ++i) {
        const int32_t target = others && i > 0 ? ChannelParam(1 + i % 3, SubPan) : kTarget;
        events.push_back({static_cast<int32_t>(i * ticks / kEvents), target, 64 + (i * 7 % 129) - 64});
    }
    list.Assign(events);
}

struct TEditor {
    TEditor() : Session(NullUserInterface(), false), Form(Session, Shared, nullptr) {
        Form.SetTarget(kTarget, TEventEditView::Events, "Volume");
        Form.resize(800 + 2, 300);
        Form.show();
        QCoreApplication::processEvents();
    }
    TSongSession Session;
    TEventEditShared Shared;
    TEventEditForm Form;
};

void PaintCurvePanel(benchmark::State& state) {
    TEditor editor;
    FillSong(editor.Session, state.range(1) != 0);
    TEventCurvePanel& panel = *editor.Form.Curve();
    editor.Form.SetZoomWheel(static_cast<int>(17 - state.range(0)));
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    const int32_t span = kBars * editor.Session.Song.TicksPerPattern() - panel.width() * int32_t(state.range(0));
    int32_t scroll = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        editor.Form.View().Axis.Scroll = scroll;
        scroll = (scroll + 7919) % span;
        QPainter painter(&image);
        panel.render(&painter);
        benchmark::DoNotOptimize(image.constBits());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["width_px"] = panel.width();
    state.counters["ratio_to_4ms"] = seconds / double(state.iterations()) / kFrameTargetSeconds;
}
// Ticks per pixel 1, 2 and 16 (the widest view, about 33 bars); 0/1: the events belong to the
// target / to other targets.
BENCHMARK(PaintCurvePanel)->ArgsProduct({{1, 2, 16}, {0, 1}})->Unit(benchmark::kMicrosecond);

void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// One left-button stroke across `ticks` ticks (a move every 4 pixels at 1 tick per pixel) over
// the 100,000-event list: the undo snapshot, one DrawLine per move and the Simplify at the end.
void DrawStroke(benchmark::State& state) {
    TEditor editor;
    TEventCurvePanel& panel = *editor.Form.Curve();
    editor.Form.SetZoomWheel(16);
    const int ticks = static_cast<int>(state.range(0));
    editor.Form.View().Axis.Scroll = 96000;  // the middle of the song
    for (auto _ : state) {
        state.PauseTiming();
        FillSong(editor.Session, false);
        editor.Session.Song.History.Clear();
        state.ResumeTiming();
        int x = 0;
        Send(&panel, QEvent::MouseButtonPress, {0, 20}, Qt::LeftButton, Qt::LeftButton);
        for (int done = 0; done < ticks; done += 4) {
            x = done % 800;  // back and forth over the panel for strokes wider than it
            Send(&panel, QEvent::MouseMove, {x, 20 + done % 200}, Qt::NoButton, Qt::LeftButton);
        }
        Send(&panel, QEvent::MouseButtonRelease, {x, 20}, Qt::LeftButton, Qt::NoButton);
    }
    state.SetComplexityN(ticks);
    state.counters["ticks"] = ticks;
}
BENCHMARK(DrawStroke)->RangeMultiplier(4)->Range(16, 4096)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
