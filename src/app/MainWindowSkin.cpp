// The part of the main window that takes the skin's values.
#include <QPixmap>
#include <QPolygon>
#include <QRegion>
#include <QScrollBar>
#include <QString>
#include <cstdlib>
#include <filesystem>

#include "app/MainWindow.h"
#include "app/Skin.h"
#include "ui/CaptionBar.h"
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
    if (!skin.Hint.empty()) SetProgramHint("|" + QString::fromStdString(skin.Hint));
    if (const auto title = skin.Fonts.find("TitleFont"); title != skin.Fonts.end()) {
        QFont font = CaptionBarWidget->font();
        if (!title->second.Name.empty()) font.setFamily(QString::fromStdString(title->second.Name));
        if (title->second.Height != 0) font.setPixelSize(std::abs(title->second.Height));
        CaptionBarWidget->SetTitleFont(font, ui::ColorFromBgr(static_cast<int32_t>(title->second.Color)));
    }
    const std::string skins = std::filesystem::path(skin.Folder).parent_path().string();
    auto picture = [&](const char* name) {
        const std::string file = FindSkinFile(skins, skin.Name, skin.AltSkin, name);
        return file.empty() ? QPixmap() : QPixmap(QString::fromStdString(file));
    };
    CaptionBarWidget->SetPictures(picture("TitleBar.bmp"), picture("TitleBar_Off.bmp"), picture("MinClose.bmp"));
    // "DefHole": a polygon cut out of the window's shape.
    if (skin.DefHole.size() >= 6) {
        QPolygon hole;
        for (size_t i = 0; i + 1 < skin.DefHole.size(); i += 2) hole << QPoint(skin.DefHole[i], skin.DefHole[i + 1]);
        setMask(QRegion(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) - QRegion(hole));
    } else {
        clearMask();
    }
    RebuildRows();
}

} // namespace pulsaro
