/*
 * Shows a song's title, info text and address in a frameless pop-up that deletes itself when
 * closed. ShowFor closes any info window that is already a direct child of the parent before
 * creating a new one. The constructor sizes the read-only text area from the laid-out text through
 * TextAreaHeight, decides through LinkTarget whether the address is clickable, and centres the
 * window on the screen. Presses on the title, the text viewport and the address reach eventFilter,
 * which opens the address only when LinkTarget accepted it and closes the window in every case.
 */
#include "mainwindow/InfoForm.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

#include "song/RichText.h"
#include "song/Song.h"
#include "ui/Theme.h"
#include "ui/Language.h"

namespace pulsaro {

using namespace ui;

TInfoForm* TInfoForm::ShowFor(const TSong& song, QWidget* parent) {
    // Each old window deletes itself on close because the constructor sets WA_DeleteOnClose.
    for (TInfoForm* shown : parent->findChildren<TInfoForm*>(Qt::FindDirectChildrenOnly)) shown->close();
    auto* form = new TInfoForm(song, parent);
    form->show();
    return form;
}

// Example: content 300 on a 1080-pixel screen gives min(max(308, 80), 980) = 308; content 20 gives
// 80; content 1200 gives 980.
int TInfoForm::TextAreaHeight(int contentHeight, int screenHeight) {
    return std::min(std::max(contentHeight + kContentSpare, kMinTextHeight), screenHeight - kScreenSpare);
}

QUrl TInfoForm::LinkTarget(const QString& url) {
    // fromUserInput gives a scheme-less address a web scheme, so a plain host name passes the
    // http/https check below; the scheme is compared in lower case.
    const QUrl target = QUrl::fromUserInput(url.trimmed());
    const QString scheme = target.scheme().toLower();
    // Any other scheme, a mailto without path or a web address without host returns an empty,
    // invalid URL, which the constructor treats as not clickable.
    if (!target.isValid()) return {};
    if (scheme == "mailto" && !target.path().isEmpty()) return target;
    if ((scheme == "http" || scheme == "https") && !target.host().isEmpty()) return target;
    return {};
}

TInfoForm::TInfoForm(const TSong& song, QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName("TInfoForm");
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    OpenLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    // Every text is shown as plain text: a project's texts never become markup.
    Title = new QLabel(QString::fromStdString(song.Title), this);
    Title->setTextFormat(Qt::PlainText);
    Title->setWordWrap(true);
    Title->setStyleSheet("font-weight: bold; font-size: 15px;");
    Title->setVisible(!song.Title.empty());
    ui::KeepUntranslated(Title);  // the song's own title
    CloseBtn = new QToolButton(this);
    CloseBtn->setText(QStringLiteral("\u00D7"));
    CloseBtn->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Close"));
    CloseBtn->setFocusPolicy(Qt::NoFocus);
    CloseBtn->setFixedSize(20, 20);
    connect(CloseBtn, &QToolButton::clicked, this, &QWidget::close);

    Text = new QTextEdit(this);
    Text->setReadOnly(true);
    Text->setFrameShape(QFrame::NoFrame);
    Text->setFocusPolicy(Qt::NoFocus);
    Text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text->setPlainText(QString::fromStdString(RichTextToPlain(song.Info)));
    Text->viewport()->setCursor(Qt::ArrowCursor);
    QPalette sunken = Text->palette();
    sunken.setColor(QPalette::Base, theme::Window);
    Text->setPalette(sunken);
    Text->setFixedWidth(kTextWidth);
    // The content's height at the area's width (a frameless area: the viewport is the whole area).
    Text->document()->setTextWidth(kTextWidth);
    const int content = qCeil(Text->document()->size().height());
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // Without any screen, 768 pixels is taken as the screen height for the limit.
    const int screenHeight = screen ? screen->geometry().height() : 768;
    const int height = TextAreaHeight(content, screenHeight);
    Text->setFixedHeight(height);
    // The scroll bar shows only when TextAreaHeight capped the height, that is, when the text plus
    // its spare is taller than the screen allows.
    Text->setVerticalScrollBarPolicy(content + kContentSpare > height ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    const QString url = QString::fromStdString(song.URL).trimmed();
    Link = LinkTarget(url);
    Url = new QLabel(url, this);
    Url->setTextFormat(Qt::PlainText);
    Url->setVisible(!url.isEmpty());
    if (Link.isValid()) {
        Url->setCursor(Qt::PointingHandCursor);
        Url->setToolTip(Link.toString());
        Url->setStyleSheet(QString("color: %1; text-decoration: underline;").arg(theme::Accent.name()));
    } else {
        Url->setStyleSheet(QString("color: %1;").arg(theme::TextDim.name()));
    }

    auto* top = new QHBoxLayout;
    top->addWidget(Title, 1);
    top->addWidget(CloseBtn, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(Text);
    layout->addWidget(Url);
    // SetFixedSize makes the window exactly the layout's size, which adjustSize below applies
    // before the window is centred.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The labels and the text viewport would otherwise take the presses themselves; the filter
    // makes a press on them close the window like a press on the background.
    for (QWidget* w : {static_cast<QWidget*>(Title), Text->viewport(), static_cast<QWidget*>(Url)})
        w->installEventFilter(this);
    // Another program taking the focus closes the window as a click outside it does.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) close();
    });

    adjustSize();
    if (screen) move(screen->geometry().center() - rect().center());
}

bool TInfoForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // Only the address line opens its link, and only when the link is valid and a handler is
        // set; the press is consumed in every case.
        if (watched == Url && Link.isValid() && OpenLink) OpenLink(Link);
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TInfoForm::keyPressEvent(QKeyEvent*) { close(); }

// A click on the background, or outside the window (a pop-up gets those too).
void TInfoForm::mousePressEvent(QMouseEvent*) { close(); }

void TInfoForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ui::PaintPopupFrame(p, rect());
}

} // namespace pulsaro
