/*
 * Switches the interface language by installing translators for the program's texts and Qt's own,
 * then retranslating live widgets by walking their trees. Each text the walker touches keeps its
 * English source and the text it last set, held in dynamic properties, item data roles or per-tab
 * lists. A later walk therefore translates from English again, and a value the program has changed
 * since counts as new English. An application-wide event filter translates each window as it shows
 * while a non-English language is active. TrMessage also takes core messages whose arguments
 * follow control-character separators.
 */
#include "ui/Language.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTabBar>
#include <QTableWidget>
#include <QTranslator>
#include <QTreeWidget>
#include <array>
#include <memory>
#include <vector>


namespace pulsaro::ui {

namespace {

// The index order must match the values DesktopLanguage returns; index 0, English, loads no
// translator.
constexpr std::array<const char*, kLanguageCount> kCodes = {"en", "fr", "nl", "de"};
constexpr const char* kKeepProperty = "pulsaroKeepText";
// These are two distinct roles above Qt::UserRole, used by combo items, table header items and
// tree header columns alike.
constexpr int kEnglishRole = Qt::UserRole + 0x5E1;  // combo items: the English text
constexpr int kShownRole = Qt::UserRole + 0x5E2;    // combo items: the text the walker set

// The current language index; while it is 0, the walker translates nothing on show.
int Current = 0;
// Separates a core message's format from its arguments (the core's TextWithArgs).
constexpr char kTextArgSeparator = '\x1F';
// The installed translators; each is installed exactly while it is non-null.
std::unique_ptr<QTranslator> Program, Toolkit;

// The text to show for `shown`, the present value of a text that was `english` when the walker
// last set it to `set`: a value the window changed since is taken as its new English text.
QString Retranslated(const QString& shown, const QVariant& english, const QVariant& set, QString* newEnglish) {
    *newEnglish = english.isValid() && set.toString() == shown ? english.toString() : shown;
    return Tr(newEnglish->toUtf8().constData());
}

void TranslateProperty(QObject* o, const char* name) {
    const QVariant value = o->property(name);
    // A missing or empty property is left alone, and no bookkeeping properties are added to it.
    if (!value.isValid() || value.toString().isEmpty()) return;
    // The bookkeeping property names are derived from the translated one, for example
    // "_plEn_toolTip" and "_plSet_toolTip".
    const QByteArray english = QByteArray("_plEn_") + name, set = QByteArray("_plSet_") + name;
    QString source;
    const QString text = Retranslated(value.toString(), o->property(english), o->property(set), &source);
    if (text != value.toString()) o->setProperty(name, text);
    o->setProperty(english, source);
    o->setProperty(set, text);
}

void TranslateAction(QAction* a) {
    if (a->property(kKeepProperty).toBool() || a->isSeparator()) return;
    if (a->menu()) return;  // the menu's title is its text: translated with the menu
    TranslateProperty(a, "text");
}

void TranslateCombo(QComboBox* combo) {
    for (int i = 0; i < combo->count(); ++i) {
        QString source;
        const QString text = Retranslated(combo->itemText(i), combo->itemData(i, kEnglishRole),
                                          combo->itemData(i, kShownRole), &source);
        if (text != combo->itemText(i)) combo->setItemText(i, text);
        combo->setItemData(i, source, kEnglishRole);
        combo->setItemData(i, text, kShownRole);
    }
}

void TranslateTabs(QTabBar* tabs) {
    QStringList english = tabs->property("_plEnTabs").toStringList(), set = tabs->property("_plSetTabs").toStringList();
    // Resizing to the current tab count gives tabs added since an empty entry and drops the
    // entries of removed tabs.
    english.resize(tabs->count()), set.resize(tabs->count());
    for (int i = 0; i < tabs->count(); ++i) {
        QString source;
        // A null stored English becomes an invalid QVariant, so the tab's shown text is taken as
        // its English.
        const QString text = Retranslated(tabs->tabText(i), english[i].isNull() ? QVariant() : QVariant(english[i]),
                                          set[i], &source);
        if (text != tabs->tabText(i)) tabs->setTabText(i, text);
        english[i] = source, set[i] = text;
    }
    tabs->setProperty("_plEnTabs", english);
    tabs->setProperty("_plSetTabs", set);
}

// Header labels are held in items; each keeps its English text in a data role.
void TranslateHeaderItem(QTableWidgetItem* item) {
    if (!item) return;
    QString source;
    const QString text = Retranslated(item->text(), item->data(kEnglishRole), item->data(kShownRole), &source);
    if (text != item->text()) item->setText(text);
    item->setData(kEnglishRole, source);
    item->setData(kShownRole, text);
}

void TranslateWidget(QWidget* w) {
    if (w->isWindow()) TranslateProperty(w, "windowTitle");
    TranslateProperty(w, "toolTip");
    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) TranslateProperty(w, "text");
    if (qobject_cast<QGroupBox*>(w) || qobject_cast<QMenu*>(w)) TranslateProperty(w, "title");
    if (qobject_cast<QLineEdit*>(w)) TranslateProperty(w, "placeholderText");
    if (qobject_cast<QAbstractSpinBox*>(w)) {
        TranslateProperty(w, "specialValueText");
        TranslateProperty(w, "suffix");
        TranslateProperty(w, "prefix");
    }
    // Only non-editable combos have their items translated.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) TranslateCombo(combo);
    if (auto* tabs = qobject_cast<QTabBar*>(w)) TranslateTabs(tabs);
    if (auto* table = qobject_cast<QTableWidget*>(w)) {
        // Only the horizontal header items are translated; vertical headers are left as they are.
        for (int c = 0; c < table->columnCount(); ++c) TranslateHeaderItem(table->horizontalHeaderItem(c));
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(w); tree && tree->headerItem()) {
        QTreeWidgetItem* header = tree->headerItem();
        for (int c = 0; c < header->columnCount(); ++c) {
            QString source;
            const QString text = Retranslated(header->text(c), header->data(c, kEnglishRole),
                                              header->data(c, kShownRole), &source);
            if (text != header->text(c)) header->setText(c, text);
            header->setData(c, kEnglishRole, source);
            header->setData(c, kShownRole, text);
        }
    }
    for (QAction* a : w->actions()) {
        TranslateAction(a);
        // A menu whose parent is another widget would not be reached by the child walk in
        // TranslateTree, so it is walked from here.
        if (QMenu* m = a->menu(); m && m->parentWidget() != w) TranslateTree(m);
    }
}

// `format` with %1 .. %99 replaced by the arguments in one pass (an argument is never filled
// again); a placeholder without its argument stays.
QString Filled(const QString& format, const std::vector<std::string>& args) {
    // Positions past the end read as a space, so looking ahead never overruns; non-digits give -1.
    auto digit = [&](qsizetype i) -> int {
        const char16_t c = i < format.size() ? format[i].unicode() : u' ';
        return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
    };
    QString result;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // "%0" is not a placeholder, because its first digit must be above zero.
        if (format[i] == u'%' && digit(i + 1) > 0) {
            // One or two digits: %1 .. %99.
            size_t n = size_t(digit(i + 1));
            qsizetype digits = 1;
            // A second digit counts only when the two-digit number has an argument. With three
            // arguments, "%12" becomes argument 1 followed by a literal "2".
            if (digit(i + 2) >= 0 && n * 10 + size_t(digit(i + 2)) <= args.size()) {
                n = n * 10 + size_t(digit(i + 2));
                digits = 2;
            }
            // Arguments are appended to the result, not to the format, so any "%" inside them is
            // never filled.
            if (n <= args.size()) {
                result += QString::fromStdString(args[n - 1]);
                i += digits;
                continue;
            }
        }
        result += format[i];
    }
    return result;
}

bool Kept(const QObject* o) { return o->property(kKeepProperty).toBool(); }

// Translates windows and menus as they show.
class TWalker : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only windows start a walk, and each walk covers the window's whole tree.
        if (event->type() == QEvent::Show && Current != 0 && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) TranslateTree(w);
        }
        // Returning false lets every event go on to its receiver.
        return false;
    }
};

} // namespace

// The context "Pulsaro" must match the one the translation files were made with.
QString Tr(const char* english) { return QCoreApplication::translate("Pulsaro", english); }
QString Tr(const std::string& english) { return Tr(english.c_str()); }

QString TrMessage(const std::string& english) {
    // "Caption|Format" then the arguments, each after a separator: the caption and the format
    // are translated, the arguments (names, numbers) put into the translated format as they are.
    const size_t argsAt = english.find(kTextArgSeparator);
    // Without a separator, the whole string is the head and there are no arguments.
    const std::string head = english.substr(0, argsAt);
    std::vector<std::string> args;
    // Each argument runs from one separator to the next or to the end. For example, "Save|Saved %1
    // of %2" + sep + "a" + sep + "b" gives the head "Save|Saved %1 of %2" and the arguments "a"
    // and "b".
    for (size_t start = argsAt; start != std::string::npos;) {
        const size_t end = english.find(kTextArgSeparator, start + 1);
        args.push_back(english.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1));
        start = end;
    }
    // The whole "Caption|Format" when it has its own translation, else each part.
    const QString whole = Tr(head);
    // A translation identical to the English counts as missing, so the parts are then translated
    // one by one.
    if (whole != QString::fromStdString(head)) return Filled(whole, args);
    const size_t bar = head.find('|');
    const std::string format = bar == std::string::npos ? head : head.substr(bar + 1);
    const QString text = Filled(Tr(format), args);
    if (bar == std::string::npos) return text;
    // The caption is translated on its own and rejoined to the filled text with "|".
    return Tr(head.substr(0, bar)) + "|" + text;
}

// An out-of-range index falls back to "en".
const char* LanguageCode(int index) { return kCodes[size_t(index >= 0 && index < kLanguageCount ? index : 0)]; }

int DesktopLanguage() {
    switch (QLocale::system().language()) {
    case QLocale::French: return 1;
    case QLocale::Dutch: return 2;
    case QLocale::German: return 3;
    default: return 0;
    }
}

int CurrentLanguage() { return Current; }

bool SetLanguage(int index, const QString& folder) {
    if (index < 0 || index >= kLanguageCount) index = 0;
    std::unique_ptr<QTranslator> program, toolkit;
    if (index != 0) {
        program = std::make_unique<QTranslator>();
        // A failed load returns before anything is removed, so the language in use stays
        // installed.
        if (!program->load(QStringLiteral("pulsaro_") + LanguageCode(index), folder)) return false;
        // Qt's own texts (the standard buttons and dialogs), when the system has them.
        toolkit = std::make_unique<QTranslator>();
        if (!toolkit->load(QStringLiteral("qtbase_") + LanguageCode(index),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            toolkit.reset();
    }
    // The old translators are removed before the new ones go in, so two languages are never
    // installed together.
    if (Program) QCoreApplication::removeTranslator(Program.get());
    if (Toolkit) QCoreApplication::removeTranslator(Toolkit.get());
    Program = std::move(program);
    Toolkit = std::move(toolkit);
    if (Program) QCoreApplication::installTranslator(Program.get());
    if (Toolkit) QCoreApplication::installTranslator(Toolkit.get());
    const bool changed = Current != index;
    Current = index;
    // Choosing the same language again reloads its translators but skips the walk.
    if (!changed) return true;
    // The windows refresh the texts they set themselves, then the walker does the rest.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    for (QWidget* w : QApplication::topLevelWidgets()) TranslateTree(w);
    return true;
}

void InstallTranslationWalker() {
    // The static pointer makes repeated calls install a single filter. Before the application
    // exists, the call does nothing and can be made again later.
    static TWalker* walker = nullptr;
    if (walker || !qApp) return;
    // The walker is parented to the application object, which then owns it.
    walker = new TWalker(qApp);
    qApp->installEventFilter(walker);
}

void TranslateTree(QWidget* root) {
    // A kept widget stops the walk for its whole subtree.
    if (!root || Kept(root)) return;
    TranslateWidget(root);
    for (QObject* child : root->children()) {
        if (auto* w = qobject_cast<QWidget*>(child))
            TranslateTree(w);
        else if (auto* a = qobject_cast<QAction*>(child); a && !root->actions().contains(a))
            TranslateAction(a);
    }
}

// A marked widget is skipped along with all its children; a marked action is skipped on its own.
void KeepUntranslated(QObject* object) { object->setProperty(kKeepProperty, true); }

} // namespace pulsaro::ui
