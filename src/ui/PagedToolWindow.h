#pragma once
#include <QString>
#include <QWidget>

class QTabWidget;

namespace pulsaro::ui {

// A settings window of tabbed pages that stays above the main window: opened on a page by a
// menu command, hidden by the same command while that page shows, centred on the screen the
// first time it appears.
class TPagedToolWindow : public QWidget {
    Q_OBJECT
  public:
    explicit TPagedToolWindow(QWidget* parent = nullptr);

    // Makes the page with this name current and shows the window. Unknown names leave the page
    // as it is.
    void ShowPage(const QString& name);
    // The menu command of a page: hides the window when that page is already showing, else
    // ShowPage. Returns true when the window is visible afterwards.
    bool TogglePage(const QString& name);
    QString CurrentPage() const;
    QTabWidget* Pages() const { return Tabs; }

  protected:
    void AddPage(QWidget* page, const QString& name);
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    QTabWidget* Tabs = nullptr;

  private:
    // Grows the window to what its pages need (longer texts of another language), once the
    // texts have been set.
    void FitTexts();

    bool Placed = false;
};

} // namespace pulsaro::ui
