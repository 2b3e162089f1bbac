#include "windows/DigitList.h"

#include "platform/Fonts.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace windows {

namespace {

// What assistive technology reads of a digit list: a spin box of 0..9 whose
// value is the digit shown (no value while the digit is blank).
class DigitListAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit DigitListAccessible(DigitList* list) : QAccessibleWidget(list, QAccessible::SpinBox) {}
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return list()->text();
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override {
        return list()->listIndex() < 0 ? QVariant() : QVariant(list()->listIndex());
    }
    void setCurrentValue(const QVariant& v) override {
        bool ok = false;
        const int d = v.toInt(&ok);
        if (ok && d >= 0 && d < DigitList::DigitCount) list()->setListIndex(d);
    }
    QVariant maximumValue() const override { return DigitList::DigitCount - 1; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

  private:
    DigitList* list() const { return static_cast<DigitList*>(widget()); }
};

QAccessibleInterface* digitListAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("windows::DigitList") && object && object->isWidgetType())
        return new DigitListAccessible(static_cast<DigitList*>(object));
    return nullptr;
}

} // namespace

DigitList::DigitList(QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(digitListAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(platform::makeFont(platform::face::Gothic, 12.75));
    setToolTip(QStringLiteral("クリックで次の数字、右クリックで前の数字（空欄の桁は最初のクリックで0）。"
                              "ホイール・↑↓・数字キーも使えます"));
}

void DigitList::setListIndex(int index) {
    platform::checkListIndex(index, count());
    if (index == index_) return;
    index_ = index;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, index < 0 ? QVariant() : QVariant(index));
        QAccessible::updateAccessibility(&event);
    }
    emit Click();
}

int DigitList::shownWidth() const {
    // The lists of one row overlap, each lying over the right part of the one
    // before it (a cover hides the last one's); what is left of this list is
    // the window its digit shows in.
    int shown = width();
    const QWidget* p = parentWidget();
    if (!p) return shown;
    const QObjectList& siblings = p->children(); // bottom to top
    const qsizetype self = siblings.indexOf(const_cast<DigitList*>(this));
    for (qsizetype i = self + 1; i < siblings.size(); ++i) {
        const auto* w = qobject_cast<const QWidget*>(siblings.at(i));
        if (!w || !w->isVisibleTo(p) || w->isWindow()) continue;
        const QRect g = w->geometry();
        if (g.x() > x() && g.x() < x() + shown && g.top() <= y() && g.bottom() >= geometry().bottom())
            shown = g.x() - x();
    }
    return shown;
}

void DigitList::paintEvent(QPaintEvent*) {
    // Only the selected digit shows (blank while none is), black on white in a
    // window framed of its own, like one wheel of a row of digit wheels.
    QPainter p(this);
    const QRect all = rect();
    p.fillRect(all, Qt::black);
    const QRect cell(0, 0, std::min(shownWidth(), all.width()), all.height());
    p.fillRect(cell, Qt::white);
    p.setPen(FrameColour);
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        // A heavier frame in the focus colour tells the keyboard's list apart.
        p.setPen(FocusColour);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.drawRect(cell.adjusted(1, 1, -2, -2));
    }
    p.setFont(font());
    p.setPen(isEnabled() ? Qt::black : Qt::gray);
    p.drawText(cell.adjusted(1, 1, -1, -1), Qt::AlignCenter, text());
}

void DigitList::focusInEvent(QFocusEvent* e) {
    // Taking the focus selects nothing: a list keeps "no selection" until the
    // operator picks a digit.
    QWidget::focusInEvent(e);
    update();
}

void DigitList::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void DigitList::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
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

void DigitList::mouseMoveEvent(QMouseEvent* e) {
    // A press that drags on, inside or out of the list, selects nothing more.
    e->accept();
}

void DigitList::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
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
    // As in a list of the ten digits: the first, the last, a page of one row.
    else if (e->key() == Qt::Key_Home)
        setListIndex(0);
    else if (e->key() == Qt::Key_End)
        setListIndex(DigitCount - 1);
    else if (e->key() == Qt::Key_PageUp)
        step(-1);
    else if (e->key() == Qt::Key_PageDown)
        step(1);
    else
        QWidget::keyPressEvent(e);
}

} // namespace windows
