#include "elements/M_Degit.h"

#include "platform/Colors.h"
#include "platform/ResLib.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace elements {

namespace {

// A numeric value padded with leading zeros to at least `digits` digits after
// rounding to a whole number (half away from zero); the sign stays in front.
QString zeroFilled(double number, int digits) {
    double whole = std::round(number);
    if (whole == 0) whole = 0; // no "-0"
    QString magnitude = QString::number(std::fabs(whole), 'f', 0);
    if (magnitude.size() < digits) magnitude.prepend(QString(digits - magnitude.size(), QLatin1Char('0')));
    return whole < 0 ? QLatin1Char('-') + magnitude : magnitude;
}

} // namespace

M_Degit::M_Degit(QWidget* parent) : QWidget(parent) {
    // The same for every element of a run.
    static const RenderingVariant variant = renderingVariantForOs(platform::GetOsInfo());
    charExtra_ = variant.charExtra;
    degitBold_ = variant.bold;
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A newly placed element starts at the size of four class-0 digits; the
    // layout that places it normally gives it its own size right away.
    resize(4 * SevenSegmentPainter::digitWidth(0), SevenSegmentPainter::digitHeight(0));
    // Every property is still 0 here, so this only clears to the background.
    DrawDegit(DegitValue(QStringLiteral("0")), baseForeColor_, degitForeColor_);
    drawnBySetter_ = false;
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
    // Until a setter draws the digits the element is its background colour,
    // so that colour follows the loaded one; the digits themselves wait.
    if (!drawnBySetter_) clearToBackground();
}

void M_Degit::setBaseForeColor(uint32_t c) {
    baseForeColor_ = c;
    redraw();
}
void M_Degit::setDegitForeColor(uint32_t c) {
    degitForeColor_ = c;
    redraw();
}
void M_Degit::setFillZero(int16_t v) {
    fillZero_ = std::min(v, keta_);
}
void M_Degit::setZeroMode(int16_t v) {
    zeroMode_ = v >= 4 ? int16_t(0) : v;
}
void M_Degit::setShift(int16_t v) {
    int16_t s = std::min<int16_t>(v, static_cast<int16_t>(keta_ - 1));
    shift_ = s < 0 ? int16_t(0) : s;
}
void M_Degit::setKeta(int16_t v) {
    keta_ = (v <= 0 || v >= 16) ? int16_t(4) : v;
    resizeToClass();
    redraw();
}
void M_Degit::setDegitSize(int16_t v) {
    degitSize_ = (v >= 1 && v <= 3) ? v : int16_t(0);
    resizeToClass();
    redraw();
}
void M_Degit::setDegitStyle(int16_t v) {
    degitStyle_ = v;
    redraw();
}
void M_Degit::setValue(const DegitValue& v) {
    value_ = v;
    redraw();
}
void M_Degit::setBackColor(uint32_t c) {
    backColor_ = c;
    redraw();
}

void M_Degit::resizeToClass() {
    const QSize logical(keta_ * SevenSegmentPainter::digitWidth(degitSize_),
                        SevenSegmentPainter::digitHeight(degitSize_));
    resize(zoom_ == 1.0 ? logical : QSize(qRound(logical.width() * zoom_), qRound(logical.height() * zoom_)));
}

QSize M_Degit::logicalSize() const {
    if (zoom_ == 1.0) return size();
    return QSize(qRound(width() / zoom_), qRound(height() / zoom_));
}

void M_Degit::setZoom(qreal zoom) {
    if (!(zoom > 0.0) || zoom == zoom_) return;
    const QSize logical = logicalSize();
    zoom_ = zoom;
    // The picture itself does not change: only the size it is painted at.
    resize(qRound(logical.width() * zoom), qRound(logical.height() * zoom));
    update();
}

const SevenSegmentPainter& M_Degit::segmentPainter() const {
    return SevenSegmentPainter::shared(degitSize_, SevenSegmentPainter::lookForStyle(degitStyle_),
                                       RenderingVariant{charExtra_, degitBold_});
}

int32_t M_Degit::ShowSetDlg() {
    // The dialog's values go straight into the properties, out-of-range ones
    // included; only the setters apply the range rules.
    const int32_t result = platform::Call_dlg100(this, keta_, zeroMode_, shift_, fillZero_);
    redraw();
    return result;
}

void M_Degit::ResetDegit(bool mode) {
    const int16_t savedShift = shift_, savedZeroMode = zeroMode_, savedFillZero = fillZero_;
    setShift(0);
    setZeroMode(0);
    setFillZero(0);
    setValue(mode ? DegitValue(QString(std::max<int>(keta_, 0), QLatin1Char('8'))) : DegitValue(QString()));
    setShift(savedShift);
    setZeroMode(savedZeroMode);
    setFillZero(savedFillZero);
}

QString M_Degit::layoutText(const DegitValue& value) const {
    DegitValue v = value;
    double number = 0;
    const bool numeric = v.isNumeric(&number);
    const bool zero = numeric && number == 0;
    const bool minusOne = numeric && number == -1;
    const bool empty = v.isBlank();
    switch (zeroMode_) {
    case 0:
        if (zero || empty) v = DegitValue(QString());
        break;
    case 1:
        if (zero || empty) v = DegitValue(0);
        break;
    case 2:
        if (minusOne)
            v = DegitValue(0);
        else if (zero || empty)
            v = DegitValue(QString());
        break;
    case 3:
        if (minusOne || zero || empty) v = DegitValue(0);
        break;
    default: // a negative mode applies no rule
        break;
    }

    QString text;
    // A negative FillZero pads nothing, like 0.
    if (fillZero_ > 0 && v.isNumeric(&number)) {
        // Padding beyond Keta + 1 digits cannot change the last Keta characters.
        const int digits = std::min<int>(fillZero_, std::max<int>(keta_, 0) + 1);
        text = zeroFilled(number, digits);
    } else {
        text = v.displayText();
    }
    // Spaces beyond Keta would only push everything out at the left, as Keta
    // spaces already do.
    if (shift_ >= 1) text += QString(std::min<int>(shift_, std::max<int>(keta_, 1)), QLatin1Char(' '));
    return text;
}

void M_Degit::DrawDegit(const DegitValue& value, uint32_t unlit, uint32_t lit) {
    const QString text = layoutText(value);
    const QSize logical = logicalSize();
    const QSize sz = logical.expandedTo(QSize(1, 1));
    if (surface_.size() != sz) surface_ = QImage(sz, QImage::Format_RGB32);

    // The painter of this size class and look: its cell pitch is the class's
    // digit width with the variant's spacing included, so Keta cells fill an
    // element of Keta digit widths exactly.
    const SevenSegmentPainter& painter = segmentPainter();
    shown_ = keta_ > 0 ? text.right(keta_) : QString();
    Picture pic;
    pic.back = platform::toQColor(backColor_);
    pic.unlit = platform::toQColor(unlit);
    pic.lit = platform::toQColor(lit);
    // Cells past the right edge cannot be seen (a stored Keta may exceed the
    // layout's width); they are not drawn.
    pic.cells = std::clamp<int>(keta_, 0, logical.width() / painter.pitch() + 1);
    pic.text = shown_;
    // Right-aligned: characters beyond Keta are cut off at the left edge.
    pic.litX = logical.width() - painter.textWidth(shown_);
    pic.painter = &painter;
    picture_ = pic;
    // The segments are rasterized when the surface is next looked at or
    // painted: a run of setters (the colours of thirty cells, a value) costs
    // one raster, and a start-up draws no cell before it is first shown.
    rasterPending_ = true;
    drawnBySetter_ = true;
    update();
}

void M_Degit::rasterize() const {
    rasterPending_ = false;
    surface_.fill(picture_.back);
    if (!picture_.painter) return;
    QPainter p(&surface_);
    // Smoothed: the straight edges of the upright looks sit on pixel
    // boundaries and stay sharp, while slants and bevels do not break up into
    // steps. drawRow paints each segment once in its final colour, so the
    // smoothed edge of a lit segment never shows the unlit one under it.
    p.setRenderHint(QPainter::Antialiasing, true);
    picture_.painter->drawRow(p, picture_.cells, picture_.unlit, picture_.text, picture_.litX, picture_.lit);
}

void M_Degit::clearToBackground() {
    const QSize sz = logicalSize().expandedTo(QSize(1, 1));
    if (surface_.size() != sz) surface_ = QImage(sz, QImage::Format_RGB32);
    picture_ = Picture{};
    picture_.back = platform::toQColor(backColor_);
    surface_.fill(picture_.back);
    rasterPending_ = false;
    shown_.clear();
    update();
}

void M_Degit::resizeEvent(QResizeEvent*) {
    if (surface_.size() == logicalSize()) return;
    // The surface always has the element's size; a drawn element draws its
    // current value again at the new size.
    if (drawnBySetter_)
        redraw();
    else
        clearToBackground();
}

void M_Degit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The device actually painted on (the backing store, or a pixmap when the
    // element is grabbed), not the widget the painter was opened on.
    const QPaintDevice* target = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const qreal density = target ? target->devicePixelRatioF() : devicePixelRatioF();
    if (!picture_.painter) {
        // Only the background: the same at any size.
        if (zoom_ == 1.0)
            p.drawImage(0, 0, surface());
        else
            p.fillRect(rect(), picture_.back);
        return;
    }
    if (density == 1.0 && zoom_ == 1.0) {
        p.drawImage(0, 0, surface());
        return;
    }
    // On a denser screen, or enlarged, the last picture is drawn again at the
    // device's resolution (the painter scales the logical geometry) rather
    // than the logical image blown up.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(rect(), picture_.back);
    p.scale(zoom_, zoom_);
    picture_.painter->drawRow(p, picture_.cells, picture_.unlit, picture_.text, picture_.litX, picture_.lit);
}

void M_Degit::mousePressEvent(QMouseEvent* e) {
    // Presses belong to the element: they must not reach the panel window,
    // where they would start dragging it.
    e->accept();
}

void M_Degit::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    emit DblClick();
}

} // namespace elements
