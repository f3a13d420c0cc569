#pragma once
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QTextEdit;

namespace pulsaro {

class TSong;

// The "Info" page of the song settings: title, the rich-text info box, the URL and "Show it on
// open". A change of the info or the URL checks "Show it on open" only while the page's window
// is visible, so a text set by loading a song leaves it alone. GUI thread.
class TSongInfoPage : public QWidget {
    Q_OBJECT
  public:
    explicit TSongInfoPage(TSong& song, QWidget* parent = nullptr);

    // Sets every control from the song without treating it as a user change.
    void Refresh();

    QLineEdit* TitleLine() const { return Title; }
    QTextEdit* InfoBox() const { return Info; }
    QLineEdit* UrlLine() const { return Url; }
    QCheckBox* ShowOnOpenBox() const { return ShowOnOpen; }

  signals:
    // The user changed the title: the main window refreshes its caption.
    void titleChanged();

  private:
    void InfoEdited();
    void UrlEdited();

    TSong& Song;
    QLineEdit* Title = nullptr;
    QTextEdit* Info = nullptr;
    QLineEdit* Url = nullptr;
    QCheckBox* ShowOnOpen = nullptr;
    bool Refreshing = false;
};

} // namespace pulsaro
