// The backlight: which picture each state shows with automatic and individual
// assignment, what a missing or unusable user picture does, and the label
// colour that changes whatever happened to the picture.
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "model/PictureFile.h"
#include "windows/mdlIniIoEx.h"

#include <QBuffer>

using namespace testing_support;

namespace {

// The format has to be passed by name, because a buffer has no file suffix for the writer to go
// by. The bytes gather in the local array through the buffer, so no file is touched; put() writes
// them out when a test needs one.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// RGB32 carries no transparency, so a pixel read back has full alpha and can be compared directly
// with qRgb().
QImage filled(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A one-pixel GIF: header, screen with a two-colour table, one image, trailer.
const QByteArray kGif = QByteArray::fromHex("474946383961"              // GIF89a
                                            "0100 0100 80 00 00"        // 1 x 1, a table of two colours
                                            "000000 ffffff"             // black, white
                                            "2c 0000 0000 0100 0100 00" // the image, 1 x 1
                                            "02 02 4401 00"             // its data
                                            "3b");

// A bitmap header that claims 30000 x 30000 pixels of 24 bits.
QByteArray hugeBitmapHeader() {
    // Numbers are stored low byte first: 30 75 00 00 is 0x7530, or 30000, given once for the width
    // and once for the height. At 3 bytes a pixel that claims 2.7 billion bytes, and not one of
    // them follows the header.
    QByteArray b =
        QByteArray::fromHex("424d000000000000000036000000280000003075000030750000010018000000000000"
                            "00000000000000000000000000000000000000");
    return b;
}

} // namespace

// Drives the backlight the way a user does: put() makes the picture files, userPictures() stores
// the choice in the options, and press() switches the state on the console. Storing alone leaves
// the panel as it is, so a test changes the options first and then presses a state to see the
// effect in panel().picture() and labelColour().
class Backlight : public ProgramTest {
  protected:
    // The check on opening is an EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value. The file is flushed and closed when f goes out of scope, so it is complete
    // by the time the caller uses the path.
    QString put(const QString& name, const QByteArray& bytes) {
        const QString path = services->dir.path() + QStringLiteral("/") + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Individual assignment with a user picture for every state.
    void userPictures(const QString& off, const QString& on1, const QString& on2) {
        // Option3_1 leaves automatic assignment; the next three choose the user's picture for OFF,
        // ON1 and ON2 in turn. A test that wants the built-in panel for one state selects the
        // opposite button afterwards and stores again.
        control<platform::OptionButton>(opt(), "Option3_1")->setValue(true);
        control<platform::OptionButton>(opt(), "Option3_6")->setValue(true);
        control<platform::OptionButton>(opt(), "Option3_2")->setValue(true);
        control<platform::OptionButton>(opt(), "Option3_5")->setValue(true);
        // The number at the end of each text box name is the state that press() takes: 0 is OFF, 1
        // is ON1 and 2 is ON2.
        control<platform::TextBox>(opt(), "txtSelectPanel_0")->setText(off);
        control<platform::TextBox>(opt(), "txtSelectPanel_1")->setText(on1);
        control<platform::TextBox>(opt(), "txtSelectPanel_2")->setText(on2);
        opt().store();
    }
    // Clicks the real button, so the state changes through the console's own click handling and
    // not by a direct call.
    void press(int state) {
        control<platform::OptionButton>(ctl(), "Option4", static_cast<size_t>(state))->button()->click();
    }
    QColor labelColour() {
        return control<platform::Label>(panel(), "lblSeiriNum_12")->palette().color(QPalette::WindowText);
    }
    static QString samples() { return QStringLiteral(FIXTURES_DIR "/../../samples/panels/"); }
};

TEST_F(Backlight, AutomaticAssignmentShowsTheBuiltInPanelWhateverTheUserChose) {
    const QString red = put("red.bmp", encoded(filled(621, 319, Qt::red), "bmp"));
    userPictures(red, red, red);
    // Goes back to automatic while the three red paths stay filled in, so a red panel below would
    // mean that the paths were still being used.
    control<platform::OptionButton>(opt(), "Option3_0")->setValue(true);
    control<platform::CommandButton>(opt(), "Command5_1")->setFaceColor(0x00FF00);
    opt().store();
    // State 1 comes last because the colour set through Command5_1 belongs to it, and
    // labelColour() is read after the loop.
    for (int state : {1, 2, 0, 1}) {
        press(state);
        EXPECT_EQ(ctl().backlightState(), state);
        EXPECT_EQ(panel().picture(), panel().imgRes[static_cast<size_t>(state)]) << state;
    }
    EXPECT_EQ(labelColour(), QColor(0, 0xFF, 0));
    EXPECT_TRUE(services->messages.shown.empty());
}

TEST_F(Backlight, TheSampleFacesMakeOffAndOnLookDifferent) {
    userPictures(samples() + "day.jpg", samples() + "night.jpg", QString());
    control<platform::OptionButton>(opt(), "Option3_4")->setValue(true); // ON2 keeps the built-in panel
    opt().store();
    press(1);
    // Kept as a copy, since the next press replaces the panel's picture.
    const QImage night = panel().picture();
    press(0);
    const QImage day = panel().picture();
    press(2);
    EXPECT_TRUE(services->messages.shown.empty());
    EXPECT_EQ(night.size(), QSize(621, 319));
    EXPECT_EQ(day.size(), QSize(621, 319));
    EXPECT_NE(night, day);
    EXPECT_EQ(panel().picture(), panel().imgRes[2]);
    // The night face is dark blue where the day face is slate; the strips
    // under the ticket numbers are black on both.
    EXPECT_LT(qGray(night.pixel(300, 160)), qGray(day.pixel(300, 160)));
    // The limit of 0x10 instead of zero allows for JPEG compression, which need not give back an
    // exact black.
    for (const QImage* face : {&night, &day})
        EXPECT_LT(qGray(face->pixel(windows::ticketLabelRect(15).center())), 0x10);
}

TEST_F(Backlight, AMissingUserPictureKeepsThePanelAndChangesOnlyTheColour) {
    const QString blue = put("blue.jpg", encoded(filled(621, 319, Qt::blue), "jpg"));
    userPictures(blue, services->dir.path() + "/gone.jpg", blue);
    // OFF is shown first so that the panel holds the blue picture. If ON1 then fell back to its
    // built-in panel, the comparison with the kept image would fail.
    press(0);
    const QImage shown = panel().picture();
    // Colours are given with red in the low byte, so 0x0000FF is pure red and not blue.
    control<platform::CommandButton>(opt(), "Command5_1")->setFaceColor(0x0000FF);
    opt().store();
    press(1);
    EXPECT_EQ(panel().picture(), shown);
    EXPECT_EQ(labelColour(), QColor(0xFF, 0, 0));
    EXPECT_TRUE(services->messages.shown.empty());
    // An empty path names no file either.
    control<platform::TextBox>(opt(), "txtSelectPanel_1")->clear();
    opt().store();
    press(1);
    EXPECT_TRUE(services->messages.shown.empty());
}

TEST_F(Backlight, AnUnusablePictureIsReportedAndTheColourStillChanges) {
    const QImage small = filled(100, 50, Qt::green);
    const QByteArray bmp = encoded(small, "bmp"), jpg = encoded(small, "jpg"), png = encoded(small, "png");
    // The number is the error code expected in the message: 481 for contents that are not a usable
    // picture, 7 for a size that is refused, 57 for a failed read.
    struct Case {
        const char* what;
        QString path;
        int number;
    };
    // The cuts leave the start of each file intact, so its kind is still recognised and only its
    // completeness fails. The GIF has 35 bytes; without the last 4 it ends on a length byte
    // promising 2 bytes of data that never come. /proc/self/mem looks like an ordinary file and
    // opens, but reading from its start fails.
    const Case cases[] = {
        {"a text file", put("notes.bmp", "not a picture at all\n"), 481},
        {"an empty file", put("empty.jpg", QByteArray()), 481},
        {"a PNG under another name", put("png.bmp", png), 481},
        {"a cut-off bitmap", put("cut.bmp", bmp.left(bmp.size() / 2)), 481},
        {"a cut-off JPEG", put("cut.jpg", jpg.left(jpg.size() * 7 / 10)), 481},
        {"a cut-off GIF", put("cut.gif", kGif.left(kGif.size() - 4)), 481},
        {"a bitmap too large to hold", put("huge.bmp", hugeBitmapHeader()), 7},
        {"a file that cannot be read", QStringLiteral("/proc/self/mem"), 57},
    };
    const QString fine = put("fine.bmp", bmp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        userPictures(fine, c.path, fine);
        // Shows the good picture through OFF, so each case starts from a known panel and the press
        // of ON1 is a real change of state.
        press(0);
        const QImage before = panel().picture();
        services->messages.shown.clear();
        control<platform::CommandButton>(opt(), "Command5_1")->setFaceColor(0x112233);
        opt().store();
        press(1);
        // Fatal on purpose: the next line takes the first message, which must exist.
        ASSERT_EQ(services->messages.shown.size(), 1u);
        const platform::MessageRequest& m = services->messages.shown[0];
        EXPECT_EQ(m.text, QStringLiteral("エラーです。\r\n\r\nエラーコード：") + QString::number(c.number) +
                              windows::describePanelPictureError(c.number));
        EXPECT_EQ(m.title, QStringLiteral("エラー"));
        EXPECT_EQ(m.flags, platform::mb::Critical);
        EXPECT_EQ(panel().picture(), before);
        // Red is the low byte: 0x112233 gives red 0x33, green 0x22 and blue 0x11.
        EXPECT_EQ(labelColour(), QColor(0x33, 0x22, 0x11));
    }
}

TEST_F(Backlight, EachErrorNumberHasItsDescription) {
    const QString internal = QStringLiteral(
        "　内部的なエラーです。テルサノへ報告してください。エラー場所：frmCtl.Option4_Click()");
    const QString missing = QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
    const QString device = QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
    const QString invalid = QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
    // Numbers outside the three groups, such as 380, 6 and 0, have no description, so a message
    // for them would end with the number itself.
    const std::pair<int, QString> table[] = {
        {7, internal}, {28, internal}, {51, internal}, {53, missing},    {75, missing},  {76, missing},
        {57, device},  {68, device},   {481, invalid}, {380, QString()}, {6, QString()}, {0, QString()}};
    for (const auto& [number, text] : table)
        EXPECT_EQ(windows::describePanelPictureError(number), text) << number;
}

TEST_F(Backlight, APictureIsDrawnFromTheTopLeftAtItsOwnSize) {
    // The green column at x = 619 is a position mark: scaling or centring the 800-pixel picture
    // would move it, and the check of that pixel would fail.
    QImage large = filled(800, 400, Qt::blue);
    for (int y = 0; y < 400; ++y)
        large.setPixel(619, y, qRgb(0, 0xFF, 0));
    const QString smallPath = put("small.bmp", encoded(filled(100, 50, Qt::red), "bmp"));
    const QString largePath = put("large.bmp", encoded(large, "bmp"));
    userPictures(smallPath, largePath, put("one.gif", kGif));

    press(0);
    // grab() renders the window, so these checks cover the painting, while picture() only returns
    // the image that is held.
    QImage shot = panel().grab().toImage();
    EXPECT_EQ(shot.pixel(50, 25), qRgb(0xFF, 0, 0));
    // Beyond the picture the window's own grey.
    const QRgb grey = panel().palette().color(QPalette::Window).rgb();
    EXPECT_EQ(shot.pixel(300, 110), grey);
    EXPECT_EQ(shot.pixel(610, 5), grey);

    press(1);
    shot = panel().grab().toImage();
    EXPECT_EQ(shot.pixel(5, 5), qRgb(0, 0, 0xFF));
    EXPECT_EQ(shot.pixel(619, 5), qRgb(0, 0xFF, 0));
    EXPECT_EQ(shot.pixel(610, 310), qRgb(0, 0, 0xFF));
    EXPECT_EQ(panel().picture().size(), QSize(800, 400));

    press(2); // a GIF loads too
    EXPECT_EQ(panel().picture().size(), QSize(1, 1));
    EXPECT_TRUE(services->messages.shown.empty());
}

TEST_F(Backlight, OkReappliesTheCurrentStateOnly) {
    const QString red = put("red.bmp", encoded(filled(621, 319, Qt::red), "bmp"));
    // ON1 is lit before the options change, so the red picture can only arrive by being reapplied
    // to a state that is already on.
    press(1);
    userPictures(QString(), red, QString());
    // OFF and ON2 go back to their built-in panels; only ON1 keeps the user's picture.
    control<platform::OptionButton>(opt(), "Option3_7")->setValue(true);
    control<platform::OptionButton>(opt(), "Option3_4")->setValue(true);
    opt().store();
    // Storing has not touched the panel; it takes Command4_Click() to show the new choice.
    EXPECT_EQ(panel().picture(), panel().imgRes[1]);
    opt().Command4_Click();
    EXPECT_EQ(panel().picture().pixel(5, 5), qRgb(0xFF, 0, 0));
    press(0);
    EXPECT_EQ(panel().picture(), panel().imgRes[0]);
}

TEST(PictureFile, KindsAndCompletenessFromTheBytes) {
    // An odd width makes bitmap rows need padding: 37 pixels of 3 bytes are 111, filled up to 112.
    // A bitmap short of only its last byte therefore still has every pixel, which is why the cuts
    // below stop before that length.
    const QImage image = filled(37, 11, Qt::yellow);
    const QByteArray bmp = encoded(image, "bmp"), jpg = encoded(image, "jpg");
    EXPECT_EQ(model::pictureKind(bmp), model::PictureKind::Bitmap);
    EXPECT_EQ(model::pictureKind(jpg), model::PictureKind::Jpeg);
    EXPECT_EQ(model::pictureKind(kGif), model::PictureKind::Gif);
    EXPECT_EQ(model::pictureKind(encoded(image, "png")), model::PictureKind::Other);
    for (const QByteArray* whole : {&bmp, &jpg, &kGif}) {
        SCOPED_TRACE(whole->left(3).toStdString());
        EXPECT_TRUE(model::pictureComplete(*whole));
        // Cut anywhere, a picture is incomplete (a bitmap's extra padding aside).
        for (qsizetype n = 0; n < whole->size() - 1; n += 7)
            EXPECT_FALSE(model::pictureComplete(whole->left(n))) << n << " of " << whole->size();
        // Bytes after the end do not matter.
        EXPECT_TRUE(model::pictureComplete(*whole + QByteArray(9, 'x')));
    }
    EXPECT_FALSE(model::pictureComplete(hugeBitmapHeader()));
    // The size from the header alone.
    EXPECT_EQ(model::declaredPictureSize(bmp), QSize(37, 11));
    EXPECT_EQ(model::declaredPictureSize(jpg), QSize(37, 11));
    EXPECT_EQ(model::declaredPictureSize(kGif), QSize(1, 1));
    EXPECT_EQ(model::declaredPictureSize(hugeBitmapHeader()), QSize(30000, 30000));
    // The first 20 bytes hold the start marker (2) and the JFIF segment (18), so the cut falls
    // before the frame header that gives the size.
    EXPECT_FALSE(model::declaredPictureSize(jpg.left(20)).isValid());
    EXPECT_FALSE(model::declaredPictureSize(QByteArray("text")).isValid());
}

TEST_F(Backlight, ALoadedFileRefreshesThePictureAndAnUnusableOneDoesNotStopTheLoad) {
    const QString red = put("red.bmp", encoded(filled(621, 319, Qt::red), "bmp"));
    const QString bad = put("bad.jpg", "nonsense");
    for (const QString& picture : {red, bad}) {
        SCOPED_TRACE(picture.toStdString());
        userPictures(picture, QString(), QString());
        // An unrelated setting used as a marker: finding it again after the restart shows that an
        // unusable picture did not cut the loading short.
        control<platform::TextBox>(opt(), "Text2_1")->setText(QStringLiteral("/announce"));
        opt().store();
        program->ini().SaveSettings();
        // The old program is destroyed before the new one is made, so what the new one shows can
        // only come from the saved settings. Its messages are cleared in between, leaving just
        // those of the start.
        program.reset();
        services->messages.shown.clear();
        program = std::make_unique<windows::Program>();
        program->start();
        EXPECT_EQ(control<platform::TextBox>(opt(), "Text2_1")->text(), QStringLiteral("/announce"));
        if (picture == red) {
            // No state is pressed here: the started program already shows the OFF picture.
            EXPECT_EQ(panel().picture().pixel(5, 5), qRgb(0xFF, 0, 0));
            EXPECT_TRUE(services->messages.shown.empty());
        } else {
            // Reported by the backlight, once when the options are restored and
            // once when they are applied; the load itself goes on to the end.
            ASSERT_EQ(services->messages.shown.size(), 2u);
            EXPECT_TRUE(services->messages.shown[0].text.contains("481"));
            // The choice of a user picture for OFF survives although the file is unusable.
            EXPECT_TRUE(control<platform::OptionButton>(opt(), "Option3_6")->value());
        }
    }
}
