#pragma once
#include <QString>
#include <QWidget>

class QTimer;

namespace pulsaro {

class TMixer;

// The "CPU usage" gauge: the mixer's load of its last block as a bar and "<n>%". A click
// switches the refresh between every 500 ms and every 100 ms; at 100 ms the text also shows the
// number of active voices. The timer runs only while the gauge is visible. GUI thread.
class TCpuGauge : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kSlowMs = 500;
    static constexpr int kFastMs = 100;

    explicit TCpuGauge(TMixer& mixer, QWidget* parent = nullptr);

    int Interval() const;
    QString Text() const { return Caption; }
    int Percent() const { return Load; }
    // One refresh, as the timer does it.
    void Tick();

    QSize sizeHint() const override { return {220, 22}; }

  signals:
    // After every refresh (the page shows its other figures with it).
    void ticked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    TMixer& Mixer;
    QTimer* Timer = nullptr;
    int Load = 0;
    QString Caption = "0%";
};

} // namespace pulsaro
