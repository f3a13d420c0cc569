// The plug-in window on the real session: the generic panel of the test VST effects and of a
// real LV2 effect, its wheels through the parameter access, the caption bar, remembered places,
// and an embedded VST editor window with its idle calls and its own edits.
#include <dlfcn.h>

#include <QApplication>
#include <bit>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/EffectRack.h"
#include "editors/Lv2UiPanel.h"
#include "editors/PlugParamControl.h"
#include "editors/PluginCaption.h"
#include "editors/PluginForm.h"
#include "editors/PluginParamPanel.h"
#include "editors/VstEditorPanel.h"
#include "plugins/PluginHost.h"
#include "plugins/VstLayout.h"
#include "song/ParamAccess.h"

namespace pulsaro::test {
namespace {

// The LV2 world sees the test bundle and the packaged plug-ins; set before anything makes it.
const bool kLv2PathSet = [] {
    setenv("LV2_PATH", TEST_LV2_DIR ":/usr/lib/lv2", 1);
    return true;
}();

class PluginFormTest : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        Window->Session.SetUserVstFolder(TEST_VST_DIR);
        TRackHooks hooks;
        hooks.ShowHint = [this](const QString& hint) { LastHint = hint; };
        Rack = std::make_unique<TEffectRack>(Window->Session, hooks, Window.get());
    }
    void TearDown() override {
        Rack.reset();
        GuiFixture::TearDown();
    }
    TDSPPlugin& Plugin(int track, int slot) { return Window->Session.Plugins->Slot(track, slot); }
    // A shown window for the VST effect `name` loaded into the slot.
    std::unique_ptr<TPluginForm> Open(const std::string& name, int track = 0, int slot = 0) {
        Rack->ChooseVst(track, slot, name);
        EXPECT_FALSE(Plugin(track, slot).Empty()) << name;
        // The rack opens a window for a new plug-in; the test makes its own.
        if (TPluginForm* opened = Rack->Window(track, slot)) opened->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto form = std::make_unique<TPluginForm>(*Rack, track, slot);
        EXPECT_TRUE(form->Build());
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    template <typename F>
    F Function(const std::string& library, const char* name) {
        const std::string file = library.find('/') != std::string::npos ? library : std::string(TEST_VST_DIR) + "/" + library + ".so";
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(handle, nullptr);
        F f = handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
        if (handle) dlclose(handle);
        return f;
    }
    std::unique_ptr<TEffectRack> Rack;
    QString LastHint;  // the last hint the windows showed
};

TEST_F(PluginFormTest, GenericPanelTakesTheColumnsOfItsParameterCount) {
    struct Case {
        const char* Name;
        int Width, Height;
        QPoint LastCell;  // the last control's cell origin
    };
    const Case cases[] = {
        {"TestParams7Vst", 94, 321, {1, 278}},
        {"TestParams8Vst", 189, 183, {96, 140}},
        {"TestParams9Vst", 284, 137, {191, 94}},
    };
    int slot = 0;  // a slot each: a closed window leaves its panel size behind
    for (const Case& c : cases) {
        auto form = Open(c.Name, 0, slot++);
        TPluginParamPanel* panel = form->ParamPanel();
        ASSERT_NE(panel, nullptr) << c.Name;
        EXPECT_EQ(panel->size(), QSize(c.Width, c.Height)) << c.Name;
        EXPECT_EQ(form->size(), QSize(c.Width + 2 * TPluginForm::kBorder,
                                      c.Height + TPluginCaption::kHeight + TPluginForm::kBorder)) << c.Name;
        TPlugParamControl* last = panel->Control(panel->Count() - 1);
        EXPECT_EQ(last->pos() + QPoint(3, 0), c.LastCell) << c.Name;
        // The extra parameters show their own names, values and units.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(last->Wheel(), &enter);
        EXPECT_EQ(LastHint, QString("|^b^aP%1").arg(panel->Count())) << c.Name;
        EXPECT_EQ(last->ValueText(), QString::number((panel->Count() - 1) / 16.0, 'f', 3)) << c.Name;
        EXPECT_EQ(last->UnitText(), "dB") << c.Name;
        form->close();
    }
}

TEST_F(PluginFormTest, AWheelGestureSetsTheParameterAsOneUndoStep) {
    auto form = Open("TestParams8Vst", 2, 1);
    TPlugParamControl* gain = form->ParamPanel()->Control(0);
    EXPECT_EQ(gain->Wheel()->Value(), 524288);  // Gain 0.5 read back
    EXPECT_EQ(gain->ValueText(), "1.00");
    // One gesture is one open undo step from the first move to the release.
    TSong& song = Window->Session.Song;
    song.History.Clear();
    const QPoint c = gain->Wheel()->rect().center();
    Mouse(gain->Wheel(), QEvent::MouseButtonPress, c, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(song.History.Recording());
    for (int dy = 3; dy <= 30; dy += 3) {
        Mouse(gain->Wheel(), QEvent::MouseMove, c - QPoint(0, dy), Qt::NoButton, Qt::LeftButton);
        EXPECT_TRUE(song.History.Recording()) << dy;
    }
    Mouse(gain->Wheel(), QEvent::MouseButtonRelease, c - QPoint(0, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(song.History.Recording());
    EXPECT_LE(song.History.Depth(), 1u);
    const float expected = static_cast<float>(gain->Wheel()->Value() / 1048576.0);
    EXPECT_GT(gain->Wheel()->Value(), 524288);
    EXPECT_FLOAT_EQ(Plugin(2, 1).GetParam(0), expected);
    EXPECT_EQ(std::bit_cast<float>(ParamAccess(song, PluginParam(2, 1, 0), 0, PaGet)), expected);
    EXPECT_EQ(gain->ValueText(), QString::number(2.0 * expected, 'f', 2));
    // A change from elsewhere moves the wheel and its texts.
    Plugin(2, 1).SetParam(0, 0.25f);
    form->RefreshParam(0);
    EXPECT_EQ(gain->Wheel()->Value(), 262144);
    EXPECT_EQ(gain->ValueText(), "0.50");
}

TEST_F(PluginFormTest, CaptionRollsUpAndThePlaceIsRemembered) {
    auto form = Open("TestGainVst", 3, 2);
    TPluginCaption* caption = form->CaptionBar();
    EXPECT_EQ(caption->Caption(), "TestGainVst  (FX 3)");
    EXPECT_EQ(caption->height(), 18);
    Mouse(caption, QEvent::MouseMove, caption->CloseRect().center(), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(LastHint, "|Close");
    Mouse(caption, QEvent::MouseMove, caption->MenuRect().center(), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(LastHint, "|Plugin options");
    const QSize full = form->size();
    const QPoint text(caption->width() / 2, 9);
    QTest::mouseDClick(caption, Qt::LeftButton, Qt::NoModifier, text);
    EXPECT_TRUE(form->RolledUp());
    EXPECT_EQ(form->height(), 18);
    EXPECT_FALSE(form->Panel()->isVisible());
    QTest::mouseDClick(caption, Qt::LeftButton, Qt::NoModifier, text);
    EXPECT_EQ(form->size(), full);
    EXPECT_TRUE(form->Panel()->isVisible());

    // Moved, then closed with the close button: the slot keeps the place and knows it is shut.
    TPluginSlotData& data = Window->Session.Song.EffectSlots[3][2];
    EXPECT_TRUE(data.EditorOpen);
    form->move(123, 77);
    QTest::mouseClick(caption, Qt::LeftButton, Qt::NoModifier, caption->CloseRect().center());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(data.EditorOpen);
    EXPECT_EQ(QPoint(data.EditorLeft, data.EditorTop), QPoint(123, 77));
    TPluginForm again(*Rack, 3, 2);
    ASSERT_TRUE(again.Build());
    EXPECT_EQ(again.pos(), QPoint(123, 77));
}

TEST_F(PluginFormTest, GenericPanelSnapsToWholeCellsAndKeepsItsSize) {
    auto form = Open("TestParams8Vst", 1, 0);
    form->SnapPanel(270, 183, true);  // a side edge dragged to nearly three columns
    EXPECT_EQ(form->ParamPanel()->size(), QSize(284, 137));
    EXPECT_EQ(form->ParamPanel()->Control(3)->pos() + QPoint(3, 0), QPoint(1, 48));
    form->SnapPanel(284, 95, false);  // the bottom dragged up to two rows: four columns
    EXPECT_EQ(form->ParamPanel()->size(), QSize(379, 91));
    form->close();
    const TPluginSlotData& data = Window->Session.Song.EffectSlots[1][0];
    EXPECT_EQ(QSize(data.EditorWidth, data.EditorHeight), QSize(379, 91));
    TPluginForm again(*Rack, 1, 0);
    ASSERT_TRUE(again.Build());
    EXPECT_EQ(again.ParamPanel()->size(), QSize(379, 91));
}

TEST_F(PluginFormTest, VstEditorIsEmbeddedIdledAndItsEditsMoveTheParameter) {
    auto form = Open("TestEditorVst", 0, 3);
    TVstEditorPanel* editor = form->VstPanel();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(form->ParamPanel(), nullptr);
    EXPECT_EQ(editor->size(), QSize(200, 120));  // from the editor's rectangle
    vst::TEffectRecord* record = Plugin(0, 3).VstEffect()->Record;
    auto parent = Function<uintptr_t (*)(vst::TEffectRecord*)>("TestEditorVst", "TestEditorParent");
    auto idles = Function<int32_t (*)(vst::TEffectRecord*)>("TestEditorVst", "TestEditorIdleCalls");
    auto turn = Function<void (*)(vst::TEffectRecord*, float)>("TestEditorVst", "TestEditorTurn");
    ASSERT_TRUE(parent && idles && turn);
    EXPECT_EQ(parent(record), static_cast<uintptr_t>(editor->winId()));
    EXPECT_EQ(TVstEditorPanel::OpenEditors(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(idles(record) >= 3, 2000);

    turn(record, 0.875f);
    QTRY_COMPARE_WITH_TIMEOUT(Plugin(0, 3).GetParam(0), 0.875f, 2000);
    EXPECT_EQ(std::bit_cast<float>(ParamAccess(Window->Session.Song, PluginParam(0, 3, 0), 0, PaGet)), 0.875f);

    form->close();
    form.reset();
    EXPECT_EQ(TVstEditorPanel::OpenEditors(), 0);
    const int32_t after = idles(record);
    QTest::qWait(4 * TVstEditorPanel::kIdleMilliseconds);
    EXPECT_EQ(idles(record), after);  // closed editors get no idle calls
}

TEST_F(PluginFormTest, Lv2UiIsEmbeddedAndTalksThroughTheParameterAccess) {
    ASSERT_TRUE(kLv2PathSet);
    Rack->ChooseLv2(4, 0, "urn:pulsaro:test:gain-mono");
    ASSERT_FALSE(Plugin(4, 0).Empty());
    auto form = std::make_unique<TPluginForm>(*Rack, 4, 0);
    ASSERT_TRUE(form->Build());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    TLv2UiPanel* ui = form->Lv2Panel();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(form->ParamPanel(), nullptr);
    EXPECT_TRUE(ui->Embedded());
    EXPECT_EQ(ui->size(), QSize(160, 90));  // asked for through ui:resize
    const std::string library = TEST_LV2_DIR "/pulsaro-test.lv2/TestGainUi.so";
    auto events = Function<const char* (*)()>(library, "TestUiEvents");
    auto write = Function<void (*)(int, float)>(library, "TestUiWrite");
    ASSERT_TRUE(events && write);
    EXPECT_STREQ(events(), "0=1 1=0");  // every control input's value at start

    // A turn in the UI: the port value through the parameter access, one undo step.
    TSong& song = Window->Session.Song;
    song.History.Clear();
    write(0, 1.5f);
    QTRY_COMPARE_WITH_TIMEOUT(Plugin(4, 0).Lv2Plugin()->PortValue(0), 1.5f, 2000);
    EXPECT_EQ(std::bit_cast<float>(ParamAccess(song, PluginParam(4, 0, 0), 0, PaGet)), 0.75f);
    EXPECT_TRUE(song.History.Recording());  // the burst's step stays open for the next writes
    write(0, 0.5f);
    QTRY_COMPARE_WITH_TIMEOUT(Plugin(4, 0).Lv2Plugin()->PortValue(0), 0.5f, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!song.History.Recording(), 4 * TLv2UiPanel::kBurstMilliseconds);
    EXPECT_LE(song.History.Depth(), 1u);  // one step for the burst

    // A change from elsewhere reaches the UI.
    ParamAccess(song, PluginParam(4, 0, 1), std::bit_cast<int32_t>(1.0f), kPaSliderFlags);
    form->RefreshParam(1);
    EXPECT_TRUE(std::string(events()).ends_with(" 1=1")) << events();
    form->close();
    form.reset();
}

TEST_F(PluginFormTest, Lv2EffectWithoutUiGetsTheGenericPanel) {
    Rack->ChooseLv2(0, 1, "http://drobilla.net/plugins/mda/Delay");
    ASSERT_FALSE(Plugin(0, 1).Empty());
    TPluginForm form(*Rack, 0, 1);
    ASSERT_TRUE(form.Build());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TPluginParamPanel* panel = form.ParamPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->Count(), Plugin(0, 1).ParamCount());
    EXPECT_EQ(panel->size(), QSize(DefaultPanelGrid(panel->Count()).Width(), DefaultPanelGrid(panel->Count()).Height()));
    for (int i = 0; i < panel->Count(); ++i) {
        EXPECT_EQ(panel->Control(i)->ValueText().toStdString(), Plugin(0, 1).ParamText(i)) << i;
        EXPECT_EQ(panel->Control(i)->Wheel()->Value(), std::lround(Plugin(0, 1).GetParam(i) * 1048576.0)) << i;
    }
    form.grab().save(PULSARO_TEST_OUTPUT "/plugin-panel.png");
}

} // namespace
} // namespace pulsaro::test
