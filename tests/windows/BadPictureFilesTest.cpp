// Damaged, huge and false panel pictures, through the backlight buttons: each
// one gives its numbered message, the panel keeps the picture it showed, and
// the ticket-number colour of the new state is applied all the same. Names
// that are not files at all leave the panel as it is without a word.
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "windows/frmCtl.h"

#include <fstream>
#include <sys/stat.h>

using namespace testing_support;

namespace {

QByteArray be32(uint32_t v) {
    QByteArray b;
    for (int i = 3; i >= 0; --i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
}
QByteArray le16(int v) {
    return QByteArray(1, static_cast<char>(v & 0xFF)) + QByteArray(1, static_cast<char>((v >> 8) & 0xFF));
}

uint32_t crc32(const QByteArray& data) {
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : data) {
        c ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A PNG's signature and header chunk for a 30000 x 30000 true-colour picture.
QByteArray hugePngHeader() {
    const QByteArray ihdr =
        QByteArray("IHDR") + be32(30000) + be32(30000) + QByteArray::fromHex("0802000000");
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + be32(13) + ihdr + be32(crc32(ihdr));
}

// A whole GIF: screen w x h, one image of iw x ih with a little data, trailer.
QByteArray gif(int w, int h, int iw, int ih) {
    return QByteArray("GIF89a") + le16(w) + le16(h) + QByteArray::fromHex("800000") +
           QByteArray::fromHex("000000ffffff") + QByteArray::fromHex("2c00000000") + le16(iw) + le16(ih) +
           QByteArray::fromHex("00") + QByteArray::fromHex("0202440100") + QByteArray::fromHex("3b");
}

// A JPEG whose frame header says w x h, with a scan and its end marker.
QByteArray jpeg(int w, int h) {
    return QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000") +
           QByteArray::fromHex("ffc0000b08") +
           be32(static_cast<uint32_t>(h) << 16 | static_cast<uint32_t>(w)) + QByteArray::fromHex("01011100") +
           QByteArray::fromHex("ffda0008010100003f00") + QByteArray::fromHex("00ffd9");
}

// A bitmap header (the 40-byte information header) that claims w x h of 24 bits.
QByteArray bitmapHeader(int32_t w, int32_t h) {
    auto le32 = [](uint32_t v) {
        QByteArray b;
        for (int i = 0; i < 4; ++i)
            b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        return b;
    };
    return QByteArray("BM") + le32(0) + le32(0) + le32(54) + le32(40) + le32(static_cast<uint32_t>(w)) +
           le32(static_cast<uint32_t>(h)) + le16(1) + le16(24) + le32(0) + le32(0) + le32(0) + le32(0) +
           le32(0) + le32(0);
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

class BadPictureFiles : public ProgramTest {
  protected:
    QString put(const QString& name, const QByteArray& bytes) {
        const QString path = services->dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The user's own picture for ON1; OFF keeps the built-in one.
    void userPictureOn1(const QString& path) {
        control<platform::OptionButton>(opt(), "Option3_1")->setValue(true);
        control<platform::OptionButton>(opt(), "Option3_7")->setValue(true);
        control<platform::OptionButton>(opt(), "Option3_2")->setValue(true);
        control<platform::TextBox>(opt(), "txtSelectPanel_1")->setText(path);
        opt().store();
    }
    void press(int state) {
        control<platform::OptionButton>(ctl(), "Option4", static_cast<size_t>(state))->button()->click();
    }
    QColor labelColour() {
        return control<platform::Label>(panel(), "lblSeiriNum_7")->palette().color(QPalette::WindowText);
    }
};

TEST_F(BadPictureFiles, EachIsReportedAndThePanelKeepsItsPicture) {
    const QString internal = windows::describePanelPictureError(7);
    struct Case {
        const char* what;
        QByteArray bytes;
        int number;
    } cases[] = {
        {"a 30000 x 30000 PNG header", hugePngHeader(), 481},
        {"a 30000 x 30000 bitmap header", bitmapHeader(30000, 30000), 7},
        {"a bitmap of negative width", bitmapHeader(-30000, 30000), 7},
        {"a bitmap of no pixels", bitmapHeader(0, 0), 481},
        {"a 30000 x 30000 GIF", gif(30000, 30000, 1, 1), 7},
        {"a 30000 x 30000 JPEG", jpeg(30000, 30000), 7},
        {"a JPEG without pixel data", jpeg(4, 4), 481},
        {"a GIF that ends before its trailer", gif(2, 2, 2, 2).chopped(1), 481},
        {"a GIF cut inside its colour table", gif(2, 2, 2, 2).left(16), 481},
        {"a bitmap header and no pixels", bitmapHeader(64, 64), 481},
        {"a bitmap header cut short", bitmapHeader(64, 64).left(20), 481},
        {"a JPEG start and nothing else", QByteArray::fromHex("ffd8ff"), 481},
        {"a text under a picture's name", "BM is not enough", 481},
        {"an empty file", QByteArray(), 481},
    };
    press(0);
    const QImage shown = panel().picture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        userPictureOn1(put(QStringLiteral("bad.bmp"), c.bytes));
        control<platform::CommandButton>(opt(), "Command5_1")->setFaceColor(0x332211);
        opt().store();
        services->messages.shown.clear();
        const long before = residentKb();
        press(1);
        // Refused before any pixel was made: no memory the size of the claim.
        EXPECT_LT(residentKb() - before, 64 * 1024);
        ASSERT_EQ(services->messages.shown.size(), 1u);
        const platform::MessageRequest& m = services->messages.shown[0];
        EXPECT_EQ(m.text.toStdString(),
                  (QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(c.number) +
                   windows::describePanelPictureError(c.number))
                      .toStdString());
        EXPECT_EQ(m.title, QStringLiteral("エラー"));
        EXPECT_EQ(m.flags, platform::mb::Critical);
        EXPECT_EQ(panel().picture(), shown);
        EXPECT_EQ(labelColour(), QColor(0x11, 0x22, 0x33));
        press(0);
    }
    // A file larger than any panel picture is refused unread.
    {
        const QString big = put(QStringLiteral("big.bmp"), bitmapHeader(64, 64));
        QFile f(big);
        ASSERT_TRUE(f.resize(64LL * 1024 * 1024 + 1)); // sparse
        userPictureOn1(big);
        services->messages.shown.clear();
        press(1);
        ASSERT_EQ(services->messages.shown.size(), 1u);
        EXPECT_TRUE(services->messages.shown[0].text.startsWith(
            QStringLiteral("エラーです。\r\n\r\nエラーコード：7")));
        EXPECT_EQ(panel().picture(), shown);
        press(0);
    }
    // A small whole picture still loads after all that.
    userPictureOn1(put(QStringLiteral("good.gif"), gif(2, 2, 2, 2)));
    services->messages.shown.clear();
    press(1);
    EXPECT_TRUE(services->messages.shown.empty());
    EXPECT_EQ(panel().picture().size(), QSize(2, 2));
}

TEST_F(BadPictureFiles, NamesThatAreNotFilesLeaveThePanelSilently) {
    const QString fifo = services->dir.filePath(QStringLiteral("pipe.bmp"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = services->dir.filePath(QStringLiteral("zero.bmp"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = services->dir.filePath(QStringLiteral("folder.bmp"));
    ASSERT_TRUE(QDir().mkdir(folder));
    press(0);
    const QImage shown = panel().picture();
    for (const QString& path : {fifo, zero, folder, services->dir.filePath(QStringLiteral("gone.bmp"))}) {
        SCOPED_TRACE(path.toStdString());
        userPictureOn1(path);
        control<platform::CommandButton>(opt(), "Command5_1")->setFaceColor(0x010203);
        opt().store();
        services->messages.shown.clear();
        press(1);
        EXPECT_TRUE(services->messages.shown.empty());
        EXPECT_EQ(panel().picture(), shown);
        EXPECT_EQ(labelColour(), QColor(0x03, 0x02, 0x01));
        press(0);
    }
}
TEST_F(BadPictureFiles, AGifImageLargerThanItsScreenIsCutToTheScreen) {
    // The screen says how large the picture is; an image claiming more is cut
    // to it rather than allocated at its own size.
    for (const auto& [screen, image] :
         {std::pair{QSize(1, 1), QSize(30000, 30000)}, std::pair{QSize(30000, 1), QSize(1, 30000)},
          std::pair{QSize(2, 2), QSize(65535, 65535)}}) {
        SCOPED_TRACE(image.width());
        userPictureOn1(put(QStringLiteral("wide.gif"),
                           gif(screen.width(), screen.height(), image.width(), image.height())));
        services->messages.shown.clear();
        const long before = residentKb();
        press(1);
        EXPECT_LT(residentKb() - before, 64 * 1024);
        EXPECT_TRUE(services->messages.shown.empty());
        EXPECT_EQ(panel().picture().size(), screen);
        press(0);
    }
}
