/*
 * Encodes pictures and sound into one container with FFmpeg. open() has to succeed before anything
 * is written; it prepares an encoder, a stream and a converter for each of the two. A picture is
 * converted to the encoder's pixel format and handed to encode(). Samples are converted into a
 * queue, from which encodeAudioFrames() cuts pieces of the encoder's size for encode(). finish()
 * comes last and empties the resampler, the queue and the encoders, since a flushed encoder takes
 * no more input. A failure leaves its text in Impl::error.
 */
#include "render/VideoWriter.h"

#include "render/RenderAudio.h"

#include <QFileInfo>
#include <QPainter>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace render {

namespace {

QString avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

} // namespace

std::optional<VideoFormat> formatFor(const QString& fileName, bool alpha, QString* whyNot) {
    // Only the part after the last dot counts, in either case: "trip.v2.MP4" is taken as mp4.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    VideoFormat f;
    f.alpha = alpha;
    if (ext == QLatin1String("mp4") || ext == QLatin1String("mkv")) {
        if (alpha) {
            if (whyNot)
                *whyNot = QStringLiteral(
                    "透過の背景は .mp4 や .mkv には書き出せません（H.264 は透明を持てません）。"
                    ".mov（ProRes 4444）か .webm（VP9）の名前にしてください。");
            return std::nullopt;
        }
        f.muxer = ext == QLatin1String("mp4") ? QStringLiteral("mp4") : QStringLiteral("matroska");
        f.videoCodec = QStringLiteral("libx264");
        f.audioCodec = QStringLiteral("aac");
    } else if (ext == QLatin1String("mov")) {
        f.muxer = QStringLiteral("mov");
        // Only the alpha case needs ProRes; without alpha .mov gets the same codecs as .mp4.
        f.videoCodec = alpha ? QStringLiteral("prores_ks") : QStringLiteral("libx264");
        f.audioCodec = QStringLiteral("aac");
    } else if (ext == QLatin1String("webm")) {
        f.muxer = QStringLiteral("webm");
        f.videoCodec = QStringLiteral("libvpx-vp9");
        f.audioCodec = QStringLiteral("libopus");
    } else {
        if (whyNot)
            *whyNot = QStringLiteral("書き出せるのは .mp4、.mkv、.mov、.webm の名前のファイルです：%1")
                          .arg(fileName);
        return std::nullopt;
    }
    return f;
}

// Owns the FFmpeg objects of one file. Each starts as null, so an open() that fails halfway can
// still be cleaned up by the destructor.
struct VideoWriter::Impl {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    // Both streams belong to fmt and are freed with it, which is why the destructor does not name
    // them.
    AVStream* vs = nullptr;
    AVStream* as = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    // Holds samples already in the encoder's format and rate, waiting to fill a whole encoder
    // frame.
    AVAudioFifo* fifo = nullptr;
    AVFrame* vframe = nullptr;
    AVFrame* aframe = nullptr;
    AVPacket* packet = nullptr;
    QSize size;
    // Counts frames, in units of 1/fps second.
    int64_t videoPts = 0;
    // Counts samples at the encoder's rate, which for Opus is not the rate of the input.
    int64_t audioPts = 0;
    // finish() relies on this: a trailer may only be written after a header.
    bool headerWritten = false;
    // True while the output file is open through avio; finish() clears it so that the destructor
    // does not close it a second time.
    bool opened = false;
    QString error;

    ~Impl() {
        // The file handle sits inside fmt, so it is closed before fmt is freed. No trailer is
        // written here: a file without finish() stays incomplete.
        if (fmt && opened && !(fmt->oformat->flags & AVFMT_NOFILE)) avio_closep(&fmt->pb);
        avformat_free_context(fmt);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        sws_freeContext(sws);
        swr_free(&swr);
        if (fifo) av_audio_fifo_free(fifo);
        av_frame_free(&vframe);
        av_frame_free(&aframe);
        av_packet_free(&packet);
    }

    // Returns false so that callers can fail and return in one statement. A code of 0 means there
    // is no FFmpeg error text to append.
    bool fail(const QString& what, int code = 0) {
        error = code ? what + QStringLiteral("：") + avError(code) : what;
        return false;
    }

    // Sends a frame (or null to flush) and writes every packet that comes out.
    bool encode(AVCodecContext* c, AVStream* s, AVFrame* frame) {
        int r = avcodec_send_frame(c, frame);
        if (r < 0) return fail(QStringLiteral("符号化できませんでした"), r);
        for (;;) {
            r = avcodec_receive_packet(c, packet);
            // EAGAIN means the encoder wants more input first, EOF that a flush has given out
            // everything. Both are a normal end, and one frame in may yield no packet or several.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return fail(QStringLiteral("符号化できませんでした"), r);
            // The muxer may have replaced the stream's time base when the header was written.
            // Frame 3 at 30 fps has the time 3 in units of 1/30 s and becomes 100 in a stream that
            // counts milliseconds.
            av_packet_rescale_ts(packet, c->time_base, s->time_base);
            packet->stream_index = s->index;
            // This call takes over the packet's data and leaves the packet blank, so the same one
            // can be used for the next round.
            r = av_interleaved_write_frame(fmt, packet);
            if (r < 0) return fail(QStringLiteral("ファイルに書けませんでした"), r);
        }
    }

    bool encodeAudioFrames(bool flush) {
        // An encoder that accepts any length reports 0; it then gets pieces of 1024.
        const int frameSize = audio->frame_size > 0 ? audio->frame_size : 1024;
        // Without flush a remainder stays queued for the next call. With frames of 1024 and 1470
        // samples coming in each time, the first call encodes one frame and keeps 446, the second
        // encodes one of 1916 and keeps 892.
        while (av_audio_fifo_size(fifo) >= frameSize || (flush && av_audio_fifo_size(fifo) > 0)) {
            const int n = std::min(frameSize, av_audio_fifo_size(fifo));
            // The encoder may still hold the last buffer, so each round takes a new one. Unref
            // also clears the fields, and the size, format and layout must be set again before the
            // buffer can be allocated.
            av_frame_unref(aframe);
            aframe->nb_samples = frameSize;
            aframe->format = audio->sample_fmt;
            av_channel_layout_copy(&aframe->ch_layout, &audio->ch_layout);
            aframe->sample_rate = audio->sample_rate;
            if (av_frame_get_buffer(aframe, 0) < 0)
                return fail(QStringLiteral("音の枠を用意できませんでした"));
            // Filled with silence first, so a short last read leaves quiet samples behind it, not
            // random memory.
            av_samples_set_silence(aframe->data, 0, frameSize, audio->ch_layout.nb_channels,
                                   audio->sample_fmt);
            if (av_audio_fifo_read(fifo, reinterpret_cast<void**>(aframe->data), n) < n)
                return fail(QStringLiteral("音を読めませんでした"));
            // A short last piece keeps its true length only if the encoder allows varying sizes.
            // Otherwise 300 samples left over go out as a full 1024, the other 724 silent.
            if (!(audio->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) || n == frameSize)
                aframe->nb_samples = frameSize;
            else
                aframe->nb_samples = n;
            aframe->pts = audioPts;
            audioPts += aframe->nb_samples;
            if (!encode(audio, as, aframe)) return false;
        }
        return true;
    }
};

VideoWriter::VideoWriter() : d(std::make_unique<Impl>()) {}
VideoWriter::~VideoWriter() = default;

// The text of the latest failure; a later success does not clear it.
QString VideoWriter::lastError() const {
    return d->error;
}

bool VideoWriter::open(const QString& path, const VideoFormat& format, QSize size, int fps, QString* error) {
    auto done = [&](bool ok) {
        if (!ok && error) *error = d->error;
        return ok;
    };
    // The encoders' own chatter stays off the progress line; their errors come back to us.
    av_log_set_level(AV_LOG_ERROR);
    // Rounded up to even: 401 becomes 402 and 400 stays. writeFrame() compares each picture with
    // this size.
    d->size = QSize(size.width() + size.width() % 2, size.height() + size.height() % 2);
    const QByteArray muxer = format.muxer.toLatin1();
    const QByteArray file = QFile::encodeName(path);
    // The container is named outright, not guessed from the path, which may be a temporary name
    // with another ending.
    int r = avformat_alloc_output_context2(&d->fmt, nullptr, muxer.constData(), file.constData());
    if (r < 0 || !d->fmt) return done(d->fail(QStringLiteral("動画の形式を用意できませんでした"), r));

    const AVCodec* vc = avcodec_find_encoder_by_name(format.videoCodec.toLatin1().constData());
    const AVCodec* ac = avcodec_find_encoder_by_name(format.audioCodec.toLatin1().constData());
    // An FFmpeg library can be built without some encoders, so a format chosen by formatFor() may
    // still fail here.
    if (!vc || !ac)
        return done(d->fail(
            QStringLiteral("符号化器 %1 / %2 がありません").arg(format.videoCodec, format.audioCodec)));

    d->vs = avformat_new_stream(d->fmt, nullptr);
    d->video = avcodec_alloc_context3(vc);
    d->video->width = d->size.width();
    d->video->height = d->size.height();
    // With one tick per frame, a frame's time stamp is simply its number.
    d->video->time_base = AVRational{1, fps};
    d->video->framerate = AVRational{fps, 1};
    // A key frame at least every two seconds, 60 frames at 30 fps, bounds how far a player must
    // decode after a seek.
    d->video->gop_size = fps * 2;
    // More threads only hold more frames in memory.
    d->video->thread_count = 8;
    AVPixelFormat pix = AV_PIX_FMT_YUV420P;
    if (format.videoCodec == QLatin1String("prores_ks")) {
        pix = AV_PIX_FMT_YUVA444P10LE;
        av_opt_set(d->video->priv_data, "profile", "4444", 0);
    } else if (format.videoCodec == QLatin1String("libvpx-vp9")) {
        pix = format.alpha ? AV_PIX_FMT_YUVA420P : AV_PIX_FMT_YUV420P;
        // The deadline and cpu-used settings trade compression for speed.
        av_opt_set(d->video->priv_data, "deadline", "realtime", 0);
        av_opt_set_int(d->video->priv_data, "cpu-used", 8, 0);
        av_opt_set_int(d->video->priv_data, "crf", 20, 0);
        // With libvpx the crf means constant quality only when the bit rate is 0; otherwise the
        // rate would act as a limit.
        d->video->bit_rate = 0;
    } else {
        // Flat colours and sharp edges: a fast preset at a low crf keeps them
        // clean and the render faster than real time at x3.
        av_opt_set(d->video->priv_data, "preset", "superfast", 0);
        av_opt_set(d->video->priv_data, "crf", "16", 0);
        av_opt_set(d->video->priv_data, "x264-params", "trellis=0", 0);
    }
    d->video->pix_fmt = pix;
    // Such containers keep the codec's headers once in the file header, not in the stream. The
    // flag has to be set before the encoder is opened.
    if (d->fmt->oformat->flags & AVFMT_GLOBALHEADER) d->video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    r = avcodec_open2(d->video, vc, nullptr);
    if (r < 0) return done(d->fail(QStringLiteral("映像の符号化器を開けませんでした"), r));
    // Copied after opening, because only then does the context hold the headers the encoder made.
    avcodec_parameters_from_context(d->vs->codecpar, d->video);
    d->vs->time_base = d->video->time_base;

    d->as = avformat_new_stream(d->fmt, nullptr);
    d->audio = avcodec_alloc_context3(ac);
    const bool opus = format.audioCodec == QLatin1String("libopus");
    // Opus does not accept 44100 Hz, so the resampler below has to change the rate as well as the
    // sample format.
    d->audio->sample_rate = opus ? 48000 : AudioRate;
    // Takes the first format the encoder lists, and planar float if it lists none.
    d->audio->sample_fmt = ac->sample_fmts ? ac->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&d->audio->ch_layout, AudioChannels);
    d->audio->bit_rate = 192000;
    d->audio->time_base = AVRational{1, d->audio->sample_rate};
    if (d->fmt->oformat->flags & AVFMT_GLOBALHEADER) d->audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    r = avcodec_open2(d->audio, ac, nullptr);
    if (r < 0) return done(d->fail(QStringLiteral("音の符号化器を開けませんでした"), r));
    avcodec_parameters_from_context(d->as->codecpar, d->audio);
    d->as->time_base = d->audio->time_base;

    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, AudioChannels);
    r = swr_alloc_set_opts2(&d->swr, &d->audio->ch_layout, d->audio->sample_fmt, d->audio->sample_rate,
                            &stereo, AV_SAMPLE_FMT_S16, AudioRate, 0, nullptr);
    if (r < 0 || swr_init(d->swr) < 0)
        return done(d->fail(QStringLiteral("音の変換を用意できませんでした"), r));
    // Room for one second to begin with; writing more makes the queue grow.
    d->fifo = av_audio_fifo_alloc(d->audio->sample_fmt, AudioChannels, d->audio->sample_rate);

    // Source and target have the same size, so only the colours are converted and no scaling
    // filter can soften the edges.
    d->sws = sws_getContext(d->size.width(), d->size.height(), AV_PIX_FMT_BGRA, d->size.width(),
                            d->size.height(), pix, SWS_POINT, nullptr, nullptr, nullptr);
    d->vframe = av_frame_alloc();
    d->vframe->format = pix;
    d->vframe->width = d->size.width();
    d->vframe->height = d->size.height();
    if (av_frame_get_buffer(d->vframe, 0) < 0)
        return done(d->fail(QStringLiteral("映像の枠を用意できませんでした")));
    d->aframe = av_frame_alloc();
    d->packet = av_packet_alloc();

    if (!(d->fmt->oformat->flags & AVFMT_NOFILE)) {
        r = avio_open(&d->fmt->pb, file.constData(), AVIO_FLAG_WRITE);
        if (r < 0) return done(d->fail(QStringLiteral("ファイルを作れませんでした：%1").arg(path), r));
        d->opened = true;
    }
    // Comes after both streams have their parameters, since the header describes them. It may also
    // change their time bases, which encode() allows for.
    r = avformat_write_header(d->fmt, nullptr);
    if (r < 0) return done(d->fail(QStringLiteral("ファイルに書けませんでした"), r));
    d->headerWritten = true;
    return done(true);
}

bool VideoWriter::writeFrame(const QImage& frame) {
    // Straight (not premultiplied) BGRA in memory, the size of the video; an
    // odd edge is repeated into the added column or row.
    // RGB32 is BGRA in memory with the alpha set: both go as they are.
    QImage bgra = frame.format() == QImage::Format_ARGB32 || frame.format() == QImage::Format_RGB32
                      ? frame
                      : frame.convertToFormat(QImage::Format_ARGB32);
    if (bgra.size() != d->size) {
        QImage padded(d->size, QImage::Format_ARGB32);
        padded.fill(Qt::transparent);
        QPainter p(&padded);
        // Source mode copies the pixels with their alpha instead of blending them onto the empty
        // picture.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, bgra);
        if (d->size.width() > bgra.width())
            p.drawImage(QRect(bgra.width(), 0, 1, bgra.height()), bgra,
                        QRect(bgra.width() - 1, 0, 1, bgra.height()));
        // Read from the padded picture, not from the original, so the column just added is
        // repeated into the corner as well.
        if (d->size.height() > bgra.height())
            p.drawImage(QRect(0, bgra.height(), d->size.width(), 1), padded,
                        QRect(0, bgra.height() - 1, d->size.width(), 1));
        p.end();
        bgra = padded;
    }
    // The encoder may still refer to the previous picture's buffer; in that case the frame gets
    // its own copy before it is overwritten.
    if (av_frame_make_writable(d->vframe) < 0) return d->fail(QStringLiteral("映像の枠を使えませんでした"));
    const uint8_t* src[] = {bgra.constBits()};
    const int stride[] = {static_cast<int>(bgra.bytesPerLine())};
    sws_scale(d->sws, src, stride, 0, d->size.height(), d->vframe->data, d->vframe->linesize);
    d->vframe->pts = d->videoPts++;
    return d->encode(d->video, d->vs, d->vframe);
}

bool VideoWriter::writeAudio(const int16_t* samples, int64_t frames) {
    if (frames <= 0) return true;
    // An upper bound that includes samples still inside the resampler. 1470 samples at 44100 Hz
    // become about 1600 at 48000 Hz.
    const int outMax = swr_get_out_samples(d->swr, static_cast<int>(frames));
    uint8_t** out = nullptr;
    if (av_samples_alloc_array_and_samples(&out, nullptr, AudioChannels, outMax, d->audio->sample_fmt, 0) < 0)
        return d->fail(QStringLiteral("音の場所を用意できませんでした"));
    const uint8_t* in[] = {reinterpret_cast<const uint8_t*>(samples)};
    const int got = swr_convert(d->swr, out, outMax, in, static_cast<int>(frames));
    bool ok = got >= 0;
    if (ok && got > 0) ok = av_audio_fifo_write(d->fifo, reinterpret_cast<void**>(out), got) == got;
    // The samples lie in one block that starts at out[0]; the array of channel pointers is a
    // second allocation and goes after it.
    av_freep(&out[0]);
    av_freep(&out);
    if (!ok) return d->fail(QStringLiteral("音を変換できませんでした"));
    // Only whole encoder frames go out here; the rest waits for more samples or for finish().
    return d->encodeAudioFrames(false);
}

bool VideoWriter::finish(QString* error) {
    auto done = [&](bool ok) {
        if (!ok && error) *error = d->error;
        return ok;
    };
    if (!d->headerWritten) return done(d->fail(QStringLiteral("ファイルが開いていません")));
    // What the resampler still holds, then the encoders' delay.
    const int outMax = swr_get_out_samples(d->swr, 0);
    if (outMax > 0) {
        uint8_t** out = nullptr;
        if (av_samples_alloc_array_and_samples(&out, nullptr, AudioChannels, outMax, d->audio->sample_fmt,
                                               0) >= 0) {
            // A null input tells the resampler to give out what it held back for its filter.
            const int got = swr_convert(d->swr, out, outMax, nullptr, 0);
            if (got > 0) av_audio_fifo_write(d->fifo, reinterpret_cast<void**>(out), got);
            av_freep(&out[0]);
            av_freep(&out);
        }
    }
    // The queue has to be emptied before the null frame ends the audio encoder. The first step
    // that fails skips the others and leaves its text in error.
    if (!d->encodeAudioFrames(true) || !d->encode(d->audio, d->as, nullptr) ||
        !d->encode(d->video, d->vs, nullptr))
        return done(false);
    // Written after the last packet and while the file is still open, since it completes the
    // container's index and lengths.
    const int r = av_write_trailer(d->fmt);
    if (r < 0) return done(d->fail(QStringLiteral("ファイルを閉じられませんでした"), r));
    if (d->opened) {
        avio_closep(&d->fmt->pb);
        d->opened = false;
    }
    return done(true);
}

} // namespace render
