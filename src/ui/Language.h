#pragma once
#include <QCoreApplication>
#include <QString>
#include <string>

class QObject;
class QWidget;

namespace pulsaro::ui {

// The program's one translation context: an English text has one translation in every window.
// Texts are marked where they are written, in one of two ways:
//   - a text set while the program runs: Lang::tr("Found %1 files").arg(n), already in the
//     language shown;
//   - a text a window is built with, or that sits in a table: QT_TRANSLATE_NOOP("Pulsaro",
//     "&Sample browser"), which is the English text itself. The window is built in English and
//     the translation walker (below) puts the shown language on it.
struct Lang {
    Q_DECLARE_TR_FUNCTIONS(Pulsaro)
};

// The translation of an English text marked elsewhere (a table entry, a message of the core).
QString Tr(const char* english);
QString Tr(const std::string& english);
// A message of the core, "Caption|Text": both parts translated; a text made by TextWithArgs
// gets its arguments put into the translated format.
QString TrMessage(const std::string& english);

// The languages in the order of the "Language" list: 0 English, 1 French, 2 Dutch, 3 German.
constexpr int kLanguageCount = 4;
const char* LanguageCode(int index);  // "en", "fr", "nl", "de"
// The desktop's language when it is one of the four, else English.
int DesktopLanguage();

// Shows the program in language `index`: loads "pulsaro_<code>.qm" from `folder` (English needs
// none), installs it, and sends every window a language change, after which the walker puts the
// new texts on every window. False when the file is missing or broken (English is kept).
bool SetLanguage(int index, const QString& folder);
int CurrentLanguage();

// The translation walker: every window and menu gets the shown language's texts when it is
// shown and again at every language change. Texts a window sets while it runs (Lang::tr) are
// its own to refresh: windows that have such texts set them again in changeEvent on
// QEvent::LanguageChange. Install once, after the QApplication is made.
void InstallTranslationWalker();
// Translates the texts of `root`, its children and their actions now.
void TranslateTree(QWidget* root);
// `object` shows the user's own texts (channel and pattern names, file names): the walker
// leaves it and its children alone.
void KeepUntranslated(QObject* object);

} // namespace pulsaro::ui
