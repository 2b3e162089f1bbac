#include "windows/frmOption.h"

#include "model/RouteLoad.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ResLib.h"
#include "platform/Services.h"
#include "windows/ControlNames.h"
#include "windows/Program.h"
#include "windows/mdlIniIoEx.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace windows {

namespace {

// File-picker filters: display name and pattern, each ended by NUL, the list by one more.
QString filterOf(std::initializer_list<const char*> items) {
    QString f;
    for (const char* item : items)
        f += QString::fromUtf8(item) + QChar(0);
    return f + QChar(0);
}

} // namespace

frmOption::frmOption(Program& program) : QDialog(nullptr), program_(program) {
    setWindowTitle(QStringLiteral("オプション"));
    // A fixed dialog frame with a title only: no close, minimise or maximise
    // box, and kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::bringBackWhenBlocked(this);
    setFixedSize(ClientWidth, ClientHeight);
    QPalette p = palette();
    p.setColor(QPalette::Window, platform::toQColor(0x00C0C0C0));
    p.setColor(QPalette::Button, platform::toQColor(0x00D8D8D8));
    // Disabled captions stay readable on the grey.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, platform::toQColor(0x00707070));
    p.setColor(QPalette::Disabled, QPalette::Base, platform::toQColor(0x00D0D0D0));
    setPalette(p);
    setAutoFillBackground(true);
    setFont(platform::makeFont(platform::face::PGothic, 9));

    buildPageButtons();
    buildFolderPage();
    buildPanelPage();
    buildDigitPage();
    buildStopNamePage();
    buildSoundPage();
    buildPreviewPage();
    connectHandlers();
    nameControl(this, QStringLiteral("frmOption"), QStringLiteral("オプション"));

    // The state the dialog is designed with; each governed control follows
    // its check box or option buttons through their click handling.
    Option1[0]->setValue(true);
    Option5[1]->setValue(true);
    Check1->setValue(1);
    Frame3->setEnabled(true);
    for (int i : {0, 7, 3, 4})
        Option3[static_cast<size_t>(i)]->setValue(true);
    for (DropDownList* l : Combo4)
        l->setEnabled(false);
    Check3[4]->setEnabled(false);
    Option2[0]->setValue(true);
    Option6[1]->setValue(true);
    Option2[2]->setValue(true);
    Option7[0]->setValue(true);
    Option4[0]->setValue(true);
    chkUseSeiriPrev_Click();

    Form_Load();
    fill();
}

void frmOption::connectHandlers() {
    for (int i = 0; i < 6; ++i)
        connect(Option1[i], &OptionButton::Click, this, [this, i] { Option1_Click(i); });
    for (int i = 0; i < 2; ++i) {
        connect(Option5[i], &OptionButton::Click, this, [this, i] { Option5_Click(i); });
        connect(Command3[i], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
        connect(Command10[i], &QPushButton::clicked, this, [this, i] { Command10_Click(i); });
    }
    for (int i = 0; i < 11; ++i)
        if (cmdSelectSound[i])
            connect(cmdSelectSound[i], &QPushButton::clicked, this, [this, i] { cmdSelectSound_Click(i); });
    for (int i = 0; i < 3; ++i) {
        connect(Command6[i], &QPushButton::clicked, this, [this, i] { Command6_Click(i); });
        connect(Command5[i], &QPushButton::clicked, this, [this, i] { Command5_Click(i); });
        connect(Command8[i], &QPushButton::clicked, this, [this, i] { Command8_Click(i); });
        connect(Command9[i], &QPushButton::clicked, this, [this, i] { Command9_Click(i); });
    }
    connect(Check1, &CheckBox::Click, this, [this] { Check1_Click(); });
    for (int i = 0; i < 5; ++i)
        connect(Check3[i], &CheckBox::Click, this, [this, i] { Check3_Click(i); });
    for (int i = 0; i < 8; ++i)
        connect(Option3[i], &OptionButton::Click, this, [this, i] { Option3_Click(i); });
    connect(chkUseSeiriPrev, &CheckBox::Click, this, [this] { chkUseSeiriPrev_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

void frmOption::Form_Load() {
    M_Degit1->setDegitSize(0);
    for (DropDownList* l : Combo4)
        l->setListIndex(0);
    Combo1->setListIndex(0);
    AddComboItem();
    Label10->setText(platform::clock().now().date().toString(QStringLiteral("yyyy/MM/dd")));
}

void frmOption::deferCaptionLayout(std::function<void()> work) {
    if (captionsLaidOut_)
        work();
    else
        captionLayout_.push_back(std::move(work));
}

std::function<void(std::function<void()>)> frmOption::measureLater() {
    return [this](std::function<void()> work) { deferCaptionLayout(std::move(work)); };
}

void frmOption::layOutCaptions() {
    if (captionsLaidOut_) return;
    captionsLaidOut_ = true;
    // In the order handed over: a list laid into a caption's blanks comes after
    // the resizing of its check box.
    std::vector<std::function<void()>> work;
    work.swap(captionLayout_);
    for (auto& w : work)
        w();
}

void frmOption::showEvent(QShowEvent* e) {
    // Every opening shows the options as they stand.
    if (!e->spontaneous()) fill();
    layOutCaptions();
    QDialog::showEvent(e);
}

void frmOption::closeEvent(QCloseEvent* e) {
    // "OK" is the way out; a close asked for by the window system is refused.
    e->ignore();
}

// ---- pages

void frmOption::Option1_Click(int Index) {
    frontPage_ = Index;
    // Only the page in front is shown, so nothing behind it takes the focus.
    for (int i = 0; i < 6; ++i)
        Frame1[static_cast<size_t>(i)]->setVisible(i == Index);
    Frame1[static_cast<size_t>(Index)]->raise();
}

void frmOption::Option5_Click(int Index) {
    frontSoundPage_ = Index;
    for (int i = 0; i < 2; ++i)
        Frame2[static_cast<size_t>(i)]->setVisible(i == Index);
    Frame2[static_cast<size_t>(Index)]->raise();
}

// ---- pickers

QString frmOption::GetPathString() {
    return platform::Zk3FolderDlg(this, QStringLiteral("フォルダーを選択してください"));
}

void frmOption::GetBtnColor(CommandButton* button) {
    uint32_t colour = button->faceColor();
    // The picker keeps its custom colours in the settings records, whether the
    // user confirms a colour or not.
    if (platform::Zk3ChooseColor(this, colour, program_.ini().custColors()) != 0)
        button->setFaceColor(colour);
}

void frmOption::pickFile(TextBox* box, const QString& filter, const QString& title) {
    const QString path = platform::Zk3FileDlg(this, 0, filter, QString(), title);
    if (!path.isEmpty()) box->setText(path);
}

void frmOption::Command3_Click(int Index) {
    const QString path = GetPathString();
    if (!path.isEmpty()) Text2[static_cast<size_t>(Index)]->setText(path);
}

void frmOption::Command10_Click(int Index) {
    // Only a folder that exists is handed on, and as a folder's URL: the
    // desktop then shows it in the file manager and can never mistake the
    // text for a program to run. Anything else does nothing, silently.
    const QString text = Text2[static_cast<size_t>(Index)]->text().trimmed();
    if (text.isEmpty()) return;
    const QString folder = model::completeFolder(text);
    if (!QFileInfo(folder).isDir()) return;
    platform::desktop().openUrl(QUrl::fromLocalFile(QDir(folder).absolutePath()));
}

void frmOption::cmdSelectSound_Click(int Index) {
    pickFile(txtSelectSound[static_cast<size_t>(Index)],
             filterOf({"Waveサウンド(*.wav)", "*.wav", "MIDIサウンド(*.mid)", "*.mid"}),
             QStringLiteral("サウンドの選択"));
}

void frmOption::Command6_Click(int Index) {
    pickFile(
        txtSelectPanel[static_cast<size_t>(Index)],
        filterOf({"ビットマップ(*.bmp)", "*.bmp", "GIF画像(*.gif)", "*.gif", "JPEG画像(*.jpg)", "*.jpg"}),
        QStringLiteral("パネル画像の選択"));
}

void frmOption::Command5_Click(int Index) {
    GetBtnColor(Command5[static_cast<size_t>(Index)]);
}

void frmOption::Command9_Click(int Index) {
    GetBtnColor(Command9[static_cast<size_t>(Index)]);
}

void frmOption::Command8_Click(int Index) {
    GetBtnColor(Command8[static_cast<size_t>(Index)]);
    // The preview follows the digit colours at once.
    M_Degit1->setBackColor(colourOf(Command8[0]));
    M_Degit1->setBaseForeColor(colourOf(Command8[1]));
    M_Degit1->setDegitForeColor(colourOf(Command8[2]));
}

// ---- what the check boxes and option buttons govern

void frmOption::Check1_Click() {
    // The labels show while the box is not 0, so their options stay open then.
    Frame3->setEnabled(Check1->value() != 0);
}

void frmOption::Check3_Click(int Index) {
    // An information number is on only while its box is checked (1).
    const bool on = Check3[static_cast<size_t>(Index)]->value() == 1;
    switch (Index) {
    case 0:
        Combo4[0]->setEnabled(on);
        Check3[4]->setEnabled(on);
        break;
    case 1:
    case 2:
        Combo4[static_cast<size_t>(Index)]->setEnabled(on);
        break;
    case 3:
        Combo4[3]->setEnabled(on);
        Combo4[4]->setEnabled(on);
        break;
    default:
        break;
    }
}

void frmOption::Option3_Click(int) {
    const bool individual = !Option3[0]->value();
    for (Frame* f : Frame6) {
        f->setEnabled(individual);
        f->setVisible(individual);
    }
}

void frmOption::Command4_Click() {
    store();
    SetProp();
    hide();
}

} // namespace windows
