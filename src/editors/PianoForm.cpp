/*
 * Shows a channel's steps in a small tool window placed under that channel's row. It has two
 * faces: a keyboard, with a slide strip on Kestrel channels, or a graph with a row selector below
 * it. The sub-widgets all work on the shared View, whose channel, column count and first step are
 * set by Refresh. The Hooks callbacks connect the form to the main window for placement, visible
 * steps, key forwarding and button state. ShowForChannel ends any edit gesture, rebuilds the
 * selector, refreshes, places and shows the window in that order.
 */
#include "editors/PianoForm.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/PianoGraph.h"
#include "editors/PianoKeyboards.h"
#include "editors/PianoSlides.h"
#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

using namespace piano;

namespace {
// Used both as the layout margin and in Place, which shifts the window left by this amount so the
// columns start at the row's left edge.
constexpr int kFrame = 1;  // pixels of border around the columns
} // namespace

TPianoForm::TPianoForm(TSongSession& session, TPianoHooks hooks, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint), Session(session), Hooks(std::move(hooks)),
      View(session) {
    setWindowTitle(QT_TRANSLATE_NOOP("Pulsaro", "Piano"));
    // Showing the window does not take the focus away from the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    View.Changed = [this](const std::vector<int>& channels) { ChannelsChanged(channels); };
    // When no Playing hook is set, the view reports that nothing is playing.
    View.Playing = [this] { return Hooks.Playing && Hooks.Playing(); };

    SlideStrip = new TPianoSlides(View, this);
    KeyboardView = new TPianoKeyboards(View, this);
    GraphArea = new TPianoGraph(View, this);
    SelectorBar = new QWidget(this);
    RowSelector = new QComboBox(SelectorBar);
    RowSelector->setFocusPolicy(Qt::NoFocus);
    auto* label = new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Row"), SelectorBar);
    label->setStyleSheet(QString("color:%1").arg(ui::theme::TextDim.name()));
    auto* bar = new QHBoxLayout(SelectorBar);
    bar->setContentsMargins(4, 2, 2, 2);
    bar->addWidget(label);
    bar->addWidget(RowSelector, 1);
    connect(RowSelector, &QComboBox::currentIndexChanged, this, [this](int index) {
        // BuildSelector's clear and refill fire this signal. Filling stops those intermediate
        // indexes from overwriting SelectedRow, and a cleared box reports -1.
        if (Filling || index < 0) return;
        SelectedRow = RowSelector->itemData(index).toInt();
        GraphArea->SetRow(SelectedRow);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    layout->setSpacing(0);
    // The window takes its size from the visible children, so switching faces grows or shrinks it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(SlideStrip);
    layout->addWidget(KeyboardView);
    layout->addWidget(GraphArea);
    layout->addWidget(SelectorBar);
    ShowFaceWidgets();
}

TPianoForm::~TPianoForm() = default;

void TPianoForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The selector is rebuilt only after it has been filled once, because the row names are
    // translated as they are added.
    if (event->type() == QEvent::LanguageChange && RowSelector->count() > 0) BuildSelector();  // the row names
}

void TPianoForm::BuildSelector() {
    const TChannel* channel = Session.Song.FindChannel(View.Channel);
    const bool kestrel = channel && channel->IsKestrel();
    const int row = GraphRowFor(kestrel, SelectedRow);
    Filling = true;
    RowSelector->clear();
    for (int r : GraphRows(kestrel)) RowSelector->addItem(ui::Tr(FXInfo[r].Name), r);
    RowSelector->setCurrentIndex(RowSelector->findData(row));
    Filling = false;
    // Opening on a Kestrel channel chooses for every channel from then on.
    SelectedRow = row;
    GraphArea->SetRow(row);
}

void TPianoForm::ShowFaceWidgets() {
    const TChannel* channel = Session.Song.FindChannel(View.Channel);
    SlideStrip->setVisible(!Graph && channel && channel->IsKestrel());
    KeyboardView->setVisible(!Graph);
    GraphArea->setVisible(Graph);
    SelectorBar->setVisible(Graph);
    // The layout is applied at once so that Place, which runs right after in both callers, reads
    // the new size.
    if (auto* l = layout()) l->activate();
}

void TPianoForm::Place() {
    if (!Hooks.RowRect) return;
    const QRect row = Hooks.RowRect(View.Channel);
    const QSize size = sizeHint().expandedTo(minimumSize());
    // The window sits just below the row. If it would reach past the bottom of the available
    // screen area, it is put above the row instead; the screen is found from the row's center,
    // falling back to the window's own screen.
    QPoint at(row.left() - kFrame, row.bottom() + 1);
    const QScreen* screen = QGuiApplication::screenAt(row.center());
    if (!screen) screen = this->screen();
    if (screen && at.y() + size.height() > screen->availableGeometry().bottom()) at.setY(row.top() - size.height());
    move(at);
}

void TPianoForm::ShowForChannel(int index) {
    if (!Session.Song.FindChannel(index)) return;
    // Pattern notes are shown on the keyboard only when the channel changes or the window was
    // hidden, not when an already open channel is shown again.
    const bool other = index != View.Channel || !isVisible();
    View.Edit.EndGesture();
    View.Channel = index;
    BuildSelector();
    Refresh();
    if (other) KeyboardView->ShowPatternNotes();
    Place();
    show();
}

void TPianoForm::SetFace(bool graph) {
    Graph = graph;
    // The two flags report the keyboard and graph buttons in that order; HideFace clears both.
    if (Hooks.SetButtons) Hooks.SetButtons(!graph, graph);
    ShowFaceWidgets();
    if (isVisible()) Place();
}

void TPianoForm::HideFace() {
    View.Edit.EndGesture();
    // Previews held from the keyboard are released so that they do not keep sounding after the
    // window closes.
    Session.Engine.Voices.ReleaseHeldPreviews();
    hide();
    if (Hooks.SetButtons) Hooks.SetButtons(false, false);
}

void TPianoForm::Refresh() {
    const TSong& song = Session.Song;
    if (!song.FindChannel(View.Channel)) View.Channel = std::clamp(View.Channel, 0, song.ChannelCount() - 1);
    // Columns stay between 1 and kVisibleSteps, so a NotesPerPattern of 0 still shows one column.
    View.Columns = std::clamp(song.NotesPerPattern, 1, kVisibleSteps);
    View.FirstStep = Hooks.FirstVisibleStep ? std::max(0, Hooks.FirstVisibleStep()) : 0;
    // The channel may have become a Kestrel channel or stopped being one.
    const bool kestrel = song.Channel(View.Channel).IsKestrel();
    // A different item count means the channel became a Kestrel channel or stopped being one, so
    // the row list is rebuilt.
    if (RowSelector->count() != int(GraphRows(kestrel).size())) BuildSelector();
    SlideStrip->UpdateWidth();
    KeyboardView->UpdateWidth();
    GraphArea->UpdateWidth();
    SelectorBar->setFixedWidth(View.Columns * kColumnWidth);
    ShowFaceWidgets();
    update();
}

void TPianoForm::NextGraphRow() {
    const int count = RowSelector->count();
    // Past the last row the selection wraps around to the first.
    if (count > 0) RowSelector->setCurrentIndex((RowSelector->currentIndex() + 1) % count);
}

void TPianoForm::ChannelsChanged(const std::vector<int>& channels) {
    if (!Hooks.StepsChanged) return;
    for (int c : channels) Hooks.StepsChanged(c);
}

void TPianoForm::keyPressEvent(QKeyEvent* event) {
    if (Hooks.ForwardKey) Hooks.ForwardKey(event);
}

void TPianoForm::keyReleaseEvent(QKeyEvent* event) {
    if (Hooks.ForwardKey) Hooks.ForwardKey(event);
}

void TPianoForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::theme::Panel);
    p.setPen(ui::theme::Edge);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace pulsaro
