/*
 * Chooses, for one sample channel, the single channel that takes a share of each note (MixWith)
 * and the set of channels its notes are dealt among at random (RandomWith). Refresh rebuilds both
 * lists from the song's sample channels each time and marks the channel's own entry in the random
 * list as fixed. While a selection gesture runs, each change is stored under a ChannelEditKey so
 * the edits merge. A change marked as the gesture's end is stored with key 0, and EndGesture
 * closes the history step; both emit edited().
 */
#include "editors/ChannelMixPage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "editors/ChannelChoiceList.h"
#include "session/SongSession.h"
#include "song/ChannelSettings.h"
#include "ui/Language.h"
#include "ui/Theme.h"

namespace pulsaro {

namespace {
// Control ids for ChannelEditKey, so mix and random edits of one channel merge only with edits of
// their own kind.
enum : int { MixControl = 1, RandomControl = 2 };

// Boxes a list with a small, wrapped, dim note below it.
QGroupBox* ListGroup(const QString& title, const QString& note, QWidget* list) {
    auto* box = new QGroupBox(title);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(4);
    auto* text = new QLabel(note, box);
    text->setWordWrap(true);
    text->setStyleSheet(QString("color: %1; font-size: 9px;").arg(ui::theme::TextDim.name()));
    column->addWidget(list, 1);
    column->addWidget(text);
    return box;
}
} // namespace

TChannelMixPage::TChannelMixPage(TSongSession& session, QWidget* parent) : QWidget(parent), Session(session) {
    MixList = new TChannelChoiceList(QAbstractItemView::SingleSelection);
    MixList->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Mix with"));
    RandomList = new TChannelChoiceList(QAbstractItemView::MultiSelection);
    RandomList->ToggleOnRightClick = true;
    RandomList->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Random with"));
    connect(MixList, &TChannelChoiceList::choiceChanged, this, &TChannelMixPage::MixChange);
    connect(RandomList, &TChannelChoiceList::choiceChanged, this, &TChannelMixPage::RandomChange);
    connect(MixList, &TChannelChoiceList::gestureEnded, this, &TChannelMixPage::EndGesture);
    connect(RandomList, &TChannelChoiceList::gestureEnded, this, &TChannelMixPage::EndGesture);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(6);
    row->addWidget(ListGroup(QT_TRANSLATE_NOOP("Pulsaro", "Mix with"),
                             QT_TRANSLATE_NOOP("Pulsaro", "The \"Mix\" step row sends this share of each note to that channel."),
                             MixList));
    row->addWidget(ListGroup(QT_TRANSLATE_NOOP("Pulsaro", "Random with"),
                             QT_TRANSLATE_NOOP("Pulsaro", "Each note plays on this channel or one of the selected ones, at random. "
                                                          "A right click turns an entry on or off."),
                             RandomList));
    SetChannel(-1);
}

void TChannelMixPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) Refresh();  // the own entry's tooltip
}

void TChannelMixPage::SetChannel(int index) {
    const TChannel* channel = Session.Song.FindChannel(index);
    // Kestrel channels are shown as if no channel were chosen, with empty, disabled lists.
    Index = channel && !channel->IsKestrel() ? index : -1;
    setEnabled(Index >= 0);
    Refresh();
}

void TChannelMixPage::Refresh() {
    TSong& song = Session.Song;
    const TChannel* channel = song.FindChannel(Index);
    // The comma operator clears both the index and the pointer when the channel is gone or is a
    // Kestrel channel.
    if (!channel || channel->IsKestrel()) Index = -1, channel = nullptr;
    QStringList names;
    std::vector<int> indexes;
    if (channel) {
        for (int i = 0; i < static_cast<int>(song.SampleChannels.size()); ++i) {
            names << QString::fromStdString(song.SampleChoiceName(i));
            // Names and indexes stay parallel: entry i shows SampleChoiceName(i) and carries that
            // sample channel's Index.
            indexes.push_back(song.SampleChannels[size_t(i)]->Index);
        }
    }
    MixList->Fill(names, indexes, channel ? std::vector<int>{channel->MixWith} : std::vector<int>{});
    // The channel itself is always the first entry of its random list: its own entry cannot be chosen.
    std::vector<int> others;
    // Skips entry 0 and any repeat of the channel's own index: RandomWith {3, 5, 3, 7} on channel
    // 3 selects 5 and 7.
    if (channel)
        for (size_t k = 1; k < channel->RandomWith.size(); ++k)
            if (channel->RandomWith[k] != Index) others.push_back(channel->RandomWith[k]);
    RandomList->Fill(names, indexes, others);
    for (int i = 0; i < RandomList->count(); ++i) {
        QListWidgetItem* entry = RandomList->item(i);
        // Only the channel's own entry gets past this test; the others keep their normal flags.
        if (entry->data(Qt::UserRole).toInt() != Index) continue;
        entry->setFlags(entry->flags() & ~Qt::ItemIsSelectable);
        entry->setForeground(ui::theme::TextDim);
        entry->setToolTip(ui::Lang::tr("This channel always takes its share of the notes"));
    }
}

void TChannelMixPage::MixChange(bool gestureEnds) {
    if (Index < 0) return;
    const std::vector<int> chosen = MixList->SelectedData();
    // An empty selection stores the channel's own index as MixWith.
    const int target = chosen.empty() ? Index : chosen.front();
    // Changes during a gesture share one edit key and so one undo step; the final change uses key
    // 0 and emits edited itself.
    EditChannel(Session.Song, Index, "Mix with", gestureEnds ? 0 : ChannelEditKey(Index, MixControl),
                [&](TChannel& c) { c.MixWith = target; });
    if (gestureEnds) emit edited();
}

void TChannelMixPage::RandomChange(bool gestureEnds) {
    if (Index < 0) return;
    // The list is rebuilt with the own index first, the form Refresh expects: selecting 5 and 7 on
    // channel 3 stores {3, 5, 7}.
    std::vector<int32_t> list{Index};
    for (int index : RandomList->SelectedData())
        if (index != Index) list.push_back(index);
    EditChannel(Session.Song, Index, "Random with", gestureEnds ? 0 : ChannelEditKey(Index, RandomControl),
                [&](TChannel& c) { c.RandomWith = list; });
    if (gestureEnds) emit edited();
}

void TChannelMixPage::EndGesture() {
    if (Index < 0) return;
    // Closing the history ends the merging, so the next gesture starts a new undo step.
    Session.Song.History.Close();
    emit edited();
}

} // namespace pulsaro
