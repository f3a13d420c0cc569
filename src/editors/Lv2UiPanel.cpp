/*
 * Hosts an LV2 plug-in's UI in a Qt widget. Open builds the UI through TLv2Ui::Create and hands it
 * a THost whose Write and Resize callbacks lead back into this panel. Write gathers parameter
 * writes into one undo step per burst: BurstTimer keeps the burst open, and EndBurst closes it.
 * IdleTimer polls the UI's Idle every kIdleMilliseconds and asks for a close once Idle returns
 * false. SetSlot and the destructor end any open burst, so one undo step never spans two slots.
 */
#include "editors/Lv2UiPanel.h"

#include <QGuiApplication>
#include <QPainter>
#include <bit>

#include <cstdlib>

#include <xcb/xcb.h>

#include "plugins/Lv2Ui.h"
#include "plugins/PluginHost.h"
#include "session/SongSession.h"
#include "song/ParamAccess.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {

// Gives the XCB connection Qt uses when the application runs on X11; on any other platform the
// native interface is null and so is the result.
xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The size of an X11 window, or an empty size.
QSize WindowSize(xcb_connection_t* c, uintptr_t window) {
    // The XCB reply is allocated by XCB and released with free; a null reply (an error) leaves the
    // size invalid.
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, static_cast<xcb_window_t>(window)), nullptr);
    const QSize size = g ? QSize(g->width, g->height) : QSize();
    free(g);
    return size;
}

} // namespace

TLv2UiPanel::TLv2UiPanel(TSongSession& session, int track, int slot, QWidget* parent)
    : QWidget(parent), Session(session), Track(track), Slot(slot) {
    // A native window makes winId() name a real X11 window that the UI's window can be made a
    // child of.
    setAttribute(Qt::WA_NativeWindow);
    BurstTimer.setSingleShot(true);
    connect(&BurstTimer, &QTimer::timeout, this, &TLv2UiPanel::EndBurst);
    // The timer is stopped before the signal is sent, so a UI that stays finished asks for a close
    // only once.
    connect(&IdleTimer, &QTimer::timeout, this, [this] {
        if (Ui && !Ui->Idle()) {
            IdleTimer.stop();
            emit closeRequested();
        }
    });
}

TLv2UiPanel::~TLv2UiPanel() {
    // The undo step of a pending burst is closed before the UI goes away.
    EndBurst();
    Ui.reset();
}

bool TLv2UiPanel::Embedded() const { return Ui && Ui->Kind() == TLv2Ui::TKind::Embedded; }

bool TLv2UiPanel::Open() {
    TDSPPlugin& plugin = Session.Plugins->Slot(Track, Slot);
    TLv2Plugin* lv2 = plugin.Lv2Plugin();
    if (!lv2 || !TLv2Ui::HasUsableUi(lv2->LilvHandle())) return false;
    xcb_connection_t* c = X11Connection();
    uintptr_t parent = 0;
    if (c) {
        parent = static_cast<uintptr_t>(winId());
        // The UI makes its windows over its own connection: ours must reach the server first.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    // Cleared so that a size asked for during an earlier Open does not count now.
    Asked = QSize();
    TLv2Ui::THost host;
    host.Write = [this](uint32_t port, float value) { Write(port, value); };
    // During Create, Ui is still null, so a resize is only recorded in Asked; after that the panel
    // takes the size and reports it.
    host.Resize = [this](int w, int h) {
        Asked = QSize(w, h);
        if (Ui) {
            setFixedSize(w, h);
            emit resized();
        }
    };
    Ui = TLv2Ui::Create(lv2->LilvHandle(), parent, host);
    if (!Ui) return false;
    // The size the UI asked for while it was made, else its window's.
    QSize size = Asked;
    // The size falls back from Asked, to the geometry of the UI's window, to 300x200 when both are
    // invalid or empty; a UI shown in its own window leaves room only for the note.
    if (!size.isValid() && Embedded() && c) size = WindowSize(c, Ui->Widget());
    if (Embedded())
        setFixedSize(size.isValid() && !size.isEmpty() ? size : QSize(300, 200));
    else
        setFixedSize(260, 40);
    // Every parameter's current value is sent once, so the UI starts in step with the plug-in.
    for (int n = 0; n < lv2->ParamCount(); ++n) Ui->PortEvent(lv2->ParamPort(n), lv2->PortValue(n));
    IdleTimer.start(kIdleMilliseconds);
    return true;
}

void TLv2UiPanel::SetSlot(int track, int slot) {
    EndBurst();
    Track = track;
    Slot = slot;
}

void TLv2UiPanel::RefreshParam(int n) {
    TLv2Plugin* lv2 = Session.Plugins->Slot(Track, Slot).Lv2Plugin();
    if (!Ui || !lv2 || n < 0 || n >= lv2->ParamCount()) return;
    Ui->PortEvent(lv2->ParamPort(n), lv2->PortValue(n));
}

void TLv2UiPanel::Write(uint32_t port, float value) {
    TLv2Plugin* lv2 = Session.Plugins->Slot(Track, Slot).Lv2Plugin();
    const int n = lv2 ? lv2->ParamOfPort(port) : -1;
    if (n < 0) return;
    TSong& song = Session.Song;
    if (!InBurst) {
        // The first write of a burst opens the undo step and saves the whole slot, so one undo
        // restores every parameter the burst touched.
        song.History.Begin("Plug-in parameter", -static_cast<long>(PluginParam(Track, Slot, 0)));
        song.History.SavePluginSlot(song, Track, Slot);
        InBurst = true;
    }
    // The value is turned into the parameter's fraction, whose float bits travel to ParamAccess as
    // an int32_t.
    ParamAccess(song, PluginParam(Track, Slot, n), std::bit_cast<int32_t>(lv2->Fraction(n, value)), kPaSliderFlags);
    // Each write restarts the single-shot timer, so the burst ends kBurstMilliseconds after its
    // last write.
    BurstTimer.start(kBurstMilliseconds);
}

void TLv2UiPanel::EndBurst() {
    BurstTimer.stop();
    // Calling this without an open burst only stops the timer.
    if (!InBurst) return;
    InBurst = false;
    Session.Song.History.Close();
}

void TLv2UiPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // An embedded UI covers the panel; otherwise a note says where the UI is.
    if (Embedded()) return;
    p.setPen(QColor(0x86, 0x8e, 0x9c));
    p.drawText(rect(), Qt::AlignCenter, ui::Lang::tr("The plug-in shows its own window"));
}

} // namespace pulsaro
