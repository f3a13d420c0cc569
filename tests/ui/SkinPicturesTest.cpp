/*
 * Tests loading skin pictures and placing skin-driven widgets. A picture strip is cut into equal
 * frames stacked top to bottom and refused when the file cannot be read or its size does not
 * split. Skin pictures are looked up in the skin's folder, then its AltSkin, then Default. The
 * widget tests check that controls are moved by object name, that the window shape leaves a
 * polygon hole, and that menu bar gaps follow the values a skin gives, within a bound.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <cstring>

#include "skin/Skin.h"
#include "skin/SkinPictures.h"
#include "skin/SkinWidgets.h"
#include "song/StepStore.h"
#include "ui/PictureStrip.h"

namespace pulsaro {
namespace {

using ui::TPictureStrip;

// A strip of solid frames, one colour each.
QImage Strip(const QList<QColor>& frames, QSize frame) {
    // Frames are stacked vertically, so the picture is one frame wide and as many frames tall as
    // there are colours.
    QImage image(frame.width(), frame.height() * int(frames.size()), QImage::Format_RGB32);
    QPainter p(&image);
    for (int i = 0; i < frames.size(); ++i) p.fillRect(0, i * frame.height(), frame.width(), frame.height(), frames[i]);
    return image;
}

// The header of a BMP file announcing `width` x `height` pixels, with no pixels after it.
QByteArray BmpHeader(int32_t width, int32_t height) {
    QByteArray bytes(54, '\0');
    // Writes a 4-byte value at the given byte offset in the machine's byte order.
    auto put32 = [&](int at, int32_t v) { std::memcpy(bytes.data() + at, &v, 4); };
    bytes[0] = 'B', bytes[1] = 'M';
    put32(2, 54), put32(10, 54), put32(14, 40), put32(18, width), put32(22, height);
    bytes[26] = 1, bytes[28] = 24;
    return bytes;
}

TEST(PictureStripTest, CutsFramesAndRefusesWhatDoesNotFit) {
    QTemporaryDir dir;
    const QList<QColor> three = {Qt::red, Qt::green, Qt::blue};
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    };
    // Three 14x14 frames make a 14x42 picture, which kSquareFrames splits into 3 squares.
    ASSERT_TRUE(Strip(three, {14, 14}).save(dir.filePath("square.bmp"), "BMP"));
    ASSERT_TRUE(Strip(three, {16, 10}).save(dir.filePath("three.bmp"), "BMP"));
    ASSERT_TRUE(QImage(16, 31, QImage::Format_RGB32).save(dir.filePath("odd.bmp"), "BMP"));
    // three.bmp is 16x30: 3 frames of 10 rows fit, 4 frames do not divide 30, and squares of 16
    // rows do not either; odd.bmp's 31 rows do not split into 2.
    struct TCase {
        const char* Name;
        QString File;
        int Frames, ExpectedFrames;  // 0 expected: refused
    } cases[] = {
        {"square frames", dir.filePath("square.bmp"), TPictureStrip::kSquareFrames, 3},
        {"given count", dir.filePath("three.bmp"), 3, 3},
        {"height not a whole number of frames", dir.filePath("three.bmp"), 4, 0},
        {"not square", dir.filePath("three.bmp"), TPictureStrip::kSquareFrames, 0},
        {"odd height", dir.filePath("odd.bmp"), 2, 0},
        {"missing file", dir.filePath("none.bmp"), 1, 0},
        {"garbage", write("garbage.bmp", QByteArray(300, '\x5a')), 1, 0},
        {"empty file", write("empty.bmp", {}), 1, 0},
        {"huge announced size", write("huge.bmp", BmpHeader(60000, 60000)), 1, 0},
        {"too wide", write("wide.bmp", BmpHeader(TPictureStrip::kMaxWidth + 1, 2)), 1, 0},
        {"header without pixels", write("short.bmp", BmpHeader(16, 16)), 1, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPictureStrip strip = TPictureStrip::Load(c.File, c.Frames);
        EXPECT_EQ(strip.Frames(), c.ExpectedFrames);
        EXPECT_EQ(strip.IsNull(), c.ExpectedFrames == 0);
    }
    // Frame k is drawn from its own band of the picture; k is clamped into the strip.
    const TPictureStrip strip = TPictureStrip::Load(dir.filePath("three.bmp"), 3);
    QImage target(8, 8, QImage::Format_RGB32);
    // k = 9 is past the last frame and is drawn as frame 2, blue.
    for (int k : {0, 1, 2, 9}) {
        QPainter p(&target);
        strip.Draw(p, QRectF(0, 0, 8, 8), k);
        // The painter is ended before the pixel is read, so the drawing is finished.
        p.end();
        EXPECT_EQ(target.pixelColor(4, 4), three[std::min(k, 2)]) << k;
    }
    // One band of the strip: 16 wide and 30 / 3 rows tall.
    EXPECT_EQ(strip.FrameSize(), QSize(16, 10));
}

TEST(PictureStripTest, WheelPictureFollowsTheRowRange) {
    struct TCase {
        int Row, Value, Expected;
    } cases[] = {
        {RowPan, 0, 0},    {RowPan, 64, 32},   {RowPan, 128, 63},  {RowVol, 64, 32},  {RowVol, 128, 63},
        {RowPitch, 0, 0},  {RowPitch, 64, 17}, {RowPitch, 128, 34}, {RowPitch, 240, 63}, {RowMix, 64, 32},
        {RowMix, 240, 63},  // beyond the row's range: the last picture
    };
    // With 64 pictures, a value at the row's maximum gives the last index 63, half of it lands
    // near the middle, and a value beyond the maximum stays at 63.
    for (const TCase& c : cases)
        EXPECT_EQ(ui::WheelPictureIndex(64, c.Value, FXInfo[c.Row].Max), c.Expected) << c.Row << " " << c.Value;
    // A single picture or a maximum of 0 gives index 0.
    EXPECT_EQ(ui::WheelPictureIndex(1, 100, 128), 0);
    EXPECT_EQ(ui::WheelPictureIndex(64, 100, 0), 0);
}

TEST(SkinPicturesTest, MissingBitmapsComeFromAltSkinThenDefaultElseStayBuiltIn) {
    QTemporaryDir dir;
    QDir root(dir.path());
    for (const char* skin : {"Default", "Other", "Mine"}) ASSERT_TRUE(root.mkdir(skin));
    ASSERT_TRUE(Strip({Qt::red, Qt::green}, {47, 47}).save(dir.filePath("Default/PatPad.bmp"), "BMP"));
    ASSERT_TRUE(Strip({Qt::red, Qt::green}, {12, 14}).save(dir.filePath("Default/MuteBtn.bmp"), "BMP"));
    ASSERT_TRUE(Strip({Qt::blue, Qt::yellow}, {12, 14}).save(dir.filePath("Other/MuteBtn.bmp"), "BMP"));
    ASSERT_TRUE(Strip({Qt::blue}, {16, 27}).save(dir.filePath("Mine/NoteBtn.bmp"), "BMP"));  // 1 frame of 4
    TSkin skin;
    skin.Name = "Mine";
    skin.Folder = dir.filePath("Mine").toStdString();
    skin.AltSkin = "Other";
    const TSkinPictures pictures = LoadSkinPictures(skin);
    EXPECT_EQ(pictures.PatPad.Frames(), 2);  // from Default
    ASSERT_EQ(pictures.Row.Mute.Frames(), 2);
    // MuteBtn exists in both Other and Default; Other's blue first frame shows the AltSkin was
    // tried before Default.
    EXPECT_EQ(pictures.Row.Mute.Image().pixelColor(0, 0), QColor(Qt::blue));  // from the AltSkin first
    EXPECT_TRUE(pictures.Row.Note.IsNull());  // does not hold four frames
    EXPECT_TRUE(pictures.Row.Wheel.IsNull());  // nowhere
    EXPECT_TRUE(LoadSkinPictures(TSkin()).PatPad.IsNull());  // no folder: nothing is looked up
}

// ApplyControlPlaces moves each widget whose object name has a place and returns how many it
// placed; a width and height of -1 keep the widget's size.
TEST(SkinWidgetsTest, PlacesControlsByNameAndCutsTheHole) {
    QWidget root;
    root.resize(300, 200);
    auto* panel = new QWidget(&root);
    panel->setObjectName("Panel");
    auto* play = new QPushButton(panel);
    play->setObjectName("PlayBtn");
    play->setGeometry(1, 1, 20, 20);
    auto* other = new QPushButton(&root);
    other->setObjectName("Other");
    other->setGeometry(5, 5, 20, 20);
    std::map<std::string, TSkinRect> places;
    places["PlayBtn"] = {40, 7, -1, -1};
    places["Panel"] = {0, 50, 200, 60};
    places["Nobody"] = {1, 1, 1, 1};
    // PlayBtn and Panel are placed; Nobody names no widget and is not counted.
    EXPECT_EQ(ApplyControlPlaces(root, places), 2);
    EXPECT_EQ(play->geometry(), QRect(40, 7, 20, 20));  // moved, size kept
    EXPECT_EQ(panel->geometry(), QRect(0, 50, 200, 60));
    EXPECT_EQ(other->geometry(), QRect(5, 5, 20, 20));
    // The next skin starts from the built-in places; Qt's own parts are never placed.
    other->setObjectName("qt_part");
    // Only Panel counts: PlayBtn has no place in this map and returns to its built-in geometry,
    // and the widget renamed qt_part stays where it was.
    EXPECT_EQ(ApplyControlPlaces(root, {{"Panel", {3, 4, -1, -1}}, {"qt_part", {0, 0, 1, 1}}}), 1);
    EXPECT_EQ(play->geometry(), QRect(1, 1, 20, 20));
    EXPECT_EQ(panel->geometry().topLeft(), QPoint(3, 4));
    EXPECT_EQ(other->geometry(), QRect(5, 5, 20, 20));

    // Eight numbers are four x,y corners, so the hole is the rectangle from 10,10 to 60,40 and the
    // rest of the region stays filled.
    const QRegion shape = ShapeWithHole({10, 10, 60, 10, 60, 40, 10, 40});
    EXPECT_FALSE(shape.contains(QPoint(30, 20)));  // inside the hole
    EXPECT_TRUE(shape.contains(QPoint(5, 5)));
    EXPECT_TRUE(shape.contains(QPoint(2000, 900)));  // any window size keeps its body
    EXPECT_TRUE(ShapeWithHole({10, 10, 60, 10}).isEmpty());  // no polygon: no shape
    // A hole far larger than any window is clipped, not scanned line by line.
    const QRegion huge = ShapeWithHole({10, -1000000, 20, -1000000, 20, 1000000, 10, 1000000});
    EXPECT_FALSE(huge.contains(QPoint(15, 100)));
    EXPECT_TRUE(huge.contains(QPoint(5, 100)));
    EXPECT_TRUE(huge.contains(QPoint(25, 9000)));
}

TEST(SkinWidgetsTest, MenuGapsSpaceTheMenus) {
    QMenuBar bar;
    for (const char* title : {"&File", "&Edit", "&View"}) bar.addMenu(title);
    bar.resize(600, 24);
    bar.show();
    const QList<QAction*> menus = bar.actions();
    // The gap is the count of blank pixels between the right edge of one menu item and the left
    // edge of the next.
    auto gap = [&](int i) {
        bar.adjustSize();  // lays the items out again
        return bar.actionGeometry(menus[i]).left() - bar.actionGeometry(menus[i - 1]).right() - 1;
    };
    const int standard = gap(1);
    // With the values 30 and 41, both gaps come out at 36.
    SetMenuGaps(bar, {30, 41});
    EXPECT_EQ(gap(1), 36);
    EXPECT_EQ(gap(2), 36);
    SetMenuGaps(bar, {-5, 10000});  // each gap bounded
    EXPECT_EQ(gap(1), kMaxMenuGap / 2);
    // An empty list gives back the bar's standard spacing.
    SetMenuGaps(bar, {});
    EXPECT_EQ(gap(1), standard);
}

} // namespace
} // namespace pulsaro
