/*
 * Keeps the open event editor windows in opening order and tracks which one is active. Open works
 * as a toggle per target: it either closes the target's window, reuses the newest window of the
 * kind, or creates a window. Create wires each form's callbacks and signals back to this object,
 * and Close unwires and disposes of it. The options menu acts only on ActiveForm, and UpdateMenu
 * sets the menu's enabled and checked state from ActiveForm and the shared settings. Broadcast
 * calls (selection, position, refresh, retarget) go to every form in the list.
 */
#include "editors/EventEditors.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QMenu>
#include <algorithm>

#include "editors/EventEditForm.h"
#include "ui/Language.h"

namespace pulsaro {

TEventEditors::TEventEditors(TSongSession& session, TEventEditShared& shared, QWidget* mainWindow)
    : QObject(mainWindow), Session(session), Shared(shared), MainWindow(mainWindow) {}

TEventEditors::~TEventEditors() {
    CloseAll();
}

bool TEventEditors::IsOpen(int32_t target) const {
    return std::any_of(List.begin(), List.end(), [&](TEventEditForm* f) { return f->Target() == target; });
}

bool TEventEditors::AnyOfKind(int kind) const {
    return std::any_of(List.begin(), List.end(), [&](TEventEditForm* f) { return f->Kind() == kind; });
}

TEventEditForm* TEventEditors::Open(int32_t target, int kind, const QString& name, bool newWindow) {
    // A target already shown is closed rather than shown twice, and the caller gets null.
    for (TEventEditForm* form : List)
        if (form->Target() == target) {
            Close(form);
            return nullptr;
        }
    TEventEditForm* form = nullptr;
    // Searches from the back, so the most recently opened editor of the kind is the one reused.
    if (!newWindow)
        for (auto it = List.rbegin(); it != List.rend() && !form; ++it)
            if ((*it)->Kind() == kind) form = *it;
    if (form)
        form->SetTarget(target, kind, name);
    else
        form = Create(target, kind, name);
    form->show();
    form->raise();
    SetActive(form);
    return form;
}

TEventEditForm* TEventEditors::Create(int32_t target, int kind, const QString& name) {
    auto* form = new TEventEditForm(Session, Shared, MainWindow);
    form->SetTarget(target, kind, name);
    // Only an editor opened while none is open takes the saved bounds. That editor is the one
    // whose geometry is saved when it closes.
    if (List.empty()) {
        // The first editor has the bounds that are kept in the settings.
        const QRect bounds = LoadBounds ? LoadBounds() : QRect();
        if (bounds.isValid()) form->setGeometry(bounds);
        if (!BoundsForm) BoundsForm = form;
    } else {
        // Later windows get the size of the newest one and sit 16 pixels right of and below it.
        const TEventEditForm* last = List.back();
        form->resize(last->size());
        form->move(last->pos() + QPoint(16, 16));
    }
    // The form calls through this object's callbacks at the time of the call, so callbacks set
    // after the form is created still take effect, and an empty one is skipped.
    form->ForwardKey = [this](QKeyEvent* event) {
        if (ForwardKey) ForwardKey(event);
    };
    form->PositionRequested = [this](int32_t tick) {
        if (PositionRequested) PositionRequested(tick);
    };
    // Reports false while no PlaylistMode callback is set.
    form->PlaylistMode = [this] { return PlaylistMode && PlaylistMode(); };
    connect(form, &TEventEditForm::activated, this, [this, form] { SetActive(form); });
    connect(form, &TEventEditForm::closed, this, [this, form] { Close(form); });
    List.push_back(form);
    emit openChanged();
    return form;
}

// A form that is not in the list returns at once, so a second close of the same form does nothing.
void TEventEditors::Close(TEventEditForm* form) {
    const auto it = std::find(List.begin(), List.end(), form);
    if (it == List.end()) return;
    List.erase(it);
    if (form == BoundsForm) {
        // Stores the bounds of the editor that loaded them, before it is hidden.
        if (SaveBounds) SaveBounds(form->geometry());
        BoundsForm = nullptr;
    }
    // Cuts this object's connections, so the dying form can no longer call SetActive or Close.
    form->disconnect(this);
    form->hide();
    // The form may be the sender of the closed signal that led here, so deletion waits for the
    // event loop.
    form->deleteLater();
    // The active role passes to the newest remaining editor, or to none.
    if (ActiveForm == form) ActiveForm = List.empty() ? nullptr : List.back();
    UpdateMenu();
    emit openChanged();
}

void TEventEditors::CloseAll() {
    while (!List.empty()) Close(List.back());
}

void TEventEditors::SetActive(TEventEditForm* form) {
    ActiveForm = form;
    UpdateMenu();
}

void TEventEditors::SetTimeSelection(int32_t first, int32_t last) {
    for (TEventEditForm* form : List) form->SetTimeSelection(first, last);
}

void TEventEditors::ShowPosition(int64_t tick) {
    for (TEventEditForm* form : List) form->ShowPosition(tick);
}

void TEventEditors::RefreshAll() {
    for (TEventEditForm* form : List) form->RefreshAll();
}

void TEventEditors::RefreshEnd() {
    for (TEventEditForm* form : List) form->RefreshEnd();
}

void TEventEditors::Retarget(const std::function<int32_t(int32_t)>& newTarget) {
    // Each form maps to one of three outcomes: -1 closes it, an equal target leaves it alone, and
    // any other value retargets it while keeping its kind and name.
    const std::vector<TEventEditForm*> forms = List;  // Close changes the list
    for (TEventEditForm* form : forms) {
        const int32_t target = newTarget(form->Target());
        if (target == -1)
            Close(form);
        else if (target != form->Target())
            form->SetTarget(target, form->Kind(), form->Name());
    }
}

void TEventEditors::FillOptionsMenu(QMenu* menu) {
    const auto hidden = [menu](const QString& text) { menu->addAction(text)->setVisible(false); };
    // These three entries are added invisible and get no handler.
    hidden(QT_TRANSLATE_NOOP("Pulsaro", "Cu&t"));
    hidden(QT_TRANSLATE_NOOP("Pulsaro", "&Copy"));
    hidden(QT_TRANSLATE_NOOP("Pulsaro", "&Paste"));
    // Ctrl+A and LFO act only on the active editor, and only when that editor is an Events editor.
    DeleteAllAction = menu->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&Delete all"));
    DeleteAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(DeleteAllAction, &QAction::triggered, this, [this] {
        if (ActiveForm) ActiveForm->DeleteAll();
    });
    LfoAction = menu->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&LFO"));
    LfoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(LfoAction, &QAction::triggered, this, [this] {
        if (ActiveForm && ActiveForm->Kind() == TEventEditView::Events && LfoRequested) LfoRequested(*ActiveForm);
    });
    menu->addSeparator();
    QMenu* snap = menu->addMenu(QT_TRANSLATE_NOOP("Pulsaro", "&Snap"));
    auto* snapGroup = new QActionGroup(menu);
    snapGroup->setExclusive(true);
    const char* const snaps[4] = {QT_TRANSLATE_NOOP("Pulsaro", "&Tick"), QT_TRANSLATE_NOOP("Pulsaro", "&Note"), QT_TRANSLATE_NOOP("Pulsaro", "&Bar"), QT_TRANSLATE_NOOP("Pulsaro", "&Auto")};
    // A second fill replaces the tracked snap actions. The index in `snaps` is cast directly to
    // TEventSnap.
    SnapActions.clear();
    for (int mode = 0; mode < 4; ++mode) {
        QAction* action = snap->addAction(snaps[mode]);
        action->setCheckable(true);
        action->setActionGroup(snapGroup);
        action->setChecked(static_cast<int>(Shared.Snap) == mode);
        connect(action, &QAction::triggered, this, [this, mode] {
            Shared.Snap = static_cast<TEventSnap>(mode);
            UpdateMenu();
        });
        SnapActions.push_back(action);
    }
    QMenu* settings = menu->addMenu(QT_TRANSLATE_NOOP("Pulsaro", "&Settings"));
    GridColorAction = settings->addAction(QT_TRANSLATE_NOOP("Pulsaro", "Grid &color..."));
    connect(GridColorAction, &QAction::triggered, this, [this] {
        // The dialog returns an invalid colour when cancelled, and that leaves the setting
        // unchanged.
        const QColor color = QColorDialog::getColor(Shared.GridColor, MainWindow, ui::Lang::tr("Grid color"));
        if (!color.isValid()) return;
        Shared.GridColor = color;
        RefreshAll();
    });
    RasterAction = settings->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&Raster effect"));
    RasterAction->setCheckable(true);
    connect(RasterAction, &QAction::triggered, this, [this](bool on) {
        Shared.Raster = on;
        RefreshAll();
    });
    menu->addSeparator();
    ZoomAction = menu->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&Zoom on selection"));
    ZoomAction->setShortcut(QKeySequence(Qt::Key_Z));
    connect(ZoomAction, &QAction::triggered, this, [this] {
        if (ActiveForm) ActiveForm->ZoomOnSelection();
    });
    // Refreshes the states on every opening, because the active editor may have changed since the
    // last refresh.
    connect(menu, &QMenu::aboutToShow, this, &TEventEditors::UpdateMenu);
    UpdateMenu();
}

void TEventEditors::UpdateMenu() {
    // Returns at once before FillOptionsMenu runs, or after the menu has deleted its actions (the
    // QPointers are then null).
    if (!DeleteAllAction || !LfoAction || !ZoomAction || !RasterAction || !GridColorAction) return;
    const bool events = ActiveForm && ActiveForm->Kind() == TEventEditView::Events;
    DeleteAllAction->setEnabled(events);
    LfoAction->setEnabled(events);
    // Enabled with any editor: the shortcut must not wait for the menu to be opened once the
    // selection is made; without a selection the command does nothing.
    ZoomAction->setEnabled(ActiveForm != nullptr);
    for (size_t mode = 0; mode < SnapActions.size(); ++mode) {
        if (!SnapActions[mode]) continue;
        SnapActions[mode]->setEnabled(ActiveForm != nullptr);
        SnapActions[mode]->setChecked(static_cast<size_t>(Shared.Snap) == mode);
    }
    RasterAction->setEnabled(ActiveForm != nullptr);
    RasterAction->setChecked(Shared.Raster);
    GridColorAction->setEnabled(ActiveForm != nullptr);
}

} // namespace pulsaro
