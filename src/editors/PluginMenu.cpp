#include "editors/PluginMenu.h"

#include <QFileInfo>
#include <map>
#include <vector>

#include "editors/EffectRack.h"
#include "editors/PluginForm.h"
#include "plugins/DSPPlugin.h"
#include "plugins/Lv2World.h"
#include "ui/Language.h"

namespace pulsaro {

namespace {
// A plug-in's own name as a menu caption: a '&' is shown, not taken as a shortcut mark.
QString ItemText(const std::string& name) {
    return QString::fromStdString(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}
} // namespace

TPluginMenu::TPluginMenu(TEffectRack& rack, int track, int slot, QWidget* parent)
    : QMenu(parent), Rack(rack), Track(track), Slot(slot) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    const TDSPPlugin* p = Rack.Plugin(track, slot);
    const bool loaded = p && !p->Empty();

    // Built in the shown language as it opens. The submenus that list plug-in and preset names
    // are the user's own texts: the translation walker leaves them alone.
    QMenu* plugin = addMenu(ui::Lang::tr("Plugin"));
    QMenu* vst = plugin->addMenu(ui::Lang::tr("&VST"));
    QMenu* lv2 = plugin->addMenu(ui::Lang::tr("&LV2"));
    ui::KeepUntranslated(vst);
    ui::KeepUntranslated(lv2);
    // Filled on first opening: listing the folders and the LV2 world takes a moment.
    connect(vst, &QMenu::aboutToShow, this, [this, vst] { FillVst(vst); });
    connect(lv2, &QMenu::aboutToShow, this, [this, lv2] { FillLv2(lv2); });
    plugin->addSeparator();
    plugin->addAction(ui::Lang::tr("(none)"), this, [this] { Rack.ChooseNone(Track, Slot); });

    QMenu* preset = addMenu(ui::Lang::tr("Preset"));
    ui::KeepUntranslated(preset);
    if (p) {
        const int chosen = Rack.ChosenProgram(track, slot);
        for (size_t i = 0; i < p->ProgramNames.size(); ++i) {
            QAction* a = preset->addAction(ItemText(p->ProgramNames[i]), this,
                                           [this, i] { Rack.SelectProgram(Track, Slot, static_cast<int>(i)); });
            a->setCheckable(true);
            a->setChecked(static_cast<int>(i) == chosen);
        }
    }
    preset->menuAction()->setEnabled(!preset->isEmpty());

    QAction* editor = addAction(ui::Lang::tr("&Editor"), this, [this] { Rack.ToggleWindow(Track, Slot); });
    editor->setStatusTip(ui::Lang::tr("Open plugin own editor (if any)"));
    editor->setCheckable(true);
    // Every loaded plug-in gets a window: its own editor or the generic panel.
    editor->setEnabled(loaded);
    const TPluginForm* window = Rack.Window(track, slot);
    editor->setChecked(window && window->isVisible());

    addAction(ui::Lang::tr("&Link to MIDI controllers..."), this, [this] { Rack.LinkToMidi(Track, Slot); })
        ->setEnabled(loaded);
    addAction(ui::Lang::tr("Move &up"), this, [this] { Rack.MoveSlot(Track, Slot, Slot - 1); })
        ->setEnabled(slot > 0);
    addAction(ui::Lang::tr("Move &down"), this, [this] { Rack.MoveSlot(Track, Slot, Slot + 1); })
        ->setEnabled(slot < kSlotsPerTrack - 1);

    if (p && p->IsVst()) {
        const QFileInfo library(QString::fromStdString(p->Path));
        const QString page = library.absolutePath() + QLatin1Char('/') + library.completeBaseName() + ".html";
        if (QFileInfo(page).isFile()) {
            addSeparator();
            addAction(ui::Lang::tr("&About"), this, [this, page] {
                if (Rack.Hooks().OpenDocument) Rack.Hooks().OpenDocument(page);
            });
        }
    }
    connect(this, &QMenu::hovered, this, [this](QAction* a) {
        if (Rack.Hooks().ShowHint) Rack.Hooks().ShowHint(a->statusTip());
    });
}

void TPluginMenu::FillVst(QMenu* menu) {
    if (!menu->isEmpty()) return;
    // One item per name. Taller than the screen, the menu continues in further columns (the
    // widget style wraps it), so every effect stays one click away.
    for (const std::string& name : Rack.VstMenuNames())
        menu->addAction(ItemText(name), this, [this, name] { Rack.ChooseVst(Track, Slot, name); });
}

void TPluginMenu::FillLv2(QMenu* menu) {
    if (!menu->isEmpty()) return;
    // A machine can hold hundreds of LV2 effects: one submenu per plug-in class, "Other" last.
    std::map<std::string, std::vector<const TLv2World::TEffect*>> classes;
    for (const TLv2World::TEffect& e : TLv2World::Get().Effects()) classes[e.Class].push_back(&e);
    auto add = [&](const std::string& label, const std::vector<const TLv2World::TEffect*>& effects) {
        QMenu* sub = menu->addMenu(ItemText(label));
        for (const TLv2World::TEffect* e : effects)
            sub->addAction(ItemText(e->Name), this, [this, uri = e->Uri] { Rack.ChooseLv2(Track, Slot, uri); });
    };
    for (const auto& [label, effects] : classes)
        if (label != "Other") add(label, effects);
    if (auto other = classes.find("Other"); other != classes.end()) add(other->first, other->second);
}

} // namespace pulsaro
