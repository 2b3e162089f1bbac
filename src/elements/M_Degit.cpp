// Stand-in until the segment painter lands: draws the value as plain text.
#include "elements/M_Degit.h"

#include "platform/Colors.h"
#include "platform/ResLib.h"

#include <QPainter>

namespace elements {

M_Degit::M_Degit(QWidget* parent) : QWidget(parent) {
    DrawDegit(DegitValue(QStringLiteral("0")), 0, 0);
    loadStored(Stored{});
}

void M_Degit::loadStored(const Stored& s) {
    baseForeColor_ = s.BaseForeColor;
    degitForeColor_ = s.DegitForeColor;
    fillZero_ = s.FillZero;
    zeroMode_ = s.ZeroMode;
    shift_ = s.Shift;
    keta_ = s.Keta;
    degitSize_ = s.DegitSize;
    degitStyle_ = s.DegitStyle;
    value_ = s.Value;
    userSet_ = s.UserSet;
    backColor_ = s.BackColor;
}

void M_Degit::setBaseForeColor(uint32_t c) { baseForeColor_ = c; DrawDegit(value_, baseForeColor_, degitForeColor_); }
void M_Degit::setDegitForeColor(uint32_t c) { degitForeColor_ = c; DrawDegit(value_, baseForeColor_, degitForeColor_); }
void M_Degit::setFillZero(int16_t v) { fillZero_ = std::min(v, keta_); }
void M_Degit::setZeroMode(int16_t v) { zeroMode_ = v >= 4 ? 0 : v; }
void M_Degit::setShift(int16_t v) { shift_ = std::max<int16_t>(0, std::min<int16_t>(v, keta_ - 1)); }
void M_Degit::setKeta(int16_t v) { keta_ = (v <= 0 || v >= 16) ? 4 : v; resizeToClass(); DrawDegit(value_, baseForeColor_, degitForeColor_); }
void M_Degit::setDegitSize(int16_t v) { degitSize_ = (v >= 1 && v <= 3) ? v : 0; resizeToClass(); DrawDegit(value_, baseForeColor_, degitForeColor_); }
void M_Degit::setDegitStyle(int16_t v) { degitStyle_ = v; DrawDegit(value_, baseForeColor_, degitForeColor_); }
void M_Degit::setValue(const DegitValue& v) { value_ = v; DrawDegit(value_, baseForeColor_, degitForeColor_); }
void M_Degit::setBackColor(uint32_t c) { backColor_ = c; DrawDegit(value_, baseForeColor_, degitForeColor_); }

void M_Degit::resizeToClass() {
    static const int widths[] = {13, 17, 19, 11}, heights[] = {20, 26, 29, 15};
    resize(keta_ * widths[degitSize_], heights[degitSize_]);
}

int32_t M_Degit::ShowSetDlg() {
    int32_t r = platform::Call_dlg100(this, keta_, zeroMode_, shift_, fillZero_);
    DrawDegit(value_, baseForeColor_, degitForeColor_);
    return r;
}

void M_Degit::ResetDegit(bool mode) {
    int16_t s = shift_, z = zeroMode_, f = fillZero_;
    setShift(0);
    setZeroMode(0);
    setFillZero(0);
    setValue(mode ? DegitValue(QString(keta_, QChar('8'))) : DegitValue(QString()));
    setShift(s);
    setZeroMode(z);
    setFillZero(f);
}

void M_Degit::DrawDegit(const DegitValue& value, uint32_t, uint32_t lit) {
    QSize sz = size().expandedTo(QSize(1, 1));
    if (surface_.size() != sz) surface_ = QImage(sz, QImage::Format_RGB32);
    surface_.fill(platform::toQColor(backColor_));
    shown_ = value.isNumber() ? QString::number(value.number()) : value.text();
    QPainter p(&surface_);
    p.setPen(platform::toQColor(lit));
    p.drawText(surface_.rect(), Qt::AlignRight | Qt::AlignVCenter, shown_.right(keta_));
    update();
}

void M_Degit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, surface_);
}

void M_Degit::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }

} // namespace elements
