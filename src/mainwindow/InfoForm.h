#pragma once
#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QTextEdit;
class QToolButton;

namespace pulsaro {

class TSong;

// The song info window: a borderless pop-up centred on the screen with the song's `Title` on
// top, its `Info` text read-only below and, when the song has one, its `URL` on a line at the
// bottom, plus a close button. Any key, a click on the text or the background, a click outside
// it or the program losing the focus closes it; it deletes itself when closed. GUI thread.
class TInfoForm : public QWidget {
    Q_OBJECT
  public:
    // The text area's width in pixels; its height follows the text (TextAreaHeight).
    static constexpr int kTextWidth = 420;
    static constexpr int kMinTextHeight = 80;
    static constexpr int kContentSpare = 8;     // pixels below the text
    static constexpr int kScreenSpare = 100;    // pixels of the screen the text area leaves free

    // Shows the info of `song` over `parent` (after a project was opened), closing one shown
    // before.
    static TInfoForm* ShowFor(const TSong& song, QWidget* parent);
    // The text area's height for a text `contentHeight` pixels high: that + 8, at least 80; above
    // `screenHeight` - 100 it is that, and the area scrolls.
    static int TextAreaHeight(int contentHeight, int screenHeight);
    // What a click on the URL line opens: web and mail addresses only (a project is outside
    // input); an address without scheme is taken as a web address. Empty: not clickable.
    static QUrl LinkTarget(const QString& url);

    TInfoForm(const TSong& song, QWidget* parent);

    QLabel* TitleLabel() const { return Title; }
    QTextEdit* TextArea() const { return Text; }
    QLabel* UrlLabel() const { return Url; }
    QToolButton* CloseButton() const { return CloseBtn; }
    // Hands a clicked address to the system's handler; tests replace it.
    std::function<void(const QUrl&)> OpenLink;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* Title;
    QTextEdit* Text;
    QLabel* Url;
    QToolButton* CloseBtn;
    QUrl Link;
};

} // namespace pulsaro
