#include "windows/frmOption.h"

#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/mdlPanelModel.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace windows {

namespace {

CommandButton* colourButton(uint32_t colour) {
    auto* b = new CommandButton(QString());
    b->setFaceColor(colour);
    b->setFixedSize(40, 20);
    return b;
}

DropDownList* numberList(int n) {
    auto* l = new DropDownList;
    for (int i = 1; i <= n; ++i)
        l->addItem(QString::number(i));
    l->setListIndex(0);
    return l;
}

DropDownList* textList(const QStringList& items) {
    auto* l = new DropDownList;
    l->addItems(items);
    l->setListIndex(-1);
    return l;
}

// A container whose option buttons form one group.
QGroupBox* group(const QString& caption, std::initializer_list<OptionButton**> buttons,
                 std::initializer_list<QString> captions) {
    auto* box = new QGroupBox(caption);
    auto* v = new QVBoxLayout(box);
    auto c = captions.begin();
    for (OptionButton** s : buttons) {
        *s = new OptionButton(*c++, OptionButton::Look::Round, box);
        (*s)->setMinimumHeight(20);
        v->addWidget(*s);
    }
    return box;
}

} // namespace

frmOption::frmOption(Program& program) : QDialog(nullptr), program_(program) {
    setWindowTitle(QStringLiteral("オプション"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    pages_ = new QTabWidget;
    outer->addWidget(pages_);

    // Page 0
    auto* p0 = new QWidget;
    auto* f0 = new QFormLayout(p0);
    for (int i = 0; i < 2; ++i)
        Text2[i] = new TextBox;
    f0->addRow(QStringLiteral("運賃データ(*.hy3)のあるフォルダー："), Text2[0]);
    f0->addRow(QStringLiteral("放送用データ(*****Tp.csv)のあるフォルダー："), Text2[1]);
    pages_->addTab(p0, QStringLiteral("運賃データと放送用データ"));

    // Page 1
    auto* p1 = new QWidget;
    auto* f1 = new QFormLayout(p1);
    Check1 = new CheckBox(QStringLiteral("整理券番号自動表示機能を使用"), CheckBox::Look::Box);
    Check1->setMinimumHeight(20);
    f1->addRow(Check1);
    auto* colours = new QHBoxLayout;
    const uint32_t ticketDefaults[] = {0xFFFFFF, 0xC0FFC0, 0xC0FFC0};
    const char* names[] = {"OFF：", "ON1：", "ON2："};
    for (int i = 0; i < 3; ++i) {
        Command5[i] = colourButton(ticketDefaults[i]);
        colours->addWidget(new QLabel(QString::fromUtf8(names[i])));
        colours->addWidget(Command5[i]);
    }
    f1->addRow(QStringLiteral("整理券番号のバックライトカラー(文字色)"), colours);
    Combo2 = new DropDownList;
    f1->addRow(QStringLiteral("整理券番号表示設定"), Combo2);
    Check2 = new CheckBox(QStringLiteral("数字が1桁の番号は頭に0を付け足す"), CheckBox::Look::Box);
    Check2->setMinimumHeight(20);
    f1->addRow(Check2);
    f1->addRow(
        group(QStringLiteral("本体パネル"), {&Option3[0], &Option3[1]},
              {QStringLiteral("内蔵しているパネルを自動で割り当てる"), QStringLiteral("個別に設定する")}));
    const char* frames[] = {"バックライトOFF時の画像：", "ON1の画像：", "ON2の画像："};
    const int builtIn[] = {7, 3, 4}, user[] = {6, 2, 5};
    for (int i = 0; i < 3; ++i) {
        auto* box = group(QString::fromUtf8(frames[i]), {&Option3[builtIn[i]], &Option3[user[i]]},
                          {QStringLiteral("内蔵"), QStringLiteral("ユーザーパネル")});
        txtSelectPanel[i] = new TextBox;
        box->layout()->addWidget(txtSelectPanel[i]);
        f1->addRow(box);
    }
    pages_->addTab(p1, QStringLiteral("パネルと整理券番号表示"));

    // Page 2
    auto* p2 = new QWidget;
    auto* f2 = new QFormLayout(p2);
    const uint32_t digitDefaults[] = {0x808080, 0x969696, 0x72D2F8};
    const char* digitNames[] = {"背景色：", "未発光時の文字色：", "発光時の文字色："};
    for (int i = 0; i < 3; ++i) {
        Command8[i] = colourButton(digitDefaults[i]);
        f2->addRow(QString::fromUtf8(digitNames[i]), Command8[i]);
    }
    M_Degit1 = new elements::M_Degit;
    {
        elements::M_Degit::Stored s;
        s.Keta = 4;
        s.DegitSize = 0;
        s.DegitStyle = 0;
        s.Value = elements::DegitValue(QStringLiteral("123"));
        s.UserSet = false;
        M_Degit1->loadStored(s);
        M_Degit1->setFixedSize(52, 20);
    }
    f2->addRow(QStringLiteral("プレビュー"), M_Degit1);
    const char* infoCaptions[] = {"停留所の順番（区間・個数）を、コマ目に表示する。",
                                  "整理券番号を、コマ目に表示する。", "系統番号を、コマ目に表示する。",
                                  "データの列目の値を、コマ目に表示する。", "0から数える"};
    for (int i = 0; i < 5; ++i) {
        Check3[i] = new CheckBox(QString::fromUtf8(infoCaptions[i]), CheckBox::Look::Box);
        Check3[i]->setMinimumHeight(20);
    }
    for (int i = 0; i < 5; ++i)
        Combo4[i] = numberList(i == 4 ? 150 : 30);
    for (int i = 0; i < 4; ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(Check3[i], 1);
        if (i == 3) row->addWidget(Combo4[4]);
        row->addWidget(Combo4[i]);
        if (i == 0) row->addWidget(Check3[4]);
        f2->addRow(row);
    }
    pages_->addTab(p2, QStringLiteral("デジタル部品と情報用数字"));

    // Page 3
    auto* p3 = new QWidget;
    auto* f3 = new QFormLayout(p3);
    const uint32_t nameDefaults[] = {0x808080, 0x00FFFF, 0x00FFFF};
    for (int i = 0; i < 3; ++i)
        Command9[i] = colourButton(nameDefaults[i]);
    f3->addRow(QStringLiteral("背景色："), Command9[0]);
    f3->addRow(QStringLiteral("文字色："), Command9[1]);
    Combo3 = textList({QStringLiteral("ゴシック体"), QStringLiteral("明朝体"),
                       QStringLiteral("漢字はゴシック、それ以外は明朝"),
                       QStringLiteral("漢字は明朝、それ以外はゴシック"),
                       QStringLiteral("英数字はゴシック、それ以外は明朝")});
    f3->addRow(QStringLiteral("フォントオプション："), Combo3);
    Check4 = new CheckBox(QStringLiteral("太字（表示の不具合はサポート対象外）"), CheckBox::Look::Box);
    Check4->setMinimumHeight(20);
    f3->addRow(Check4);
    Combo6 = textList({QStringLiteral("「次は」表示なし"), QStringLiteral("「次は」を表示（「は」が小さい）"),
                       QStringLiteral("「次は」を表示（同じ大きさ）")});
    f3->addRow(QStringLiteral("「次は」表示オプション："), Combo6);
    f3->addRow(QStringLiteral("「次は」の文字色："), Command9[2]);
    Combo5 = textList({QStringLiteral("すべてゴシック体"), QStringLiteral("「は」だけ明朝体"),
                       QStringLiteral("すべて明朝体"), QStringLiteral("「は」だけゴシック体")});
    f3->addRow(QStringLiteral("フォントオプション："), Combo5);
    Check5 = new CheckBox(QStringLiteral("太字（表示の不具合はサポート対象外）"), CheckBox::Look::Box);
    Check5->setMinimumHeight(20);
    f3->addRow(Check5);
    pages_->addTab(p3, QStringLiteral("停名の設定"));

    // Page 4
    auto* p4 = new QWidget;
    auto* f4 = new QFormLayout(p4);
    for (int i = 0; i < 11; ++i)
        if (i != 2) txtSelectSound[i] = new TextBox;
    f4->addRow(QStringLiteral("系統設定時のサウンド："), txtSelectSound[0]);
    f4->addRow(QStringLiteral("リセット時のサウンド："), txtSelectSound[1]);
    f4->addRow(group(QStringLiteral("再生方法"), {&Option6[0], &Option6[1]},
                     {QStringLiteral("同期再生(サウンドが完全に再生された後で運賃切り替え)"),
                      QStringLiteral("非同期再生(サウンドを再生しながら運賃切り替え)")}));
    f4->addRow(group(
        QStringLiteral("送り・戻し時のサウンド"), {&Option2[0], &Option2[1]},
        {QStringLiteral("常に右記のサウンドを鳴らす"),
         QStringLiteral("運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす")}));
    f4->addRow(QStringLiteral("常に鳴らすサウンド："), txtSelectSound[7]);
    Combo1 = numberList(150);
    f4->addRow(QStringLiteral("運賃データの列目："), Combo1);
    for (int i = 8; i <= 10; ++i)
        f4->addRow(QStringLiteral("「%1」の場合").arg(i - 7), txtSelectSound[i]);
    f4->addRow(group(QStringLiteral("放送前の再生方法"), {&Option7[0], &Option7[1]},
                     {QStringLiteral("同期再生(サウンドが完全に再生された後で放送開始)"),
                      QStringLiteral("非同期再生(サウンドを再生しながら放送開始)")}));
    f4->addRow(group(
        QStringLiteral("放送前のサウンド"), {&Option2[2], &Option2[3]},
        {QStringLiteral("常に右記のサウンドを鳴らす"),
         QStringLiteral("放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす")}));
    f4->addRow(QStringLiteral("放送前に常に鳴らすサウンド："), txtSelectSound[3]);
    for (int i = 4; i <= 6; ++i)
        f4->addRow(QStringLiteral("放送前「%1」の場合").arg(i - 3), txtSelectSound[i]);
    pages_->addTab(p4, QStringLiteral("サウンド"));

    // Page 5
    auto* p5 = new QWidget;
    auto* f5 = new QFormLayout(p5);
    chkUseSeiriPrev = new CheckBox(QStringLiteral("整理券プレビュー機能を使用する"), CheckBox::Look::Box);
    chkUseSeiriPrev->setMinimumHeight(20);
    f5->addRow(chkUseSeiriPrev);
    txtSeiriPlgDir = new TextBox;
    f5->addRow(QStringLiteral("整理券プラグイン："), txtSeiriPlgDir);
    f5->addRow(group(QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"),
                     {&Option4[0], &Option4[1], &Option4[2]},
                     {QStringLiteral("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"),
                      QStringLiteral("システムの日付を使用（系統設定した時点の日付を保持）"),
                      QStringLiteral("右記の日付に固定")}));
    Label10 = new Label;
    Label10->setBorder(true);
    Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f5->addRow(QStringLiteral("固定する日付："), Label10);
    pages_->addTab(p5, QStringLiteral("整理券プレビュー"));

    Command4 = new CommandButton(QStringLiteral("OK"));
    Command4->setFixedSize(92, 25);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Command4);
    outer->addLayout(bottom);
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });

    Form_Load();
}

void frmOption::Form_Load() {
    AddComboItem();
    Check1->setValue(1);
    Option3[0]->setValue(true);
    Option3[7]->setValue(true);
    Option3[3]->setValue(true);
    Option3[4]->setValue(true);
    Option2[0]->setValue(true);
    Option6[1]->setValue(true);
    Option2[2]->setValue(true);
    Option7[0]->setValue(true);
    Option4[0]->setValue(true);
    Label10->setText(platform::clock().now().date().toString(QStringLiteral("yyyy/MM/dd")));
}

void frmOption::AddComboItem() {
    struct Entry {
        const char* text;
        int number;
    };
    static const Entry entries[] = {
        {"1,2,3...", 30},           {"0,1,2...", 29},           {"「なし」、1,2...", 29},
        {"「なし」、2,3...", 30},   {"「無券」、1,2...", 29},   {"「無券」、2,3...", 30},
        {"「券なし」、1,2...", 29}, {"「券なし」、2,3...", 30}, {"「券無し」、1,2...", 29},
        {"「券無し」、2,3...", 30}, {"(無地)、1,2...", 29},     {"(無地)、2,3...", 30},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        QString text =
            QString::fromUtf8(entries[i].text) + QStringLiteral(" ") + QString::number(entries[i].number);
        if (i == 0) text += QStringLiteral(" （既定の表示）");
        Combo2->addItem(text);
    }
    Combo2->setListIndex(0);
}

void frmOption::SetProp() {
    Form1& f = *program_.form1();
    frmCtl& ctl = *program_.frmCtl();
    for (int i = 1; i <= 30; ++i)
        f.lblSeiriNum[i]->setVisible(Check1->value() != 0);
    SeirikenNumSet(f, static_cast<int16_t>(Combo2->listIndex()), static_cast<int16_t>(Check2->value()));
    const uint32_t colour = colourOf(Command5[static_cast<size_t>(ctl.backlightState())]);
    for (int i = 1; i <= 30; ++i)
        platform::setForeColor(f.lblSeiriNum[i], colour);
    auto colourDigit = [this](elements::M_Degit* d) {
        d->setBackColor(colourOf(Command8[0]));
        d->setBaseForeColor(colourOf(Command8[1]));
        d->setDegitForeColor(colourOf(Command8[2]));
    };
    for (int i = 1; i <= 30; ++i)
        colourDigit(f.Degit[i]);
    colourDigit(f.TimeDegit[0]);
    colourDigit(f.TimeDegit[1]);
    elements::ChimeiCtl_DX& c = *f.ChimeiCtl;
    c.setBackColor(colourOf(Command9[0]));
    c.setForeColor(colourOf(Command9[1]));
    c.setFontMode(static_cast<int16_t>(Combo3->listIndex()));
    c.setFontBold(Check4->value() == 1);
    c.setTsugiwaMode(static_cast<int16_t>(Combo6->listIndex()));
    c.setTsugiwaColor(colourOf(Command9[2]));
    c.setTsugiwaFontMode(static_cast<int16_t>(Combo5->listIndex()));
    c.setTsugiwaBold(Check5->value() == 1);
    ctl.Option4_Click(ctl.backlightState());
}

void frmOption::Command4_Click() {
    SetProp();
    hide();
}

} // namespace windows
