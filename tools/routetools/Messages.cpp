#include "Messages.h"

#include <QHash>
#include <cstdlib>

namespace routetools {

namespace {

struct Entry {
    const char* id;
    const char* en;
    const char* ja;
};

// Every text of the tool that has been given its Japanese, by id. The English
// and the Japanese of a text stand side by side here and nowhere else.
const Entry Table[] = {
    {"opt.encodingOption",
     "Text encoding of the input: auto (the default: UTF-8 with or without a byte-order mark, else code page "
     "932), utf-8 or cp932.",
     "入力の文字コード: auto（初期値。バイトオーダーマークの有無を問わず UTF-8、それ以外はコードページ "
     "932）、utf-8、cp932。"},
    {"opt.fullWidthOption",
     "Write half-width letters, digits and signs of stop names (and half-width katakana) full-width, as a "
     "real unit's data has them; without it, a name mixing half-width and full-width characters gets a "
     "warning.",
     "停留所名の半角の英数字・記号（と半角カナ）を、実機のデータのように全角で書きます。付けないときは、半角"
     "と全角のまじる名前に警告を出します。"},
    {"opt.warnScrollOption",
     "Warn about every stop name too long to show without scrolling (with or without 「次は」 before it).",
     "流れずには表示できない長い停留所名（前に「次は」が付くときも付かないときも）ごとに警告を出します。"},
    {"opt.outEncodingOption",
     "Text encoding of the CSV: utf-8-bom (the default, which spreadsheets open as UTF-8), utf-8 or cp932.",
     "CSV の文字コード: utf-8-bom（初期値。表計算ソフトが UTF-8 として開きます）、utf-8、cp932。"},
    {"opt.dumpEncodingOption", "Text encoding of the CSV: utf-8 (the default), utf-8-bom or cp932.",
     "CSV の文字コード: utf-8（初期値）、utf-8-bom、cp932。"},
    {"opt.listOption",
     "List the feed's routes with their names, directions, trips and stop counts, and write nothing.",
     "フィードの系統を、名前、方向、便、停留所の数とともに一覧にし、何も書きません。"},
    {"opt.routeOption", "The route_id of the route to import.", "取り込む系統の route_id。"},
    {"opt.directionOption", "Only trips of this direction_id (0 or 1).",
     "この direction_id（0 か 1）の便だけ。"},
    {"opt.tripOption",
     "The trip_id whose stops make the rows (by default the route's first trip of the day in that "
     "direction).",
     "行にする停留所の便の trip_id（初期値はその方向のその日の最初の便）。"},
    {"opt.allowMissingOption",
     "Write 0 for a fare the feed does not give (and for stops without a zone), listing each, instead of "
     "failing.",
     "フィードにない運賃（と区間のない停留所）は、止まらずに 0 を書き、それぞれを挙げます。"},
    {"opt.conflictsOption",
     "When two fare rules of the same rank give a pair of zones different prices (a loop route that passes a "
     "zone twice, for one): refuse (the default) stops with both rules named; lowest or highest takes that "
     "fare and says so.",
     "同じ順位の二つの運賃規則が区間の組に違う金額を出すとき（同じ区間を 2 度通る循環系統など）: "
     "refuse（初期値）は両方の規則を示して止まり、lowest・highest は安い方・高い方を取ってそう知らせます。"},
    {"opt.ticketsOption",
     "How stops get ticket numbers. shared (the default): neighbouring stops with the same fares onwards "
     "share one, so long routes fit the 30 cells, but a reset works only from the sections the tool lists. "
     "per-stop: stop n issues ticket n, as the unit's own data does; every section works, for routes whose "
     "boarding stops are all within the first 30.",
     "整理券番号の付け方。shared（初期値）: その先の運賃が同じ隣どうしの停留所は同じ番号で、長い系統も 30 "
     "の枠に入りますが、リセットできるのはツールが示す区間からだけです。per-stop: n 番目の停留所が整理券 "
     "n（実機のデータと同じ）で、どの区間でも始められます。乗れる停留所がすべて最初の 30 "
     "までにある系統に使えます。"},
    {"opt.sectionOption", "The stop the trip starts at (区間), 1 by default.",
     "便が始まる停留所（区間）。初期値は 1。"},
    {"opt.showOption", "Print each announcement with the stop the display shows after it.",
     "放送ごとに、そのあとで表示器が示す停留所とともに出力します。"},
    {"opt.fareFolderOption", "Folder of the fare files (.hy3).", "運賃データファイル（.hy3）のフォルダー。"},
    {"opt.announceFolderOption", "Folder of the announcement files (NNNtp.csv).",
     "放送用データファイル（NNNtp.csv）のフォルダー。"},
    {"opt.soundOption",
     "A sound: NAME=FILE with NAME route (系統設定時), reset (リセット時), step (データ送り/戻し), "
     "step1..step3 (by the data column's value), announce (before an announcement), announce1..announce3 (by "
     "its flag). May be repeated.",
     "音: NAME=FILE。NAME は "
     "route（系統設定時）、reset（リセット時）、step（データ送り/"
     "戻し）、step1..step3（データの列の値で）、announce（放送の前）、announce1.."
     "announce3（そのフラグで）。何度でも指定できます。"},
    {"opt.stepColumnOption",
     "Choose the データ送り/戻し chime by the value (1, 2, 3) of this data column (1..150).",
     "データ送り/戻しのチャイムを、このデータの列（1..150）の値（1、2、3）で選びます。"},
    {"opt.announceByFlagOption", "Choose the chime before an announcement by its sound flag.",
     "放送の前のチャイムを、その音のフラグで選びます。"},
    {"opt.pluginOption", "The ticket plugin file.", "整理券プラグインのファイル。"},
    {"opt.previewOption", "Turn the ticket preview on.", "整理券のプレビューを入れます。"},
    {"opt.panelOption", "A user panel picture: STATE=FILE with STATE off, on1 or on2. May be repeated.",
     "利用者のパネル画像: STATE=FILE。STATE は off、on1、on2。何度でも指定できます。"},
    {"opt.consoleOption", "Where the console opens, X,Y in pixels (by default under the panel).",
     "集中操作盤を開く場所、X,Y（ピクセル。初期値はパネルの下）。"},
    {"opt.ifMissingOption", "When the output exists already, leave it as it is and succeed.",
     "出力がもうあるときは、そのままにして成功とします。"},
    {"opt.forceOption", "Replace an existing settings file.", "ある設定ファイルを置き換えます。"},
    {"cmd.csv2hy3",
     "Make a fare file from a CSV: one line per stop in travel order, the stop name, the ticket number, then "
     "up to 150 data columns (1 to 30: the fare for tickets 1 to 30). Empty cells are 0; a line whose first "
     "cell starts with # is a comment. A first row of titles (停留所名,整理券番号,1,2,3) is the header; a "
     "header cell よみ marks a column of readings, written to NNNyomi.csv beside OUT.hy3 for the speech.",
     "CSV から運賃データファイルを作ります。走る順に 1 行が一つの停留所で、停留所名、整理券番号、続けて 150 "
     "までのデータの列（1〜30 は整理券 1〜30 の運賃）です。空のセルは 0、最初のセルが # "
     "で始まる行はコメントです。1 "
     "行目の見出し（停留所名,整理券番号,1,2,3）は読み飛ばします。見出しのセル「よみ」の列は読みの列で、OUT."
     "hy3 の隣の NNNyomi.csv に音声合成のために書き出します。"},
    {"cmd.hy3tocsv", "Turn a fare file into a CSV that csv2hy3 reads back to the same file.",
     "運賃データファイルを、csv2hy3 が同じファイルに読み戻す CSV にします。"},
    {"cmd.dump",
     "Print a fare file as CSV (as hy3tocsv writes it, without a byte-order mark) on standard output.",
     "運賃データファイルを CSV（hy3tocsv と同じ、バイトオーダーマークなし）で標準出力に出します。"},
    {"cmd.gtfs",
     "Make a fare file from a GTFS-JP feed (a folder or a .zip, its files at the top or one folder down): "
     "the stops of one trip in stop_sequence order; ticket numbers by --tickets; the fares from "
     "fare_rules.txt (by origin and destination zone, a rule for the route first; a rule without zones "
     "applies to every stop) and fare_attributes.txt. The kana readings of translations.txt go to "
     "NNNyomi.csv beside OUT.hy3 for the speech.",
     "GTFS-JP のフィード（フォルダーか "
     ".zip。ファイルは最上位か一つ下のフォルダー）から運賃データファイルを作ります。一つの便の停留所を "
     "stop_sequence の順に並べ、整理券番号は --tickets のとおり、運賃は "
     "fare_rules."
     "txt（乗る区間と降りる区間で。系統の規則が先。区間のない規則はどの停留所にも当てはまります）と "
     "fare_attributes.txt から引きます。translations.txt のかなの読みは、OUT.hy3 の隣の NNNyomi.csv "
     "に音声合成のために書き出します。"},
    {"cmd.check-announcements",
     "Check a route's announcement file (NNNtp.csv) against its fare file: that the program reads every "
     "line, what the flags do, and that the announcements that step the display walk the route's stops.",
     "系統の放送用データファイル（NNNtp."
     "csv）を運賃データファイルと照らし合わせます。プログラムがどの行も読めるか、フラグが何をするか、表示を送"
     "る放送が系統の停留所をたどるかを調べます。"},
    {"cmd.reading",
     "Print the katakana the voice will say for each text, with a route's readings file first when given.",
     "音声が言うカタカナを、テキストごとに出します。--readings "
     "で系統の読みのファイルを先に当てます（運賃データファイルの隣の NNNyomi.csv）。"},
    {"cmd.settings",
     "Write a first settings file for the simulator (the program's own format): the options a first start "
     "has, with the folders, sounds, ticket plugin and panel pictures given here. An existing file is never "
     "replaced without --force.",
     "シミュレーターの最初の設定ファイル（プログラム自身の形式）を書きます。最初の起動のオプションに、ここで"
     "指定したフォルダー、音、整理券プラグイン、パネル画像を入れます。ある設定ファイルは --force "
     "なしには置き換えません。"},
    {"feed.foundIn", "hy3tool: the feed's files are in %1, inside %2",
     "hy3tool: フィードのファイルは %2 の中の %1 にあります"},
    {"import.done", "hy3tool: %1: trip %2, %3 stops, ticket numbers 1 to %4",
     "hy3tool: %1: 便 %2、停留所 %3、整理券番号 1〜%4"},
    {"import.section", "hy3tool: %1: a reset fills every fare cell from section %2%3",
     "hy3tool: %1: すべての運賃の枠が出るのは、区間 %2 からリセットしたときです%3"},
    {"import.sections", "hy3tool: %1: a reset fills every fare cell from sections %2%3",
     "hy3tool: %1: すべての運賃の枠が出るのは、区間 %2 からリセットしたときです%3"},
    {"import.perStopHint", " (--tickets per-stop makes every section work)",
     "（--tickets per-stop ならどの区間からでも始められます）"},
    {"readings.fromCsv", "hy3tool: %1: %2 readings", "hy3tool: %1: 読み %2 件"},
    {"readings.fromFeed", "hy3tool: %1: %2 readings from translations.txt",
     "hy3tool: %1: translations.txt の読み %2 件"},
    {"readings.failed", "hy3tool: %1 was written, its readings %2 were not",
     "hy3tool: %1 は書きましたが、読みの %2 は書けませんでした"},
    {"announcements.ok", "hy3tool: %1: %2 announcements, no errors",
     "hy3tool: %1: 放送 %2 件、誤りはありません"},
    {"settings.leftAsIs", "hy3tool: %1 exists already and was left as it is",
     "hy3tool: %1 はもうあるので、そのままにしました"},
    {"csv.header", "this line is taken as the header (its number cells hold titles)",
     "この行は見出しとして読み飛ばしました（数の列に見出しの文字があります）"},
    {"csv.headerReadings",
     "this line is taken as the header (its number cells hold titles); column %1 (%2) holds the readings",
     "この行は見出しとして読み飛ばしました（数の列に見出しの文字があります）。%1 列（%2）は読みの列です"},
    {"name.lineBreak", "the stop name \"%1\" holds a line break; the display shows one line",
     "停留所名「%1」に改行があります。表示器は 1 行です"},
    {"name.mixedWidths",
     "the stop name \"%1\" mixes half-width and full-width characters; a real unit's data is full-width "
     "throughout (--full-width converts the half-width ones)",
     "停留所名「%1」に半角と全角の文字がまじっています。実機のデータは全角でそろえてあります（--full-width "
     "で半角を全角にします）"},
    {"feed.rowFields", "the row has %1 fields and the header names %2 columns; the row was left out",
     "この行のフィールドは %1 個で、見出しの列は %2 個です。この行は使いませんでした"},
    {"feed.moreRowFields",
     "%1 more rows (up to line %2) do not have the header's %3 fields either and were left out; is the "
     "header complete?",
     "ほかに %1 行（%2 行目まで）も見出しの %3 "
     "個とフィールドの数が合わないので、使いませんでした。見出しは欠けていませんか"},
    {"help.title", "hy3tool: route data for the simulator.",
     "hy3tool: シミュレーターの運賃データ作成ツール。"},
    {"help.usage", "Usage:", "使い方:"},
    {"help.more", "\"hy3tool COMMAND --help\" describes a command and its options.",
     "「hy3tool COMMAND --help」で、コマンドとそのオプションの説明が出ます。"},
    {"help.exit",
     "Exit status: 0 done, 1 the data is wrong (nothing was written), 2 the command line is wrong.",
     "終了コード: 0 できた、1 データがまちがっている（何も書いていません）、2 "
     "コマンドラインがまちがっている。"},
    {"help.help", "Show this help.", "この説明を出します。"},
    {"usage.line", "usage: %1   (hy3tool %2 --help tells more)",
     "使い方: %1   （hy3tool %2 --help で詳しく）"},
    {"usage.heading", "Usage: ", "使い方: "},
    {"usage.tooFew", "too few arguments", "引数が足りません"},
    {"usage.tooMany", "too many arguments", "引数が多すぎます"},
    {"noCommand", "hy3tool: no command \"%1\"", "hy3tool: 「%1」というコマンドはありません"},
    {"notWritten", "hy3tool: %1 was not written", "hy3tool: %1 は書きませんでした"},
    {"moreMessages", "... and %1 more", "... ほかに %1 件"},
    {"kind.error", "error", "エラー"},
    {"kind.warning", "warning", "警告"},
    {"kind.note", "note", "注意"},
};

Language current = languageFromEnvironment();

} // namespace

Language languageFromEnvironment() {
    // As the C library chooses the language of messages: LC_ALL, then
    // LC_MESSAGES, then LANG, the first that is set and not empty.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        const QByteArray value(v);
        return value == "ja" || value.startsWith("ja_") || value.startsWith("ja.") ? Language::Japanese
                                                                                   : Language::English;
    }
    return Language::English;
}

void setLanguage(Language language) {
    current = language;
}

Language language() {
    return current;
}

QString msg(const QString& id) {
    static const QHash<QString, const Entry*> byId = [] {
        QHash<QString, const Entry*> h;
        for (const Entry& e : Table)
            h.insert(QString::fromUtf8(e.id), &e);
        return h;
    }();
    const Entry* e = byId.value(id);
    // A text the table does not know is shown as it is given.
    if (!e) return id;
    return QString::fromUtf8(current == Language::Japanese ? e->ja : e->en);
}

} // namespace routetools
