#pragma once
#include <QWidget>

namespace pulsaro {

// A horizontal piano keyboard over the notes 0..127: a click on a key emits `picked` with its
// note; the chosen key is filled with the accent colour and every C is named ("C5" is 60).
// GUI thread.
class TPitchKeyboard : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kNotes = 128;

    explicit TPitchKeyboard(QWidget* parent = nullptr);
    // The marked key (-1: none); no signal.
    void SetNote(int note);
    int Note() const { return Marked; }
    // The key of `note` in widget coordinates (a black key lies over its white neighbours).
    QRect KeyRect(int note) const;
    // The note under `pos` (black keys first), or -1.
    int NoteAt(QPoint pos) const;

    QSize sizeHint() const override { return {kWhiteKeys * 8, 96}; }
    QSize minimumSizeHint() const override { return {kWhiteKeys * 6, 96}; }

  signals:
    void picked(int note);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    static constexpr int kWhiteKeys = 75;  // the white keys of 0..127
    static bool IsBlack(int note);
    // The index of a white key among the white keys, or of the white key left of a black one.
    static int WhiteIndex(int note);
    double WhiteWidth() const { return static_cast<double>(width() - 1) / kWhiteKeys; }
    int LabelHeight() const;

    int Marked = -1;
};

} // namespace pulsaro
