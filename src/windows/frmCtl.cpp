#include "windows/frmCtl.h"

#include "platform/Fonts.h"
#include "platform/ResLib.h"
#include "platform/Services.h"
#include "platform/core/RuntimeError.h"
#include "sound/mdlSndAPI.h"
#include "windows/ConsoleActions.h"
#include "windows/ControlNames.h"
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

using platform::place;

namespace {

Label* whiteLabel(const QString& text, QWidget* parent) {
    auto* l = new Label(text, parent);
    l->setTransparent(true);
    platform::setForeColor(l, 0xFFFFFF);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

frmCtl::frmCtl(Program& program) : QWidget(nullptr), program_(program) {
    setWindowTitle(QStringLiteral("集中操作盤"));
    // A fixed dialog frame with only the close box, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::setBackColor(this, 0x000000);
    // One typeface for the console's texts, Latin ones too (OFF, ON1, >>), whatever the desktop's language.
    setFont(platform::makeFont(platform::face::PGothic, 9));
    setFixedSize(ClosedWidth, ClientHeight);
    buildEntryFrames();
    buildRightSide();
    connectHandlers();
    installOperatorKeys(*this, *program_.form1());
    installConsoleMenu(*this, program_);
    nameConsoleControls(*this);
}

void frmCtl::buildEntryFrames() {
    for (int f = 0; f < 2; ++f) {
        Frame1[f] = new Frame(QString(), this);
        place(Frame1[f], 2, -4, 133, 175);
        platform::setBackColor(Frame1[f], 0x000000);
        Frame1[f]->setFrameShape(QFrame::Box);
        QPalette p = Frame1[f]->palette();
        p.setColor(QPalette::WindowText, QColor(96, 96, 96));
        Frame1[f]->setPalette(p);
    }
    // Nothing else on the console says that the two frames are two ways of
    // entering the same numbers.
    Frame1[0]->setToolTip(QStringLiteral("数字の上をクリックして系統と区間を選び、リセットを押します。\n"
                                         "枠の空いた所をダブルクリックするとテンキー入力に切り替わります"));
    Frame1[1]->setToolTip(QStringLiteral("「系統」、数字、「区間」、数字の順に押して、リセットを押します。\n"
                                         "枠の空いた所をダブルクリックすると数字リスト入力に切り替わります"));

    // The list frame.
    QWidget* lf = Frame1[0];
    Label5 = whiteLabel(QStringLiteral("系統設定"), lf);
    Label5->setFont(platform::makeFont(platform::face::PGothic, 14.25));
    place(Label5, 15, 17, 102, 25);
    Label6 = whiteLabel(QStringLiteral("系　統"), lf);
    place(Label6, 16, 47, 47, 16);
    Label7 = whiteLabel(QStringLiteral("区間"), lf);
    place(Label7, 95, 47, 24, 16);
    for (int i = 0; i < 5; ++i) {
        List2[i] = new DigitList(lf);
        place(List2[i], 6 + 13 * i, 61, 31, 21);
        List2[i]->raise(); // each lies above the previous one
    }
    Picture1 = new PictureBox(lf);
    Picture1->setBackColor(0x000000);
    place(Picture1, 71, 55, 11, 31);
    Picture1->raise();
    for (int i = 0; i < 3; ++i) {
        List3[i] = new DigitList(lf);
        place(List3[i], 82 + 16 * i, 61, 15, 21);
        List3[i]->raise();
    }
    Command1[0] = new CommandButton(QStringLiteral("リセット"), lf);
    place(Command1[0], 7, 97, 123, 21);

    // The keypad frame.
    QWidget* kf = Frame1[1];
    Label9 = new Label(QString(), kf);
    Label9->setTransparent(true);
    Label9->setBorder(true);
    QPalette lp = Label9->palette();
    lp.setColor(QPalette::WindowText, QColor(192, 192, 192));
    Label9->setPalette(lp);
    place(Label9, 17, 11, 103, 22);
    const QFont readout = platform::makeFont(platform::face::Gothic, 14.25);
    for (int i = 0; i < 3; ++i) {
        Label2[i] = new Label(i == 1 ? QStringLiteral("-") : QString(), kf);
        Label2[i]->setFont(readout);
        Label2[i]->setTransparent(i != 1);
        if (i == 1) platform::setBackColor(Label2[i], 0x000000);
        platform::setForeColor(Label2[i], 0x000080FF);
        Label2[i]->setAlignment(i == 1 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
    }
    place(Label2[0], 15, 12, 54, 21);
    place(Label2[1], 75, 12, 10, 10);
    place(Label2[2], 86, 12, 31, 18);
    const QFont digitFont = platform::makeFont(platform::face::PGothic, 15.75, true);
    const QFont wordFont = platform::makeFont(platform::face::PGothic, 8.25);
    struct Key {
        int index, x, y, h;
    };
    const Key keys[] = {{7, 22, 38, 26}, {8, 54, 38, 26},  {9, 86, 38, 26},   {4, 22, 65, 26},
                        {5, 54, 65, 26}, {6, 86, 65, 26},  {1, 22, 93, 26},   {2, 54, 93, 26},
                        {3, 86, 93, 26}, {0, 22, 121, 27}, {10, 54, 121, 26}, {11, 86, 121, 26}};
    for (const Key& k : keys) {
        QString caption = k.index <= 9    ? QString::number(k.index)
                          : k.index == 10 ? QStringLiteral("系統")
                                          : QStringLiteral("区間");
        auto* b = new CommandButton(caption, kf);
        b->setFaceColor(k.index <= 9 ? 0x00E0E0E0 : 0x0000FFFF);
        b->setFont(k.index <= 9 ? digitFont : wordFont);
        platform::setForeColor(b, 0x000000);
        place(b, k.x, k.y, 30, k.h);
        CommandButton1[static_cast<size_t>(k.index)] = b;
    }
    Command1[1] = new CommandButton(QStringLiteral("リセット"), kf);
    place(Command1[1], 22, 150, 92, 21);

    // The list frame starts in front.
    Frame1[1]->stackUnder(Frame1[0]);
    Frame1[1]->hide();
    front_ = 0;
}

void frmCtl::buildRightSide() {
    Check1 = new CheckBox(QStringLiteral("表示消去"), CheckBox::Look::ToggleButton, this);
    place(Check1, 142, 5, 85, 25);
    Check1->setEnabled(false);

    const char* stepCaptions[] = {"データ\n戻し", "データ\n送り"};
    const int stepX[] = {138, 182}, stepW[] = {43, 46};
    for (int i = 0; i < 2; ++i) {
        Command2[i] = new CommandButton(QString::fromUtf8(stepCaptions[i]), this);
        Command2[i]->setFaceColor(0x0000FFFF);
        platform::setForeColor(Command2[i], 0x000000);
        place(Command2[i], stepX[i], 33, stepW[i], 50);
        Command2[i]->setEnabled(false);
    }

    grpM_Tape = new Frame(QStringLiteral("音合使用不可"), this);
    platform::setBackColor(grpM_Tape, 0x00969696);
    grpM_Tape->setCaptionColor(0x0000FFFF);
    place(grpM_Tape, 139, 84, 86, 85);
    cmdTapeBack = new CommandButton(QStringLiteral("戻し"), grpM_Tape);
    cmdTapeNext = new CommandButton(QStringLiteral("送り"), grpM_Tape);
    cmdTapeStop = new CommandButton(QStringLiteral("■"), grpM_Tape);
    cmdTapeSet = new CommandButton(QStringLiteral("調整"), grpM_Tape);
    cmdTapeBack->setFaceColor(0x0000C000);
    cmdTapeNext->setFaceColor(0x0000C000);
    place(cmdTapeBack, 5, 15, 39, 46);
    place(cmdTapeNext, 44, 15, 38, 46);
    place(cmdTapeStop, 5, 62, 39, 20);
    place(cmdTapeSet, 44, 62, 38, 20);
    for (QWidget* w : {static_cast<QWidget*>(cmdTapeBack), static_cast<QWidget*>(cmdTapeNext),
                       static_cast<QWidget*>(cmdTapeStop), static_cast<QWidget*>(cmdTapeSet)})
        w->setEnabled(false);
    grpM_Tape->setEnabled(false);

    Frame2 = new Frame(QStringLiteral("バックライト"), this);
    platform::setBackColor(Frame2, 0x000000);
    Frame2->setCaptionColor(0xFFFFFF);
    place(Frame2, 231, 4, 113, 48);
    const char* lights[] = {"OFF", "ON1", "ON2"};
    const uint32_t lightText[] = {0x000000, 0x000000FF, 0x00FF0000};
    const int lightX[] = {5, 41, 76};
    for (int i = 0; i < 3; ++i) {
        Option4[i] =
            new OptionButton(QString::fromLatin1(lights[i]), OptionButton::Look::ToggleButton, Frame2);
        platform::setForeColor(Option4[i]->button(), lightText[i]);
        place(Option4[i], lightX[i], 22, 34, 22);
    }
    // Selected at load without applying anything yet: the start-up applies it.
    Option4[0]->blockSignals(true);
    Option4[0]->setValue(true);
    Option4[0]->blockSignals(false);

    Frame6 = new Frame(QString(), this);
    platform::setBackColor(Frame6, 0x000000);
    place(Frame6, 230, 52, 115, 94);
    const char* scrollCaptions[] = {"ｽｸﾛｰﾙ速度", "ｽｸﾛｰﾙ間隔"};
    const int captionY[] = {10, 43}, captionW[] = {65, 64};
    for (int i = 0; i < 2; ++i) {
        Label3[i] = whiteLabel(QString::fromUtf8(scrollCaptions[i]), Frame6);
        place(Label3[i], 4, captionY[i], captionW[i], 14);
    }
    HScroll1[0] = new HScrollBar(2000, 1, 1, Frame6);
    place(HScroll1[0], 8, 27, 96, 12);
    HScroll1[1] = new HScrollBar(3000, 0, 0, Frame6);
    place(HScroll1[1], 9, 60, 94, 12);
    const int readY[] = {9, 41};
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new Label(i == 0 ? QStringLiteral("1") : QStringLiteral("0"), Frame6);
        platform::setBackColor(Label1[i], 0x000000);
        platform::setForeColor(Label1[i], 0x0080C0FF);
        Label1[i]->setBorder(true);
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(Label1[i], 70, readY[i], 38, 16);
    }
    Check2 = new CheckBox(QStringLiteral("深夜料金"), CheckBox::Look::Box, Frame6);
    Check2->setFaceColor(0x00800000);
    platform::setForeColor(Check2->button(), 0x00C0FFFF);
    place(Check2, 7, 75, 101, 18);

    Command4 = new CommandButton(QStringLiteral("設定..."), this);
    place(Command4, 230, 150, 56, 20);
    Command8 = new CommandButton(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), this);
    place(Command8, 286, 150, 58, 20);
    Check4 = new CheckBox(QStringLiteral(">>"), CheckBox::Look::ToggleButton, this);
    Check4->setToolTip(QStringLiteral("整理券プレビューを開きます"));
    place(Check4, 329, 3, 22, 20);
    Label4 = whiteLabel(QStringLiteral("整理券プレビュー"), this);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(Label4, 358, 9, 90, 15);
    picSeirikenPrev = new PictureBox(this);
    picSeirikenPrev->setBackColor(0xFFFFFF);
    place(picSeirikenPrev, 361, 26, 220, 93);
    Combo1 = new DropDownList(this);
    place(Combo1, 362, 144, 200, 20);
    MnuHide = new QMenu(QStringLiteral("MnuHide"), this);
    MnuHideCopy = MnuHide->addAction(QStringLiteral("コピー(&C)"));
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
