/*
 * Checks the Kestrel page, which edits a synth channel's parameters, by sending it real mouse
 * events and signals. Each check compares the value stored in the channel's state, the value shown
 * through ParamAccess, the envelope picture and the undo history. The fixture adds two channels
 * with Kestrel state and shows the page on the first, so every edit can also be checked to leave
 * the second alone. Stored reads the raw state and Shown reads through the parameter-access layer;
 * the two differ where the state keeps a value inverted. Sample requests are only recorded in
 * Asked through the AskForSample hook.
 */
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "editors/KestrelEnvelope.h"
#include "editors/KestrelFiles.h"
#include "editors/KestrelPage.h"
#include "song/ChannelCommands.h"
#include "song/KestrelState.h"
#include "song/ParamAccess.h"
#include "ui/Wheel.h"

namespace pulsaro::test {

namespace {

class KestrelPageTest : public GuiFixture {
  protected:
    void SetUp() override {
        GuiFixture::SetUp();
        AddChannelCommand(Song(), true);
        // Each index is taken right after its own add, so First and Second are the two new rows,
        // for example 4 and 5 when the song had four channels.
        First = Song().ChannelCount() - 1;
        AddChannelCommand(Song(), true);
        Second = Song().ChannelCount() - 1;
        // The two adds must not count as undo steps, because the wheel test asserts at the start
        // of each round that there is nothing to undo.
        Song().History.Clear();
        Page = std::make_unique<TKestrelPage>(Song());
        Page->AskForSample = [this](int channel) { Asked.push_back(channel); };
        Page->SetChannel(First);
        Page->show();
        // The mouse events and grabs in the tests need the page on screen, so setup stops here if
        // the window is never exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Page.get()));
    }
    void TearDown() override {
        // The page was built on the window's song, so it is destroyed before the fixture tears the
        // window down.
        Page.reset();
        GuiFixture::TearDown();
    }
    TSong& Song() { return Window->Song; }
    // The raw parameter as the channel's Kestrel state holds it, with no conversion for display.
    int32_t Stored(int channel, int sub) { return Song().Channel(channel).KestrelState->Param(sub); }
    // The same parameter read through ParamAccess with PaGet, which is the value the page's wheels
    // show.
    int32_t Shown(int channel, int sub) { return ParamAccess(Song(), ChannelParam(channel, sub), 0, PaGet); }

    int First = -1, Second = -1;
    std::vector<int> Asked;
    std::unique_ptr<TKestrelPage> Page;
};

TEST_F(KestrelPageTest, AWheelDragIsOneUndoStepOfTheChannelsParameter) {
    // The resonance is kept inverted in the state; attack also drives the envelope picture.
    for (int sub : {275, 287, 263, 261}) {
        // Each sub id is traced, so a failure names the parameter that broke.
        SCOPED_TRACE(sub);
        ui::TWheel* wheel = Page->Wheel(sub);
        ASSERT_NE(wheel, nullptr);
        const int32_t before = Shown(First, sub);
        const int32_t storedBefore = Stored(First, sub);
        ASSERT_FALSE(Song().History.CanUndo());  // every round undoes its own gesture
        // The flag is cleared so that the later check proves the drag itself set it.
        Song().Modified = false;
        DragUp(wheel, 30);
        const int32_t after = Shown(First, sub);
        EXPECT_GT(after, before);
        EXPECT_EQ(wheel->Value(), after);
        // The resonance, 275, is stored as 128 minus the shown value. For example, a wheel showing
        // 70 stores 58, while every other parameter stores the shown value unchanged.
        EXPECT_EQ(Stored(First, sub), sub == 275 ? 128 - after : after);
        EXPECT_EQ(Stored(Second, sub), storedBefore);  // only the shown channel
        EXPECT_TRUE(Song().Modified);
        if (sub == 287) {
            EXPECT_EQ(Page->Envelope()->Values().Attack, after);
        }

        ASSERT_TRUE(Song().History.Undo(Song()));
        EXPECT_FALSE(Song().History.CanUndo());  // the whole drag was one step
        EXPECT_EQ(Stored(First, sub), storedBefore);
        // Undo changes only the song, so the page is refreshed by hand before its wheel is
        // expected to show the old value again.
        Page->Refresh();
        EXPECT_EQ(wheel->Value(), before);
        if (sub == 287) {
            EXPECT_EQ(Page->Envelope()->Values().Attack, before);
        }
    }
}

TEST_F(KestrelPageTest, ADoubleClickReturnsAWheelToItsOwnResetValue) {
    struct {
        int Sub, Initial, Reset;
    } const cases[] = {{263, 0, 128}, {264, 0, 128}, {276, 96, 128}, {275, 64, 64}, {292, 224, 224}, {287, 25, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sub);
        EXPECT_EQ(Page->Wheel(c.Sub)->Value(), c.Initial);
        // The value is set past the page, seven above the start, so Refresh is needed for the
        // wheel to pick it up before the double click.
        ParamAccess(Song(), ChannelParam(First, c.Sub), c.Initial + 7, PaSet);
        Page->Refresh();
        Mouse(Page->Wheel(c.Sub), QEvent::MouseButtonDblClick, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
        // The check reads through ParamAccess, so the inverted resonance is compared as shown and
        // not as stored.
        EXPECT_EQ(Shown(First, c.Sub), c.Reset);
    }
}

TEST_F(KestrelPageTest, SelectorsAndTheSyncButtonEditThroughTheHistory) {
    struct {
        int Sub, Value;
        bool AsksForSample;
    } const cases[] = {{267, 4, true}, {268, 4, true}, {267, 3, false}, {269, 4, false}, {279, 0, false}, {280, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sub);
        Asked.clear();
        QComboBox* box = Page->Selector(c.Sub);
        ASSERT_NE(box, nullptr);
        const int32_t before = Stored(First, c.Sub);
        box->setCurrentIndex(c.Value);
        // In Qt, setCurrentIndex does not emit activated, so the signal is sent by hand the way a
        // user's choice would send it.
        emit box->activated(c.Value);
        EXPECT_EQ(Stored(First, c.Sub), c.Value);
        // The whole vector is compared, so exactly one request for First is allowed and no more.
        EXPECT_EQ(Asked, c.AsksForSample ? std::vector<int>{First} : std::vector<int>{});
        ASSERT_TRUE(Song().History.Undo(Song()));
        EXPECT_EQ(Stored(First, c.Sub), before);
    }

    Page->SyncButton()->click();
    EXPECT_EQ(Stored(First, 265), 1);
    ASSERT_TRUE(Song().History.Undo(Song()));
    EXPECT_EQ(Stored(First, 265), 0);
    Page->Refresh();
    // The button's checked state follows the stored 0 only after the page is refreshed.
    EXPECT_FALSE(Page->SyncButton()->isChecked());
}

TEST_F(KestrelPageTest, ASavedStateLoadedIntoAnotherChannelReproducesEveryParameter) {
    // A distinct in-range value for every parameter, set as the page would (shown values).
    for (int sub = kKestrelFirstSubId; sub <= kKestrelLastSubId; ++sub) {
        const TKestrelParamInfo& info = KestrelParamInfo[sub - kKestrelFirstSubId];
        // A parameter with range 0 to 127 at sub 263 would get 263*7 = 1841, and 1841 % 128 = 49.
        // The resonance is pinned to a shown 100 instead.
        const int32_t value = sub == kKestrelResonanceSubId ? 100 : info.Min + (sub * 7) % (info.Max - info.Min + 1);
        ParamAccess(Song(), ChannelParam(First, sub), value, PaSet);
    }
    // A shown resonance of 100 is stored inverted as 128 - 100 = 28.
    ASSERT_EQ(Stored(First, kKestrelResonanceSubId), 28);
    const std::string file = TempPath("bass.kst");
    ASSERT_TRUE(SaveKestrelStateCommand(Song(), First, file));
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), 140);

    // The second channel's parameters are copied before the load, so both the undo and the failed
    // loads can be compared against them.
    const auto defaults = Song().Channel(Second).KestrelState->Params;
    ASSERT_NE(defaults, Song().Channel(First).KestrelState->Params);
    ASSERT_TRUE(LoadKestrelStateCommand(Song(), Second, file));
    EXPECT_EQ(Song().Channel(Second).KestrelState->Params, Song().Channel(First).KestrelState->Params);
    Page->SetChannel(Second);
    // The page on the second channel shows 100 again, so the inverted stored value survived the
    // file round trip.
    EXPECT_EQ(Page->Wheel(kKestrelResonanceSubId)->Value(), 100);
    EXPECT_EQ(Page->Selector(279)->currentIndex(), Stored(First, 279));

    // The load is one undo step; a sample channel, or a missing file, takes nothing.
    ASSERT_TRUE(Song().History.Undo(Song()));
    EXPECT_EQ(Song().Channel(Second).KestrelState->Params, defaults);
    ASSERT_FALSE(Song().Channel(0).IsKestrel());
    EXPECT_FALSE(LoadKestrelStateCommand(Song(), 0, file));
    // A failed load into a sample channel must also not create a Kestrel state there.
    EXPECT_FALSE(Song().Channel(0).KestrelState);
    EXPECT_FALSE(LoadKestrelStateCommand(Song(), Second, TempPath("missing.kst")));
    EXPECT_EQ(Song().Channel(Second).KestrelState->Params, defaults);
}

// Each setting is written to the song and then pushed to the page with MoveControl. The envelope
// picture must change after every single one.
TEST_F(KestrelPageTest, TheEnvelopePictureFollowsItsWheels) {
    const QImage plain = Page->Envelope()->grab().toImage();
    const struct {
        int Sub, Value;
    } settings[] = {{287, 8}, {288, 70}, {290, 6}, {291, 55}, {289, 60}};
    for (const auto& s : settings) {
        SCOPED_TRACE(s.Sub);
        const QImage before = Page->Envelope()->grab().toImage();
        ParamAccess(Song(), ChannelParam(First, s.Sub), s.Value, PaSet);
        // ParamAccess alone bypasses the page, so the control is moved explicitly, as the song's
        // change notification would do.
        Page->MoveControl(ChannelParam(First, s.Sub), s.Value);
        EXPECT_NE(Page->Envelope()->grab().toImage(), before);
    }
    // TValues lists the five values in its own field order, which differs from the order the
    // settings were applied in.
    EXPECT_EQ(Page->Envelope()->Values(), (TKestrelEnvelope::TValues{8, 70, 6, 60, 55}));
    EXPECT_NE(Page->Envelope()->grab().toImage(), plain);
    EXPECT_TRUE(Page->grab().save(PULSARO_TEST_OUTPUT "/kestrel-page.png"));
}

} // namespace

} // namespace pulsaro::test
