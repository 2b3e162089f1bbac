#pragma once
// The one-line dot-matrix stop-name display. Characters are drawn unsmoothed into
// an 18 x 18 raster and every pure-black raster pixel becomes a 2 x 2 dot on a
// 3 px pitch. SetChimei lays a whole name out, with the 「次は」 prefix, and
// scrolls a line longer than the display.
#include "elements/ChimeiGlyph.h"

#include <QImage>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace elements {

class ChimeiCtl_DX : public QWidget {
    Q_OBJECT
  public:
    explicit ChimeiCtl_DX(QWidget* parent = nullptr);
    ~ChimeiCtl_DX() override;

    struct Stored {
        uint32_t BackColor = 0x808080;
        uint32_t ForeColor = 0x00BEFF;
        int16_t Speed = 5;
        int32_t ScrollStartWait = 1500;
        int16_t Mode = 0;
        int16_t Appearance = 1;
        int16_t FontMode = 0;
        bool FontBold = false;
        int16_t TsugiwaMode = 0;
        uint32_t TsugiwaColor = 0x79B9FF;
        int16_t TsugiwaFontMode = 0;
        bool TsugiwaBold = false;
    };
    // Stores the layout's values directly (no setter rules).
    void loadStored(const Stored& s);

    uint32_t BackColor() const;
    void setBackColor(uint32_t c);
    uint32_t ForeColor() const;
    void setForeColor(uint32_t c);
    int16_t Speed() const;
    void setSpeed(int16_t v);
    int32_t ScrollStartWait() const;
    void setScrollStartWait(int32_t v);
    int16_t Mode() const;
    void setMode(int16_t v);
    int16_t Appearance() const;
    void setAppearance(int16_t v);
    int16_t FontMode() const;
    void setFontMode(int16_t v);
    bool FontBold() const;
    void setFontBold(bool v);
    int16_t TsugiwaMode() const;
    void setTsugiwaMode(int16_t v);
    uint32_t TsugiwaColor() const;
    void setTsugiwaColor(uint32_t c);
    int16_t TsugiwaFontMode() const;
    void setTsugiwaFontMode(int16_t v);
    bool TsugiwaBold() const;
    void setTsugiwaBold(bool v);

    void DrawDot54(int32_t x, int32_t y, const QString& text);
    void DrawTsugiwa();
    // Shows text. A line that must scroll starts the scroll loop, and this call
    // returns only when that scroll is stopped; called while a line scrolls, it
    // hands its own line to the running loop and returns at once.
    void SetChimei(const QString& text);
    void Refresh();
    // Lets a running scroll go on while the program is held (a synchronous
    // sound is playing and no event is handled): runs the loop's turn when it
    // is due, painting at once, and handles no events. Call it often (every
    // few milliseconds); between its turns it does nothing. The pause between
    // passes runs on the clock meanwhile.
    void advanceWhileHeld();

    // For tests and the window: the display area's persistent image (its full,
    // possibly widened width), its left edge inside the frame, and whether a
    // scroll loop is running.
    // (The whole strip is composed for the call: for a long name it is large.)
    QImage displayArea() const;
    // Memory the display area holds for what is drawn on it, in bytes.
    std::size_t displayAreaBytes() const;
    int displayLeft() const;
    bool isScrolling() const;
    // The text most recently given to SetChimei.
    QString currentText() const;
    // Ends a running scroll loop (used when the program quits): the line comes
    // to rest at the left edge and the SetChimei that started the loop returns.
    // The loop also ends by itself when the application is told to quit.
    void stopScrolling();

    // What the frame shows inside the element (432 x 56), composed the way
    // paintEvent draws it: the frame's background with the display area over it.
    QImage visibleImage() const;
    // How many scroll loops are running: 0 or 1. A name handed in while a line
    // scrolls joins the running loop instead of starting one of its own.
    int scrollDepth() const;
    // The most scroll loops that have ever run at once in this element: 1 once
    // any line has scrolled, and never more.
    int peakScrollDepth() const;
    // The scroll position in px with its fraction (the display area's left edge
    // is its whole-pixel part).
    double scrollPosition() const;
    // The hidden glyph raster and what it keeps between drawings.
    const QImage& glyphRaster() const;
    const chimei::RasterState& rasterState() const;

    // Test seam: while set, each turn of the scroll loop calls the hook instead
    // of waiting for the clock, then lets pending events run once, so a test
    // moves the fake clock and drives the line round by round.
    void setScrollIterationHook(std::function<void()> hook);

    // The display shown larger: its window is 432 x 56 times zoom, and every
    // logical pixel of the display area becomes a zoom x zoom block of the
    // screen, so a 2 x 2 dot stays one sharp square (4 x 4 at 2, 6 x 6 at 3).
    // The persistent image, the layout and the scroll stay in logical pixels.
    void setZoom(qreal zoom);
    qreal zoom() const;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void ScrollChimei();
    struct Impl;
    Impl* d;
};

} // namespace elements
