#pragma once
#include <QWidget>

namespace pulsaro {

class TSettings;
struct TCommandLine;

// The start-up splash: a small borderless window painted by code with the program's name and
// version, centred on the screen until the main window shows.
class TSplash : public QWidget {
  public:
    explicit TSplash(QWidget* parent = nullptr);
    // Shown unless "Splash Screen" is 0 or "/NoSplash" was given.
    static bool Wanted(const TSettings& settings, const TCommandLine& cmd);

  protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace pulsaro
