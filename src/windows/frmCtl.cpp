#include "windows/frmCtl.h"

#include "platform/Fonts.h"
#include "platform/ResLib.h"
#include "platform/Services.h"
#include "platform/core/RuntimeError.h"
#include "sound/mdlSndAPI.h"
#include "windows/ConsoleActions.h"
#include "windows/ControlNames.h"
#include "windows/ControlTable.h"
#include "windows/Form1.h"
#include "windows/Keys.h"
#include "windows/PanelMenu.h"
#include "windows/Program.h"
#include "windows/WindowPlace.h"
#include "windows/frmOption.h"
#include "windows/mdlIniIoEx.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>

namespace windows {

frmCtl::frmCtl(Program& program) : QWidget(nullptr), program_(program) {
    setWindowTitle(QStringLiteral("集中操作盤"));
    // A fixed dialog frame with only the close box, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::setBackColor(this, 0x000000);
    // One typeface for the console's texts, Latin ones too (OFF, ON1, >>), whatever the desktop's language.
    setFont(platform::makeFont(platform::face::PGothic, 9));
    setFixedSize(ClosedWidth, ClientHeight);
    buildControls();
    connectHandlers();
    installOperatorKeys(*this, *program_.form1());
    installConsoleMenu(*this, program_);
    nameControl(this, QStringLiteral("frmCtl"), QStringLiteral("集中操作盤"));
}

void frmCtl::buildControls() {
    using K = ControlKind;
    const char* const PGothic = "ＭＳ Ｐゴシック";
    const char* const Gothic = "ＭＳ ゴシック";
    const uint32_t White = 0x00FFFFFF, Black = 0x00000000, Yellow = 0x0000FFFF, Orange = 0x000080FF;
    const uint32_t KeyFace = 0x00E0E0E0, Edge = 0x00606060;
    // One control a row, as the console's design lists them.
    // clang-format off
    const ControlRow rows[] = {
        // The two entry frames, at one place. Nothing else on the console says
        // that they are two ways of entering the same numbers.
        row("Frame1_0", K::BoxFrame, "", {2, -4, 133, 175}).back(Black).edge(Edge).into(Frame1[0])
            .says("系統設定（数字リスト）")
            .tip("数字の上をクリックして系統と区間を選び、リセットを押します。\n"
                 "枠の空いた所をダブルクリックするとテンキー入力に切り替わります"),
        row("Frame1_1", K::BoxFrame, "", {2, -4, 133, 175}).back(Black).edge(Edge).into(Frame1[1])
            .says("系統設定（テンキー）")
            .tip("「系統」、数字、「区間」、数字の順に押して、リセットを押します。\n"
                 "枠の空いた所をダブルクリックすると数字リスト入力に切り替わります"),

        // The list frame. The route lists overlap, each over the previous one,
        // and the cover lies over the last one's right part.
        row("Label5", K::Label, "系統設定", {15, 17, 102, 25}).in("Frame1_0").into(Label5)
            .with(Transparent).fore(White).aligned(Align::Centre).typeface(PGothic, 14.25),
        row("Label6", K::Label, "系　統", {16, 47, 47, 16}).in("Frame1_0").into(Label6)
            .with(Transparent).fore(White).aligned(Align::Centre),
        row("Label7", K::Label, "区間", {95, 47, 24, 16}).in("Frame1_0").into(Label7)
            .with(Transparent).fore(White).aligned(Align::Centre),
        row("List2_0", K::DigitList, "", {6, 61, 31, 21}).in("Frame1_0").into(List2[0]).says("系統番号の1桁目"),
        row("List2_1", K::DigitList, "", {19, 61, 31, 21}).in("Frame1_0").into(List2[1]).says("系統番号の2桁目"),
        row("List2_2", K::DigitList, "", {32, 61, 31, 21}).in("Frame1_0").into(List2[2]).says("系統番号の3桁目"),
        row("List2_3", K::DigitList, "", {45, 61, 31, 21}).in("Frame1_0").into(List2[3]).says("系統番号の4桁目"),
        row("List2_4", K::DigitList, "", {58, 61, 31, 21}).in("Frame1_0").into(List2[4]).says("系統番号の5桁目"),
        row("Picture1", K::PictureBox, "", {71, 55, 11, 31}).in("Frame1_0").into(Picture1)
            .back(Black).says("系統と区間の区切り"),
        row("List3_0", K::DigitList, "", {82, 61, 15, 21}).in("Frame1_0").into(List3[0]).says("区間の1桁目"),
        row("List3_1", K::DigitList, "", {98, 61, 15, 21}).in("Frame1_0").into(List3[1]).says("区間の2桁目"),
        row("List3_2", K::DigitList, "", {114, 61, 15, 21}).in("Frame1_0").into(List3[2]).says("区間の3桁目"),
        row("Command1_0", K::Button, "リセット", {7, 97, 123, 21}).in("Frame1_0").into(Command1[0]),

        // The keypad frame.
        row("Label9", K::Label, "", {17, 11, 103, 22}).in("Frame1_1").into(Label9)
            .with(Transparent | Border).edge(0x00C0C0C0).says("テンキーの入力先"),
        row("Label2_0", K::Label, "", {15, 12, 54, 21}).in("Frame1_1").into(Label2[0])
            .with(Transparent).fore(Orange).aligned(Align::Right).typeface(Gothic, 14.25).says("入力した系統"),
        row("Label2_1", K::Label, "-", {75, 12, 10, 10}).in("Frame1_1").into(Label2[1])
            .back(Black).fore(Orange).aligned(Align::Centre).typeface(Gothic, 14.25).says("-"),
        row("Label2_2", K::Label, "", {86, 12, 31, 18}).in("Frame1_1").into(Label2[2])
            .with(Transparent).fore(Orange).aligned(Align::Right).typeface(Gothic, 14.25).says("入力した区間"),
        row("CommandButton1_7", K::Button, "7", {22, 38, 30, 26}).in("Frame1_1").into(CommandButton1[7])
            .face(KeyFace).fore(Black).typeface(PGothic, 15.75, true),
        row("CommandButton1_8", K::Button, "8", {54, 38, 30, 26}).in("Frame1_1").into(CommandButton1[8])
            .face(KeyFace).fore(Black).typeface(PGothic, 15.75, true),
        row("CommandButton1_9", K::Button, "9", {86, 38, 30, 26}).in("Frame1_1").into(CommandButton1[9])
            .face(KeyFace).fore(Black).typeface(PGothic, 15.75, true),
        row("CommandButton1_4", K::Button, "4", {22, 65, 30, 26}).in("Frame1_1").into(CommandButton1[4])
            .face(KeyFace).fore(Black).typeface(PGothic, 15.75, true),
        row("CommandButton1_5", K::Button, "5", {54, 65, 30, 26}).in("Frame1_1").into(CommandButton1[5])
            .face(KeyFace).fore(Black).typeface(PGothic, 15.75, true),
        row("CommandButton1_6", K::Button, "6", {86, 65, 30, 26}).in("Frame1_1").into(CommandButton1[6])
            .face(KeyFace).fore(Black).typeface(PGothic, 15.75, true),
        row("CommandButton1_1", K::Button, "1", {22, 93, 30, 26}).in("Frame1_1").into(CommandButton1[1])
            .face(KeyFace).fore(Black).typeface(PGothic, 15.75, true),
        row("CommandButton1_2", K::Button, "2", {54, 93, 30, 26}).in("Frame1_1").into(CommandButton1[2])
            .face(KeyFace).fore(Black).typeface(PGothic, 15.75, true),
        row("CommandButton1_3", K::Button, "3", {86, 93, 30, 26}).in("Frame1_1").into(CommandButton1[3])
            .face(KeyFace).fore(Black).typeface(PGothic, 15.75, true),
        row("CommandButton1_0", K::Button, "0", {22, 121, 30, 27}).in("Frame1_1").into(CommandButton1[0])
            .face(KeyFace).fore(Black).typeface(PGothic, 15.75, true),
        row("CommandButton1_10", K::Button, "系統", {54, 121, 30, 26}).in("Frame1_1").into(CommandButton1[10])
            .face(Yellow).fore(Black).typeface(PGothic, 8.25),
        row("CommandButton1_11", K::Button, "区間", {86, 121, 30, 26}).in("Frame1_1").into(CommandButton1[11])
            .face(Yellow).fore(Black).typeface(PGothic, 8.25),
        row("Command1_1", K::Button, "リセット", {22, 150, 92, 21}).in("Frame1_1").into(Command1[1]),

        // The rest of the console. The stepping buttons break their captions to fit.
        row("Check1", K::ToggleCheck, "表示消去", {142, 5, 85, 25}).into(Check1).with(Disabled),
        row("Command2_0", K::Button, "データ\n戻し", {138, 33, 43, 50}).into(Command2[0])
            .face(Yellow).fore(Black).with(Disabled),
        row("Command2_1", K::Button, "データ\n送り", {182, 33, 46, 50}).into(Command2[1])
            .face(Yellow).fore(Black).with(Disabled),
        row("grpM_Tape", K::Frame, "音合使用不可", {139, 84, 86, 85}).into(grpM_Tape)
            .back(0x00969696).fore(Yellow).with(Disabled),
        row("cmdTapeBack", K::Button, "戻し", {5, 15, 39, 46}).in("grpM_Tape").into(cmdTapeBack)
            .face(0x0000C000).with(Disabled),
        row("cmdTapeNext", K::Button, "送り", {44, 15, 38, 46}).in("grpM_Tape").into(cmdTapeNext)
            .face(0x0000C000).with(Disabled),
        row("cmdTapeStop", K::Button, "■", {5, 62, 39, 20}).in("grpM_Tape").into(cmdTapeStop).with(Disabled),
        row("cmdTapeSet", K::Button, "調整", {44, 62, 38, 20}).in("grpM_Tape").into(cmdTapeSet).with(Disabled),
        row("Frame2", K::Frame, "バックライト", {231, 4, 113, 48}).into(Frame2).back(Black).fore(White),
        // Selected at load without applying anything yet: the start-up applies it.
        row("Option4_0", K::ToggleOption, "OFF", {5, 22, 34, 22}).in("Frame2").into(Option4[0])
            .fore(Black).with(Selected),
        row("Option4_1", K::ToggleOption, "ON1", {41, 22, 34, 22}).in("Frame2").into(Option4[1])
            .fore(0x000000FF),
        row("Option4_2", K::ToggleOption, "ON2", {76, 22, 34, 22}).in("Frame2").into(Option4[2])
            .fore(0x00FF0000),
        row("Frame6", K::Frame, "", {230, 52, 115, 94}).into(Frame6).back(Black),
        row("Label3_0", K::Label, "ｽｸﾛｰﾙ速度", {4, 10, 65, 14}).in("Frame6").into(Label3[0])
            .with(Transparent).fore(White).aligned(Align::Centre),
        row("HScroll1_0", K::HScrollBar, "", {8, 27, 96, 12}).in("Frame6").into(HScroll1[0])
            .range(2000, 1, 1).says("スクロール速度"),
        row("Label1_0", K::Label, "1", {70, 9, 38, 16}).in("Frame6").into(Label1[0])
            .back(Black).fore(0x0080C0FF).with(Border).aligned(Align::Right).says("スクロール速度の値"),
        row("Label3_1", K::Label, "ｽｸﾛｰﾙ間隔", {4, 43, 64, 14}).in("Frame6").into(Label3[1])
            .with(Transparent).fore(White).aligned(Align::Centre),
        row("HScroll1_1", K::HScrollBar, "", {9, 60, 94, 12}).in("Frame6").into(HScroll1[1])
            .range(3000, 0, 0).says("スクロール間隔"),
        row("Label1_1", K::Label, "0", {70, 41, 38, 16}).in("Frame6").into(Label1[1])
            .back(Black).fore(0x0080C0FF).with(Border).aligned(Align::Right).says("スクロール間隔の値"),
        row("Check2", K::CheckBox, "深夜料金", {7, 75, 101, 18}).in("Frame6").into(Check2)
            .face(0x00800000).fore(0x00C0FFFF),
        row("Command4", K::Button, "設定...", {230, 150, 56, 20}).into(Command4),
        row("Command8", K::Button, "ﾊﾞｰｼﾞｮﾝ", {286, 150, 58, 20}).into(Command8),
        row("Check4", K::ToggleCheck, ">>", {329, 3, 22, 20}).into(Check4).tip("整理券プレビューを開きます"),
        row("Label4", K::Label, "整理券プレビュー", {358, 9, 90, 15}).into(Label4).with(Transparent).fore(White),
        row("picSeirikenPrev", K::PictureBox, "", {361, 26, 220, 93}).into(picSeirikenPrev)
            .back(White).says("整理券プレビュー"),
        row("Combo1", K::DropDown, "", {362, 144, 200, 20}).into(Combo1).says("社名"),
    };
    // clang-format on
    windows::buildControls(this, rows);

    // Which frame is in front is the console's state, not the frames' look:
    // the list frame starts in front.
    Frame1[1]->stackUnder(Frame1[0]);
    Frame1[1]->hide();
    front_ = 0;
    // A pop-up menu has no place among the controls.
    MnuHide = new QMenu(QStringLiteral("MnuHide"), this);
    MnuHideCopy = MnuHide->addAction(QStringLiteral("コピー(&C)"));
    // The preview's right-button press is caught before the box sees it.
    picSeirikenPrev->installEventFilter(this);
}

void frmCtl::connectHandlers() {
    // What a trip records comes first, so each operator action is noted before
    // its handler runs; the table says how each control's use is noted.
    for (const ConsoleAction& a : consoleActions())
        if (a.record) a.record(*this, a.index);
    for (int f = 0; f < 2; ++f)
        connect(Frame1[f], &Frame::DblClick, this, [this, f] { Frame1_DblClick(f); });
    for (int i = 0; i < 5; ++i)
        connect(List2[i], &DigitList::Click, this, [this, i] { List2_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(List3[i], &DigitList::Click, this, [this, i] { List3_Click(i); });
    for (int i = 0; i < 12; ++i)
        connect(CommandButton1[i], &QPushButton::clicked, this, [this, i] { CommandButton1_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    connect(Check1, &CheckBox::Click, this, [this] { Check1_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(Command2[i], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    connect(cmdTapeNext, &QPushButton::clicked, this, [this] { cmdTapeNext_Click(); });
    connect(cmdTapeBack, &QPushButton::clicked, this, [this] { cmdTapeBack_Click(); });
    connect(cmdTapeStop, &QPushButton::clicked, this, [this] { cmdTapeStop_Click(); });
    connect(cmdTapeSet, &QPushButton::clicked, this, [this] { cmdTapeSet_Click(); });
    for (int i = 0; i < 3; ++i)
        connect(Option4[i], &OptionButton::Click, this, [this, i] { Option4_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(HScroll1[i], &HScrollBar::Change, this, [this, i] { HScroll1_Change(i); });
    // 深夜料金 is read by the stop display when it draws; its change is only recorded.
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Check4, &CheckBox::Click, this, [this] { Check4_Click(); });
    connect(MnuHideCopy, &QAction::triggered, this, [this] { MnuHideCopy_Click(); });
}

int frmCtl::backlightState() const {
    if (Option4[0]->value()) return 0;
    if (Option4[1]->value()) return 1;
    return 2;
}

void frmCtl::Form_Load() {
    program_.form1()->setWindowTitle(QStringLiteral("ミルタス - 型番:") +
                                     platform::services().location.baseName);
    // Each key keeps a margin of about two pixels cut away on every side.
    for (CommandButton* b : CommandButton1)
        b->setRoundShape(2, 2, 28, 25, 2, 2);
    program_.tape().InitSpeech();
    showSpeechAvailability();
}

bool frmCtl::Form_QueryUnload() {
    const int answer = platform::MsgBox(QStringLiteral("ミルタスを終了しますか？"),
                                        platform::mb::YesNo | platform::mb::Question,
                                        QStringLiteral("ミルタスの終了確認"), this);
    if (answer != platform::mb::Yes) return false;
    // The route editor's unsaved changes are asked about before anything ends.
    if (!program_.routeEditorMayClose()) return false;
    Form1& panel = *program_.form1();
    panel.ChimeiCtl->SetChimei(QString());
    panel.DeleteRgn();
    for (CommandButton* b : CommandButton1)
        b->clearShape();
    sound::CloseAllSounds();
    program_.tape().ReleaseSpeech();
    program_.ini().SaveSettings();
    program_.endProgram();
    return true;
}

void frmCtl::placeAtBottomRight() {
    const QRect screenRect = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
    const QSize outer = frameGeometry().size().expandedTo(size());
    const QPoint corner(screenRect.x() + screenRect.width() - outer.width(),
                        screenRect.y() + screenRect.height() - outer.height());
    placingCorner_ = true;
    move(corner);
    placingCorner_ = false;
    if (corner_.placed(corner, frameGeometry().size() != size())) {
        QTimer::singleShot(200, this, [this] {
            if (corner_.pending()) placeAtBottomRight();
        });
    }
}

void frmCtl::moveEvent(QMoveEvent* e) {
    if (!placingCorner_) corner_.moved(pos(), e->spontaneous(), frameGeometry().size() != size());
    QWidget::moveEvent(e);
}

void frmCtl::closeEvent(QCloseEvent* e) {
    if (Form_QueryUnload())
        e->accept();
    else
        e->ignore();
}

void frmCtl::GetCtrlDataInfo() {
    model::CtrlDataInfo& info = program_.ini().records().ctrlData;
    info.Left = model::pixelsToTwips(x());
    info.Top = model::pixelsToTwips(y());
    info.ScrollSpeed = HScroll1[0]->value();
    info.ScrollInterval = HScroll1[1]->value();
    // The frame behind is the one to send behind at the next start. Until the
    // operator first switches frames that is the keypad, although
    // EntryFrameIndex still holds its initial 0: saving that 0 would bring the
    // keypad to the front at every later start.
    info.EntryFrameBehind = static_cast<int16_t>(1 - front_);
    info.PreviewOpen = static_cast<model::Check>(Check4->value());
    info.LateNightFare = static_cast<model::Check>(Check2->value());
}

void frmCtl::SetCtrlDataInfo() {
    const model::CtrlDataInfo& info = program_.ini().records().ctrlData;
    moveToSavedPosition(*this, QPoint(model::twipsToPixels(info.Left), model::twipsToPixels(info.Top)));
    // Both bars hold 16-bit values.
    auto bar16 = [](int32_t v) {
        if (v < INT16_MIN || v > INT16_MAX) throw platform::RuntimeError(platform::err::Overflow);
        return static_cast<int16_t>(v);
    };
    // A value equal to the bar's own raises no change: the stop-name display
    // then keeps its own speed and start wait.
    HScroll1[0]->setValue(bar16(info.ScrollSpeed));
    HScroll1[1]->setValue(bar16(info.ScrollInterval));
    EntryFrameIndex = info.EntryFrameBehind;
    Check4->setValue(info.PreviewOpen);
    Check2->setValue(info.LateNightFare);
    // Sends that frame behind the other; an index that names no frame does nothing.
    Frame1_DblClick(EntryFrameIndex);
}

void frmCtl::HScroll1_Change(int Index) {
    Label1[static_cast<size_t>(Index)]->setText(
        QString::number(HScroll1[static_cast<size_t>(Index)]->value()));
    elements::ChimeiCtl_DX& c = *program_.form1()->ChimeiCtl;
    c.setSpeed(static_cast<int16_t>(HScroll1[0]->value()));
    c.setScrollStartWait(HScroll1[1]->value());
}

void frmCtl::Command4_Click() {
    Form1& panel = *program_.form1();
    panel.setEnabled(false);
    setEnabled(false);
    // Returns once the dialog's OK has hidden it.
    platform::desktop().runModal(*program_.frmOption());
    panel.setEnabled(true);
    setEnabled(true);
    panel.ChimeiCtl->SetChimei(QString());
    // The name comes back as the stop display draws it (the route's first row
    // without the prefix), and not at all on a cleared panel.
    if (!panelCleared()) showStopName(static_cast<int16_t>(program_.dataIo().CurrentRow + 1));
}

void frmCtl::Command8_Click() {
    const QString model = platform::services().location.baseName;
    QString text;
    text += QStringLiteral("機種：") + model + QStringLiteral("\r\n");
    text += QStringLiteral("バージョン：4.0.0  ServiceRelease 1\r\n");
    text += QStringLiteral("\r\n");
    text += QStringLiteral("頒布：ミルタス運賃表示器シミュレーター開発チーム\r\n");
    text += QStringLiteral("開発：ミルタス運賃表示器シミュレーター開発チーム (C) %1\r\n")
                .arg(platform::clock().now().date().year());
    Form1& panel = *program_.form1();
    panel.setEnabled(false);
    platform::Call_dlg110(this, 1, text);
    panel.setEnabled(true);
}

} // namespace windows
