/*
 * A frameless tool window, kept on top, that edits one channel of the song at a time: a caption
 * bar for moving and renaming, volume and pan wheels, eight FX track buttons, an options menu and
 * six tabbed pages. Fill pushes the shown channel into every control with Filling set, so the
 * signals the controls send while being set are not written back as edits. User edits reach the
 * song through ParamAccess or EditChannel and are announced by edited(). Kestrel channels see only
 * the pitch and Kestrel pages, other channels every page but the Kestrel one. The page the user
 * picks is remembered by its English name. Hooks such as AskSaveName, AskColor or ForwardKey, when
 * set, replace the built-in dialogs and key handling.
 */
#include "editors/SettingsForm.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <filesystem>

#include "editors/ChannelDelayPage.h"
#include "editors/ChannelMidiPage.h"
#include "editors/ChannelMixPage.h"
#include "editors/ChannelPitchPage.h"
#include "editors/ChannelSamplePage.h"
#include "editors/KestrelFiles.h"
#include "editors/KestrelPage.h"
#include "automation/KestrelEvents.h"
#include "import/ChannelFile.h"
#include "platform/ProgramFolder.h"
#include "session/ModifiedSample.h"
#include "session/SongSession.h"
#include "song/ChannelSettings.h"
#include "song/ParamAccess.h"
#include "ui/CaptionBar.h"
#include "ui/ControlTags.h"
#include "ui/Language.h"
#include "ui/Theme.h"
#include "ui/Wheel.h"

namespace pulsaro {

namespace {
constexpr const char* kMidi = QT_TRANSLATE_NOOP("Pulsaro", "MIDI");
constexpr const char* kSample = QT_TRANSLATE_NOOP("Pulsaro", "SAMPLE");
constexpr const char* kPitch = QT_TRANSLATE_NOOP("Pulsaro", "PITCH");
constexpr const char* kDelay = QT_TRANSLATE_NOOP("Pulsaro", "DELAY");
constexpr const char* kMix = QT_TRANSLATE_NOOP("Pulsaro", "MIX");
constexpr const char* kKestrel = QT_TRANSLATE_NOOP("Pulsaro", "Kestrel");
// The pages in the order of their tabs; a page is known by its English name, whatever the tab shows.
constexpr std::array<const char*, 6> kPages = {kMidi, kSample, kPitch, kDelay, kMix, kKestrel};
// An index outside the six pages, such as -1, gives an empty name that matches no page.
QString PageName(int index) { return index >= 0 && index < int(kPages.size()) ? QString(kPages[size_t(index)]) : QString(); }
// Set, hint, move, record, modified, touched and initial event: the main window's row follows.
constexpr uint32_t kTopFlags = kPaSliderFlags | PaMove;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Colours are stored with red in the low byte: 0x3C2010 gives red 0x10, green 0x20 and blue 0x3C.
// ToBGR packs them back the same way.
QColor FromBGR(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int32_t ToBGR(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// A wheel with its name under it.
QWidget* NamedWheel(ui::TWheel* wheel, const QString& name) {
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(wheel, 0, Qt::AlignHCenter);
    auto* label = new QLabel(name, cell);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QString("color: %1; font-size: 9px;").arg(ui::theme::TextDim.name()));
    column->addWidget(label);
    return cell;
}

// The effect track buttons pass a right press on as a click plus a request for the rack.
class TTrackButton : public QPushButton {
  public:
    // Track is zero-based but the label counts from one: track 0 reads "FX 1".
    TTrackButton(int track, std::function<void(int)> rightClick)
        : QPushButton(QString("FX %1").arg(track + 1)), Track(track), RightClick(std::move(rightClick)) {
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(40, 16);
        setStyleSheet("font-size: 9px; padding: 0;");
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        // A right press never reaches QPushButton, so the button emits no click; the callback does
        // the setting and checking itself.
        if (event->button() == Qt::RightButton) {
            RightClick(Track);
            return;
        }
        QPushButton::mousePressEvent(event);
    }

  private:
    int Track;
    std::function<void(int)> RightClick;
};
} // namespace

TSettingsForm::TSettingsForm(TSongSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), Session(session) {
    setWindowTitle(QT_TRANSLATE_NOOP("Pulsaro", "Channel settings"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::StrongFocus);

    Caption = new ui::TCaptionBar(this);
    Caption->SetCaption(ui::Lang::tr("Channel settings"));
    NameEdit = new QLineEdit(Caption);
    NameEdit->setMaxLength(kNameLength);
    NameEdit->hide();
    // Every keystroke renames the channel at once; textEdited fires only for user typing, not for
    // setText in EditName. Return or leaving the box closes it.
    connect(NameEdit, &QLineEdit::textEdited, this, &TSettingsForm::Rename);
    connect(NameEdit, &QLineEdit::returnPressed, this, &TSettingsForm::CloseNameBox);
    connect(NameEdit, &QLineEdit::editingFinished, this, &TSettingsForm::CloseNameBox);

    // Close and minimise both just hide; hideEvent then clears Shown and reports it.
    connect(Caption, &ui::TCaptionBar::closeClicked, this, &QWidget::hide);
    connect(Caption, &ui::TCaptionBar::minimizeClicked, this, &QWidget::hide);
    connect(Caption, &ui::TCaptionBar::captionDoubleClicked, this, &TSettingsForm::EditName);
    // A right press on the caption also opens the name box. The start position is saved so each
    // drag offset is applied to it rather than added up.
    connect(Caption, &ui::TCaptionBar::dragStarted, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton) EditName();
        DragFrom = pos();
    });
    connect(Caption, &ui::TCaptionBar::dragged, this, [this](Qt::MouseButton button, QPoint offset) {
        if (button == Qt::LeftButton) move(DragFrom + offset);
    });

    // BuildOptions must run before BuildTop, which hands the finished Options menu to the options
    // button.
    BuildOptions();
    Tabs = new QTabWidget(this);
    Tabs->setFocusPolicy(Qt::NoFocus);
    MidiTab = new TChannelMidiPage(Session, Tabs);
    SampleTab = new TChannelSamplePage(Session, Tabs);
    PitchTab = new TChannelPitchPage(Session, Tabs);
    DelayTab = new TChannelDelayPage(Session, Tabs);
    MixTab = new TChannelMixPage(Session, Tabs);
    KestrelPage = new TKestrelPage(Session.Song, Tabs);
    Tabs->addTab(MidiTab, kMidi);
    Tabs->addTab(SampleTab, kSample);
    Tabs->addTab(PitchTab, kPitch);
    Tabs->addTab(DelayTab, kDelay);
    Tabs->addTab(MixTab, kMix);
    Tabs->addTab(KestrelPage, kKestrel);
    // Page changes made by Fill are not remembered; only the user's choice becomes LastPage.
    connect(Tabs, &QTabWidget::currentChanged, this, [this] {
        if (!Filling) LastPage = CurrentPage();
    });
    for (QWidget* page : {static_cast<QWidget*>(MidiTab), static_cast<QWidget*>(SampleTab),
                          static_cast<QWidget*>(PitchTab), static_cast<QWidget*>(DelayTab),
                          static_cast<QWidget*>(MixTab), static_cast<QWidget*>(KestrelPage)})
        connect(page, SIGNAL(edited()), this, SIGNAL(edited()));
    // The Kestrel oscillators' sample: through the sample page's loading (the main window's drop
    // logic), or into this channel alone. A load refreshes this window through the song's UI.
    KestrelPage->AskForSample = [this](int channel) {
        const std::string file = OpenName(ui::Lang::tr("Load sample"), Q(Session.Search.SamplesFolder),
                                          ui::Lang::tr("Supported sound file (*.wav *.flac *.ogg *.mp3 *.xi *.px *.syn)"));
        if (file.empty()) return;
        if (SampleTab->LoadFiles) SampleTab->LoadFiles({file}, channel);
        else if (TChannel* c = Session.Song.FindChannel(channel)) LoadChannelFileCommand(Session.LoadContext, *c, file);
        emit edited();
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    layout->addWidget(Caption);
    layout->addWidget(BuildTop());
    layout->addWidget(Tabs, 1);
    // Fill(-1) starts with no channel: the wheels and track buttons are disabled and Shown is -1.
    Fill(-1);
}

QWidget* TSettingsForm::BuildTop() {
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(10);
    OptionsButton = new QToolButton(top);
    OptionsButton->setText(QT_TRANSLATE_NOOP("Pulsaro", "Options"));
    OptionsButton->setMenu(Options);
    OptionsButton->setPopupMode(QToolButton::InstantPopup);
    OptionsButton->setFocusPolicy(Qt::NoFocus);
    row->addWidget(OptionsButton, 0, Qt::AlignTop);

    Volume = new ui::TWheel(0, 128, 100, top);
    Volume->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "^b^aChannel volume"));
    Pan = new ui::TWheel(0, 128, 64, top);
    Pan->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "^b^aChannel panning"));
    row->addWidget(NamedWheel(Volume, QT_TRANSLATE_NOOP("Pulsaro", "Volume")));
    row->addWidget(NamedWheel(Pan, QT_TRANSLATE_NOOP("Pulsaro", "Panning")));
    // The sub index picks the channel parameter, 0 for volume and 1 for pan. The same number is
    // stored as a property on the wheel for the main window.
    for (auto [wheel, sub] : {std::pair{Volume, 0}, std::pair{Pan, 1}}) {
        const int s = sub;
        wheel->setProperty(ui::kParamSubProperty, s);  // the main window gives it the controls' menu
        connect(wheel, &ui::TWheel::valueChanged, this, [this, s](int v) { ChangeTopWheel(s, v); });
        // A turn writes many values; its release closes the song's history step and only then
        // reports the edit.
        connect(wheel, &ui::TWheel::released, this, [this] {
            Session.Song.History.Close();
            emit edited();
        });
    }

    auto* trackBox = new QWidget(top);
    auto* trackColumn = new QVBoxLayout(trackBox);
    trackColumn->setContentsMargins(0, 0, 0, 0);
    trackColumn->setSpacing(1);
    auto* trackLabel = new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "FX Track (plugin) "), trackBox);
    trackLabel->setStyleSheet(QString("color: %1; font-size: 9px;").arg(ui::theme::TextDim.name()));
    trackColumn->addWidget(trackLabel);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    Tracks = new QButtonGroup(this);
    Tracks->setExclusive(true);
    for (int t = 0; t < 8; ++t) {
        // A right click selects the track, checks its button by hand because the press skipped
        // QPushButton, and opens that track's effects numbered from one.
        auto* button = new TTrackButton(t, [this](int track) {
            SetTrack(track);
            if (Tracks->button(track)) Tracks->button(track)->setChecked(true);
            if (OpenTrackEffects) OpenTrackEffects(track + 1);
        });
        button->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "FX Track (plugin) |Right click opens the effects of this track"));
        Tracks->addButton(button, t);
        // Two columns of four rows.
        grid->addWidget(button, t % 4, t / 4);
    }
    // Button ids equal the zero-based track numbers 0..7.
    connect(Tracks, &QButtonGroup::idClicked, this, &TSettingsForm::SetTrack);
    trackColumn->addLayout(grid);
    row->addWidget(trackBox);
    row->addStretch(1);
    return top;
}

void TSettingsForm::BuildOptions() {
    Options = new QMenu(QT_TRANSLATE_NOOP("Pulsaro", "Channel options"), this);
    // Each command is found again by its English text, kept as its object name.
    const auto AddOption = [this](const char* text, auto&&... slot) {
        QAction* a = Options->addAction(text, std::forward<decltype(slot)>(slot)...);
        a->setObjectName(text);
        return a;
    };
    AddOption(QT_TRANSLATE_NOOP("Pulsaro", "Channel &color..."), this, &TSettingsForm::ChooseColor);
    Options->addSeparator();
    AddOption(QT_TRANSLATE_NOOP("Pulsaro", "&Save modified sample as..."), this, &TSettingsForm::SaveModifiedSample);
    AddOption(QT_TRANSLATE_NOOP("Pulsaro", "&Record new sample..."), this, [this] {
        if (RecordNewSample) RecordNewSample(Shown);
    });
    AddOption(QT_TRANSLATE_NOOP("Pulsaro", "Re&load sample"), this, &TSettingsForm::ReloadSample);
    Options->addSeparator();
    AddOption(QT_TRANSLATE_NOOP("Pulsaro", "&Load Kestrel state..."), this, &TSettingsForm::LoadKestrelState);
    AddOption(QT_TRANSLATE_NOOP("Pulsaro", "Save &Kestrel state as..."), this, &TSettingsForm::SaveKestrelState);
    AddOption(QT_TRANSLATE_NOOP("Pulsaro", "&Interpolate all Kestrel events"), this, &TSettingsForm::InterpolateKestrelEvents);
    // This separator stays hidden until SetToolItems adds at least one tool item below it.
    ToolsSeparator = Options->addSeparator();
    ToolsSeparator->setVisible(false);
    // The commands' visibility and enabling are worked out again each time the menu opens.
    connect(Options, &QMenu::aboutToShow, this, &TSettingsForm::UpdateCommands);
}

QAction* TSettingsForm::Command(const QString& text) const {
    for (QAction* a : Options->actions())
        if (a->objectName() == text) return a;
    return nullptr;
}

void TSettingsForm::SetToolItems(const QStringList& names, std::function<void(int tool, int channel)> run) {
    // The old tool items are deleted, which removes them from the menu, before the new list is
    // added.
    for (QAction* a : ToolItems) delete a;
    ToolItems.clear();
    for (int i = 0; i < names.size(); ++i) {
        // Ampersands are doubled so a tool's name shows literally instead of marking a shortcut
        // letter.
        QAction* item = Options->addAction(QString(names[i]).replace("&", "&&"));
        connect(item, &QAction::triggered, this, [this, run, i] {
            // The channel is read when the item is triggered, so the tool runs on the channel
            // shown at that moment.
            if (run) run(i, Shown);
        });
        ToolItems.push_back(item);
    }
    ToolsSeparator->setVisible(!ToolItems.empty());
}

void TSettingsForm::UpdateCommands() {
    const TChannel* c = Session.Song.FindChannel(Shown);
    const bool sample = c && !c->IsKestrel(), kestrel = c && c->IsKestrel();
    const bool hasSample = sample && !c->SampleFile.empty();
    // For a Kestrel channel the sample commands are hidden and the Kestrel commands are shown and
    // enabled. With no channel, the colour and sample commands stay visible but disabled, and the
    // Kestrel ones are hidden.
    auto set = [this](const char* text, bool visible, bool enabled) {
        if (QAction* a = Command(text)) {
            a->setVisible(visible);
            a->setEnabled(enabled);
        }
    };
    set("Channel &color...", true, c != nullptr);
    set("&Save modified sample as...", !kestrel, hasSample && c->Sample.Data);
    set("&Record new sample...", !kestrel, sample && bool(RecordNewSample));
    set("Re&load sample", !kestrel, hasSample);
    set("&Load Kestrel state...", kestrel, kestrel);
    set("Save &Kestrel state as...", kestrel, kestrel);
    set("&Interpolate all Kestrel events", kestrel, kestrel);
}

// --- showing a channel ---

void TSettingsForm::ToggleChannel(int index) {
    // Asking again for the channel already on screen hides the window; any other index shows that
    // channel.
    if (isVisible() && Shown == index) {
        hide();
        return;
    }
    ShowChannel(index);
}

void TSettingsForm::ShowChannel(int index) {
    // An unknown index is ignored and the window stays as it is.
    if (!Session.Song.FindChannel(index)) return;
    const bool opening = !isVisible();
    // The start page is chosen only when the window opens; while it is open, the current page is
    // kept.
    if (opening) {
        // "Settings sheet" 0 opens on "MIDI"; otherwise the last page shown, first "SAMPLE"
        // when sound is on.
        if (OpenOnMidi) LastPage = kMidi;
        else if (LastPage.isEmpty()) LastPage = AudioOutputOn && AudioOutputOn() ? kSample : kMidi;
    }
    Fill(index);
    // Fill runs before show, so the window appears already filled.
    if (opening) show();
    emit shownChannelChanged(Shown);
}

void TSettingsForm::ShowNeighbour(int direction) {
    const int count = Session.Song.ChannelCount();
    if (count == 0) return;
    // Wraps both ways: with 8 channels, Shown 0 and direction -1 gives (-1 % 8 + 8) % 8 = 7. With
    // no channel shown, the result is 0 whatever the direction.
    const int next = ((Shown < 0 ? 0 : Shown + direction) % count + count) % count;
    if (PickChannel) PickChannel(next);
    else ShowChannel(next);
}

void TSettingsForm::Refresh() {
    // If the shown channel was deleted the window hides, and hideEvent resets Shown.
    if (Shown >= 0 && !Session.Song.FindChannel(Shown)) {
        hide();
        return;
    }
    Fill(Shown);
}

void TSettingsForm::Fill(int index) {
    // Filling stays set for the whole fill so that wheel, tab and track changes made here write
    // nothing to the song.
    Filling = true;
    const TChannel* c = Session.Song.FindChannel(index);
    // An unknown index leaves Shown at -1 and every channel control disabled.
    Shown = c ? index : -1;
    UpdateVisiblePages(c && c->IsKestrel());
    UpdateCaption();
    for (QWidget* w : {static_cast<QWidget*>(Volume), static_cast<QWidget*>(Pan)}) w->setEnabled(c != nullptr);
    if (c) {
        Volume->SetValue(ParamAccess(Session.Song, ChannelParam(Shown, 0), 0, PaGet));
        Pan->SetValue(ParamAccess(Session.Song, ChannelParam(Shown, 1), 0, PaGet));
        // An FX track outside 0..7 is clamped, so one button is always checked for a shown
        // channel.
        if (QAbstractButton* b = Tracks->button(std::clamp(c->FXTrack, 0, 7))) b->setChecked(true);
    }
    for (QAbstractButton* b : Tracks->buttons()) b->setEnabled(c != nullptr);
    MidiTab->SetChannel(Shown);
    SampleTab->SetChannel(Shown);
    PitchTab->SetChannel(Shown);
    DelayTab->SetChannel(Shown);
    MixTab->SetChannel(Shown);
    KestrelPage->SetChannel(Shown);
    UpdateCommands();
    Filling = false;
}

void TSettingsForm::UpdateVisiblePages(bool kestrel) {
    // The remembered page wins; if none is remembered yet, the current tab is kept.
    const QString wanted = LastPage.isEmpty() ? CurrentPage() : LastPage;
    for (int i = 0; i < Tabs->count(); ++i) {
        const QString name = PageName(i);
        // Kestrel channels see only the PITCH and Kestrel tabs; all other channels see every tab
        // but Kestrel.
        Tabs->setTabVisible(i, kestrel ? (name == kPitch || name == kKestrel) : name != kKestrel);
    }
    // If the wanted page is hidden, Kestrel channels fall back to the Kestrel page and others to
    // SAMPLE or MIDI, depending on whether audio output is on.
    if (PageVisible(wanted)) SetCurrentPage(wanted);
    else if (kestrel) SetCurrentPage(kKestrel);
    else SetCurrentPage(AudioOutputOn && AudioOutputOn() ? kSample : kMidi);
}

void TSettingsForm::UpdateCaption() {
    const TChannel* c = Session.Song.FindChannel(Shown);
    Caption->SetCaption(c ? ui::Lang::tr("Channel settings - %1").arg(Q(c->DisplayName())) : ui::Lang::tr("Channel settings"));
}

QString TSettingsForm::CurrentPage() const { return PageName(Tabs->currentIndex()); }

void TSettingsForm::SetCurrentPage(const QString& name) {
    // A hidden tab is never made current, and an unknown name leaves the tab unchanged.
    for (int i = 0; i < Tabs->count(); ++i)
        if (PageName(i) == name && Tabs->isTabVisible(i)) Tabs->setCurrentIndex(i);
}

bool TSettingsForm::PageVisible(const QString& name) const {
    for (int i = 0; i < Tabs->count(); ++i)
        if (PageName(i) == name) return Tabs->isTabVisible(i);
    return false;
}

void TSettingsForm::MoveControl(TParamId id, int32_t value) {
    // Only parameters of the shown channel move controls. Sub 0 and 1 go to the wheels, the
    // Kestrel range to the Kestrel page, and every other sub to the delay page.
    if (Shown < 0 || !IsChannelParam(id) || ParamChannel(id) != Shown) return;
    const int sub = ParamSub(id);
    if (sub == 0) Volume->SetValue(value);
    else if (sub == 1) Pan->SetValue(value);
    else if (sub >= kKestrelFirstSubId && sub <= kKestrelLastSubId) KestrelPage->MoveControl(id, value);
    else DelayTab->MoveControl(id, value);
}

void TSettingsForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The caption is built from translated text, so it is rebuilt when the language changes.
    if (event->type() == QEvent::LanguageChange) UpdateCaption();
}

void TSettingsForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hiding closes an open name box and its history step. Shown is reset and reported only if a
    // channel was shown, so repeated hides report once.
    CloseNameBox();
    if (Shown < 0) return;
    Shown = -1;
    emit shownChannelChanged(-1);
}

// --- the top controls ---

void TSettingsForm::ChangeTopWheel(int sub, int value) {
    if (Filling || Shown < 0) return;
    // The write uses kTopFlags, so the main window's row follows the wheel as it turns.
    ParamAccess(Session.Song, ChannelParam(Shown, sub), value, kTopFlags);
}

void TSettingsForm::SetTrack(int track) {
    if (Filling || Shown < 0) return;
    EditChannel(Session.Song, Shown, "FX track", 0, [track](TChannel& c) { c.FXTrack = track; });
    emit edited();
}

// --- the name box ---

void TSettingsForm::EditName() {
    const TChannel* c = Session.Song.FindChannel(Shown);
    if (!c) return;
    NameEdit->setText(Q(c->Name));
    // The box lies over the caption just right of its icon, 180 pixels wide, one pixel inside the
    // caption's height.
    NameEdit->setGeometry(Caption->IconRect().right() + 4, 1, 180, ui::TCaptionBar::kHeight - 2);
    NameEdit->show();
    NameEdit->selectAll();
    // The window was shown without activation, so it is activated first to let the box take
    // keyboard focus.
    activateWindow();
    NameEdit->setFocus();
}

void TSettingsForm::Rename(const QString& name) {
    if (Shown < 0) return;
    // The name is cut to kNameLength characters before it is stored.
    const std::string text = name.left(kNameLength).toStdString();
    EditChannel(Session.Song, Shown, "Rename channel", ChannelEditKey(Shown, 0x3FF),
                [&text](TChannel& c) { c.Name = text; });
    UpdateCaption();
    emit edited();
}

void TSettingsForm::CloseNameBox() {
    // Return emits both returnPressed and editingFinished; this guard makes the second call do
    // nothing.
    if (!NameEdit->isVisible()) return;
    NameEdit->hide();
    Session.Song.History.Close();
    // Focus goes back to the window so its own key handling applies again.
    setFocus();
}

// --- keys ---

bool TSettingsForm::FocusTakesPageKeys() const {
    // Lists, sliders and the name box use Page Up and Page Down themselves, so the window leaves
    // those keys to them.
    const QWidget* focus = QApplication::focusWidget();
    return qobject_cast<const QAbstractItemView*>(focus) || qobject_cast<const QAbstractSlider*>(focus) ||
           focus == NameEdit;
}

void TSettingsForm::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Otherwise Page Up shows the previous channel and Page Down the next, wrapping around.
    if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && !FocusTakesPageKeys()) {
        ShowNeighbour(key == Qt::Key_PageUp ? -1 : 1);
        return;
    }
    // The pitch page sees keys first whatever has focus. On that page, keys it does not take are
    // never forwarded.
    if (CurrentPage() == kPitch && PitchTab->HandleKey(event, true)) return;
    const QWidget* focus = QApplication::focusWidget();
    const bool noControl = !focus || focus == this;
    // With no control focused, every key but Return and Enter is handed to ForwardKey.
    if (CurrentPage() != kPitch && noControl && key != Qt::Key_Return && key != Qt::Key_Enter && ForwardKey) {
        ForwardKey(event);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TSettingsForm::keyReleaseEvent(QKeyEvent* event) {
    // Releases go to the pitch page too, so it also gets the key-ups of keys it handled.
    if (CurrentPage() == kPitch && PitchTab->HandleKey(event, false)) return;
    QWidget::keyReleaseEvent(event);
}

// --- the options menu ---

void TSettingsForm::ChooseColor() {
    const TChannel* c = Session.Song.FindChannel(Shown);
    if (!c) return;
    // -1 means no colour was chosen: a negative AskColor result or a cancelled dialog leaves
    // nothing written.
    int32_t color = -1;
    if (AskColor) {
        color = AskColor(c->Color);
    } else {
        const QColor chosen = QColorDialog::getColor(FromBGR(c->Color), this, ui::Lang::tr("Channel color"));
        if (chosen.isValid()) color = ToBGR(chosen);
    }
    if (color < 0) return;
    EditChannel(Session.Song, Shown, "Channel color", 0, [color](TChannel& ch) { ch.Color = color; });
    emit edited();
}

void TSettingsForm::SaveModifiedSample() {
    const TChannel* c = Session.Song.FindChannel(Shown);
    if (!c || c->IsKestrel() || !c->Sample.Data) return;
    // The suggested name comes from ModifiedSampleName. A non-zero result from the save shows its
    // error text in an error box.
    const std::string file =
        SaveName(ui::Lang::tr("Save your recorded sample as"), Q(ModifiedSampleName(Session, Shown)),
                 ui::Lang::tr("Wave file (*.wav)"));
    if (file.empty()) return;
    std::string error;
    if (pulsaro::SaveModifiedSample(Session, Shown, file, &error) != 0)
        Session.Song.UI->Message("Error|" + error, TUserInterface::Ok);
}

void TSettingsForm::ReloadSample() {
    TChannel* c = Session.Song.FindChannel(Shown);
    if (!c || c->IsKestrel() || c->SampleFile.empty()) return;
    ReloadChannelSample(Session.LoadContext, *c);
    Session.Song.History.Close();
    Refresh();
    emit edited();
}

void TSettingsForm::SaveKestrelState() {
    const TChannel* c = Session.Song.FindChannel(Shown);
    if (!c || !c->IsKestrel()) return;
    // The preset folder is created before the dialog so the dialog can open inside it; mkpath also
    // succeeds when it already exists.
    const QString folder = Q(SamplesFolder()) + "/Kestrel Presets";
    QDir().mkpath(folder);
    const std::string file = SaveName(ui::Lang::tr("Save Kestrel state"), folder + "/untitled.kst", ui::Lang::tr("Kestrel state (*.kst)"));
    if (file.empty()) return;
    if (!SaveKestrelStateCommand(Session.Song, Shown, file)) {
        // The caption stays English: the message box picks its icon by it, and translates it.
        Session.Song.UI->Message("Error|" + ui::Lang::tr("Cannot write %1.").arg(Q(file)).toStdString(), TUserInterface::Ok);
        return;
    }
    emit kestrelStateSaved(Q(file));
}

void TSettingsForm::LoadKestrelState() {
    const TChannel* c = Session.Song.FindChannel(Shown);
    if (!c || !c->IsKestrel()) return;
    const std::string file =
        OpenName(ui::Lang::tr("Load Kestrel state"), Q(SamplesFolder()) + "/Kestrel Presets", ui::Lang::tr("Kestrel state (*.kst)"));
    if (file.empty()) return;
    if (!LoadKestrelStateCommand(Session.Song, Shown, file)) {
        Session.Song.UI->Message("Error|" + ui::Lang::tr("Cannot read %1.").arg(Q(file)).toStdString(), TUserInterface::Ok);
        return;
    }
    // A loaded state replaces the channel's Kestrel settings, so the page reads them again.
    KestrelPage->Refresh();
    emit edited();
}

void TSettingsForm::InterpolateKestrelEvents() {
    const TChannel* c = Session.Song.FindChannel(Shown);
    if (!c || !c->IsKestrel()) return;
    // Nothing is reported when the interpolation reports no success.
    if (!pulsaro::InterpolateKestrelEvents(Session.Song, Session.Automation, Shown)) return;
    emit automationChanged();
    emit edited();
}

// When set, the hook replaces the file dialog. A cancelled QFileDialog returns an empty string,
// which the callers treat as cancel.
std::string TSettingsForm::SaveName(const QString& title, const QString& start, const QString& filter) {
    if (AskSaveName) return AskSaveName(title, start, filter);
    return QFileDialog::getSaveFileName(this, title, start, filter).toStdString();
}

std::string TSettingsForm::OpenName(const QString& title, const QString& start, const QString& filter) {
    if (AskOpenName) return AskOpenName(title, start, filter);
    return QFileDialog::getOpenFileName(this, title, start, filter).toStdString();
}

} // namespace pulsaro
