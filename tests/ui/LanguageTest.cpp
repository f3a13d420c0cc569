// The four languages in the running program: switching the "Language" list puts every open
// window and menu into the new language at once (no English text of the translations left on
// screen), switching back brings the English back, and a folder's ".nfo" name in the chosen
// language shows in the sample browser.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QXmlStreamReader>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "GuiFixture.h"
#include "editors/SampleListForm.h"
#include "editors/SettingsForm.h"
#include "editors/SongSettingsForm.h"
#include "mainwindow/EnvGeneralPage.h"
#include "mainwindow/EnvironmentForm.h"
#include "mainwindow/StemWindow.h"
#include "ui/Language.h"

namespace pulsaro::test {
namespace {

namespace fs = std::filesystem;

// English text -> its translation, from translations/pulsaro_<code>.ts.
std::map<QString, QString> Catalogue(const char* code) {
    std::map<QString, QString> out;
    QFile f(QStringLiteral(PULSARO_SOURCE_DIR "/translations/pulsaro_") + code + ".ts");
    if (!f.open(QIODevice::ReadOnly)) return out;
    QXmlStreamReader xml(&f);
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"source") source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (xml.isStartElement() && xml.name() == u"translation") out[source] = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return out;
}

bool Kept(const QObject* o) { return o->property("pulsaroKeepText").toBool(); }

// Every text the windows show: captions, labels, buttons, group and menu titles, menu items,
// hints, list items, tabs and table headers; the user's own texts are left out.
void Collect(QWidget* w, std::set<QString>& out) {
    if (Kept(w)) return;
    auto add = [&](const QString& t) {
        if (!t.isEmpty()) out.insert(t);
    };
    if (w->isWindow()) add(w->windowTitle());
    add(w->toolTip());
    if (auto* l = qobject_cast<QLabel*>(w)) add(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) add(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) add(g->title());
    if (auto* m = qobject_cast<QMenu*>(w)) add(m->title());
    if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable())
        for (int i = 0; i < c->count(); ++i) add(c->itemText(i));
    if (auto* t = qobject_cast<QTabBar*>(w))
        for (int i = 0; i < t->count(); ++i) add(t->tabText(i));
    if (auto* t = qobject_cast<QTableWidget*>(w))
        for (int i = 0; i < t->columnCount(); ++i)
            if (t->horizontalHeaderItem(i)) add(t->horizontalHeaderItem(i)->text());
    for (QAction* a : w->actions())
        if (!Kept(a) && !a->isSeparator()) add(a->text());
    for (QObject* child : w->children())
        if (auto* c = qobject_cast<QWidget*>(child)) Collect(c, out);
}

std::set<QString> ShownTexts() {
    std::set<QString> out;
    for (QWidget* w : QApplication::topLevelWidgets()) Collect(w, out);
    return out;
}

class LanguageTest : public GuiFixture {
  protected:
    void SetUp() override {
        // A search folder whose description names it per language.
        fs::create_directories(TempPath("Drums"));
        std::ofstream(TempPath("Drums.nfo")) << "Name_0=Drum sounds\nName_2=Drumgeluiden\n";
        Settings.SearchDirs[0] = JoinCommaText({TempPath("Drums") + "/", "Drums"});
        GuiFixture::SetUp();
    }
    void TearDown() override {
        if (Window) Window->ApplyLanguage(0);
        GuiFixture::TearDown();
    }
    void Choose(int language) {
        QComboBox* list = Window->EnvironmentWindow()->General()->LanguageList();
        list->setCurrentIndex(language);
        ASSERT_EQ(ui::CurrentLanguage(), language);
        EXPECT_EQ(Settings.Int("Language"), language);
    }
    // The browser's root node of the search folder.
    QString DrumsCaption() const {
        TSampleItem* item = Window->SampleBrowser()->FindItem(TempPath("Drums"));
        return item ? item->text(0) : QString();
    }
};

TEST_F(LanguageTest, EveryWindowSwitchesAtOnceAndBack) {
    // The windows a user meets, open together.
    Window->PlaylistItem()->setChecked(true);
    Window->ChannelSettingsWindow()->ShowChannel(0);
    Window->SongSettingsWindow()->ShowPage("Song");
    Window->EnvironmentWindow()->ShowPage(TMIDIForm::kGeneralPage);
    Window->ShowSampleBrowser(true);
    Window->RecordSampleCommand(0);
    Window->RenderStemsCommand();
    QApplication::processEvents();
    EXPECT_EQ(DrumsCaption(), " Drum sounds");
    const std::set<QString> english = ShownTexts();

    const char* codes[] = {"en", "fr", "nl", "de"};
    for (int language = 1; language < ui::kLanguageCount; ++language) {
        SCOPED_TRACE(codes[language]);
        const std::map<QString, QString> catalogue = Catalogue(codes[language]);
        ASSERT_GT(catalogue.size(), 500u);
        Choose(language);
        QApplication::processEvents();
        // No text of the English source set is left where its translation differs.
        std::vector<std::string> left;
        for (const QString& text : ShownTexts())
            if (auto it = catalogue.find(text); it != catalogue.end() && it->second != text)
                left.push_back(text.toStdString());
        EXPECT_TRUE(left.empty()) << left.size() << " English texts left, e.g. \"" << (left.empty() ? "" : left[0])
                                  << "\"";
        QMenu* file = Window->FileMenu();
        EXPECT_EQ(file->title(), catalogue.at("&File"));
        if (language == 2) {
            EXPECT_EQ(DrumsCaption(), " Drumgeluiden");
        }
        if (language == 3) {
            EXPECT_TRUE(Window->grab().save(PULSARO_TEST_OUTPUT "/main-window-de.png"));
        }
        if (language == 1) {
            Window->EnvironmentWindow()->ShowPage(TMIDIForm::kGeneralPage);
            QApplication::processEvents();  // the window grows to its French texts
            EXPECT_TRUE(Window->EnvironmentWindow()->grab().save(PULSARO_TEST_OUTPUT "/settings-fr.png"));
        }
    }

    // Back to English: every text of the English windows that has a translation is back.
    Choose(0);
    QApplication::processEvents();
    const std::map<QString, QString> french = Catalogue("fr");
    const std::set<QString> back = ShownTexts();
    std::vector<std::string> missing;
    for (const QString& text : english)
        if (french.count(text) && !back.count(text)) missing.push_back(text.toStdString());
    EXPECT_TRUE(missing.empty()) << missing.size() << " English texts not back, e.g. \""
                                 << (missing.empty() ? "" : missing[0]) << "\"";
    EXPECT_EQ(DrumsCaption(), " Drum sounds");
}

} // namespace
} // namespace pulsaro::test
