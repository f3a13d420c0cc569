// The main window's side of the effect rack: the page commands, the channel settings' track
// selector, the controls' menu on plug-in wheels, parameter notices, the MIDI link of a whole
// plug-in and the windows a saved project reopens.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/EffectRack.h"
#include "editors/EventEditForm.h"
#include "editors/EventEditors.h"
#include "editors/PlugParamControl.h"
#include "editors/PluginCaption.h"
#include "editors/PluginForm.h"
#include "editors/PluginParamPanel.h"
#include "editors/VstEditorPanel.h"
#include "editors/SettingsForm.h"
#include "editors/SongSettingsForm.h"
#include "midi/Midi.h"
#include "song/ParamAccess.h"
#include "ui/Wheel.h"

namespace pulsaro::test {
namespace {

constexpr const char* kMdaDelay = "http://drobilla.net/plugins/mda/Delay";

class RackWiring : public GuiFixture {
  protected:
    // The mda Delay in the master track's first slot, with the window the rack opens for it.
    TPluginForm* LoadDelay() {
        TEffectRack& rack = *Window->EffectRack();
        rack.ChooseLv2(0, 0, kMdaDelay);
        TPluginForm* form = rack.Window(0, 0);
        EXPECT_NE(form, nullptr);
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        }
        return form;
    }
};

TEST_F(RackWiring, PageCommandsAndTheChannelSettingsTrackSelectorShowTheRack) {
    TSongSettingsForm& settings = *Window->SongSettingsWindow();
    QAction* effects = nullptr;
    for (QAction* menu : Window->menuBar()->actions())
        if (menu->text() == "&Options") effects = MenuItem(menu->menu(), "&Effects");
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->shortcut(), QKeySequence(Qt::Key_F9));
    effects->trigger();
    ASSERT_TRUE(settings.isVisible());
    EXPECT_EQ(settings.CurrentPage(), TSongSettingsForm::kEffectsPage);
    EXPECT_TRUE(Window->Mixer.MetersShown);  // peaks are gathered while the page shows
    effects->trigger();
    EXPECT_FALSE(settings.isVisible());
    EXPECT_FALSE(Window->Mixer.MetersShown);
    // The channel settings' "FX Track" selector opens its track (effect track value + 1).
    Window->ChannelSettingsWindow()->OpenTrackEffects(3);
    EXPECT_TRUE(settings.isVisible());
    EXPECT_EQ(Window->EffectRack()->ShownTrack(), 3);
}

TEST_F(RackWiring, PluginWheelsCarryTheControlsMenuAndFollowParameterChanges) {
    TPluginForm* form = LoadDelay();
    ASSERT_TRUE(form && form->ParamPanel());
    ui::TWheel* wheel = form->ParamPanel()->Control(1)->Wheel();
    const TParamId id = PluginParam(0, 0, 1);
    const QString name = QString::fromStdString(Window->Plugins->Slot(0, 0).ParamName(1));

    // A value set through the parameter access (automation, remote control) moves the wheel.
    ParamAccess(Window->Song, id, std::bit_cast<int32_t>(0.25f), PaSet | PaPanel);
    EXPECT_EQ(wheel->Value(), 262144);

    // The menu names the plug-in and the parameter; "&Edit events" opens the parameter's editor.
    emit wheel->customContextMenuRequested(wheel->rect().center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* reset = MenuItem(menu, "&Reset");
    ASSERT_TRUE(reset && reset->isEnabled());
    MenuItem(menu, "&Edit events")->trigger();
    menu->close();
    ASSERT_TRUE(Window->EventEditorList()->IsOpen(id));
    EXPECT_EQ(Window->EventEditorList()->Forms().back()->Caption(), "Events - " + QString::fromStdString(Window->Plugins->Slot(0, 0).Name) + " - " + name);
}

TEST_F(RackWiring, LinkingAPluginWarnsOnceAndEditsItsParameterBlock) {
    ASSERT_NE(Window->Midi, nullptr);
    LoadDelay();
    TEffectRack& rack = *Window->EffectRack();
    QString caption;
    AnswerNextMessage(QMessageBox::Ok, &caption);
    rack.LinkToMidi(0, 0);
    EXPECT_EQ(caption, "Warning");
    ASSERT_NE(Window->RemoteLinkDialog(), nullptr);
    EXPECT_EQ(Window->Midi->LinkEdit->Range, 127);
    Window->RemoteLinkDialog()->reject();
    // The second time, no warning comes before the dialog.
    rack.LinkToMidi(0, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), Window->RemoteLinkDialog());
    Window->RemoteLinkDialog()->reject();
}

TEST_F(RackWiring, ASavedProjectReopensItsPluginWindowsWhereTheyWere) {
    TPluginForm* form = LoadDelay();
    ASSERT_NE(form, nullptr);
    form->move(120, 90);
    QTest::qWait(50);
    const std::string file = TempPath("rack.qxp");
    ASSERT_TRUE(Window->SaveProjectAs(file));
    ASSERT_TRUE(Window->NewSong(false));
    // The song went, and the window with its plug-in.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window->EffectRack()->Window(0, 0), nullptr);
    ASSERT_TRUE(Window->OpenProject(file, false));
    TPluginForm* again = Window->EffectRack()->Window(0, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->pos(), QPoint(120, 90));
}

TEST_F(RackWiring, ChoosingNoneFromThePluginsOwnWindowClosesIt) {
    TPluginForm* form = LoadDelay();
    ASSERT_NE(form, nullptr);
    QPointer<TPluginForm> guard(form);
    emit form->CaptionBar()->menuClicked(form->mapToGlobal(QPoint(4, 4)));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* plugin = MenuItem(menu, "Plugin");
    ASSERT_TRUE(plugin && plugin->menu());
    MenuItem(plugin->menu(), "(none)")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(Window->Plugins->Slot(0, 0).Empty());
    EXPECT_EQ(Window->EffectRack()->Window(0, 0), nullptr);
}

TEST_F(RackWiring, AnEditorOpenWhileTheSongIsReplacedClosesBeforeItsPluginGoes) {
    Window->Session.SetUserVstFolder(TEST_VST_DIR);
    TEffectRack& rack = *Window->EffectRack();
    rack.ChooseVst(2, 1, "TestEditorVst");
    ASSERT_NE(rack.Window(2, 1), nullptr);
    ASSERT_NE(rack.Window(2, 1)->VstPanel(), nullptr);
    EXPECT_EQ(TVstEditorPanel::OpenEditors(), 1);
    ASSERT_TRUE(Window->NewSong(false));
    // The editor was closed while its effect existed; no idle call reaches the unloaded effect.
    EXPECT_EQ(TVstEditorPanel::OpenEditors(), 0);
    QTest::qWait(4 * TVstEditorPanel::kIdleMilliseconds);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rack.Window(2, 1), nullptr);
}

} // namespace
} // namespace pulsaro::test
