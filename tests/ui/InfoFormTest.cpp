// The song info window: opened after a project with "Show it on open" was opened, with the
// song's title, info text and URL; closed by a key, a click on it or outside it, or the program
// losing the focus; its text area sized by its text; only web and mail addresses are opened.
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>
#include <functional>

#include "GuiEvents.h"
#include "GuiFixture.h"
#include "mainwindow/InfoForm.h"

namespace pulsaro::test {
namespace {

// The window is gone once its deferred deletion ran.
bool Closed(QPointer<TInfoForm>& form) {
    // A form that is still visible is not closed, whatever happens next.
    if (form && form->isVisible()) return false;
    // Runs the pending deferred deletions, so a form that deleted itself on closing turns the
    // pointer null; a form that is hidden but not deleted counts as not closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return form.isNull();
}

TInfoForm* ShowInfo(TMainWindow& window) {
    // The form is shown as a child of the window, so findChild finds it.
    TInfoForm* form = TInfoForm::ShowFor(window.Song, &window);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    return form;
}

TEST_F(GuiFixture, AProjectWithShowInfoOnOpenOpensTheInfoWindow) {
    TSong& song = Window->Song;
    song.Title = "Night drive";
    song.Info = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 Made with the \\'e9lectro kit.\\par Two "
                "patterns.\\par\n}";
    song.URL = "https://example.org/night";
    song.ShowInfoOnOpen = true;
    const std::string shown = TempPath("shown.qxp");
    ASSERT_TRUE(Window->SaveProjectAs(shown));
    // The two saves differ only in the flag.
    song.ShowInfoOnOpen = false;
    const std::string quiet = TempPath("quiet.qxp");
    ASSERT_TRUE(Window->SaveProjectAs(quiet));
    ASSERT_TRUE(Window->NewSong(false));
    // A new song opens no info window.
    ASSERT_EQ(Window->findChild<TInfoForm*>(), nullptr);

    ASSERT_TRUE(Window->OpenProject(shown));
    QPointer<TInfoForm> info = Window->findChild<TInfoForm*>();
    ASSERT_FALSE(info.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(info));
    // As a Qt popup, the form closes on a click outside it.
    EXPECT_TRUE(info->windowFlags().testFlag(Qt::Popup));
    EXPECT_EQ(info->TitleLabel()->text(), "Night drive");
    // The RTF markup comes out as plain text: each \par becomes a line break, and the escaped
    // character arrives in its UTF-8 form.
    EXPECT_EQ(info->TextArea()->toPlainText(), QString::fromUtf8("Made with the \xC3\xA9lectro kit.\nTwo patterns."));
    EXPECT_TRUE(info->TextArea()->isReadOnly());
    EXPECT_EQ(info->UrlLabel()->text(), "https://example.org/night");
    EXPECT_TRUE(info->UrlLabel()->isVisible());
    EXPECT_TRUE(info->CloseButton()->isVisible());
    // Title on top, the text below it, the URL at the bottom.
    EXPECT_LT(info->TitleLabel()->geometry().bottom(), info->TextArea()->geometry().top());
    EXPECT_LT(info->TextArea()->geometry().bottom(), info->UrlLabel()->geometry().top());
    const QRect screen = info->screen()->geometry();
    // Centred on the screen, with up to 2 pixels allowed for rounding.
    EXPECT_LE((info->geometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_TRUE(info->grab().save(PULSARO_TEST_OUTPUT "/info-window.png"));

    // Any key closes the form, not just Escape.
    QTest::keyClick(info, Qt::Key_A);
    EXPECT_TRUE(Closed(info));

    // No flag, no window; a URL that is empty leaves no line.
    ASSERT_TRUE(Window->OpenProject(quiet));
    EXPECT_EQ(Window->findChild<TInfoForm*>(), nullptr);
    song.URL.clear();
    QPointer<TInfoForm> bare = ShowInfo(*Window);
    EXPECT_FALSE(bare->UrlLabel()->isVisible());
    bare->close();
}

TEST_F(GuiFixture, TheInfoWindowClosesOnAKeyAClickOrLosingTheFocus) {
    Window->Song.Title = "Title";
    Window->Song.Info = "Some text";
    Window->Song.URL = "https://example.org";
    struct TWay {
        const char* What;
        std::function<void(TInfoForm&)> Do;
    };
    const TWay ways[] = {
        {"a key", [](TInfoForm& f) { QTest::keyClick(&f, Qt::Key_Space); }},
        {"a click on the text", [](TInfoForm& f) { QTest::mouseClick(f.TextArea()->viewport(), Qt::LeftButton); }},
        {"a click on the title", [](TInfoForm& f) { QTest::mouseClick(f.TitleLabel(), Qt::LeftButton); }},
        {"a click on the background",
         [](TInfoForm& f) { QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(4, f.height() - 4)); }},
        {"the close button", [](TInfoForm& f) { f.CloseButton()->click(); }},
        {"a click on the main window", [this](TInfoForm&) {
             // The click lands in the main window, outside the form.
             QTest::mouseClick(Window->windowHandle(), Qt::LeftButton, {}, QPoint(20, Window->height() / 2));
         }},
        {"the program losing the focus",
         [](TInfoForm&) { emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive); }},
    };
    for (const TWay& way : ways) {
        // Each way closing the form starts from a fresh one.
        QPointer<TInfoForm> info = ShowInfo(*Window);
        bool opened = false;
        // The replaced OpenLink records instead of opening, so no way of closing the form may also
        // follow the link.
        info->OpenLink = [&](const QUrl&) { opened = true; };
        way.Do(*info);
        EXPECT_TRUE(Closed(info)) << way.What;
        EXPECT_FALSE(opened) << way.What;
        // A form that stayed open is closed, so the next round starts clean.
        if (info) info->close();
    }
    // A second window replaces the first.
    QPointer<TInfoForm> first = ShowInfo(*Window);
    QPointer<TInfoForm> second = ShowInfo(*Window);
    // Showing a second form closes the first.
    EXPECT_TRUE(Closed(first));
    EXPECT_TRUE(second->isVisible());
    second->close();
}

TEST_F(GuiFixture, TheUrlLineOpensWebAndMailAddressesOnly) {
    struct TCase {
        const char* Url;
        const char* Opened;  // "" = not clickable
    };
    const TCase cases[] = {
        {"https://example.org/a b", "https://example.org/a%20b"},
        {"http://example.org", "http://example.org"},
        {"www.example.org", "http://www.example.org"},
        {"mailto:me@example.org", "mailto:me@example.org"},
        {"file:///etc/passwd", ""},
        {"/home/user/run.sh", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.org/", ""},
        {"http://", ""},
    };
    for (const TCase& c : cases) {
        Window->Song.URL = c.Url;
        QPointer<TInfoForm> info = ShowInfo(*Window);
        QString opened;
        info->OpenLink = [&](const QUrl& url) { opened = url.toString(QUrl::FullyEncoded); };
        EXPECT_EQ(info->UrlLabel()->text(), c.Url);
        QTest::mouseClick(info->UrlLabel(), Qt::LeftButton);
        EXPECT_EQ(opened, c.Opened) << c.Url;
        // A click on the URL closes the form, whether it opened a link or not.
        EXPECT_TRUE(Closed(info)) << c.Url;
    }
}

TEST_F(GuiFixture, TheInfoTextAreaFollowsItsTextUpToTheScreenHeight) {
    struct TRule {
        int Content, Screen, Height;
    };
    // Up to 72 pixels of text the area is 80 tall; above that it is the text plus 8 (73 gives 81,
    // 300 gives 308), capped at the screen height minus 100 (1024 gives 924, reached at 916).
    const TRule rules[] = {{0, 1024, 80}, {72, 1024, 80}, {73, 1024, 81}, {300, 1024, 308},
                           {916, 1024, 924}, {917, 1024, 924}, {5000, 1024, 924}};
    for (const TRule& r : rules)
        EXPECT_EQ(TInfoForm::TextAreaHeight(r.Content, r.Screen), r.Height) << r.Content << " " << r.Screen;

    const int screen = Window->screen()->geometry().height();
    struct TCase {
        const char* What;
        int Lines;
        bool Scrolls;
    };
    const TCase cases[] = {{"one line", 1, false}, {"twenty lines", 20, false}, {"a thousand lines", 1000, true}};
    for (const TCase& c : cases) {
        std::string text;
        for (int i = 0; i < c.Lines; ++i) text += "Line " + std::to_string(i + 1) + "\r\n";
        Window->Song.Info = text;
        QPointer<TInfoForm> info = ShowInfo(*Window);
        QTextEdit* area = info->TextArea();
        // The document height is rounded up to whole pixels, as TextAreaHeight expects.
        const int content = static_cast<int>(std::ceil(area->document()->size().height()));
        EXPECT_EQ(area->height(), TInfoForm::TextAreaHeight(content, screen)) << c.What;
        // One line gets the minimum of 80, twenty lines get the text plus 8, and a thousand lines
        // hit the cap of the screen height minus 100.
        const int expected = c.Lines == 1 ? 80 : c.Lines == 20 ? content + 8 : screen - 100;
        EXPECT_EQ(area->height(), expected) << c.What;
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), c.Scrolls) << c.What;
        // The scroll bar shows, and has a range, only when the text is longer than the capped
        // area.
        EXPECT_EQ(area->verticalScrollBar()->maximum() > 0, c.Scrolls) << c.What;
        if (c.Scrolls) {
            EXPECT_TRUE(info->grab().save(PULSARO_TEST_OUTPUT "/info-window-long.png"));
        }
        info->close();
    }
}

} // namespace
} // namespace pulsaro::test
