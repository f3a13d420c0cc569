// The part of the main window that takes the skin's values.
#include <QActionGroup>
#include <QBoxLayout>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <algorithm>
#include <filesystem>

#include "mainwindow/ChannelRow.h"
#include "mainwindow/ChannelRows.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/TopPanel.h"
#include "app/Settings.h"
#include "skin/Skin.h"
#include "skin/SkinWidgets.h"
#include "ui/CaptionBar.h"
#include "ui/DigitDisplay.h"
#include "ui/HintBar.h"
#include "ui/PatternPad.h"
#include "ui/Scope.h"
#include "ui/UpDown.h"
#include "ui/VerticalSlider.h"
#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {

// Only the first 256 folders in name order are taken, counted before invalid names are skipped.
constexpr int kMaxSkinsListed = 256;
// Both values from the skin are clamped to this many pixels.
constexpr int kMaxScrollerPlace = 4096;  // pixels: the grid scroll bar's left edge and width

// The layout that holds `widget` inside its parent's layout tree (nullptr when none does).
QBoxLayout* LayoutHolding(QLayout* layout, QWidget* widget) {
    // The search goes depth first. If the layout that directly holds the widget is not a box
    // layout, the cast yields nullptr and the scroll bar keeps its place.
    if (!layout) return nullptr;
    if (layout->indexOf(widget) >= 0) return qobject_cast<QBoxLayout*>(layout);
    // Items that are widgets or spacers give a null layout(), which the first check turns into
    // nullptr.
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* found = LayoutHolding(layout->itemAt(i)->layout(), widget)) return found;
    return nullptr;
}

} // namespace

void TMainWindow::ApplySkin(const TSkin& skin) {
    // A skin without a folder keeps the previous root and name, so the menu and the picture
    // lookups go on using them.
    if (!skin.Folder.empty()) {
        SkinsRoot = std::filesystem::path(skin.Folder).parent_path().string();
        SkinName = skin.Name;
    }
    Rows->SetShownSteps(skin.NotesShown);
    ui::ResetRowColors();
    // The row places come from the skin's offsets when it gives them, otherwise the built-in
    // places are used.
    Rows->SetPlaces(skin.HasChanBtns ? TRowPlaces::FromOffsets(skin.ChanBtns) : TRowPlaces::BuiltIn());
    std::vector<QColor> colors;
    // Skin colours are stored as BGR values and converted one by one.
    for (const uint32_t bgr : skin.GraphCol) colors.push_back(ui::ColorFromBgr(static_cast<int32_t>(bgr)));
    ui::SetRowColors(colors);
    // Both grid scroll bars: the steps' and the rows'.
    const QString scroller = skin.MainScrollerCol.empty()
                                 ? QString()
                                 : QString("QScrollBar::handle { background: %1; }")
                                       .arg(ui::ColorFromBgr(static_cast<int32_t>(skin.MainScrollerCol[0])).name());
    // An empty colour list gives an empty style sheet, which removes the previous skin's handle
    // colour.
    StepScroll->setStyleSheet(scroller);
    RowScroll->verticalScrollBar()->setStyleSheet(scroller);
    // "ScopeCol": background, centre lines, wave (mono and left) and right wave.
    if (skin.ScopeCol.size() >= 4) {
        auto color = [&](size_t i) { return ui::ColorFromBgr(static_cast<int32_t>(skin.ScopeCol[i])); };
        Top->Scope()->SetColors(color(0), color(1), color(2), color(3));
    } else {
        Top->Scope()->ResetColors();
    }
    // The leading "|" makes the hint bar show the whole skin hint as text.
    if (!skin.Hint.empty()) SetProgramHint("|" + QString::fromStdString(skin.Hint));

    // The pictures are kept in SkinPics, from which the hint bar and the top panel take theirs.
    SkinPics = LoadSkinPictures(skin);
    Hint->SetIconPictures(SkinPics.HintIcons);
    Top->SetPictures(SkinPics);
    if (const auto font = skin.Fonts.find("HintFont"); font != skin.Fonts.end())
        Hint->SetTextFont(SkinQFont(font->second, QFont()), SkinFontColor(font->second));
    else
        Hint->SetTextFont(QFont(), QColor());

    // An empty shape clears the mask, so the window becomes rectangular again after a shaped skin.
    const QRegion shape = ShapeWithHole(skin.DefHole);
    if (shape.isEmpty())
        clearMask();
    else
        setMask(shape);
    SetMenuGaps(*menuBar(), skin.MenuSep);

    // The grid scroll bar sits in a layout under the rows: its place gives its left edge and,
    // with a size, its width.
    ApplyControlPlaces(*this, skin.Controls);
    if (QBoxLayout* line = LayoutHolding(centralWidget()->layout(), StepScroll)) {
        const auto place = skin.Controls.find("GridsScroller");
        const bool placed = place != skin.Controls.end();
        const bool sized = placed && place->second.Width > 0;
        // The left margin is the skin's Left clamped to 0..4096, or TChannelRow::kGridX without a
        // place, and the right margin is 8. For example, a Left of -20 gives 0, and 5000 gives
        // 4096.
        line->setContentsMargins(placed ? std::clamp(place->second.Left, 0, kMaxScrollerPlace) : TChannelRow::kGridX, 0,
                                 8, 0);
        if (sized) {
            StepScroll->setFixedWidth(std::min(place->second.Width, kMaxScrollerPlace));
        } else {
            // Without a size, the minimum and maximum are reset so a width fixed by an earlier
            // skin no longer holds.
            StepScroll->setMinimumWidth(0);
            StepScroll->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        // The bar aligns left only with a fixed width, and otherwise fills the line.
        line->setAlignment(StepScroll, sized ? Qt::AlignLeft : Qt::Alignment());
    }
    // The menu is refilled so its check follows the new skin name and root.
    FillSkinsMenu();

    // The caption bar: "TitleFont" and its pictures (checked like every skin picture).
    QFont titleFont = CaptionBarWidget->font();
    // A bold 11-pixel font is the base that a "TitleFont" entry changes, or the font used when
    // there is none.
    titleFont.setBold(true);
    titleFont.setPixelSize(11);
    if (const auto title = skin.Fonts.find("TitleFont"); title != skin.Fonts.end())
        CaptionBarWidget->SetTitleFont(SkinQFont(title->second, titleFont), SkinFontColor(title->second));
    else
        CaptionBarWidget->SetTitleFont(titleFont, QColor());
    auto picture = [&](const char* name) {
        const std::string file = FindSkinFile(SkinsRoot, skin.Name, skin.AltSkin, name);
        // A missing file or a picture that fails to load gives a null pixmap.
        const ui::TPictureStrip strip = file.empty() ? ui::TPictureStrip() : ui::TPictureStrip::Load(QString::fromStdString(file), 1);
        return strip.IsNull() ? QPixmap() : QPixmap::fromImage(strip.Image());
    };
    if (skin.Folder.empty())
        CaptionBarWidget->SetPictures({}, {}, {});
    else
        CaptionBarWidget->SetPictures(picture("TitleBar.bmp"), picture("TitleBar_Off.bmp"), picture("MinClose.bmp"));
    // The rows are rebuilt last, after their places, colours and shown steps are set.
    Rows->Rebuild();
    RefreshRows();
}

void TMainWindow::ChangeSkin(const std::string& name) {
    // The name is stored before loading, and the root falls back to SkinsFolder() until a skin
    // with a folder has set it.
    Settings.SetString("Skin", name);
    ApplySkin(LoadSkin(SkinsRoot.empty() ? SkinsFolder() : SkinsRoot, name, *this));
}

void TMainWindow::FillSkinsMenu() {
    if (!SkinMenu) return;
    // The menu may be refilled from one of its own items: the old items go after it returns.
    for (QAction* action : SkinMenu->actions()) {
        SkinMenu->removeAction(action);
        action->deleteLater();
    }
    // The old group is dropped the same way, and each fill makes a new group that keeps the checks
    // exclusive.
    for (QActionGroup* group : SkinMenu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly)) group->deleteLater();
    const QDir folder(QString::fromStdString(SkinsRoot.empty() ? SkinsFolder() : SkinsRoot));
    // Only folders are listed, sorted by name without regard to case.
    const QStringList names =
        folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase).mid(0, kMaxSkinsListed);
    auto* group = new QActionGroup(SkinMenu);
    for (const QString& name : names) {
        const std::string skin = name.toStdString();
        if (!ValidSkinName(skin)) continue;
        QString caption = name;
        // Doubling "&" shows it literally instead of as a mnemonic, so "Rock&Roll" becomes
        // "Rock&&Roll".
        QAction* action = SkinMenu->addAction(caption.replace("&", "&&"));
        ui::KeepUntranslated(action);
        action->setCheckable(true);
        // The item naming the current skin starts checked.
        action->setChecked(skin == SkinName);
        action->setData(name);
        group->addAction(action);
        // The name is captured by value, so each item keeps its own skin after the loop.
        connect(action, &QAction::triggered, this, [this, skin] { ChangeSkin(skin); });
    }
}

} // namespace pulsaro
