#pragma once
#include <QWidget>

namespace pulsaro {

// The "Effects" page of the song settings: holds the effect-track racks once they exist; until
// then a short note. GUI thread.
class TSongEffectsPage : public QWidget {
    Q_OBJECT
  public:
    explicit TSongEffectsPage(QWidget* parent = nullptr);
};

} // namespace pulsaro
