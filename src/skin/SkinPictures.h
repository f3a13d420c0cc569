#pragma once
#include <string>

#include "ui/PictureStrip.h"

namespace pulsaro {

struct TSkin;

// The pictures of a channel row. Frame layouts (frames stacked vertically, frame 0 on top):
// - "MuteBtn.bmp": 0 channel playing, 1 muted;
// - "SelectBtn.bmp": 0 not selected, 1 selected;
// - "SetBtn.bmp": one frame, the name button's face, scaled to the button;
// - "NoteBtn.bmp": 0 off, 1 on in the first shade; 2 off, 3 on in the second shade (the shade
//   alternates every RepeatBlock steps: frame ((step div RepeatBlock) x 2 mod 4) + on);
// - "PosLed.bmp": 0 dark, 1 lit;
// - "Wheel_27.bmp" (panning and volume wheels) and "SmallWheel.bmp" (the value wheels on the
//   steps): square frames, as many as the height holds, frame chosen by ui::WheelPictureIndex.
struct TRowPictures {
    ui::TPictureStrip Mute, Select, Name, Note, PosLed, Wheel, SmallWheel;
};

// Every picture the main window takes from a skin; a null strip leaves the control's built-in
// picture. Besides the row pictures:
// - "PatPad.bmp": 0 the pad with every button up, 1 with every button down;
// - "MIDISync.bmp": square frames; the hint bar's icon of code letter c is frame c - 93;
// - "digits.bmp": frames 0 to 9 for the digits, an 11th (when the strip holds 11) for an unused
//   leading place of the tempo and pattern displays;
// - "UpDown.bmp": 0 up half, 1 down half, then (when given) 2 and 3 the same halves pressed;
// - "VolSliderKnob.bmp": the master sliders' knob, 0 resting, 1 dragged;
// - "ScopeBack.bmp": the oscilloscope's background, 0 on, 1 off;
// - "PlayBtn.bmp", "LoopBtn.bmp" (the playlist / pattern mode button), "RecBtn.bmp": 0 up, 1 down.
struct TSkinPictures {
    TRowPictures Row;
    ui::TPictureStrip PatPad, HintIcons, Digits, UpDown, SliderKnob, ScopeBack, Play, Loop, Record;
};

// Loads the pictures of `skin`, each file looked up through FindSkinFile (the skin, its AltSkin,
// "Default"). A file that is missing everywhere, unreadable, too large or not cut into whole
// frames gives a null strip. A skin without a folder gives no pictures.
TSkinPictures LoadSkinPictures(const TSkin& skin);

} // namespace pulsaro
