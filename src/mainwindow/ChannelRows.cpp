/*
 * Lays out the main window's step grid from the song's channel list and keeps it in step with it.
 * Rebuild throws away every row and zipped button and builds them anew, stacking them down from
 * the top. Update rebuilds only when the list of rows no longer matches the song, and otherwise
 * calls UpdateStepView. UpdateStepView points every row's steps at the step scroller's window and
 * sizes the widget. ShowPlayedStep and Unlight move the lit step across all rows, and the step
 * scroller can follow it. Each row's signals go to the main window's song and commands through
 * ConnectRow.
 */
#include "mainwindow/ChannelRows.h"

#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <tuple>

#include "app/Settings.h"
#include "mainwindow/MainWindow.h"
#include "engine/SamplePreview.h"
#include "mainwindow/StepCells.h"
#include "song/ParamId.h"
#include "song/Song.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {

constexpr int kRowGap = 3;  // pixels between rows
constexpr int kFirstRowTop = 20;
// Size of one zipped channel's name button in its shared line.
constexpr int kZippedWidth = 44, kZippedHeight = 12;

} // namespace

TChannelRows::TChannelRows(TMainWindow& window, QScrollArea* scrollArea, QScrollBar* stepScroller)
    : Window(window), ScrollArea(scrollArea), StepScroll(stepScroller) {
    // Fills the background so that the space between rows and around the zipped lines gets
    // painted.
    setAutoFillBackground(true);
}

// Linear search by channel index. Zipped channels have no row, so they give null just like an
// index that does not exist.
TChannelRow* TChannelRows::Row(int channel) const {
    for (TChannelRow* row : ChannelRows)
        if (row->Channel() == channel) return row;
    return nullptr;
}

// Builds everything anew. Old widgets go through deleteLater, because this can run from inside a
// signal of one of those widgets, such as a zipped button's right click.
void TChannelRows::Rebuild() {
    TSong& song = Window.Song;
    const TSettings& settings = Window.Settings;
    for (TChannelRow* row : ChannelRows) row->hide(), row->deleteLater();
    for (QWidget* w : ZippedButtons) w->hide(), w->deleteLater();
    ChannelRows.clear();
    ZippedButtons.clear();
    // Example: Shown 16 with 12 steps per pattern gives visible 12. With 64 steps it gives 16, and
    // the scroller covers the rest.
    const int visible = std::min(song.NotesPerPattern, Shown);
    LaidOutVisible = visible;
    // Every row and zipped line below uses these compacted places. The plain Places only set the
    // right edge for wrapping.
    const TRowPlaces places = Places.Compacted(Shown, visible);
    // The LED row: the first channel that is not zipped with LEDs over the knobs (above the
    // steps), else the last (below them); "Position leds" gives every row its LEDs.
    const bool over = settings.Bool("LedsOver"), everyRow = !settings.Bool("Minimized");
    const TStepCells::TLedPlace side = over ? TStepCells::LedsAbove : TStepCells::LedsBelow;
    // With LEDs over the knobs the first channel that is not zipped keeps the choice, because
    // later ones fail `ledChannel < 0`. With LEDs below, each later channel that is not zipped
    // overwrites it, so the last one wins. It stays -1 when every channel is zipped.
    int ledChannel = -1;
    for (int i = 0; i < song.ChannelCount(); ++i)
        if (!song.Channel(i).Zipped && (ledChannel < 0 || !over)) ledChannel = i;
    // lineWidth -1 means no line of zipped buttons is open. 0 or more is the used width of the
    // open line.
    int top = kFirstRowTop, bottom = kFirstRowTop, lineWidth = -1;
    const int rightEdge = Places.Grid.x() + Shown * TStepCells::kCellWidth;
    for (int i = 0; i < song.ChannelCount(); ++i) {
        const TChannel& channel = song.Channel(i);
        if (channel.Zipped) {
            // Zipped channels share lines of small name buttons; a right click unzips one.
            if (lineWidth > 0 && places.Name.x() + lineWidth + kZippedWidth > rightEdge) {
                top += kZippedHeight + kRowGap;
                lineWidth = 0;
            }
            lineWidth = std::max(lineWidth, 0);
            auto* button = new TRowButton(TRowButton::Name, this);
            button->setGeometry(places.Name.x() + lineWidth, top + places.Name.y(), kZippedWidth, kZippedHeight);
            button->setToolTip(QString::fromStdString(channel.DisplayName()));
            ui::KeepUntranslated(button);
            // Captures the index and not the channel, and looks the channel up again on click. A
            // channel that is gone by then is only skipped.
            connect(button, &TRowButton::rightClicked, this, [this, i] {
                TSong& song = Window.Song;
                if (TChannel* c = song.FindChannel(i)) song.SetZipped(*c, false);
                song.History.Close();
                Window.RefreshNow();
            });
            button->show();
            ZippedButtons.push_back(button);
            lineWidth += kZippedWidth + 7;
            bottom = top + kZippedHeight;
            continue;
        }
        // A normal row right after zipped buttons first steps past their line and closes it.
        if (lineWidth >= 0) {
            top += kZippedHeight + kRowGap;
            lineWidth = -1;
        }
        auto* row = new TChannelRow(song, Window.Settings, i, this);
        row->SetPictures(Window.SkinPics.Row);
        // When "Minimized" is off every row gets LEDs. Otherwise only ledChannel does.
        row->Cells()->SetLeds(everyRow || i == ledChannel ? side : TStepCells::NoLeds);
        row->Cells()->SetGridMode(Window.GridMode);
        // Held outlives the rows, so the name button that is held down comes back after each
        // rebuild.
        row->NameButton()->SetHeld(i == Held);
        row->Place(places);
        row->move(0, top);
        ConnectRow(row);
        row->show();
        ChannelRows.push_back(row);
        // The next row or zipped line starts kRowGap below this row's steps.
        bottom = top + row->GridBottom();
        top = bottom + kRowGap;
    }
    // 14 pixels of margin below the last row or zipped line. With no channels this gives 34.
    ContentHeight = bottom + 14;
    // LaidOutVisible is already set above, so UpdateStepView does not call Rebuild again here.
    UpdateStepView();
}

// Stored so that Rebuild can apply it to the new buttons too.
void TChannelRows::SetHeldName(int channel) {
    Held = channel;
    for (TChannelRow* row : ChannelRows) row->NameButton()->SetHeld(row->Channel() == channel);
}

void TChannelRows::ConnectRow(TChannelRow* row) {
    connect(row, &TChannelRow::changed, this, [this] { Window.RefreshNow(); });
    // A plain click on the name selects the channel and then toggles the channel settings window,
    // if the main window set that hook.
    connect(row, &TChannelRow::nameClicked, this, [this](int channel) {
        Window.Song.Select(channel);
        if (Window.ToggleChannelSettings) Window.ToggleChannelSettings(channel);
        Window.RefreshNow();
    });
    // The channel may be gone by the time the signal arrives. Then nothing plays.
    connect(row, &TChannelRow::playOnceClicked, this, [this](int channel) {
        if (TChannel* c = Window.Song.FindChannel(channel)) PlaySampleOnce(Window.Engine, *c);
    });
    connect(row, &TChannelRow::lineMenuRequested, &Window, &TMainWindow::ShowLineMenu);
    // The volume wheel is sub 0 and the panning wheel is sub 1. The name is marked for translation
    // and also used as the tooltip.
    for (const auto& [wheelOf, subOf, name] : {std::tuple{row->VolumeWheel(), 0, QT_TRANSLATE_NOOP("Pulsaro", "^b^aVolume")}, {row->PanWheel(), 1, QT_TRANSLATE_NOOP("Pulsaro", "^b^aPanning")}}) {
        // Plain copies: lambdas may not capture structured bindings with every compiler.
        auto* const wheel = wheelOf;
        const int sub = subOf;
        wheel->setToolTip(name);
        // The parameter is read from row->Channel() each time the menu asks for it, and not fixed
        // when connecting.
        Window.AttachControlMenu(wheel, TControlKind::ChannelWheel, [row, sub] { return ChannelParam(row->Channel(), sub); },
                                 [wheel] { wheel->ResetToDefault(); });
    }
    // Dragging the steps by dy pixels moves the row scroll area the opposite way, so the content
    // follows the mouse.
    connect(row->Cells(), &TStepCells::rowsDragged, this, [this](int dy) {
        QScrollBar* bar = ScrollArea->verticalScrollBar();
        bar->setValue(bar->value() - dy);
    });
}

// Walks the channels that are not zipped in order, and each must be the next row. The walk stops
// at the first mismatch.
void TChannelRows::Update() {
    const TSong& song = Window.Song;
    bool matches = true;
    size_t row = 0;
    for (int i = 0; i < song.ChannelCount() && matches; ++i) {
        if (song.Channel(i).Zipped) continue;
        matches = row < ChannelRows.size() && ChannelRows[row]->Channel() == i;
        ++row;
    }
    // Catches a zipped channel being added or removed, which leaves the rows themselves matching.
    int zipped = 0;
    for (int i = 0; i < song.ChannelCount(); ++i) zipped += song.Channel(i).Zipped;
    // A row count different from the walk also covers rows left over after channels were removed.
    if (!matches || row != ChannelRows.size() || zipped != int(ZippedButtons.size()))
        Rebuild();
    else
        UpdateStepView();
}

void TChannelRows::Refresh() {
    for (TChannelRow* row : ChannelRows) row->Refresh();
}

// The rows were laid out for a certain visible count. A pattern length that changes that count
// needs new places, so it needs a Rebuild.
void TChannelRows::UpdateStepView() {
    const TSong& song = Window.Song;
    const int visible = std::min(song.NotesPerPattern, Shown);
    // A new pattern length compacts the rows differently.
    if (visible != LaidOutVisible) return Rebuild();
    // Example: 64 steps with 16 visible gives range 48 and page 16. 12 steps gives range 0, which
    // hides the scroller.
    const int range = std::max(0, song.NotesPerPattern - visible);
    StepScroll->setRange(0, range);
    StepScroll->setPageStep(visible);
    StepScroll->setVisible(range > 0);
    // The first step shown is the scroller's position, held to at most the range.
    const int first = std::min(StepScroll->value(), range);
    int width = 0;
    for (TChannelRow* row : ChannelRows) {
        row->Cells()->SetView(first, visible);
        row->Refresh();
        width = std::max(width, row->width());
    }
    // Fixed to the widest row or to the full grid's edge plus 4, whichever is wider, so the scroll
    // area scrolls over the whole content.
    setFixedSize(std::max(width, Places.Grid.x() + Shown * TStepCells::kCellWidth + 4), ContentHeight);
}

void TChannelRows::SetGridMode(int mode) {
    for (TChannelRow* row : ChannelRows) row->Cells()->SetGridMode(mode);
}

// Called with the step in play. It returns early when that step has not changed, so every row does
// not repaint on each call.
void TChannelRows::ShowPlayedStep(int lit) {
    if (lit == PlayedStep) return;
    PlayedStep = lit;
    for (TChannelRow* row : ChannelRows) row->Cells()->SetLitStep(lit);
    // Auto scroll keeps the lit step in view on long patterns.
    const TSong& song = Window.Song;
    // Scrolls only when the scroller is shown, which means range > 0, and only while the user is
    // not holding its slider.
    if (lit >= 0 && Window.Settings.Bool("AutoScrollBox") && StepScroll->isVisible() && !StepScroll->isSliderDown()) {
        const int visible = std::min(song.NotesPerPattern, Shown);
        // Centres the lit step. Example: 64 steps with 16 visible and lit 40 gives 32. Lit 5 gives
        // 0, and lit 62 is held to 48.
        const int first = std::clamp(lit - visible / 2, 0, song.NotesPerPattern - visible);
        if (first != StepScroll->value()) StepScroll->setValue(first);
    }
}

// Clears PlayedStep too, so the next ShowPlayedStep with any step does not return early.
void TChannelRows::Unlight() {
    PlayedStep = -1;
    for (TChannelRow* row : ChannelRows) row->Cells()->SetLitStep(-1);
}

} // namespace pulsaro
