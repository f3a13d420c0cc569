// The effect rack as the user works it: the "Effects" page, the slot rows, the plug-in menu and
// the slot commands on the real session with the test VST effects and installed LV2 effects.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "automation/Automation.h"
#include "editors/EffectRack.h"
#include "editors/PluginRack.h"
#include "editors/RackButton.h"
#include "editors/SongEffectsPage.h"
#include "editors/TrackSelector.h"
#include "plugins/PluginHost.h"
#include "song/MixerLock.h"

namespace pulsaro::test {

namespace {

// The LV2 world sees the test bundle and the packaged plug-ins only; set before anything in this
// program creates the world.
const bool kLv2PathSet = [] {
    // Runs once while this file's statics are initialised; the overwrite flag of 1 replaces any
    // LV2_PATH already in the environment, and the returned true lets SetUp assert that the lambda
    // has run.
    setenv("LV2_PATH", TEST_LV2_DIR ":/usr/lib/lv2", 1);
    return true;
}();

// The LV2 URI of the delay effect that several tests load; the rack and the menus show it as "MDA
// Delay".
constexpr const char* kMdaDelay = "http://drobilla.net/plugins/mda/Delay";

// Builds an effect rack on the main window's session whose hooks only record what they are given,
// so tests check the errors, warnings, MIDI links, change counts and opened documents the rack
// reports instead of any dialog.
class EffectRackTest : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_TRUE(kLv2PathSet);
        // Points the user VST folder at the test plug-ins, so names such as "TestGainVst" passed
        // to ChooseVst resolve to those libraries.
        Window->Session.SetUserVstFolder(TEST_VST_DIR);
        TRackHooks hooks;
        // Each error and warning is kept as "caption|text", the form the expectations in
        // FailedLoadsLeaveTheSlotEmpty compare against.
        hooks.Error = [this](const QString& c, const QString& t) { Errors.push_back(c + "|" + t); };
        hooks.Warning = [this](const QString& c, const QString& t) { Warnings.push_back(c + "|" + t); };
        hooks.LinkToMidi = [this](TParamId base, const QString& name) { Links.emplace_back(base, name); };
        hooks.PluginsChanged = [this] { ++PluginsChanged; };
        hooks.OpenDocument = [this](const QString& file) { Documents.push_back(file); };
        Rack = std::make_unique<TEffectRack>(Window->Session, std::move(hooks), Window.get());
    }
    void TearDown() override {
        // The page holds a raw pointer to the rack from SetRack, so it goes first; both go before
        // the base tear-down, which owns the window the rack was built on.
        Page.reset();
        Rack.reset();
        GuiFixture::TearDown();
    }
    TSong& Song() { return Window->Song; }
    TDSPPlugin& Slot(int track, int slot) { return Window->Plugins->Slot(track, slot); }
    void ShowPage() {
        // Each call makes a new page; the fixed size keeps the screenshot the same from run to
        // run.
        Page = std::make_unique<TSongEffectsPage>();
        Page->SetRack(Rack.get());
        Page->resize(420, 230);
        Page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Page.get()));
    }
    // The menu of a slot as its menu button would open it.
    std::unique_ptr<QMenu> Menu(int track, int slot) {
        // The caller owns the returned menu; assigning a new one to the same unique_ptr deletes
        // the previous menu.
        return std::unique_ptr<QMenu>(Rack->PluginMenu(track, slot, Window.get()));
    }
    // The submenu captioned `text` of `menu`, filled as it would be when it opens.
    static QMenu* Submenu(QMenu* menu, const QString& text) {
        QAction* a = MenuItem(menu, text);
        if (!a || !a->menu()) return nullptr;
        // The submenu's items are added when it is about to show, so the signal is emitted by hand
        // before the caller reads them; a missing item or an item without a submenu gives nullptr.
        emit a->menu()->aboutToShow();
        return a->menu();
    }
    std::vector<TParamId> Targets() {
        // Reads the song's events under the automation lock; entries marked kDeletedTarget are
        // skipped, so deleted events don't count as remaining.
        std::lock_guard lock(Window->Automation.AutomationLock);
        std::vector<TParamId> targets;
        for (const TRecEvent& e : Song().Automation)
            if (e.Target != kDeletedTarget) targets.push_back(e.Target);
        return targets;
    }
    void Record(const std::vector<TParamId>& targets) {
        std::lock_guard lock(Window->Automation.AutomationLock);
        // One event per target, at ticks 0, 1, 2 and so on with value 1, so Targets() returns them
        // in the order given here.
        for (size_t i = 0; i < targets.size(); ++i) Song().Automation.Append(static_cast<int32_t>(i), targets[i], 1);
    }

    std::unique_ptr<TEffectRack> Rack;
    std::unique_ptr<TSongEffectsPage> Page;
    std::vector<QString> Errors, Warnings, Documents;
    std::vector<std::pair<TParamId, QString>> Links;
    int PluginsChanged = 0;
};

TEST_F(EffectRackTest, CaptionsNameTheChannelCountsAndTheProcessing) {
    ShowPage();
    Rack->ShowTrack(2);
    struct TCase {
        const char* Vst;
        const char* Caption;
    };
    const TCase cases[] = {
        {"TestGainVst", "TestGainVst"},
        {"TestMonoStereoVst", "TestMonoStereoVst  (mono to stereo)"},
        {"TestAccumVst", "TestAccumVst  (no replacing)"},
        {"TestMonoVst", "TestMonoVst  (mono to mono)"},
    };
    // The loop index is both the case and the slot, so the four cases fill slots 0 to 3 of track
    // 2.
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(cases[s].Vst);
        Rack->ChooseVst(2, s, cases[s].Vst);
        EXPECT_EQ(Rack->Caption(2, s), cases[s].Caption);
        // The page's row follows: caption, enabled colour and lit lamp.
        TPluginRack* row = Page->Row(s);
        EXPECT_EQ(row->NameButton()->Caption(), cases[s].Caption);
        EXPECT_EQ(row->NameButton()->Face(), QColor::fromRgb(TPluginRack::kEnabledColour));
        EXPECT_TRUE(row->MenuButton()->Lit());
    }
    EXPECT_TRUE(Errors.empty());
    // One PluginsChanged call per load above, counted before the LV2 and "(none)" choices change
    // it further.
    EXPECT_EQ(PluginsChanged, 4);
    // An LV2 effect is shown by its name; an empty slot as "(none)" in the disabled colour.
    Rack->ChooseLv2(2, 1, kMdaDelay);
    EXPECT_EQ(Page->Row(1)->NameButton()->Caption(), "MDA Delay");
    Rack->ChooseNone(2, 3);
    EXPECT_EQ(Page->Row(3)->NameButton()->Caption(), "(none)");
    EXPECT_EQ(Page->Row(3)->NameButton()->Face(), QColor::fromRgb(TPluginRack::kDisabledColour));
    EXPECT_FALSE(Page->Row(3)->MenuButton()->Lit());
}

TEST_F(EffectRackTest, MenuItemsFollowTheSlot) {
    // Only slot 1 is loaded, so only its cases expect the editor, MIDI link and preset items
    // enabled.
    Rack->ChooseVst(0, 1, "TestGainVst");
    struct TCase {
        int Slot;
        bool Loaded, Up, Down;
    };
    // Slot 0 has no "Move up" and slot 3 no "Move down"; the middle slots have both, loaded or
    // not.
    for (const TCase c : {TCase{0, false, false, true}, TCase{1, true, true, true}, TCase{2, false, true, true},
                          TCase{3, false, true, false}}) {
        SCOPED_TRACE(c.Slot);
        auto menu = Menu(0, c.Slot);
        ASSERT_NE(MenuItem(menu.get(), "Plugin"), nullptr);
        EXPECT_EQ(MenuItem(menu.get(), "Move &up")->isEnabled(), c.Up);
        EXPECT_EQ(MenuItem(menu.get(), "Move &down")->isEnabled(), c.Down);
        QAction* editor = MenuItem(menu.get(), "&Editor");
        EXPECT_EQ(editor->isEnabled(), c.Loaded);
        EXPECT_EQ(editor->statusTip(), "Open plugin own editor (if any)");
        EXPECT_EQ(MenuItem(menu.get(), "&Link to MIDI controllers...")->isEnabled(), c.Loaded);
        EXPECT_EQ(MenuItem(menu.get(), "Preset")->isEnabled(), c.Loaded);
        EXPECT_EQ(MenuItem(menu.get(), "&About"), nullptr); // no page beside the library
    }
    // The programs of the loaded effect; the one chosen through the menu is checked next time.
    auto menu = Menu(0, 1);
    // The gain effect offers three programs; choosing "Double" sets its parameter 0 to 1.0.
    ASSERT_EQ(MenuItem(menu.get(), "Preset")->menu()->actions().size(), 3);
    MenuItem(MenuItem(menu.get(), "Preset")->menu(), "Double")->trigger();
    EXPECT_EQ(Slot(0, 1).GetParam(0), 1.0f);
    // A freshly built menu, so the check mark comes from the slot's current program and not from
    // the menu that was triggered.
    menu = Menu(0, 1);
    QMenu* presets = MenuItem(menu.get(), "Preset")->menu();
    EXPECT_TRUE(MenuItem(presets, "Double")->isChecked());
    EXPECT_FALSE(MenuItem(presets, "Unity")->isChecked());
    EXPECT_EQ(Song().History.UndoName(), "Select preset");
}

TEST_F(EffectRackTest, PluginListsComeFromTheFoldersAndTheLv2Classes) {
    // A user folder with one effect and its page beside it.
    QDir folder(Dir.path());
    ASSERT_TRUE(folder.mkpath("vst"));
    // The slot takes its name from the library file, hence "My Gain" after copying the test effect
    // under that name.
    const QString mine = Dir.filePath("vst/My Gain.so");
    ASSERT_TRUE(QFile::copy(TEST_VST_DIR "/TestGainVst.so", mine));
    Window->Session.SetUserVstFolder(Dir.filePath("vst").toStdString());
    // Called after the folder changes so the next menu built lists the new folder's contents.
    Rack->ResetPluginMenus();

    auto menu = Menu(3, 0);
    QMenu* vst = Submenu(MenuItem(menu.get(), "Plugin")->menu(), "&VST");
    ASSERT_NE(vst, nullptr);
    ASSERT_EQ(vst->actions().size(), 1);
    vst->actions()[0]->trigger();
    EXPECT_EQ(Slot(3, 0).Name, "My Gain");
    // The temporary menu is deleted at the end of this statement; until a page exists beside the
    // library there is no "&About".
    EXPECT_EQ(MenuItem(Menu(3, 0).get(), "&About"), nullptr);
    QFile page(Dir.filePath("vst/My Gain.html"));
    // An empty "My Gain.html" beside the library is enough for "&About" to appear and to hand that
    // file to the OpenDocument hook.
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    menu = Menu(3, 0);
    QAction* about = MenuItem(menu.get(), "&About");
    ASSERT_NE(about, nullptr);
    about->trigger();
    EXPECT_EQ(Documents, std::vector<QString>{page.fileName()});

    // The LV2 effects by class: MDA Delay under "Delay", the generic class last as "Other".
    menu = Menu(3, 1);
    QMenu* lv2 = Submenu(MenuItem(menu.get(), "Plugin")->menu(), "&LV2");
    ASSERT_NE(lv2, nullptr);
    ASSERT_GE(lv2->actions().size(), 2);
    QStringList classes;
    for (QAction* a : lv2->actions()) classes << a->text();
    EXPECT_EQ(classes.back(), "Other") << classes.join(", ").toStdString();
    // Guarded so a missing "Delay" class fails the assertion below, with the class list in the
    // message, instead of crashing.
    QMenu* delays = MenuItem(lv2, "Delay") ? MenuItem(lv2, "Delay")->menu() : nullptr;
    ASSERT_NE(delays, nullptr) << classes.join(", ").toStdString();
    QAction* delay = MenuItem(delays, "MDA Delay");
    ASSERT_NE(delay, nullptr);
    delay->trigger();
    EXPECT_TRUE(Slot(3, 1).IsLv2());
    EXPECT_EQ(Rack->Caption(3, 1), "MDA Delay");
    EXPECT_TRUE(Slot(3, 1).Enabled);
}

TEST_F(EffectRackTest, FailedLoadsLeaveTheSlotEmpty) {
    struct TCase {
        const char* Vst;
        std::vector<QString> Errors;
    };
    const TCase cases[] = {
        {"TestVersion2Vst", {"Error|Sorry but VST 2 plugins are not supported."}},
        {"TestNoRecordVst", {}}, // no valid effect: dropped without a word
        {"TestSurroundVst", {"Error|Sorry but this DirectX filter doesn't match\nany of the formats supported by Pulsaro."}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Vst);
        Errors.clear();
        // The slot is filled first so each failing load must also clear an occupied slot, in the
        // host and in the song's EffectSlots.
        Rack->ChooseVst(5, 0, "TestGainVst");
        Rack->ChooseVst(5, 0, c.Vst);
        EXPECT_EQ(Errors, c.Errors);
        EXPECT_TRUE(Slot(5, 0).Empty());
        EXPECT_EQ(Rack->Caption(5, 0), "(none)");
        EXPECT_TRUE(Song().EffectSlots[5][0].Empty());
    }
    // The output runs again afterwards.
    EXPECT_EQ(Window->Mixer.PauseDepth, 0);
}

TEST_F(EffectRackTest, ChoosingNoneDeletesTheSlotsAutomationInOneUndoStep) {
    Rack->ChooseVst(1, 2, "TestGainVst");
    // Parameters 0 and 1 of slot (1, 2) and parameter 0 of slot (1, 1); only the neighbour's event
    // may survive clearing slot 2.
    const std::vector<TParamId> recorded = {PluginParam(1, 2, 0), PluginParam(1, 1, 0), PluginParam(1, 2, 1)};
    Record(recorded);
    const size_t depth = Song().History.Depth();
    auto menu = Menu(1, 2);
    MenuItem(MenuItem(menu.get(), "Plugin")->menu(), "(none)")->trigger();
    EXPECT_TRUE(Slot(1, 2).Empty());
    EXPECT_EQ(Targets(), std::vector<TParamId>{PluginParam(1, 1, 0)});
    // Unloading and deleting the automation make a single history entry, so one undo brings back
    // all three events in their order.
    EXPECT_EQ(Song().History.Depth(), depth + 1);
    EXPECT_EQ(Song().History.UndoName(), "Choose plug-in");
    ASSERT_TRUE(Song().History.Undo(Song()));
    EXPECT_EQ(Targets(), recorded);
}

TEST_F(EffectRackTest, MovingASlotUpTakesItsAutomationAndWindowAlong) {
    ShowPage();
    Rack->ChooseVst(4, 1, "TestMonoVst");
    Rack->ChooseVst(4, 2, "TestGainVst");
    // After the move up, (4, 1, 0) must become (4, 2, 0) and (4, 2, 1) become (4, 1, 1), following
    // their plug-ins.
    Record({PluginParam(4, 1, 0), PluginParam(4, 2, 1)});
    // Showing track 0 first proves that the move itself switches the page to track 4.
    Rack->ShowTrack(0);
    const size_t depth = Song().History.Depth();
    auto menu = Menu(4, 2);
    MenuItem(menu.get(), "Move &up")->trigger();
    EXPECT_EQ(Slot(4, 1).Name, "TestGainVst");
    EXPECT_EQ(Slot(4, 2).Name, "TestMonoVst");
    EXPECT_EQ(Targets(), (std::vector<TParamId>{PluginParam(4, 2, 0), PluginParam(4, 1, 1)}));
    EXPECT_EQ(Song().History.Depth(), depth + 1);
    EXPECT_EQ(Song().History.UndoName(), "Move plug-in up");
    // The page shows the track with the new order.
    EXPECT_EQ(Rack->ShownTrack(), 4);
    EXPECT_EQ(Page->Selector()->Selected(), 4);
    EXPECT_EQ(Page->Row(1)->NameButton()->Caption(), "TestGainVst");
    EXPECT_EQ(Page->Row(2)->NameButton()->Caption(), "TestMonoVst  (mono to mono)");
    ASSERT_TRUE(Song().History.Undo(Song()));
    EXPECT_EQ(Targets(), (std::vector<TParamId>{PluginParam(4, 1, 0), PluginParam(4, 2, 1)}));
}

TEST_F(EffectRackTest, TheNameButtonSwitchesTheSlot) {
    ShowPage();
    Rack->ShowTrack(7);
    Rack->ChooseVst(7, 0, "TestGainVst");
    TRackButton* name = Page->Row(0)->NameButton();
    const QPoint c = name->rect().center();
    const size_t depth = Song().History.Depth();
    // The freshly loaded slot starts enabled, so the first click turns it off and the second on
    // again, each one undo step.
    for (bool expected : {false, true}) {
        Mouse(name, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
        Mouse(name, QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(Slot(7, 0).Enabled, expected);
        EXPECT_EQ(Song().EffectSlots[7][0].Enabled, expected);
        EXPECT_EQ(Window->Engine.TrackKeep[7], expected);
        EXPECT_EQ(name->Face(), QColor::fromRgb(expected ? TPluginRack::kEnabledColour : TPluginRack::kDisabledColour));
    }
    // Two switches, two history entries; the later click on the empty slot must add none.
    EXPECT_EQ(Song().History.Depth(), depth + 2);
    EXPECT_EQ(Song().History.UndoName(), "Switch plug-in");
    // An empty slot never switches on.
    TRackButton* empty = Page->Row(1)->NameButton();
    Mouse(empty, QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    Mouse(empty, QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(Slot(7, 1).Enabled);
    EXPECT_EQ(Song().History.Depth(), depth + 2);

    // A left click on the menu button opens the plug-in menu of the row's slot.
    QString first;
    // Queued before the click, which may not return while the popup is open; after 50 ms it reads
    // the active popup's first item and closes it.
    QTimer::singleShot(50, [&first] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            first = popup->actions().value(0) ? popup->actions()[0]->text() : QString();
            popup->close();
        }
    });
    TRackButton* menuButton = Page->Row(0)->MenuButton();
    Mouse(menuButton, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    Mouse(menuButton, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(first, "Plugin");
}

TEST_F(EffectRackTest, LinkingToMidiLinksThePluginsParameterBlock) {
    Rack->ChooseVst(6, 3, "TestGainVst");
    Rack->LinkToMidi(6, 3);
    Rack->LinkToMidi(6, 3);
    ASSERT_EQ(Links.size(), 2u);
    EXPECT_EQ(Links[0], std::make_pair(PluginParam(6, 3, 0), QString("TestGainVst")));
}

TEST_F(EffectRackTest, TheTrackSelectorShowsTrackAndPeaks) {
    ShowPage();
    Rack->ChooseVst(3, 0, "TestGainVst");
    // A click in column 3 shows that track's slots.
    Mouse(Page->Selector(), QEvent::MouseButtonPress, QPoint(3 * TTrackSelector::kColumn + 10, 10), Qt::LeftButton,
          Qt::LeftButton);
    EXPECT_EQ(Rack->ShownTrack(), 3);
    EXPECT_EQ(Page->Selector()->Selected(), 3);
    EXPECT_EQ(Page->Row(0)->NameButton()->Caption(), "TestGainVst");
    EXPECT_EQ(Page->Row(0)->Track(), 3);

    // Peaks are gathered only while the page shows; each tick shows them (at most 1.0) and
    // lowers them by 0.15.
    EXPECT_TRUE(Window->Mixer.MetersShown);
    {
        // The peaks are written under the mixer lock, the same guard the mixer side uses for them.
        TMixerGuard lock(MixerLock());
        Window->Mixer.Peaks[3] = {1.7f, 0.1f};
    }
    // Traced: left 1.7 is shown clipped to 1.0 and right stays 0.1; on the next tick, with no new
    // peaks, 1.0 - 0.15 = 0.85 and 0.1 - 0.15 stops at 0.0.
    Page->MeterTick();
    EXPECT_EQ(Page->Selector()->Peaks()[3].Left, 1.0f);
    EXPECT_EQ(Page->Selector()->Peaks()[3].Right, 0.1f);
    Page->MeterTick();
    EXPECT_FLOAT_EQ(Page->Selector()->Peaks()[3].Left, 0.85f);
    EXPECT_EQ(Page->Selector()->Peaks()[3].Right, 0.0f);
    // Hiding the page stops the mixer gathering peaks, as MetersShown turning false confirms.
    Page->hide();
    EXPECT_FALSE(Window->Mixer.MetersShown);
}

TEST_F(EffectRackTest, Screenshot) {
    ShowPage();
    Rack->ChooseVst(1, 0, "TestGainVst");
    Rack->ChooseLv2(1, 1, kMdaDelay);
    Rack->ChooseVst(1, 2, "TestAccumVst");
    // The accumulating effect is switched off so the picture shows a loaded slot in the disabled
    // colour.
    Rack->ToggleEnabled(1, 2);
    Rack->ShowTrack(1);
    {
        TMixerGuard lock(MixerLock());
        const float levels[] = {0.8f, 0.55f, 0.95f, 0.3f, 0.0f, 0.2f, 0.0f, 0.0f, 0.0f};
        // The loop reads the table up to kEffectTracks; each right channel is 80% of its left, for
        // example 0.8 gives 0.64.
        for (int t = 0; t < kEffectTracks; ++t) Window->Mixer.Peaks[t] = {levels[t], levels[t] * 0.8f};
    }
    Page->MeterTick();
    const QString file = QString(PULSARO_TEST_OUTPUT) + "/effects-rack.png";
    ASSERT_TRUE(Page->grab().save(file));
}

} // namespace

} // namespace pulsaro::test
