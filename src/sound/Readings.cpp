/*
 * Rewrites numbers, numbers with counters, runs of Latin capitals and a short list of phrases as
 * katakana readings, and leaves other text as it stands. pretranslate walks the text once from
 * left to right, trying the phrase table first, then a number, then a letter run. scanNumber
 * splits a number into whole digits and fraction; the whole part is then read with a counter, as a
 * plain number or digit by digit. foldWidth and toKatakana are separate passes that pretranslate
 * does not call, and since it knows only ASCII digits and letters, full-width ones must go through
 * foldWidth first. The tables stay constant once built.
 */
#include "sound/Readings.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace sound {

namespace {

// Index 0 is empty here and in the tens, hundreds and thousands, so groupReading can append all
// four places without testing for zero: 205 gives ニヒャク, nothing, ゴ.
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
// For digits read one at a time, where a zero has to be heard, unlike in the place tables.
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
// Written out whole because the sound changes are irregular: 300 is サンビャク, 600 ロッピャク, 800 ハッピャク.
// The thousands do the same at 3000 and 8000.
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
// Indexed by the four-digit group counted from the right. Four entries cover 16 digits, the
// longest number integerReading reads by place; a higher limit there needs more units here.
const std::array<QString, 4> GroupUnits = {QString(), QStringLiteral("マン"), QStringLiteral("オク"),
                                           QStringLiteral("チョウ")};

// ASCII only, unlike QChar::isDigit: digitByDigit subtracts '0' and indexes a ten-entry table, so
// a digit of another script would run past its end.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
// ASCII only, because letterName uses the distance from 'A' as an index into 26 names.
bool isUpper(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
bool isLower(QChar c) {
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

// The last sound clipped into a small ッ: イチ -> イッ, ロク -> ロッ, ハチ -> ハッ,
// ジュウ -> ジュッ, ヒャク -> ヒャッ.
QString geminate(QString reading) {
    // The clipped sound is one character in each reading that gets here, so the reading must not
    // be empty and must end in チ, ク or ウ.
    reading.chop(1);
    return reading + QStringLiteral("ッ");
}

QString digitByDigit(const QString& digits) {
    QString out;
    for (QChar c : digits)
        out += DigitNames[static_cast<std::size_t>(c.unicode() - '0')];
    return out;
}

// 1..9999
QString groupReading(int n, bool hasUnit) {
    QString out;
    // 2345 splits into 2, 3, 4 and 5, and gives ニセン, サンビャク, ヨンジュウ, ゴ.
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

Ending endingOf(const QString& digits) {
    const QString d = digits;
    // The whole value is tested, not just the last four digits, since 10000 also ends in four
    // zeros but is read マン at the end.
    if (d.toLongLong() == 0) return Ending::Zero;
    // Four digits are enough to tell the ending: if they are all zero, the reading ends in a group
    // unit, which counts as N.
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
    // 2 and 5 change no counter.
    default:
        return Ending::Other;
    }
    // The lowest digit that is not zero is heard last: 120 ends in ジュウ, 100 in ヒャク, 1000 in セン.
    if (n / 10 % 10) return Ending::Ten;
    if (n / 100 % 10) return Ending::Hundred;
    return Ending::N; // セン, ゼン, マン, オク... all end in ン except オク and チョウ, rare before counters
}

bool geminates(Ending e) {
    return e == Ending::One || e == Ending::Six || e == Ending::Eight || e == Ending::Ten ||
           e == Ending::Hundred;
}

// A counter and how the number before it changes it.
struct Counter {
    // Compared with the text right after the number, character for character.
    QString text;
    QString plain;
    QString geminated;         // after イッ, ロッ, ハッ, ジュッ, ヒャッ; empty: no clipping
    QString afterN;            // after サン and a final ン (セン, マン); empty: plain
    QString afterFour;         // after ヨン; empty: plain
    QString four, seven, nine; // the number's own 4, 7, 9 before this counter; empty: unchanged
    QString one, two;          // the whole number 1 or 2 with the counter; empty: regular
};

// Built on the first call and never changed afterwards, so pretranslate can hold a pointer to an
// entry. The order of entries does not matter, because the longest match is chosen there.
const std::vector<Counter>& counters() {
    static const std::vector<Counter> table = [] {
        std::vector<Counter> t;
        auto add = [&t](Counter c) { t.push_back(std::move(c)); };
        // The values follow the field order of Counter, and {} leaves a field empty. Here only
        // four is set, so 4 gives ヨエン.
        add({QStringLiteral("円"), QStringLiteral("エン"), {}, {}, {}, QStringLiteral("ヨ"), {}, {}, {}, {}});
        // 4, 7 and 9 give ヨジ, シチジ and クジ. 時間 below leaves 7 unchanged: ナナジカン.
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
        // All three forms occur: 2 gives ニホン, 6 ロッポン, 3 サンボン.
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
        // Differs from 回 only after サン and ン: 3回 is サンカイ, but 3階 is サンガイ.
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
        // The special words apply to exactly 1 and 2, so 11 is still ジュウイチニン.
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
        return t;
    }();
    return table;
}

// The number with its counter read together.
QString withCounter(const QString& digits, const Counter& c) {
    // Compared by value, so "01" before 人 is ヒトリ as well.
    const qlonglong value = digits.toLongLong();
    if (value == 1 && !c.one.isEmpty()) return c.one;
    if (value == 2 && !c.two.isEmpty()) return c.two;
    QString number = integerReading(digits);
    const Ending e = endingOf(digits);
    // chopped removes the number's own last digit name, ヨン or ナナ (two characters) or キュウ (three),
    // so these lengths must match Ones. 14時: ジュウヨン loses ヨン and becomes ジュウヨジ.
    if (e == Ending::Four && !c.four.isEmpty()) return number.chopped(2) + c.four + c.plain;
    if (e == Ending::Seven && !c.seven.isEmpty()) return number.chopped(2) + c.seven + c.plain;
    if (e == Ending::Nine && !c.nine.isEmpty()) return number.chopped(3) + c.nine + c.plain;
    // Both halves change together: 8分 turns ハチ into ハッ and フン into プン, giving ハップン. A counter
    // without a clipped form falls through with the number intact.
    if (geminates(e) && !c.geminated.isEmpty()) return geminate(number) + c.geminated;
    if ((e == Ending::Three || e == Ending::N) && !c.afterN.isEmpty()) return number + c.afterN;
    if (e == Ending::Four && !c.afterFour.isEmpty()) return number + c.afterFour;
    return number + c.plain;
}

// c must be A to Z; the index is not checked.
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
        // k runs ahead while j stays behind the lead digits, so a comma that starts no valid group
        // is left for the caller. "1,200" becomes 1200, but in "1,2000" a fourth digit follows,
        // and only "1" is taken.
        qsizetype k = j;
        QString grouped = digits;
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
    // A point counts only with a digit after it, so the full stop in "3." stays in the text.
    if (j + 1 < n && text[j] == QLatin1Char('.') && isDigit(text[j + 1])) {
        qsizetype k = j + 1;
        while (k < n && isDigit(text[k]))
            ++k;
        fraction = text.mid(j + 1, k - j - 1);
        j = k;
    }
    // The length in the text, commas and point included: 5 for "1,200", although digits holds four
    // characters.
    return j - i;
}

QString numberReading(const QString& digits, const QString& fraction) {
    if (fraction.isEmpty()) return integerReading(digits);
    QString whole;
    // This list is not geminates(): 6 stays unclipped before テン. 1.5 is イッテンゴ, 6.5 ロクテンゴ, 0.5
    // レイテンゴ.
    const Ending e = endingOf(digits);
    if (e == Ending::Zero)
        whole = QStringLiteral("レイ");
    else if (e == Ending::One || e == Ending::Eight || e == Ending::Ten || e == Ending::Hundred)
        whole = geminate(integerReading(digits));
    else
        whole = integerReading(digits);
    return whole + QStringLiteral("テン") + digitByDigit(fraction);
}

} // namespace

// Only the ranges tested below change. Normalizing the whole text would also alter other
// characters, such as ① into 1.
QString foldWidth(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Half-width kana are gathered into a run because a voiced sound takes two characters: ｶ and ﾞ
    // must be normalized together to become the single ガ.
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
        // The waiting kana must go out before this character, or the order of the text would
        // change.
        flushKana();
        if (u >= 0xFF01 && u <= 0xFF5E)
            out += QChar(static_cast<char16_t>(u - 0xFF01 + 0x21));
        else if (u == 0x3000)
            out += QLatin1Char(' ');
        else
            out += c;
    }
    // Text that ends in half-width kana would otherwise lose them.
    flushKana();
    return out;
}

// Takes ASCII digits only, without commas. Empty input gives an empty reading, and more than 16
// digits are read one by one.
QString integerReading(const QString& digits) {
    if (digits.isEmpty()) return {};
    if (digits.size() > 16) return digitByDigit(digits);
    QString d = digits;
    // The last digit is kept, so "000" becomes "0" and is read ゼロ.
    while (d.size() > 1 && d.front() == QLatin1Char('0'))
        d.remove(0, 1);
    if (d == QLatin1String("0")) return DigitNames[0];
    QString out;
    const int groups = static_cast<int>((d.size() + 3) / 4);
    for (int g = groups - 1; g >= 0; --g) {
        // Groups are cut from the right, and the first may be short: "12345" gives "1" for g = 1
        // and "2345" for g = 0.
        const qsizetype end = d.size() - 4 * g;
        const qsizetype start = std::max<qsizetype>(0, end - 4);
        const int value = d.mid(start, end - start).toInt();
        // An empty group drops its unit too: 100000000 is イチオク, with no マン.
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
    static const std::vector<std::pair<QString, QString>> table = [] {
        std::vector<std::pair<QString, QString>> t = {
            {QStringLiteral("お降りの方"), QStringLiteral("オオリノカタ")},
            {QStringLiteral("お降りになる方"), QStringLiteral("オオリニナルカタ")},
            {QStringLiteral("お降りになります"), QStringLiteral("オオリニナリマス")},
            {QStringLiteral("お降り"), QStringLiteral("オオリ")},
            {QStringLiteral("お持ちの方"), QStringLiteral("オモチノカタ")},
            {QStringLiteral("後払い"), QStringLiteral("アトバライ")},
            {QStringLiteral("方面"), QStringLiteral("ホウメン")},
            {QStringLiteral("降車口"), QStringLiteral("コウシャグチ")},
            {QStringLiteral("乗車口"), QStringLiteral("ジョウシャグチ")},
        };
        // Longest first, so a phrase wins over a word inside it.
        std::stable_sort(t.begin(), t.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        return t;
    }();
    return table;
}

// Each branch moves i on by at least one character, which is what ends the loop. Readings go to
// out only and are not scanned again.
QString pretranslate(const QString& text) {
    QString out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        bool matched = false;
        // The first match wins, so this relies on the table being sorted longest first.
        for (const auto& [phrase, reading] : readingTable()) {
            if (QStringView(text).mid(i).startsWith(phrase)) {
                out += reading;
                i += phrase.size();
                matched = true;
                break;
            }
        }
        if (matched) continue;
        const QChar c = text[i];
        if (isDigit(c)) {
            QString digits, fraction;
            i += scanNumber(text, i, digits, fraction);
            // 3万, 1000万, 2億: the unit belongs to the number.
            if (fraction.isEmpty() && digits.size() <= 4 && i < n) {
                const char16_t unit = text[i].unicode();
                const int zeros = unit == u'万' ? 4 : unit == u'億' ? 8 : unit == u'兆' ? 12 : 0;
                if (zeros) {
                    // The unit becomes zeros, so a counter after it still sees the whole number:
                    // 1000万円 is read from 10000000 as イッセンマンエン. Four digits and twelve zeros just
                    // fit integerReading's 16. In 1億2000万 each part is read on its own, and the
                    // readings join up.
                    digits += QString(zeros, QLatin1Char('0'));
                    ++i;
                }
            }
            // The longest counter wins, so 3時間 takes 時間 and not 時. After a fraction none is tried,
            // and the counter's characters stay as written.
            const Counter* counter = nullptr;
            if (fraction.isEmpty()) {
                for (const Counter& k : counters())
                    if (QStringView(text).mid(i).startsWith(k.text) &&
                        (!counter || k.text.size() > counter->text.size()))
                        counter = &k;
            }
            // Tested before the leading zero, so 09時 is クジ, while 090 alone is ゼロキュウゼロ.
            if (counter) {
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
            // Only a run made up entirely of capitals is spelled out: "IC" becomes アイシー, while
            // "Bus" is copied unchanged.
            bool allUpper = true;
            while (j < n && (isUpper(text[j]) || isLower(text[j]))) {
                allUpper = allUpper && isUpper(text[j]);
                ++j;
            }
            if (allUpper) {
                for (qsizetype k = i; k < j; ++k)
                    out += letterName(text[k]);
            } else {
                out += text.mid(i, j - i);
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
        // Each hiragana letter lies 0x60 below its katakana: あ (U+3042) becomes ア (U+30A2). The
        // length stays the same, and kanji and existing katakana are outside the range.
        if (u >= 0x3041 && u <= 0x3096) c = QChar(static_cast<char16_t>(u + 0x60));
    }
    return out;
}

} // namespace sound
