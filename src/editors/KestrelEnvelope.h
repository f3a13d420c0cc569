#pragma once
#include <QWidget>

namespace pulsaro {

// The envelope picture of the Kestrel page: the amplitude envelope of one note drawn from the
// attack, decay, sustain time, sustain level and release parameters. Each stage gets a width
// that grows with the logarithm of its duration, so that a few milliseconds and several seconds
// stay readable side by side; stages that never end (decay or release at 100) fade out at the
// right edge. GUI thread.
class TKestrelEnvelope : public QWidget {
    Q_OBJECT
  public:
    struct TValues {
        int Attack = 25, Decay = 0, Sustain = 0, Release = 0, SustainLevel = 0;  // 0..100 each
        bool operator==(const TValues&) const = default;
    };

    explicit TKestrelEnvelope(QWidget* parent = nullptr);

    void SetValues(const TValues& values);
    const TValues& Values() const { return Current; }

    // Durations of the stages in seconds (at 44100 frames per second), as the synth plays them;
    // a stage that does not end within a minute reports 60.
    static double AttackSeconds(int attack);
    static double DecaySeconds(int decay, int sustainLevel);
    static double SustainSeconds(int sustain);
    static double ReleaseSeconds(int release, int sustainLevel);

    QSize sizeHint() const override { return {220, 84}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    TValues Current;
};

} // namespace pulsaro
