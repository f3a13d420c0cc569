/*
 * Loads a skin's bitmap strips for the channel row, the pattern pad and the hint icons, each found
 * by file name through FindSkinFile with the skin's name and its alternative skin. A strip whose
 * file is not found stays a default strip, which the widgets draw with their painted look.
 */
#include "app/SkinPictures.h"

#include <QString>
#include <filesystem>

#include "app/Skin.h"

namespace pulsaro {

namespace {

using ui::TPictureStrip;

TPictureStrip LoadOne(const std::string& skinsFolder, const TSkin& skin, const char* fileName, int frames) {
    const std::string path = FindSkinFile(skinsFolder, skin.Name, skin.AltSkin, fileName);
    if (path.empty()) return {};
    return TPictureStrip::Load(QString::fromStdString(path), frames);
}

} // namespace

TSkinPictures LoadSkinPictures(const TSkin& skin) {
    TSkinPictures pictures;
    // Without a folder or a name every strip stays default.
    if (skin.Folder.empty() || skin.Name.empty()) return pictures;
    // The folder holding all skins is the parent of this skin's folder; for example
    // "/x/Skins/Dark" gives "/x/Skins".
    const std::string skinsFolder = std::filesystem::path(skin.Folder).parent_path().string();
    constexpr int square = TPictureStrip::kSquareFrames;
    const auto load = [&](const char* fileName, int frames) { return LoadOne(skinsFolder, skin, fileName, frames); };
    TRowPictures& row = pictures.Row;
    row.Mute = load("MuteBtn.bmp", 2);
    row.Select = load("SelectBtn.bmp", 2);
    row.Name = load("SetBtn.bmp", 1);
    row.Note = load("NoteBtn.bmp", 4);
    row.PosLed = load("PosLed.bmp", 2);
    row.Wheel = load("Wheel_27.bmp", square);
    row.SmallWheel = load("SmallWheel.bmp", square);
    pictures.PatPad = load("PatPad.bmp", 2);
    pictures.HintIcons = load("MIDISync.bmp", square);
    return pictures;
}

} // namespace pulsaro
