#pragma once
#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;
class QTimer;

namespace pulsaro {

class TEffectRack;
class TPluginRack;
class TTrackSelector;

// The "Effects" page of the song settings: the effect-track selector with the tracks' peak
// meters over the four slots of the selected track. Empty until SetRack. While the page shows,
// the mixer gathers the track peaks and a ~30 Hz timer draws and lowers them. GUI thread.
class TSongEffectsPage : public QWidget {
    Q_OBJECT
  public:
    explicit TSongEffectsPage(QWidget* parent = nullptr);
    ~TSongEffectsPage() override;
    // Called once by the main window.
    void SetRack(TEffectRack* rack);

    TTrackSelector* Selector() const { return Tracks; }
    TPluginRack* Row(int slot) const { return Rows[static_cast<size_t>(slot)]; }
    // One meter tick: reads the peaks the mixer gathered (at most 1.0), shows them and lowers
    // each by 0.15. Takes MixerLock.
    void MeterTick();

    static constexpr int kMeterPeriod = 33; // ms
    static constexpr float kPeakFall = 0.15f; // per tick

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void ShowMeters(bool on);
    void TrackShown(int track);

    QPointer<TEffectRack> Rack;
    TTrackSelector* Tracks = nullptr;
    QLabel* Heading = nullptr;
    std::array<TPluginRack*, 4> Rows{};
    QTimer* Meters;
};

} // namespace pulsaro
