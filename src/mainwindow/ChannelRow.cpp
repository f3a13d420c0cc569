/*
 * Draws and drives one channel's row in the main window: pan and volume wheels, a mute lamp, the
 * name button, a select button and the step cells. Each control is placed by TRowPlaces offsets,
 * built in or taken from a skin, and Place then resizes the row to cover all children. Button
 * clicks call the song's channel commands and emit changed, while the name button's clicks are
 * passed on as signals. A left press on a wheel opens a large wheel and routes the drag through
 * it, and Refresh copies the channel's state back into the controls.
 */
#include "mainwindow/ChannelRow.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <initializer_list>

#include "mainwindow/StepCells.h"
#include "song/ChannelCommands.h"
#include "song/ParamAccess.h"
#include "song/ParamId.h"
#include "song/Song.h"
#include "ui/LargeWheel.h"
#include "ui/PictureCache.h"
#include "ui/Theme.h"
#include "ui/Wheel.h"
#include "ui/Language.h"

namespace pulsaro {

using namespace ui;

namespace {
// The strip wheels' ParamAccess call: set, hint, panel, move, record, modified, touched and
// initial event.
constexpr uint32_t kStripWheelFlags = 0x3DD;
// Sub-parameter numbers passed to ChannelParam for the two wheels.
constexpr int kVolumeSub = 0, kPanSub = 1;
constexpr int kNameMargin = 7;  // pixels left free on each side of the name
// The controls' own place inside a 27-pixel row, below the offsets of TRowPlaces.
constexpr int kWheelTop = 2, kMuteTop = 3, kNameTop = 2, kSelectTop = 6;
// Picture-cache group for the painted row-button faces.
constexpr uint32_t kRowButtonPicture = 5;

// The built-in faces of the strip buttons. `down`: the mute button is down (muted), the select
// button is down (selected), the mouse is over the name button.
void PaintRowButtonFace(QPainter& p, const QRectF& area, TRowButton::TLook look, bool down) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = area.adjusted(0.5, 0.5, -0.5, -0.5);
    switch (look) {
    case TRowButton::Lamp: {
        // Lit green while the channel plays; dark when muted.
        const bool playing = !down;
        // Lamp: a rounded case, a soft glow only while playing, then a small bright or dark dot on
        // top.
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
    case TRowButton::Select:
        p.setPen(QPen(theme::Edge, 1));
        p.setBrush(down ? theme::Accent : theme::PanelLight);
        p.drawRoundedRect(r, 3, 3);
        break;
    case TRowButton::Name:
        // The name button uses the shared button face, shown pressed while the mouse is over it.
        PaintButtonFace(p, r, down, 3);
        break;
    }
}

} // namespace

TRowPlaces TRowPlaces::BuiltIn() {
    using R = TChannelRow;
    // The built-in layout: every control at its class constant x on the row's first line.
    return {{R::kPanX, 0}, {R::kMuteX, 0}, {R::kNameX, 0}, {R::kSelectX, 0}, {R::kGridX, 0}};
}

TRowPlaces TRowPlaces::FromOffsets(const int (&o)[5][2]) {
    // Skin files are outside input: offsets are kept to what a row can show.
    auto at = [&](int i) { return QPoint(std::clamp(o[i][0], 0, 4096), std::clamp(o[i][1], 0, 256)); };
    return {at(0), at(1), at(2), at(3), at(4)};
}

TRowPlaces TRowPlaces::Compacted(int shown, int visible) const {
    // Each column hidden beyond the visible ones takes 8 pixels: showing 20 with 16 visible gives
    // 32. The grid moves right by that amount, and the other controls move 32 pixels towards the
    // grid, right if they lie left of it and left if they lie right of it.
    const int c = std::max(0, shown - visible) * 8;
    TRowPlaces r = *this;
    r.Grid.rx() += c;
    for (QPoint* p : {&r.Pan, &r.Mute, &r.Name, &r.Select}) {
        if (p->x() < r.Grid.x())
            p->rx() += c;
        else if (p->x() > r.Grid.x())
            p->rx() -= c;
    }
    return r;
}

TRowButton::TRowButton(TLook look, QWidget* parent) : QAbstractButton(parent), Look(look), TextColor(theme::Text) {
    // The lamp and select buttons toggle their checked state; the name button only clicks.
    setCheckable(look != Name);
    setFocusPolicy(Qt::NoFocus);
}

void TRowButton::mousePressEvent(QMouseEvent* event) {
    // The modifiers are kept for PressModifiers, so the clicked handler can tell a Ctrl-click.
    Modifiers = event->modifiers();
    if (event->button() == Qt::RightButton) {
        // A right press is not passed to the base class, so it neither clicks nor toggles the
        // button.
        emit rightClicked();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

QString TRowButton::ShownText() const {
    const int width = this->width() - 2 * kNameMargin;
    QString cut = text();
    while (!cut.isEmpty() && fontMetrics().horizontalAdvance(cut) > width) cut.chop(1);
    return cut;
}

void TRowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!PaintPicture(p)) {
        // The painted face, drawn once per look, state and size and then copied.
        const uint32_t state = Look == Name ? uint32_t(underMouse()) : uint32_t(isChecked());
        const TLook look = Look;
        const QRectF area(QPointF(0, 0), size());
        DrawCachedPicture(p, QPointF(0, 0), PictureKey(kRowButtonPicture, uint32_t(look), state), size(),
                          [&](QPainter& q) { PaintRowButtonFace(q, area, look, state != 0); });
    }
    if (Look != Name) return;
    // Held is the button's pressed-in state, shown as an overlay above the face.
    if (Held) {
        // Pressed in: darker, framed in the accent colour, the name one pixel down and right.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme::Accent, 1.5));
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
    const QString cut = ShownText();
    if (cut.isEmpty()) return;
    // The name in the channel's colour with a black shadow.
    const QRect textRect = rect().adjusted(kNameMargin, 0, -kNameMargin, 0).translated(Held ? 1 : 0, Held ? 1 : 0);
    p.setPen(Qt::black);
    // The shadow is drawn first, one pixel down and right, so the coloured text lies on top.
    p.drawText(textRect.translated(1, 1), Qt::AlignVCenter | Qt::AlignLeft, cut);
    p.setPen(TextColor);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, cut);
}

TChannelRow::TChannelRow(TSong& song, const TSettings& settings, int channel, QWidget* parent)
    : QWidget(parent), Song(song), Index(channel) {
    // Both wheels run 0..128, pan starting centred at 64 and volume at 100.
    Pan = new TWheel(0, 128, 64, this);
    Volume = new TWheel(0, 128, 100, this);
    Mute = new TRowButton(TRowButton::Lamp, this);
    Mute->resize(18, 20);
    NameBtn = new TRowButton(TRowButton::Name, this);
    NameBtn->resize(kNameWidth, 22);
    SelectBtn = new TRowButton(TRowButton::Select, this);
    SelectBtn->resize(12, 14);
    StepCells = new TStepCells(song, settings, channel, this);
    Place(Places);
    // The filters let eventFilter take left presses on the wheels for the large wheel.
    Pan->installEventFilter(this);
    Volume->installEventFilter(this);

    Mute->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Mute (right click: solo)"));
    SelectBtn->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Select (right click: add to the selection)"));
    ui::KeepUntranslated(NameBtn);  // the channel's name and sample file

    connect(Pan, &TWheel::valueChanged, this, [this](int v) { WheelTurned(kPanSub, v); });
    connect(Volume, &TWheel::valueChanged, this, [this](int v) { WheelTurned(kVolumeSub, v); });
    // Releasing a wheel closes the history step, so one drag becomes one undo step.
    for (TWheel* w : {Pan, Volume}) connect(w, &TWheel::released, this, [this] { Song.History.Close(); });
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
    // Select clicks emit changed but, unlike mute and solo, do not close the history step.
    connect(SelectBtn, &QAbstractButton::clicked, this, [this] {
        SelectClick(Song, Index);
        emit changed();
    });
    connect(SelectBtn, &TRowButton::rightClicked, this, [this] {
        SelectToggle(Song, Index);
        emit changed();
    });
    connect(NameBtn, &QAbstractButton::clicked, this, [this] {
        if (NameBtn->PressModifiers() & Qt::ControlModifier)
            emit playOnceClicked(Index);
        else
            emit nameClicked(Index);
    });
    connect(NameBtn, &TRowButton::rightClicked, this, [this] { emit lineMenuRequested(Index, QCursor::pos()); });
    connect(StepCells, &TStepCells::strokeEnded, this, &TChannelRow::changed);
    Refresh();
}

TChannelRow::~TChannelRow() {
    // Large lives under the parent widget so it can reach past the row, so the row must delete it
    // itself.
    delete Large;  // a child of the rows widget, not of this row
}

void TChannelRow::Place(const TRowPlaces& places) {
    Places = places;
    // With the LEDs above the steps the strip stays level with the steps.
    const int down = StepCells->CellsTop();
    Pan->move(places.Pan + QPoint(0, kWheelTop + down));
    Volume->move(places.Pan + QPoint(kVolumeOffset, kWheelTop + down));
    Mute->move(places.Mute + QPoint(0, kMuteTop + down));
    NameBtn->move(places.Name + QPoint(0, kNameTop + down));
    SelectBtn->move(places.Select + QPoint(0, kSelectTop + down));
    StepCells->move(places.Grid);
    UpdateSize();
}

int TChannelRow::GridBottom() const {
    return StepCells->y() + StepCells->height();
}

void TChannelRow::UpdateSize() {
    QRect all;
    for (const QWidget* w : std::initializer_list<const QWidget*>{Pan, Volume, Mute, NameBtn, SelectBtn, StepCells})
        all |= w->geometry();
    // The row covers the union of its children plus 4 pixels on the right.
    setFixedSize(all.right() + 1 + 4, all.bottom() + 1);
}

bool TChannelRow::eventFilter(QObject* watched, QEvent* event) {
    // A left click without Alt on a strip wheel turns the large wheel instead; the small wheel
    // keeps the mouse and its moves go on to the large one.
    TWheel* wheel = watched == Pan ? Pan : watched == Volume ? Volume : nullptr;
    if (!wheel) return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress: {
        if (mouse->button() != Qt::LeftButton || (mouse->modifiers() & Qt::AltModifier)) return false;
        delete Large;
        // Any earlier large wheel is deleted first, so at most one exists. Returning true keeps
        // the press from the small wheel.
        Large = new TLargeWheel(*wheel, parentWidget() ? parentWidget() : this);
        const int sub = wheel == Pan ? kPanSub : kVolumeSub;
        connect(Large, &TWheel::valueChanged, this, [this, sub](int v) { WheelTurned(sub, v); });
        connect(Large, &TWheel::released, this, [this] { Song.History.Close(); });
        Large->Open(mouse);
        return true;
    }
    case QEvent::MouseMove:
        if (!Large) return false;
        Large->Follow(mouse);
        return true;
    case QEvent::MouseButtonRelease:
        if (!Large || mouse->button() != Qt::LeftButton) return false;
        Large->Finish(mouse);
        // deleteLater defers deletion until control returns to the event loop, after Finish has
        // run.
        Large->deleteLater();
        Large = nullptr;
        return true;
    default:
        return false;
    }
}

void TChannelRow::WheelTurned(int sub, int value) {
    const TParamId id = ChannelParam(Index, sub);
    // The flags set the value and record it as one touch of the strip wheel.
    ParamAccess(Song, id, value, kStripWheelFlags);  // shows the value in the hint bar too
}

void TChannelRow::Refresh() {
    const TChannel* channel = Song.FindChannel(Index);
    // An unknown channel index leaves every control as it was.
    if (!channel) return;
    StepCells->SetChannel(Index);
    Pan->SetValue(channel->Pan);
    Volume->SetValue(channel->Volume);
    Pan->SetColor(RowColor(Index));
    Volume->SetColor(RowColor(Index));
    // The lamp is checked (down, dark) when the channel is off.
    Mute->setChecked(!channel->On);
    SelectBtn->setChecked(channel->Selected);
    NameBtn->setText(QString::fromStdString(channel->DisplayName()));
    NameBtn->setToolTip(QString::fromStdString(channel->SampleFile));
    NameBtn->SetTextColor(ColorFromBgr(channel->Color));
    StepCells->update();
    // Placing again with the stored offsets lets the strip and row size follow the cells' current
    // top.
    Place(Places);
}

bool TRowButton::PaintPicture(QPainter& p) const {
    if (Picture.IsNull()) return false;
    // A skin picture has two frames for the toggle buttons (unchecked, checked) and only frame 0
    // for the name button.
    Picture.Draw(p, rect(), Look == Name ? 0 : int(isChecked()));
    return true;
}

void TChannelRow::SetPictures(const TRowPictures& pictures) {
    // Both wheels share the same wheel pictures.
    Pan->SetPictures(pictures.Wheel);
    Volume->SetPictures(pictures.Wheel);
    Mute->SetPicture(pictures.Mute);
    NameBtn->SetPicture(pictures.Name);
    SelectBtn->SetPicture(pictures.Select);
    StepCells->SetPictures(pictures);
}

} // namespace pulsaro
