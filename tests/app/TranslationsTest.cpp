// The translations in translations/: lupdate, run over the sources into copies of them, finds
// no text they lack and none they hold in vain, and every translation keeps what the program
// fills in or reads from its text (placeholders, the "Caption|Text" bar, the hint icon codes,
// an accelerator where the English has one).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <set>

namespace {

// One message of a .ts file; Type is the translation's type attribute, empty for a finished
// translation.
struct TMessage {
    QString Source, Translation, Type;
};

// Resets at each message start and stores it at its end, so a message without a translation keeps
// an empty Translation and Type. Nested element text such as plural forms is joined in rather than
// rejected. A file that cannot be opened yields no messages.
std::vector<TMessage> ReadMessages(const QString& file) {
    std::vector<TMessage> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QXmlStreamReader xml(&f);
    TMessage m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"message") m = {};
        if (xml.isStartElement() && xml.name() == u"source") m.Source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (xml.isStartElement() && xml.name() == u"translation") {
            m.Type = xml.attributes().value("type").toString();
            m.Translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
        if (xml.isEndElement() && xml.name() == u"message") out.push_back(m);
    }
    EXPECT_FALSE(xml.hasError()) << file.toStdString() << ": " << xml.errorString().toStdString();
    return out;
}

// A multiset lets the order change but not the count: "%1 of %2" and "%2 sur %1" match, while "%1
// %1" does not match "%1".
std::multiset<QString> Placeholders(const QString& text) {
    std::multiset<QString> out;
    static const QRegularExpression re(QStringLiteral("%(\\d+|[sd])"));
    for (auto it = re.globalMatch(text); it.hasNext();) out.insert(it.next().captured());
    return out;
}

// Only the leading run of caret-letter pairs is taken: "^a^bSave" gives "^a^b", and text starting
// any other way gives an empty string.
QString IconCodes(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\^[a-z])*"));
    return re.match(text).captured();
}

// "&&" stands for a literal ampersand, so it is removed before looking for the lone & of an
// accelerator: "Save && Close" has none and "&Save" has one.
bool HasAccelerator(QString text) { return text.remove(QStringLiteral("&&")).contains('&'); }

TEST(Translations, CompleteAndCurrentWithTheirPlaceholdersKept) {
    const QDir sources(QStringLiteral(PULSARO_SOURCE_DIR));
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QStringList files = QDir(sources.filePath("translations")).entryList({"pulsaro_*.ts"});
    // The exact count makes a lost or added language file fail.
    ASSERT_EQ(files.size(), 3) << "French, Dutch and German";
    QStringList copies;
    for (const QString& name : files) {
        // lupdate updates the files it is given, so it runs on copies and the files in the source
        // tree stay untouched.
        ASSERT_TRUE(QFile::copy(sources.filePath("translations/" + name), work.filePath(name)));
        copies << work.filePath(name);
    }
    QProcess lupdate;
    lupdate.setWorkingDirectory(sources.path());
    // lupdate marks text that is new in the sources as unfinished and text gone from them as
    // vanished or obsolete, which the loop below reports.
    lupdate.start(QStringLiteral(PULSARO_LUPDATE),
                  QStringList{"-silent", "-locations", "none", "-extensions", "cpp,h", "src", "-ts"} + copies);
    // Fails if lupdate has not finished within two minutes.
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    for (const QString& copy : copies) {
        const std::vector<TMessage> messages = ReadMessages(copy);
        const std::string name = QFileInfo(copy).fileName().toStdString();
        for (const TMessage& m : messages) {
            const std::string source = m.Source.toStdString();
            EXPECT_NE(m.Type, "unfinished") << name << ": not translated (or new in the sources): " << source;
            EXPECT_TRUE(m.Type != "vanished" && m.Type != "obsolete") << name << ": no longer in the sources: " << source;
            // Only finished translations are compared with their source text.
            if (!m.Type.isEmpty()) continue;
            EXPECT_EQ(Placeholders(m.Translation), Placeholders(m.Source)) << name << ": " << source;
            // The same count of "|" keeps a "Caption|Text" pair split where the program splits it.
            EXPECT_EQ(m.Translation.count('|'), m.Source.count('|')) << name << ": " << source;
            EXPECT_EQ(IconCodes(m.Translation), IconCodes(m.Source)) << name << ": " << source;
            EXPECT_EQ(HasAccelerator(m.Translation), HasAccelerator(m.Source)) << name << ": " << source;
        }
    }
}

} // namespace
