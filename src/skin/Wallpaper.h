#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace pulsaro {

// The background wallpaper: a borderless window over the whole screen that stays behind the
// program's own windows, never takes the focus and shows one picture, tiled or once, centred.
// GUI thread.
class TWallpaper : public QWidget {
  public:
    explicit TWallpaper(QWidget* parent = nullptr);

    // Loads `fileName`; a picture that cannot be loaded leaves the previous one (false).
    bool LoadPicture(const QString& fileName);
    QString PictureFile() const { return FileName; }
    const QPixmap& Picture() const { return Pixmap; }
    void SetTiled(bool tiled);
    bool Tiled() const { return Tile; }
    // Covers the screen of `near` (the primary screen when null).
    void CoverScreen(QWidget* near);

    // The picture used when "BackPicFileName" is empty: Artwork/Back.bmp in the program folder.
    static QString DefaultPicture();
    // The dialog filter: every picture format this program can read.
    static QString PictureFilter();

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QPixmap Pixmap;
    QString FileName;
    bool Tile = true;
};

} // namespace pulsaro
