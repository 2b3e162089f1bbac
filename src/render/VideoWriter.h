#pragma once
// Writes frames and sound into a video file with FFmpeg's libraries. The
// container and codecs follow the file's extension:
//   .mp4, .mkv   H.264 (yuv420p) with AAC
//   .mov         H.264 with AAC; with alpha ProRes 4444 with AAC
//   .webm        VP9 with Opus; with alpha VP9 with its alpha plane
// H.264 and VP9 need even sizes: an odd width or height gets one more column
// or row of the frame's last one.
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace render {

struct VideoFormat {
    QString muxer;      // libavformat's name
    QString videoCodec; // libavcodec's encoder name
    QString audioCodec;
    bool alpha = false;
};

// The format for a file name, or a message saying why there is none.
std::optional<VideoFormat> formatFor(const QString& fileName, bool alpha, QString* whyNot);

class VideoWriter {
  public:
    VideoWriter();
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // Opens path for writing in format. False with a message on failure.
    bool open(const QString& path, const VideoFormat& format, QSize size, int fps, QString* error);
    // One frame (any QImage format; drawn onto the frame's size).
    bool writeFrame(const QImage& frame);
    // Interleaved 16-bit stereo at 44.1 kHz.
    bool writeAudio(const int16_t* samples, int64_t frames);
    // Flushes the encoders and ends the file.
    bool finish(QString* error);
    QString lastError() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace render
