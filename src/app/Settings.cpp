#include "app/Settings.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace pulsaro {

namespace {

struct TIntDefault {
    const char* Name;
    int Default;
};

// Every integer and boolean value with its default. Device indexes default to -1: "the last
// entry of the list", resolved by DeviceIndex once the list is known.
constexpr TIntDefault kInts[] = {
    {"Easy Move", 0},          {"Auto Maximize", 1},       {"Stop At Bottom", 1},
    {"Always Full Height", 1}, {"Adjust Channel Name", 1}, {"Interpolation", 1},
    {"Click Removal", 1},      {"Surround", 0},            {"Splash Screen", 1},
    {"Language", 0},           {"Close DS", 0},            {"Mouse Use", 1},
    {"LedsOver", 0},           {"Preview WAV", 1},         {"NoDir", 0},
    {"AutoRender", 0},         {"AutoZipBox", 0},          {"AutoScrollBox", 0},
    {"AutoRemoteBox", 1},      {"Bank Select Method", 0},  {"Sync Delay", 0},
    {"Rendering Remainder", 2}, {"SaveNFO", 0},            {"MonoRender", 0},
    {"AcidBox", 1},            {"Settings sheet", 1},      {"BackPicTiled", 1},
    {"BackPicBox", 1},         {"PL grid color", 0x2324729}, {"EE grid color", 0x2D281F},
    {"EE raster", 1},          {"WindowX", -1},            {"WindowY", -1},
    {"ChanSetX", -1},          {"ChanSetY", -1},           {"Dots window", 0},
    {"Light show", 0},         {"Use WAV", 1},             {"Use MIDI", 0},
    {"Sync to Input", 0},      {"RemoteMenu", 1},          {"Scope Style", 0},
    {"Scope Stereo", 0},       {"Scope Shade", 0},         {"Scope Enabled", 1},
    {"Minimized", 1},          {"Buffer Length", 8820},    {"PollBox", 0},
    {"HardBufBox", 0},         {"SmpList", 1},             {"SmpList_Width", 144},
    {"Input Device", -1},      {"Sync Input Device", -1},  {"Output Device", -1},
    {"Sync Output Device", -1}, {"DS Driver", -1},
};

constexpr const char* kStrings[] = {"Trackmoor path", "DrumKit", "VST Plugins", "Skin", "BackPicFileName",
                                    "Program location"};

QString Key(const std::string& name) {
    return QString(TSettings::kSection) + "/" + QString::fromStdString(name);
}

QString ToolKey(int i, const char* name) {
    return QString("QX TOOL %1/%2").arg(i).arg(name);
}

QString RecentKey(int i) {
    return Key("Last Opened " + std::to_string(i));
}

} // namespace

TSettings::TSettings() {
    for (const auto& v : kInts) Ints[v.Name] = v.Default;
    for (const char* s : kStrings) Strings[s] = {};
    Strings["Skin"] = "Default";
}

void TSettings::Load(QSettings& store) {
    *this = TSettings();
    for (const auto& v : kInts) {
        const QVariant stored = store.value(Key(v.Name));
        if (!stored.isValid()) continue;
        bool ok = false;
        const int value = stored.toString().trimmed().toInt(&ok, 10);
        if (ok) Ints[v.Name] = value;
    }
    Ints["SmpList_Width"] = std::min(Ints["SmpList_Width"], 300);
    for (const char* s : kStrings) {
        const QVariant stored = store.value(Key(s));
        if (stored.isValid()) Strings[s] = stored.toString().toStdString();
    }
    if (Strings["Skin"].empty()) Strings["Skin"] = "Default";
    for (int i = 0; i < kRecentFiles; ++i) {
        const QString name = store.value(RecentKey(i)).toString();
        if (!name.isEmpty()) Recent.push_back(name.toStdString());
    }
    for (int i = 0; i < kTools; ++i) {
        TTool& tool = Tools[i];
        tool.Name = store.value(ToolKey(i, "Name")).toString().toStdString();
        tool.FileName = store.value(ToolKey(i, "FileName")).toString().toStdString();
        tool.Params = store.value(ToolKey(i, "Params")).toString().trimmed().toInt();
    }
}

void TSettings::Save(QSettings& store) const {
    for (const auto& v : kInts) {
        const int value = Int(v.Name);
        // A device never chosen stays absent, so that it keeps meaning "the last entry".
        if (value < 0 && v.Default < 0) {
            store.remove(Key(v.Name));
            continue;
        }
        store.setValue(Key(v.Name), QString::number(value));
    }
    for (const char* s : kStrings)
        if (std::string(s) != "Trackmoor path") store.setValue(Key(s), QString::fromStdString(String(s)));
    for (int i = 0; i < kRecentFiles; ++i) {
        if (i < int(Recent.size()))
            store.setValue(RecentKey(i), QString::fromStdString(Recent[i]));
        else
            store.remove(RecentKey(i));
    }
    // Entries never set stay absent.
    for (int i = 0; i < kTools && i < int(Tools.size()); ++i) {
        const TTool& tool = Tools[i];
        if (tool.Name.empty() && tool.FileName.empty() && tool.Params == 0) continue;
        store.setValue(ToolKey(i, "Name"), QString::fromStdString(tool.Name));
        store.setValue(ToolKey(i, "FileName"), QString::fromStdString(tool.FileName));
        store.setValue(ToolKey(i, "Params"), QString::number(tool.Params));
    }
    store.sync();
}

std::vector<std::string> ToolArguments(const TTool& tool, const std::string& samplesFolder,
                                       const std::string& sampleFile) {
    std::vector<std::string> arguments;
    if (QString::fromStdString(tool.Name).toUpper() == "QUICKWELL") arguments = {"/T", "/SUBDIR"};
    if (tool.Params & TTool::PassSamplesFolder) arguments.push_back(samplesFolder);
    if ((tool.Params & TTool::PassSampleFile) && !sampleFile.empty()) arguments.push_back(sampleFile);
    return arguments;
}

int TSettings::Int(const std::string& name) const {
    const auto it = Ints.find(name);
    return it == Ints.end() ? 0 : it->second;
}

void TSettings::SetInt(const std::string& name, int value) {
    Ints[name] = value;
}

std::string TSettings::String(const std::string& name) const {
    const auto it = Strings.find(name);
    return it == Strings.end() ? std::string() : it->second;
}

void TSettings::SetString(const std::string& name, const std::string& value) {
    Strings[name] = value;
}

int TSettings::DeviceIndex(const std::string& name, int count) const {
    const int stored = Int(name);
    if (count <= 0) return 0;
    return stored < 0 ? count - 1 : std::min(stored, count - 1);
}

QString SettingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Pulsaro/Pulsaro.conf";
}

} // namespace pulsaro
