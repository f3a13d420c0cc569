#include "editors/SongEffectsPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pulsaro {

TSongEffectsPage::TSongEffectsPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel("The effect-track racks will be shown here.", this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
}

} // namespace pulsaro
