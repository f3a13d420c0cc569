#pragma once
#include <QListWidget>
#include <vector>

namespace pulsaro {

// A list of channels to choose from, for the links of the "MIX" page. It tells the page what the
// user changed and when a gesture ends, so that one gesture (a click, a drag over the entries, a
// key) is one undo step; filling it by the program signals nothing. With ToggleOnRightClick a
// right click turns the entry under the mouse on or off. GUI thread.
class TChannelChoiceList : public QListWidget {
    Q_OBJECT
  public:
    explicit TChannelChoiceList(QAbstractItemView::SelectionMode mode, QWidget* parent = nullptr);

    // Replaces the entries; `data` (the channel index of each entry) goes with them. Then selects
    // the entries whose data is in `selected`.
    void Fill(const QStringList& names, const std::vector<int>& data, const std::vector<int>& selected);
    // The data of the selected entries, in list order.
    std::vector<int> SelectedData() const;
    bool ToggleOnRightClick = false;

  signals:
    // The user changed the selection; `gestureEnds` is false while the mouse button is still down.
    void choiceChanged(bool gestureEnds);
    // The mouse button that made changes was let go.
    void gestureEnded();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool Filling = false;
    bool ButtonDown = false;
    bool ChangedInGesture = false;
};

} // namespace pulsaro
