#pragma once
#include <QString>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace pulsaro {

class TSettings;
class TSongSession;
struct TEnvHooks;

// The "General" page of the environment settings: language, skin, the window, step-painting,
// grid and sample options, and the project file association. Every switch writes its setting
// at once. GUI thread.
class TEnvGeneralPage : public QWidget {
    Q_OBJECT
  public:
    TEnvGeneralPage(TSongSession& session, TSettings& settings, TEnvHooks& hooks, QWidget* parent = nullptr);

    // Lists the skins and sets every control from the settings.
    void Refresh();

    QComboBox* LanguageList() const { return Language; }
    QComboBox* SkinList() const { return Skin; }
    // The switch captioned `caption` (its menu text, with "&"), or null.
    QCheckBox* Box(const QString& caption) const;
    QCheckBox* AssociateBox() const { return Associate; }
    // Minutes between autosaves of a modified song ("Off" at 0).
    QSpinBox* AutosaveBox() const { return Autosave; }

  private:
    TSongSession& Session;
    TSettings& Settings;
    TEnvHooks& Hooks;
    QComboBox* Language = nullptr;
    QComboBox* Skin = nullptr;
    std::vector<QCheckBox*> Boxes;
    QCheckBox* Associate = nullptr;
    QSpinBox* Autosave = nullptr;
    bool Refreshing = false;
};

} // namespace pulsaro
