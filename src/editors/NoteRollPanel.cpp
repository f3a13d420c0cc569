// Placeholder until the note grid is built: an empty panel.
#include "editors/NoteRollPanel.h"

#include <QPainter>

#include "editors/EventEditView.h"

namespace pulsaro {

TNoteRollPanel::TNoteRollPanel(TEventEditView& view, QWidget* parent) : QWidget(parent), View(view) {}
void TNoteRollPanel::ScrollNotes(int notes) { (void)notes; }
void TNoteRollPanel::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::darkGray); }

TNoteKeys::TNoteKeys(TEventEditView& view, QWidget* parent) : QWidget(parent), View(view) { setFixedWidth(kWidth); }
void TNoteKeys::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::white); }

} // namespace pulsaro
