// Stand-in until the dot display lands: shows the name as plain text.
#include "elements/ChimeiCtl_DX.h"

#include "platform/Colors.h"

#include <QPainter>

namespace elements {

struct ChimeiCtl_DX::Impl {
    Stored p;
    QImage area{432, 56, QImage::Format_RGB32};
    QString text;
};

ChimeiCtl_DX::ChimeiCtl_DX(QWidget* parent) : QWidget(parent), d(new Impl) {
    resize(432, 56);
    d->area.fill(platform::toQColor(d->p.BackColor));
}
ChimeiCtl_DX::~ChimeiCtl_DX() { delete d; }

void ChimeiCtl_DX::loadStored(const Stored& s) { d->p = s; }
uint32_t ChimeiCtl_DX::BackColor() const { return d->p.BackColor; }
void ChimeiCtl_DX::setBackColor(uint32_t c) { d->p.BackColor = c; d->area.fill(platform::toQColor(c)); update(); }
uint32_t ChimeiCtl_DX::ForeColor() const { return d->p.ForeColor; }
void ChimeiCtl_DX::setForeColor(uint32_t c) { d->p.ForeColor = c; }
int16_t ChimeiCtl_DX::Speed() const { return d->p.Speed; }
void ChimeiCtl_DX::setSpeed(int16_t v) { d->p.Speed = v; }
int32_t ChimeiCtl_DX::ScrollStartWait() const { return d->p.ScrollStartWait; }
void ChimeiCtl_DX::setScrollStartWait(int32_t v) { d->p.ScrollStartWait = v; }
int16_t ChimeiCtl_DX::Mode() const { return d->p.Mode; }
void ChimeiCtl_DX::setMode(int16_t v) { d->p.Mode = v; }
int16_t ChimeiCtl_DX::Appearance() const { return d->p.Appearance; }
void ChimeiCtl_DX::setAppearance(int16_t v) { d->p.Appearance = v; }
int16_t ChimeiCtl_DX::FontMode() const { return d->p.FontMode; }
void ChimeiCtl_DX::setFontMode(int16_t v) { d->p.FontMode = v; }
bool ChimeiCtl_DX::FontBold() const { return d->p.FontBold; }
void ChimeiCtl_DX::setFontBold(bool v) { d->p.FontBold = v; }
int16_t ChimeiCtl_DX::TsugiwaMode() const { return d->p.TsugiwaMode; }
void ChimeiCtl_DX::setTsugiwaMode(int16_t v) { d->p.TsugiwaMode = (v < 0 || v > 2) ? 0 : v; }
uint32_t ChimeiCtl_DX::TsugiwaColor() const { return d->p.TsugiwaColor; }
void ChimeiCtl_DX::setTsugiwaColor(uint32_t c) { d->p.TsugiwaColor = c; }
int16_t ChimeiCtl_DX::TsugiwaFontMode() const { return d->p.TsugiwaFontMode; }
void ChimeiCtl_DX::setTsugiwaFontMode(int16_t v) { d->p.TsugiwaFontMode = v; }
bool ChimeiCtl_DX::TsugiwaBold() const { return d->p.TsugiwaBold; }
void ChimeiCtl_DX::setTsugiwaBold(bool v) { d->p.TsugiwaBold = v; }

void ChimeiCtl_DX::DrawDot54(int32_t, int32_t, const QString&) {}
void ChimeiCtl_DX::DrawTsugiwa() {}

void ChimeiCtl_DX::SetChimei(const QString& text) {
    d->area.fill(platform::toQColor(d->p.BackColor));
    if (text.isEmpty()) { update(); return; }
    d->text = text;
    QPainter p(&d->area);
    p.setPen(platform::toQColor(d->p.ForeColor));
    p.drawText(d->area.rect(), Qt::AlignCenter, (d->p.TsugiwaMode ? QStringLiteral("次は ") : QString()) + text);
    update();
}

void ChimeiCtl_DX::Refresh() { update(); }
const QImage& ChimeiCtl_DX::displayArea() const { return d->area; }
int ChimeiCtl_DX::displayLeft() const { return 0; }
bool ChimeiCtl_DX::isScrolling() const { return false; }
QString ChimeiCtl_DX::currentText() const { return d->text; }
void ChimeiCtl_DX::stopScrolling() {}

void ChimeiCtl_DX::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, d->area);
}

} // namespace elements
