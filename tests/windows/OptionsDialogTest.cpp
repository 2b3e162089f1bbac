// The options dialog as a window: its frame, its pages and every caption, a
// layout where nothing is cut off or covered, the rules of what each check box
// and option button governs, the pickers, and "OK" as the only way out.
#include "NamedControls.h"
#include "ProgramFixture.h"
#include "windows/mdlIniIoEx.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace testing_support;
using windows::frmOption;

// Helpers for the dialog tests. The caption() overloads let one table mix wrapped buttons, push
// buttons, labels and frames. shown() asks isHidden() and not isVisible(), because many tests
// leave the dialog itself closed, and in Qt a child of a closed window is not visible whatever its
// own state; isHidden() still tells which page was switched away.
class OptionsDialog : public ProgramTest {
  protected:
    // What a button shows, without the line breaks that fit it to its width.
    static QString caption(const platform::ButtonControl* b) { return b->button()->text().remove('\n'); }
    // For controls that are a QPushButton themselves. A ButtonControl holds its button inside,
    // which is why the overload above has to go through button().
    static QString caption(const QPushButton* b) { return b->text().remove('\n'); }
    static QString caption(const QLabel* l) { return l->text(); }
    static QString caption(const platform::Frame* f) { return f->caption(); }
    // Presses the inner button as the mouse would, so the rules of a click apply: an option button
    // that is already down stays down. Tests that need an exact value call setValue() instead.
    static void click(platform::ButtonControl* b) { b->button()->click(); }
    // Shown, where its page is in front.
    static bool shown(const QWidget* w) { return !w->isHidden(); }
};

TEST_F(OptionsDialog, IsAFixedGreyDialogWithoutACloseBox) {
    frmOption& o = opt();
    EXPECT_EQ(o.windowTitle(), QStringLiteral("オプション"));
    EXPECT_EQ(o.size(), QSize(638, 374));
    // Equal minimum and maximum sizes keep the user from resizing the window, so the fixed pixel
    // positions of its controls stay valid.
    EXPECT_EQ(o.minimumSize(), o.maximumSize());
    const Qt::WindowFlags flags = o.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
    // A tool window stays out of the task bar.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(o.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    // Building the dialog must not show it; it waits for show() or for the settings button of the
    // control window.
    EXPECT_FALSE(o.isVisible());
}

TEST_F(OptionsDialog, SixPageButtonsChooseOnePageOfSixOnTopOfEachOther) {
    frmOption& o = opt();
    const char* buttons[] = {"運賃データと放送用データ",
                             "パネルと整理券番号表示",
                             "デジタル部品と情報用数字",
                             "停名の設定",
                             "サウンド",
                             "整理券プレビュー"};
    const char* pages[] = {"運賃データと放送用データ",
                           "パネルと整理券番号表示",
                           "デジタル部品と情報用数字",
                           "停名の設定",
                           "サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）",
                           "整理券プレビュー"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(caption(control<platform::OptionButton>(o, "Option1", i)), QString::fromUtf8(buttons[i]));
        // The buttons stand edge to edge, 56 pixels apart: button 0 starts at y = 4 and button 5
        // at 4 + 280 = 284. The pages share one rectangle, so turning a page is a matter of hiding
        // one frame and showing another.
        EXPECT_EQ(control<platform::OptionButton>(o, "Option1", i)->geometry(), QRect(4, 4 + 56 * i, 83, 56));
        EXPECT_EQ(caption(control<platform::Frame>(o, "Frame1", i)), QString::fromUtf8(pages[i]));
        EXPECT_EQ(control<platform::Frame>(o, "Frame1", i)->geometry(), QRect(91, 4, 533, 333));
    }
    o.layOutCaptions(); // as its first showing does
    // The page buttons break their captions between words, never inside one:
    // after the particle と, or where full-width blanks stand.
    EXPECT_EQ(control<platform::OptionButton>(o, "Option1_0")->button()->text(),
              QStringLiteral("運賃データと\n放送用データ"));
    EXPECT_EQ(control<platform::OptionButton>(o, "Option1_1")->button()->text(),
              QStringLiteral("パネルと\n整理券番号表示"));
    EXPECT_EQ(control<platform::OptionButton>(o, "Option1_2")->button()->text(),
              QStringLiteral("デジタル部品と\n情報用数字"));
    EXPECT_EQ(control<platform::OptionButton>(o, "Option1_5")->button()->text(),
              QStringLiteral("整理券\nプレビュー"));
    // Measured in the button's own font, after the breaks are in. A button is 83 pixels wide and
    // keeps 8 free for its border, so a single line may take up to 75.
    for (int i = 0; i < 6; ++i) {
        const QFontMetrics m(control<platform::OptionButton>(o, "Option1", i)->button()->font());
        for (const QString& line :
             control<platform::OptionButton>(o, "Option1", i)->button()->text().split(QLatin1Char('\n')))
            EXPECT_LE(m.horizontalAdvance(line),
                      control<platform::OptionButton>(o, "Option1", i)->width() - 8)
                << line.toStdString();
    }
    EXPECT_EQ(control<platform::CommandButton>(o, "Command4")->text(), QStringLiteral("OK"));
    EXPECT_EQ(control<platform::CommandButton>(o, "Command4")->size(), QSize(92, 25));
    EXPECT_GE(control<platform::CommandButton>(o, "Command4")->y(),
              control<platform::Frame>(o, "Frame1_0")->geometry().bottom());
    // QRect::right() is the last pixel inside the rectangle, not the one after it. Both sides use
    // it, so the comparison is exact: the pages end at 91 + 533 - 1 = 623, which puts the 92 pixel
    // wide button at x = 532.
    EXPECT_EQ(control<platform::CommandButton>(o, "Command4")->geometry().right(),
              control<platform::Frame>(o, "Frame1_0")->geometry().right());

    auto state = [&o, this] {
        // Two characters for each page: D or - for its button being down or up, then P or . for
        // its frame being shown or hidden. "DP-.-.-.-.-." is page 0 in front; a second button down
        // or a second page showing changes the string too.
        std::string s;
        for (int i = 0; i < 6; ++i)
            s += std::string(control<platform::OptionButton>(o, "Option1", i)->value() ? "D" : "-") +
                 (shown(control<platform::Frame>(o, "Frame1", i)) ? "P" : ".");
        return s;
    };
    EXPECT_EQ(state(), "DP-.-.-.-.-.");
    click(control<platform::OptionButton>(o, "Option1_4"));
    EXPECT_EQ(state(), "-.-.-.-.DP-.");
    EXPECT_EQ(o.frontPage(), 4);
    click(control<platform::OptionButton>(o, "Option1_4")); // pressing the button that is down keeps it down
    EXPECT_EQ(state(), "-.-.-.-.DP-.");
    click(control<platform::OptionButton>(o, "Option1_1"));
    EXPECT_EQ(state(), "-.DP-.-.-.-.");
}

TEST_F(OptionsDialog, TheSoundPageHasTwoSubPagesOnTopOfEachOther) {
    frmOption& o = opt();
    EXPECT_EQ(caption(control<platform::OptionButton>(o, "Option5_1")),
              QStringLiteral("送り・戻し時のサウンド..."));
    EXPECT_EQ(caption(control<platform::OptionButton>(o, "Option5_0")),
              QStringLiteral("放送前のサウンド..."));
    // The indexes run against the order on screen: sub-page 1 has the left button and is the one
    // in front at the start. Code that takes index 0 for the first sub-page would open the wrong
    // one.
    EXPECT_LT(control<platform::OptionButton>(o, "Option5_1")->x(),
              control<platform::OptionButton>(o, "Option5_0")->x());
    // As with the main pages, equal rectangles mean that exactly one of the two frames may be
    // shown at a time.
    EXPECT_EQ(control<platform::Frame>(o, "Frame2_0")->geometry(),
              control<platform::Frame>(o, "Frame2_1")->geometry());
    EXPECT_TRUE(control<platform::OptionButton>(o, "Option5_1")->value());
    EXPECT_TRUE(shown(control<platform::Frame>(o, "Frame2_1")) &&
                !shown(control<platform::Frame>(o, "Frame2_0")));
    EXPECT_EQ(o.frontSoundPage(), 1);
    click(control<platform::OptionButton>(o, "Option5_0"));
    EXPECT_TRUE(shown(control<platform::Frame>(o, "Frame2_0")) &&
                !shown(control<platform::Frame>(o, "Frame2_1")));
    EXPECT_FALSE(control<platform::OptionButton>(o, "Option5_1")->value());
    EXPECT_EQ(o.frontSoundPage(), 0);
}

TEST_F(OptionsDialog, EveryControlCarriesItsCaption) {
    frmOption& o = opt();
    // The texts are read while the table is built, so it holds plain strings and the kind of
    // control no longer matters when they are compared.
    struct Case {
        QString shown;
        const char* expected;
    };
    // Runs of blanks inside a caption are part of the layout: they leave room for a drop-down list
    // laid over the sentence, as Combo4_0 over Check3_0 or Combo1 over Label1_2. Shortening such a
    // run would put words under the list.
    const Case cases[] = {
        {caption(control<platform::Label>(o, "Label3_0")), "運賃データ(*.hy3)のあるフォルダー："},
        {caption(control<platform::Label>(o, "Label3_1")), "放送用データ(*****Tp.csv)のあるフォルダー："},
        {caption(control<platform::CommandButton>(o, "Command3_0")), "..."},
        {caption(control<platform::CommandButton>(o, "Command10_0")),
         "上記運賃データの場所をエクスプローラで開く"},
        {caption(control<platform::CommandButton>(o, "Command10_1")),
         "上記放送用データの場所をエクスプローラで開く"},
        {caption(control<platform::CheckBox>(o, "Check1")), "整理券番号自動表示機能を使用"},
        {caption(control<platform::Label>(o, "Label15")),
         "※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"},
        {caption(control<platform::Label>(o, "Label4_1")), "整理券番号のバックライトカラー(文字色)"},
        {caption(control<platform::Label>(o, "colourCaptions_0")), "OFF："},
        {caption(control<platform::Label>(o, "colourCaptions_1")), "ON1："},
        {caption(control<platform::Label>(o, "colourCaptions_2")), "ON2："},
        {caption(control<platform::Label>(o, "Label4_5")), "整理券番号表示設定"},
        {caption(control<platform::CheckBox>(o, "Check2")), "数字が1桁の番号は頭に0を付け足す"},
        {caption(control<platform::Frame>(o, "Frame4")), "本体パネル"},
        {caption(control<platform::OptionButton>(o, "Option3_0")), "内蔵しているパネルを自動で割り当てる"},
        {caption(control<platform::OptionButton>(o, "Option3_1")), "個別に設定する"},
        {caption(control<platform::Frame>(o, "Frame6_0")), "バックライトOFF時の画像："},
        {caption(control<platform::Frame>(o, "Frame6_1")), "ON1の画像："},
        {caption(control<platform::Frame>(o, "Frame6_2")), "ON2の画像："},
        {caption(control<platform::OptionButton>(o, "Option3_7")), "内蔵"},
        {caption(control<platform::OptionButton>(o, "Option3_6")), "ユーザーパネル"},
        {caption(control<platform::OptionButton>(o, "Option3_3")), "内蔵"},
        {caption(control<platform::OptionButton>(o, "Option3_2")), "ユーザーパネル"},
        {caption(control<platform::OptionButton>(o, "Option3_4")), "内蔵"},
        {caption(control<platform::OptionButton>(o, "Option3_5")), "ユーザーパネル"},
        {caption(control<platform::CommandButton>(o, "Command6_2")), "..."},
        {caption(control<platform::Label>(o, "Label5_1")),
         "※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、はみ出"
         "た部分（右・下）が切り取られます。逆に小さいパネルの場合は左上から表示され、余白部分は"
         "グレーになりますのでご注意ください。"},
        {caption(control<platform::Frame>(o, "Frame5_0")),
         "デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"},
        {caption(control<platform::Label>(o, "digitCaptions_0")), "背景色："},
        {caption(control<platform::Label>(o, "digitCaptions_1")), "未発光時の文字色："},
        {caption(control<platform::Label>(o, "digitCaptions_2")), "発光時の文字色："},
        {caption(control<platform::Label>(o, "previewCaption")), "プレビュー"},
        {caption(control<platform::Frame>(o, "Frame5_1")), "情報用数字の設定"},
        {caption(control<platform::CheckBox>(o, "Check3_0")),
         "停留所の順番（区間・個数）を、　　　　　　  コマ目に表示する。"},
        {caption(control<platform::CheckBox>(o, "Check3_1")),
         "整理券番号を、  　　　　　　コマ目に表示する。"},
        {caption(control<platform::CheckBox>(o, "Check3_2")), "系統番号を、  　　　　　　コマ目に表示する。"},
        {caption(control<platform::CheckBox>(o, "Check3_3")),
         "データの　　　  　　　　　列目の値を、  　　　　　　コマ目に表示する。"},
        {caption(control<platform::CheckBox>(o, "Check3_4")), "0から数える"},
        {caption(control<platform::Label>(o, "Label7")),
         "デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。また、こ"
         "れら情報用数字は運賃の表示よりも優先されます。"},
        {caption(control<platform::Frame>(o, "Frame11")), "停名部分の設定"},
        {caption(control<platform::Label>(o, "nameCaptions_0")), "背景色："},
        {caption(control<platform::Label>(o, "nameCaptions_1")), "文字色："},
        {caption(control<platform::Label>(o, "nameCaptions_2")), "フォントオプション："},
        {caption(control<platform::CheckBox>(o, "Check4")), "太字（表示の不具合はサポート対象外）"},
        {caption(control<platform::Frame>(o, "Frame12")),
         "「次は」の表示設定(データの最初は「次は」は表示されません)"},
        {caption(control<platform::Label>(o, "nameCaptions_3")), "「次は」表示オプション："},
        {caption(control<platform::Label>(o, "nameCaptions_4")), "「次は」の文字色："},
        {caption(control<platform::Label>(o, "nameCaptions_5")), "フォントオプション："},
        {caption(control<platform::CheckBox>(o, "Check5")), "太字（表示の不具合はサポート対象外）"},
        {caption(control<platform::Label>(o, "Label1_0")), "系統設定時のサウンド："},
        {caption(control<platform::Label>(o, "Label1_1")), "リセット時のサウンド："},
        {caption(control<platform::Frame>(o, "Frame2_1")), "送り・戻し時のサウンド"},
        {caption(control<platform::Frame>(o, "Frame2_0")),
         "放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"},
        {caption(control<platform::Frame>(o, "Frame8")), "再生方法"},
        {caption(control<platform::Frame>(o, "Frame9")), "再生方法"},
        {caption(control<platform::OptionButton>(o, "Option6_0")),
         "同期再生(サウンドが完全に再生された後で運賃切り替え)"},
        {caption(control<platform::OptionButton>(o, "Option6_1")),
         "非同期再生(サウンドを再生しながら運賃切り替え)"},
        {caption(control<platform::OptionButton>(o, "Option7_0")),
         "同期再生(サウンドが完全に再生された後で放送開始)"},
        {caption(control<platform::OptionButton>(o, "Option7_1")),
         "非同期再生(サウンドを再生しながら放送開始)"},
        {caption(control<platform::OptionButton>(o, "Option2_0")), "常に右記のサウンドを鳴らす"},
        {caption(control<platform::OptionButton>(o, "Option2_2")), "常に右記のサウンドを鳴らす"},
        {caption(control<platform::OptionButton>(o, "Option2_1")),
         "運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす（指定"
         "した列のデータの内容が1～3以外の場合はサウンドは鳴りません）"},
        {caption(control<platform::OptionButton>(o, "Option2_3")),
         "放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす（フラグの内容"
         "が1～3以外の場合はサウンドは鳴りません）"},
        {caption(control<platform::Label>(o, "Label1_2")), "運賃データの　　　　　列目のデータが、"},
        {caption(control<platform::Label>(o, "Label1_3")), "「1」の場合"},
        {caption(control<platform::Label>(o, "Label1_4")), "「2」の場合"},
        {caption(control<platform::Label>(o, "Label1_5")), "「3」の場合"},
        {caption(control<platform::Label>(o, "Label1_9")), "「1」の場合"},
        {caption(control<platform::Label>(o, "Label1_10")), "「2」の場合"},
        {caption(control<platform::Label>(o, "Label1_11")), "「3」の場合"},
        {caption(control<platform::Label>(o, "Label1_7")),
         "「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、あらかじめご了"
         "承ください。"},
        {caption(control<platform::CheckBox>(o, "chkUseSeiriPrev")), "整理券プレビュー機能を使用する"},
        {caption(control<platform::Frame>(o, "Frame10")), "整理券プラグイン設定"},
        {caption(control<platform::Label>(o, "Label2")),
         "整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："},
        {caption(control<platform::Label>(o, "Label11")), "上記プラグインのプロパティ："},
        {caption(control<platform::Label>(o, "Label13")), "上記プラグインの特記事項："},
        {caption(control<platform::Frame>(o, "Frame7")),
         "日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"},
        {caption(control<platform::OptionButton>(o, "Option4_0")),
         "システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"},
        {caption(control<platform::OptionButton>(o, "Option4_1")),
         "システムの日付を使用（系統設定した時点の日付を保持）"},
        {caption(control<platform::Label>(o, "Label14")),
         "系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の日付変更を"
         "行いません。"},
        {caption(control<platform::OptionButton>(o, "Option4_2")), "右記の日付に固定"},
        {caption(control<platform::CommandButton>(o, "Command7")), "日付選択..."},
    };
    // Compared as UTF-8 byte strings, which makes a failure print both captions as text; the
    // expected side is a UTF-8 literal.
    for (const Case& c : cases)
        EXPECT_EQ(c.shown.toStdString(), c.expected);
    // Colour buttons show their colour and no text.
    for (const char* group : {"Command5", "Command8", "Command9"})
        for (const platform::CommandButton* b : controls<platform::CommandButton>(o, group, 3))
            EXPECT_TRUE(b->text().isEmpty());
    EXPECT_EQ(control<platform::Label>(o, "Label12")->palette().color(QPalette::Window),
              QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(control<platform::Label>(o, "Label10")->text(), QStringLiteral("2026/12/20"));
    // alignment() returns horizontal and vertical flags together, so the mask is needed before
    // comparing with a horizontal flag alone.
    EXPECT_EQ(control<platform::Label>(o, "Label10")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(control<platform::NoteBox>(o, "txtPlginComment")->isReadOnly());
}

TEST_F(OptionsDialog, TheListsHoldTheirEntries) {
    frmOption& o = opt();
    // Joins the entries with a bar, so one comparison covers their number, order and wording. The
    // entries contain commas themselves, which rules out a comma as the separator.
    auto entries = [](const QComboBox* l) {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->itemText(i);
        return t.join('|').toStdString();
    };
    // The order matters as much as the wording: the positions 0 to 11 correspond to the style
    // numbers that SeirikenNumSet takes. Position 5, for example, is 「無券」、2,3... 30, and style 5
    // writes 無 券 into the first label and 2 into the second.
    EXPECT_EQ(entries(control<platform::DropDownList>(o, "Combo2")),
              "1,2,3... 30 （既定の表示）|0,1,2... 29|「なし」、1,2... 29|「なし」、2,3... 30|"
              "「無券」、1,2... 29|「無券」、2,3... 30|「券なし」、1,2... 29|「券なし」、2,3... 30|"
              "「券無し」、1,2... 29|「券無し」、2,3... 30|(無地)、1,2... 29|(無地)、2,3... 30");
    EXPECT_EQ(entries(control<platform::DropDownList>(o, "Combo3")),
              "ゴシック体|明朝体|漢字はゴシック、それ以外は明朝|漢字は明朝、それ以外はゴシック|"
              "英数字はゴシック、それ以外は明朝");
    EXPECT_EQ(entries(control<platform::DropDownList>(o, "Combo6")),
              "「次は」表示なし|「次は」を表示（「は」が小さい）|「次は」を表示（同じ大きさ）");
    EXPECT_EQ(entries(control<platform::DropDownList>(o, "Combo5")),
              "すべてゴシック体|「は」だけ明朝体|すべて明朝体|「は」だけゴシック体");
    // These four lists choose a display cell from 1 to 30. The list index counts from 0 while the
    // text counts from 1, so index 29 reads "30" and the initial index 0 stands for cell 1.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(control<platform::DropDownList>(o, "Combo4", i)->count(), 30);
        EXPECT_EQ(control<platform::DropDownList>(o, "Combo4", i)->itemText(29), "30");
        EXPECT_EQ(control<platform::DropDownList>(o, "Combo4", i)->listIndex(), 0);
    }
    // These two choose a column of the fare data and not a cell, hence 150 entries. Combo4_4
    // shares its name with the cell lists above, so a loop over the whole Combo4 array must not
    // assume one common length.
    for (const platform::DropDownList* l :
         {control<platform::DropDownList>(o, "Combo4_4"), control<platform::DropDownList>(o, "Combo1")}) {
        EXPECT_EQ(l->count(), 150);
        EXPECT_EQ(l->itemText(149), "150");
        EXPECT_EQ(l->listIndex(), 0);
    }
    EXPECT_EQ(control<platform::DropDownList>(o, "Combo2")->listIndex(), 0);
    // On a first start the three stop-name lists show no selection.
    EXPECT_EQ(control<platform::DropDownList>(o, "Combo3")->listIndex(), -1);
    EXPECT_EQ(control<platform::DropDownList>(o, "Combo5")->listIndex(), -1);
    EXPECT_EQ(control<platform::DropDownList>(o, "Combo6")->listIndex(), -1);
}

// Every control lies inside its container, no two cover each other (but for
// the lists laid over the blanks of their sentence and the note over its
// yellow strip), and every caption fits its control.
TEST_F(OptionsDialog, NothingIsCutOffOrCovered) {
    frmOption& o = opt();
    // Everything that can be shown, shown, as the operator sees the dialog:
    // its long captions are broken and its lists laid in when it first shows.
    control<platform::OptionButton>(o, "Option3_1")->setValue(true);
    control<platform::CheckBox>(o, "chkUseSeiriPrev")->setValue(1);
    // Must come before the measuring: the first showing breaks the captions and moves the lists
    // into their sentences, and geometry read earlier would be that of the unfinished layout.
    o.show();
    // The overlaps that are meant to be there. Most are lists over the blanks of a caption. Check1
    // lies over the edge of Frame3 but is not a child of it, because it has to stay usable while
    // it has the frame disabled. A new deliberate overlap needs its pair here, or the test fails.
    const std::vector<std::pair<const QWidget*, const QWidget*>> designed = {
        {control<platform::DropDownList>(o, "Combo4_0"), control<platform::CheckBox>(o, "Check3_0")},
        {control<platform::DropDownList>(o, "Combo4_1"), control<platform::CheckBox>(o, "Check3_1")},
        {control<platform::DropDownList>(o, "Combo4_2"), control<platform::CheckBox>(o, "Check3_2")},
        {control<platform::DropDownList>(o, "Combo4_4"), control<platform::CheckBox>(o, "Check3_3")},
        {control<platform::DropDownList>(o, "Combo4_3"), control<platform::CheckBox>(o, "Check3_3")},
        {control<platform::DropDownList>(o, "Combo1"), control<platform::Label>(o, "Label1_2")},
        {control<platform::Label>(o, "Label5_1"), control<platform::Label>(o, "Label12")},
        {control<platform::CheckBox>(o, "Check1"), control<platform::Frame>(o, "Frame3")},
    };
    // Accepts a pair in either order, since the order of the container's children decides which of
    // the two controls comes first in the loop below.
    auto isDesigned = [&designed](const QWidget* a, const QWidget* b) {
        for (const auto& d : designed)
            if ((d.first == a && d.second == b) || (d.first == b && d.second == a)) return true;
        return false;
    };
    // Walks the widget tree from the dialog down, and is a std::function because it has to call
    // itself. children() also returns hidden widgets, so the pages behind the front one are
    // measured without turning to them. The walk stops at wrapped buttons, combo boxes, scroll
    // areas and line edits, whose children are internal parts with a layout of their own, and
    // child windows are left out because they are not placed inside the container.
    std::function<void(const QWidget*)> check = [&](const QWidget* container) {
        QList<const QWidget*> kids;
        for (const QObject* child : container->children()) {
            const auto* w = qobject_cast<const QWidget*>(child);
            if (!w || w->isWindow() || qobject_cast<const QAbstractButton*>(w) ||
                container->inherits("platform::ButtonControl") || container->inherits("QComboBox") ||
                container->inherits("QAbstractScrollArea") || container->inherits("QLineEdit"))
                continue;
            kids << w;
        }
        for (qsizetype i = 0; i < kids.size(); ++i) {
            const QWidget* w = kids[i];
            // A name for the failure messages: the class plus the first 12 characters of the
            // caption if the widget is a label or a frame. Other widgets get the class alone.
            const std::string name = w->metaObject()->className() + std::string(" ") +
                                     (qobject_cast<const QLabel*>(w) ? qobject_cast<const QLabel*>(w)->text()
                                      : qobject_cast<const platform::Frame*>(w)
                                          ? qobject_cast<const platform::Frame*>(w)->caption()
                                          : QString())
                                         .left(12)
                                         .toStdString();
            // geometry() is given in the parent's coordinates and rect() is the parent's own area
            // starting at 0,0, so the two can be compared without converting.
            EXPECT_TRUE(container->rect().contains(w->geometry())) << name << " sticks out";
            // Starting at i + 1 compares each pair of siblings once and keeps a control from being
            // compared with itself. Controls in different containers are not compared; the
            // containment check above keeps them apart as long as their containers are.
            for (qsizetype k = i + 1; k < kids.size(); ++k) {
                const QWidget* v = kids[k];
                // Pages and sub-pages lie on top of each other; one shows at a time.
                if (v->inherits("platform::Frame") && w->inherits("platform::Frame") &&
                    v->geometry() == w->geometry())
                    continue;
                // Tested after the exception for stacked pages, which applies just to two frames
                // with identical rectangles. A page moved by a single pixel would therefore be
                // reported as an overlap.
                if (isDesigned(w, v)) continue;
                EXPECT_FALSE(w->geometry().intersects(v->geometry()))
                    << name << " and " << v->metaObject()->className() << " overlap";
            }
            // Taken from the widget's own font, since a caption in a larger or smaller font than
            // the dialog's needs a different width.
            const QFontMetrics fm(w->font());
            if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty()) {
                // A wrapping label grows downwards, so the height its text needs at the present
                // width is what counts. A label without wrapping stays on one line, and its text
                // must fit the width inside the margins.
                if (l->wordWrap()) {
                    EXPECT_LE(l->heightForWidth(l->width()), l->height()) << name << " is cut off";
                } else {
                    EXPECT_LE(fm.horizontalAdvance(l->text()), l->contentsRect().width())
                        << name << " is cut off";
                }
            }
            if (const auto* b = qobject_cast<const platform::ButtonControl*>(w)) {
                // The size hint includes the check mark or radio circle next to the text, which
                // the text width alone would miss. Two pixels of tolerance are allowed because the
                // hint also contains some spacing of the widget style.
                const QSize need = b->button()->sizeHint();
                EXPECT_LE(need.width(), b->width() + 2) << name << caption(b).toStdString() << " is cut off";
                // A caption with n line breaks takes n + 1 lines: 運賃データと over 放送用データ has one break
                // and needs twice the line spacing. The width check above cannot notice a missing
                // line.
                EXPECT_LE(fm.lineSpacing() * (b->button()->text().count('\n') + 1), b->height())
                    << caption(b).toStdString() << " is cut off";
            }
            if (const auto* b = qobject_cast<const QPushButton*>(w); b && !b->text().isEmpty()) {
                EXPECT_LE(fm.horizontalAdvance(b->text()) + 6, b->width()) << b->text().toStdString();
            }
            if (const auto* f = qobject_cast<const platform::Frame*>(w)) {
                // The caption sits in the frame's top edge and does not start at the corner; 12
                // pixels are kept for the space at its ends.
                EXPECT_LE(fm.horizontalAdvance(f->caption()) + 12, f->width())
                    << name << " caption is cut off";
            }
            // Goes down into the widget just measured, so controls on a sub-page inside a page are
            // checked against the sub-page.
            check(w);
        }
    };
    check(&o);
}

TEST_F(OptionsDialog, CheckBoxesGovernWhatTheyStandFor) {
    frmOption& o = opt();
    // Ticket numbers: the whole left half of the panel page.
    EXPECT_TRUE(control<platform::Frame>(o, "Frame3")->isEnabled());
    // Clicked and not set, so that the test covers the way from the user's click to the enabling
    // rule. The box is on by default, and the click turns it off.
    control<platform::CheckBox>(o, "Check1")->button()->click();
    EXPECT_EQ(control<platform::CheckBox>(o, "Check1")->value(), 0);
    // In Qt isEnabled() is also false when a parent is disabled, so this holds whether the
    // controls are switched one by one or through their frame.
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             control<platform::Frame>(o, "Frame3"), control<platform::CommandButton>(o, "Command5_0"),
             control<platform::CommandButton>(o, "Command5_2"), control<platform::DropDownList>(o, "Combo2"),
             control<platform::CheckBox>(o, "Check2"), control<platform::Label>(o, "Label15")})
        EXPECT_FALSE(w->isEnabled());
    // The box must not disable itself together with the controls it governs, or there would be no
    // way to switch them back on in the dialog.
    EXPECT_TRUE(control<platform::CheckBox>(o, "Check1")->isEnabled());
    control<platform::CheckBox>(o, "Check1")->button()->click();
    EXPECT_TRUE(control<platform::DropDownList>(o, "Combo2")->isEnabled());
    // A grayed box (only a settings file sets it) shows the labels: its options stay open.
    control<platform::CheckBox>(o, "Check1")->setValue(2);
    EXPECT_TRUE(control<platform::Frame>(o, "Frame3")->isEnabled());

    // Information numbers: the lists start disabled, each follows its box.
    auto enabled = [&o] {
        // One character for each of the lists Combo4_0 to Combo4_4, L when enabled, followed by Z
        // when the count-from-zero box is enabled. "L..LLZ" means that lists 0, 3 and 4 and the
        // box can be used.
        std::string s;
        for (int i = 0; i < 5; ++i)
            s += control<platform::DropDownList>(o, "Combo4", i)->isEnabled() ? 'L' : '.';
        return s + (control<platform::CheckBox>(o, "Check3_4")->isEnabled() ? 'Z' : '.');
    };
    EXPECT_EQ(enabled(), "......");
    // What the steps show: box 0 governs its list and also the count-from-zero box, box 3 governs
    // the two lists 3 and 4 because its sentence has two blanks, and box 4 governs no list. The
    // step {1, 2} gives a box the grayed value, which disables its list. Here just the value 1
    // counts as on, whereas Check1 above treats 2 as on.
    struct Step {
        int box, value;
        const char* expected;
    } steps[] = {{0, 1, "L....Z"}, {4, 1, "L....Z"}, {3, 1, "L..LLZ"}, {1, 1, "LL.LLZ"}, {2, 1, "LLLLLZ"},
                 {0, 0, ".LLLL."}, {3, 0, ".LL..."}, {1, 2, "..L..."}, {2, 0, "......"}};
    // The steps build on each other and nothing is reset between them, so an expected string
    // depends on the steps before it. After {0, 0} the state is ".LLLL.", since boxes 1, 2 and 3
    // are still set from earlier.
    for (const Step& s : steps) {
        control<platform::CheckBox>(o, "Check3", static_cast<size_t>(s.box))->setValue(s.value);
        EXPECT_EQ(enabled(), s.expected) << s.box << "=" << s.value;
    }
    // The count-from-zero box keeps its own state while disabled, and counts.
    EXPECT_EQ(control<platform::CheckBox>(o, "Check3_4")->value(), 1);
    // Copies the controls into the options without closing the dialog. Step {4, 1} had set the
    // box, and box 0 was cleared later, so the value read here comes from a disabled control.
    o.store();
    EXPECT_TRUE(program->options().infoNumberCells().countFromZero);

    // The ticket preview's two frames.
    EXPECT_FALSE(shown(control<platform::Frame>(o, "Frame10")) ||
                 control<platform::Frame>(o, "Frame10")->isEnabled() ||
                 shown(control<platform::Frame>(o, "Frame7")) ||
                 control<platform::Frame>(o, "Frame7")->isEnabled());
    // Both frames have to be shown and enabled together. Checking the two states separately
    // catches a frame that appears but cannot be used.
    control<platform::CheckBox>(o, "chkUseSeiriPrev")->button()->click();
    EXPECT_TRUE(shown(control<platform::Frame>(o, "Frame10")) &&
                control<platform::Frame>(o, "Frame10")->isEnabled() &&
                shown(control<platform::Frame>(o, "Frame7")) &&
                control<platform::Frame>(o, "Frame7")->isEnabled());
    control<platform::CheckBox>(o, "chkUseSeiriPrev")->button()->click();
    EXPECT_FALSE(shown(control<platform::Frame>(o, "Frame10")) ||
                 shown(control<platform::Frame>(o, "Frame7")));
}

TEST_F(OptionsDialog, PanelPictureFramesShowOnlyForIndividualAssignment) {
    frmOption& o = opt();
    auto frames = [&o, this] {
        // F stands for a frame that is shown and enabled, a dot for one that is hidden and
        // disabled. A frame with just one of the two gives a question mark, which matches none of
        // the expected strings, so a half-switched frame fails the test.
        std::string s;
        for (const platform::Frame* f : controls<platform::Frame>(o, "Frame6", 3))
            s += shown(f) && f->isEnabled() ? 'F' : (!shown(f) && !f->isEnabled() ? '.' : '?');
        return s;
    };
    EXPECT_EQ(frames(), "...");
    click(control<platform::OptionButton>(o, "Option3_1"));
    EXPECT_EQ(frames(), "FFF");
    // The choices inside the frames leave them as they are.
    click(control<platform::OptionButton>(o, "Option3_6"));
    EXPECT_EQ(frames(), "FFF");
    // Option3_6 and Option3_7 exclude each other, while Option3_1 stays chosen although it has the
    // same array name. Grouping by the name Option3 alone would release the assignment mode as
    // soon as a picture source was picked.
    EXPECT_FALSE(control<platform::OptionButton>(o, "Option3_7")->value());
    EXPECT_TRUE(control<platform::OptionButton>(o, "Option3_1")->value()); // a group of its own
    click(control<platform::OptionButton>(o, "Option3_0"));
    EXPECT_EQ(frames(), "...");
    // Returning to automatic assignment hides the frames but keeps what was chosen in them, so the
    // choice is there again when the user goes back to the individual mode.
    EXPECT_TRUE(control<platform::OptionButton>(o, "Option3_6")->value());
}

TEST_F(OptionsDialog, FolderAndFilePickersFillTheirTextBoxes) {
    frmOption& o = opt();
    FakeDialogs& d = services->dialogs;
    // Answers are queued, and a picker takes one when it opens. The second click below finds the
    // queue empty, which the fake treats as a cancelled dialog.
    d.folderAnswers.push_back(QStringLiteral("/chosen/放送"));
    control<platform::CommandButton>(o, "Command3_1")->click();
    EXPECT_EQ(control<platform::TextBox>(o, "Text2_1")->text(), QStringLiteral("/chosen/放送"));
    EXPECT_EQ(d.lastTitle, QStringLiteral("フォルダーを選択してください"));
    control<platform::CommandButton>(o, "Command3_1")->click(); // cancelled
    EXPECT_EQ(control<platform::TextBox>(o, "Text2_1")->text(), QStringLiteral("/chosen/放送"));

    // The filter format of the Windows file dialogs: description and pattern in turn, each closed
    // by a NUL, with one more NUL at the end of the list. The NULs are added as QChar(0) because a
    // NUL written inside a plain literal would end the string there.
    const QString sounds = QStringLiteral("Waveサウンド(*.wav)") + QChar(0) + "*.wav" + QChar(0) +
                           QStringLiteral("MIDIサウンド(*.mid)") + QChar(0) + "*.mid" + QChar(0) + QChar(0);
    for (size_t i = 0; i < 11; ++i) {
        // The two arrays run from 0 to 10 with a gap at 2, which leaves ten pairs of box and
        // button. Code that loops over them has to expect the missing index.
        if (i == 2) {
            EXPECT_EQ(controlIfAny<platform::TextBox>(o, "txtSelectSound", i), nullptr);
            EXPECT_EQ(controlIfAny<platform::CommandButton>(o, "cmdSelectSound", i), nullptr);
            continue;
        }
        SCOPED_TRACE(i);
        d.fileAnswers.push_back(QStringLiteral("/snd/%1.wav").arg(i));
        control<platform::CommandButton>(o, "cmdSelectSound", i)->click();
        EXPECT_EQ(control<platform::TextBox>(o, "txtSelectSound", i)->text(),
                  QStringLiteral("/snd/%1.wav").arg(i));
        EXPECT_EQ(d.lastFilter, sounds);
        EXPECT_EQ(d.lastTitle, QStringLiteral("サウンドの選択"));
        // No answer is queued for this second click, so it is a cancel, and the path chosen a
        // moment ago must survive it.
        control<platform::CommandButton>(o, "cmdSelectSound", i)->click();
        EXPECT_EQ(control<platform::TextBox>(o, "txtSelectSound", i)->text(),
                  QStringLiteral("/snd/%1.wav").arg(i));
    }
    control<platform::OptionButton>(o, "Option3_1")
        ->setValue(true); // the picture frames are there for the individual mode
    const QString pictures = QStringLiteral("ビットマップ(*.bmp)") + QChar(0) + "*.bmp" + QChar(0) +
                             QStringLiteral("GIF画像(*.gif)") + QChar(0) + "*.gif" + QChar(0) +
                             QStringLiteral("JPEG画像(*.jpg)") + QChar(0) + "*.jpg" + QChar(0) + QChar(0);
    // Checks that each button fills the text box of its own index. The paths differ by number, so
    // a button wired to a neighbouring box would be noticed.
    for (size_t i = 0; i < 3; ++i) {
        d.fileAnswers.push_back(QStringLiteral("/pic/%1.jpg").arg(i));
        control<platform::CommandButton>(o, "Command6", i)->click();
        EXPECT_EQ(control<platform::TextBox>(o, "txtSelectPanel", i)->text(),
                  QStringLiteral("/pic/%1.jpg").arg(i));
        EXPECT_EQ(d.lastFilter, pictures);
        EXPECT_EQ(d.lastTitle, QStringLiteral("パネル画像の選択"));
    }
}

TEST_F(OptionsDialog, ColourPickersSetTheButtonAndKeepTheCustomColours) {
    frmOption& o = opt();
    FakeDialogs& d = services->dialogs;
    // Slots 0 and 16 are the first and the last of the 17. Giving them different colours shows
    // that the array is carried over whole and in order.
    std::array<uint32_t, 17> custom{};
    custom[0] = 0x0000FF;
    custom[16] = 0x00FF00;
    d.customAnswer = custom;
    // The first member tells how the picker was left, 0 for cancelled and 1 for accepted. The
    // colour is filled in here as well, so the test can tell whether the program looks at the
    // result before taking it.
    d.colourAnswers.push_back({0, 0x123456}); // cancelled
    control<platform::CommandButton>(o, "Command5_1")->click();
    // The picker opens on the colour the button has at that moment, which here is still the
    // default of Command5_1.
    EXPECT_EQ(d.colourInitial.back(), 0xC0FFC0u);
    EXPECT_EQ(control<platform::CommandButton>(o, "Command5_1")->faceColor(), 0xC0FFC0u);
    // The custom colours are kept even so, and the next picker starts from them.
    EXPECT_EQ(program->ini().custColors()[16], 0x00FF00u);
    d.customAnswer.reset();
    d.colourAnswers.push_back({1, 0x123456});
    control<platform::CommandButton>(o, "Command9_2")->click();
    // customAnswer was cleared before this second picker, so the colours it was given can come
    // just from what the program kept after the cancelled one.
    EXPECT_EQ(d.lastCustom, custom);
    EXPECT_EQ(control<platform::CommandButton>(o, "Command9_2")->faceColor(), 0x123456u);
    // Until "OK" a stop-name colour shows only on its button.
    EXPECT_NE(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->TsugiwaColor(), 0x123456u);
    // The same value is compared before and after this click, so the change on the panel can be
    // put down to "OK" and not to the picker.
    control<platform::CommandButton>(o, "Command4")->click();
    EXPECT_EQ(control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->TsugiwaColor(), 0x123456u);
}

TEST_F(OptionsDialog, ThePreviewShows123InTheDigitColoursAtOnce) {
    frmOption& o = opt();
    EXPECT_EQ(control<elements::M_Degit>(o, "M_Degit1")->shownText(), QStringLiteral("123"));
    EXPECT_EQ(control<elements::M_Degit>(o, "M_Degit1")->DegitSize(), 0);
    EXPECT_EQ(control<elements::M_Degit>(o, "M_Degit1")->DegitForeColor(), 0x72D2F8u);
    EXPECT_EQ(control<elements::M_Degit>(o, "M_Degit1")->BackColor(), 0x808080u);
    // Answers are used in the order of the clicks: red goes to Command8_2, the lit digits, and
    // 0x102030 to Command8_0, the background. Colours are stored with red in the lowest byte, so
    // 0x0000FF is the red that the pixel test below looks for as qRgb(0xFF, 0, 0).
    services->dialogs.colourAnswers.push_back({1, 0x0000FF});
    services->dialogs.colourAnswers.push_back({1, 0x102030});
    control<platform::CommandButton>(o, "Command8_2")->click();
    control<platform::CommandButton>(o, "Command8_0")->click();
    EXPECT_EQ(control<elements::M_Degit>(o, "M_Degit1")->DegitForeColor(), 0x0000FFu);
    EXPECT_EQ(control<elements::M_Degit>(o, "M_Degit1")->BackColor(), 0x102030u);
    // The button for the unlit segments was not pressed, so their colour must keep its default; a
    // handler that refreshed the three colours from the wrong buttons would show here.
    EXPECT_EQ(control<elements::M_Degit>(o, "M_Degit1")->BaseForeColor(), 0x969696u);
    // The preview is drawn in them: a lit segment pixel is now red.
    const QImage img = control<elements::M_Degit>(o, "M_Degit1")->surface();
    // Counts the pixels that are exactly pure red. Neither the background nor the unlit colour is
    // red, so they come from the lit segments, and the low limit of 20 does not tie the test to
    // the exact shape of the digits.
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            red += img.pixel(x, y) == qRgb(0xFF, 0, 0) ? 1 : 0;
    EXPECT_GT(red, 20);
    // The panel's digits wait for "OK".
    EXPECT_EQ(control<elements::M_Degit>(panel(), "Degit_1")->DegitForeColor(), 0x72D2F8u);
}

TEST_F(OptionsDialog, OpeningAFolderHandsOnlyAnExistingFolderToTheDesktop) {
    frmOption& o = opt();
    const QString file = fareDir + QStringLiteral("/1.hy3");
    writeFile("1.hy3", QByteArray("x"));
    struct Case {
        QString text;
        bool opens;
    };
    // The first three rows spell one folder in different ways, with a trailing slash or backslash,
    // and must lead to the same result. The others do not name an existing folder: an empty box, a
    // missing path, a file, a command line and a web address. For these the button does nothing.
    const Case cases[] = {
        {fareDir, true},
        {fareDir + QStringLiteral("/"), true},
        {fareDir + QStringLiteral("\\"), true},
        {QString(), false},
        {fareDir + QStringLiteral("/missing"), false},
        {file, false},
        {QStringLiteral("/bin/sh -c 'touch /tmp/opened'"), false},
        {QStringLiteral("https://example.com/"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Emptied for each case, so that a folder opened by an earlier row cannot satisfy or spoil
        // the check of the present one.
        services->desktop.opened.clear();
        control<platform::TextBox>(o, "Text2_1")->setText(c.text);
        control<platform::CommandButton>(o, "Command10_1")->click();
        if (c.opens) {
            // ASSERT and not EXPECT, because the next statement reads element 0, which would be
            // out of range if nothing had been opened.
            ASSERT_EQ(services->desktop.opened.size(), 1u);
            EXPECT_EQ(services->desktop.opened[0].toString().toStdString(),
                      QUrl::fromLocalFile(fareDir).toString().toStdString());
        } else {
            EXPECT_TRUE(services->desktop.opened.empty());
        }
    }
    // Refusing is silent: the message list is not cleared in the loop, so this covers the rows
    // above together.
    EXPECT_TRUE(services->messages.shown.empty());
}

TEST_F(OptionsDialog, OnlyOkClosesTheDialog) {
    frmOption& o = opt();
    o.show();
    // A plain QDialog answers Escape by rejecting itself, which hides it. The dialog has to
    // swallow the key, or the user would leave it without the changes being applied.
    QTest::keyClick(&o, Qt::Key_Escape);
    EXPECT_TRUE(o.isVisible());
    // Takes the path of a close request from the window system, which the missing close button
    // alone does not rule out. The request has to be refused in the close event.
    o.close();
    EXPECT_TRUE(o.isVisible());
    // Changed before "OK" so that the last check can see the dialog's state reach the panel and
    // not merely that the window went away.
    control<platform::CheckBox>(o, "Check1")->setValue(0);
    QTest::mouseClick(control<platform::CommandButton>(o, "Command4"), Qt::LeftButton);
    EXPECT_FALSE(o.isVisible());
    // OK applied the display options.
    EXPECT_FALSE(control<platform::Label>(panel(), "lblSeiriNum_1")->isVisible());
}

TEST_F(OptionsDialog, ThePageLeftInFrontIsInFrontAtTheNextOpening) {
    frmOption& o = opt();
    int runs = 0;
    // Runs in place of the user while the dialog is modal. It is called once for each opening: the
    // first run turns the pages, the second finds out whether they were kept.
    services->desktop.whileModal = [&](QDialog&) {
        ++runs;
        if (runs == 1) {
            click(control<platform::OptionButton>(o, "Option1_4"));
            click(control<platform::OptionButton>(o, "Option5_0"));
        } else {
            EXPECT_TRUE(control<platform::OptionButton>(o, "Option1_4")->value());
            EXPECT_TRUE(shown(control<platform::Frame>(o, "Frame1_4")));
            EXPECT_TRUE(shown(control<platform::Frame>(o, "Frame2_0")));
        }
        // Both runs have to end with "OK", since the dialog refuses the other ways of closing.
        control<platform::CommandButton>(o, "Command4")->click();
    };
    // This Command4 belongs to the control window and opens the dialog. The button of the same
    // name inside the dialog is "OK".
    ctl().Command4_Click();
    ctl().Command4_Click();
    // The checks for the second opening sit inside the callback. If the dialog did not open a
    // second time they would be skipped without a failure, and this count prevents that.
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(services->desktop.leftOpen);
}

TEST_F(OptionsDialog, IsBuiltAtTheFirstSettingsClickAndShowsTheOptionsAsTheyStandUntilOk) {
    // A start builds no dialog; the options are there all the same.
    windows::Program& p = *program;
    // Reads the options through the program and asks beforehand whether the dialog exists, so
    // values such as the ON1 colour on the next line are shown to come from the option values and
    // not from its controls.
    EXPECT_FALSE(p.frmOptionLoaded());
    EXPECT_EQ(p.options().ticketNumberColour(1), 0x00C0FFC0u);
    // Written straight into the option values while there is no dialog, so the controls can have
    // these two values later just by loading them when the dialog opens.
    p.optionValues().dataFolder.FareDataFolder = QStringLiteral("/data/fares");
    p.optionValues().chimei.NextPrefixMode = 2;

    QString shownFolder;
    // A drop-down list reports -1 for no selection, so -2 cannot come from it. If the callback did
    // not run, the comparison with 2 below would fail clearly.
    int shownPrefix = -2;
    services->desktop.whileModal = [&](QDialog& d) {
        // The cast is good because the click below opens the options dialog. A callback that met
        // another modal dialog would have to check the type first.
        auto& o = static_cast<frmOption&>(d);
        shownFolder = control<platform::TextBox>(o, "Text2_0")->text();
        shownPrefix = control<platform::DropDownList>(o, "Combo6")->listIndex();
        // A change is the dialog's own until "OK" writes it back.
        control<platform::TextBox>(o, "Text2_0")->setText(QStringLiteral("/elsewhere"));
        control<platform::DropDownList>(o, "Combo6")->setListIndex(0);
        // The text box already says /elsewhere, yet the program still uses the old folder.
        // fareFolder() adds a closing slash that the box does not show, so the two forms must not
        // be compared directly.
        EXPECT_EQ(p.options().fareFolder(), QStringLiteral("/data/fares/"));
        o.Command4_Click();
    };
    p.frmCtl()->Command4_Click();
    EXPECT_TRUE(p.frmOptionLoaded());
    EXPECT_EQ(shownFolder, QStringLiteral("/data/fares"));
    EXPECT_EQ(shownPrefix, 2);
    // After "OK" both changes have arrived in the options, and the stop-name display on the panel
    // has taken over the prefix mode as well: 2 was set before the opening, 0 was chosen in the
    // dialog.
    EXPECT_EQ(p.options().fareFolder(), QStringLiteral("/elsewhere/"));
    EXPECT_EQ(p.options().prefixMode(), 0);
    EXPECT_EQ(control<elements::ChimeiCtl_DX>(*p.form1(), "ChimeiCtl")->TsugiwaMode(), 0);

    // The next opening shows the value again, whatever the controls were left at.
    p.optionValues().dataFolder.FareDataFolder = QStringLiteral("/third");
    // A new callback is needed, because the first one would write /elsewhere into the box again.
    // This one just reads and confirms. The controls still hold /elsewhere from the last opening,
    // so seeing /third proves that they are filled anew when the dialog opens, not just when it is
    // built.
    services->desktop.whileModal = [&](QDialog& d) {
        auto& o = static_cast<frmOption&>(d);
        shownFolder = control<platform::TextBox>(o, "Text2_0")->text();
        o.Command4_Click();
    };
    p.frmCtl()->Command4_Click();
    EXPECT_EQ(shownFolder, QStringLiteral("/third"));
}
