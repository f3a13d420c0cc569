// The main window's side of the event editors and the step piano roll: menus, buttons, keys and
// what flows into the editors.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QMenu>
#include <QTest>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "automation/EventEditScope.h"
#include "editors/EventEditForm.h"
#include "editors/EventEditView.h"
#include "editors/EventEditors.h"
#include "editors/PLForm.h"
#include "editors/PianoForm.h"
#include "editors/SettingsForm.h"
#include "song/ChannelCommands.h"
#include "song/ParamAccess.h"
#include "ui/ControlTags.h"
#include "ui/VerticalSlider.h"

namespace pulsaro::test {
namespace {

constexpr int kKestrelCutoff = 274, kKestrelOsc1Shape = 267;

// The context menu a right click on `control` pops up (closed by the caller).
QMenu* RightClickMenu(QWidget* control) {
    emit control->customContextMenuRequested(control->rect().center());
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QWidget* ControlOf(QWidget* window, int sub) {
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->property(ui::kParamSubProperty).toInt() == sub) return w;
    return nullptr;
}

TEST_F(GuiFixture, EditEventsTogglesTheControlsEditorAndOpensMoreInNewWindows) {
    TEventEditors& editors = *Window->EventEditorList();
    ui::TVerticalSlider* cutoff = Window->TopPanel()->MasterSlider(4);
    auto menuItem = [&](TParamId tag, const QString& text) {
        QMenu* menu = Window->ControlMenu(cutoff, TControlKind::Master, tag, [] {});
        QAction* item = MenuItem(menu, text);
        const bool enabled = item->isEnabled(), checked = item->isChecked();
        if (enabled) item->trigger();
        delete menu;
        return std::pair{enabled, checked};
    };
    // No editor yet: "in new window" is off, "&Edit events" opens one.
    EXPECT_FALSE(menuItem(kParamMainCutoff, "Edit events in &new window").first);
    menuItem(kParamMainCutoff, "&Edit events");
    ASSERT_TRUE(editors.IsOpen(kParamMainCutoff));
    EXPECT_EQ(editors.Forms().back()->Caption(), "Events - Master filter cutoff");
    // The options' keys work in the editor window itself: Ctrl+A deletes its events.
    Window->Song.Automation = {{0, kParamMainCutoff, 10}, {96, kParamMainCutoff, 90}, {96, kParamMainVolume, 5}};
    QWidget* form = editors.Forms().back();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Window->Song.Automation.ToVector(), (std::vector<TRecEvent>{{96, kParamMainVolume, 5}}));
    Window->Song.Automation.Clear();
    // Z zooms on a selection just made on the ruler, without the menu opened in between.
    auto* editor = editors.Forms().back();
    editor->SetTimeSelection(0, 8 * Window->Song.TicksPerPattern());
    const int32_t zoom = editor->View().Axis.Zoom;
    QTest::keyClick(form, Qt::Key_Z);
    EXPECT_NE(editor->View().Axis.Zoom, zoom);
    // Checked for its own target, which has no "new window"; another target opens beside it.
    EXPECT_TRUE(menuItem(kParamMainCutoff, "&Edit events").second);  // ... and closes it
    EXPECT_FALSE(editors.AnyOpen());
    menuItem(kParamMainCutoff, "&Edit events");
    EXPECT_TRUE(menuItem(kParamMainVolume, "Edit events in &new window").first);
    EXPECT_EQ(editors.Forms().size(), 2u);
    EXPECT_TRUE(editors.IsOpen(kParamMainVolume));
    // A new song closes them all.
    Window->NewSong(false);
    EXPECT_FALSE(editors.AnyOpen());
}

TEST_F(GuiFixture, ChannelSettingsControlsEditTheShownChannelsEvents) {
    TSong& song = Window->Song;
    AddChannelCommand(song, true);
    const int kestrel = song.ChannelCount() - 1;
    song.Channel(kestrel).Name = "Acid";
    Window->ToggleChannelSettings(kestrel);
    TSettingsForm* settings = Window->ChannelSettingsWindow();
    ASSERT_TRUE(settings->isVisible());
    QWidget* wheel = ControlOf(settings, kKestrelCutoff);
    ASSERT_NE(wheel, nullptr);
    QMenu* menu = RightClickMenu(wheel);
    ASSERT_NE(menu, nullptr);
    MenuItem(menu, "&Edit events")->trigger();
    menu->close();
    ASSERT_TRUE(Window->EventEditorList()->IsOpen(ChannelParam(kestrel, kKestrelCutoff)));
    EXPECT_TRUE(Window->EventEditorList()->Forms().back()->Caption().startsWith("Events - Acid - "));

    // The oscillator shape selectors list "Load &oscillator shape..." right under "&Reset".
    QWidget* shape = ControlOf(settings, kKestrelOsc1Shape);
    ASSERT_NE(shape, nullptr);
    menu = RightClickMenu(shape);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    const qsizetype reset = items.indexOf(MenuItem(menu, "&Reset"));
    ASSERT_GE(reset, 0);
    ASSERT_LT(reset + 1, items.size());
    EXPECT_EQ(items[reset + 1]->text(), "Load &oscillator shape...");
    EXPECT_FALSE(items[reset + 1]->isChecked());  // the new channel has no sample
    // "&Reset" puts the selector back to the default shape as one undo step.
    auto* box = qobject_cast<QComboBox*>(shape);
    box->setCurrentIndex(3);
    emit box->activated(3);
    MenuItem(menu, "&Reset")->trigger();
    menu->close();
    EXPECT_EQ(box->currentIndex(), ParamAccess(song, ChannelParam(kestrel, kKestrelOsc1Shape), 0, PaGet));
}

TEST_F(GuiFixture, PianoRollOpensTheNoteEditorOfASampleChannelAndFollowsRenumbering) {
    TSong& song = Window->Song;
    ASSERT_GE(song.ChannelCount(), 2);
    AddChannelCommand(song, true);
    song.Select(song.ChannelCount() - 1);  // a Kestrel channel: no note events of its own
    Window->PianoRollCommand();
    TEventEditors& editors = *Window->EventEditorList();
    ASSERT_TRUE(editors.IsOpen(TEventEditView::NoteTarget(0)));
    EXPECT_TRUE(Window->PianoRollItem()->isChecked());
    EXPECT_TRUE(editors.Forms().back()->Caption().startsWith("Piano roll - "));

    // Channel 0 moves down one place: its editor follows it.
    song.Select(0);
    MoveSelected(song, 1);
    QApplication::processEvents();
    EXPECT_TRUE(editors.IsOpen(TEventEditView::NoteTarget(1)));
    EXPECT_FALSE(editors.IsOpen(TEventEditView::NoteTarget(0)));

    // The playlist's time selection flows into the open editors, its end excluded.
    song.PlaylistSelection = {2, -1, 3, -1};
    emit Window->PlaylistWindow()->songEdited();
    const TEventEditView& view = editors.Forms().back()->View();
    EXPECT_EQ(view.SelectionFirst, 2 * song.TicksPerPattern());
    EXPECT_EQ(view.SelectionLast, 4 * song.TicksPerPattern());

    Window->PianoRollItem()->trigger();  // toggles: the channel's editor closes
    EXPECT_FALSE(editors.AnyOpen());
    EXPECT_FALSE(Window->PianoRollItem()->isChecked());
}

TEST_F(GuiFixture, TheFaceButtonsAndHeldKeysShowTheStepPianoUnderTheSelectedChannel) {
    TSong& song = Window->Song;
    TPianoForm* piano = Window->PianoWindow();
    QAbstractButton* keyboard = Window->TopPanel()->PianoFaceButton(0);
    QAbstractButton* graph = Window->TopPanel()->PianoFaceButton(1);
    song.Select(1);
    Window->RefreshNow();
    keyboard->click();
    ASSERT_TRUE(piano->isVisible());
    EXPECT_FALSE(piano->GraphFace());
    EXPECT_EQ(piano->Channel(), 1);
    EXPECT_TRUE(keyboard->isChecked());
    // It follows the selection, and shows below the channel's row.
    song.Select(2);
    Window->RefreshNow();
    EXPECT_EQ(piano->Channel(), 2);
    graph->click();
    EXPECT_TRUE(piano->GraphFace());
    EXPECT_FALSE(keyboard->isChecked());
    graph->click();  // releasing the pressed button hides it
    EXPECT_FALSE(piano->isVisible());

    // G held shows graph edit until it is released; F turns to the next row meanwhile.
    QTest::keyPress(Window.get(), Qt::Key_G);
    ASSERT_TRUE(piano->isVisible());
    EXPECT_TRUE(piano->GraphFace());
    const int row = piano->SelectedGraphRow();
    QTest::keyClick(Window.get(), Qt::Key_F);
    EXPECT_NE(piano->SelectedGraphRow(), row);
    QTest::keyRelease(Window.get(), Qt::Key_G);
    EXPECT_FALSE(piano->isVisible());
    // With keyboard edit already shown, K held and released leaves it shown.
    keyboard->click();
    QTest::keyPress(Window.get(), Qt::Key_K);
    QTest::keyRelease(Window.get(), Qt::Key_K);
    EXPECT_TRUE(piano->isVisible());
    EXPECT_FALSE(piano->GraphFace());

    // Held keys work from an event editor too: its key releases reach the main window.
    keyboard->click();
    Window->PianoRollCommand();
    QWidget* roll = Window->EventEditorList()->Forms().back();
    QTest::keyPress(roll, Qt::Key_G);
    EXPECT_TRUE(piano->isVisible());
    QTest::keyRelease(roll, Qt::Key_G);
    EXPECT_FALSE(piano->isVisible());
}

// The README's pictures: keyboard edit under the demo song's acid bass, and a note piano roll.
TEST_F(GuiFixture, ScreenshotsOfTheStepPianoAndTheNotePianoRoll) {
    ASSERT_TRUE(Window->OpenProject(DemoSong(), false));
    TSong& song = Window->Song;
    int bass = -1;
    for (int i = 0; i < song.ChannelCount(); ++i)
        if (song.Channel(i).Name == "Acid bass") bass = i;
    ASSERT_GE(bass, 0);
    song.Select(bass);
    Window->RefreshNow();
    Window->TopPanel()->PianoFaceButton(0)->click();
    TPianoForm* piano = Window->PianoWindow();
    ASSERT_TRUE(piano->isVisible());
    EXPECT_EQ(piano->Channel(), bass);
    QTest::qWait(50);
    // The main window and the piano below its row, as the screen shows them.
    const QImage main = Window->grab().toImage(), under = piano->grab().toImage();
    const QPoint offset = piano->mapToGlobal(QPoint(0, 0)) - Window->mapToGlobal(QPoint(0, 0));
    EXPECT_GT(offset.y(), 0);
    const QRect all = QRect(QPoint(0, 0), main.size()).united(QRect(offset, under.size()));
    QImage shot(all.size(), QImage::Format_RGB32);
    shot.fill(QColor(40, 44, 52));
    {
        QPainter p(&shot);
        p.drawImage(-all.topLeft(), main);
        p.drawImage(offset - all.topLeft(), under);
    }
    ASSERT_TRUE(QDir().mkpath(PULSARO_TEST_OUTPUT));
    EXPECT_TRUE(shot.save(PULSARO_TEST_OUTPUT "/piano-under-row.png"));
    Window->TopPanel()->PianoFaceButton(0)->click();

    // A short phrase on the kick channel's notes.
    Window->PianoRollCommand();
    TEventEditForm* roll = Window->EventEditorList()->Active();
    ASSERT_NE(roll, nullptr);
    const int32_t target = roll->Target(), step = song.TicksPerStep();
    {
        TEventEditScope scope(song, Window->Automation, "Draw note");
        const int phrase[][3] = {{0, 60, 2}, {2, 63, 2}, {4, 67, 4}, {8, 65, 1}, {9, 63, 1}, {10, 60, 6},
                                 {16, 60, 2}, {18, 63, 2}, {20, 70, 4}, {24, 67, 8}};
        for (const auto& n : phrase) song.NoteEvents.AddNote(target, n[1] + 100 * 256 + 64 * 65536, n[2] * step, n[0] * step);
    }
    song.History.Close();
    roll->resize(840, 380);
    roll->SetZoomWheel(16);
    roll->RefreshAll();
    QTest::qWait(50);
    EXPECT_TRUE(roll->grab().save(PULSARO_TEST_OUTPUT "/piano-roll-window.png"));
}

} // namespace
} // namespace pulsaro::test
