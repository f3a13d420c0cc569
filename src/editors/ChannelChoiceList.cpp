/*
 * A QListWidget that turns selection changes into choiceChanged and gestureEnded signals. Filling
 * silences both while the program rebuilds the entries. ButtonDown and ChangedInGesture follow a
 * left-button gesture from press to release, so that gestureEnded comes only for a gesture that
 * changed something.
 */
#include "editors/ChannelChoiceList.h"

#include <QMouseEvent>
#include <algorithm>

namespace pulsaro {

TChannelChoiceList::TChannelChoiceList(QAbstractItemView::SelectionMode mode, QWidget* parent) : QListWidget(parent) {
    setSelectionMode(mode);
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (Filling) return;
        // A change during a left-button press is marked and reported with gestureEnds false. A
        // change made by a key or with no button down reports true.
        if (ButtonDown) ChangedInGesture = true;
        emit choiceChanged(!ButtonDown);
    });
}

void TChannelChoiceList::Fill(const QStringList& names, const std::vector<int>& data, const std::vector<int>& selected) {
    Filling = true;
    clear();
    for (int i = 0; i < names.size(); ++i) {
        auto* item = new QListWidgetItem(names[i], this);
        // Names beyond data's size get -1, so a -1 in selected selects them.
        const int value = i < static_cast<int>(data.size()) ? data[size_t(i)] : -1;
        item->setData(Qt::UserRole, value);
        if (std::find(selected.begin(), selected.end(), value) != selected.end()) {
            item->setSelected(true);
            if (selectionMode() == QAbstractItemView::SingleSelection) setCurrentItem(item);
        }
    }
    Filling = false;
}

std::vector<int> TChannelChoiceList::SelectedData() const {
    std::vector<int> out;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected()) out.push_back(item(i)->data(Qt::UserRole).toInt());
    return out;
}

void TChannelChoiceList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // A right click returns without calling QListWidget, so it neither moves the current item
        // nor starts a gesture; entries that can't be selected stay as they are.
        QListWidgetItem* entry = ToggleOnRightClick ? itemAt(event->position().toPoint()) : nullptr;
        if (entry && (entry->flags() & Qt::ItemIsSelectable)) entry->setSelected(!entry->isSelected());
        return;
    }
    // Other buttons clear ButtonDown, so their changes report gestureEnds true and end no gesture.
    ButtonDown = event->button() == Qt::LeftButton;
    ChangedInGesture = false;
    QListWidget::mousePressEvent(event);
}

void TChannelChoiceList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !ButtonDown) return;
    ButtonDown = false;
    if (ChangedInGesture) emit gestureEnded();
    ChangedInGesture = false;
}

} // namespace pulsaro
