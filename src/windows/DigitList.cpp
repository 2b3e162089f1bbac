#include "windows/DigitList.h"

#include "platform/Fonts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace windows {

DigitList::DigitList(QWidget* parent) : platform::ListBox(parent) {
    for (int i = 0; i <= 9; ++i)
        addItem(QString::number(i));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFont(platform::makeFont(platform::face::Gothic, 12.75));
    setToolTip(
        QStringLiteral("クリックで次の数字、右クリックで前の数字（ホイール・↑↓・数字キーも使えます）"));
    setListIndex(-1);
    connect(this, &platform::ListBox::Click, viewport(), qOverload<>(&QWidget::update));
}

void DigitList::paintEvent(QPaintEvent*) {
    // Only the selected digit shows, as black text on white, from the left edge
    // (the neighbouring list covers everything right of the digit).
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    p.setFont(font());
    p.setPen(isEnabled() ? Qt::black : Qt::gray);
    p.drawText(QRect(1, 0, 12, viewport()->height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void DigitList::focusInEvent(QFocusEvent* e) {
    // Taking the focus selects nothing: a list keeps "no selection" until the
    // operator picks a digit.
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
}

void DigitList::step(int delta) {
    int i = listIndex();
    i = i < 0 ? (delta > 0 ? 0 : 9) : (i + delta + 10) % 10;
    setListIndex(i);
}

void DigitList::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        step(1);
    else if (e->button() == Qt::RightButton)
        step(-1);
    e->accept();
}

void DigitList::mouseDoubleClickEvent(QMouseEvent* e) {
    mousePressEvent(e);
}

void DigitList::wheelEvent(QWheelEvent* e) {
    if (e->angleDelta().y() != 0) step(e->angleDelta().y() > 0 ? -1 : 1);
    e->accept();
}

void DigitList::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Up)
        step(-1);
    else if (e->key() == Qt::Key_Down)
        step(1);
    else if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9)
        setListIndex(e->key() - Qt::Key_0);
    else
        platform::ListBox::keyPressEvent(e);
}

} // namespace windows
