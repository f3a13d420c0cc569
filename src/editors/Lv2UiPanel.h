#pragma once
#include <QTimer>
#include <QWidget>
#include <memory>

namespace pulsaro {

class TSongSession;
class TLv2Ui;

// The panel that holds an LV2 plug-in's own UI: an X11 UI embedded in this native window, or a
// note while the UI shows itself in its own window. Control values go to the UI at start and on
// every change; the UI's writes set the parameters through the parameter access, one undo step
// per burst of writes. GUI thread.
class TLv2UiPanel : public QWidget {
    Q_OBJECT
  public:
    TLv2UiPanel(TSongSession& session, int track, int slot, QWidget* parent);
    ~TLv2UiPanel() override;
    // Loads the UI; false (nothing loaded) when the plug-in has none this program can show.
    bool Open();
    bool Embedded() const;
    void SetSlot(int track, int slot);
    void RefreshParam(int n);
    // A burst of writes ends this long after its last write.
    static constexpr int kBurstMilliseconds = 400;
    static constexpr int kIdleMilliseconds = 25;

  signals:
    // The UI asked for a new size (the panel took it), or asked to be closed.
    void resized();
    void closeRequested();

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void Write(uint32_t port, float value);
    void EndBurst();

    TSongSession& Session;
    int Track, Slot;
    std::unique_ptr<TLv2Ui> Ui;
    QTimer IdleTimer, BurstTimer;
    bool InBurst = false;
    QSize Asked;
};

} // namespace pulsaro
