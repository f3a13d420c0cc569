#pragma once
#include <QWidget>

namespace pulsaro {

// The start-up splash: a small borderless window painted by code with the program's name and
// version, centred on the screen until the main window shows.
class TSplash : public QWidget {
  public:
    explicit TSplash(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace pulsaro
