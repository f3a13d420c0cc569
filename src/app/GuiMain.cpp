#include "app/GuiMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/NsmSession.h"
#include "app/Settings.h"
#include "app/SingleInstance.h"
#include "skin/Splash.h"
#include "skin/Skin.h"
#include "platform/ProgramFolder.h"
#include "session/NsmClient.h"
#include "song/Random.h"
#include "ui/Language.h"
#include "ui/Theme.h"

namespace pulsaro {

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

bool SplashWanted(const TSettings& settings, const TCommandLine& cmd) {
    return settings.Bool("Splash Screen") && !cmd.NoSplash;
}

void FinishStartUp(TMainWindow& window, QWidget* splash, const TCommandLine& cmd, const std::string& startSound) {
    if (splash) splash->close();
    if (cmd.StayOnTop) window.SetStayOnTop(true);
    window.PlayStartSound(startSound);
}

int RunGui(int argc, char** argv, const TCommandLine& cmd) {
    ProgramFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pulsaro");
    QApplication::setOrganizationName("Pulsaro");
    ui::ApplyTheme(app);
    SharedRandom().SeedFromClock();
    // Under a session manager every copy is a client of its own.
    const std::string nsmUrl = TNsmClient::UrlFromEnvironment();
    // A copy started with a file hands it to the copy already running and ends.
    if (nsmUrl.empty() && !cmd.Files.empty() &&
        SendToRunningInstance(InstanceServerName(), InstanceProject, QFileInfo(QString::fromStdString(cmd.Files[0])).absoluteFilePath()))
        return 0;

    TSettings settings;
    {
        QSettings store(SettingsFilePath(), QSettings::IniFormat);
        settings.Load(store);
    }
    std::unique_ptr<TSplash> splash;
    if (SplashWanted(settings, cmd)) {
        splash = std::make_unique<TSplash>();
        splash->show();
        QApplication::processEvents();
    }
    TMainWindow window(settings, QString());
    TNsmSession* nsm = nullptr;
    if (!nsmUrl.empty()) {
        nsm = new TNsmSession(window);  // the window's child
        if (const std::string error = nsm->Start(nsmUrl, QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString());
            !error.empty()) {
            std::cerr << ui::TrMessage(error).toStdString() << "\n";
            delete nsm;
            nsm = nullptr;
        } else {
            // The JACK clients open under the client id the manager gives.
            nsm->WaitForClientId(std::chrono::seconds(5));
        }
    }
    if (!nsm) window.ListenForInstances(InstanceServerName());
    // Arranged as at "Arrange windows > Horizontally" unless a position was stored.
    window.ArrangeWindowsCommand(false);
    window.StartUp();
    const TSkin skin = LoadSkin(SkinsFolder(), settings.String("Skin"), window);
    window.ApplySkin(skin);
    if (settings.Int("WindowX") != -1 || settings.Int("WindowY") != -1)
        window.MoveWindow(settings.Int("WindowX"), settings.Int("WindowY"));
    if (settings.Bool("BackPicBox")) window.ShowWallpaper(true);
    window.show();
    window.RestoreSampleBrowser();
    FinishStartUp(window, splash.get(), cmd, FindSkinFile(SkinsFolder(), skin.Name, skin.AltSkin, "StartSnd.WAV"));
    // Once the window shows: the songs of copies that crashed are offered, then the file
    // arguments open.
    QTimer::singleShot(0, &window, [&window, &cmd] {
        window.OfferRecoveries();
        window.ApplyCommandLine(cmd);
    });
    return app.exec();
}

} // namespace pulsaro
