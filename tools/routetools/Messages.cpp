/*
 * Holds the tool's texts as an id with its English and its Japanese, and hands out the one for the
 * language in force. That language is taken from the environment when the program starts and can
 * be replaced by setLanguage(); msg() looks at it on each call and finds the text through an index
 * by id that it builds on first use. Texts come out with their numbered markers (%1, %2) still in
 * them, for the caller to fill. allTexts() walks the same table but ignores the language and gives
 * both sides. A caller that wants another language sets it before asking for texts.
 */
#include "Messages.h"

#include <QHash>
#include <cstdlib>

namespace routetools {

namespace {

// One text in both languages. The fields are bare pointers to string literals, which live as long
// as the program, so an Entry owns nothing and the table is complete before any code runs. The
// order of the fields matters, since the rows are filled by position: a swapped pair would compile
// and show the wrong language. A row with its last string left out would compile too, with a null
// ja. Limits such as 30 fare cells or 150 data columns are mostly spelled out inside the texts, so
// a changed limit has to be changed here in both languages as well.
struct Entry {
    // The key callers pass to msg(), compared whole and with case: "gtfs.noTrip" and
    // "gtfs.noTrips" are two different texts. The part before the dot only groups the rows for a
    // reader; the code gives it no meaning, and ids such as "noCommand" and "notWritten" do
    // without one. Ids have to be unique. The compiler does not check a renamed id against its
    // callers, so a call left with the old one compiles and prints the id in place of the text.
    const char* id;
    // The text shown for every language other than Japanese. Several texts are pieces that join
    // onto another one, so their leading space or punctuation counts: "import.section" ends in
    // "section %2%3" with nothing between the markers, and " (--tickets per-stop makes every
    // section work)" brings its own space. Trimming such a piece would run the words together.
    // Tabs count in the same way: "list.header" has six, for seven columns, and its Japanese has
    // to keep the same number.
    const char* en;
    // The same text in Japanese, with the same set of markers but in whatever order the sentence
    // needs. "gtfs.badPrice" has %1 for the price and %2 for the fare: the English names %1 first,
    // the Japanese %2 first, and both come out right because the numbers and not the positions
    // decide. QString::arg() fills the lowest number still present, so a translation that dropped
    // %1 would get the first value in the place of %2, and so on down the line. Pieces carry their
    // own joining mark here too, such as a leading 。 where the English has a semicolon.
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
    {"opt.rideOption",
     "Also write the trip as a trip file (操作記録) that resets the route at the first departure and steps "
     "the "
     "display and the announcements at the timetable's times; both files are written or neither.",
     "便を操作記録としても書きます。始発の時刻に系統をリセットし、時刻表の時刻に表示と放送を送ります。二つの"
     "ファイルは両方書くか、どちらも書かないかです。"},
    {"opt.speedOption",
     "With --ride: divide the timetable's intervals by N, 1 (real time, the default) to 100.",
     "--ride とともに: 時刻表の間隔を N で割ります。1（実時間、初期値）〜100。"},
    {"opt.dwellOption",
     "With --ride: show and announce each stop S seconds after the bus leaves the stop before (at the latest "
     "at its arrival) instead of at its arrival.",
     "--ride とともに: 各停留所を、到着時刻ではなく、前の停留所を発車して S 秒後（遅くとも到着時刻）に表示"
     "し放送します。"},
    {"opt.numberOption",
     "With --ride: the console's route number the fare file is saved under (by default OUT.hy3's name, "
     "such as 12 for 12.hy3).",
     "--ride とともに: 運賃データファイルを置く集中操作盤の系統番号（初期値は OUT.hy3 の名前。12.hy3 なら "
     "12）。"},
    {"opt.announcementsOption",
     "With --ride: the route's announcement file (NNNtp.csv) the ride is played with; its step flags decide "
     "whether a stop is stepped by 送り alone or by データ送り and 送り. Without it the ride steps by "
     "データ送り "
     "alone.",
     "--ride とともに: 乗車といっしょに使う系統の放送データ（NNNtp.csv）。その送りフラグで、停留所を送りだけ"
     "で進めるか、データ送りと送りで進めるかを決めます。付けないときはデータ送りだけで進みます。"},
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
     "NNNyomi.csv beside OUT.hy3 for the speech. --ride OUT.trip also writes the trip's timetable as a "
     "trip file the console replays.",
     "GTFS-JP のフィード（フォルダーか "
     ".zip。ファイルは最上位か一つ下のフォルダー）から運賃データファイルを作ります。一つの便の停留所を "
     "stop_sequence の順に並べ、整理券番号は --tickets のとおり、運賃は "
     "fare_rules."
     "txt（乗る区間と降りる区間で。系統の規則が先。区間のない規則はどの停留所にも当てはまります）と "
     "fare_attributes.txt から引きます。translations.txt のかなの読みは、OUT.hy3 の隣の NNNyomi.csv "
     "に音声合成のために書き出します。--ride OUT.trip を付けると、便の時刻表を集中操作盤が再生する操作記録"
     "にして書きます。"},
    {"cmd.check-announcements",
     "Check a route's announcement file (NNNtp.csv) against its fare file: that the program reads every "
     "line, what the flags do, and that the announcements that step the display walk the route's stops.",
     "系統の放送用データファイル（NNNtp."
     "csv）を運賃データファイルと照らし合わせます。プログラムがどの行も読めるか、フラグが何をするか、表示を送"
     "る放送が系統の停留所をたどるかを調べます。"},
    {"cmd.announce",
     "Write a route's announcement file from templates: a departure announcement at the first stop (or the "
     "section's), 「次は」 for each stop after it, stepping the display to it, and one on arrival at the "
     "terminal. OUT is the file, or a folder that gets NNNtp.csv (NNN the fare file's route number). An "
     "existing file is never replaced without --force.",
     "ひな形から系統の放送用データファイルを書きます。始発（または区間）の停留所で発車の放送、その先の停留所"
     "ご"
     "とに表示をその停留所に送る「次は」、終点に着いたときの放送です。OUT はファイルか、NNNtp.csv（NNN "
     "は運賃データファイルの系統番号）を置くフォルダーです。あるファイルは --force なしには置き換えません。"},
    {"opt.templatesOption",
     "The templates file (UTF-8, KEY = TEXT a line); a file not there yet gets the built-in templates "
     "written "
     "to it. Without it the built-in templates are used.",
     "ひな形のファイル（UTF-8、1 行に キー = 文）。まだないファイルには組み込みのひな形を書きます。付けない"
     "ときは組み込みのひな形を使います。"},
    {"opt.chimeOption",
     "The chime before one kind of announcement: KIND=N with KIND departure, next, last or arrival (or "
     "発車, 次, 次が終点, 終点) and N 0 (none) or 1..3 (the pre-announcement sound 「1」..「3」). May be "
     "repeated; wins over the templates file.",
     "ある種類の放送の前のチャイム: KIND=N。KIND は departure・next・last・arrival（か 発車・次・次が終点・"
     "終点）、N は 0（鳴らさない）か 1〜3（放送前のサウンド「1」〜「3」）。くり返せます。ひな形のファイルより"
     "優先します。"},
    {"opt.announceSectionOption", "The stop the trip starts at (区間), 1 by default.",
     "便が始まる停留所（区間）。初期値は 1。"},
    {"opt.announceShowOption",
     "Print each announcement with its flags and the stop the display shows after it.",
     "放送ごとに、フラグと、そのあとで表示器が示す停留所を出力します。"},
    {"opt.announceForceOption", "Replace an existing announcement file.",
     "ある放送用データファイルを置き換えます。"},
    {"usage.chime",
     "--chime takes KIND=N with KIND departure, next, last or arrival and N 0 to 3, not \"%1\"",
     "--chime は KIND=N（KIND は departure・next・last・arrival、N は 0〜3）で、「%1」は使えません"},
    {"announce.exists", "an announcement file is there already; it was left as it is (--force replaces it)",
     "放送用データファイルがすでにあります。そのままにしました（--force で置き換えます）"},
    {"announce.isInput", "this is the fare file itself; nothing was written",
     "これは運賃データファイルそのものです。何も書いていません"},
    {"announce.done", "hy3tool: %1: %2 announcements, %3 of them stepping the display from stop %4 to %5",
     "hy3tool: %1: 放送 %2 件、うち %3 件で表示を停留所 %4 から %5 まで送ります"},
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
    {"ride.done", "hy3tool: %1: ride of trip %2, %3 stops from %4, %5 long at speed x%6%7",
     "hy3tool: %1: 便 %2 の乗車、停留所 %3、%4 発、長さ %5（速さ ×%6）%7"},
    {"ride.doneAnnounced", "; %1 stops announced from %2", "。放送 %2 で %1 停留所を案内"},
    {"ride.doneGuessed", "; %1 stops without a time placed evenly between their neighbours",
     "。時刻のない %1 停留所は前後の時刻のあいだに等分"},
    {"ride.badNumber",
     "\"%1\" is not a route number the console can enter (1 to 5 digits, without leading zeros: the program "
     "reads NUMBER.hy3 for it)",
     "「%1」は集中操作盤で入れられる系統番号ではありません（1〜5 桁、先頭に 0 を付けない数: プログラムは "
     "番号.hy3 を読みます）"},
    {"ride.badSpeed", "the speed %1 is not 1 to %2", "速さ %1 は 1〜%2 ではありません"},
    {"ride.badDwell", "the dwell %1 is not 0 to %2 seconds", "--dwell %1 は 0〜%2 秒ではありません"},
    {"ride.noStops", "trip \"%1\" has no stops to ride", "便「%1」には乗車できる停留所がありません"},
    {"ride.badTime", "\"%1\" is not a time (H:MM:SS, such as 7:05:00 or 25:10:00)",
     "「%1」は時刻（7:05:00 や 25:10:00 のような H:MM:SS）ではありません"},
    {"ride.leavesBeforeArriving", "the bus leaves %1 at %2, before it arrives there at %3",
     "%1 の発車 %2 が、到着 %3 より前です"},
    {"ride.noFirstTime", "trip \"%1\" gives no time at its first stop %2; a ride needs the time it departs",
     "便「%1」の最初の停留所 %2 に時刻がありません。乗車には発車時刻が要ります"},
    {"ride.noLastTime", "trip \"%1\" gives no time at its last stop %2; a ride needs the time it arrives",
     "便「%1」の最後の停留所 %2 に時刻がありません。乗車には到着時刻が要ります"},
    {"ride.backwards", "the bus arrives at %1 at %2, before it leaves %3 at %4 (line %5)",
     "%1 への到着 %2 が、%3 の発車 %4（%5 行目）より前です"},
    {"ride.tooLong",
     "the ride of trip \"%1\" would last %2; a trip file holds at most %3 (--speed %4 now; a higher one "
     "shortens it)",
     "便「%1」の乗車は %2 かかります。操作記録に入るのは %3 までです（いまは --speed %4。大きくすれば短く"
     "なります）"},
    {"ride.noAnnouncements",
     "the announcement file holds no announcement; the program would turn the announcement buttons off",
     "放送データに放送が一つもありません。プログラムは放送のボタンを使えなくします"},
    {"ride.badAnnouncement",
     "the program cannot read this line of the announcement file and turns the announcement buttons off "
     "(hy3tool check-announcements says why)",
     "プログラムは放送データのこの行を読めず、放送のボタンを使えなくします（理由は hy3tool "
     "check-announcements で分かります）"},
    {"ride.announcementsMisfit",
     "%1 lines of the announcement file step the display and the trip has %2 stops after its first: the "
     "ride presses 送り once a stop, so its announcements may not name the stop shown (%3 lines left unsaid)",
     "放送データで表示を送る行は %1、便の最初より後の停留所は %2 です。乗車は停留所ごとに送りを 1 回押す"
     "ので、放送が表示の停留所と合わないことがあります（言わずに残る行は %3）"},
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
    {"gtfs.noSuchFile", "the feed has no such file", "フィードにこのファイルはありません"},
    {"file.cannotRead", "cannot be read: %1", "読めません: %1"},
    {"gtfs.unpackedTooLarge", "%1 bytes unpacked: larger than this tool reads (at most %2)",
     "展開すると %1 バイト: このツールが読める大きさ（%2 バイトまで）を超えています"},
    {"gtfs.cannotUnpack", "cannot be unpacked: %1", "展開できません: %1"},
    {"gtfs.noFile", "the feed has no %1", "フィードに %1 がありません"},
    {"gtfs.noColumn", "the header has no column \"%1\"; a feed's %2 needs it",
     "見出しに列「%1」がありません。フィードの %2 にはこの列が要ります"},
    {"gtfs.empty", "the file is empty (not even a header)", "ファイルが空です（見出しもありません）"},
    {"gtfs.noStopId", "a stop without a stop_id", "stop_id のない停留所です"},
    {"gtfs.stopTwice", "stop_id \"%1\" is defined twice (first on line %2)",
     "stop_id「%1」が 2 度定義されています（最初は %2 行目）"},
    {"gtfs.noRouteId", "a route without a route_id", "route_id のない系統です"},
    {"gtfs.routeTwice", "route_id \"%1\" is defined twice", "route_id「%1」が 2 度定義されています"},
    {"gtfs.noTripId", "a trip without a trip_id", "trip_id のない便です"},
    {"gtfs.tripTwice", "trip_id \"%1\" is defined twice", "trip_id「%1」が 2 度定義されています"},
    {"gtfs.badDirection", "direction_id \"%1\" is neither 0 nor 1",
     "direction_id「%1」が 0 でも 1 でもありません"},
    {"gtfs.badSequence", "stop_sequence \"%1\" is not a whole number of 0 or more",
     "stop_sequence「%1」が 0 以上の整数ではありません"},
    {"gtfs.badPrice",
     "price \"%1\" of fare \"%2\" is not a whole number of yen from 0 to 32767 (the fare file's 16 bits)",
     "運賃「%2」の price「%1」が 0〜32767 の整数の円ではありません（運賃データファイルは 16 ビット）"},
    {"gtfs.fareTwice", "fare_id \"%1\" is defined twice (first on line %2)",
     "fare_id「%1」が 2 度定義されています（最初は %2 行目）"},
    {"gtfs.unknownFare", "fare_id \"%1\" is not in fare_attributes.txt",
     "fare_id「%1」が fare_attributes.txt にありません"},
    {"gtfs.severalFeeds",
     "the folder holds no stops.txt and several folders that do (%1); give the one to import",
     "フォルダーに stops.txt がなく、stops.txt "
     "のあるフォルダーがいくつもあります（%1）。取り込むフォルダーを指定してください"},
    {"gtfs.noSuchPath", "no such file or folder", "そのようなファイルもフォルダーもありません"},
    {"gtfs.notFeed", "not a folder or a .zip file", "フォルダーでも .zip ファイルでもありません"},
    {"gtfs.zipTooLarge", "larger than any feed (at most %1 bytes)",
     "フィードとしては大きすぎます（%1 バイトまで）"},
    {"gtfs.unreadableFeed", "not a folder or a .zip file that can be read",
     "読めるフォルダーでも .zip ファイルでもありません"},
    {"gtfs.notZip", "cannot be opened as a .zip: %1", ".zip として開けません: %1"},
    {"gtfs.noRoute", "no route \"%1\" in the feed (\"gtfs FEED --list\" shows its routes)",
     "フィードに系統「%1」はありません（「gtfs FEED --list」で系統の一覧が出ます）"},
    {"gtfs.noTrip", "no trip \"%1\" in the feed", "フィードに便「%1」はありません"},
    {"gtfs.otherRoute", "trip \"%1\" belongs to route \"%2\"%3, not to route \"%4\"%5",
     "便「%1」は系統「%2」%3の便で、系統「%4」%5の便ではありません"},
    {"gtfs.ofDirection", " direction %1", "（方向 %1）"},
    {"gtfs.noTrips", "route \"%1\" has no trips%2", "系統「%1」%2には便がありません"},
    {"gtfs.inDirection", " in direction %1", "（方向 %1）"},
    {"gtfs.sequenceTwice", "trip \"%1\" has stop_sequence %2 twice (also on line %3)",
     "便「%1」に stop_sequence %2 が 2 度あります（%3 行目にも）"},
    {"gtfs.stopCount", "trip \"%1\" has %2 stops; a route needs %3 to %4",
     "便「%1」の停留所は %2 です。系統には %3〜%4 の停留所が要ります"},
    {"gtfs.unknownStop", "stop_id \"%1\" is not in stops.txt", "stop_id「%1」が stops.txt にありません"},
    {"gtfs.writtenAs0", "; written as 0", "。0 を書きました"},
    {"gtfs.allowMissingHint", " (--allow-missing writes 0 there)",
     "（--allow-missing でそこに 0 を書きます）"},
    {"gtfs.noFares", "the feed has no fares (fare_attributes.txt and fare_rules.txt)",
     "フィードに運賃（fare_attributes.txt と fare_rules.txt）がありません"},
    {"gtfs.noRule",
     "no rule of the file applies to route \"%1\" (a rule names the route or no route), so no fare of it is "
     "known",
     "系統「%"
     "1」に当てはまる規則がこのファイルにないので（規則はその系統を指すか、どの系統も指さないかです）、運賃が"
     "一つもわかりません"},
    {"gtfs.stopOfTrip", "%1 (stop %2 of the trip)", "%1（便の %2 番目の停留所）"},
    {"gtfs.revisit",
     "the trip comes back to zone \"%1\" (at stops %2 and %3), and rules by zone cannot tell the visits "
     "apart; ",
     "便が区間「%1」に戻ってきます（%2 番目と %3 "
     "番目の停留所）。区間による規則ではどちらの通過か区別できません。"},
    {"gtfs.onePair", "1 boarding/alighting pair", "乗車と降車の組 1 つ"},
    {"gtfs.pairs", "%1 boarding/alighting pairs", "乗車と降車の組 %1 つ"},
    {"gtfs.has", "has", ""},
    {"gtfs.have", "have", ""},
    {"gtfs.noZone",
     "stop \"%1\" (%2, stop %3 of the trip) has no zone_id and the route's rules name zones: %4 to or from "
     "it %5 no fare (first from %6 to %7)",
     "停留所「%1」（%2、便の %3 番目の停留所）に zone_id がなく、系統の規則は区間を指しています: "
     "この停留所から・までの%4%5に運賃がありません（最初は%6から%7まで）"},
    {"gtfs.noFare",
     "%1 from zone \"%2\" %3 no fare on route \"%4\" (first: no fare from zone \"%2\" to zone \"%5\", from "
     "%6 to %7)",
     "系統「%4」で、区間「%2」からの%1%3に運賃がありません（最初は区間「%2」から区間「%5」まで、%6から%"
     "7まで）"},
    {"gtfs.conflict",
     "the rule on line %1 gives %2 yen and the rule on line %3 gives %4 yen for %5 boarding/alighting pair%6 "
     "(first from %7, zone \"%8\", to %9, zone \"%10\"); %11",
     "乗車と降車の組 %5 つ%6で、%1 行目の規則は %2 円、%3 行目の規則は %4 "
     "円です（最初は区間「%8」の%7から区間「%10」の%9まで）。%11"},
    {"gtfs.conflictRefused",
     "make one of them more specific or remove it, or choose with --conflicts lowest|highest",
     "どちらかの規則をもっと限定するか消すか、--conflicts lowest|highest で選んでください"},
    {"gtfs.tookLower", "took the lower (--conflicts lowest)", "安い方を取りました（--conflicts lowest）"},
    {"gtfs.tookHigher", "took the higher (--conflicts highest)", "高い方を取りました（--conflicts highest）"},
    {"gtfs.perStopTooMany",
     "--tickets per-stop gives stop n ticket n, and %1 is a boarding stop: the display has 30 fare cells "
     "(the shared scheme needs fewer tickets)",
     "--tickets per-stop では n 番目の停留所が整理券 n ですが、%1 は乗れる停留所です: 表示器の運賃の枠は 30 "
     "です（shared ならもっと少ない番号ですみます）"},
    {"gtfs.tooManyTickets",
     "trip \"%1\" needs %2 ticket numbers and the display has 30 fare cells; ticket 31 would start at %3",
     "便「%1」には整理券番号が %2 要りますが、表示器の運賃の枠は 30 です。整理券 31 は %3 からになります"},
    {"gtfs.readingsUnused", " (its readings were not used)", "（読みは使いませんでした）"},
    {"csv.stopName", "the stop name", "停留所名"},
    {"csv.ticketNumber", "the ticket number", "整理券番号"},
    {"csv.fareColumn", "data column %1, the fare for ticket %1", "データの %1 列目、整理券 %1 の運賃"},
    {"csv.dataColumn", "data column %1", "データの %1 列目"},
    {"csv.pastLastColumn",
     "column %1 (%2) is past data column 150; a stop has a name, a ticket number and at most 150 data "
     "columns",
     "%1 列（%2）はデータの 150 列目より後ろです。停留所は名前、整理券番号と 150 までのデータの列です"},
    {"csv.outOfRange", "is outside -32768..32767", "は -32768..32767 の外です"},
    {"csv.notNumberFirst",
     "is not a number (write whole numbers with the digits 0-9, no separators; a header row starts with #, "
     "or holds no number but its columns' own)",
     "は数ではありません（整数を 0-9 の数字で、区切りなしに書いてください。見出しの行は # "
     "で始めるか、列の番号のほかに数を書かないでください）"},
    {"csv.notNumber", "is not a number (write whole numbers with the digits 0-9, no separators)",
     "は数ではありません（整数を 0-9 の数字で、区切りなしに書いてください）"},
    {"csv.badCell", "\"%1\" in column %2 (%3, %4) %5", "%2 列（%3、%4）の「%1」%5"},
    {"csv.stopLabel", "stop %1: ", "停留所 %1: "},
    {"csv.tooFewStops", "%1 stop%2: a route needs at least %3 stops",
     "停留所が %1%2 しかありません: 系統には停留所が %3 以上要ります"},
    {"csv.tooManyStops", "stop %1: a route holds at most %2 stops (this one has %3)",
     "停留所 %1: 系統の停留所は %2 までです（この系統は %3）"},
    {"hy3.tooShort", "the file is %1 bytes long: too short for a fare file",
     "ファイルは %1 バイトで、運賃データファイルには短すぎます"},
    {"hy3.badCount", "the file says it holds %1 stops", "ファイルの停留所の数が %1 になっています"},
    {"hy3.truncated", "the file ends early: it says %1 stops, and only %2 are complete",
     "ファイルが途中で終わっています: 停留所 %1 とありますが、そろっているのは %2 だけです"},
    {"hy3.stopCount", "%1 stops: the simulator only loads routes of %2 to %3 stops",
     "停留所が %1 です: シミュレーターが読み込むのは停留所が %2〜%3 の系統だけです"},
    {"hy3.trailing", "%1 bytes after the last stop are not part of the route and were left out",
     "最後の停留所の後ろの %1 バイトは系統のものではないので、使いませんでした"},
    {"hy3.badName", "stop %1: the name holds bytes that are not code page 932 text; they read as U+FFFD",
     "停留所 %1: 名前にコードページ 932 の文字でないバイトがあります。U+FFFD として読みました"},
    {"csv.badByte", "byte 0x%1 is not %2 text%3", "バイト 0x%1 は %2 の文字ではありません%3"},
    {"csv.tryCp932", " (a file from a Japanese spreadsheet may need --encoding cp932)",
     "（日本語の表計算ソフトのファイルなら --encoding cp932 が要るかもしれません）"},
    {"csv.tryUtf8", " (is the file UTF-8? try --encoding utf-8)",
     "（ファイルは UTF-8 ですか。--encoding utf-8 を試してください）"},
    {"csv.bomWithCp932", "the file starts with a UTF-8 byte-order mark, but --encoding cp932 was given",
     "ファイルは UTF-8 のバイトオーダーマークで始まっていますが、--encoding cp932 が指定されています"},
    {"csv.outOfMemory", "out of memory", "メモリーが足りません"},
    {"csv.fieldTooLarge", "a field too large to read", "読めないほど大きいフィールドです"},
    {"csv.strayQuote",
     "a double quote inside a field that does not start with one; put the whole field in double quotes and "
     "write the quote twice (\"\")",
     "二重引用符で始まらないフィールドの中に二重引用符があります。フィールド全体を二重引用符で囲み、中の引用"
     "符は 2 つ重ねて（\"\"）書いてください"},
    {"csv.textAfterQuote",
     "text after the closing double quote of a quoted field; put the whole field in double quotes and write "
     "a quote inside it twice (\"\")",
     "引用符で囲んだフィールドの閉じる二重引用符の後ろに文字があります。フィールド全体を二重引用符で囲み、中"
     "の引用符は 2 つ重ねて（\"\"）書いてください"},
    {"csv.unclosedQuote", "a quoted field that never ends: its opening double quote has no closing one",
     "引用符で囲んだフィールドが終わりません: 開く二重引用符に閉じる二重引用符がありません"},
    {"file.noFolder", "no such folder", "そのようなフォルダーはありません"},
    {"file.noFile", "no such file", "そのようなファイルはありません"},
    {"file.isFolder", "this is a folder, not a file", "これはファイルではなくフォルダーです"},
    {"file.notRegular", "not a regular file", "通常のファイルではありません"},
    {"file.tooLarge", "%1 bytes: larger than any file of this kind (at most %2)",
     "%1 バイト: この種類のファイルとしては大きすぎます（%2 バイトまで）"},
    {"file.noFolderToWrite", "no such folder to write into", "書き込む先のフォルダーがありません"},
    {"file.folderInTheWay", "a folder has this name; nothing was written",
     "この名前のフォルダーがあります。何も書いていません"},
    {"file.cannotWrite", "cannot be written: %1", "書けません: %1"},
    {"file.partlyWritten", "could not be written whole (%1; is the disk full?); nothing was changed",
     "全部は書けませんでした（%1。ディスクがいっぱいではありませんか）。何も変えていません"},
    {"file.notReplaced", "could not be put in place: %1; nothing was changed",
     "置き換えられませんでした: %1。何も変えていません"},
    {"ann.unsupported", "this build of hy3tool cannot read announcement files",
     "この hy3tool は放送用データファイルを読めないビルドです"},
    {"ann.utf8",
     "the file is UTF-8 text; the program reads announcement files as code page 932 (Shift_JIS) and would "
     "speak garbled text: save it as code page 932",
     "ファイルは UTF-8 の文字です。プログラムは放送用データファイルをコードページ "
     "932（Shift_JIS）として読むので、文字化けした放送になります: コードページ 932 で保存してください"},
    {"ann.empty", "the file has no lines; the program leaves the announcement buttons off",
     "ファイルに行がありません。プログラムは放送のボタンを使えないままにします"},
    {"ann.unreadable",
     "the program cannot read this line (it needs the text, the step flag and the sound flag, the flags "
     "whole numbers from -32768 to 32767): it stops reading here and leaves the announcement buttons off",
     "プログラムはこの行を読めません（テキスト、送りフラグ、音のフラグが要り、フラグは -32768〜32767 "
     "の整数です）: ここで読むのをやめ、放送のボタンを使えないままにします"},
    {"ann.emptyText", "the text is empty: nothing is spoken", "テキストが空です: 何も話しません"},
    {"ann.noStep", "step flag %1 does not step the display (only 1 does)",
     "送りフラグ %1 では表示は進みません（進むのは 1 だけです）"},
    {"ann.noChime", "sound flag %1 plays no chime before the announcement (1, 2 and 3 choose one; 0 none)",
     "音のフラグ %1 では放送の前にチャイムが鳴りません（1、2、3 でどれかを選び、0 は鳴らしません）"},
    {"ann.pastEnd",
     "this announcement steps past the last stop (%1 of %2 in %3): the display stays at the last stop",
     "この放送は最後の停留所（%3 の停留所 %2 のうち %1 番目）より先に進めます: 表示は最後の停留所のままです"},
    {"ann.otherStop", "the announcement speaks of %1 while the display steps to stop %2 (%3)",
     "放送は「%1」のことを言いますが、表示は停留所 %2（%3）に進みます"},
    {"ann.shortWalk",
     "the announcements step the display to stop %1 (%2) of %3; the stops after it are reached by データ送り "
     "alone",
     "放送で表示が進むのは %3 の停留所 %1（%2）までです。その先の停留所へはデータ送りでだけ進みます"},
    {"tpl.loneBrace", "a %1 without its pair (write {{ or }} for a brace itself)",
     "対になっていない %1 があります（かっこそのものは {{ か }} と書きます）"},
    {"tpl.unknownPlaceholder", "%1 is no placeholder (there are %2)",
     "%1 という差し込みはありません（%2 があります）"},
    {"tpl.needed", "this announcement steps the display and needs a text",
     "この放送は表示を進めるので、文が要ります"},
    {"tpl.lineBreak", "a template is one line", "ひな形は 1 行です"},
    {"tpl.unencodable", "%1 cannot be held by code page 932 (the announcement file's text)",
     "%1 はコードページ 932（放送用データファイルの文字）にありません"},
    {"tpl.noNext", "{next} is empty here: no stop comes after the terminal",
     "ここでは {next} は空です: 終点の先に停留所はありません"},
    {"tpl.noName", "the text does not say the stop: put %1 in it",
     "停留所を言っていません: %1 を入れてください"},
    {"tpl.notUtf8", "the templates file is not UTF-8 text; the built-in templates are used",
     "ひな形のファイルが UTF-8 の文字ではありません。組み込みのひな形を使います"},
    {"tpl.noEquals", "the line has no \"=\" (KEY = TEXT); it is skipped",
     "行に「=」がありません（キー = 文）。この行は読みません"},
    {"tpl.unknownKey",
     "\"%1\" is no template (there are %2, and each with のチャイム after it); the line is skipped",
     "「%1」というひな形はありません（あるのは %2 と、それぞれの「…のチャイム」です）。この行は読みません"},
    {"tpl.twice", "given again (first on line %1); this line is used",
     "2 度目です（最初は %1 行目）。この行を使います"},
    {"tpl.badChime", "chime \"%1\" is not 0, 1, 2 or 3; the built-in %2 is used",
     "チャイム「%1」は 0・1・2・3 のどれでもありません。組み込みの %2 を使います"},
    {"tpl.defaultUsed", "; the built-in template is used", "。組み込みのひな形を使います"},
    {"tpl.missing", "the file has no template %1; the built-in one is used",
     "ファイルにひな形「%1」がありません。組み込みのものを使います"},
    {"tpl.created", "there was no templates file; the built-in templates were written to it",
     "ひな形のファイルがなかったので、組み込みのひな形を書きました"},
    {"tpl.builtInUsed", "; the built-in templates are used", "。組み込みのひな形を使います"},
    {"tpl.fileKept", "the file was left as it is; correct it and make the announcements again",
     "ファイルはそのままにしました。直してから放送をもう一度作ってください"},
    {"make.fewStops", "the route has %1 stop(s); announcements need two at least",
     "系統の停留所は %1 です。放送には 2 つ以上要ります"},
    {"make.badSection", "section %1 has no stop after it (the route has %2 stops)",
     "区間 %1 の先に停留所がありません（系統の停留所は %2）"},
    {"make.badTemplate", "template %1: %2", "ひな形「%1」: %2"},
    {"make.badChime", "template %1: chime %2 is not 0, 1, 2 or 3",
     "ひな形「%1」: チャイム %2 は 0・1・2・3 のどれでもありません"},
    {"make.lineBreak", "the name of stop %1 holds a line break, which an announcement line cannot",
     "停留所 %1 の名前に改行があり、放送の行には書けません"},
    {"make.unencodable", "the name of stop %1 (%2) holds %3, which code page 932 cannot hold",
     "停留所 %1 の名前（%2）の %3 はコードページ 932 にありません"},
    {"make.noName", "stop %1 has no name: its announcement does not say where",
     "停留所 %1 に名前がありません。その放送はどこかを言いません"},
    {"make.unencodableLine", "the announcement \"%1\" holds %2, which code page 932 cannot hold",
     "放送「%1」の %2 はコードページ 932 にありません"},
    {"make.neitherWritten", "; the announcement file %1 was not written either",
     "。放送用データファイル %1 も書いていません"},
    {"make.cannotKeep",
     "the file there now cannot be read to keep it should the readings fail (%1); nothing was "
     "written",
     "読みが書けなかったときのために今のファイルを読んでおけません（%1）。何も書いていません"},
    {"make.samePath", "the readings file and the announcement file are one name; nothing was written",
     "読みのファイルと放送用データファイルが同じ名前です。何も書いていません"},
    {"make.putBack", "could not be put in place (%1); the announcement file %2 was put back as it was",
     "置き換えられませんでした（%1）。放送用データファイル %2 は元に戻しました"},
    {"make.notPutBack",
     "could not be put in place (%1), and the announcement file %2 could not be put back: it holds the new "
     "announcements",
     "置き換えられませんでした（%1）。放送用データファイル %2 は元に戻せず、新しい放送が入っています"},
    {"enc.cp932", "code page 932", "コードページ 932"},
    {"name.unencodable",
     "the stop name \"%1\" holds %2, which code page 932 (the fare file's text, as on the display) cannot "
     "hold; write it with another character",
     "停留所名「%1」の%2は、コードページ "
     "932（運賃データファイルの文字。表示器と同じ）にない文字です。ほかの文字で書いてください"},
    {"name.tooLong", "the stop name is %1 bytes long in code page 932; a fare file holds at most %2",
     "停留所名はコードページ 932 で %1 バイトです。運賃データファイルには %2 バイトまでです"},
    {"name.substituted", "code page 932 stores %1 as %2; the name reads back as \"%3\"",
     "コードページ 932 では %1 は %2 として書かれます。名前は「%3」として読み戻されます"},
    {"usage.inEncoding", "--encoding must be auto, utf-8 or cp932, not \"%1\"",
     "--encoding は auto、utf-8、cp932 のどれかです。「%1」は使えません"},
    {"usage.outEncoding", "--encoding must be utf-8-bom, utf-8 or cp932, not \"%1\"",
     "--encoding は utf-8-bom、utf-8、cp932 のどれかです。「%1」は使えません"},
    {"list.header", "route_id\tname\tdirection\ttrips\tstops\tfirst trip\tfrom → to",
     "route_id\t名前\t方向\t便\t停留所\t最初の便\t始点 → 終点"},
    {"usage.listAlone", "--list takes the feed alone", "--list にはフィードだけを指定します"},
    {"usage.feedAndOutput", "give the feed and the output file", "フィードと出力ファイルを指定してください"},
    {"usage.routeNeeded", "--route ROUTE_ID is needed (--list shows them)",
     "--route ROUTE_ID が要ります（--list で一覧が出ます）"},
    {"usage.rideOnly", "%1 goes with --ride OUT.trip", "%1 は --ride OUT.trip といっしょに使います"},
    {"usage.speed", "--speed must be a whole number from 1 to 100, not \"%1\"",
     "--speed は 1〜100 の整数です。「%1」は使えません"},
    {"usage.dwell", "--dwell must be a whole number of seconds from 0 to 3600, not \"%1\"",
     "--dwell は 0〜3600 の秒数です。「%1」は使えません"},
    {"usage.number",
     "--number must be a route number the console can enter (1 to 5 digits, without leading zeros), not "
     "\"%1\"",
     "--number は集中操作盤で入れられる系統番号（1〜5 桁、先頭に 0 を付けない数）です。「%1」は使えません"},
    {"usage.noNumber",
     "the ride resets the route by the number its fare file is saved under, and \"%1\" is not one (the "
     "program reads NUMBER.hy3, such as 12.hy3): name the output so or give --number N",
     "乗車は運賃データファイルの系統番号でリセットしますが、「%1」は系統番号ではありません（プログラムは "
     "12.hy3 のような 番号.hy3 を読みます）。そう名付けるか、--number N を付けてください"},
    {"usage.rideSamePath", "--ride must name another file than the fare file",
     "--ride には運賃データファイルとは別のファイルを指定してください"},
    {"ride.otherNumber",
     "the ride resets route %1, but the fare file is named for route %2: the program will not find it under "
     "%1",
     "乗車は系統 %1 をリセットしますが、運賃データファイルの名前は系統 %2 です。系統 %1 "
     "としては見つかりません"},
    {"usage.conflicts", "--conflicts must be refuse, lowest or highest, not \"%1\"",
     "--conflicts は refuse、lowest、highest のどれかです。「%1」は使えません"},
    {"usage.tickets", "--tickets must be shared or per-stop, not \"%1\"",
     "--tickets は shared か per-stop です。「%1」は使えません"},
    {"usage.direction", "--direction must be 0 or 1, not \"%1\"",
     "--direction は 0 か 1 です。「%1」は使えません"},
    {"usage.section", "--section must be a number from 1 to 300", "--section は 1〜300 の数です"},
    {"ann.unsupportedBuild", "hy3tool check-announcements: this build cannot read announcement files yet",
     "hy3tool check-announcements: このビルドはまだ放送用データファイルを読めません"},
    {"usage.ifMissingAndForce", "--if-missing and --force contradict each other",
     "--if-missing と --force は同時には使えません"},
    {"usage.sound", "--sound takes NAME=FILE with a name from --help, not \"%1\"",
     "--sound には NAME=FILE（NAME は --help にある名前）を指定します。「%1」は使えません"},
    {"usage.stepColumn", "--step-sound-column must be 1 to 150", "--step-sound-column は 1〜150 です"},
    {"usage.panel", "--panel-picture takes off=FILE, on1=FILE or on2=FILE, not \"%1\"",
     "--panel-picture には off=FILE、on1=FILE、on2=FILE のどれかを指定します。「%1」は使えません"},
    {"usage.console", "--console-position takes X,Y in pixels",
     "--console-position には X,Y（ピクセル）を指定します"},
    {"settings.fareFolder", "the fare folder", "運賃データのフォルダー"},
    {"settings.announceFolder", "the announcement folder", "放送用データのフォルダー"},
    {"settings.sound", "the sound", "音のファイル"},
    {"settings.plugin", "the ticket plugin", "整理券プラグイン"},
    {"settings.panel", "the panel picture", "パネル画像"},
    {"reading.noEngine",
     "hy3tool: the speech dictionary (MeCab with IPAdic) or the voice (espeak-ng) is not installed",
     "hy3tool: 音声合成の辞書（MeCab と IPAdic）か音声（espeak-ng）が入っていません"},
    {"reading.noFile", "hy3tool: %1: no such readings file", "hy3tool: %1: 読みのファイルがありません"},
    {"opt.readingsOption",
     "A readings file (表記,よみ) said before the voice's own rules, as the route's NNNyomi.csv is.",
     "読みのファイル（表記,よみ）。系統の NNNyomi.csv と同じく、音声自身の規則より先に当てます。"},
    {"name.scrolls", "%1\"%2\" (%3 bytes) is too long for the display and scrolls",
     "%1「%2」（%3 バイト）は表示器に入りきらず、流れます"},
    {"name.scrollsAfterNext", "%1\"%2\" (%3 bytes) scrolls when 「次は」 is shown before it",
     "%1「%2」（%3 バイト）は、前に「次は」が付くと流れます"},
    {"plural.s", "s", ""},
    {"settings.exists",
     "a settings file is there already; it was left as it is (--force replaces it, --if-missing leaves it "
     "and succeeds)",
     "設定ファイルがもうあるので、そのままにしました（--force で置き換え、--if-missing "
     "ならそのままにして成功とします）"},
    {"settings.notThere", "%1 is not there", "%1がありません"},
    {"settings.unencodable", "%1 cannot be kept in the settings file (code page 932); use a path without it",
     "%1 は設定ファイル（コードページ 932）に書けません。これを含まないパスを使ってください"},
};

// The language msg() and language() use, private to this file and changed after its start value
// only by setLanguage(). The start value is worked out once, before main() runs, so a later change
// to LC_ALL or LANG has no effect by itself; setLanguage(languageFromEnvironment()) takes it over.
// The function is defined further down and can be called here because its declaration comes with
// the header. This is a plain variable without a lock: switch the language while no other thread
// is asking for texts.
Language current = languageFromEnvironment();

} // namespace

// Works out the language from the environment alone, without reading or changing the language in
// force, so it can be called again at any time for a fresh answer. The first variable with a value
// settles the matter, even when that value is not Japanese: with LC_ALL=C and LANG=ja_JP.UTF-8 the
// answer is English, and LANG is not looked at. The order of the names in the loop is therefore
// the order of precedence. The LANGUAGE variable, which gettext programs also follow, plays no
// part.
Language languageFromEnvironment() {
    // As the C library chooses the language of messages: LC_ALL, then
    // LC_MESSAGES, then LANG, the first that is set and not empty.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The pointer leads into the environment itself, which the program does not own: it must
        // not be freed or written through, and a later change to the environment may make it
        // invalid. It is used only within this pass of the loop and is not kept.
        const char* v = std::getenv(name);
        // An unset variable gives a null pointer, so that test has to come before the one that
        // reads the first character. A variable set to nothing counts as unset and the next one
        // gets its turn: with LC_ALL empty, LC_MESSAGES unset and LANG=ja_JP.UTF-8, the loop goes
        // on to LANG and the answer is Japanese.
        if (!v || !*v) continue;
        // The QByteArray takes its own copy of the value, and it makes the comparisons below go by
        // content; comparing the bare pointer with "ja" would compare addresses.
        const QByteArray value(v);
        // The code has to be "ja" alone or be followed by a country (_) or an encoding (.), so
        // "ja", "ja_JP.UTF-8" and "ja.UTF-8" are Japanese, while a longer language code that
        // merely begins with the same two letters is not. The comparison minds case, so "JA_JP" is
        // English, as are "C" and "en_US.UTF-8". The three tests joined by || form the whole
        // condition of the ?: and need no brackets. The encoding named in the value is not used:
        // it does not change how the texts are encoded.
        return value == "ja" || value.startsWith("ja_") || value.startsWith("ja.") ? Language::Japanese
                                                                                   : Language::English;
    }
    // Reached only when all three variables are unset or empty, as on a system that does not use
    // them to set the language. A value that is set but not Japanese has already returned English
    // from inside the loop.
    return Language::English;
}

// Overrides what the environment said, for the whole program. It takes effect with the next msg()
// call, as nothing about the language is stored in the index; strings handed out earlier are
// copies and stay in the language they were made in. A caller that keeps a text from msg(), for
// example in a static variable, has to fetch it again after a switch.
void setLanguage(Language language) {
    // A plain replacement: the earlier choice is not remembered, so there is no way back to it
    // from here. Setting the language already in force changes nothing.
    current = language;
}

// Gives the language the next msg() call will use: the one from the environment until
// setLanguage() is called, then the one set last. To switch for a while, keep this value, call
// setLanguage() with the other language, and hand the kept value back afterwards. Code that writes
// a text of its own outside the table can ask here to match the rest of the output.
Language language() {
    // Returned by value, so the caller holds a snapshot that does not follow later switches and
    // cannot be used to change the language.
    return current;
}

// Gives the table in its own order, with both languages whatever the language in force, so the
// texts can be compared side by side, for example to check that each pair has the same markers. It
// reads the table directly and not the index of msg(), which matters for a repeated id: both rows
// appear here, while msg() can reach only one of them. Calling it neither builds that index nor
// depends on it.
QList<TextPair> allTexts() {
    // Built afresh on each call, with every string decoded anew, so a caller that needs the list
    // more than once should keep it. Changing the returned list leaves the table and later calls
    // as they were.
    QList<TextPair> all;
    // The reference avoids copying the row; the strings are copied in any case, by fromUtf8(). The
    // three values in the braces below fill a TextPair by position, so their order has to follow
    // the order of its fields: id, English, Japanese.
    for (const Entry& e : Table)
        all.append({QString::fromUtf8(e.id), QString::fromUtf8(e.en), QString::fromUtf8(e.ja)});
    // Returned by value, so the list belongs to the caller. It has one element for each row,
    // including rows whose id or text repeats.
    return all;
}

// Looks the id up and returns its text in the language in force at this moment. Markers are left
// as they are: "ride.badSpeed" comes back as "the speed %1 is not 1 to %2", and the caller puts
// the speed and the limit in, in the order of the numbers. A marker may stand twice for the same
// value, as %1 does in "csv.fareColumn", and one arg() call fills both. The function does not
// fail: for an id without a row the id itself is the answer.
QString msg(const QString& id) {
    // The index is made on the first call and kept until the program ends, so later calls cost one
    // hash lookup instead of a walk through some hundreds of rows. The language guarantees that a
    // local static is set up once even when several threads arrive together, and as it is const
    // afterwards they can all read it without a lock. It maps to whole rows and not to texts of
    // one language, which is why setLanguage() has no need to rebuild it.
    static const QHash<QString, const Entry*> byId = [] {
        // The lambda exists so that the hash can be filled through a variable that may be changed
        // and then be kept as const. It runs at once, by the () after its closing brace, and only
        // during the first call of msg().
        QHash<QString, const Entry*> h;
        // The loop variable has to be a reference, because the address of e is what goes into the
        // hash: it is then the address of the row in Table, which stays valid for the whole run.
        // With a copy of the row, each stored pointer would lead to a variable that is gone after
        // its pass. insert() replaces the value of a key it already has, so of two rows with the
        // same id the later one wins, without a message.
        for (const Entry& e : Table)
            h.insert(QString::fromUtf8(e.id), &e);
        // The finished hash becomes the static variable itself, and the pointers in it stay good
        // because they lead into Table and not into the hash. From here on nothing adds or removes
        // an id.
        return h;
    }();
    // value() gives a default-made value for a key the hash does not have, which for a pointer is
    // null; that null is the sign for an unknown id tested next. It adds nothing to the hash, so
    // asking for unknown ids does not make it grow. An empty id takes the same way and comes back
    // empty.
    const Entry* e = byId.value(id);
    // A text the table does not know is shown as it is given.
    if (!e) return id;
    // The language is read here, at the end of each call, so one program can give texts in both
    // languages in turn. There is no falling back from one side to the other: an empty Japanese
    // text is returned as empty and not replaced by the English. The bytes are decoded as UTF-8
    // whatever the locale's encoding is, so the literals in the table have to reach the compiled
    // program as UTF-8; otherwise the Japanese, and signs such as the arrow in "list.header",
    // would come out garbled.
    return QString::fromUtf8(current == Language::Japanese ? e->ja : e->en);
}

} // namespace routetools
