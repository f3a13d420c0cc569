#include "app/GuiMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <cstdlib>

#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "app/SingleInstance.h"
#include "app/Skin.h"
#include "platform/ProgramFolder.h"
#include "song/Random.h"
#include "ui/Theme.h"

namespace pulsaro {

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

int RunGui(int argc, char** argv, const TCommandLine& cmd) {
    ProgramFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pulsaro");
    QApplication::setOrganizationName("Pulsaro");
    ui::ApplyTheme(app);
    SharedRandom().SeedFromClock();
    // A copy started with a file hands it to the copy already running and ends.
    if (!cmd.Files.empty() &&
        SendToRunningInstance(InstanceServerName(), InstanceProject, QFileInfo(QString::fromStdString(cmd.Files[0])).absoluteFilePath()))
        return 0;

    TSettings settings;
    {
        QSettings store(SettingsFilePath(), QSettings::IniFormat);
        settings.Load(store);
    }
    TMainWindow window(settings, QString());
    window.ListenForInstances(InstanceServerName());
    window.StartUp();
    window.ApplySkin(LoadSkin(SkinsFolder(), settings.String("Skin"), window));
    if (settings.Int("WindowX") >= 0 && settings.Int("WindowY") >= 0)
        window.move(settings.Int("WindowX"), settings.Int("WindowY"));
    window.show();
    // The file arguments open once the window shows.
    QTimer::singleShot(0, &window, [&window, &cmd] { window.ApplyCommandLine(cmd); });
    return app.exec();
}

} // namespace pulsaro
