#include "windows/Form1.h"

#include "platform/Fonts.h"
#include "platform/Services.h"
#include "windows/PanelPicture.h"
#include "windows/Program.h"
#include "windows/WindowPlace.h"
#include "windows/frmCtl.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace windows {

QRect fareCellRect(int c) {
    int r = (c - 1) / 10, k = (c - 1) % 10;
    return QRect(Form1::CellX[k], Form1::CellY[r], 52, 20);
}

QRect ticketLabelRect(int c) {
    int r = (c - 1) / 10, k = (c - 1) % 10;
    return QRect(Form1::CellX[k], Form1::LabelY[r], 52, 16);
}

Form1::Form1(Program& program) : QWidget(nullptr), program_(program) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    setFixedSize(Width, Height);
    setAttribute(Qt::WA_OpaquePaintEvent);

    ChimeiCtl = new elements::ChimeiCtl_DX(this);
    {
        elements::ChimeiCtl_DX::Stored s;
        s.BackColor = 0x404040;
        s.ForeColor = 0x80C0FF;
        ChimeiCtl->loadStored(s);
        ChimeiCtl->setGeometry(122, 24, 432, 56);
    }

    elements::M_Degit::Stored clock;
    clock.Keta = 2;
    clock.DegitSize = 1;
    clock.DegitStyle = 1;
    clock.UserSet = false;
    for (int i = 0; i < 2; ++i) {
        TimeDegit[i] = new elements::M_Degit(this);
        TimeDegit[i]->loadStored(clock);
        TimeDegit[i]->setGeometry(i == 0 ? 472 : 513, 94, 34, 26);
    }

    elements::M_Degit::Stored fare;
    fare.Keta = 4;
    fare.DegitSize = 0;
    fare.DegitStyle = 1;
    fare.UserSet = true;
    const QFont labelFont = platform::makeFont(platform::face::PGothic, 12, true);
    for (int c = 0; c <= 30; ++c) {
        Degit[c] = new elements::M_Degit(this);
        Degit[c]->loadStored(fare);
        lblSeiriNum[c] = new platform::Label(QString(), this);
        lblSeiriNum[c]->setFont(labelFont);
        lblSeiriNum[c]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        lblSeiriNum[c]->setTransparent(true);
        platform::setForeColor(lblSeiriNum[c], 0xFFFFFF);
        lblSeiriNum[c]->hide();
        if (c == 0) {
            // The template sits outside the visible area and stays hidden.
            Degit[c]->setGeometry(-100, -100, 52, 20);
            Degit[c]->hide();
            lblSeiriNum[c]->setGeometry(-100, -100, 52, 16);
            continue;
        }
        Degit[c]->setGeometry(fareCellRect(c));
        lblSeiriNum[c]->setGeometry(ticketLabelRect(c));
        connect(Degit[c], &elements::M_Degit::DblClick, this, [this, c] { Degit_DblClick(c); });
    }

    imgRes[0] = BuiltInPanelPicture();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();
}

void Form1::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Where the picture does not reach, the window's own grey shows.
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (picture_.isNull()) return;
    // The built-in face is drawn again at the screen's density, so its print
    // stays sharp; a picture from a file is shown as it is.
    const qreal ratio = devicePixelRatioF();
    if (ratio > 1.0 && picture_.cacheKey() == BuiltInPanelPicture().cacheKey())
        p.drawImage(0, 0, BuiltInPanelPicture(ratio));
    else
        p.drawImage(0, 0, picture_);
}

void Form1::mousePressEvent(QMouseEvent* e) {
    // Presses on the labels reach us too; only the window's own surface drags.
    if (childAt(e->position().toPoint()) != nullptr) return;
    int button = e->button() == Qt::LeftButton     ? 1
                 : e->button() == Qt::RightButton  ? 2
                 : e->button() == Qt::MiddleButton ? 4
                                                   : 0;
    Form_MouseDown(button, 0, static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
}

void Form1::closeEvent(QCloseEvent* e) {
    // Hiding the panel alone would leave the program running without it and
    // no way to bring it back; ending needs the console's confirmation.
    if (program_.frmCtl()->Form_QueryUnload())
        e->accept();
    else
        e->ignore();
}

void Form1::Form_MouseDown(int Button, int, int, int) {
    if (Button != 1) return;
    // The window system moves the window with the pointer until the button is
    // released; this works on X11 and Wayland alike.
    ++dragsStarted_;
    if (QWindow* w = windowHandle()) w->startSystemMove();
}

void Form1::Timer1_Timer() {
    const QString t = platform::clock().now().time().toString(QStringLiteral("HH:mm:ss"));
    const int hour = t.left(2).toInt();
    const int minute = t.mid(3, 2).toInt();
    TimeDegit[0]->setValue(elements::DegitValue(QStringLiteral("_ ") + QString::number(hour)));
    TimeDegit[1]->setValue(
        elements::DegitValue(QStringLiteral("_") + QStringLiteral("%1").arg(minute, 2, 10, QChar('0'))));
}

void Form1::Degit_DblClick(int Index) {
    elements::M_Degit* cell = Degit[Index];
    if (!cell->UserSet()) return;
    QWidget* console = program_.frmCtl();
    console->setEnabled(false);
    const int32_t result = cell->ShowSetDlg();
    if (result == 1) {
        const int16_t zeroMode = cell->ZeroMode(), shift = cell->Shift(), fillZero = cell->FillZero();
        for (int c = 1; c <= 30; ++c) {
            const elements::DegitValue v = Degit[c]->Value();
            Degit[c]->setShift(shift);
            Degit[c]->setFillZero(fillZero);
            Degit[c]->setZeroMode(zeroMode);
            Degit[c]->setValue(v);
        }
    }
    console->setEnabled(true);
}

void Form1::GetFormInfo() {
    model::FormInfo& info = program_.formInfo();
    info.Left = model::pixelsToTwips(x());
    info.Top = model::pixelsToTwips(y());
}

void Form1::SetFormInfo() {
    const model::FormInfo& info = program_.formInfo();
    moveToSavedPosition(*this, QPoint(model::twipsToPixels(info.Left), model::twipsToPixels(info.Top)));
}

void Form1::DeleteRgn() {
    // The outline belongs to the window from the moment it is set and goes with it.
}

} // namespace windows
