// The part of the main window that takes the skin's values.
#include <QScrollBar>
#include <QString>

#include "app/MainWindow.h"
#include "app/Skin.h"
#include "ui/Theme.h"

namespace pulsaro {

void TMainWindow::ApplySkin(const TSkin& skin) {
    ShownSteps = skin.NotesShown;
    // Without "ChanBtns" the built-in places are set again, so a skin applied later does not keep
    // the offsets of the one before.
    RowPlaces = skin.HasChanBtns ? TRowPlaces::FromOffsets(skin.ChanBtns) : TRowPlaces::BuiltIn();
    std::vector<QColor> colors;
    // The skin stores its colours as BGR integers, each converted to a QColor.
    for (const uint32_t bgr : skin.GraphCol) colors.push_back(ui::ColorFromBgr(static_cast<int32_t>(bgr)));
    ui::SetRowColors(colors);
    // Only the first scroller colour is used.
    if (!skin.MainScrollerCol.empty())
        StepScroll->setStyleSheet(QString("QScrollBar::handle:horizontal { background: %1; }")
                                      .arg(ui::ColorFromBgr(static_cast<int32_t>(skin.MainScrollerCol[0])).name()));
    if (!skin.Hint.empty()) SetProgramHint("|" + QString::fromStdString(skin.Hint));
    // Rebuilt last, so the rows pick up ShownSteps, RowPlaces and the row colours set above.
    RebuildRows();
}

} // namespace pulsaro
