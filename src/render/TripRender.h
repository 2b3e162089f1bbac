#pragma once
// Renders a recorded trip to a video file: the program runs offscreen on the
// render's clock, the trip is replayed through the console's own handlers,
// and each frame is what the panel shows at its time, drawn by the panel
// itself (never taken from a screen). The sound is the mix of the chimes and
// the speech the trip sets off, laid where they start. The file appears only
// whole: it is written under a temporary name beside it and renamed at the
// end; a cancelled or failed render leaves nothing.
#include <QColor>
#include <QImage>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

namespace render {

enum class Background { Face, Black, Green, Transparent };

struct RenderOptions {
    QString tripPath;
    QString outPath;
    double scale = 1.0; // 1, 1.5, 2, 3
    int fps = 30;       // 30 or 60
    Background background = Background::Face;
};

// How long the video runs on after the trip's last action, so its effect shows.
constexpr int TailMs = 1000;

// The colour a background puts where the panel picture would be; nothing for
// the picture itself.
std::optional<QColor> backdropFor(Background b);

// Reads the command line's words after --render: TRIP OUT [--scale S] [--fps
// F] [--background B]. Empty with a message when they are not right.
std::optional<RenderOptions> parseRenderArguments(const QStringList& words, QString* message);

struct RenderProgress {
    int framesDone = 0;
    int framesTotal = 0; // as far as known: the trip's length and the tail
};

class TripRender {
  public:
    // The program's settings and view are read from where the running program
    // keeps them (the services' location) and left as they are.
    explicit TripRender(RenderOptions options);

    // Renders; false with message() on failure or when cancelled.
    bool run();
    const QString& message() const { return message_; }

    // Called after every frame written.
    std::function<void(const RenderProgress&)> onProgress;
    // Each frame as written (for tests), with its index.
    std::function<void(int index, const QImage& frame)> onFrame;
    // Set from anywhere (a signal handler, a dialog's button) to stop the render.
    std::atomic<bool>* cancel = nullptr;

  private:
    RenderOptions o_;
    QString message_;
};

} // namespace render
