// The options dialog's page column and six pages: one table of controls a
// page (ControlTable.h), in the order the page's design lists them, with
// positions in pixels inside the enclosing frame. Beside each table stays
// only what measures text (controls fitted to their captions, lists laid
// into a caption's blanks) and the preview digit's state.
#include "windows/frmOption.h"

#include "windows/ControlTable.h"

#include <QFontMetrics>
#include <functional>

namespace windows {

using platform::place;

namespace {

// Runs work that measures text when the dialog the widget is on lays out its
// captions (at its first show), or now when the widget is on no such dialog.
void whenCaptionsAreLaidOut(QWidget* w, std::function<void()> work) {
    // The dialog is found through the widget's window, so the widget must already sit inside the
    // dialog when this is called. A widget without such a parent chain has another window, and its
    // work would run at once, measuring text before the first show.
    if (auto* dialog = qobject_cast<frmOption*>(w->window()))
        dialog->deferCaptionLayout(std::move(work));
    else
        work();
}

// The pixel span (from the caption's first character) of the n-th run of
// blanks, half- or full-width, in a caption.
struct Span {
    // Both are pixel distances in the font that was measured, not character counts. A width of 0
    // means the caption has no n-th run, and left is then the caption's full width.
    int left, width;
};
// Runs are counted from 0. In the caption of Check3_3, run 0 is the gap after データの and run 1 the
// gap after 値を、, so n = 1 walks over the first gap and measures the second. An empty caption gives
// {0, 0}.
Span blankRun(const QString& caption, const QFont& font, int n) {
    // This is where measuring begins and fonts may have to be loaded, so callers reach this
    // function through whenCaptionsAreLaidOut.
    const QFontMetrics fm(font);
    // Both kinds of blank count as the same thing because the captions mix them: Check3_1 has two
    // half-width blanks followed by full-width ones. Testing for one kind would split that gap
    // into two runs or measure just a part of it.
    auto blank = [&caption](qsizetype i) { return caption[i] == QChar(' ') || caption[i] == QChar(0x3000); };
    qsizetype i = 0;
    // Each pass skips the text before a run and then the run itself, so i grows until the caption
    // ends. A caption that starts with blanks has its run 0 at index 0, since the first inner loop
    // then skips nothing.
    for (int run = 0; i < caption.size(); ++run) {
        while (i < caption.size() && !blank(i))
            ++i;
        // After the next loop the run covers the characters from start up to, but not including,
        // i. If the text reached the end of the caption, both are its size and the run is empty.
        const qsizetype start = i;
        while (i < caption.size() && blank(i))
            ++i;
        if (run == n) {
            // The left edge is the width of the text before the run, and the run's width is the
            // difference between two prefix widths. If the text before measures 60 pixels and the
            // text including the run 150, the span is {60, 90}.
            const int left = fm.horizontalAdvance(caption.left(start));
            return {left, fm.horizontalAdvance(caption.left(i)) - left};
        }
    }
    // The caption has fewer than n + 1 runs. The empty span at its end makes overBlanks put the
    // list behind the text at its smallest width.
    return {fm.horizontalAdvance(caption), 0};
}

// Lays a list over the n-th run of blanks of a caption drawn from x = textLeft
// in the caption's control, so the row reads as one sentence with the list in it.
void overBlanks(DropDownList* list, const QWidget* control, int textLeft, const QString& caption, int n) {
    // The list and the captioned control are siblings, and the control would cover the list if it
    // lay higher. Raising needs no measurement, so it need not wait with the placing.
    list->raise();
    // The work may run long after this function has returned, so the pointers, the numbers and the
    // caption text are captured by value; a captured reference to the caption could dangle. The
    // control's font, position and height are read inside, so they are those at layout time.
    whenCaptionsAreLaidOut(list, [=] {
        const Span run = blankRun(caption, control->font(), n);
        // The list's height is fixed and independent of the control's: a check box row 22 high
        // leaves 1 pixel above and below it.
        const int h = 20;
        // The position is in the coordinates of the control's parent, so the list must have the
        // same parent. With a control at x = 10, y = 54 and 22 high, textLeft 18 and a run {60,
        // 90}, the list goes to x = 10 + 18 + 60 + 1 = 89, y = 55, 88 wide. A run narrower than 42
        // pixels still gets a list 40 wide, which then covers some of the neighbouring text.
        place(list, control->x() + textLeft + run.left + 1, control->y() + (control->height() - h) / 2,
              std::max(run.width - 2, 40), h);
    });
}

} // namespace

// This has to run before the other build methods, because their tables put controls into Frame1_0
// to Frame1_5, which are made here. Button n and page n share the index in Option1 and Frame1. The
// page rectangle equals PageX, PageY, PageWidth and PageHeight in the class, so a change must be
// made in both places. The buttons stand 56 pixels apart (4, 60, 116 and so on to 284), and "OK"
// ends at 532 + 92 = 624, the pages' right edge.
void frmOption::buildPageButtons() {
    using K = ControlKind;
    // The page buttons' full-width blanks mark where their captions break:
    // after the particle と. The pages lie on top of each other at 91,4;
    // 533×333, and "OK" in the corner under them.
    // clang-format off
    const ControlRow rows[] = {
        row("Option1_0", K::PageButton, "運賃データと　放送用データ", {4, 4, 83, 56}).into(Option1[0]),
        row("Frame1_0", K::Frame, "運賃データと放送用データ", {91, 4, 533, 333}).into(Frame1[0])
            .says("運賃データと放送用データ"),
        row("Option1_1", K::PageButton, "パネルと　整理券番号表示", {4, 60, 83, 56}).into(Option1[1]),
        row("Frame1_1", K::Frame, "パネルと整理券番号表示", {91, 4, 533, 333}).into(Frame1[1])
            .says("パネルと整理券番号表示"),
        row("Option1_2", K::PageButton, "デジタル部品と　情報用数字", {4, 116, 83, 56}).into(Option1[2]),
        row("Frame1_2", K::Frame, "デジタル部品と情報用数字", {91, 4, 533, 333}).into(Frame1[2])
            .says("デジタル部品と情報用数字"),
        row("Option1_3", K::PageButton, "停名の設定", {4, 172, 83, 56}).into(Option1[3]),
        row("Frame1_3", K::Frame, "停名の設定", {91, 4, 533, 333}).into(Frame1[3]).says("停名の設定"),
        row("Option1_4", K::PageButton, "サウンド", {4, 228, 83, 56}).into(Option1[4]),
        row("Frame1_4", K::Frame, "サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）",
            {91, 4, 533, 333}).into(Frame1[4]).says("サウンド"),
        row("Option1_5", K::PageButton, "　　整理券　　　プレビュー", {4, 284, 83, 56}).into(Option1[5]),
        row("Frame1_5", K::Frame, "整理券プレビュー", {91, 4, 533, 333}).into(Frame1[5]).says("整理券プレビュー"),
        row("Command4", K::Button, "OK", {532, 343, 92, 25}).into(Command4),
    };
    // clang-format on
    buildControls(this, rows, measureLater());
}

// Two blocks of the same shape: index 0 is the fare data folder, index 1 the announcement data
// folder, and a label, its text box and its two buttons share that index. The second block lies
// 100 pixels below the first (30 and 130, 48 and 148, 74 and 174), so a change to one belongs in
// the other too. The text given to says() for a text box repeats its label's caption and has to be
// changed along with it.
void frmOption::buildFolderPage() {
    using K = ControlKind;
    // clang-format off
    const ControlRow rows[] = {
        row("Label3_0", K::Label, "運賃データ(*.hy3)のあるフォルダー：", {16, 30, 440, 16}).in("Frame1_0")
            .into(Label3[0]),
        row("Text2_0", K::TextBox, "", {16, 48, 460, 20}).in("Frame1_0").into(Text2[0])
            .says("運賃データ(*.hy3)のあるフォルダー："),
        row("Command3_0", K::Button, "...", {478, 48, 35, 20}).in("Frame1_0").into(Command3[0]),
        row("Command10_0", K::Button, "上記運賃データの場所をエクスプローラで開く", {16, 74, 300, 24}).in("Frame1_0")
            .into(Command10[0]),
        row("Label3_1", K::Label, "放送用データ(*****Tp.csv)のあるフォルダー：", {16, 130, 440, 16}).in("Frame1_0")
            .into(Label3[1]),
        row("Text2_1", K::TextBox, "", {16, 148, 460, 20}).in("Frame1_0").into(Text2[1])
            .says("放送用データ(*****Tp.csv)のあるフォルダー："),
        row("Command3_1", K::Button, "...", {478, 148, 35, 20}).in("Frame1_0").into(Command3[1]),
        row("Command10_1", K::Button, "上記放送用データの場所をエクスプローラで開く", {16, 174, 300, 24})
            .in("Frame1_0").into(Command10[1]),
    };
    // clang-format on
    buildControls(this, rows, measureLater());
}

// The Option3 numbers do not follow the layout. 0 and 1 choose between automatic and individual
// pictures; the built-in and user choices are 7 and 6 for OFF, 3 and 2 for ON1, but 4 and 5 for
// ON2, where the order turns round, so an index cannot be calculated from the picture's number.
// Frame6, txtSelectPanel, Command6 and Command5 do run 0 OFF, 1 ON1, 2 ON2. Label4 is filled at 1
// and 5 and Label5 at 1; their other entries stay null.
void frmOption::buildPanelPage() {
    using K = ControlKind;
    // Positions add up through the frames: Command6_0 at 206,34 in Frame6_0 (6,60) in Frame4
    // (270,14) lies at 482,108 on the page. Check1 is a child of the page and not of Frame3,
    // although it is drawn on that frame's edge, so disabling Frame3 would not lock the user out
    // of the box.
    const char* const Page = "Frame1_1";
    // clang-format off
    const ControlRow rows[] = {
        // The left half, governed by the check box set into its frame's top
        // edge: the box comes after the frame, so it lies over the edge.
        row("Frame3", K::OutlineFrame, "", {8, 22, 256, 190}).in(Page).into(Frame3),
        row("Check1", K::CheckBox, "整理券番号自動表示機能を使用", {16, 21, 196, 18}).in(Page).into(Check1)
            .with(Opaque),
        row("Label15", K::Label, "※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。",
            {8, 20, 240, 44}).in("Frame3").into(Label15).with(Wrap),
        row("Label4_1", K::Label, "整理券番号のバックライトカラー(文字色)", {8, 66, 240, 16}).in("Frame3")
            .into(Label4[1]),
        row("colourCaptions_0", K::Label, "OFF：", {8, 88, 34, 16}).in("Frame3").into(colourCaptions[0]),
        row("Command5_0", K::ColourButton, "", {42, 85, 40, 22}).in("Frame3").into(Command5[0])
            .face(0x00FFFFFF).says("整理券番号の文字色 OFF："),
        row("colourCaptions_1", K::Label, "ON1：", {88, 88, 34, 16}).in("Frame3").into(colourCaptions[1]),
        row("Command5_1", K::ColourButton, "", {122, 85, 40, 22}).in("Frame3").into(Command5[1])
            .face(0x00C0FFC0).says("整理券番号の文字色 ON1："),
        row("colourCaptions_2", K::Label, "ON2：", {168, 88, 34, 16}).in("Frame3").into(colourCaptions[2]),
        row("Command5_2", K::ColourButton, "", {202, 85, 40, 22}).in("Frame3").into(Command5[2])
            .face(0x00C0FFC0).says("整理券番号の文字色 ON2："),
        row("Label4_5", K::Label, "整理券番号表示設定", {8, 116, 240, 16}).in("Frame3").into(Label4[5]),
        row("Combo2", K::DropDown, "", {8, 134, 240, 22}).in("Frame3").into(Combo2)
            .says("整理券番号の表示スタイル"),
        row("Check2", K::CheckBox, "数字が1桁の番号は頭に0を付け足す", {8, 164, 240, 18}).in("Frame3").into(Check2),

        // The right half: how the panel pictures are chosen.
        row("Frame4", K::Frame, "本体パネル", {270, 14, 255, 236}).in(Page).into(Frame4),
        row("Option3_0", K::OptionButton, "内蔵しているパネルを自動で割り当てる", {8, 18, 240, 18}).in("Frame4")
            .into(Option3[0]),
        row("Option3_1", K::OptionButton, "個別に設定する", {8, 38, 240, 18}).in("Frame4").into(Option3[1]),
        row("Frame6_0", K::Frame, "バックライトOFF時の画像：", {6, 60, 243, 56}).in("Frame4").into(Frame6[0]),
        row("Option3_7", K::OptionButton, "内蔵", {8, 16, 56, 18}).in("Frame6_0").into(Option3[7]),
        row("Option3_6", K::OptionButton, "ユーザーパネル", {68, 16, 130, 18}).in("Frame6_0").into(Option3[6]),
        row("txtSelectPanel_0", K::TextBox, "", {8, 34, 196, 20}).in("Frame6_0").into(txtSelectPanel[0])
            .says("バックライトOFF時の画像： のパネル画像"),
        row("Command6_0", K::Button, "...", {206, 34, 30, 20}).in("Frame6_0").into(Command6[0])
            .says("バックライトOFF時の画像： のパネル画像を選択"),
        row("Frame6_1", K::Frame, "ON1の画像：", {6, 118, 243, 56}).in("Frame4").into(Frame6[1]),
        row("Option3_3", K::OptionButton, "内蔵", {8, 16, 56, 18}).in("Frame6_1").into(Option3[3]),
        row("Option3_2", K::OptionButton, "ユーザーパネル", {68, 16, 130, 18}).in("Frame6_1").into(Option3[2]),
        row("txtSelectPanel_1", K::TextBox, "", {8, 34, 196, 20}).in("Frame6_1").into(txtSelectPanel[1])
            .says("ON1の画像： のパネル画像"),
        row("Command6_1", K::Button, "...", {206, 34, 30, 20}).in("Frame6_1").into(Command6[1])
            .says("ON1の画像： のパネル画像を選択"),
        row("Frame6_2", K::Frame, "ON2の画像：", {6, 176, 243, 56}).in("Frame4").into(Frame6[2]),
        row("Option3_4", K::OptionButton, "内蔵", {8, 16, 56, 18}).in("Frame6_2").into(Option3[4]),
        row("Option3_5", K::OptionButton, "ユーザーパネル", {68, 16, 130, 18}).in("Frame6_2").into(Option3[5]),
        row("txtSelectPanel_2", K::TextBox, "", {8, 34, 196, 20}).in("Frame6_2").into(txtSelectPanel[2])
            .says("ON2の画像： のパネル画像"),
        row("Command6_2", K::Button, "...", {206, 34, 30, 20}).in("Frame6_2").into(Command6[2])
            .says("ON2の画像： のパネル画像を選択"),

        // The note across the bottom, over the yellow strip that marks its
        // beginning: the strip comes first, so the note lies over it.
        row("Label12", K::Label, "", {8, 258, 330, 15}).in(Page).into(Label12).back(0x0000FFFF),
        row("Label5_1", K::Label, "※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、"
                                  "はみ出た部分（右・下）が切り取られます。逆に小さいパネルの場合は左上から表示され、"
                                  "余白部分はグレーになりますのでご注意ください。",
            {8, 258, 517, 70}).in(Page).into(Label5[1]).with(Wrap | Transparent),
    };
    // clang-format on
    buildControls(this, rows, measureLater());
}

// The table must be built first, because the preview and the list placing below use the pointers
// it fills in. Combo4 is not numbered like the rows throughout: lists 0 to 2 are the cells of
// Check3[0] to Check3[2], while the fourth row has list 4 for its column and list 3 for its cell.
// Columns count to 150, cells to 30. Check3[4] is no row of its own but an extra choice at the
// right of the first.
void frmOption::buildDigitPage() {
    using K = ControlKind;
    const char* const Page = "Frame1_2";
    // The rows and their lists must stay together in this frame, since overBlanks works out a
    // list's place from its row's coordinates.
    const char* const Cells = "Frame5_1";
    // clang-format off
    const ControlRow rows[] = {
        row("Frame5_0", K::Frame, "デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）",
            {8, 16, 517, 68}).in(Page).into(Frame5[0]),
        row("digitCaptions_0", K::Label, "背景色：", {10, 36, 48, 16}).in("Frame5_0").into(digitCaptions[0]),
        row("Command8_0", K::ColourButton, "", {58, 33, 40, 22}).in("Frame5_0").into(Command8[0])
            .face(0x00808080).says("数字の背景色："),
        row("digitCaptions_1", K::Label, "未発光時の文字色：", {110, 36, 110, 16}).in("Frame5_0")
            .into(digitCaptions[1]),
        row("Command8_1", K::ColourButton, "", {220, 33, 40, 22}).in("Frame5_0").into(Command8[1])
            .face(0x00969696).says("数字の未発光時の文字色："),
        row("digitCaptions_2", K::Label, "発光時の文字色：", {272, 36, 98, 16}).in("Frame5_0")
            .into(digitCaptions[2]),
        row("Command8_2", K::ColourButton, "", {370, 33, 40, 22}).in("Frame5_0").into(Command8[2])
            .face(0x0072D2F8).says("数字の発光時の文字色："),
        row("previewCaption", K::Label, "プレビュー", {440, 16, 70, 16}).in("Frame5_0").into(previewCaption),
        row("M_Degit1", K::Digit, "", {440, 34}).in("Frame5_0").into(M_Degit1).says("数字のプレビュー"),

        // Four rows, each a check box whose caption is a sentence with the
        // lists laid over its runs of blanks; they have no place of their own.
        row("Frame5_1", K::Frame, "情報用数字の設定", {8, 92, 517, 234}).in(Page).into(Frame5[1]),
        row("Check3_0", K::CheckBox, "停留所の順番（区間・個数）を、　　　　　　  コマ目に表示する。", {10, 22, 400, 22}).in(Cells).into(Check3[0]),
        row("Combo4_0", K::NumberList, "").in(Cells).into(Combo4[0]).count(30)
            .says("停留所の順番（区間・個数）を、　　　　　　  コマ目に表示する。（セル）"),
        row("Check3_4", K::CheckBox, "0から数える", {412, 22, 96, 22}).in(Cells).into(Check3[4]),
        row("Check3_1", K::CheckBox, "整理券番号を、  　　　　　　コマ目に表示する。", {10, 54, 400, 22}).in(Cells).into(Check3[1]),
        row("Combo4_1", K::NumberList, "").in(Cells).into(Combo4[1]).count(30)
            .says("整理券番号を、  　　　　　　コマ目に表示する。（セル）"),
        row("Check3_2", K::CheckBox, "系統番号を、  　　　　　　コマ目に表示する。", {10, 86, 400, 22}).in(Cells).into(Check3[2]),
        row("Combo4_2", K::NumberList, "").in(Cells).into(Combo4[2]).count(30)
            .says("系統番号を、  　　　　　　コマ目に表示する。（セル）"),
        row("Check3_3", K::CheckBox, "データの　　　  　　　　　列目の値を、  　　　　　　コマ目に表示する。", {10, 118, 400, 22}).in(Cells).into(Check3[3]),
        row("Combo4_4", K::NumberList, "").in(Cells).into(Combo4[4]).count(150)
            .says("データの　　　  　　　　　列目の値を、  　　　　　　コマ目に表示する。（列）"),
        row("Combo4_3", K::NumberList, "").in(Cells).into(Combo4[3]).count(30)
            .says("データの　　　  　　　　　列目の値を、  　　　　　　コマ目に表示する。（セル）"),
        row("Label7", K::Label, "デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。"
                                "また、これら情報用数字は運賃の表示よりも優先されます。",
            {10, 156, 497, 60}).in(Cells).into(Label7).with(Wrap),
    };
    // clang-format on
    buildControls(this, rows, measureLater());

    // The preview shows "123" in the colours of the three buttons.
    elements::M_Degit::Stored s;
    // Matches the three characters of the sample value that follows.
    s.Keta = 3;
    s.Value = elements::DegitValue(QStringLiteral("123"));
    s.UserSet = false;
    // The colours are read back from the buttons, so the starting colours stand in one place, the
    // face() values of the table. Button 0 is the background, 1 the unlit digits and 2 the lit
    // ones.
    s.BackColor = colourOf(Command8[0]);
    s.BaseForeColor = colourOf(Command8[1]);
    s.DegitForeColor = colourOf(Command8[2]);
    // The record holds the colour numbers as they are at this moment. A button that changes its
    // face later does not change the digit through it; the digit has to be given the new colour
    // itself.
    M_Degit1->loadStored(s);

    // What measures text waits for the first show: each row's box as wide as
    // its caption, and then each list over its run of blanks: the cell of
    // rows 1 to 3, the column and then the cell of row 4.
    for (int i = 0; i < 4; ++i) {
        // The loop stops at 4 to leave out Check3[4], which has no list in its caption and keeps
        // its table width of 96. The width of 400 that the table gives the four rows holds just
        // until this work runs.
        CheckBox* c = Check3[static_cast<size_t>(i)];
        whenCaptionsAreLaidOut(c, [c] {
            // The width is the space before the caption, the caption itself and 6 pixels to spare:
            // with 18 before it and a text of 300 the box becomes 324 wide. The height repeats the
            // table's 22, so the lists, which are centred on the row's height, are not affected by
            // this step.
            c->resize(captionLeft(c) + QFontMetrics(c->font()).horizontalAdvance(c->button()->text()) + 6,
                      22);
        });
    }
    // The last two entries both belong to row 3: list 4 goes over its first gap and list 3 over
    // its second. If they were swapped, the sentence would offer the cell where it speaks of the
    // column. A caption whose gaps are added, removed or reordered needs its entries here changed
    // as well.
    static const struct {
        // Indices into Combo4 and Check3, and the number of the run of blanks in that row's
        // caption, counted from 0.
        int list, row, run;
    } over[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {4, 3, 0}, {3, 3, 1}};
    for (const auto& o : over) {
        CheckBox* row = Check3[static_cast<size_t>(o.row)];
        // The entry o is copied into the work although the loop variable is a reference. The delay
        // here covers captionLeft as well, which would otherwise be evaluated at once as an
        // argument. overBlanks then hands over its own work from inside this one, so
        // deferCaptionLayout must cope with being called while the waiting work is being run.
        whenCaptionsAreLaidOut(row, [this, o, row] {
            // A check box's caption starts to the right of its mark, so captionLeft is passed as
            // the text's start; with 0 the list would sit too far left. The text is taken from the
            // control, so it is the caption really shown that is measured.
            overBlanks(Combo4[static_cast<size_t>(o.list)], row, captionLeft(row), row->button()->text(),
                       o.run);
        });
    }
}

// The lines of a drop-down's text are its entries, so a line's position is the entry's index:
// inserting one in the middle renumbers those after it and shifts the meaning of any choice kept
// as a number. Combo3 has five entries, Combo6 three and Combo5 four. Command9 runs across both
// frames: 0 and 1 are the stop name's background and text, 2 is the text colour of 「次は」. Combo3
// and Check4 belong to the stop name, Combo6, Combo5 and Check5 to 「次は」.
void frmOption::buildStopNamePage() {
    using K = ControlKind;
    // The two frames that lie directly on the page take up most of its height of 333: the first
    // ends at 16 + 128 = 144, the second runs from 154 to 324. A further row in either has to fit
    // within that.
    const char* const Page = "Frame1_3";
    // clang-format off
    const ControlRow rows[] = {
        row("Frame11", K::Frame, "停名部分の設定", {8, 16, 517, 128}).in(Page).into(Frame11),
        row("nameCaptions_0", K::Label, "背景色：", {12, 28, 50, 16}).in("Frame11").into(nameCaptions[0]),
        row("Command9_0", K::ColourButton, "", {62, 25, 40, 22}).in("Frame11").into(Command9[0])
            .face(0x00808080).says("背景色："),
        row("nameCaptions_1", K::Label, "文字色：", {124, 28, 50, 16}).in("Frame11").into(nameCaptions[1]),
        row("Command9_1", K::ColourButton, "", {174, 25, 40, 22}).in("Frame11").into(Command9[1])
            .face(0x0000FFFF).says("文字色："),
        row("nameCaptions_2", K::Label, "フォントオプション：", {12, 62, 150, 16}).in("Frame11")
            .into(nameCaptions[2]),
        row("Combo3", K::DropDown, "ゴシック体\n明朝体\n漢字はゴシック、それ以外は明朝\n漢字は明朝、それ以外はゴシック\n"
                                   "英数字はゴシック、それ以外は明朝",
            {162, 59, 260, 22}).in("Frame11").into(Combo3).says("停名のフォントオプション"),
        row("Check4", K::CheckBox, "太字（表示の不具合はサポート対象外）", {12, 96, 320, 18}).in("Frame11")
            .into(Check4),

        row("Frame12", K::Frame, "「次は」の表示設定(データの最初は「次は」は表示されません)", {8, 154, 517, 170})
            .in(Page).into(Frame12),
        row("nameCaptions_3", K::Label, "「次は」表示オプション：", {12, 30, 150, 16}).in("Frame12")
            .into(nameCaptions[3]),
        row("Combo6", K::DropDown, "「次は」表示なし\n「次は」を表示（「は」が小さい）\n「次は」を表示（同じ大きさ）",
            {162, 27, 260, 22}).in("Frame12").into(Combo6).says("「次は」表示オプション"),
        row("nameCaptions_4", K::Label, "「次は」の文字色：", {12, 64, 150, 16}).in("Frame12")
            .into(nameCaptions[4]),
        row("Command9_2", K::ColourButton, "", {162, 61, 40, 22}).in("Frame12").into(Command9[2])
            .face(0x0000FFFF).says("「次は」の文字色："),
        row("nameCaptions_5", K::Label, "フォントオプション：", {12, 98, 150, 16}).in("Frame12")
            .into(nameCaptions[5]),
        row("Combo5", K::DropDown, "すべてゴシック体\n「は」だけ明朝体\nすべて明朝体\n「は」だけゴシック体",
            {162, 95, 260, 22}).in("Frame12").into(Combo5).says("「次は」のフォントオプション"),
        row("Check5", K::CheckBox, "太字（表示の不具合はサポート対象外）", {12, 132, 320, 18}).in("Frame12")
            .into(Check5),
    };
    // clang-format on
    buildControls(this, rows, measureLater());
}

// The sound numbers do not follow the page from top to bottom. 0 and 1 are route setting and
// reset; for forward/back, 7 is the fixed sound and 8 to 10 are the cases 1 to 3; before
// announcements, 3 is the fixed sound and 4 to 6 are the cases. Number 2 has no controls, so
// txtSelectSound[2] and cmdSelectSound[2] stay null, as do Label1[6] and Label1[8]; a loop over
// these arrays must skip them. Option2 is split likewise: 0 and 1 forward/back, 2 and 3 before
// announcements.
void frmOption::buildSoundPage() {
    using K = ControlKind;
    const char* const Page = "Frame1_4";
    // The sub-page for forward/back has index 1 although its toggle stands at the left and its
    // rows come first. Combo1 and the label with its sentence are both in this frame, as
    // overBlanks needs; a label's text begins at its left edge, so the list is placed there with a
    // textLeft of 0, unlike on the check boxes.
    const char* const Step = "Frame2_1";
    // This sub-page covers the same rectangle as the other, 8,89 with 517×205, and repeats its row
    // positions (74, 96, 132, 155, 178), so switching between them keeps the fields in place. Both
    // end at 294, just above the note at 297.
    const char* const Announce = "Frame2_0";
    // clang-format off
    const ControlRow rows[] = {
        row("Label1_0", K::Label, "系統設定時のサウンド：", {12, 20, 136, 20}).in(Page).into(Label1[0]),
        row("txtSelectSound_0", K::TextBox, "", {150, 20, 330, 20}).in(Page).into(txtSelectSound[0])
            .says("サウンド 0"),
        row("cmdSelectSound_0", K::Button, "...", {482, 20, 35, 20}).in(Page).into(cmdSelectSound[0])
            .says("サウンド 0 を選択"),
        row("Label1_1", K::Label, "リセット時のサウンド：", {12, 42, 136, 20}).in(Page).into(Label1[1]),
        row("txtSelectSound_1", K::TextBox, "", {150, 42, 330, 20}).in(Page).into(txtSelectSound[1])
            .says("サウンド 1"),
        row("cmdSelectSound_1", K::Button, "...", {482, 42, 35, 20}).in(Page).into(cmdSelectSound[1])
            .says("サウンド 1 を選択"),
        // The two sub-pages' toggles, and the sub-pages on top of each other.
        row("Option5_1", K::PageButton, "送り・戻し時のサウンド...", {12, 65, 170, 22}).in(Page).into(Option5[1]),
        row("Option5_0", K::PageButton, "放送前のサウンド...", {184, 65, 170, 22}).in(Page).into(Option5[0]),

        row("Frame2_1", K::Frame, "送り・戻し時のサウンド", {8, 89, 517, 205}).in(Page).into(Frame2[1])
            .says("送り・戻し時のサウンド..."),
        row("Frame8", K::Frame, "再生方法", {8, 16, 501, 54}).in(Step).into(Frame8),
        row("Option6_0", K::OptionButton, "同期再生(サウンドが完全に再生された後で運賃切り替え)", {10, 16, 485, 17})
            .in("Frame8").into(Option6[0]),
        row("Option6_1", K::OptionButton, "非同期再生(サウンドを再生しながら運賃切り替え)", {10, 33, 485, 17})
            .in("Frame8").into(Option6[1]),
        row("Option2_0", K::OptionButton, "常に右記のサウンドを鳴らす", {10, 74, 196, 20}).in(Step).into(Option2[0]),
        row("txtSelectSound_7", K::TextBox, "", {208, 74, 260, 20}).in(Step).into(txtSelectSound[7])
            .says("サウンド 7"),
        row("cmdSelectSound_7", K::Button, "...", {470, 74, 35, 20}).in(Step).into(cmdSelectSound[7])
            .says("サウンド 7 を選択"),
        row("Option2_1", K::OptionButton, "運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす"
                                          "（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）",
            {10, 96, 495, 32}).in(Step).into(Option2[1]).with(Wrap),
        // The deciding column, read as a sentence with the list in its blanks.
        row("Label1_2", K::Label, "運賃データの　　　　　列目のデータが、", {12, 132, 238, 20}).in(Step)
            .into(Label1[2]),
        row("Combo1", K::NumberList, "").in(Step).into(Combo1).count(150).says("サウンドを決める列"),
        row("Label1_3", K::Label, "「1」の場合", {252, 132, 64, 20}).in(Step).into(Label1[3]),
        row("txtSelectSound_8", K::TextBox, "", {316, 132, 152, 20}).in(Step).into(txtSelectSound[8])
            .says("サウンド 8"),
        row("cmdSelectSound_8", K::Button, "...", {470, 132, 35, 20}).in(Step).into(cmdSelectSound[8])
            .says("サウンド 8 を選択"),
        row("Label1_4", K::Label, "「2」の場合", {252, 155, 64, 20}).in(Step).into(Label1[4]),
        row("txtSelectSound_9", K::TextBox, "", {316, 155, 152, 20}).in(Step).into(txtSelectSound[9])
            .says("サウンド 9"),
        row("cmdSelectSound_9", K::Button, "...", {470, 155, 35, 20}).in(Step).into(cmdSelectSound[9])
            .says("サウンド 9 を選択"),
        row("Label1_5", K::Label, "「3」の場合", {252, 178, 64, 20}).in(Step).into(Label1[5]),
        row("txtSelectSound_10", K::TextBox, "", {316, 178, 152, 20}).in(Step).into(txtSelectSound[10])
            .says("サウンド 10"),
        row("cmdSelectSound_10", K::Button, "...", {470, 178, 35, 20}).in(Step).into(cmdSelectSound[10])
            .says("サウンド 10 を選択"),

        row("Frame2_0", K::Frame, "放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。",
            {8, 89, 517, 205}).in(Page).into(Frame2[0]).says("放送前のサウンド..."),
        row("Frame9", K::Frame, "再生方法", {8, 16, 501, 54}).in(Announce).into(Frame9),
        row("Option7_0", K::OptionButton, "同期再生(サウンドが完全に再生された後で放送開始)", {10, 16, 485, 17})
            .in("Frame9").into(Option7[0]),
        row("Option7_1", K::OptionButton, "非同期再生(サウンドを再生しながら放送開始)", {10, 33, 485, 17})
            .in("Frame9").into(Option7[1]),
        row("Option2_2", K::OptionButton, "常に右記のサウンドを鳴らす", {10, 74, 196, 20}).in(Announce)
            .into(Option2[2]),
        row("txtSelectSound_3", K::TextBox, "", {208, 74, 260, 20}).in(Announce).into(txtSelectSound[3])
            .says("サウンド 3"),
        row("cmdSelectSound_3", K::Button, "...", {470, 74, 35, 20}).in(Announce).into(cmdSelectSound[3])
            .says("サウンド 3 を選択"),
        row("Option2_3", K::OptionButton, "放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす"
                                          "（フラグの内容が1～3以外の場合はサウンドは鳴りません）",
            {10, 96, 495, 32}).in(Announce).into(Option2[3]).with(Wrap),
        row("Label1_9", K::Label, "「1」の場合", {252, 132, 64, 20}).in(Announce).into(Label1[9]),
        row("txtSelectSound_4", K::TextBox, "", {316, 132, 152, 20}).in(Announce).into(txtSelectSound[4])
            .says("サウンド 4"),
        row("cmdSelectSound_4", K::Button, "...", {470, 132, 35, 20}).in(Announce).into(cmdSelectSound[4])
            .says("サウンド 4 を選択"),
        row("Label1_10", K::Label, "「2」の場合", {252, 155, 64, 20}).in(Announce).into(Label1[10]),
        row("txtSelectSound_5", K::TextBox, "", {316, 155, 152, 20}).in(Announce).into(txtSelectSound[5])
            .says("サウンド 5"),
        row("cmdSelectSound_5", K::Button, "...", {470, 155, 35, 20}).in(Announce).into(cmdSelectSound[5])
            .says("サウンド 5 を選択"),
        row("Label1_11", K::Label, "「3」の場合", {252, 178, 64, 20}).in(Announce).into(Label1[11]),
        row("txtSelectSound_6", K::TextBox, "", {316, 178, 152, 20}).in(Announce).into(txtSelectSound[6])
            .says("サウンド 6"),
        row("cmdSelectSound_6", K::Button, "...", {470, 178, 35, 20}).in(Announce).into(cmdSelectSound[6])
            .says("サウンド 6 を選択"),

        row("Label1_7", K::Label, "「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、"
                                  "あらかじめご了承ください。",
            {12, 297, 509, 32}).in(Page).into(Label1[7]).with(Wrap),
    };
    // clang-format on
    buildControls(this, rows, measureLater());
    // The list's place is measured from the sentence's blanks.
    overBlanks(Combo1, Label1[2], 0, Label1[2]->text(), 0);
}

// Several controls are built empty and get their content later: List1 and txtPlginComment from the
// plugin, Label10 with the fixed date. Option4 is the date choice, 0 for the current system date,
// 1 for the date at route setting and 2 for the fixed date. Label14 explains choice 1 and is
// indented under it, so the two have to be moved together.
void frmOption::buildPreviewPage() {
    using K = ControlKind;
    // The check box that turns the preview on is placed on the page itself, outside Frame10 and
    // Frame7. Disabling either frame disables what is in it, and the box has to stay usable to
    // turn the preview on again.
    const char* const Page = "Frame1_5";
    // clang-format off
    const ControlRow rows[] = {
        row("chkUseSeiriPrev", K::CheckBox, "整理券プレビュー機能を使用する", {22, 15, 214, 19}).in(Page)
            .into(chkUseSeiriPrev),
        row("Frame10", K::Frame, "整理券プラグイン設定", {10, 36, 516, 176}).in(Page).into(Frame10),
        row("Label2", K::Label, "整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）：",
            {14, 16, 490, 15}).in("Frame10").into(Label2),
        row("txtSeiriPlgDir", K::TextBox, "", {15, 31, 415, 20}).in("Frame10").into(txtSeiriPlgDir)
            .says("整理券プラグイン"),
        row("Command1", K::Button, "...", {431, 31, 35, 20}).in("Frame10").into(Command1).says("プラグインの選択"),
        // The clear button shows a cross.
        row("Command11", K::Button, "✕", {469, 31, 35, 20}).in("Frame10").into(Command11)
            .says("プラグインの指定を解除"),
        row("Label11", K::Label, "上記プラグインのプロパティ：", {13, 53, 182, 15}).in("Frame10").into(Label11),
        row("List1", K::ListBox, "", {6, 68, 301, 100}).in("Frame10").into(List1).says("プラグインの機能"),
        row("Label13", K::Label, "上記プラグインの特記事項：", {311, 52, 188, 15}).in("Frame10").into(Label13),
        row("txtPlginComment", K::NoteBox, "", {311, 67, 197, 101}).in("Frame10").into(txtPlginComment)
            .back(0x00C0C0C0).says("プラグインの説明"),
        row("Frame7", K::Frame, "日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）",
            {10, 219, 516, 109}).in(Page).into(Frame7),
        row("Option4_0", K::OptionButton, "システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）",
            {16, 16, 390, 17}).in("Frame7").into(Option4[0]),
        row("Option4_1", K::OptionButton, "システムの日付を使用（系統設定した時点の日付を保持）", {16, 36, 377, 17})
            .in("Frame7").into(Option4[1]),
        row("Label14", K::Label, "系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の"
                                 "日付変更を行いません。",
            {36, 54, 463, 28}).in("Frame7").into(Label14).with(Wrap | Transparent),
        row("Option4_2", K::OptionButton, "右記の日付に固定", {16, 85, 133, 17}).in("Frame7").into(Option4[2]),
        row("Label10", K::Label, "", {149, 84, 89, 19}).in("Frame7").into(Label10).with(Border)
            .aligned(Align::Right).says("固定する日付"),
        row("Command7", K::Button, "日付選択...", {242, 83, 78, 21}).in("Frame7").into(Command7).says("日付の選択"),
    };
    // clang-format on
    buildControls(this, rows, measureLater());
}

} // namespace windows
