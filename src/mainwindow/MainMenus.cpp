/*
 * Builds the main window's menus from declarative tables and fills the ones that depend on data:
 * drum kits, tools, help links, recent files and audio devices. AddMenus walks a table with a
 * stack of open menus, connects each command to a function pointer with its integer argument, and
 * records entries that carry an id in a shared hash. BuildMenus builds the menu bar first, reads
 * fixed menus and actions back from that hash, and then builds the line menu, whose Shared entries
 * reuse those same actions and submenus. Most commands change the song and then call AfterCommand.
 */
#include "mainwindow/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "app/Settings.h"
#include "editors/SettingsForm.h"
#include "mainwindow/ChannelRows.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/WebLinks.h"
#include "platform/AudioDevice.h"
#include "platform/ProgramFolder.h"
#include "song/ChannelCommands.h"
#include "song/EditCommand.h"
#include "song/PatternCommands.h"
#include "song/Random.h"
#include "song/StepClipboard.h"
#include "ui/Language.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// One line of a menu table: a menu of the menu bar, a submenu and the end of either, a command
// (run with its argument), a separator, or an item or submenu of another menu shared by its id.
struct TMenuEntry {
    enum TKind { Menu, SubMenu, End, Command, Separator, Shared };
    TKind Kind;
    QString Caption;  // Shared: the id of the item or submenu
    QKeySequence Keys = {};
    void (*Run)(TMainWindow&, int) = nullptr;
    int Arg = 0;
    const char* Id = nullptr;  // the name the items and submenus are found by after the walk
};

// Adds the entries of `table` to the window's menu bar, or with `into` to that menu; the items and
// submenus with an id go into `ids` (a submenu as its menu action).
void AddMenus(TMainWindow& window, const std::vector<TMenuEntry>& table, QHash<QString, QAction*>& ids,
              QMenu* into = nullptr) {
    // A stack of open menus: Menu and SubMenu push, End pops, and every other entry goes into the
    // top one; with `into` the stack starts at that menu, so such a table needs no Menu line. Each
    // Menu or SubMenu must be paired with an End so that later entries land in the right menu.
    std::vector<QMenu*> open;
    if (into) open.push_back(into);
    for (const TMenuEntry& entry : table) {
        QAction* action = nullptr;
        switch (entry.Kind) {
        case TMenuEntry::Menu:
            // A Menu entry always goes to the menu bar, even when `into` was given.
            open.push_back(window.menuBar()->addMenu(entry.Caption));
            action = open.back()->menuAction();
            break;
        case TMenuEntry::SubMenu:
            open.push_back(open.back()->addMenu(entry.Caption));
            action = open.back()->menuAction();
            break;
        case TMenuEntry::End:
            open.pop_back();
            break;
        case TMenuEntry::Command: {
            action = open.back()->addAction(entry.Caption);
            if (!entry.Keys.isEmpty()) action->setShortcut(entry.Keys);
            // The function pointer and argument are copied into the lambda because the table is a
            // local vector in BuildMenus and is gone once it returns; the window as context object
            // ties the connection's lifetime to the window.
            const auto run = entry.Run;
            const int arg = entry.Arg;
            QObject::connect(action, &QAction::triggered, &window, [&window, run, arg] { run(window, arg); });
            break;
        }
        case TMenuEntry::Separator:
            open.back()->addSeparator();
            break;
        // An id that names a submenu adds that same QMenu, and one that names a command adds the
        // same QAction, so shortcut, enabled state and check mark are common to both menus; an
        // unknown id adds nothing.
        case TMenuEntry::Shared:
            if (QAction* shared = ids.value(entry.Caption); shared && shared->menu())
                open.back()->addMenu(shared->menu());
            else if (shared)
                open.back()->addAction(shared);
            break;
        }
        // Separator, End and Shared leave `action` null, so only Menu, SubMenu and Command entries
        // are recorded; a later entry with the same id replaces the earlier one.
        if (action && entry.Id) ids.insert(entry.Id, action);
    }
}

} // namespace

void TMainWindow::BuildMenus() {
    using E = TMenuEntry;
    // Step and channel commands that end with AfterCommand.
    auto clone = [](TMainWindow& w, int) {
        // CloneSelectedCommand calls back with a channel and a file name; the file is loaded into
        // that channel through the window's LoadContext.
        CloneSelectedCommand(w.Song, [&w](TSong&, TChannel& channel, const std::string& file) {
            LoadChannelFile(w.LoadContext, channel, file, false, false);
        });
        w.AfterCommand();
    };
    auto deleteSelected = [](TMainWindow& w, int) { DeleteSelectedCommand(w.Song), w.AfterCommand(); };
    // Arg 0 or 1 becomes the bool passed on: 1 comes from the Kestrel items and 0 from the Drum
    // items.
    auto insertChannel = [](TMainWindow& w, int kestrel) { InsertChannelCommand(w.Song, kestrel != 0), w.AfterCommand(); };
    auto notesPerPattern = [](TMainWindow& w, int notes) {
        // Playback stops before the pattern length changes.
        w.StopPlayback();
        SetNotesPerPattern(w.Song, notes);
        w.AfterCommand();
    };
    auto fillEach = [](TMainWindow& w, int every) { FillEach(w.Song, every), w.AfterCommand(); };
    // A channel added at the end scrolls into view.
    auto addChannel = [](TMainWindow& w, int kestrel) {
        AddChannelCommand(w.Song, kestrel != 0);
        w.AfterCommand();
        // Run from the event loop rather than at once, so the scroll bar's maximum can first grow
        // to cover the new row.
        QTimer::singleShot(0, &w, [&w] { w.RowScroll->verticalScrollBar()->setValue(w.RowScroll->verticalScrollBar()->maximum()); });
    };
    // `mp3` picks the dialog's title and filter; an empty name means the dialog was cancelled, and
    // nothing is rendered.
    auto renderTo = [](TMainWindow& w, int mp3) {
        const QString name = mp3 ? QFileDialog::getSaveFileName(&w, ui::Lang::tr("Render to MP3 file"), {}, ui::Lang::tr("MP3 file (*.mp3)"))
                                 : QFileDialog::getSaveFileName(&w, ui::Lang::tr("Render to wave file"), {}, ui::Lang::tr("Wave file (*.wav)"));
        if (!name.isEmpty()) w.ShowRenderWindow(name.toStdString(), mp3 != 0);
    };
    // Each Menu and SubMenu is closed by its End; entries with an id in the last field are read
    // back after AddMenus.
    const std::vector<TMenuEntry> menus = {
        {E::Menu, QT_TRANSLATE_NOOP("Pulsaro", "&File"), {}, nullptr, 0, "file"},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&New"), QKeySequence::New, [](TMainWindow& w, int) { w.NewSong(); }},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Open..."), QKeySequence::Open, [](TMainWindow& w, int) {
             const QString name = w.AskProjectFile();
             if (!name.isEmpty()) w.OpenProject(name.toStdString());
         }},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&BeatSlicer..."), {}, [](TMainWindow& w, int) { w.BeatSlicerCommand(); }},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Record sample..."), {}, [](TMainWindow& w, int) { w.RecordSampleCommand(); }},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Save"), QKeySequence::Save, [](TMainWindow& w, int) { w.Save(); }},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Save &as..."), QKeySequence("Ctrl+Shift+S"), [](TMainWindow& w, int) { w.SaveAsCommand(); }},
        {E::Separator, {}},
        {E::SubMenu, QT_TRANSLATE_NOOP("Pulsaro", "Render to")},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Wave file..."), {}, renderTo, 0},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "MP3 file..."), {}, renderTo, 1},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Stems..."), {}, [](TMainWindow& w, int) { w.RenderStemsCommand(); }},
        {E::End, {}},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Zipped loop package..."), {}, [](TMainWindow& w, int) { w.LoopPackageCommand(); }},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Collect samples..."), {}, [](TMainWindow& w, int) { w.CollectSamplesCommand(); }, 0, "collect"},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Click marked samples..."), {}, [](TMainWindow& w, int) { w.ClickMarkedSamplesCommand(); }, 0, "clickMarked"},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&MIDI file..."), {}, [](TMainWindow& w, int) { w.SaveMidiFileCommand(); }},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "E&xport to MIDI clipboard"), {}, [](TMainWindow& w, int) { w.ExportMidiClipboardCommand(); }},
        {E::Separator, {}},
        {E::SubMenu, QT_TRANSLATE_NOOP("Pulsaro", "Recent files"), {}, nullptr, 0, "recent"},
        {E::End, {}},
        {E::Separator, {}},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "E&xit"), QKeySequence::Quit, [](TMainWindow& w, int) { w.close(); }},
        {E::End, {}},

        {E::Menu, QT_TRANSLATE_NOOP("Pulsaro", "&Edit")},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Undo"), QKeySequence("Ctrl+Alt+Z"), [](TMainWindow& w, int) {
             // Plain Ctrl+Z is taken by "Zip selected" in the Channels menu.
             w.Session.Undo();
             w.AfterCommand();
         }},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Redo"), QKeySequence("Ctrl+Alt+Y"), [](TMainWindow& w, int) {
             w.Session.Redo();
             w.AfterCommand();
         }},
        {E::Separator, {}},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Cu&t"), QKeySequence("Ctrl+X"), [](TMainWindow& w, int) { CutSteps(w.Song, w.Clipboard), w.AfterCommand(); }, 0, "cut"},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Copy"), QKeySequence("Ctrl+C"), [](TMainWindow& w, int) { CopySteps(w.Song, w.Clipboard), w.AfterCommand(); }, 0, "copy"},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Paste"), QKeySequence("Ctrl+V"), [](TMainWindow& w, int) { PasteSteps(w.Song, w.Clipboard), w.AfterCommand(); }, 0, "paste"},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Select &all"), QKeySequence("F3"), [](TMainWindow& w, int) { SelectAllChannels(w.Song), w.AfterCommand(); }},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Copy &whole pattern"), QKeySequence("Ctrl+W"),
         [](TMainWindow& w, int) { CopyWholePattern(w.Song, w.Clipboard), w.AfterCommand(); }, 0, "copyWhole"},
        {E::Separator, {}},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Shift left"), QKeySequence("Shift+Left"), [](TMainWindow& w, int by) { ShiftSteps(w.Song, by), w.AfterCommand(); }, -1, "shiftLeft"},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Shift right"), QKeySequence("Shift+Right"), [](TMainWindow& w, int by) { ShiftSteps(w.Song, by), w.AfterCommand(); }, 1, "shiftRight"},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Random"), QKeySequence("Alt+R"), [](TMainWindow& w, int) { RandomSteps(w.Song, SharedRandom()), w.AfterCommand(); }, 0, "random"},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Humanize..."), QKeySequence("Alt+H"), [](TMainWindow& w, int) { w.HumanizeCommand(); }, 0, "humanize"},
        {E::Separator, {}},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&16 notes per pattern"), {}, notesPerPattern, 16},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&32 notes per pattern"), {}, notesPerPattern, 32},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&64 notes per pattern"), {}, notesPerPattern, 64},
        {E::SubMenu, QT_TRANSLATE_NOOP("Pulsaro", "Fill"), {}, nullptr, 0, "fill"},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Fill each &8 notes"), {}, fillEach, 8},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Fill each &4 notes"), {}, fillEach, 4},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Fill each &2 notes"), {}, fillEach, 2},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Fill each note"), {}, fillEach, 1},
        {E::End, {}},
        {E::End, {}},

        {E::Menu, QT_TRANSLATE_NOOP("Pulsaro", "&Patterns")},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Go to next empty"), QKeySequence("F4"), [](TMainWindow& w, int) {
             // The "AutoZipBox" setting, which the "Auto zip empty channels" option switches, is
             // passed on to the search.
             GoToNextEmpty(w.Song, w.Settings.Bool("AutoZipBox"));
             w.AfterCommand();
         }},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Insert blank"), QKeySequence("Ctrl+Shift+Ins"), [](TMainWindow& w, int) { InsertBlankPattern(w.Song), w.AfterCommand(); }},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Remove current"), QKeySequence("Ctrl+Shift+Del"), [](TMainWindow& w, int) { RemoveCurrentPattern(w.Song), w.AfterCommand(); }},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Select unused"), {}, [](TMainWindow& w, int) { SelectUnused(w.Song), w.AfterCommand(); }},
        {E::End, {}},

        {E::Menu, QT_TRANSLATE_NOOP("Pulsaro", "&Channels"), {}, nullptr, 0, "channels"},
        {E::SubMenu, QT_TRANSLATE_NOOP("Pulsaro", "&Add one")},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Drum"), QKeySequence("Ctrl+D"), addChannel, 0},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Kestrel"), {}, addChannel, 1},
        {E::End, {}},
        {E::SubMenu, QT_TRANSLATE_NOOP("Pulsaro", "&Insert channel"), {}, nullptr, 0, "insert"},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Drum"), {}, insertChannel, 0},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Kestrel"), {}, insertChannel, 1},
        {E::End, {}},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Clone selected"), {}, clone},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Delete selected..."), {}, deleteSelected},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Move selected up"), QKeySequence("Alt+Up"), [](TMainWindow& w, int by) { MoveSelected(w.Song, by), w.AfterCommand(); }, -1},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Move selected down"), QKeySequence("Alt+Down"), [](TMainWindow& w, int by) { MoveSelected(w.Song, by), w.AfterCommand(); }, 1},
        {E::Separator, {}},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Zip selected"), QKeySequence("Ctrl+Z"), [](TMainWindow& w, int) { ZipSelected(w.Song), w.AfterCommand(); }},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Unzip all"), QKeySequence("Ctrl+U"), [](TMainWindow& w, int) { UnzipAll(w.Song), w.AfterCommand(); }},
        {E::Separator, {}},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Cut itself"), {}, [](TMainWindow& w, int) { CutItself(w.Song), w.AfterCommand(); }, 0, "cutItself"},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "Stretch to 1 bar"), {}, [](TMainWindow& w, int) { StretchToOneBar(w.Song), w.AfterCommand(); }, 0, "stretch"},
        {E::End, {}},

        // Filled below, from the kits folder, the settings and the web shortcuts.
        {E::Menu, QT_TRANSLATE_NOOP("Pulsaro", "&DrumKits"), {}, nullptr, 0, "kits"},
        {E::End, {}},
        {E::Menu, QT_TRANSLATE_NOOP("Pulsaro", "&Options"), {}, nullptr, 0, "options"},
        {E::End, {}},
        {E::Menu, QT_TRANSLATE_NOOP("Pulsaro", "&Tools"), {}, nullptr, 0, "tools"},
        {E::End, {}},
        {E::Menu, QT_TRANSLATE_NOOP("Pulsaro", "He&lp"), {}, nullptr, 0, "help"},  // Alt+H is "&Humanize..."
        {E::End, {}},
    };
    // The line menu: the channel commands of a row's name button, which selects the channel first.
    const std::vector<TMenuEntry> lineMenu = {
        {E::Shared, "cut"},
        {E::Shared, "copy"},
        {E::Shared, "paste"},
        {E::Separator, {}},
        {E::Shared, "shiftLeft"},
        {E::Shared, "shiftRight"},
        {E::Shared, "random"},
        {E::Shared, "humanize"},
        {E::Shared, "fill"},
        {E::Separator, {}},
        {E::Shared, "cutItself"},
        {E::Shared, "stretch"},
        {E::Separator, {}},
        {E::Shared, "insert"},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Clone channel"), {}, clone},
        {E::Command, QT_TRANSLATE_NOOP("Pulsaro", "&Delete channel..."), {}, deleteSelected},
    };
    // One hash serves both tables: the line menu's Shared entries look up what the menu bar
    // recorded, so the menu bar must be built first.
    QHash<QString, QAction*> ids;
    AddMenus(*this, menus, ids);
    // Each id read here must stay in the table above: for a missing id, operator[] yields a null
    // action.
    FileMenuWidget = ids["file"]->menu();
    CollectAction = ids["collect"];
    ClickMarkedSamplesAction = ids["clickMarked"];
    RecentMenu = ids["recent"]->menu();
    KitMenu = ids["kits"]->menu();
    ToolsMenuWidget = ids["tools"]->menu();
    HelpMenuWidget = ids["help"]->menu();

    // "&Paste" waits until something was copied.
    QAction* paste = ids["paste"];
    // Checked once now and again after every Cut, Copy or Copy whole pattern trigger, from either
    // menu, since the line menu shares those actions.
    auto updatePaste = [this, paste] { paste->setEnabled(Clipboard.HasSteps()); };
    updatePaste();
    for (const char* id : {"cut", "copy", "copyWhole"}) connect(ids[id], &QAction::triggered, this, updatePaste);
    QAction* cutItself = ids["cutItself"];
    cutItself->setCheckable(true);
    // The check mark follows the first target channel and is refreshed whenever the Channels menu
    // or the line menu is about to show; with no channels it is cleared.
    auto showCutItself = [this, cutItself] {
        cutItself->setChecked(Song.ChannelCount() > 0 && IsCutItself(Song.Channel(FirstTargetChannel(Song))));
    };
    connect(ids["channels"]->menu(), &QMenu::aboutToShow, this, showCutItself);
    LineMenuWidget = new QMenu(this);
    // Built after the menu bar so its Shared ids resolve; its own Clone and Delete items reuse the
    // bar's lambdas but are separate actions.
    AddMenus(*this, lineMenu, ids, LineMenuWidget);
    connect(LineMenuWidget, &QMenu::aboutToShow, this, showCutItself);

    // The kits menu starts at the DrumKits folder inside the samples folder; with `top` set, that
    // folder's sub-folders are walked straight into the kits menu rather than into a submenu of
    // their own.
    BuildKitMenu(KitMenu, (fs::path(SamplesFolder()) / "DrumKits").string(), {}, true);
    BuildHydrogenKitSection(KitMenu);
    ChannelsMenuWidget = ids["channels"]->menu();
    OptionsMenuWidget = ids["options"]->menu();
    BuildOptionsMenu(OptionsMenuWidget);
    BuildToolsMenu();
    BuildHelpMenu((fs::path(ProgramFolder()) / "Internet" / "About").string());
    BuildRecentMenu();
}

// The settings switches, the audio output, the skins and the window items.
void TMainWindow::BuildOptionsMenu(QMenu* options) {
    // Its check state is read from the settings each time the Options menu opens, so changes made
    // elsewhere show up.
    QAction* both = options->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&Use both mouse buttons"));
    both->setCheckable(true);
    connect(options, &QMenu::aboutToShow, this, [this, both] { both->setChecked(Settings.Bool("Mouse Use")); });
    connect(both, &QAction::toggled, this, [this](bool on) { Settings.SetInt("Mouse Use", on); });
    DeviceMenu = options->addMenu(QT_TRANSLATE_NOOP("Pulsaro", "Audio output"));
    // Rebuilt on every opening so the list follows the devices present now; AudioDevices keeps the
    // list that ChooseDevice's indexes refer to.
    connect(DeviceMenu, &QMenu::aboutToShow, this, [this] {
        DeviceMenu->clear();
        AudioDevices = TAudioDevice::DeviceNames();
        // The stored "DS Driver" choice is looked up against this many devices, and the item whose
        // index equals the result is checked.
        const int current = Settings.DeviceIndex("DS Driver", int(AudioDevices.size()));
        // Putting the items in one group makes them exclusive, so checking one unchecks the
        // others.
        auto* group = new QActionGroup(DeviceMenu);
        for (int i = 0; i < int(AudioDevices.size()); ++i) {
            QAction* a = DeviceMenu->addAction(Q(AudioDevices[i]));
            ui::KeepUntranslated(a);
            a->setCheckable(true);
            a->setChecked(i == current);
            group->addAction(a);
            connect(a, &QAction::triggered, this, [this, i] { ChooseDevice(i); });
        }
    });
    SkinMenu = options->addMenu(QT_TRANSLATE_NOOP("Pulsaro", "Skins"));
    connect(SkinMenu, &QMenu::aboutToShow, this, &TMainWindow::FillSkinsMenu);
    BuildWindowMenus(options);
    QAction* ledsOver = options->addAction(QT_TRANSLATE_NOOP("Pulsaro", "&Position leds over knobs"));
    QAction* ledsEveryRow = options->addAction(QT_TRANSLATE_NOOP("Pulsaro", "Position leds"));
    QAction* autoZip = options->addAction(QT_TRANSLATE_NOOP("Pulsaro", "Auto zip empty channels"));
    for (QAction* a : {ledsOver, ledsEveryRow, autoZip}) a->setCheckable(true);
    connect(options, &QMenu::aboutToShow, this, [this, ledsOver, ledsEveryRow, autoZip] {
        ledsOver->setChecked(Settings.Bool("LedsOver"));
        // "Position leds" is checked when "Minimized" is off, and triggering it stores the
        // inverse.
        ledsEveryRow->setChecked(!Settings.Bool("Minimized"));
        autoZip->setChecked(Settings.Bool("AutoZipBox"));
    });
    // Both led options rebuild the channel rows so that the new layout shows at once.
    connect(ledsOver, &QAction::triggered, this, [this](bool on) { Settings.SetInt("LedsOver", on), Rows->Rebuild(); });
    connect(ledsEveryRow, &QAction::triggered, this, [this](bool on) { Settings.SetInt("Minimized", !on), Rows->Rebuild(); });
    connect(autoZip, &QAction::triggered, this, [this](bool on) { Settings.SetInt("AutoZipBox", on); });
}

void TMainWindow::BuildHelpMenu(const std::string& folder) {
    HelpMenuWidget->clear();
    for (const TWebLink& link : ReadWebLinks(folder)) {
        // Doubling "&" keeps link captions from gaining mnemonics; KeepUntranslated leaves them as
        // they were read.
        QAction* item = HelpMenuWidget->addAction(QString(link.Caption).replace("&", "&&"));
        ui::KeepUntranslated(item);
        const QUrl url = link.Url;
        connect(item, &QAction::triggered, this, [url] { QDesktopServices::openUrl(url); });
    }
    // With no links, the Help menu is hidden from the menu bar.
    HelpMenuWidget->menuAction()->setVisible(!HelpMenuWidget->actions().isEmpty());
}

void TMainWindow::BuildToolsMenu() {
    ToolsMenuWidget->clear();
    // The loop index, not a position among the shown items, identifies the tool, so tools with
    // empty names are skipped without shifting the others.
    for (int i = 0; i < int(Settings.Tools.size()); ++i) {
        const TTool& tool = Settings.Tools[i];
        if (tool.Name.empty()) continue;
        QAction* item = ToolsMenuWidget->addAction(Q(tool.Name));
        ui::KeepUntranslated(item);
        // Only a tool named exactly "Quickwell" gets Ctrl+F.
        if (tool.Name == "Quickwell") item->setShortcut(QKeySequence("Ctrl+F"));
        connect(item, &QAction::triggered, this, [this, i] { LaunchTool(i); });
    }
    ToolsMenuWidget->menuAction()->setVisible(!ToolsMenuWidget->actions().isEmpty());
    // The tools that take a sample file also edit the shown channel's sample from the channel
    // settings window.
    if (!ChannelSettings) return;
    QStringList names;
    std::vector<int> tools;
    for (int i = 0; i < int(Settings.Tools.size()); ++i)
        if (!Settings.Tools[i].Name.empty() && (Settings.Tools[i].Params & TTool::PassSampleFile)) {
            names << Q(Settings.Tools[i].Name);
            tools.push_back(i);
        }
    // `tools` maps each item index of `names` to its tool index; a missing channel or one without
    // a sample passes an empty string, and LaunchTool then falls back as it does when no sample is
    // given.
    ChannelSettings->SetToolItems(names, [this, tools](int item, int channel) {
        const TChannel* c = Song.FindChannel(channel);
        LaunchTool(tools[item], c && !c->SampleFile.empty() ? Search.Resolve(c->SampleFile) : std::string());
    });
}

// The first named tool that takes a sample file, or -1 when none does.
int TMainWindow::WaveEditorTool() const {
    for (int i = 0; i < int(Settings.Tools.size()); ++i)
        if (!Settings.Tools[i].Name.empty() && (Settings.Tools[i].Params & TTool::PassSampleFile)) return i;
    return -1;
}

// Returns false for an index outside the tools list, and after showing an error when the program
// could not be started.
bool TMainWindow::LaunchTool(int index, const std::string& givenSample) {
    if (index < 0 || index >= int(Settings.Tools.size())) return false;
    const TTool& tool = Settings.Tools[index];
    // The sample file: the one given, else the first target channel's when it is selected, else
    // the last render's.
    std::string sampleFile = givenSample.empty() ? LastRenderedFile : givenSample;
    if (givenSample.empty() && Song.ChannelCount() > 0) {
        const TChannel& channel = Song.Channel(FirstTargetChannel(Song));
        if (channel.Selected && !channel.SampleFile.empty()) sampleFile = Search.Resolve(channel.SampleFile);
    }
    QStringList arguments;
    // ToolArguments builds the argument list from the tool, the samples folder and the chosen
    // sample.
    for (const std::string& a : ToolArguments(tool, SamplesFolder(), sampleFile)) arguments << Q(a);
    // An argument list: the program is started directly, never through a shell.
    if (QProcess::startDetached(Q(tool.FileName), arguments)) return true;
    Message("Error|" + ui::Lang::tr("Couldn't start %1").arg(Q(tool.FileName)).toStdString(), Ok);
    return false;
}

void TMainWindow::BuildKitMenu(QMenu* menu, const std::string& folder, const QString& ownName, bool top) {
    std::vector<fs::path> files, folders;
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing; the loop then
    // sees no entries.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string ext = entry.path().extension().string();
        // Upper-cased so that .qxp, .Qxp and .QXP all match.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        if (entry.is_directory(ec))
            folders.push_back(entry.path());
        else if (ext == ".QXP")
            files.push_back(entry.path());
    }
    // Sorted by full path so that kits and submenus appear in name order, since
    // directory_iterator's own order is unspecified.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    // The kits of a folder are its items; its sub-folders share one sub-menu named after it.
    for (const fs::path& file : files) {
        const QString caption = Q(file.stem().string());
        QAction* item = menu->addAction(QString(caption).replace("&", "&&"));
        ui::KeepUntranslated(item);
        connect(item, &QAction::triggered, this, [this, file, caption] {
            // Choosing a kit stores its path as the "DrumKit" setting and starts a new song; the
            // hint appears only when NewSong returns true.
            Settings.SetString("DrumKit", file.string());
            if (NewSong()) SetProgramHint("|" + ui::Lang::tr("%1 kit loaded").arg(caption));
        });
    }
    if (folders.empty()) return;
    // Example: DrumKits/Rock/a.qxp and DrumKits/Rock/Heavy/b.qxp put "a" directly into the kits
    // menu and "b" into a "Rock" submenu, because a folder's kits join its parent's menu while its
    // sub-folders share one submenu named after it.
    QMenu* sub = top ? menu : menu->addMenu(QString(ownName).replace("&", "&&"));
    if (!top) ui::KeepUntranslated(sub);
    for (const fs::path& child : folders) BuildKitMenu(sub, child.string(), Q(child.filename().string()), false);
}

void TMainWindow::BuildRecentMenu() {
    RecentMenu->clear();
    int n = 0;
    // Each recent file gets Alt+1, Alt+2 and so on, in list order.
    for (const std::string& name : Settings.Recent) {
        // "&" in file names is shown as it is.
        QString caption = Q(name);
        caption.replace("&", "&&");
        QAction* a = RecentMenu->addAction(caption);
        ui::KeepUntranslated(a);
        a->setShortcut(QKeySequence(QString("Alt+%1").arg(++n)));
        // The name is captured by value, so the item keeps its file even if the recent list
        // changes before it is triggered.
        connect(a, &QAction::triggered, this, [this, name] { OpenProject(name); });
    }
    // With an empty list the submenu stays visible but disabled.
    RecentMenu->setEnabled(!Settings.Recent.empty());
}

} // namespace pulsaro
