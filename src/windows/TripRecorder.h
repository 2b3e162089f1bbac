#pragma once
// Records the operator's actions into a trip file as they happen: each line is
// written and flushed at once, so a recording survives the program's end,
// however it ends, up to its last action.
#include "model/TripFile.h"

#include <QString>
#include <functional>
#include <memory>

class QFile;

namespace windows {

class Program;

class TripRecorder {
  public:
    explicit TripRecorder(Program& program);
    ~TripRecorder();
    TripRecorder(const TripRecorder&) = delete;
    TripRecorder& operator=(const TripRecorder&) = delete;

    // Starts a recording into a new file in tripsFolder() named after the
    // date and time. Says why and returns false when no file can be made.
    bool start();
    // Starts a recording into the file at path (a new file; an existing one is
    // replaced).
    bool startTo(const QString& path);
    // Ends the recording and closes its file; tells the operator where the
    // file is when tell is set.
    void stop(bool tell = true);
    bool recording() const { return file_ != nullptr; }
    // The file being (or last) recorded.
    const QString& path() const { return path_; }

    // One operator action, at the clock's time now.
    void note(const model::TripAction& action);

    // Where recordings go: the folder "trips" beside the settings file.
    QString tripsFolder() const;

    // Called when recording starts or stops.
    std::function<void()> onStateChanged;

  private:
    bool writeLine(const QString& line);
    void fail(const QString& why);
    Program& program_;
    std::unique_ptr<QFile> file_;
    QString path_;
    double startMs_ = 0.0;
};

} // namespace windows
