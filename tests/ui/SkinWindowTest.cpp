#include <QScrollBar>

#include "GuiFixture.h"
#include "app/ChannelRow.h"
#include "app/Skin.h"
#include "app/StepCells.h"
#include "ui/Theme.h"

namespace pulsaro::test {
namespace {

// A skin's step count and row colours reach the grid.
TEST_F(GuiFixture, ASkinSetsTheStepsShownAndTheRowColours) {
    std::vector<QColor> before;
    for (int i = 0; i < 8; ++i) before.push_back(ui::RowColor(i));
    const int notes = Window->Song.NotesPerPattern;
    ASSERT_GT(notes, 8);
    TSkin skin;
    ParseSkinConfig("Version=2\nnNotesShown=8\nGraphCol=$0000FF,$00FF00\n", skin);
    Window->ApplySkin(skin);
    Window->RefreshNow();
    EXPECT_EQ(ui::RowColor(0), QColor(0xff, 0, 0));
    EXPECT_EQ(ui::RowColor(1), QColor(0, 0xff, 0));
    ASSERT_NE(Window->Row(0), nullptr);
    EXPECT_EQ(Window->Row(0)->Cells()->width(), 8 * TStepCells::kCellWidth);
    EXPECT_EQ(Window->StepScroller()->maximum(), notes - 8);
    EXPECT_FALSE(Window->StepScroller()->isHidden());
    ui::SetRowColors(before);
}

} // namespace
} // namespace pulsaro::test
