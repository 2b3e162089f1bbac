#pragma once
#include "platform/Controls.h"

#include <QColor>

namespace windows {

// One route or section digit of the list entry: a list of "0".."9" of which
// only the selected digit shows (blank while nothing is selected). A left click
// steps to the next digit, a right click to the previous one, the wheel and the
// up and down keys step too, and a typed digit selects itself; every change
// raises Click through the list's own selection rule. A press changes the
// digit once, however the pointer moves before the release.
class DigitList : public platform::ListBox {
    Q_OBJECT
  public:
    explicit DigitList(QWidget* parent = nullptr);
    void step(int delta);
    // The width of the digit's window: the part of the list that the lists
    // and covers stacked over it leave to be seen.
    int shownWidth() const;
    // The line around each digit's window.
    static constexpr QColor FrameColour{128, 128, 128};

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

} // namespace windows
