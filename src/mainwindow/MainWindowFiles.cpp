// The main window's file commands: new, open, save, "Save as" with its file types, and the
// zipped loop package.
#include <QFileDialog>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "mainwindow/InfoForm.h"
#include "editors/EffectRack.h"
#include "mainwindow/MainWindow.h"
#include "app/Settings.h"
#include "editors/SettingsForm.h"
#include "platform/ProgramFolder.h"
#include "song/OpenFile.h"
#include "ui/Language.h"

namespace pulsaro {

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The types "Save as" writes, by the extension a typed name gets when it has none of them.
struct TSaveType {
    const char* Filter;
    const char* Extension;
};
constexpr TSaveType kSaveTypes[] = {
    {QT_TRANSLATE_NOOP("Pulsaro", "Pulsaro songs (*.qxp)"), ".qxp"},
    {QT_TRANSLATE_NOOP("Pulsaro", "Zipped loop package (*.zip)"), ".zip"},
    {QT_TRANSLATE_NOOP("Pulsaro", "MIDI file (*.mid)"), ".mid"},
    {QT_TRANSLATE_NOOP("Pulsaro", "Wave file (*.wav)"), ".wav"},
    {QT_TRANSLATE_NOOP("Pulsaro", "MP3 file (*.mp3)"), ".mp3"},
};

// `name` with the extension of `filter` added unless it already ends in one of the types.
std::string WithTypeExtension(const std::string& name, const QString& filter) {
    const std::string ext = Extension(name);
    for (const TSaveType& t : kSaveTypes)
        if (ext == t.Extension) return name;
    for (const TSaveType& t : kSaveTypes)
        if (filter == ui::Tr(t.Filter)) return name + t.Extension;  // the dialog shows them translated
    return name + ".qxp";
}

} // namespace

bool TMainWindow::NewSong(bool ask) {
    if (ask && !AskSaveChanges()) return false;
    CaptionText.clear();
    UpdateTitle();
    StopPlayback();
    if (ChannelSettings) ChannelSettings->hide();
    SetBusy(true);
    MessageShown = false;
    Session.New(Settings.String("DrumKit"), (fs::path(ProgramFolder()) / "Loops" / "untitled.qxp").string());
    SetBusy(false);
    AfterSongChange();
    return true;
}

bool TMainWindow::OpenProject(const std::string& fileName, bool ask) {
    // A Hydrogen kit, however it is named, starts a new song.
    std::error_code ec;
    if ((IsHydrogenFile(fileName) && Extension(fileName) != ".h2song") || fs::is_directory(fileName, ec))
        return OpenHydrogenKit(fileName, ask);
    if (ask && !AskSaveChanges()) return false;
    const int result = LoadInto(fileName, false);
    if (result != ProjectLoaded) {
        if (!MessageShown) Message("Error|" + ui::Lang::tr("Could not open %1").arg(Q(fileName)).toStdString(), Ok);
        return false;
    }
    FileName = fileName;
    AddRecent(fileName);
    SetCaptionFromSong();
    Song.Modified = false;
    // The song's window height, unless the window is collapsed; after the rows have been laid
    // out and the window fitted to them (queued before this).
    if (Song.WindowExtraHeight >= 0) {
        const int extra = Song.WindowExtraHeight;
        QTimer::singleShot(0, this, [this, extra] {
            const int collapsed = Frame().CollapsedHeight();
            if (height() > collapsed) ApplyHeight(collapsed + extra);
        });
    }
    if (Song.ShowInfoOnOpen) TInfoForm::ShowFor(Song, this);
    if (Rack) Rack->OpenSavedWindows();
    return true;
}

bool TMainWindow::SaveProjectAs(const std::string& fileName) {
    // A project stream written over a package would lose the samples packed in it.
    if (Extension(fileName) == ".zip") {
        Message("Error|" + ui::Lang::tr("%1 is a zipped loop package: save the song under a .qxp name.")
                               .arg(Q(fs::path(fileName).filename().string()))
                               .toStdString(),
                Ok);
        return false;
    }
    // The window's height above its collapsed height goes with the song.
    Song.WindowExtraHeight = std::max(0, height() - Frame().CollapsedHeight());
    if (const std::string error = Session.Save(fileName); !error.empty()) {
        Message("Error|" + ui::Lang::tr("Could not write %1: %2").arg(Q(fileName), ui::TrMessage(error)).toStdString(), Ok);
        return false;
    }
    DropRecoveryFile();
    AddRecent(fileName);
    SetCaptionFromSong();
    return true;
}

bool TMainWindow::Save() {
    // A new song has no name of its own yet, and one opened from a package or a beat grid is
    // saved beside it: ask for a name.
    if (fs::path(FileName).filename() == "untitled.qxp" || Extension(FileName) != ".qxp") {
        const QString name = ChooseSaveFile(ui::Lang::tr("Save as"), Q(Session.ProposedProjectName()), ui::Tr(kSaveTypes[0].Filter), nullptr);
        if (name.isEmpty()) return false;
        return SaveProjectAs(WithTypeExtension(name.toStdString(), ui::Tr(kSaveTypes[0].Filter)));
    }
    return SaveProjectAs(FileName);
}

void TMainWindow::SaveAsCommand() {
    QStringList filters;
    for (const TSaveType& t : kSaveTypes) filters << ui::Tr(t.Filter);
    QString filter = filters.first();
    const QString chosen = ChooseSaveFile(ui::Lang::tr("Save as"), Q(Session.ProposedProjectName()), filters.join(";;"), &filter);
    if (chosen.isEmpty()) return;
    const std::string name = WithTypeExtension(chosen.toStdString(), filter);
    const std::string ext = Extension(name);
    if (ext == ".wav" || ext == ".mp3")
        ShowRenderWindow(name, ext == ".mp3");
    else if (ext == ".mid")
        WriteMidiFile(name);
    else if (ext == ".zip")
        LoopPackageCommand(name);
    else
        SaveProjectAs(name);
}

void TMainWindow::LoopPackageCommand(const std::string& zipName) {
    // The package holds the project as saved on disk: a modified song gets the unsaved-changes
    // question, and a song with no project file yet (new, or from a beat grid) gets saved first.
    if (!AskSaveChanges()) return;
    if (Session.ProjectFile.empty() && !Save()) return;
    std::string name = zipName;
    if (name.empty()) {
        const std::string proposed = fs::path(Session.ProposedProjectName()).replace_extension(".zip").string();
        const QString chosen = ChooseSaveFile(ui::Lang::tr("Zipped loop package"), Q(proposed), ui::Lang::tr("Zip file (*.zip)"), nullptr);
        if (chosen.isEmpty()) return;
        name = chosen.toStdString();
        if (Extension(name) != ".zip") name += ".zip";
    }
    const std::string error = Session.Package(name);
    if (!error.empty()) Message("Error|" + error, Ok);
}

bool TMainWindow::AskSaveChanges() {
    if (!Song.Modified) return true;
    const std::string name = fs::path(FileName).filename().string();
    switch (Message("Confirm|" + ui::Lang::tr("Save changes to %1?").arg(Q(name)).toStdString(), YesNoCancel)) {
    case AnswerYes:
        return Save();
    case AnswerNo:
        return true;
    default:
        return false;
    }
}

} // namespace pulsaro
