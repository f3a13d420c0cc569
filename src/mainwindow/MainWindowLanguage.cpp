// The main window's side of the languages: the environment settings' "Language" list, and the
// language the program starts in (the desktop's at the first start when it is one of the four).
#include <filesystem>

#include "app/Settings.h"
#include "mainwindow/EnvironmentForm.h"
#include "mainwindow/MainWindow.h"
#include "platform/ProgramFolder.h"
#include "ui/Language.h"

namespace pulsaro {

void TMainWindow::SetUpLanguage() {
    ui::InstallTranslationWalker();
    Environment->Hooks.SetLanguage = [this](int index) { ApplyLanguage(index); };
}

void TMainWindow::StartInLanguage() {
    int language = Settings.Int("Language");
    if (language < 0 || language >= ui::kLanguageCount) language = ui::DesktopLanguage();
    Settings.SetInt("Language", language);
    if (language != ui::CurrentLanguage()) ApplyLanguage(language);
}

bool TMainWindow::ApplyLanguage(int index) {
    const QString folder = QString::fromStdString((std::filesystem::path(ProgramFolder()) / "Languages").string());
    if (!ui::SetLanguage(index, folder)) {
        // A missing or broken translation: the program stays in the language it shows.
        Settings.SetInt("Language", ui::CurrentLanguage());
        SetProgramHint(ui::Lang::tr("|The translation could not be read"));
        return false;
    }
    Settings.SetInt("Language", index);
    // Texts built from the song and the state, and the browser's own names per language.
    UpdateTitle();
    RefreshNow();
    RebuildSampleBrowser();
    return true;
}

} // namespace pulsaro
