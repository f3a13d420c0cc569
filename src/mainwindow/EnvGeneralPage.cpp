/*
 * Builds the "General" settings page. A table of switches drives the creation of one checkbox per
 * entry, sorted into three group boxes. Each checkbox's toggle writes its setting and then runs
 * the follow-up named in its table entry. Refresh reads the settings back into every control while
 * the Refreshing flag is set, so the change handlers return early and nothing is written back or
 * re-applied. Language, skin and autosave changes also call hooks in TEnvHooks, and an empty hook
 * is skipped. The association checkbox writes or removes desktop entries and then shows whatever
 * ProjectFilesAssociated reports.
 */
#include "mainwindow/EnvGeneralPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Settings.h"
#include "app/ShellIntegration.h"
#include "mainwindow/EnvHooks.h"
#include "session/SongSession.h"
#include "skin/Skin.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {

// Picks the group box and column a switch lands in; any value other than WindowsGroup or
// OptionsGroup goes to the samples box.
enum TGroup { WindowsGroup, OptionsGroup, SamplesGroup };
// What the toggle handler does after it has written the switch's setting.
enum TAfter { NothingMore, LayOutRows, RebuildBrowser, AutoSetName };

// One table row: Caption is the English menu text with its "&" mnemonic, Setting the settings key,
// and Hint an empty string when the box gets no tooltip.
struct TSwitch {
    const char* Caption;
    const char* Setting;
    const char* Hint;
    TGroup Group;
    TAfter After;
};

// Order matters: Boxes is filled in this order, and both Refresh and Box pair Boxes[i] with
// kSwitches[i]. The toggle handlers capture entries by reference, and the array has static
// storage, so those references outlive the page.
constexpr TSwitch kSwitches[] = {
    {QT_TRANSLATE_NOOP("Pulsaro", "&Easy move"), "Easy Move", "", WindowsGroup, NothingMore},
    {QT_TRANSLATE_NOOP("Pulsaro", "Auto &maximize window"), "Auto Maximize", "", WindowsGroup, NothingMore},
    {QT_TRANSLATE_NOOP("Pulsaro", "S&top at screen bottom"), "Stop At Bottom", "", WindowsGroup, NothingMore},
    {QT_TRANSLATE_NOOP("Pulsaro", "Always full height"), "Always Full Height", "", WindowsGroup, NothingMore},
    {QT_TRANSLATE_NOOP("Pulsaro", "&Startup splash screen"), "Splash Screen", "", OptionsGroup, NothingMore},
    {QT_TRANSLATE_NOOP("Pulsaro", "&Use both mouse buttons"), "Mouse Use", "", OptionsGroup, NothingMore},
    {QT_TRANSLATE_NOOP("Pulsaro", "&Position leds over knobs"), "LedsOver", "", OptionsGroup, LayOutRows},
    {QT_TRANSLATE_NOOP("Pulsaro", "No &dir in sample browser"), "NoDir", "", OptionsGroup, RebuildBrowser},
    {QT_TRANSLATE_NOOP("Pulsaro", "Auto zip empty channels"), "AutoZipBox", "", OptionsGroup, NothingMore},
    {QT_TRANSLATE_NOOP("Pulsaro", "Auto scroll long patterns"), "AutoScrollBox", QT_TRANSLATE_NOOP("Pulsaro", "Scrolls when playing long patterns"), OptionsGroup, NothingMore},
    {QT_TRANSLATE_NOOP("Pulsaro", "&Preview in open dialog"), "Preview WAV", "", SamplesGroup, NothingMore},
    {QT_TRANSLATE_NOOP("Pulsaro", "Auto set channel &name"), "Adjust Channel Name", "", SamplesGroup, AutoSetName},
    // Closes the audio output while the program is in the background.
    {QT_TRANSLATE_NOOP("Pulsaro", "Auto close audio &output"), "Close DS",
     QT_TRANSLATE_NOOP("Pulsaro", "Closes the audio output when losing focus\n(cool for programs that need the sound card meanwhile)"),
     SamplesGroup, NothingMore},
};

// The position here is the stored "Language" index passed to SetLanguage, so entries must not be
// reordered.
constexpr const char* kLanguages[] = {QT_TRANSLATE_NOOP("Pulsaro", "English"), QT_TRANSLATE_NOOP("Pulsaro", "French"), QT_TRANSLATE_NOOP("Pulsaro", "Dutch"), QT_TRANSLATE_NOOP("Pulsaro", "German")};

// Removes the program as the default application of the project type from `configHome`'s
// mimeapps.list, keeping every other line. Returns false when the file could not be written.
bool RemoveDefaultApplication(const std::string& configHome) {
    const std::filesystem::path file = std::filesystem::path(configHome) / "mimeapps.list";
    std::ifstream in(file);
    // A missing or unreadable file means there is no entry to remove, so this counts as success.
    if (!in) return true;
    const std::string entry = std::string(kProjectMimeType) + "=" + kDesktopFileName + ";";
    std::string text, line;
    bool inDefaults = false;
    while (std::getline(in, line)) {
        // Each "[...]" header starts a new section. Only lines inside "[Default Applications]"
        // that equal the entry exactly are dropped, so a line that also lists other applications
        // is kept.
        if (!line.empty() && line.front() == '[') inDefaults = line == "[Default Applications]";
        if (inDefaults && line == entry) continue;
        text += line + "\n";
    }
    // The reader is closed before the same file is truncated for writing.
    in.close();
    std::ofstream out(file, std::ios::trunc);
    out << text;
    // False when the file could not be opened or the write failed.
    return bool(out);
}

} // namespace

// Builds every widget, then connects the handlers; the controls show nothing useful until Refresh
// is called.
TEnvGeneralPage::TEnvGeneralPage(TSongSession& session, TSettings& settings, TEnvHooks& hooks, QWidget* parent)
    : QWidget(parent), Session(session), Settings(settings), Hooks(hooks) {
    auto* look = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Look"), this);
    Language = new QComboBox(look);
    for (const char* language : kLanguages) Language->addItem(language);
    Skin = new QComboBox(look);
    Skin->setMinimumWidth(160);
    ui::KeepUntranslated(Skin);  // the skins' folder names
    auto* lookForm = new QFormLayout(look);
    lookForm->addRow(QT_TRANSLATE_NOOP("Pulsaro", "Language"), Language);
    lookForm->addRow(QT_TRANSLATE_NOOP("Pulsaro", "Skin"), Skin);

    auto* windows = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Windows"), this);
    auto* options = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Options"), this);
    auto* samples = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Samples"), this);
    auto* windowsColumn = new QVBoxLayout(windows);
    auto* optionsColumn = new QVBoxLayout(options);
    auto* samplesColumn = new QVBoxLayout(samples);
    for (const TSwitch& s : kSwitches) {
        // Both ternaries must agree so that each box is parented to the group box whose column
        // holds it.
        QGroupBox* group = s.Group == WindowsGroup ? windows : s.Group == OptionsGroup ? options : samples;
        QVBoxLayout* column = s.Group == WindowsGroup ? windowsColumn : s.Group == OptionsGroup ? optionsColumn : samplesColumn;
        auto* box = new QCheckBox(s.Caption, group);
        // An empty Hint leaves the box without a tooltip.
        if (*s.Hint) box->setToolTip(s.Hint);
        column->addWidget(box);
        Boxes.push_back(box);
        connect(box, &QCheckBox::toggled, this, [this, &s](bool on) {
            // Set during Refresh, so programmatic setChecked calls neither write settings nor fire
            // follow-ups.
            if (Refreshing) return;
            // The bool is stored as 1 or 0.
            Settings.SetInt(s.Setting, on);
            switch (s.After) {
            case LayOutRows:
                if (Hooks.LayOutRows) Hooks.LayOutRows();
                break;
            case RebuildBrowser:
                if (Hooks.RebuildSampleBrowser) Hooks.RebuildSampleBrowser();
                break;
            case AutoSetName:
                // Besides the setting, the session's load context is updated directly so the next
                // sample load uses it at once.
                Session.LoadContext.AutoSetChannelName = on;
                break;
            case NothingMore:
                break;
            }
        });
    }
    // The stretch keeps each column's boxes packed at the top when the group box is taller.
    for (QVBoxLayout* column : {windowsColumn, optionsColumn, samplesColumn}) column->addStretch(1);

    auto* files = new QGroupBox(QT_TRANSLATE_NOOP("Pulsaro", "Files"), this);
    Associate = new QCheckBox(QT_TRANSLATE_NOOP("Pulsaro", "Associate QXP files"), files);
    Associate->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "Opens project files with this program from the desktop"));
    Autosave = new QSpinBox(files);
    // Up to 1440 minutes (24 hours); 0 displays the special text "Off" instead of "0 min".
    Autosave->setRange(0, 24 * 60);
    Autosave->setSpecialValueText(QT_TRANSLATE_NOOP("Pulsaro", "Off"));
    Autosave->setSuffix(QT_TRANSLATE_NOOP("Pulsaro", " min"));
    Autosave->setToolTip(QT_TRANSLATE_NOOP("Pulsaro", "While the song has unsaved changes, a copy is kept this often to be restored after a crash"));
    auto* filesForm = new QFormLayout(files);
    filesForm->addRow(Associate);
    filesForm->addRow(QT_TRANSLATE_NOOP("Pulsaro", "Autosave every"), Autosave);

    // Options spans rows 1–2 of column 0, while Samples and Files stack in column 1; row 3 absorbs
    // extra height.
    auto* grid = new QGridLayout(this);
    grid->addWidget(look, 0, 0);
    grid->addWidget(windows, 0, 1);
    grid->addWidget(options, 1, 0, 2, 1);
    grid->addWidget(samples, 1, 1);
    grid->addWidget(files, 2, 1);
    grid->setRowStretch(3, 1);

    connect(Language, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 arrives when a list is cleared or nothing matches, and must not be stored.
        if (Refreshing || index < 0) return;
        Settings.SetInt("Language", index);
        if (Hooks.SetLanguage) Hooks.SetLanguage(index);
    });
    // The skin is stored by folder name, not index, because Refresh rebuilds the list from the
    // skins folder and indices can shift.
    connect(Skin, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (Refreshing || index < 0) return;
        const std::string name = Skin->itemText(index).toStdString();
        Settings.SetString("Skin", name);
        if (Hooks.ApplySkin) Hooks.ApplySkin(name);
    });
    connect(Associate, &QCheckBox::toggled, this, [this](bool on) {
        if (Refreshing) return;
        if (on) {
            // The desktop entry points at the running executable's own path.
            WriteDesktopFiles(XdgDataHome(), QCoreApplication::applicationFilePath().toStdString());
            WriteDefaultApplication(XdgConfigHome());
        } else {
            // Unchecking removes only the mimeapps.list default; its result is not checked because
            // the box is reset below from the real state.
            RemoveDefaultApplication(XdgConfigHome());
        }
        // The box shows what is in place, whatever happened.
        const QSignalBlocker block(Associate);
        // The blocker stops this setChecked from re-entering the handler and writing files again.
        Associate->setChecked(ProjectFilesAssociated());
    });
    connect(Autosave, &QSpinBox::valueChanged, this, [this](int minutes) {
        if (Refreshing) return;
        Settings.SetInt("Autosave Minutes", minutes);
        if (Hooks.AutosaveChanged) Hooks.AutosaveChanged();
    });
}

// Refreshing stays true until every control is set, so none of the change handlers act.
void TEnvGeneralPage::Refresh() {
    Refreshing = true;
    // A stored index out of range is pulled into 0..count-1; for example, 7 with four languages
    // selects index 3.
    Language->setCurrentIndex(std::clamp(Settings.Int("Language"), 0, Language->count() - 1));
    // Clearing emits currentIndexChanged with -1, which the handler ignores.
    Skin->clear();
    const QDir folder(QString::fromStdString(SkinsFolder()));
    // Only subfolders are listed, sorted by name without regard to case; "." and ".." are left
    // out.
    Skin->addItems(folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    // When the stored skin folder is not found, findText gives -1 and the list shows no selection.
    Skin->setCurrentIndex(Skin->findText(QString::fromStdString(Settings.String("Skin"))));
    // Relies on Boxes and kSwitches having the same order and length.
    for (size_t i = 0; i < Boxes.size(); ++i) Boxes[i]->setChecked(Settings.Bool(kSwitches[i].Setting));
    Associate->setChecked(ProjectFilesAssociated());
    // QSpinBox clamps a stored value outside 0..1440 into range.
    Autosave->setValue(Settings.Int("Autosave Minutes"));
    Refreshing = false;
}

QCheckBox* TEnvGeneralPage::Box(const QString& caption) const {
    // By the English caption: the box shows it translated.
    for (size_t i = 0; i < Boxes.size(); ++i)
        if (caption == kSwitches[i].Caption) return Boxes[i];
    // Null when no entry matches, for example when a translated caption is passed.
    return nullptr;
}

} // namespace pulsaro
