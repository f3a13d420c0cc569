/*
 * Loads the main window's skin bitmaps into picture strips. LoadSkinPictures works out the skins
 * folder from the skin's Folder. For each picture, LoadOne finds the file through FindSkinFile,
 * using the skin's name and then its AltSkin, and cuts it into the given number of frames. A file
 * found nowhere leaves a null strip.
 */
#include "skin/SkinPictures.h"

#include <QString>
#include <filesystem>

#include "skin/Skin.h"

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
    if (skin.Folder.empty() || skin.Name.empty()) return pictures;
    // LoadSkin built Folder as skinsFolder/Name, so its parent is the skins folder FindSkinFile
    // needs.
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
    pictures.Digits = load("digits.bmp", 11);
    // If 11 frames do not fit the strip, the same file is tried again as 10 frames.
    if (pictures.Digits.IsNull()) pictures.Digits = load("digits.bmp", 10);
    pictures.UpDown = load("UpDown.bmp", 4);
    // Four frames (with pressed halves) are tried first, then two.
    if (pictures.UpDown.IsNull()) pictures.UpDown = load("UpDown.bmp", 2);
    pictures.SliderKnob = load("VolSliderKnob.bmp", 2);
    pictures.ScopeBack = load("ScopeBack.bmp", 2);
    pictures.Play = load("PlayBtn.bmp", 2);
    pictures.Loop = load("LoopBtn.bmp", 2);
    pictures.Record = load("RecBtn.bmp", 2);
    return pictures;
}

} // namespace pulsaro
