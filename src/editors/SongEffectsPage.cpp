/*
 * Builds the song settings' effects page in two steps: the constructor only prepares the meter
 * timer, and SetRack later builds the track selector, a bold heading and one TPluginRack per slot.
 * SetRack then links the selector's clicks to the rack's ShowTrack and the rack's trackShown back
 * to TrackShown. Showing or hiding the page switches peak gathering in the mixer on or off and
 * starts or stops the timer. Each tick copies the gathered peaks into the selector under MixerLock
 * and lowers them.
 */
#include "editors/SongEffectsPage.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "editors/EffectRack.h"
#include "editors/PluginRack.h"
#include "editors/TrackSelector.h"
#include "session/SongSession.h"
#include "song/MixerLock.h"
#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

// The timer only starts through ShowMeters, which returns early until a rack is set, so no tick
// runs before SetRack.
TSongEffectsPage::TSongEffectsPage(QWidget* parent) : QWidget(parent), Meters(new QTimer(this)) {
    Meters->setInterval(kMeterPeriod);
    connect(Meters, &QTimer::timeout, this, &TSongEffectsPage::MeterTick);
}

TSongEffectsPage::~TSongEffectsPage() = default;

void TSongEffectsPage::SetRack(TEffectRack* rack) {
    // A second call, or a null rack, leaves the page untouched, so the layout and rows are built
    // only once.
    if (Rack || !rack) return;
    Rack = rack;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    Tracks = new TTrackSelector(this);
    layout->addWidget(Tracks, 0, Qt::AlignHCenter);
    Heading = new QLabel(this);
    QFont font = Heading->font();
    font.setBold(true);
    Heading->setFont(font);
    QPalette palette = Heading->palette();
    palette.setColor(QPalette::WindowText, ui::theme::TextDim);
    Heading->setPalette(palette);
    layout->addSpacing(6);
    layout->addWidget(Heading);
    for (int s = 0; s < 4; ++s) {
        Rows[static_cast<size_t>(s)] = new TPluginRack(*Rack, s, this);
        layout->addWidget(Rows[static_cast<size_t>(s)]);
    }
    layout->addStretch(1);
    connect(Tracks, &TTrackSelector::trackClicked, Rack, &TEffectRack::ShowTrack);
    connect(Rack, &TEffectRack::trackShown, this, &TSongEffectsPage::TrackShown);
    // Brings the selector, heading and rows in line with the track the rack shows now, because the
    // connection above only catches later changes.
    TrackShown(Rack->ShownTrack());
    // If the page was already visible, its showEvent ran before the rack existed and ShowMeters
    // returned early, so the meters start here.
    if (isVisible()) ShowMeters(true);
}

void TSongEffectsPage::TrackShown(int track) {
    Tracks->SetSelected(track);
    Heading->setText(ui::Lang::tr("Plugins of %1").arg(TEffectRack::TrackName(track)));
    for (TPluginRack* row : Rows) row->SetTrack(track);
}

void TSongEffectsPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && Rack) TrackShown(Rack->ShownTrack());  // the heading
}

void TSongEffectsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ShowMeters(true);
}

void TSongEffectsPage::hideEvent(QHideEvent* event) {
    ShowMeters(false);
    QWidget::hideEvent(event);
}

void TSongEffectsPage::ShowMeters(bool on) {
    if (!Rack) return;
    {
        // The mixer gathers peaks only while someone looks at them.
        TMixerGuard lock(MixerLock());
        Rack->Session.Mixer.MetersShown = on;
        // Clearing the peaks on hide means the next show starts from zero rather than from old
        // values.
        if (!on) Rack->Session.Mixer.Peaks.fill({});
    }
    if (on) {
        Meters->start();
    } else {
        Meters->stop();
        // Empty peaks blank the selector's meters while the page is hidden.
        Tracks->SetPeaks({});
    }
}

void TSongEffectsPage::MeterTick() {
    if (!Rack) return;
    std::array<TTrackSelector::TPeak, kEffectTracks> shown;
    {
        TMixerGuard lock(MixerLock());
        auto& peaks = Rack->Session.Mixer.Peaks;
        for (int t = 0; t < kEffectTracks; ++t) {
            auto& p = peaks[static_cast<size_t>(t)];
            // The clamp is written back into the mixer's array, so a peak of 1.3 becomes 1.0
            // before it is shown.
            p.Left = std::min(p.Left, 1.0f);
            p.Right = std::min(p.Right, 1.0f);
            shown[static_cast<size_t>(t)] = {p.Left, p.Right};
            // Continuing that example, the stored 1.0 drops to 0.85; with no new signal it reaches
            // 0 after 7 ticks (1.0 / 0.15 ≈ 6.7), about 230 ms.
            p.Left = std::max(p.Left - kPeakFall, 0.0f);
            p.Right = std::max(p.Right - kPeakFall, 0.0f);
        }
    }
    // The widget is updated after the lock's scope ends, so drawing never holds MixerLock.
    Tracks->SetPeaks(shown);
}

} // namespace pulsaro
