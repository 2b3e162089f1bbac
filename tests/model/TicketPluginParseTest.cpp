/*
 * Checks how TicketPlugin turns a plugin file into a result: good texts must yield the expected
 * info, layout, remarks and companies, and damaged ones an error with a line number and a Japanese
 * reason. The parse tests build their bytes in memory, largely through withPlugin, while load runs
 * on the sample files and on paths in a temporary directory. parsed unwraps a result for the value
 * checks; the refusal tests look at r.error directly. References taken from a result point into
 * it, so each test keeps the result in a variable of its own.
 */
#include "model/TicketPlugin.h"
#include "platform/core/Cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using model::TicketPlugin;

namespace {

// FIXTURES_DIR is joined to the path by literal concatenation, so the build has to define it as a
// quoted string. The samples are found by going up two directories from there.
QString samplePath(const char* name) {
    return QStringLiteral(FIXTURES_DIR "/../../samples/plugins/") + QLatin1String(name);
}

// The signature and a 100 x 40 ticket: what follows starts at line 5.
QByteArray withPlugin(const QString& rest) {
    return (QStringLiteral("TICKET-PLUGIN 1\n[plugin]\nwidth = 100\nheight = 40\n") + rest).toUtf8();
}

// The reference returned points into r, so r must outlive its use. When the file was refused, the
// check fails with the error text and the empty static plugin is returned, which lets the test run
// on without reading an empty optional.
const TicketPlugin& parsed(const model::TicketPluginResult& r) {
    EXPECT_TRUE(r.ok()) << r.error.text().toStdString();
    static const TicketPlugin none;
    return r.plugin ? *r.plugin : none;
}

} // namespace

// Goes through load, so the way from disk to parsed values is covered as well. The two samples
// differ on purpose in what they print: time, route and barcode are 0 in the plain one and 1 in
// the full one.
TEST(TicketPluginParse, SamplesTellTheirCapabilities) {
    const auto plain = TicketPlugin::load(samplePath("plain.4SP"));
    const model::PluginInfo& p = parsed(plain).info;
    EXPECT_EQ(p.PreviewWidth, 220);
    EXPECT_EQ(p.PreviewHeight, 93);
    EXPECT_EQ(p.PrintsDate, 1);
    EXPECT_EQ(p.PrintsTime, 0);
    EXPECT_EQ(p.PrintsRoute, 0);
    EXPECT_EQ(p.PrintsStopName, 1);
    EXPECT_EQ(p.PrintsBarcode, 0);
    EXPECT_EQ(p.BarcodeCount, 0);
    EXPECT_EQ(p.CompanyCount, 0);
    // Only the beginning is compared, so the sample's remarks may go on after it.
    EXPECT_TRUE(parsed(plain).remarks.startsWith(QStringLiteral("番号・乗車停留所名・乗車日を印字する")));

    const auto full = TicketPlugin::load(samplePath("full.4SP"));
    const model::PluginInfo& f = parsed(full).info;
    EXPECT_EQ(f.PrintsDate, 1);
    EXPECT_EQ(f.PrintsTime, 1);
    EXPECT_EQ(f.PrintsRoute, 1);
    EXPECT_EQ(f.PrintsStopName, 1);
    EXPECT_EQ(f.PrintsBarcode, 1);
    EXPECT_EQ(f.BarcodeCount, 1);
    EXPECT_EQ(f.RouteMax, 999);
    EXPECT_EQ(f.BarcodeScheme, model::RouteScheme);
    EXPECT_EQ(f.StopFrom, 1);
    EXPECT_EQ(f.StopTo, 99);
    // The count has to agree with the list of names compared next.
    EXPECT_EQ(f.CompanyCount, 3);
    EXPECT_EQ(parsed(full).companies,
              QStringList({QStringLiteral("みどり交通"), QStringLiteral("みどり観光バス"),
                           QStringLiteral("緑ヶ丘市営バス")}));
}

// Nothing follows width and height, so these are the values a plugin gets for keys and sections it
// leaves out. A plugin that relies on them reads differently as soon as a default changes.
TEST(TicketPluginParse, DefaultsOfAShortPlugin) {
    const auto r = TicketPlugin::parse(withPlugin(QString()));
    const TicketPlugin& p = parsed(r);
    EXPECT_EQ(p.info.FormatVersion, 1);
    EXPECT_EQ(p.info.PrintsDate, 0);
    EXPECT_EQ(p.info.BarcodeScheme, model::SerialScheme);
    EXPECT_EQ(p.info.RouteMax, 999);
    EXPECT_EQ(p.info.StopFrom, 1);
    EXPECT_EQ(p.info.StopTo, 99);
    EXPECT_EQ(p.layout.background, 0x00FFFFFFu);
    EXPECT_EQ(p.layout.borderWidth, 0);
    EXPECT_TRUE(p.layout.items.empty());
    EXPECT_TRUE(p.remarks.isEmpty());
}

// Key names and words are read without regard to case: "X = 4" and "align = RIGHT" count like
// their lower-case forms. The colours are written as 0x00BBGGRR, so the fill 0x0000FF is pure red;
// the leading zeros may be left out, as in 0x123456.
TEST(TicketPluginParse, ItemsKeepTheirOrderAndValues) {
    const auto r = TicketPlugin::parse(withPlugin(QStringLiteral(
        "[ticket]\nbackground = 0x00E6F5FF\nborder = 2\nborder-color = 0x123456\n"
        "[box]\nx = 1\ny = 2\nwidth = 30\nheight = 20\nfill = 0x0000FF\nline = 0\n"
        "[text]\nX = 4\ny = 5\nwidth = 90\nheight = 30\ncontent = 券{{{ticket:3}}}\nface = ＭＳ 明朝\n"
        "size = 20\nweight = bold\nalign = RIGHT\nvalign = bottom\ncolor = 0x00FF00\n")));
    const TicketPlugin& p = parsed(r);
    EXPECT_EQ(p.layout.background, 0x00E6F5FFu);
    EXPECT_EQ(p.layout.borderWidth, 2);
    EXPECT_EQ(p.layout.borderColor, 0x123456u);
    // Fatal, since the lines below index both items.
    ASSERT_EQ(p.layout.items.size(), 2u);
    // The layout holds box and text in one list, in file order. std::get throws if the item is of
    // the other kind, so a swapped order fails here.
    const auto& box = std::get<model::TicketBox>(p.layout.items[0]);
    EXPECT_EQ(box.fill, std::optional<uint32_t>(0x0000FF));
    EXPECT_EQ(box.lineWidth, 0);
    const auto& text = std::get<model::TicketText>(p.layout.items[1]);
    EXPECT_EQ(text.box.x, 4);
    EXPECT_EQ(text.box.height, 30);
    EXPECT_EQ(text.face, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(text.size, 20);
    // The word bold is stored as the number 700, on the same scale as a weight given in digits.
    EXPECT_EQ(text.weight, 700);
    EXPECT_EQ(text.align, model::HAlign::Right);
    EXPECT_EQ(text.valign, model::VAlign::Bottom);
    EXPECT_EQ(text.color, 0x00FF00u);
    // A doubled brace stands for one literal brace. In 券{{{ticket:3}}} the first two give "{",
    // which joins the text before it, {ticket:3} becomes a field padded to 3 digits, and the last
    // two give "}". That makes three parts.
    ASSERT_EQ(text.content.size(), 3u);
    EXPECT_EQ(text.content[0].literal, QStringLiteral("券{"));
    EXPECT_EQ(text.content[1].field, model::Field::Ticket);
    EXPECT_EQ(text.content[1].pad, 3);
    EXPECT_EQ(text.content[2].literal, QStringLiteral("}"));
}

// A number sign starts a comment among the companies but is ordinary text in the remarks, where it
// must survive even on the first line. Blank lines and outer spaces around company names are
// dropped.
TEST(TicketPluginParse, RemarksKeepTheirLinesAndCompaniesSkipComments) {
    const auto r = TicketPlugin::parse(withPlugin(QStringLiteral("[remarks]\n\n"
                                                                 "# 先頭の # も特記事項のうち  \n"
                                                                 "\n"
                                                                 "  二行目 [注意]\n"
                                                                 "\n\n"
                                                                 "[companies]\n"
                                                                 "# 並び順が一覧の順\n"
                                                                 "  甲バス  \n"
                                                                 "\n"
                                                                 "乙交通\n")));
    const TicketPlugin& p = parsed(r);
    // Blank lines before and after the remarks go, the one in the middle stays. Spaces at the end
    // of a line are cut, the indent of the second line is kept, and [注意] opens no section because
    // other text stands before it on the line.
    EXPECT_EQ(p.remarks, QStringLiteral("# 先頭の # も特記事項のうち\n\n  二行目 [注意]"));
    EXPECT_EQ(p.companies, QStringList({QStringLiteral("甲バス"), QStringLiteral("乙交通")}));
    EXPECT_EQ(p.info.CompanyCount, 2);
}

// One text goes in as UTF-8, as UTF-8 with a byte order mark and as code page 932, and must come
// out the same. 髙, ①, ㈱ and the wave dash ～ are chosen because plain Shift_JIS tables lack them or
// map them differently. The text also has a comment above the signature and Windows line ends,
// none of which may show up in the values.
TEST(TicketPluginParse, CodePage932AndUtf8ReadAlike) {
    const QString text =
        QStringLiteral("# 整理券\r\nTICKET-PLUGIN 1\r\n[plugin]\r\nwidth = 100\r\nheight = 40\r\n"
                       "[remarks]\r\n髙島屋前～①番のりば\r\n[companies]\r\n㈱みどり交通\r\n");
    const auto utf8 = TicketPlugin::parse(text.toUtf8());
    const auto bom = TicketPlugin::parse(QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    const auto cp932 = TicketPlugin::parse(platform::Cp932::encode(text));
    // Pointers are used so that the loop does not copy the results.
    for (const auto* r : {&utf8, &bom, &cp932}) {
        const TicketPlugin& p = parsed(*r);
        EXPECT_EQ(p.remarks, QStringLiteral("髙島屋前～①番のりば"));
        EXPECT_EQ(p.companies, QStringList(QStringLiteral("㈱みどり交通")));
    }
}

// One refused file: a label for the failure output, the bytes given to parse, the line the error
// must name and a fragment its message must contain.
struct BadFile {
    const char* what;
    QByteArray bytes;
    int line; // 0: the file as a whole
    QString says;
};

TEST(TicketPluginParse, DamagedFilesAreRefusedWithTheirReason) {
    const QString text = QStringLiteral("[text]\nx = 0\ny = 0\nwidth = 10\nheight = 10\n"); // lines 5-9
    const QString barcode = QStringLiteral("[barcode]\nx = 0\ny = 0\nwidth = 100\nheight = 10\n");
    const std::vector<BadFile> cases = {
        {"empty", "", 0, QStringLiteral("空のファイル")},
        {"comments only", "# TICKET-PLUGIN 1\n\n", 0, QStringLiteral("空のファイル")},
        {"a picture", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), 2,
         QStringLiteral("制御文字（U+001A）")},
        {"another text file", "[plugin]\nwidth = 100\n", 1, QStringLiteral("整理券プラグインではありません")},
        {"signature without version", "TICKET-PLUGIN\n", 1, QStringLiteral("整理券プラグインではありません")},
        {"a later version", "TICKET-PLUGIN 2\n", 1, QStringLiteral("この版（2）")},
        {"bytes of neither encoding", withPlugin("[remarks]\n") + "\x81\x7F\n", 0,
         QStringLiteral("文字として読めない")},
        {"BOM but not UTF-8", "\xEF\xBB\xBFTICKET-PLUGIN 1\n\x82\xA0\n", 0,
         QStringLiteral("UTF-8 として読めない")},
        {"a NUL byte", withPlugin(QString()) + QByteArray("x = 1\0\n", 7), 5,
         QStringLiteral("制御文字（U+0000）")},
        {"a line too long", withPlugin(QString(1001, QLatin1Char('#'))), 5, QStringLiteral("行が長すぎます")},
        {"too many lines", withPlugin(QString(4000, QLatin1Char('\n'))), 0, QStringLiteral("行が多すぎます")},
        {"too big", withPlugin(QString(70000, QLatin1Char(' '))), 0,
         QStringLiteral("ファイルが大きすぎます")},
        {"unknown section", withPlugin("[picture]\n"), 5, QStringLiteral("不明な節「[picture]」")},
        {"two [plugin]", withPlugin("[plugin]\n"), 5, QStringLiteral("節「[plugin]」が二つあります")},
        {"two [ticket]", withPlugin("[ticket]\n[ticket]\n"), 6,
         QStringLiteral("節「[ticket]」が二つあります")},
        {"line before any section", "TICKET-PLUGIN 1\nwidth = 100\n", 2,
         QStringLiteral("節（[plugin] など）の外")},
        {"no equals sign", withPlugin("date yes\n"), 5, QStringLiteral("「キー = 値」の形ではありません")},
        {"no key", withPlugin("= yes\n"), 5, QStringLiteral("「キー = 値」の形ではありません")},
        {"misspelt key", withPlugin("widht = 100\n"), 5, QStringLiteral("不明なキー「widht」")},
        {"key of another section", withPlugin("content = {ticket}\n"), 5,
         QStringLiteral("不明なキー「content」")},
        {"key twice", withPlugin("date = yes\nDATE = no\n"), 6, QStringLiteral("キー「date」が二度")},
        {"no [plugin]", "TICKET-PLUGIN 1\n[remarks]\nなし\n", 0,
         QStringLiteral("節「[plugin]」がありません")},
        {"no width", "TICKET-PLUGIN 1\n[plugin]\nheight = 40\n", 2,
         QStringLiteral("キー「width」がありません")},
        {"width with a unit", "TICKET-PLUGIN 1\n[plugin]\nwidth = 220px\n", 3,
         QStringLiteral("整数ではありません")},
        {"huge width", "TICKET-PLUGIN 1\n[plugin]\nwidth = 100000\nheight = 40\n", 3,
         QStringLiteral("16～600 の範囲にありません")},
        {"yes or no", withPlugin("date = maybe\n"), 5, QStringLiteral("yes か no")},
        {"scheme", withPlugin("barcode-scheme = random\n"), 5, QStringLiteral("serial, route")},
        {"stops backwards", withPlugin("stop-from = 50\nstop-to = 10\n"), 6, QStringLiteral("より大きく")},
        {"route-max 0", withPlugin("route-max = 0\n"), 5, QStringLiteral("1～99999")},
        {"direction 2", withPlugin("direction = 2\n"), 5, QStringLiteral("0～1")},
        {"barcodes promised", withPlugin("barcode = yes\n"), 5,
         QStringLiteral("節「[barcode]」がありません")},
        {"colour as #RRGGBB", withPlugin("[ticket]\nbackground = #FFFFFF\n"), 6,
         QStringLiteral("0x00BBGGRR")},
        {"colour too big", withPlugin("[ticket]\nborder-color = 0x01000000\n"), 6,
         QStringLiteral("0x00BBGGRR")},
        {"text without content", withPlugin(text), 5, QStringLiteral("キー「content」がありません")},
        {"empty content", withPlugin(text + "content =\n"), 10, QStringLiteral("「content」が空です")},
        {"content too long", withPlugin(text + "content = " + QString(201, QLatin1Char('x')) + "\n"), 10,
         QStringLiteral("長すぎます（200 文字まで）")},
        {"unknown placeholder", withPlugin(text + "content = {tiket}\n"), 10,
         QStringLiteral("不明な差し込み「{tiket}」")},
        {"open brace", withPlugin(text + "content = {ticket\n"), 10, QStringLiteral("「{」が閉じていません")},
        {"stray brace", withPlugin(text + "content = a}b\n"), 10,
         QStringLiteral("「}」に対応する「{」がありません")},
        {"digits on a name", withPlugin(text + "content = {stop:3}\n"), 10,
         QStringLiteral("桁数を付けられません")},
        {"zero digits", withPlugin(text + "content = {ticket:0}\n"), 10, QStringLiteral("桁数は 1～10")},
        {"eleven digits", withPlugin(text + "content = {ticket:11}\n"), 10, QStringLiteral("桁数は 1～10")},
        {"unknown weight", withPlugin(text + "content = 1\nweight = heavy\n"), 11,
         QStringLiteral("normal、bold")},
        {"weight out of range", withPlugin(text + "content = 1\nweight = 1000\n"), 11,
         QStringLiteral("100～900")},
        {"tiny text", withPlugin(text + "content = 1\nsize = 2\n"), 11, QStringLiteral("4～300")},
        {"align", withPlugin(text + "content = 1\nalign = justify\n"), 11,
         QStringLiteral("left, center, right")},
        {"empty face", withPlugin(text + "content = 1\nface =\n"), 11, QStringLiteral("書体名")},
        {"item off the ticket", withPlugin("[text]\nx = 95\ny = 0\nwidth = 10\nheight = 10\ncontent = 1\n"),
         5, QStringLiteral("券面（100×40）からはみ出しています")},
        {"zero-width item", withPlugin("[box]\nx = 0\ny = 0\nwidth = 0\nheight = 10\n"), 8,
         QStringLiteral("1～600")},
        {"letters in a barcode", withPlugin(barcode + "content = 12X\n"), 10,
         QStringLiteral("バーコードに使えない文字「X」")},
        {"start letter inside the data", withPlugin(barcode + "content = 1A2\n"), 10,
         QStringLiteral("バーコードに使えない文字「A」")},
        {"stop name in a barcode", withPlugin(barcode + "content = {stop}\n"), 10,
         QStringLiteral("「{stop}」はバーコードには使えません")},
        {"start E", withPlugin(barcode + "content = 1\nstart = E\n"), 11, QStringLiteral("A、B、C、D")},
        {"ratio beyond 3", withPlugin(barcode + "content = 1\nratio = 3.5\n"), 11, QStringLiteral("2～3")},
        {"narrow 9", withPlugin(barcode + "content = 1\nnarrow = 9\n"), 11, QStringLiteral("1～8")},
        {"fill word", withPlugin("[box]\nx = 0\ny = 0\nwidth = 1\nheight = 1\nfill = red\n"), 10,
         QStringLiteral("0x00BBGGRR")},
        {"too many texts", withPlugin(QStringLiteral("[text]\n").repeated(65)), 5 + 64,
         QStringLiteral("64 個まで")},
        {"too many barcodes", withPlugin(QStringLiteral("[barcode]\n").repeated(9)), 5 + 8,
         QStringLiteral("8 個まで")},
        {"too many companies",
         withPlugin(QStringLiteral("[companies]\n") + QStringLiteral("社\n").repeated(33)), 6 + 32,
         QStringLiteral("32 社まで")},
        {"company name too long",
         withPlugin(QStringLiteral("[companies]\n") + QString(41, QChar(0x793E)) + "\n"), 6,
         QStringLiteral("40 文字まで")},
        {"remarks too long",
         withPlugin(QStringLiteral("[remarks]\n") + (QString(100, QChar(0x6CE8)) + "\n").repeated(41)), 5,
         QStringLiteral("4000 文字まで")},
    };
    for (const BadFile& c : cases) {
        const auto r = TicketPlugin::parse(c.bytes);
        // The checks in this loop do not abort, so one wrong case does not hide those after it;
        // the label tells them apart.
        EXPECT_FALSE(r.ok()) << c.what;
        // A refused file must not leave a half-filled plugin behind.
        EXPECT_FALSE(r.plugin.has_value()) << c.what;
        EXPECT_EQ(r.error.line, c.line) << c.what << ": " << r.error.text().toStdString();
        // Only a fragment is compared, which leaves the wording around it free to change.
        EXPECT_TRUE(r.error.message.contains(c.says))
            << c.what << ": " << r.error.text().toStdString() << " / expected " << c.says.toStdString();
    }
}

TEST(TicketPluginParse, ReasonNamesTheLine) {
    const auto r = TicketPlugin::parse(withPlugin("date = maybe\n"));
    EXPECT_EQ(r.error.text(), QStringLiteral("5行目: 「date」の値は yes か no で書きます"));
    const auto whole = TicketPlugin::parse("");
    EXPECT_FALSE(whole.error.text().contains(QStringLiteral("行目")));
}

// Covers refusals that depend on the path or on the file's size. They are told apart by their
// messages; no line is checked.
TEST(TicketPluginLoad, FilesThatCannotBeReadAsPlugins) {
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.4SP"));
    {
        // The inner block ends the life of this QFile, which flushes and closes it, so load sees
        // the full size.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(withPlugin(QString()));
        // Adding the whole limit to a text that is not empty puts the file over it, whatever the
        // limit's value is.
        f.write(QByteArray(model::limits::FileBytes, ' '));
    }
    // In order: an empty path, a missing file, a directory, a device and an oversized file. The
    // directory and the device must give the same reason.
    const struct {
        QString path;
        QString says;
    } cases[] = {
        {QString(), QStringLiteral("指定されていません")},
        {dir.filePath(QStringLiteral("missing.4SP")), QStringLiteral("見つかりません")},
        {dir.path(), QStringLiteral("普通のファイルではありません")},
        // A device that never ends is not read at all.
        {QStringLiteral("/dev/zero"), QStringLiteral("普通のファイルではありません")},
        {big, QStringLiteral("ファイルが大きすぎます")},
    };
    for (const auto& c : cases) {
        const auto r = TicketPlugin::load(c.path);
        EXPECT_FALSE(r.ok()) << c.path.toStdString();
        EXPECT_TRUE(r.error.message.contains(c.says))
            << c.path.toStdString() << ": " << r.error.text().toStdString();
    }
}
