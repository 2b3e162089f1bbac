#pragma once
// Plays a trip file back: each action at its recorded time, through the same
// controls and handlers a click uses, so chimes, speech and the display come
// as they came when it was recorded. Times are taken from the clock seam, so
// a test drives a replay with its fake clock.
#include "model/TripFile.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

class QLabel;

namespace windows {

// The file picker's filter for trip files: the recorder writes .txt, a
// timetable ride is written as .trip; both are the same format.
QString tripFileFilter();

class Program;
class Options;
class frmCtl;

// Whether the route (as entered) has a fare data file in the fare folder.
bool routeHasFareData(const Options& options, const QString& route);

// Works the console control the action names, as the operator's click would:
// a disabled control does nothing. A reset takes the recorded route and
// section, whatever the entry shows.
void performTripAction(frmCtl& console, const model::TripAction& action);

class TripPlayer : public QObject {
    Q_OBJECT
  public:
    static constexpr int CountdownFrom = 3;
    static constexpr int CountdownStepMs = 1000;

    explicit TripPlayer(Program& program);
    ~TripPlayer() override;

    // Asks for a trip file (starting in the recordings' folder) and plays it,
    // with the countdown when the operator chose it.
    void choose();
    // Reads the file and plays it. A file that cannot be played is refused
    // whole, before anything is played, with a message naming its line; the
    // result is then false.
    bool play(const QString& path, bool countdown);
    // Checks and plays a trip already read.
    bool play(const model::Trip& trip, bool countdown, const QString& name = QString());
    void stop();
    // Counting down or playing, with actions still to come.
    bool active() const { return active_; }
    // The number on show while counting down (3, 2, 1), else 0.
    int countdownShown() const { return countdownShown_; }

    // When each action began, against when it was due, in milliseconds since
    // the trip's start (after the countdown).
    struct Timing {
        int64_t dueMs = 0;
        double startedMs = 0.0;
        int line = 0;
        double lateMs() const { return startedMs - static_cast<double>(dueMs); }
    };
    const std::vector<Timing>& timings() const { return timings_; }

    // Test seam: while set, the player does not wait on a timer for the next
    // action's time. It calls the hook with the clock time due (the hook moves
    // the fake clock there) once the actions before have returned, as the
    // program would be idle in between; an action still running holds the
    // next back unless a long stop name scrolls, when the next one runs inside
    // it, as a click would.
    void setWaitHook(std::function<void(double clockMs)> hook) { hook_ = std::move(hook); }
    // After each action's handler has returned, with the action's index.
    std::function<void(size_t)> onActionDone;
    // The countdown's numbers as they show (3, 2, 1), then 0 as the trip starts.
    std::function<void(int)> onCountdown;
    // When a replay starts or ends.
    std::function<void()> onStateChanged;

  private:
    struct Step {
        double atMs;   // since the replay started
        int countdown; // 3, 2, 1, or 0 for the trip's start; -1 for an action
        size_t entry;  // the action's index
    };
    void arm();
    void fire();
    void showCountdown(int n);
    void finish();
    Program& program_;
    model::Trip trip_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    double startMs_ = 0.0;
    double tripStartMs_ = 0.0;
    bool active_ = false;
    int countdownShown_ = 0;
    int depth_ = 0;
    unsigned generation_ = 0;
    QTimer timer_;
    std::vector<Timing> timings_;
    std::function<void(double)> hook_;
    QLabel* countdownView_ = nullptr;
};

} // namespace windows
