// The part of the main window that takes the skin's values.
#include <QScrollBar>
#include <QString>

#include "app/MainWindow.h"
#include "app/Skin.h"
#include "ui/Scope.h"
#include "ui/Theme.h"

namespace pulsaro {

void TMainWindow::ApplySkin(const TSkin& skin) {
    ShownSteps = skin.NotesShown;
    std::vector<QColor> colors;
    for (const uint32_t bgr : skin.GraphCol) colors.push_back(ui::ColorFromBgr(static_cast<int32_t>(bgr)));
    ui::SetRowColors(colors);
    if (!skin.MainScrollerCol.empty())
        StepScroll->setStyleSheet(QString("QScrollBar::handle:horizontal { background: %1; }")
                                      .arg(ui::ColorFromBgr(static_cast<int32_t>(skin.MainScrollerCol[0])).name()));
    // "ScopeCol": background, centre lines, wave (mono and left) and right wave.
    if (skin.ScopeCol.size() >= 4) {
        auto color = [&](size_t i) { return ui::ColorFromBgr(static_cast<int32_t>(skin.ScopeCol[i])); };
        ScopeView->SetColors(color(0), color(1), color(2), color(3));
    } else {
        ScopeView->ResetColors();
    }
    if (!skin.Hint.empty()) SetProgramHint("|" + QString::fromStdString(skin.Hint));
    RebuildRows();
}

} // namespace pulsaro
