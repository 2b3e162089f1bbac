#include "elements/ChimeiCtl_DX.h"

#include "elements/ChimeiStrip.h"
#include "model/ChimeiLayout.h"
#include "platform/Colors.h"
#include "platform/ResLib.h"
#include "platform/Services.h"

#include <QEventLoop>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace elements {

using namespace chimei;
using namespace model::chimei;

namespace {

// One scroll round stands for 1 ms of the clock. The loop sleeps in the event
// loop until the next screen refresh at which the drawn position has changed,
// but never longer than this.
constexpr int kMaxWaitMs = 1000;
// Paints follow the screen's refresh; with no rate known, 60 Hz.
constexpr double kDefaultRefreshHz = 60.0;
// A line moving this far or farther per refresh is a blur at any paint rate, so
// it is painted at every second refresh only, and from three times as far (where
// each paint moves it more than twice the display's width) at every third.
constexpr double kBlurPxPerFrame = 100.0;
constexpr long long kNoFrame = std::numeric_limits<long long>::min();
// A wake-up this much later than planned means the program was held up (a
// synchronous sound, the reset's pause, a modal dialog, speech synthesis): the
// time beyond the planned wake-up is not scrolled through, so the line goes on
// from where it stood instead of leaping ahead.
constexpr double kStallMs = 50.0;

// How far one round moves the line: the whole part of Speed / 200 and then the
// fraction, both.
double pxPerRound(int16_t speed) {
    return speed / 200 + speed / 200.0;
}

} // namespace

struct ChimeiCtl_DX::Impl {
    Stored p;
    // The display area (the strip that carries the dots) as a persistent image,
    // drawn on demand, and its left edge inside the frame. The frame itself is
    // only a background in BackColor, so it needs no image of its own.
    DotStrip area{kFrameWidth, kAreaHeight, platform::toRgb(Stored{}.BackColor)};
    int areaLeft = 0;
    GlyphRaster raster;
    QString text;

    // The scroll loop. Only one runs at a time: a long name shown while a line
    // scrolls is handed to it through `restart`.
    ChimeiCtl_DX* q = nullptr;
    bool scrollStop = false;
    bool restart = false;
    int depth = 0;
    int peakDepth = 0; // the deepest `depth` has ever been
    double pos = 0.0;
    double roundBase = 0.0;    // clock time up to which rounds have been applied
    double plannedWake = -1.0; // clock time the loop's timer was set for; -1: none
    // The pause between passes, when it began while the program was held by a
    // synchronous sound: it ends at this clock time; -1: no such pause.
    double pauseUntil = -1.0;
    // A turn run from advanceWhileHeld(): no events may be handled.
    bool held = false;
    // The loop is yielding in the middle of a turn (a pass beginning or
    // ending): a handler's synchronous sound there leaves the line standing.
    bool yieldingMidTurn = false;
    void midTurnYield(const std::shared_ptr<bool>& alive) {
        yieldingMidTurn = true;
        platform::DoEvents();
        if (*alive) yieldingMidTurn = false;
    }
    // Driven by the test seam: the clock when the hook last returned and when
    // the last turn ended. Time that passes after both, in the events handled
    // before a turn (a handler's synchronous chime), is a stall.
    double hookAt = 0.0;
    double lastTurnAt = 0.0;
    int shownLeft = 0; // left edge at the last repaint
    // A change of Speed counts from the next round: rounds due at or before
    // `atMs` move at `speed`, the speed in force until then. Kept in order.
    struct SpeedChange {
        double atMs;
        int16_t speed;
    };
    std::vector<SpeedChange> speedChanges;
    // Paints fall on the screen's refresh: frame n is due at gridBase + n x frameMs.
    // The grid is laid from the start of a pass, so late wake-ups never add up.
    double frameMs = 1000.0 / kDefaultRefreshHz;
    double gridBase = 0.0;
    long long lastPaintFrame = kNoFrame;
    QEventLoop* loop = nullptr;
    QTimer* timer = nullptr;
    std::function<void()> hook;
    qreal zoom = 1.0;
    // Lets a loop or a SetChimei that outlives the element (it was deleted by a
    // handler running inside them) return without touching it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Counts SetChimei calls, so one that finds a later name on the display when
    // its own event processing returns leaves that name alone.
    uint64_t generation = 0;
    uint64_t calls = 0; // SetChimei calls begun, to tell one that came during a yield

    void clearArea() { area.fill(platform::toRgb(p.BackColor)); }

    bool beginPass();
    void startGrid(double firstFrameMs);
    bool runDueRounds();
    void finishPause(double at);
    void skipStall();
    int16_t speedOfRoundDueAt(double ms) const;
    bool turn();
    void schedule();
    void wakeAt(double ms);
    int roundsUntilMove() const;
    long long frameAt(double ms) const;
    long long paintStride() const;
    double screenFrameMs() const;
    void paintNow();
    // Something the loop must act on has changed: let it run a turn now.
    void nudge() {
        if (timer) wakeAt(platform::clock().monotonicMs());
    }
    void endLoop() {
        if (loop) loop->quit();
    }
};

ChimeiCtl_DX::ChimeiCtl_DX(QWidget* parent) : QWidget(parent), d(new Impl) {
    d->q = this;
    resize(kElementWidth, kElementHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    d->clearArea();
}

ChimeiCtl_DX::~ChimeiCtl_DX() {
    *d->alive = false;
    d->endLoop();
    delete d;
}

void ChimeiCtl_DX::loadStored(const Stored& s) {
    d->p = s;
    // BackColor is the background of both surfaces; applying it leaves them blank.
    d->clearArea();
    update();
}

uint32_t ChimeiCtl_DX::BackColor() const {
    return d->p.BackColor;
}
void ChimeiCtl_DX::setBackColor(uint32_t c) {
    d->p.BackColor = c;
    d->clearArea();
    update();
}
uint32_t ChimeiCtl_DX::ForeColor() const {
    return d->p.ForeColor;
}
void ChimeiCtl_DX::setForeColor(uint32_t c) {
    d->p.ForeColor = c;
}
int16_t ChimeiCtl_DX::Speed() const {
    return d->p.Speed;
}
void ChimeiCtl_DX::setSpeed(int16_t v) {
    if (d->depth > 0 && v != d->p.Speed) {
        // The rounds already due, which the loop has not applied yet, keep the
        // old speed; the loop plans its next paint for the new one.
        d->speedChanges.push_back({platform::clock().monotonicMs(), d->p.Speed});
        d->p.Speed = v;
        d->schedule();
        return;
    }
    d->p.Speed = v;
}
int32_t ChimeiCtl_DX::ScrollStartWait() const {
    return d->p.ScrollStartWait;
}
void ChimeiCtl_DX::setScrollStartWait(int32_t v) {
    d->p.ScrollStartWait = v;
}
int16_t ChimeiCtl_DX::Mode() const {
    return d->p.Mode;
}
void ChimeiCtl_DX::setMode(int16_t v) {
    d->p.Mode = v;
}
int16_t ChimeiCtl_DX::Appearance() const {
    return d->p.Appearance;
}
void ChimeiCtl_DX::setAppearance(int16_t v) {
    // The frame is borderless, so its look shows no edge either way.
    d->p.Appearance = v;
    update();
}
int16_t ChimeiCtl_DX::FontMode() const {
    return d->p.FontMode;
}
void ChimeiCtl_DX::setFontMode(int16_t v) {
    d->p.FontMode = v;
}
bool ChimeiCtl_DX::FontBold() const {
    return d->p.FontBold;
}
void ChimeiCtl_DX::setFontBold(bool v) {
    d->p.FontBold = v;
    d->raster.state().bold = v;
}
int16_t ChimeiCtl_DX::TsugiwaMode() const {
    return d->p.TsugiwaMode;
}
void ChimeiCtl_DX::setTsugiwaMode(int16_t v) {
    d->p.TsugiwaMode = (v < 0 || v > 2) ? 0 : v;
}
uint32_t ChimeiCtl_DX::TsugiwaColor() const {
    return d->p.TsugiwaColor;
}
void ChimeiCtl_DX::setTsugiwaColor(uint32_t c) {
    d->p.TsugiwaColor = c;
}
int16_t ChimeiCtl_DX::TsugiwaFontMode() const {
    return d->p.TsugiwaFontMode;
}
void ChimeiCtl_DX::setTsugiwaFontMode(int16_t v) {
    d->p.TsugiwaFontMode = v;
}
bool ChimeiCtl_DX::TsugiwaBold() const {
    return d->p.TsugiwaBold;
}
void ChimeiCtl_DX::setTsugiwaBold(bool v) {
    d->p.TsugiwaBold = v;
}

void ChimeiCtl_DX::DrawDot54(int32_t x, int32_t y, const QString& text) {
    GlyphRaster& r = d->raster;
    r.clear();
    if (text.isEmpty()) return;
    const QString shown = horizontalForm(text);
    r.state().face = faceForFontMode(d->p.FontMode, firstCharCode(shown));
    r.state().bold = d->p.FontBold;
    r.draw(shown);
    d->area.stamp(r, x, y, platform::toRgb(d->p.ForeColor));
}

void ChimeiCtl_DX::DrawTsugiwa() {
    GlyphRaster& r = d->raster;
    RasterState& s = r.state();
    const PrefixFaces faces = prefixFaces(d->p.TsugiwaFontMode);
    const QRgb colour = platform::toRgb(d->p.TsugiwaColor);

    r.clear();
    s.points = 14;
    s.textTop = 0;
    s.bold = d->p.TsugiwaBold;
    if (!faces.tsugi.isEmpty()) s.face = faces.tsugi;
    r.draw(QStringLiteral("次"));
    d->area.stamp(r, 0, 0, colour);

    r.clear();
    // Mode 1 has a smaller は that sits low in its cell.
    if (d->p.TsugiwaMode == 1) {
        s.points = 12;
        s.textTop = 4;
    } else {
        s.points = 14;
        s.textTop = 0;
    }
    if (!faces.wa.isEmpty()) s.face = faces.wa;
    s.bold = d->p.TsugiwaBold;
    r.draw(QStringLiteral("は"));
    d->area.stamp(r, kCellPx, 0, colour);

    s.points = 14;
    s.textTop = 0;
    s.bold = false;
}

void ChimeiCtl_DX::SetChimei(const QString& text) {
    const std::shared_ptr<bool> alive = d->alive;
    d->text = text;
    const uint64_t call = ++d->calls;
    platform::DoEvents();
    // A later name handed over during the yield has been drawn (or is being
    // drawn) by its own call; drawing this older one now would put it back.
    if (!*alive || call != d->calls) return;
    const uint64_t generation = ++d->generation;

    d->clearArea();
    if (text.isEmpty()) {
        // Blanks the display only: a running scroll keeps moving the empty strip
        // until the next name stops it.
        update();
        return;
    }

    LineLayout layout;
    {
        // The cut name goes once it is drawn: a very long one is not kept
        // while it scrolls.
        const PlacedName name = placeName(text);
        layout = layoutLine(name.byteLength, d->p.TsugiwaMode != 0);
        d->areaLeft = layout.startLeft;
        if (d->area.width() != layout.areaWidth)
            d->area.reset(layout.areaWidth, platform::toRgb(d->p.BackColor));
        if (d->p.TsugiwaMode != 0) DrawTsugiwa();
        for (const PlacedText& t : name.texts)
            DrawDot54(layout.x0 + t.cell * layout.pitch + t.half * kHalfCellPx, 0, t.text);
    }
    update();

    platform::DoEvents();
    if (!*alive || generation != d->generation) return;

    d->scrollStop = true;
    if (!layout.scrolls) {
        // A running loop ends at its next turn, not at once: a handler that shows
        // a name that fits and then a long one (a reset's banner, then its first
        // stop) hands the long one to the same loop.
        d->nudge();
        return;
    }
    d->scrollStop = false;
    if (d->depth > 0) {
        // Called from a handler inside the running loop: that loop takes the new
        // line from the right edge and this call returns at once, so a run of
        // long names never stacks up loops.
        d->restart = true;
        d->nudge();
        return;
    }
    ScrollChimei();
}

// A pass begins with the line just beyond the right edge, moving at once: its
// first round is due one millisecond later, whatever position the line was laid
// out at.
bool ChimeiCtl_DX::Impl::beginPass() {
    const std::shared_ptr<bool> alive = this->alive;
    restart = false;
    pauseUntil = -1.0;
    pos = kFrameWidth;
    roundBase = platform::clock().monotonicMs();
    paintNow();
    if (p.Speed == 0) q->setSpeed(1);
    if (!held) {
        midTurnYield(alive);
        if (!*alive) return false;
    }
    roundBase = platform::clock().monotonicMs();
    lastTurnAt = roundBase;
    speedChanges.clear();
    startGrid(roundBase + 1.0);
    return true;
}

// Lays the paint grid with frame 0 at the given time (the first round of a pass).
void ChimeiCtl_DX::Impl::startGrid(double firstFrameMs) {
    frameMs = screenFrameMs();
    gridBase = firstFrameMs;
    lastPaintFrame = kNoFrame;
}

double ChimeiCtl_DX::Impl::screenFrameMs() const {
    double hz = kDefaultRefreshHz;
    if (const QScreen* sc = q->screen(); sc && sc->refreshRate() > 1.0) hz = sc->refreshRate();
    return 1000.0 / std::clamp(hz, 20.0, 250.0);
}

// The frame a moment falls in. A wake-up is never early, so a moment a hair past
// a frame's time belongs to that frame.
long long ChimeiCtl_DX::Impl::frameAt(double ms) const {
    return static_cast<long long>(std::floor((ms - gridBase) / frameMs + 1e-6));
}

// Paint at every refresh, or at every second or third one when the line is a
// blur anyway.
long long ChimeiCtl_DX::Impl::paintStride() const {
    const double perFrame = std::abs(pxPerRound(p.Speed)) * frameMs;
    return perFrame >= 3 * kBlurPxPerFrame ? 3 : perFrame >= kBlurPxPerFrame ? 2 : 1;
}

int16_t ChimeiCtl_DX::Impl::speedOfRoundDueAt(double ms) const {
    for (const SpeedChange& c : speedChanges)
        if (ms <= c.atMs) return c.speed;
    return p.Speed;
}

// Applies the rounds whose milliseconds have passed since the last ones. Returns
// false when the element was deleted meanwhile.
bool ChimeiCtl_DX::Impl::runDueRounds() {
    const std::shared_ptr<bool> alive = this->alive;
    const double elapsed = std::floor(platform::clock().monotonicMs() - roundBase);
    if (elapsed < 1.0) return true;
    const double from = roundBase;
    roundBase += elapsed;
    for (double n = 1; n <= elapsed; ++n) {
        const int16_t speed = speedOfRoundDueAt(from + n);
        pos -= speed / 200;
        areaLeft = static_cast<int>(std::floor(pos));
        if (-area.width() >= areaLeft) {
            // The line has left the frame: the display stays empty for the
            // pause, a plain wait, and the next pass enters from the right.
            areaLeft = kFrameWidth;
            pos = kFrameWidth;
            paintNow();
            speedChanges.clear();
            if (held) {
                // Held by a synchronous sound: the pause runs on the clock, and
                // if the sound ends first, the rest of it is a plain wait again.
                pauseUntil = platform::clock().monotonicMs() + p.ScrollStartWait;
                return true;
            }
            midTurnYield(alive);
            if (!*alive) return false;
            if (scrollStop || restart) return true;
            platform::clock().sleepMs(p.ScrollStartWait);
            finishPause(platform::clock().monotonicMs());
            return true;
        }
        pos -= speed / 200.0;
    }
    // Every round up to now is applied: later ones move at the speed in force.
    speedChanges.clear();
    return true;
}

// The next pass begins after the pause, at `at`.
void ChimeiCtl_DX::Impl::finishPause(double at) {
    pauseUntil = -1.0;
    roundBase = at;
    speedChanges.clear();
    startGrid(roundBase + 1.0);
    pos -= p.Speed / 200.0;
}

// A wake-up that comes long after its planned time: the rounds of the stall
// are dropped (the clock they stand for moves on without them), so the line
// moves at this turn only by the rounds due up to the planned wake-up, its
// usual step. Driven by the test seam, the stall is the time handlers took
// after the hook.
void ChimeiCtl_DX::Impl::skipStall() {
    const double now = platform::clock().monotonicMs();
    if (hook) {
        // The hook's own time is the loop's; what handlers took after it is not.
        const double stall = now - std::max(hookAt, lastTurnAt);
        if (stall > kStallMs) {
            roundBase += stall;
            for (SpeedChange& c : speedChanges)
                c.atMs += stall;
        }
        return;
    }
    if (plannedWake < 0.0) return;
    const double late = now - plannedWake;
    plannedWake = -1.0;
    if (late <= kStallMs) return;
    roundBase += late;
    for (SpeedChange& c : speedChanges)
        c.atMs += late;
    // The paint grid keeps its phase; this turn paints at once if the line moves.
}

// One turn of the loop: take a new line, or move by the rounds due and repaint
// when the drawn position has changed and this refresh is one to paint at.
bool ChimeiCtl_DX::Impl::turn() {
    if (scrollStop) {
        endLoop();
        return true;
    }
    if (restart) return beginPass();
    if (pauseUntil >= 0.0) {
        const double now = platform::clock().monotonicMs();
        if (now < pauseUntil) {
            if (held) return true;
            platform::clock().sleepMs(static_cast<int>(std::ceil(pauseUntil - now)));
        }
        plannedWake = -1.0;
        finishPause(held ? pauseUntil : platform::clock().monotonicMs());
    }
    skipStall();
    if (!runDueRounds()) return false;
    lastTurnAt = platform::clock().monotonicMs();
    if (areaLeft == shownLeft) return true;
    if (hook) {
        paintNow();
        return true;
    }
    const long long frame = frameAt(platform::clock().monotonicMs());
    if (lastPaintFrame == kNoFrame || frame - lastPaintFrame >= paintStride()) {
        paintNow();
        lastPaintFrame = frame;
    }
    return true;
}

// How many rounds until the drawn (whole-pixel) position changes.
int ChimeiCtl_DX::Impl::roundsUntilMove() const {
    const int whole = p.Speed / 200;
    const double fraction = p.Speed / 200.0;
    // (A line laid out at rest jumps to the right edge in the first round.)
    if (whole != 0 || static_cast<int>(std::floor(pos)) != areaLeft) return 1;
    if (fraction <= 0.0) return kMaxWaitMs;
    // The next round draws at floor(pos); it differs from the drawn edge once pos
    // has dropped below it.
    const double k = std::floor((pos - areaLeft) / fraction) + 2.0;
    return static_cast<int>(std::clamp(k, 1.0, static_cast<double>(kMaxWaitMs)));
}

// Plans the next wake-up: the first refresh at which the line will be drawn
// somewhere new, so the loop wakes once per painted frame and not in between.
void ChimeiCtl_DX::Impl::schedule() {
    if (scrollStop) {
        endLoop();
        return;
    }
    if (!timer) return;
    const double now = platform::clock().monotonicMs();
    if (restart) { // a new line was handed in during this turn
        wakeAt(now);
        return;
    }
    if (pauseUntil >= 0.0) {
        wakeAt(pauseUntil);
        return;
    }
    // Follow the screen if the window has moved to one with another refresh.
    if (const double f = screenFrameMs(); std::abs(f - frameMs) > 1e-9) startGrid(now);
    // Rounds still due at an old speed, or a move not painted yet: the next
    // paint frame. Otherwise the frame at which the next move falls due.
    const bool pending = !speedChanges.empty() || areaLeft != shownLeft;
    const double due = pending ? now : roundBase + roundsUntilMove();
    long long frame = static_cast<long long>(std::ceil((due - gridBase) / frameMs - 1e-6));
    if (lastPaintFrame != kNoFrame) frame = std::max(frame, lastPaintFrame + paintStride());
    frame = std::max(frame, frameAt(now) + 1);
    wakeAt(std::min(gridBase + static_cast<double>(frame) * frameMs, now + kMaxWaitMs));
}

// Sets the timer for a moment of the clock. Rounded up to whole milliseconds, so
// the loop never wakes before it.
void ChimeiCtl_DX::Impl::wakeAt(double ms) {
    const double now = platform::clock().monotonicMs();
    const double wait = std::clamp(std::ceil(ms - now - 1e-6), 0.0, static_cast<double>(kMaxWaitMs));
    plannedWake = now + wait;
    timer->start(static_cast<int>(wait));
}

void ChimeiCtl_DX::Impl::paintNow() {
    shownLeft = areaLeft;
    // Painted at once: the loop is about to sleep, and a posted update would
    // cost a second wake-up.
    q->repaint();
}

void ChimeiCtl_DX::ScrollChimei() {
    const std::shared_ptr<bool> alive = d->alive;
    Impl* const s = d;
    ++s->depth;
    s->peakDepth = std::max(s->peakDepth, s->depth);

    if (!s->beginPass()) return;
    if (s->hook) {
        // Driven by a test: one turn per call of the hook, nothing waits.
        while (!s->scrollStop) {
            s->hook();
            if (!*alive) return;
            s->hookAt = platform::clock().monotonicMs();
            platform::DoEvents();
            if (!*alive) return;
            if (!s->turn()) return;
        }
    } else if (!s->scrollStop) {
        // The loop is event driven: it sleeps in an event loop of its own, so
        // every handler of the program runs meanwhile, and a timer wakes it when
        // the line must move. A nested loop must not keep the program alive, so
        // the event loop also ends when the application is told to quit.
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, [s, alive] {
            if (*alive && s->turn() && *alive) s->schedule();
        });
        s->loop = &loop;
        s->timer = &timer;
        s->schedule();
        loop.exec();
        if (!*alive) return;
        // A handler told the loop to end (it showed a name that fits) and then
        // handed it a long line before returning: the same loop scrolls that one.
        while (!s->scrollStop && s->restart) {
            s->schedule();
            loop.exec();
            if (!*alive) return;
        }
        s->loop = nullptr;
        s->timer = nullptr;
        s->plannedWake = -1.0;
        s->pauseUntil = -1.0;
        s->scrollStop = true;
    }
    s->restart = false;
    --s->depth;
    s->areaLeft = 0;
    update();
}

void ChimeiCtl_DX::advanceWhileHeld() {
    Impl* const s = d;
    if (s->depth == 0 || s->held || s->yieldingMidTurn) return;
    // On its own timer the loop runs a turn when the timer would have woken;
    // driven by the test seam (a renderer's virtual clock), at every call.
    if (!s->hook &&
        (!s->timer || (s->plannedWake >= 0.0 && platform::clock().monotonicMs() < s->plannedWake)))
        return;
    const std::shared_ptr<bool> alive = s->alive;
    s->held = true;
    const bool ok = s->turn();
    if (!*alive) return;
    s->held = false;
    if (ok && !s->hook) s->schedule();
}

void ChimeiCtl_DX::Refresh() {
    repaint();
}

QImage ChimeiCtl_DX::displayArea() const {
    return d->area.image();
}
std::size_t ChimeiCtl_DX::displayAreaBytes() const {
    return d->area.bytesHeld();
}
int ChimeiCtl_DX::displayLeft() const {
    return d->areaLeft;
}
bool ChimeiCtl_DX::isScrolling() const {
    return d->depth > 0;
}
QString ChimeiCtl_DX::currentText() const {
    return d->text;
}
void ChimeiCtl_DX::stopScrolling() {
    d->scrollStop = true;
    d->endLoop();
}
int ChimeiCtl_DX::scrollDepth() const {
    return d->depth;
}
int ChimeiCtl_DX::peakScrollDepth() const {
    return d->peakDepth;
}
double ChimeiCtl_DX::scrollPosition() const {
    return d->pos;
}
const QImage& ChimeiCtl_DX::glyphRaster() const {
    return d->raster.image();
}
const RasterState& ChimeiCtl_DX::rasterState() const {
    return d->raster.state();
}
void ChimeiCtl_DX::setScrollIterationHook(std::function<void()> hook) {
    d->hook = std::move(hook);
}
void ChimeiCtl_DX::setZoom(qreal zoom) {
    if (!(zoom > 0.0) || zoom == d->zoom) return;
    d->zoom = zoom;
    resize(qRound(kElementWidth * zoom), qRound(kElementHeight * zoom));
    update();
}
qreal ChimeiCtl_DX::zoom() const {
    return d->zoom;
}

namespace {

// Paints what the frame shows: its background, with the visible part of the
// display area over it (one pixel up). Kept in logical pixels; at a whole-number
// device pixel ratio the painter's nearest-pixel scaling keeps every dot a crisp
// square, so no smoothing may be switched on here.
void paintFrame(QPainter& p, const DotStrip& area, int areaLeft, QRgb back) {
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect element(0, 0, kElementWidth, kElementHeight);
    const QRect onFrame = QRect(areaLeft, kAreaTop, area.width(), area.height()) &
                          QRect(0, 0, kFrameWidth, std::min(kFrameHeight, kElementHeight));
    const QColor background = QColor::fromRgb(back);
    if (onFrame.isEmpty()) {
        p.fillRect(element, background);
        return;
    }
    // Only what the strip leaves uncovered gets the background: while a line
    // scrolls, that is the row below the strip and the gap after its end.
    const QRect gaps[] = {
        QRect(QPoint(0, 0), QPoint(onFrame.left() - 1, element.bottom())),
        QRect(QPoint(onFrame.right() + 1, 0), element.bottomRight()),
        QRect(QPoint(onFrame.left(), 0), QPoint(onFrame.right(), onFrame.top() - 1)),
        QRect(QPoint(onFrame.left(), onFrame.bottom() + 1), QPoint(onFrame.right(), element.bottom())),
    };
    for (const QRect& g : gaps)
        if (g.isValid()) p.fillRect(g, background);
    const QImage& part = area.render(onFrame.translated(-areaLeft, -kAreaTop));
    p.drawImage(onFrame, part, part.rect());
}

} // namespace

QImage ChimeiCtl_DX::visibleImage() const {
    QImage img(kElementWidth, kElementHeight, QImage::Format_RGB32);
    QPainter p(&img);
    paintFrame(p, d->area, d->areaLeft, platform::toRgb(d->p.BackColor));
    return img;
}

void ChimeiCtl_DX::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (d->zoom != 1.0) {
        // The gaps and the strip are laid out in logical pixels; the painter's
        // nearest-pixel scaling turns each into whole blocks of the screen.
        p.fillRect(rect(), QColor::fromRgb(platform::toRgb(d->p.BackColor)));
        p.scale(d->zoom, d->zoom);
    }
    paintFrame(p, d->area, d->areaLeft, platform::toRgb(d->p.BackColor));
}

} // namespace elements
