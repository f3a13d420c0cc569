#pragma once
#include <QSize>
#include <QWidget>

namespace pulsaro {

class TVstEffect;

// The native X11 window a VST effect's own editor lives in: opcode 14 opens the editor with the
// window's id, opcode 13 gives its size, opcode 15 closes it when the panel goes. While open the
// editor gets opcode 19 (idle) from one timer shared by every open editor. GUI thread.
class TVstEditorPanel : public QWidget {
    Q_OBJECT
  public:
    TVstEditorPanel(TVstEffect& effect, QWidget* parent);
    ~TVstEditorPanel() override;
    // Opens the editor; false (nothing open) when there is no X11 display or the editor gives no
    // size.
    bool Open();
    QSize EditorSize() const { return Size; }
    static constexpr int kIdleMilliseconds = 25;
    static int OpenEditors();

  private:
    static void IdleAll();
    TVstEffect& Effect;
    QSize Size;
    bool IsOpen = false;
};

} // namespace pulsaro
