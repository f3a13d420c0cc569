/*
 * Tests the control menu shared by master sliders and channel wheels, and the dialog that links a
 * parameter to a MIDI controller. One test checks, on a plain TSong, how ControlTargets resolves
 * the event target, link target and name for each kind of control. The fixture tests trigger menu
 * items, fill in the dialog's boxes, and push MIDI messages into Incoming from another thread.
 * They then check the remote map, the automation events and that the window can close while the
 * dialog is still open.
 */
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <thread>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "mainwindow/ChannelRow.h"
#include "mainwindow/ControlMenu.h"
#include "mainwindow/RemoteLinkDialog.h"
#include "midi/Midi.h"
#include "song/ParamAccess.h"
#include "ui/VerticalSlider.h"
#include "ui/Wheel.h"

namespace pulsaro::test {
namespace {

// The comparison adds 0 or 1 for each event aimed at this parameter at time 0, which is where
// "Init events with this position" writes.
int EventsAtZero(TAutomation& automation, TParamId id) {
    int count = 0;
    automation.ForEachEvent([&](TRecEvent& e) { count += e.Target == id && e.Time == 0; });
    return count;
}

TEST(ControlMenu, TargetsAndNamesByKindOfControl) {
    TSong song;
    while (song.ChannelCount() < 2) song.AddChannel();
    song.Channel(0).Name = "Kick";
    song.Channel(1).Name = "Clap";
    struct TCase {
        TControlKind Kind;
        TParamId Tag;
        const char* Hint;
        int Shown;
        TParamId Events, Link;
        const char* Name;
    } cases[] = {
        // A channel's pan wheel links to "pan of the selected channel" (the lowest bit alone).
        {TControlKind::ChannelWheel, ChannelParam(1, 1), "^b^aPanning", 0, ChannelParam(1, 1), 1, "Clap - Panning"},
        {TControlKind::ChannelWheel, ChannelParam(0, 0), "^b^aVolume", 0, 0, 0, "Kick - Volume"},
        // A channel settings control: events of the shown channel, linked by its sub-identifier.
        {TControlKind::ChannelSettings, 5, "Short|^b^aCutoff", 1, ChannelParam(1, 5), 5, "Clap - Cutoff"},
        {TControlKind::Master, kParamMainVolume, "^b^aMaster volume", 0, kParamMainVolume, kParamMainVolume,
         "Master volume"},
        {TControlKind::Master, kParamTempo, "Tempo", 0, kParamTempo, kParamTempo, "Tempo"},
    };
    // Shown is the channel the settings page displays: settings tag 5 with shown channel 1 gives
    // events on ChannelParam(1, 5), while the link keeps the bare 5.
    for (const TCase& c : cases) {
        // Going by the expected names, text before a '|' and the leading ^b^a are left out of
        // Name.
        const TControlTargets t = ControlTargets(song, c.Kind, c.Tag, c.Hint, c.Shown);
        EXPECT_EQ(t.Events, c.Events) << c.Name;
        EXPECT_EQ(t.Link, c.Link) << c.Name;
        EXPECT_EQ(t.Name, c.Name);
    }
}

TEST_F(GuiFixture, TheSharedMenuOfAMasterSliderResetsInitsEventsAndLinksAController) {
    ui::TVerticalSlider* volume = Window->TopPanel()->MasterSlider(0);
    // Moves the volume away from its default of 128 so that Reset has something to restore.
    ParamAccess(Window->Song, kParamMainVolume, 40, PaSet | PaMove);
    QMenu* menu = Window->ControlMenu(volume, TControlKind::Master, kParamMainVolume, [volume] { volume->ResetToDefault(); });
    ASSERT_NE(MenuItem(menu, "&Reset"), nullptr);
    EXPECT_FALSE(MenuItem(menu, "&Edit events")->isChecked());  // no editor open for it
    MenuItem(menu, "&Reset")->trigger();
    EXPECT_EQ(Window->Song.MainVolume, 128);

    ParamAccess(Window->Song, kParamMainVolume, 90, PaSet);
    MenuItem(menu, "&Init events with this position")->trigger();
    // Exactly one event at time 0 for the main volume.
    EXPECT_EQ(EventsAtZero(Window->Automation, kParamMainVolume), 1);
    EXPECT_FALSE(MenuItem(menu, "&Link to MIDI controller...")->isChecked());
    delete menu;

    // Link it to controller 7 on MIDI channel 2.
    ASSERT_NE(Window->Midi, nullptr);
    TRemoteLinkDialog* dialog = Window->OpenRemoteLink(kParamMainVolume, "Master volume");
    ASSERT_NE(dialog, nullptr);
    // -1 in the controller box means no link exists yet.
    EXPECT_EQ(dialog->ControllerBox()->value(), -1);  // no link yet
    dialog->ChannelBox()->setValue(2);
    dialog->ControllerBox()->setValue(7);
    QTest::keyClick(dialog, Qt::Key_Return);  // Enter means Ok
    ASSERT_EQ(Window->Midi->RemoteMap.Entries.size(), 1u);
    // Low and High both hold (channel − 1) × 65536 + controller, so channel 2 with controller 7
    // gives 65536 + 7; the later test gets 2 × 65536 + 75 for channel 3.
    EXPECT_EQ(Window->Midi->RemoteMap.Entries[0], (TRemoteMapEntry{65536 + 7, 65536 + 7, kParamMainVolume}));
    // Closing the dialog clears the MIDI object's pointer to the link being edited.
    EXPECT_EQ(Window->Midi->LinkEdit, nullptr);
    menu = Window->ControlMenu(volume, TControlKind::Master, kParamMainVolume, [] {});
    EXPECT_TRUE(MenuItem(menu, "&Link to MIDI controller...")->isChecked());
    delete menu;

    // A second control on the same keys shows the conflict; Cancel leaves the map alone.
    dialog = Window->OpenRemoteLink(kParamMainVolume + 1, "Shuffle");
    EXPECT_FALSE(dialog->ShowsConflict());
    dialog->ChannelBox()->setValue(2);
    dialog->ControllerBox()->setValue(7);
    EXPECT_TRUE(dialog->ShowsConflict());
    // Rejecting is the Cancel path, so no second entry is added.
    dialog->reject();
    EXPECT_EQ(Window->Midi->RemoteMap.Entries.size(), 1u);
}

TEST_F(GuiFixture, AControllerMovedWhileTheLinkDialogIsOpenIsTakenAndAccepted) {
    ASSERT_NE(Window->Midi, nullptr);
    TMidi& midi = *Window->Midi;
    // Turned off so that the first message only fills in the dialog.
    midi.AutoAcceptController = false;
    QPointer<TRemoteLinkDialog> dialog = Window->OpenRemoteLink(kParamMainVolume + 4, "Master filter cutoff");
    // Control change 74 on MIDI channel 3, announced from the driver's thread.
    midi.Incoming.Push(TMidiMessage{0xB2, 74, 99});
    // The input call comes from a separate thread and reaches the dialog later, hence the QTRY
    // waits below.
    std::thread([this] { Window->MidiInputWaiting(); }).join();
    QTRY_COMPARE_WITH_TIMEOUT(dialog->ControllerBox()->value(), 74, 2000);
    EXPECT_EQ(dialog->ChannelBox()->value(), 3);
    EXPECT_EQ(dialog->ValueLabel()->text(), "99");
    EXPECT_TRUE(midi.RemoteMap.Entries.empty());  // shown, not yet accepted

    // With "Auto accept controller" the next move closes the dialog as Ok does.
    midi.AutoAcceptController = true;
    midi.Incoming.Push(TMidiMessage{0xB2, 75, 10});
    std::thread([this] { Window->MidiInputWaiting(); }).join();
    // Accepting can delete the dialog, so the QPointer may already be null.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull() || !dialog->isVisible(), 2000);
    ASSERT_EQ(midi.RemoteMap.Entries.size(), 1u);
    EXPECT_EQ(midi.RemoteMap.Entries[0].Low, 2 * 65536 + 75);
    EXPECT_EQ(midi.RemoteMap.Entries[0].Target, kParamMainVolume + 4);
}

TEST_F(GuiFixture, TheWindowGoesWhileTheLinkDialogIsOpen) {
    ASSERT_NE(Window->OpenRemoteLink(kParamTempo, "Tempo"), nullptr);
    Window->Song.Modified = false;
    // With the dialog still open, destroying the window must not leave the dialog holding a link
    // model whose MIDI object is gone.
    Window.reset();  // the dialog lets go of the link model before the MIDI object goes
}

TEST_F(GuiFixture, AChannelWheelsMenuResetsItAndInitsTheChannelsEvents) {
    TChannelRow* row = Window->RowsWidget()->Row(1);
    ASSERT_NE(row, nullptr);
    ui::TWheel* pan = row->PanWheel();
    // Pan is moved to 10 so that Reset visibly brings it back to 64.
    ParamAccess(Window->Song, ChannelParam(1, 1), 10, PaSet | PaMove);
    QMenu* menu = Window->ControlMenu(pan, TControlKind::ChannelWheel, ChannelParam(1, 1), [pan] { pan->ResetToDefault(); });
    MenuItem(menu, "&Reset")->trigger();
    EXPECT_EQ(Window->Song.Channel(1).Pan, 64);
    MenuItem(menu, "&Init events with this position")->trigger();
    EXPECT_EQ(EventsAtZero(Window->Automation, ChannelParam(1, 1)), 1);
    delete menu;
    // A right click on the wheel opens the same menu.
    QContextMenuEvent request(QContextMenuEvent::Mouse, pan->rect().center(), pan->mapToGlobal(pan->rect().center()));
    QApplication::sendEvent(pan, &request);
    QMenu* shown = nullptr;
    // The context menu pops up through the event loop, so the test waits for the active popup.
    QTRY_VERIFY_WITH_TIMEOUT((shown = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr, 2000);
    EXPECT_NE(MenuItem(shown, "&Link to MIDI controller..."), nullptr);
    shown->close();
}

} // namespace
} // namespace pulsaro::test
