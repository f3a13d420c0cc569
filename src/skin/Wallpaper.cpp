/*
 * Shows one picture in a frameless window that is kept below the program's other windows and sized
 * to a whole screen by CoverScreen. LoadPicture and SetTiled change the state that paintEvent
 * reads, and each asks for a repaint.
 */
#include "skin/Wallpaper.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <filesystem>

#include "platform/ProgramFolder.h"
#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

TWallpaper::TWallpaper(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
    setObjectName("Wallpaper");
    setWindowTitle("Pulsaro");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

bool TWallpaper::LoadPicture(const QString& fileName) {
    QImageReader reader(fileName);
    // Auto-transform applies the file's own orientation metadata. A failed read returns before
    // Pixmap and FileName change, so the old picture stays.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) return false;
    Pixmap = QPixmap::fromImage(image);
    FileName = fileName;
    update();
    return true;
}

void TWallpaper::SetTiled(bool tiled) {
    if (tiled == Tile) return;
    Tile = tiled;
    update();
}

// Falls back to the primary screen when near is null or has no screen. It takes the screen's full
// geometry, not only its available area.
void TWallpaper::CoverScreen(QWidget* near) {
    QScreen* screen = near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
    if (screen) setGeometry(screen->geometry());
}

QString TWallpaper::DefaultPicture() {
    return QString::fromStdString((std::filesystem::path(ProgramFolder()) / "Artwork" / "Back.bmp").string());
}

QString TWallpaper::PictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(format);
    return ui::Lang::tr("Pictures (%1)").arg(patterns.join(' ')) + ";;" + ui::Lang::tr("All files (*)");
}

void TWallpaper::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole rect is filled first, because WA_OpaquePaintEvent means Qt clears nothing before
    // painting.
    p.fillRect(rect(), ui::theme::Edge);
    if (Pixmap.isNull()) return;
    if (Tile) {
        p.drawTiledPixmap(rect(), Pixmap);
    } else {
        // A picture larger than the window gets a negative offset and is cropped evenly. For
        // example, a picture 2000 wide in a window 1920 wide is drawn from x = -40.
        p.drawPixmap((width() - Pixmap.width()) / 2, (height() - Pixmap.height()) / 2, Pixmap);
    }
}

} // namespace pulsaro
