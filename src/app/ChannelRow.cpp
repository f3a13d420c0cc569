/*
 * Builds one channel's strip in the main window out of two kinds of widget. TRowButton draws a
 * lamp, a select box or a name face, either from a skin's picture strip or by painting.
 * TChannelRow owns two wheels, three buttons and the step cells as Qt children. It sends wheel
 * turns through ParamAccess and button clicks to the channel commands, and calls
 * Song.History.Close() when a wheel is released or after a mute or solo click. Refresh reads the
 * channel's state back into every control and sizes the row to fit the step grid.
 */
#include "app/ChannelRow.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/StepCells.h"
#include "song/ChannelCommands.h"
#include "song/ParamAccess.h"
#include "song/ParamId.h"
#include "song/Song.h"
#include "ui/Theme.h"
#include "ui/Wheel.h"

namespace pulsaro {

using namespace ui;

namespace {
// The strip wheels' ParamAccess call: set, hint, panel, move, record, modified, touched and
// initial event.
constexpr uint32_t kStripWheelFlags = 0x3DD;
// Sub-indices passed to ChannelParam to choose the channel's volume or panning parameter.
constexpr int kVolumeSub = 0, kPanSub = 1;
} // namespace

TRowButton::TRowButton(TLook look, QWidget* parent) : QAbstractButton(parent), Look(look), TextColor(theme::Text) {
    // Lamp and Select toggle and keep a checked state. Name is a plain push button, whose click
    // selects the channel.
    setCheckable(look != Name);
    setFocusPolicy(Qt::NoFocus);
}

void TRowButton::mousePressEvent(QMouseEvent* event) {
    // A right click skips the base class. It never toggles the checked state and never emits
    // clicked; only rightClicked fires.
    if (event->button() == Qt::RightButton) {
        emit rightClicked();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void TRowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // For Lamp and Select, a skin picture replaces the painted look entirely. Name goes on into
    // the switch so that its text is still drawn over the picture.
    if (Look != Name && PaintPicture(p)) return;
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel antialiased outline on pixel centres, so it stays
    // inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (Look) {
    case Lamp: {
        // Lit green while the channel plays; dark when muted (the button is down).
        const bool playing = !isChecked();
        p.setPen(QPen(theme::Edge, 1));
        p.setBrush(theme::PanelLight);
        p.drawRoundedRect(r, 3, 3);
        const QPointF c = r.center();
        if (playing) {
            QRadialGradient glow(c, 7);
            glow.setColorAt(0, QColor(0x9b, 0xff, 0x7a));
            glow.setColorAt(1, QColor(0x2f, 0x9e, 0x3a, 0));
            p.setBrush(glow);
            p.setPen(Qt::NoPen);
            p.drawEllipse(c, 7, 7);
        }
        p.setPen(QPen(theme::Edge, 1));
        p.setBrush(playing ? QColor(0x6d, 0xe0, 0x5c) : QColor(0x24, 0x3b, 0x27));
        p.drawEllipse(c, 3.5, 3.5);
        break;
    }
    case Select:
        p.setPen(QPen(theme::Edge, 1));
        p.setBrush(isChecked() ? theme::Accent : theme::PanelLight);
        p.drawRoundedRect(r, 3, 3);
        break;
    case Name: {
        // The face is drawn first, from the picture or painted, and the text goes on top. A button
        // with no text shows only the face.
        if (!PaintPicture(p)) PaintButtonFace(p, r, underMouse(), 3);
        if (text().isEmpty()) break;
        // The name cut at the right until it fits, in the channel's colour with a black shadow.
        const QRect textRect = rect().adjusted(7, 0, -7, 0);
        QString cut = text();
        while (!cut.isEmpty() && p.fontMetrics().horizontalAdvance(cut) > textRect.width()) cut.chop(1);
        p.setPen(Qt::black);
        // The shadow is drawn first, one pixel down and right, so the coloured text covers it
        // except along that offset.
        p.drawText(textRect.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft, cut);
        p.setPen(TextColor);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, cut);
        break;
    }
    }
}

TChannelRow::TChannelRow(TSong& song, const TSettings& settings, int channel, QWidget* parent)
    : QWidget(parent), Song(song), Index(channel) {
    const int rowTop = 2;
    // Both wheels run 0..128. Panning starts at 64 and volume at 100 until Refresh reads the
    // channel's own values.
    Pan = new TWheel(0, 128, 64, this);
    Pan->move(kPanX, rowTop);
    Volume = new TWheel(0, 128, 100, this);
    Volume->move(kPanX + 24, rowTop);
    Mute = new TRowButton(TRowButton::Lamp, this);
    Mute->setGeometry(kMuteX, rowTop + 1, 18, 20);
    NameBtn = new TRowButton(TRowButton::Name, this);
    NameBtn->setGeometry(kNameX, rowTop, kNameWidth, 22);
    SelectBtn = new TRowButton(TRowButton::Select, this);
    SelectBtn->setGeometry(kSelectX, rowTop + 4, 12, 14);
    StepCells = new TStepCells(song, settings, channel, this);
    StepCells->move(kGridX, 0);

    Mute->setToolTip("Mute (right click: solo)");
    SelectBtn->setToolTip("Select (right click: add to the selection)");

    connect(Pan, &TWheel::turned, this, [this](int v) { WheelTurned(kPanSub, v); });
    connect(Volume, &TWheel::turned, this, [this](int v) { WheelTurned(kVolumeSub, v); });
    // Each turn is written through ParamAccess. Closing the history on release marks the end of
    // the drag.
    for (TWheel* w : {Pan, Volume}) connect(w, &TWheel::released, this, [this] { Song.History.Close(); });
    // Mute and solo close the history after their command, while the select buttons and the name
    // button do not.
    connect(Mute, &QAbstractButton::clicked, this, [this](bool down) {
        MuteClick(Song, Index, down);
        Song.History.Close();
        emit changed();
    });
    connect(Mute, &TRowButton::rightClicked, this, [this] {
        SoloClick(Song, Index);
        Song.History.Close();
        emit changed();
    });
    connect(SelectBtn, &QAbstractButton::clicked, this, [this] {
        SelectClick(Song, Index);
        emit changed();
    });
    connect(SelectBtn, &TRowButton::rightClicked, this, [this] {
        SelectToggle(Song, Index);
        emit changed();
    });
    connect(NameBtn, &QAbstractButton::clicked, this, [this] {
        Song.Select(Index);
        emit changed();
    });
    connect(StepCells, &TStepCells::strokeEnded, this, &TChannelRow::changed);
    // This runs last because Refresh touches every child, so all of them must exist first.
    Refresh();
}

void TChannelRow::WheelTurned(int sub, int value) {
    const TParamId id = ChannelParam(Index, sub);
    ParamAccess(Song, id, value, kStripWheelFlags);  // shows the value in the hint bar too
}

void TChannelRow::Refresh() {
    const TChannel* channel = Song.FindChannel(Index);
    // With no channel at Index, every control keeps its last value and the row's size stays as it
    // was.
    if (!channel) return;
    StepCells->SetChannel(Index);
    Pan->SetValue(channel->Pan);
    Volume->SetValue(channel->Volume);
    Pan->SetColor(RowColor(Index));
    Volume->SetColor(RowColor(Index));
    // The lamp is checked when the channel is off, which is the state the paint code shows as
    // dark.
    Mute->setChecked(!channel->On);
    SelectBtn->setChecked(channel->Selected);
    NameBtn->setText(QString::fromStdString(channel->DisplayName()));
    NameBtn->setToolTip(QString::fromStdString(channel->SampleFile));
    NameBtn->SetTextColor(ColorFromBgr(channel->Color));
    StepCells->update();
    // The width is the grid offset plus the step cells plus a 4-pixel margin. The height follows
    // the cells.
    setFixedSize(kGridX + StepCells->width() + 4, StepCells->height());
}

bool TRowButton::PaintPicture(QPainter& p) const {
    if (Picture.IsNull()) return false;
    // The name button always shows frame 0. The lamps show frame 1 when checked and frame 0
    // otherwise.
    Picture.Draw(p, rect(), Look == Name ? 0 : int(isChecked()));
    return true;
}

void TChannelRow::SetPictures(const TRowPictures& pictures) {
    Pan->SetPictures(pictures.Wheel);
    Volume->SetPictures(pictures.Wheel);
    Mute->SetPicture(pictures.Mute);
    NameBtn->SetPicture(pictures.Name);
    SelectBtn->SetPicture(pictures.Select);
    StepCells->SetPictures(pictures);
}

} // namespace pulsaro
