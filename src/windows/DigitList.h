#pragma once
#include "platform/Controls.h"

#include <QColor>

namespace windows {

// One route or section digit of the list entry: a list of "0".."9" of which
// only the selected digit shows (blank while nothing is selected). A left click
// steps to the next digit, a right click to the previous one, the wheel and the
// up and down keys step too, and a typed digit selects itself; every change
// raises Click through the list's own selection rule. A press changes the
// digit once, however the pointer moves before the release. It is a list of
// the digits to the handlers (listIndex -1..9, 380 for anything else) but a
// widget of its own that draws its one digit: a list view per digit cost a
// good part of a program start for rows that are never seen.
class DigitList : public QWidget {
    Q_OBJECT
  public:
    explicit DigitList(QWidget* parent = nullptr);

    static constexpr int DigitCount = 10;
    int count() const { return DigitCount; }
    int listIndex() const { return index_; }
    // Fails with "invalid property value" (380) outside -1..9.
    void setListIndex(int index);
    // The selected digit, or an empty text while none is.
    QString text() const { return index_ < 0 ? QString() : QString::number(index_); }
    void step(int delta);
    // The width of the digit's window: the part of the list that the lists
    // and covers stacked over it leave to be seen.
    int shownWidth() const;
    // The line around each digit's window.
    static constexpr QColor FrameColour{128, 128, 128};
    // The frame of the list that has the keyboard focus.
    static constexpr QColor FocusColour{0, 90, 255};

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // The console's menu does not open over a digit: its right click steps back.
    void contextMenuEvent(QContextMenuEvent* e) override;

  signals:
    void Click();

  private:
    int index_ = -1;
};

} // namespace windows
