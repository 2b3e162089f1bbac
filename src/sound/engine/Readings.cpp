/*
 * Turns Japanese text into a form in which numbers, counters, Latin words and set phrases are
 * spelled out in kana. foldWidth brings full-width and half-width characters to one form;
 * pretranslate needs this because it matches ASCII digits and letters, '-' and '~'. pretranslate
 * walks the text once from left to right: the caller's table and readingTable are tried first,
 * then kanji numbers, digits and Latin words, and what matches nothing is copied unchanged. For a
 * number with a counter, withCounter joins the result of integerReading to the counter by the
 * ending that endingOf finds. The counter, phrase and word tables are built on first use and never
 * changed.
 */
#include "sound/engine/Readings.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>

namespace sound {

namespace {

// Indexed by the digit, as are Tens, Hundreds and Thousands; entry 0 is empty so that a zero in
// that place adds no sound. withCounter and dayReading cut the last digit's sound off by length,
// two characters for ヨン and ナナ and three for キュウ, so a new spelling here needs new lengths there.
const std::array<QString, 10> Ones = {QString(),
                                      QStringLiteral("イチ"),
                                      QStringLiteral("ニ"),
                                      QStringLiteral("サン"),
                                      QStringLiteral("ヨン"),
                                      QStringLiteral("ゴ"),
                                      QStringLiteral("ロク"),
                                      QStringLiteral("ナナ"),
                                      QStringLiteral("ハチ"),
                                      QStringLiteral("キュウ")};
// For digits named one after another, so zero has a name here, unlike in Ones.
const std::array<QString, 10> DigitNames = {
    QStringLiteral("ゼロ"), QStringLiteral("イチ"),  QStringLiteral("ニ"),   QStringLiteral("サン"),
    QStringLiteral("ヨン"), QStringLiteral("ゴ"),    QStringLiteral("ロク"), QStringLiteral("ナナ"),
    QStringLiteral("ハチ"), QStringLiteral("キュウ")};
const std::array<QString, 10> Tens = {QString(),
                                      QStringLiteral("ジュウ"),
                                      QStringLiteral("ニジュウ"),
                                      QStringLiteral("サンジュウ"),
                                      QStringLiteral("ヨンジュウ"),
                                      QStringLiteral("ゴジュウ"),
                                      QStringLiteral("ロクジュウ"),
                                      QStringLiteral("ナナジュウ"),
                                      QStringLiteral("ハチジュウ"),
                                      QStringLiteral("キュウジュウ")};
// Sound changes inside a number are stored whole (サンビャク, ロッピャク, ハッピャク), so groupReading needs no
// rule for them. Thousands does the same with サンゼン and ハッセン.
const std::array<QString, 10> Hundreds = {QString(),
                                          QStringLiteral("ヒャク"),
                                          QStringLiteral("ニヒャク"),
                                          QStringLiteral("サンビャク"),
                                          QStringLiteral("ヨンヒャク"),
                                          QStringLiteral("ゴヒャク"),
                                          QStringLiteral("ロッピャク"),
                                          QStringLiteral("ナナヒャク"),
                                          QStringLiteral("ハッピャク"),
                                          QStringLiteral("キュウヒャク")};
const std::array<QString, 10> Thousands = {QString(),
                                           QStringLiteral("セン"),
                                           QStringLiteral("ニセン"),
                                           QStringLiteral("サンゼン"),
                                           QStringLiteral("ヨンセン"),
                                           QStringLiteral("ゴセン"),
                                           QStringLiteral("ロクセン"),
                                           QStringLiteral("ナナセン"),
                                           QStringLiteral("ハッセン"),
                                           QStringLiteral("キュウセン")};
// Indexed by the group of four digits, counted from the right: 0 has no unit, 1 is 10^4, 2 is 10^8
// and 3 is 10^12. Four entries cover 16 digits, the limit integerReading checks before it uses
// this table.
const std::array<QString, 4> GroupUnits = {QString(), QStringLiteral("マン"), QStringLiteral("オク"),
                                           QStringLiteral("チョウ")};

// ASCII digits only, unlike QChar::isDigit, which also accepts the digits of other scripts.
// digitByDigit uses the distance from '0' as an index, so nothing outside 0 to 9 may pass.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool isUpper(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
bool isLower(QChar c) {
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

// The last sound clipped into a small ッ: イチ -> イッ, ロク -> ロッ, ハチ -> ハッ,
// ジュウ -> ジュッ, ヒャク -> ヒャッ.
QString geminate(QString reading) {
    // One character is enough, because the readings clipped here end in a single kana such as チ, ク
    // or ウ: サンビャク becomes サンビャッ. The caller decides whether clipping applies; an empty reading
    // would come back as a bare ッ.
    reading.chop(1);
    return reading + QStringLiteral("ッ");
}

// Each character must be an ASCII digit, as the index is not checked. Zeros are spoken, so 0120
// gives ゼロイチニゼロ.
QString digitByDigit(const QString& digits) {
    QString out;
    for (QChar c : digits)
        out += DigitNames[static_cast<std::size_t>(c.unicode() - '0')];
    return out;
}

// 1..9999
QString groupReading(int n, bool hasUnit) {
    // Joins the four places from the left. 365 splits into 0, 3, 6 and 5 and gives サンビャクロクジュウゴ. A
    // value above 9999 would index past the end of Thousands.
    QString out;
    const int th = n / 1000, hu = n / 100 % 10, te = n / 10 % 10, on = n % 10;
    // 1000 before a unit: イッセンマン.
    out += (th == 1 && hasUnit) ? QStringLiteral("イッセン") : Thousands[static_cast<std::size_t>(th)];
    out += Hundreds[static_cast<std::size_t>(hu)];
    out += Tens[static_cast<std::size_t>(te)];
    out += Ones[static_cast<std::size_t>(on)];
    return out;
}

// How a number's reading ends, for the counters' sound changes.
enum class Ending { Zero, One, Three, Four, Six, Seven, Eight, Nine, Ten, Hundred, N, Other };

// Classifies a number by the last place that is spoken. 21 gives One, 20 gives Ten, 300 gives
// Hundred, and 3000 (サンゼン) or 10000 (イチマン) gives N. A last digit of 2 or 5 gives Other, since no
// ending rule depends on it.
Ending endingOf(const QString& digits) {
    const QString d = digits;
    if (d.toLongLong() == 0) return Ending::Zero;
    // The last four digits are enough: when they are all zero, the reading ends in the unit word
    // of a higher group, whatever digits stand before it. 10000 leaves 0 here and falls through to
    // N.
    const int n = d.right(4).toInt();
    switch (n % 10) {
    case 1:
        return Ending::One;
    case 3:
        return Ending::Three;
    case 4:
        return Ending::Four;
    case 6:
        return Ending::Six;
    case 7:
        return Ending::Seven;
    case 8:
        return Ending::Eight;
    case 9:
        return Ending::Nine;
    case 0:
        break;
    default:
        return Ending::Other;
    }
    // Reached only when the last digit is 0, so the next place that is not zero decides: 110 ends
    // in ジュウ, 100 in ヒャク.
    if (n / 10 % 10) return Ending::Ten;
    if (n / 100 % 10) return Ending::Hundred;
    return Ending::N; // セン, ゼン, マン, オク... all end in ン except オク and チョウ, rare before counters
}

// These endings can clip; whether they do is up to the counter, through geminated and sixPlain in
// withCounter. numberReading has a shorter list of its own without Six, since 6.5 is ロクテンゴ.
bool geminates(Ending e) {
    return e == Ending::One || e == Ending::Six || e == Ending::Eight || e == Ending::Ten ||
           e == Ending::Hundred;
}

// A counter and how the number before it changes it.
struct Counter {
    // Compared with the text right behind the number, in the form foldWidth leaves, so % and km
    // are ASCII here.
    QString text;
    // Also the form used after a decimal, where the counter takes no sound change: 1.5本 is
    // イッテンゴホン.
    QString plain;
    QString geminated;         // after イッ, ロッ, ハッ, ジュッ, ヒャッ; empty: no clipping
    QString afterN;            // after サン and a final ン (セン, マン); empty: plain
    QString afterFour;         // after ヨン; empty: plain
    // Each replaces only the sound of the last digit, so 14時 is ジュウヨジ. They are tested before the
    // ending rules, so a counter with four set never gets to afterFour.
    QString four, seven, nine; // the number's own 4, 7, 9 before this counter; empty: unchanged
    // Matched on the whole value, not the last digit: 1人 is ヒトリ, but 11人 is ジュウイチニン.
    QString one, two;          // the whole number 1 or 2 with the counter; empty: regular
    bool sixPlain = false;     // 6 keeps ロク before it (ロクチョーメ), though 1, 8, 10 clip
    bool latin = false;        // a unit in Latin letters: no letter may follow it
};

const std::vector<Counter>& counters() {
    // Built once and left unchanged, which lets counterAt hand out pointers into it. The braces
    // fill the fields of Counter by position, so a field added anywhere but at the end would shift
    // the values in the rows.
    static const std::vector<Counter> table = [] {
        std::vector<Counter> t;
        auto add = [&t](Counter c) { t.push_back(std::move(c)); };
        add({QStringLiteral("円"), QStringLiteral("エン"), {}, {}, {}, QStringLiteral("ヨ"), {}, {}, {}, {}});
        add({QStringLiteral("時"),
             QStringLiteral("ジ"),
             {},
             {},
             {},
             QStringLiteral("ヨ"),
             QStringLiteral("シチ"),
             QStringLiteral("ク"),
             {},
             {}});
        // Before 間 the counter and 間 are one word (ジカン, フンカン), not 時 and a lone 間.
        add({QStringLiteral("時間"),
             QStringLiteral("ジカン"),
             {},
             {},
             {},
             QStringLiteral("ヨ"),
             {},
             QStringLiteral("ク"),
             {},
             {}});
        // 1分間 is イップンカン, 3分間 サンプンカン and 4分間 ヨンプンカン, by geminated, afterN and afterFour in turn.
        // 2分間 matches none of them and stays ニフンカン.
        add({QStringLiteral("分間"),
             QStringLiteral("フンカン"),
             QStringLiteral("プンカン"),
             QStringLiteral("プンカン"),
             QStringLiteral("プンカン"),
             {},
             {},
             {},
             {},
             {}});
        add({QStringLiteral("分"),
             QStringLiteral("フン"),
             QStringLiteral("プン"),
             QStringLiteral("プン"),
             QStringLiteral("プン"),
             {},
             {},
             {},
             {},
             {}});
        // 1本 takes ポン and 3本 takes ボン; afterN also covers 1000本, センボン. afterFour is empty, so 4本
        // is ヨンホン.
        add({QStringLiteral("本"),
             QStringLiteral("ホン"),
             QStringLiteral("ポン"),
             QStringLiteral("ボン"),
             {},
             {},
             {},
             {},
             {},
             {}});
        // geminated has to be set even where the counter itself keeps its sound: it makes 1回 イッカイ,
        // where an empty entry would give イチカイ.
        add({QStringLiteral("回"),
             QStringLiteral("カイ"),
             QStringLiteral("カイ"),
             {},
             {},
             {},
             {},
             {},
             {},
             {}});
        // Unlike 回, this one is voiced after three: 3階 is サンガイ, 3回 is サンカイ.
        add({QStringLiteral("階"),
             QStringLiteral("カイ"),
             QStringLiteral("カイ"),
             QStringLiteral("ガイ"),
             {},
             {},
             {},
             {},
             {},
             {}});
        add({QStringLiteral("個"), QStringLiteral("コ"), QStringLiteral("コ"), {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("人"),
             QStringLiteral("ニン"),
             {},
             {},
             {},
             QStringLiteral("ヨ"),
             {},
             {},
             QStringLiteral("ヒトリ"),
             QStringLiteral("フタリ")});
        add({QStringLiteral("月"),
             QStringLiteral("ガツ"),
             {},
             {},
             {},
             QStringLiteral("シ"),
             QStringLiteral("シチ"),
             QStringLiteral("ク"),
             {},
             {}});
        // Counters of stops, platforms, lines and addresses.
        add({QStringLiteral("丁目"),
             QStringLiteral("チョーメ"),
             QStringLiteral("チョーメ"),
             {},
             {},
             {},
             {},
             {},
             {},
             {},
             true});
        // The longer counters that begin with 番 or 号 need rows of their own. With 番 alone, 3番線
        // would become サンバン and leave 線 behind in the text.
        add({QStringLiteral("番"), QStringLiteral("バン"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("番線"), QStringLiteral("バンセン"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("番のりば"), QStringLiteral("バンノリバ"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("番乗り場"), QStringLiteral("バンノリバ"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("番目"), QStringLiteral("バンメ"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("番系統"), QStringLiteral("バンケートー"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("号"), QStringLiteral("ゴー"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("号車"), QStringLiteral("ゴーシャ"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("号線"), QStringLiteral("ゴーセン"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("系統"), QStringLiteral("ケートー"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("名"), QStringLiteral("メイ"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("枚"), QStringLiteral("マイ"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("区"), QStringLiteral("ク"), QStringLiteral("ク"), {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("条"),
             QStringLiteral("ジョー"),
             {},
             {},
             {},
             QStringLiteral("ヨ"),
             {},
             {},
             {},
             {}});
        add({QStringLiteral("線"), QStringLiteral("セン"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("停目"),
             QStringLiteral("テイメ"),
             QStringLiteral("テイメ"),
             {},
             {},
             {},
             {},
             {},
             {},
             {},
             true});
        // Only the whole number 1 is irregular here: 1駅 is ヒトエキ, 2駅 is ニエキ and 11駅 is ジュウイチエキ.
        add({QStringLiteral("駅"),
             QStringLiteral("エキ"),
             {},
             {},
             {},
             {},
             {},
             {},
             QStringLiteral("ヒトエキ"),
             {}});
        add({QStringLiteral("便"), QStringLiteral("ビン"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("台"), QStringLiteral("ダイ"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("両"), QStringLiteral("リョー"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("倍"), QStringLiteral("バイ"), {}, {}, {}, {}, {}, {}, {}, {}});
        // 1 and 8 clip (イッサイ, ハッサイ), while the final true sets sixPlain and keeps 6歳 as ロクサイ.
        add({QStringLiteral("歳"),
             QStringLiteral("サイ"),
             QStringLiteral("サイ"),
             {},
             {},
             {},
             {},
             {},
             {},
             {},
             true});
        add({QStringLiteral("才"),
             QStringLiteral("サイ"),
             QStringLiteral("サイ"),
             {},
             {},
             {},
             {},
             {},
             {},
             {},
             true});
        add({QStringLiteral("年"), QStringLiteral("ネン"), {}, {}, {}, QStringLiteral("ヨ"), {}, {}, {}, {}});
        add({QStringLiteral("秒"), QStringLiteral("ビョー"), {}, {}, {}, {}, {}, {}, {}, {}});
        add({QStringLiteral("周"),
             QStringLiteral("シュー"),
             QStringLiteral("シュー"),
             {},
             {},
             {},
             {},
             {},
             {},
             {},
             true});
        add({QStringLiteral("週間"),
             QStringLiteral("シューカン"),
             QStringLiteral("シューカン"),
             {},
             {},
             {},
             {},
             {},
             {},
             {},
             true});
        // The spellings differ but the reading does not, so each gets the same row: 6か月 and 6ヶ月
        // are both ロッカゲツ.
        for (const char16_t* months : {u"か月", u"ヶ月", u"カ月", u"ケ月", u"箇月"})
            add({QString::fromUtf16(months),
                 QStringLiteral("カゲツ"),
                 QStringLiteral("カゲツ"),
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 {}});
        for (const char16_t* places : {u"か所", u"ヶ所", u"カ所", u"箇所"})
            add({QString::fromUtf16(places),
                 QStringLiteral("カショ"),
                 QStringLiteral("カショ"),
                 {},
                 {},
                 {},
                 {},
                 {},
                 {},
                 {}});
        add({QStringLiteral("%"),
             QStringLiteral("パーセント"),
             QStringLiteral("パーセント"),
             {},
             {},
             {},
             {},
             {},
             {},
             {}});
        // The last two values are sixPlain and latin. False for the first lets 6km clip to ロッキロ.
        add({QStringLiteral("km"),
             QStringLiteral("キロ"),
             QStringLiteral("キロ"),
             {},
             {},
             {},
             {},
             {},
             {},
             {},
             false,
             true});
        // Without the latin mark, the m of 5min would match and give ゴメートル followed by a stray
        // "in".
        add({QStringLiteral("m"), QStringLiteral("メートル"), {}, {}, {}, {}, {}, {}, {}, {}, false, true});
        add({QStringLiteral("cm"), QStringLiteral("センチ"), {}, {}, {}, {}, {}, {}, {}, {}, false, true});
        add({QStringLiteral("kg"),
             QStringLiteral("キロ"),
             QStringLiteral("キロ"),
             {},
             {},
             {},
             {},
             {},
             {},
             {},
             false,
             true});
        return t;
    }();
    return table;
}

// The number with its counter read together.
QString withCounter(const QString& digits, const Counter& c) {
    // Compared as a value, so a leading zero makes no difference: 01 takes the entry for 1 as
    // well.
    const qlonglong value = digits.toLongLong();
    if (value == 1 && !c.one.isEmpty()) return c.one;
    if (value == 2 && !c.two.isEmpty()) return c.two;
    QString number = integerReading(digits);
    const Ending e = endingOf(digits);
    // A number with this ending closes in ヨン, so dropping two characters leaves what stands before
    // it: 14時 goes from ジュウヨン to ジュウ and then to ジュウヨジ. ナナ is two characters as well, キュウ three.
    if (e == Ending::Four && !c.four.isEmpty()) return number.chopped(2) + c.four + c.plain;
    if (e == Ending::Seven && !c.seven.isEmpty()) return number.chopped(2) + c.seven + c.plain;
    if (e == Ending::Nine && !c.nine.isEmpty()) return number.chopped(3) + c.nine + c.plain;
    // 6本 clips ロク to ロッ and gives ロッポン. 6歳 is held back by sixPlain, and 1円 by its empty
    // geminated, so both fall through to the plain form: ロクサイ, イチエン.
    if (geminates(e) && !(c.sixPlain && e == Ending::Six) && !c.geminated.isEmpty())
        return geminate(number) + c.geminated;
    // Covers 3分 as サンプン and 1000分 as センプン.
    if ((e == Ending::Three || e == Ending::N) && !c.afterN.isEmpty()) return number + c.afterN;
    if (e == Ending::Four && !c.afterFour.isEmpty()) return number + c.afterFour;
    return number + c.plain;
}

// Takes only A to Z, as the index is not checked. pretranslate calls it for words without
// lower-case letters, after their hyphens are removed.
const QString& letterName(QChar c) {
    static const std::array<QString, 26> names = {
        QStringLiteral("エー"),   QStringLiteral("ビー"),       QStringLiteral("シー"),
        QStringLiteral("ディー"), QStringLiteral("イー"),       QStringLiteral("エフ"),
        QStringLiteral("ジー"),   QStringLiteral("エイチ"),     QStringLiteral("アイ"),
        QStringLiteral("ジェー"), QStringLiteral("ケー"),       QStringLiteral("エル"),
        QStringLiteral("エム"),   QStringLiteral("エヌ"),       QStringLiteral("オー"),
        QStringLiteral("ピー"),   QStringLiteral("キュー"),     QStringLiteral("アール"),
        QStringLiteral("エス"),   QStringLiteral("ティー"),     QStringLiteral("ユー"),
        QStringLiteral("ブイ"),   QStringLiteral("ダブリュー"), QStringLiteral("エックス"),
        QStringLiteral("ワイ"),   QStringLiteral("ゼット")};
    return names[static_cast<std::size_t>(c.unicode() - 'A')];
}

// A number at text[i]: digits, thousands separated by commas ("1,200"), and a
// decimal part. Returns its length; digits and fraction are filled in.
qsizetype scanNumber(const QString& text, qsizetype i, QString& digits, QString& fraction) {
    const qsizetype n = text.size();
    qsizetype j = i;
    while (j < n && isDigit(text[j]))
        ++j;
    digits = text.mid(i, j - i);
    // Commas count only between groups of exactly three digits after a lead of one to three.
    if (digits.size() <= 3) {
        qsizetype k = j;
        QString grouped = digits;
        // Each turn takes one comma and three digits, and refuses them if a fourth digit follows.
        // 1,200 gives 1200 with length 5. In 1,2000 the test fails, so the number is just 1 and
        // the comma stays in the text.
        while (k + 3 < n + 0 && text[k] == QLatin1Char(',') && isDigit(text[k + 1]) && isDigit(text[k + 2]) &&
               isDigit(text[k + 3]) && (k + 4 >= n || !isDigit(text[k + 4]))) {
            grouped += text.mid(k + 1, 3);
            k += 4;
        }
        if (k != j) {
            digits = grouped;
            j = k;
        }
    }
    fraction.clear();
    // The point belongs to the number only with a digit behind it, so a full stop after a number
    // stays in the text. Zeros are kept: 3.50 has the fraction 50.
    if (j + 1 < n && text[j] == QLatin1Char('.') && isDigit(text[j + 1])) {
        qsizetype k = j + 1;
        while (k < n && isDigit(text[k]))
            ++k;
        fraction = text.mid(j + 1, k - j - 1);
        j = k;
    }
    // Counts commas and point too, so it can exceed the digits returned. The caller must move on
    // by this length, not by the size of digits.
    return j - i;
}

QString numberReading(const QString& digits, const QString& fraction) {
    if (fraction.isEmpty()) return integerReading(digits);
    QString whole;
    const Ending e = endingOf(digits);
    // Before テン a zero is レイ, not ゼロ: 0.5 is レイテンゴ. The endings in the next test clip, so 1.5 is
    // イッテンゴ and 10.5 is ジュッテンゴ.
    if (e == Ending::Zero)
        whole = QStringLiteral("レイ");
    else if (e == Ending::One || e == Ending::Eight || e == Ending::Ten || e == Ending::Hundred)
        whole = geminate(integerReading(digits));
    else
        whole = integerReading(digits);
    // The fraction has no place values when spoken, so its digits are named singly: 2.05 is
    // ニテンゼロゴ.
    return whole + QStringLiteral("テン") + digitByDigit(fraction);
}

} // namespace

QString foldWidth(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Half-width kana write ガ as two characters, カ and a sound mark. The run is gathered and
    // normalized as a whole so that NFKC can join such a pair into one character; normalized
    // singly, they would stay apart.
    QString halfKana;
    auto flushKana = [&] {
        if (halfKana.isEmpty()) return;
        out += halfKana.normalized(QString::NormalizationForm_KC);
        halfKana.clear();
    };
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF61 && u <= 0xFF9F) {
            halfKana += c;
            continue;
        }
        // Has to happen before this character is written, or the kana gathered so far would land
        // behind it.
        flushKana();
        // The full-width forms follow the order of ASCII from '!' on, so a shift is enough: ３ is
        // 0xFF13, and 0xFF13 - 0xFF01 + 0x21 is 0x33, '3'. Full-width ～ becomes '~' in the same
        // way.
        if (u >= 0xFF01 && u <= 0xFF5E)
            out += QChar(static_cast<char16_t>(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            out += QLatin1Char(' ');
        else if (u == 0x2212 || (u >= 0x2010 && u <= 0x2014))
            out += QLatin1Char('-'); // the minus and dashes of telephone numbers
        else if (u == 0x301C)
            out += QLatin1Char('~'); // 〜, the range's wave dash
        else
            out += c;
    }
    // When the text ends in half-width kana, no later character triggers the flush, and the run
    // would be lost.
    flushKana();
    return out;
}

QString integerReading(const QString& digits) {
    if (digits.isEmpty()) return {};
    // Beyond four groups GroupUnits has no entry. The size is taken before leading zeros are
    // removed, so a string of more than 16 digits is named digit by digit even when zeros lead it.
    if (digits.size() > 16) return digitByDigit(digits);
    QString d = digits;
    while (d.size() > 1 && d.front() == QLatin1Char('0'))
        d.remove(0, 1);
    // The loop below skips groups of value 0 and would return an empty reading for this one.
    if (d == QLatin1String("0")) return DigitNames[0];
    QString out;
    // Rounds up so that a short leading group counts. 12000 has five digits, and (5 + 3) / 4 is 2
    // groups: group 1 is "1", イチマン, and group 0 is "2000", ニセン, which makes イチマンニセン.
    const int groups = static_cast<int>((d.size() + 3) / 4);
    for (int g = groups - 1; g >= 0; --g) {
        const qsizetype end = d.size() - 4 * g;
        const qsizetype start = std::max<qsizetype>(0, end - 4);
        const int value = d.mid(start, end - start).toInt();
        // A group of zeros is silent together with its unit: 100000000 is イチオク, with no マン in it.
        if (value == 0) continue;
        QString part = groupReading(value, g > 0);
        // 一兆, 八兆, 十兆: イッチョウ, ハッチョウ, ジュッチョウ.
        if (g == 3 && (value % 10 == 1 || value % 10 == 8 || (value % 10 == 0 && value / 10 % 10 != 0)))
            part = geminate(part);
        out += part + GroupUnits[static_cast<std::size_t>(g)];
    }
    return out;
}

const std::vector<std::pair<QString, QString>>& readingTable() {
    // New rows may go anywhere in the list, since the sort at the end sets the order pretranslate
    // relies on when it takes the first match.
    static const std::vector<std::pair<QString, QString>> table = [] {
        std::vector<std::pair<QString, QString>> t = {
            {QStringLiteral("お降りの方"), QStringLiteral("オオリノカタ")},
            {QStringLiteral("お降りになる方"), QStringLiteral("オオリニナルカタ")},
            {QStringLiteral("お降りになります"), QStringLiteral("オオリニナリマス")},
            {QStringLiteral("お降り"), QStringLiteral("オオリ")},
            {QStringLiteral("お持ちの方"), QStringLiteral("オモチノカタ")},
            {QStringLiteral("後払い"), QStringLiteral("アトバライ")},
            {QStringLiteral("先払い"), QStringLiteral("サキバライ")},
            {QStringLiteral("方面"), QStringLiteral("ホウメン")},
            {QStringLiteral("降車口"), QStringLiteral("コウシャグチ")},
            {QStringLiteral("乗車口"), QStringLiteral("ジョウシャグチ")},
            // 停まる in all its forms: the dictionary reads 停 as トマ and then the ま again.
            // Given back in hiragana, so the dictionary still sees the verb's ending.
            {QStringLiteral("停ま"), QStringLiteral("とま")},
            {QStringLiteral("停め"), QStringLiteral("とめ")},
            // Doors: the bus's doors are named, not read as Sino-Japanese words.
            {QStringLiteral("中扉"), QStringLiteral("ナカトビラ")},
            {QStringLiteral("前扉"), QStringLiteral("マエトビラ")},
            {QStringLiteral("後扉"), QStringLiteral("ウシロトビラ")},
            {QStringLiteral("後ろ扉"), QStringLiteral("ウシロトビラ")},
            {QStringLiteral("時刻表"), QStringLiteral("ジコクヒョー")},
            {QStringLiteral("小人"), QStringLiteral("ショーニン")},
            {QStringLiteral("不自由な方"), QStringLiteral("フジユーナカタ")},
            {QStringLiteral("不自由の方"), QStringLiteral("フジユーノカタ")},
            // Parts of place names, whatever name comes before them.
            {QStringLiteral("温泉郷"), QStringLiteral("オンセンキョー")},
            {QStringLiteral("中学校"), QStringLiteral("チューガッコー")},
            {QStringLiteral("小学校"), QStringLiteral("ショーガッコー")},
            {QStringLiteral("高等学校"), QStringLiteral("コートーガッコー")},
        };
        // Longest first, so a phrase wins over a word inside it.
        std::stable_sort(t.begin(), t.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        return t;
    }();
    return table;
}

namespace {

// Latin words of Japanese buses, read as the riders say them (case does not matter).
const QString* latinWord(const QString& word) {
    // Keys must be lower case and without hyphens, because the lookup lowers the word and
    // pretranslate has already removed its hyphens: Wi-Fi arrives as WiFi and finds "wifi".
    static const QHash<QString, QString> words = [] {
        QHash<QString, QString> w;
        const std::pair<const char*, const char16_t*> list[] = {
            {"suica", u"スイカ"},         {"pasmo", u"パスモ"},         {"icoca", u"イコカ"},
            {"pitapa", u"ピタパ"},        {"manaca", u"マナカ"},        {"toica", u"トイカ"},
            {"kitaca", u"キタカ"},        {"sugoca", u"スゴカ"},        {"nimoca", u"ニモカ"},
            {"hayakaken", u"ハヤカケン"}, {"ic", u"アイシー"},          {"jr", u"ジェーアール"},
            {"nhk", u"エヌエイチケー"},   {"led", u"エルイーディー"},   {"ok", u"オーケー"},
            {"wifi", u"ワイファイ"},      {"brt", u"ビーアールティー"}, {"atm", u"エーティーエム"},
        };
        for (const auto& [latin, kana] : list)
            w.insert(QString::fromLatin1(latin), QString::fromUtf16(kana));
        return w;
    }();
    auto it = words.constFind(word.toLower());
    // Points into the static table, so it stays valid after the call; null means the word is not
    // listed.
    return it == words.constEnd() ? nullptr : &it.value();
}

bool isKanjiDigit(QChar c) {
    return QStringView(u"〇一二三四五六七八九十百千").contains(c);
}

// A number in kanji (一, 十一, 二十三, 百五) as plain digits; empty when it is not one.
QString kanjiNumber(QStringView k) {
    static const QString digits = QStringLiteral("〇一二三四五六七八九");
    // digit holds a plain digit still waiting for its unit, -1 when there is none. In 二十三, 二 sets
    // 2, 十 adds 2 * 10 and clears it, 三 sets 3, and the end adds it: 23. A unit with no digit
    // before it counts once, so 百五 is 105.
    int total = 0, digit = -1;
    for (QChar c : k) {
        const qsizetype d = digits.indexOf(c);
        if (d >= 0) {
            if (digit >= 0) return {}; // 二三: not a number we read
            digit = static_cast<int>(d);
            continue;
        }
        // Whatever is not a digit, 十 or 百 is taken as 千, so the caller may pass only characters
        // that isKanjiDigit accepts.
        const int unit = c == u'十' ? 10 : c == u'百' ? 100 : 1000;
        total += (digit < 0 ? 1 : digit) * unit;
        digit = -1;
    }
    if (digit >= 0) total += digit;
    // Zero counts as no number, so a lone 〇 gives an empty string and stays in the text as
    // written.
    return total > 0 ? QString::number(total) : QString();
}

// Counters after which a number written in kanji is a number (本町一丁目), and
// not part of a word (一番前, 一方).
bool kanjiCountsBefore(QStringView rest) {
    // Each entry that does not begin with 日 needs a row in counters() that fits it: pretranslate
    // uses the result of counterAt without a null check once this returns true. Entries with 日 go
    // to dayReading instead.
    for (const char16_t* c : {u"丁目", u"番線", u"番のりば", u"番乗り場", u"番目", u"号車", u"号線", u"停目",
                              u"日乗車券", u"日フリー", u"日券"})
        if (rest.startsWith(QStringView(c))) return true;
    return false;
}

// 日 counts days of a month (ツイタチ, フツカ) and, for one day, a day's length
// too: 1日乗車券 and 1日3回 are イチニチ.
QString dayReading(const QString& digits, QStringView rest) {
    const qlonglong v = digits.toLongLong();
    // rest is the text behind 日, and only the number 1 looks at it. 1日乗車券 gives イチニチ, while 1日
    // with nothing listed after it goes on to ツイタチ.
    if (v == 1) {
        for (const char16_t* c :
             {u"乗車券", u"フリー", u"券", u"乗り放題", u"パス", u"中", u"間", u"当たり", u"あたり"})
            if (rest.startsWith(QStringView(c))) return QStringLiteral("イチニチ");
        if (!rest.isEmpty() && isDigit(rest.front())) return QStringLiteral("イチニチ");
    }
    // Looked up before the rules below, so 7 and 9 are ナノカ and ココノカ, while 17 and 29 go on to シチニチ
    // and クニチ.
    static const QHash<qlonglong, QString> special = {
        {1, QStringLiteral("ツイタチ")},        {2, QStringLiteral("フツカ")},
        {3, QStringLiteral("ミッカ")},          {4, QStringLiteral("ヨッカ")},
        {5, QStringLiteral("イツカ")},          {6, QStringLiteral("ムイカ")},
        {7, QStringLiteral("ナノカ")},          {8, QStringLiteral("ヨーカ")},
        {9, QStringLiteral("ココノカ")},        {10, QStringLiteral("トオカ")},
        {14, QStringLiteral("ジュウヨッカ")},   {20, QStringLiteral("ハツカ")},
        {24, QStringLiteral("ニジュウヨッカ")},
    };
    auto it = special.constFind(v);
    if (it != special.constEnd()) return it.value();
    const QString number = integerReading(digits);
    const Ending e = endingOf(digits);
    // 17 reads ジュウナナ, loses two characters and becomes ジュウシチニチ. キュウ is three characters, so 19
    // becomes ジュウクニチ.
    if (e == Ending::Seven) return number.chopped(2) + QStringLiteral("シチニチ");
    if (e == Ending::Nine) return number.chopped(3) + QStringLiteral("クニチ");
    return number + QStringLiteral("ニチ");
}

// The counter that follows at rest, the longest that fits.
const Counter* counterAt(QStringView rest) {
    const Counter* counter = nullptr;
    for (const Counter& k : counters()) {
        if (!rest.startsWith(k.text)) continue;
        if (k.latin && rest.size() > k.text.size() &&
            (isUpper(rest[k.text.size()]) || isLower(rest[k.text.size()])))
            continue;
        // 3番線 fits both 番 and 番線, and the longer one wins wherever the rows stand in the table.
        if (!counter || k.text.size() > counter->text.size()) counter = &k;
    }
    return counter;
}

// Numbers joined by hyphens: a telephone number (it starts with 0, or has three
// parts) is read digit by digit, part by part; other joined numbers (an
// address's 2-1) are numbers joined by ノ. Returns the length used, 0 when
// there is no hyphen.
qsizetype hyphenatedNumber(const QString& text, qsizetype i, QString& out) {
    const qsizetype n = text.size();
    QStringList parts;
    qsizetype j = i;
    for (;;) {
        qsizetype k = j;
        while (k < n && isDigit(text[k]))
            ++k;
        // Possible only on the first pass, when text[i] is not a digit: the loop goes round again
        // only if a digit follows the hyphen.
        if (k == j) return 0;
        parts << text.mid(j, k - j);
        if (k + 1 < n && text[k] == QLatin1Char('-') && isDigit(text[k + 1])) {
            j = k + 1;
            continue;
        }
        j = k;
        break;
    }
    // out is still untouched here, so the caller can go on and try the other readings of the
    // number.
    if (parts.size() < 2) return 0;
    // 03-1234 starts with 0 and becomes ゼロサンノイチニサンヨン, while 2-1 becomes ニノイチ.
    const bool telephone = parts.front().startsWith(QLatin1Char('0')) || parts.size() >= 3;
    // 2-3分 before a counter is a range, as 2~3分.
    if (!telephone && counterAt(QStringView(text).mid(j))) {
        out += integerReading(parts.front()) + QStringLiteral("カラ");
        // Uses up only the first number and the hyphen. 2-3分 adds ニカラ and returns 2, and the
        // caller's next turn reads 3分 with its sound change, サンプン.
        return parts.front().size() + 1;
    }
    QStringList read;
    for (const QString& p : parts)
        read << (telephone ? digitByDigit(p) : integerReading(p));
    out += read.join(QStringLiteral("ノ"));
    return j - i;
}

} // namespace

QString pretranslate(const QString& text, const std::vector<std::pair<QString, QString>>& own) {
    QString out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // The first phrase that fits wins. own is tried in the order the caller gives and is not
    // sorted here, so a longer name has to stand before a shorter one that begins it. The reading
    // goes straight to out and is not scanned again.
    auto matchTable = [&](const std::vector<std::pair<QString, QString>>& table) {
        for (const auto& [phrase, reading] : table) {
            // An empty phrase would fit everywhere without moving i, and the main loop would never
            // end.
            if (!phrase.isEmpty() && QStringView(text).mid(i).startsWith(phrase)) {
                out += reading;
                i += phrase.size();
                return true;
            }
        }
        return false;
    };
    while (i < n) {
        // The route's and the user's names first, then our phrases.
        if (matchTable(own) || matchTable(readingTable())) continue;
        const QChar c = text[i];
        // A number in kanji before a counter that needs its sound changes.
        if (isKanjiDigit(c) && (i == 0 || !isKanjiDigit(text[i - 1]))) {
            qsizetype j = i;
            while (j < n && isKanjiDigit(text[j]))
                ++j;
            const QString digits = kanjiNumber(QStringView(text).mid(i, j - i));
            if (!digits.isEmpty() && kanjiCountsBefore(QStringView(text).mid(j))) {
                i = j;
                // 日 has no row in counters(). i steps over it first, because dayReading expects
                // the text behind it.
                if (text[i] == u'日') {
                    ++i;
                    out += dayReading(digits, QStringView(text).mid(i));
                } else {
                    const Counter* counter = counterAt(QStringView(text).mid(i));
                    out += withCounter(digits, *counter);
                    i += counter->text.size();
                }
                continue;
            }
        }
        if (isDigit(c)) {
            // 7:30 is a time of day.
            if (i + 4 <= n) {
                qsizetype h = i;
                // Reading up to three digits lets the next test see a run too long for an hour, so
                // 123:45 is not taken as a time.
                while (h < n && h - i < 3 && isDigit(text[h]))
                    ++h;
                if (h - i <= 2 && h + 2 < n + 0 && text[h] == QLatin1Char(':') && isDigit(text[h + 1]) &&
                    isDigit(text[h + 2]) && (h + 3 >= n || !isDigit(text[h + 3]))) {
                    // The rows for 時 and 分 must stay in counters(), as both pointers are used
                    // without a check.
                    const Counter* hour = counterAt(u"時");
                    const Counter* minute = counterAt(u"分");
                    out += withCounter(text.mid(i, h - i), *hour);
                    const QString mm = text.mid(h + 1, 2);
                    // 7:00 is just シチジ. 7:05 passes "05", whose zero integerReading drops, and
                    // gives シチジゴフン; 7:30 gives シチジサンジュップン.
                    if (mm != QLatin1String("00")) out += withCounter(mm, *minute);
                    i = h + 3;
                    continue;
                }
            }
            // Has to come before scanNumber, which stops at a hyphen and would split the number. A
            // result other than 0 means the reading is already in out.
            if (const qsizetype used = hyphenatedNumber(text, i, out)) {
                i += used;
                continue;
            }
            QString digits, fraction;
            i += scanNumber(text, i, digits, fraction);
            // 3万, 1000万, 2億: the unit belongs to the number.
            if (fraction.isEmpty() && digits.size() <= 4 && i < n) {
                const char16_t unit = text[i].unicode();
                const int zeros = unit == u'万' ? 4 : unit == u'億' ? 8 : unit == u'兆' ? 12 : 0;
                if (zeros) {
                    // Writing the unit as zeros leaves one number for the counter below: 3万円
                    // becomes 30000 and then サンマンエン. Four digits and 12 zeros make 16, the most
                    // integerReading reads with units.
                    digits += QString(zeros, QLatin1Char('0'));
                    ++i;
                }
            }
            // 3~5分: the first number is said as it is, then から.
            if (fraction.isEmpty() && i + 1 < n && text[i] == QLatin1Char('~') && isDigit(text[i + 1])) {
                out += integerReading(digits) + QStringLiteral("カラ");
                // Skips only the '~'; the next turn reads the second number with its counter, so
                // 3~5分 is サンカラゴフン.
                ++i;
                continue;
            }
            // 2つ目, 3つ: the native numbers up to ten.
            if (fraction.isEmpty() && i < n && text[i] == u'つ' && digits.size() <= 2 &&
                digits.toInt() >= 1 && digits.toInt() <= 10) {
                static const std::array<QString, 10> native = {
                    QStringLiteral("ヒトツ"), QStringLiteral("フタツ"), QStringLiteral("ミッツ"),
                    QStringLiteral("ヨッツ"), QStringLiteral("イツツ"), QStringLiteral("ムッツ"),
                    QStringLiteral("ナナツ"), QStringLiteral("ヤッツ"), QStringLiteral("ココノツ"),
                    QStringLiteral("トオ")};
                // digits is 1 to 10 here, so the index stays within 0 to 9. In 2つ目 only 2つ is used
                // up and 目 is copied afterwards.
                out += native[static_cast<std::size_t>(digits.toInt() - 1)];
                ++i;
                continue;
            }
            if (fraction.isEmpty() && i < n && text[i] == u'日') {
                ++i;
                out += dayReading(digits, QStringView(text).mid(i));
                continue;
            }
            // Looked up before the leading-zero rule, so 05分 is ゴフン while 05 with no counter is
            // ゼロゴ.
            const Counter* counter = counterAt(QStringView(text).mid(i));
            if (counter && !fraction.isEmpty()) {
                // 1.5km: a decimal keeps its own reading and the plain counter.
                out += numberReading(digits, fraction) + counter->plain;
                i += counter->text.size();
            } else if (counter) {
                out += withCounter(digits, *counter);
                i += counter->text.size();
            } else if (digits.size() > 1 && digits.front() == QLatin1Char('0') && fraction.isEmpty()) {
                // A number with a leading zero is a code (a telephone number): digit by digit.
                out += digitByDigit(digits);
            } else {
                out += numberReading(digits, fraction);
            }
            continue;
        }
        if (isUpper(c) || isLower(c)) {
            qsizetype j = i;
            bool allUpper = true;
            // A hyphen joins only if the letter behind it has the same case as the first letter of
            // the word: Wi-Fi is one word, T-shirt stops after T.
            while (j < n &&
                   (isUpper(text[j]) || isLower(text[j]) ||
                    (text[j] == QLatin1Char('-') && j + 1 < n && isUpper(text[j + 1]) == isUpper(text[i]) &&
                     (isUpper(text[j + 1]) || isLower(text[j + 1]))))) {
                allUpper = allUpper && !isLower(text[j]);
                ++j;
            }
            QString word = text.mid(i, j - i);
            word.remove(QLatin1Char('-'));
            // No.5, No 5: the number's name.
            if (word.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0 && j < n &&
                (text[j] == QLatin1Char('.') ||
                 (text[j] == QLatin1Char(' ') && j + 1 < n && isDigit(text[j + 1])))) {
                out += QStringLiteral("ナンバー");
                // Steps over the full stop or space too, so No.5 becomes ナンバーゴ with nothing in
                // between.
                i = j + 1;
                continue;
            }
            // The list comes before spelling out, so LED in capitals takes its listed reading. An
            // unlisted word is spelled only if all its letters are capitals: BUS is ビーユーエス, Bus is
            // left as it is.
            if (const QString* kana = latinWord(word)) {
                out += *kana;
            } else if (allUpper) {
                for (QChar l : word)
                    out += letterName(l);
            } else {
                out += word;
            }
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString toKatakana(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // Hiragana from ぁ to ゖ and katakana from ァ to ヶ stand in the same order 0x60 apart, so か
        // (0x304B) becomes カ (0x30AB). Characters outside the range, such as kanji, ー and
        // katakana, stay as they are.
        if (u >= 0x3041 && u <= 0x3096) c = QChar(static_cast<char16_t>(u + 0x60));
    }
    return out;
}

} // namespace sound
