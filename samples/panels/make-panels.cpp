// Draws the sample panel pictures: the built-in face repainted as it looks by
// day with the backlight off (day.jpg) and lit at night (night.jpg). The
// elements' windows are left as they are (the elements cover them), the
// ticket-number strips stay black so the light label colours read on them.
// Usage: sample-panels OUTPUT_FOLDER
#include "windows/Form1.h"
#include "windows/PanelPicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Look {
    QColor bezelTop, bezelBottom; // the rim around the face
    QColor faceTop, faceBottom;   // the face, top to bottom
    QColor print;                 // the printing
    int glow;                     // halo radius of the printing, 0 for none
};

QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

bool isCream(QRgb p) {
    return qRed(p) >= 0xB0 && qRed(p) >= qBlue(p) + 0x10;
}

// A box blur of a 0..1 mask, run twice for a softer halo.
std::vector<float> blurred(std::vector<float> m, int w, int h, int r) {
    std::vector<float> t(m.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = -r; k <= r; ++k)
                    s += m[static_cast<size_t>(y * w + std::clamp(x + k, 0, w - 1))];
                t[static_cast<size_t>(y * w + x)] = s / static_cast<float>(2 * r + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = -r; k <= r; ++k)
                    s += t[static_cast<size_t>(std::clamp(y + k, 0, h - 1) * w + x)];
                m[static_cast<size_t>(y * w + x)] = s / static_cast<float>(2 * r + 1);
            }
    }
    return m;
}

QImage repaint(const QImage& face, const Look& look) {
    const int w = face.width(), h = face.height();
    // What the elements cover keeps the built-in face.
    std::vector<QRect> kept = {QRect(122, 24, 432, 56), QRect(472, 94, 34, 26), QRect(513, 94, 34, 26)};
    for (int c = 1; c <= 30; ++c)
        kept.push_back(windows::fareCellRect(c));
    auto isKept = [&kept](int x, int y) {
        return std::any_of(kept.begin(), kept.end(), [x, y](const QRect& r) { return r.contains(x, y); });
    };

    std::vector<float> ink(static_cast<size_t>(w * h), 0.0f);
    QImage out(face.size(), QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const double down = static_cast<double>(y) / (h - 1);
        const QColor bezel = mix(look.bezelTop, look.bezelBottom, down);
        const QColor ground = mix(look.faceTop, look.faceBottom, down);
        for (int x = 0; x < w; ++x) {
            const QRgb p = face.pixel(x, y);
            if (isKept(x, y)) {
                out.setPixel(x, y, p);
                continue;
            }
            if (isCream(p)) {
                out.setPixel(x, y, bezel.rgb());
                continue;
            }
            // Dark face to white print, with the smoothed edges in between.
            const double t = (qGray(p) - 0x28) / double(0xE8 - 0x28);
            ink[static_cast<size_t>(y * w + x)] = static_cast<float>(std::clamp(t, 0.0, 1.0));
            out.setPixel(x, y, mix(ground, look.print, t).rgb());
        }
    }
    if (look.glow > 0) {
        const std::vector<float> halo = blurred(ink, w, h, look.glow);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float a = halo[static_cast<size_t>(y * w + x)] * 0.55f;
                if (a <= 0.0f || isKept(x, y) || isCream(face.pixel(x, y))) continue;
                out.setPixel(x, y, mix(QColor(out.pixel(x, y)), look.print, a).rgb());
            }
    }
    // The ticket-number strips stay black under the labels.
    QPainter painter(&out);
    for (int c = 1; c <= 30; ++c)
        painter.fillRect(windows::ticketLabelRect(c), Qt::black);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample-panels OUTPUT_FOLDER\n");
        return 2;
    }
    const QImage face = windows::BuiltInPanelPicture();
    const Look day{QColor(0xD9, 0xDE, 0xE4), QColor(0xB4, 0xBB, 0xC4), QColor(0x34, 0x3E, 0x4A),
                   QColor(0x22, 0x29, 0x33), QColor(0xF4, 0xF6, 0xF8), 0};
    const Look night{QColor(0x2A, 0x2C, 0x34), QColor(0x1C, 0x1D, 0x22), QColor(0x06, 0x10, 0x2C),
                     QColor(0x02, 0x06, 0x16), QColor(0xFF, 0xC8, 0x5A), 3};
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const bool ok = repaint(face, day).save(dir.filePath(QStringLiteral("day.jpg")), "JPEG", 92) &&
                    repaint(face, night).save(dir.filePath(QStringLiteral("night.jpg")), "JPEG", 92);
    return ok ? 0 : 1;
}
