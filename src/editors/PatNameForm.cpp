/*
 * A small dialog with a single line edit and an OK button for naming one pattern. The current name
 * starts out fully selected, so typing replaces it. Return and OK both accept, and the stored
 * pattern number rebuilds the caption after a language change.
 */
#include "editors/PatNameForm.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include "ui/Language.h"

namespace pulsaro {

TPatNameForm::TPatNameForm(int pattern, const QString& name, QWidget* parent)
    : QDialog(parent), PatternNumber(pattern), Line(new QLineEdit(name, this)) {
    setWindowTitle(ui::Lang::tr("Pattern %1 name").arg(pattern));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Line, 1);
    layout->addWidget(buttons);
    Line->selectAll();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Line, &QLineEdit::returnPressed, this, &QDialog::accept);
}

void TPatNameForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) setWindowTitle(ui::Lang::tr("Pattern %1 name").arg(PatternNumber));
}

QString TPatNameForm::Name() const {
    return Line->text();
}

} // namespace pulsaro
