// The main window's side of the quick recording box: "&Record sample..." of the File menu and
// the channel settings' "&Record new sample...", and what the box asks of the window.
#include "platform/ProgramFolder.h"
#include "editors/RecordForm.h"
#include "editors/SettingsForm.h"
#include "mainwindow/MainWindow.h"

namespace pulsaro {

void TMainWindow::SetUpRecording() {
    ChannelSettings->RecordNewSample = [this](int channel) { RecordSampleCommand(channel); };
}

TRecordForm* TMainWindow::RecordBox() const { return Recorder.data(); }

TRecordForm* TMainWindow::RecordSampleCommand(int channel) {
    if (channel < 0)
        for (int i = 0; i < Song.ChannelCount() && channel < 0; ++i)
            if (Song.Channel(i).Selected) channel = i;
    if (channel < 0 || channel >= Song.ChannelCount()) channel = 0;
    if (Song.ChannelCount() == 0) return nullptr;
    StopPlayback();
    delete Recorder;  // one box at a time, for the channel asked now
    TRecordHooks hooks;
    hooks.CloseAudio = [this] { Mixer.CloseAudio(); };
    hooks.OpenAudio = [this] { OpenAudio(); };
    hooks.LoadChannel = [this](int target, const std::string& file) {
        if (target >= 0 && target < Song.ChannelCount()) DropFiles({file}, target);
    };
    hooks.RebuildBrowser = [this] { RebuildSampleBrowser(); };
    if (WaveEditorTool() >= 0)
        hooks.RunWaveEditor = [this](const std::string& file) { LaunchTool(WaveEditorTool(), file); };
    Recorder = new TRecordForm(Engine, channel, SamplesFolder(), std::move(hooks), this);
    Recorder->setAttribute(Qt::WA_DeleteOnClose);
    // Capture through the audio system the output uses ("JACK: ..." and the like).
    const std::string device = Mixer.DeviceName();
    if (const size_t colon = device.find(": "); colon != std::string::npos) Recorder->CaptureApi = device.substr(0, colon);
    Recorder->show();
    return Recorder;
}

} // namespace pulsaro
