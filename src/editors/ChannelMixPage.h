#pragma once
#include <QWidget>

namespace pulsaro {

class TSongSession;
class TChannelChoiceList;

// The "MIX" page of the channel settings: the sample channel that takes part of each note of the
// shown channel ("Mix with") and the channels each note is dealt among at random ("Random with").
// Both lists offer the song's sample channels and are rebuilt whenever the page is filled, since
// the channel list may have changed meanwhile. One gesture is one undo step. GUI thread.
class TChannelMixPage : public QWidget {
    Q_OBJECT
  public:
    explicit TChannelMixPage(TSongSession& session, QWidget* parent = nullptr);

    // Shows channel `index` (-1 or a Kestrel channel: the lists are empty and disabled).
    void SetChannel(int index);
    int Channel() const { return Index; }
    // Rebuilds both lists from the song.
    void Refresh();

    TChannelChoiceList* MixWith() const { return MixList; }
    TChannelChoiceList* RandomWith() const { return RandomList; }

  signals:
    // A gesture changed the song (the window refreshes its title and undo items).
    void edited();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void MixChange(bool gestureEnds);
    void RandomChange(bool gestureEnds);
    void EndGesture();

    TSongSession& Session;
    int Index = -1;
    TChannelChoiceList* MixList = nullptr;
    TChannelChoiceList* RandomList = nullptr;
};

} // namespace pulsaro
