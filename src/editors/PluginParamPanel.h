#pragma once
#include <QPixmap>
#include <QWidget>
#include <vector>

#include "plugins/PanelGrid.h"

namespace pulsaro {

class TSongSession;
struct TRackHooks;
class TPlugParamControl;

// The generic panel of a plug-in without an editor of its own: one TPlugParamControl per
// parameter on whole cells of 95 x 46 pixels over the wallpaper (or a dark fill). Turning a wheel
// sets the parameter through the parameter access, one undo step per gesture. GUI thread.
class TPluginParamPanel : public QWidget {
    Q_OBJECT
  public:
    TPluginParamPanel(TSongSession& session, const TRackHooks& hooks, int track, int slot, QWidget* parent);
    int Count() const { return static_cast<int>(Controls.size()); }
    TPlugParamControl* Control(int n) const { return Controls[n]; }
    // The slot moved: the parameters are addressed there.
    void SetSlot(int track, int slot);
    // Sets the panel to `grid` and lays the controls out.
    void SetGrid(const TPanelGrid& grid);
    void RefreshParam(int n);
    void ReadParams(bool asDefaults);

  protected:
    void paintEvent(QPaintEvent*) override;
    // The wheels' hints go to the hint bar while the pointer is over them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    void Turn(int n, int value);
    void EndGesture();
    void Layout();

    TSongSession& Session;
    const TRackHooks& Hooks;
    int Track, Slot;
    std::vector<TPlugParamControl*> Controls;
    QPixmap Wallpaper;
    bool InGesture = false;
};

} // namespace pulsaro
