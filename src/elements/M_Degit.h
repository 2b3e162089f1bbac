#pragma once
// The seven-segment digit element: a row of Keta digit positions, each always
// showing an unlit "8", with the value's characters lit over it, right-aligned.
#include "elements/DegitValue.h"
#include "elements/SevenSegmentPainter.h"

#include <QImage>
#include <QWidget>
#include <cstdint>

namespace elements {

class M_Degit : public QWidget {
    Q_OBJECT
  public:
    explicit M_Degit(QWidget* parent = nullptr);

    // The properties the window layout stores, loaded without the setters' rules,
    // resize or redraw.
    struct Stored {
        uint32_t BaseForeColor = 0x969696;
        uint32_t DegitForeColor = 0x72D2F8;
        int16_t FillZero = 0;
        int16_t ZeroMode = 0;
        int16_t Shift = 0;
        int16_t Keta = 4;
        int16_t DegitSize = 0;
        int16_t DegitStyle = 0;
        DegitValue Value = DegitValue(0);
        bool UserSet = true;
        uint32_t BackColor = 0x808080;
    };
    void loadStored(const Stored& s);

    uint32_t BaseForeColor() const { return baseForeColor_; }
    void setBaseForeColor(uint32_t c);
    uint32_t DegitForeColor() const { return degitForeColor_; }
    void setDegitForeColor(uint32_t c);
    int16_t FillZero() const { return fillZero_; }
    void setFillZero(int16_t v);
    int16_t ZeroMode() const { return zeroMode_; }
    void setZeroMode(int16_t v);
    int16_t Shift() const { return shift_; }
    void setShift(int16_t v);
    int16_t Keta() const { return keta_; }
    void setKeta(int16_t v);
    int16_t DegitSize() const { return degitSize_; }
    void setDegitSize(int16_t v);
    int16_t DegitStyle() const { return degitStyle_; }
    void setDegitStyle(int16_t v);
    const DegitValue& Value() const { return value_; }
    void setValue(const DegitValue& v);
    bool UserSet() const { return userSet_; }
    void setUserSet(bool v) { userSet_ = v; }
    uint32_t BackColor() const { return backColor_; }
    void setBackColor(uint32_t c);
    WId hwnd() const { return const_cast<M_Degit*>(this)->winId(); }

    int32_t ShowSetDlg();
    void ResetDegit(bool mode);

    // What the element shows, in its own logical pixels.
    const QImage& surface() const {
        if (rasterPending_) rasterize();
        return surface_;
    }
    // The last Keta characters as drawn after the zero rule, fill and shift
    // (the lit layer); for diagnostics and benchmarks.
    QString shownText() const { return shown_; }
    // The rendering variant chosen at creation from the running system.
    int charExtra() const { return charExtra_; }
    bool degitBold() const { return degitBold_; }
    // The segment geometry of the current size class and look, so tests can
    // find where each segment of each position lies.
    const SevenSegmentPainter& segmentPainter() const;

    // The element shown larger: its window is the logical size times zoom,
    // and each paint draws the segments again at that size, so they stay
    // sharp polygons. Every property, the persistent image and the layout stay
    // in logical pixels. 1 unless the panel is shown enlarged.
    void setZoom(qreal zoom);
    qreal zoom() const { return zoom_; }
    // The element's size in its own logical pixels (its window's size / zoom).
    QSize logicalSize() const;

  signals:
    void DblClick();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    void DrawDegit(const DegitValue& value, uint32_t unlit, uint32_t lit);
    void resizeToClass();
    void redraw() { DrawDegit(value_, baseForeColor_, degitForeColor_); }
    // Shows only the background (before the first redraw by a setter).
    void clearToBackground();
    // Draws picture_ into surface_.
    void rasterize() const;
    QString layoutText(const DegitValue& value) const;

    // What the last redraw put on the surface, kept so paintEvent can render
    // the same picture again at the screen's pixel density.
    struct Picture {
        QColor back, unlit, lit;
        int cells = 0;
        QString text;
        int litX = 0;
        const SevenSegmentPainter* painter = nullptr;
    };

    uint32_t baseForeColor_ = 0;
    uint32_t degitForeColor_ = 0;
    int16_t fillZero_ = 0, zeroMode_ = 0, shift_ = 0, keta_ = 0, degitSize_ = 0, degitStyle_ = 0;
    DegitValue value_;
    bool userSet_ = false;
    uint32_t backColor_ = 0;
    int charExtra_ = 0;
    bool degitBold_ = false;
    mutable QImage surface_;
    mutable bool rasterPending_ = false;
    QString shown_;
    Picture picture_;
    bool drawnBySetter_ = false;
    qreal zoom_ = 1.0;
};

} // namespace elements
