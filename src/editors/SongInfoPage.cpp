/*
 * Edits the song's title, info text, URL and "Show it on open" flag. Each user change goes through
 * SetSongText or SetShowInfoOnOpen, together with whether the page is visible. Refresh loads every
 * control from the song with Refreshing set, so the change handlers skip those programmatic
 * updates. When editing of the title or URL line finishes, the song's History.Close is called.
 */
#include "editors/SongInfoPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

#include "song/RichText.h"
#include "song/Song.h"
#include "song/SongSettings.h"
#include "ui/Language.h"

namespace pulsaro {

TSongInfoPage::TSongInfoPage(TSong& song, QWidget* parent) : QWidget(parent), Song(song) {
    Title = new QLineEdit(this);
    // The box takes whatever rich content is pasted into it (pictures, tables) and keeps it
    // while the program runs; the song stores its text as a rich-text stream.
    Info = new QTextEdit(this);
    Info->setAcceptRichText(true);
    Url = new QLineEdit(this);
    ShowOnOpen = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Show it on open"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Title"), this));
    layout->addWidget(Title);
    layout->addWidget(new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "Info (you can paste any RTF data (like bitmaps) too)"), this));
    layout->addWidget(Info, 1);
    layout->addWidget(new QLabel(QT_TRANSLATE_NOOP("Pulsaro", "URL"), this));
    layout->addWidget(Url);
    layout->addWidget(ShowOnOpen);

    // textEdited fires only on user edits, not on setText, so this handler needs no Refreshing
    // check.
    connect(Title, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Visibility is passed just as for the info and URL, so a title change follows the same
        // rule.
        SetSongText(Song, TSongText::Title, text.toStdString(), isVisible());
        emit titleChanged();
    });
    connect(Title, &QLineEdit::editingFinished, this, [this] { Song.History.Close(); });
    connect(Info, &QTextEdit::textChanged, this, &TSongInfoPage::InfoEdited);
    // textChanged also fires on Refresh's setText, which is why UrlEdited checks Refreshing.
    connect(Url, &QLineEdit::textChanged, this, &TSongInfoPage::UrlEdited);
    connect(Url, &QLineEdit::editingFinished, this, [this] { Song.History.Close(); });
    connect(ShowOnOpen, &QCheckBox::toggled, this, [this](bool on) {
        // Refresh's setChecked emits toggled, and the guard keeps it from being written back as a
        // user change.
        if (!Refreshing) SetShowInfoOnOpen(Song, on);
    });
    Refresh();
}

void TSongInfoPage::Refresh() {
    Refreshing = true;
    Title->setText(QString::fromStdString(Song.Title));
    // The box is filled with the plain text of the stored stream, so any formatting kept in the
    // song is not shown after a refresh.
    Info->setPlainText(QString::fromStdString(RichTextToPlain(Song.Info)));
    Url->setText(QString::fromStdString(Song.URL));
    ShowOnOpen->setChecked(Song.ShowInfoOnOpen);
    Refreshing = false;
}

void TSongInfoPage::InfoEdited() {
    if (Refreshing) return;
    // An unchanged text (a format change only) keeps the stored stream with its formatting.
    const std::string text = Info->toPlainText().toStdString();
    if (text == RichTextToPlain(Song.Info)) return;
    SetSongText(Song, TSongText::Info, PlainToRichText(text), isVisible());
    // SetSongText may change Song.ShowInfoOnOpen. The box mirrors it with signals blocked, so the
    // toggled handler does not write the flag again.
    const QSignalBlocker block(ShowOnOpen);
    ShowOnOpen->setChecked(Song.ShowInfoOnOpen);
}

void TSongInfoPage::UrlEdited() {
    if (Refreshing) return;
    SetSongText(Song, TSongText::URL, Url->text().toStdString(), isVisible());
    // The same mirroring as for the info text applies after a URL change.
    const QSignalBlocker block(ShowOnOpen);
    ShowOnOpen->setChecked(Song.ShowInfoOnOpen);
}

} // namespace pulsaro
