/*
 * Hosts a plug-in effect's own editor inside a native X11 child window: Open hands over the window
 * id, reads back the editor's size and fixes the widget to it. Open panels share one list and one
 * lazily made idle timer that sends idle to each; the destructor closes the editor and stops the
 * timer once the list is empty.
 */
#include "editors/VstEditorPanel.h"

#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <vector>

#include <cstdlib>

#include <xcb/xcb.h>

#include "plugins/VstEffect.h"

namespace pulsaro {

namespace {

std::vector<TVstEditorPanel*>& OpenList() {
    static std::vector<TVstEditorPanel*> list;
    return list;
}

// A reference to the pointer, so Open can create the timer on first use; parented to the
// application object, it lives until the application goes.
QTimer*& IdleTimer() {
    static QTimer* timer = nullptr;
    return timer;
}

// The editor creates its windows over its own connection: our window must exist on the server
// first, so the request queue is flushed and answered once.
bool SyncX11() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    // The round trip makes the server handle every earlier request, including creating this
    // window; the reply is only freed.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return true;
}

} // namespace

TVstEditorPanel::TVstEditorPanel(TVstEffect& effect, QWidget* parent) : QWidget(parent), Effect(effect) {
    // A native window of its own, with native ancestors, gives winId() a real X11 window to pass
    // to the editor.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_DontCreateNativeAncestors, false);
    setStyleSheet("background: black;");
}

TVstEditorPanel::~TVstEditorPanel() {
    if (!IsOpen) return;
    Effect.Dispatch(vst::OpEditorClose);
    auto& list = OpenList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty() && IdleTimer()) IdleTimer()->stop();
}

bool TVstEditorPanel::Open() {
    if (IsOpen) return true;
    const WId id = winId();
    if (!id || !SyncX11()) return false;
    Effect.Dispatch(vst::OpEditorOpen, 0, 0, reinterpret_cast<void*>(id));
    int16_t* rect = nullptr;
    Effect.Dispatch(vst::OpEditorRect, 0, 0, &rect);
    // The rect is four int16 values: width is entry 3 minus entry 1, height is entry 2 minus entry
    // 0, so {0, 0, 300, 400} gives 400 x 300.
    const QSize size = rect ? QSize(rect[3] - rect[1], rect[2] - rect[0]) : QSize();
    // A missing or implausible size closes the editor again and leaves IsOpen false, so a later
    // Open tries anew.
    if (size.width() <= 0 || size.height() <= 0 || size.width() > 4096 || size.height() > 4096) {
        Effect.Dispatch(vst::OpEditorClose);
        return false;
    }
    Size = size;
    setFixedSize(size);
    IsOpen = true;
    OpenList().push_back(this);
    if (!IdleTimer()) {
        IdleTimer() = new QTimer(qGuiApp);
        QObject::connect(IdleTimer(), &QTimer::timeout, &TVstEditorPanel::IdleAll);
    }
    IdleTimer()->start(kIdleMilliseconds);
    return true;
}

int TVstEditorPanel::OpenEditors() { return static_cast<int>(OpenList().size()); }

void TVstEditorPanel::IdleAll() {
    // A copy: an idle call may change parameters whose refresh closes a window.
    const std::vector<TVstEditorPanel*> list = OpenList();
    // A panel destroyed by an earlier idle call is no longer in the live list and is skipped.
    for (TVstEditorPanel* p : list)
        if (std::find(OpenList().begin(), OpenList().end(), p) != OpenList().end())
            p->Effect.Dispatch(vst::OpEditorIdle);
}

} // namespace pulsaro
