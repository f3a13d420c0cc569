#pragma once
#include <QDialog>

class QLineEdit;

namespace pulsaro {

// The rename box of a pattern, captioned "Pattern n name": Enter or OK accepts, the close button
// cancels. The caller reads Name() when it is accepted.
class TPatNameForm : public QDialog {
    Q_OBJECT
  public:
    TPatNameForm(int pattern, const QString& name, QWidget* parent = nullptr);
    int Pattern() const { return PatternNumber; }
    QString Name() const;
    QLineEdit* Edit() const { return Line; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    int PatternNumber;
    QLineEdit* Line;
};

} // namespace pulsaro
