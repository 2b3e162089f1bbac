#include "windows/Form1.h"

#include "platform/Fonts.h"
#include "platform/Services.h"
#include "windows/ControlNames.h"
#include "windows/PanelMenu.h"
#include "windows/PanelPicture.h"
#include "windows/Program.h"
#include "windows/WindowPlace.h"
#include "windows/frmCtl.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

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

    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(300);
    connect(settle_, &QTimer::timeout, this, [this] { program_.keepConsoleClearOfPanel(); });

    menu_ = new PanelMenu(program_, this);
    namePanelControls(*this);
}

QRect Form1::scaled(const QRect& logical) const {
    if (factor_ == 1.0 && offset_.isNull()) return logical;
    // Both edges scaled and rounded, so neighbours keep meeting where they met.
    const int left = qRound(logical.x() * factor_), top = qRound(logical.y() * factor_);
    const int right = qRound((logical.x() + logical.width()) * factor_);
    const int bottom = qRound((logical.y() + logical.height()) * factor_);
    return QRect(left, top, right - left, bottom - top).translated(offset_);
}

double Form1::fitFactor(const QSize& size) {
    if (size.isEmpty()) return 1.0;
    return std::min(static_cast<double>(size.width()) / Width, static_cast<double>(size.height()) / Height);
}

void Form1::setScale(double scale) {
    if (scale != FitScale && std::find(Scales.begin(), Scales.end(), scale) == Scales.end()) scale = 1.0;
    double factor = scale;
    if (scale == FitScale) {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        factor = s ? fitFactor(s->availableGeometry().size()) : 1.0;
    }
    scale_ = scale;
    if (fullScreen_) return; // applied on leaving
    if (factor == factor_ && offset_.isNull()) return;
    setFixedSize(QRect(0, 0, qRound(Width * factor), qRound(Height * factor)).size());
    layOut(factor, QPoint());
}

void Form1::layOut(double factor, QPoint offset) {
    const double previous = factor_;
    factor_ = factor;
    offset_ = offset;
    ChimeiCtl->setZoom(factor);
    ChimeiCtl->setGeometry(scaled(QRect(122, 24, 432, 56)));
    for (int i = 0; i < 2; ++i) {
        TimeDegit[i]->setZoom(factor);
        TimeDegit[i]->setGeometry(scaled(QRect(i == 0 ? 472 : 513, 94, 34, 26)));
    }
    for (int c = 1; c <= 30; ++c) {
        Degit[c]->setZoom(factor);
        Degit[c]->setGeometry(scaled(fareCellRect(c)));
        // The labels' type grows with them; whatever typeface the options gave
        // them is kept.
        if (factor != previous) {
            QFont f = lblSeiriNum[c]->font();
            if (f.pixelSize() > 0)
                f.setPixelSize(std::max(1, qRound(f.pixelSize() / previous * factor)));
            else
                f.setPointSizeF(f.pointSizeF() / previous * factor);
            lblSeiriNum[c]->setFont(f);
        }
        lblSeiriNum[c]->setGeometry(scaled(ticketLabelRect(c)));
    }
    if (outlined_) applyOutline();
    update();
}

void Form1::setFullScreenView(bool on) {
    if (on == fullScreen_) return;
    if (on) {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!s) return;
        const QRect area = s->geometry();
        placeBeforeFullScreen_ = pos();
        fullScreen_ = true;
        const double factor = fitFactor(area.size());
        const QSize face(qRound(Width * factor), qRound(Height * factor));
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setGeometry(area);
        layOut(factor, QPoint((area.width() - face.width()) / 2, (area.height() - face.height()) / 2));
        showFullScreen();
        raise();
        activateWindow();
        setFocus();
    } else {
        fullScreen_ = false;
        showNormal();
        // The offset's going forces the layout again, even at the same factor.
        setScale(scale_);
        move(placeBeforeFullScreen_);
    }
    if (menu_) menu_->sync();
}

void Form1::setBackdrop(std::optional<QColor> colour) {
    backdrop_ = colour;
    update();
}

void Form1::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F11 || (fullScreen_ && e->key() == Qt::Key_Escape)) {
        setFullScreenView(!fullScreen_ && e->key() == Qt::Key_F11);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Form1::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // A drag ends with the button's release, which the window system keeps to
    // itself: the console is moved off the panel once the panel has stood
    // still for a moment.
    if (e->spontaneous() && !fullScreen_) settle_->start();
}

void Form1::applyOutline() {
    outlined_ = true;
    // In full screen the black around the face is the window's too.
    if (fullScreen_) {
        clearMask();
        return;
    }
    // The rectangle (0, 0)-(width, height) with a 3 x 3 corner ellipse: about a
    // pixel is cut off at each corner, a block of that pixel's size when enlarged.
    const QRect all = scaled(QRect(0, 0, Width, Height));
    QRegion shape(all);
    const QRect corners[] = {QRect(0, 0, 1, 1), QRect(Width - 1, 0, 1, 1), QRect(0, Height - 1, 1, 1),
                             QRect(Width - 1, Height - 1, 1, 1)};
    for (const QRect& corner : corners)
        shape -= QRegion(scaled(corner));
    setMask(shape);
}

void Form1::setStaysOnTop(bool on) {
    if (on == staysOnTop_) return;
    staysOnTop_ = on;
    const bool wasVisible = isVisible();
    const QPoint at = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Changing a window's flags may hide it; it comes back where it was,
    // without taking the focus from the console.
    if (wasVisible && !isVisible()) {
        move(at);
        show();
    }
}

void Form1::contextMenuEvent(QContextMenuEvent* e) {
    menu_->popup(e->globalPos());
    e->accept();
}

void Form1::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect face = faceRect();
    if (fullScreen_) p.fillRect(rect(), Qt::black);
    if (backdrop_) {
        // A transparent backdrop leaves the surface as it was given (a video's
        // frame starts clear); a colour fills the face.
        if (backdrop_->alpha() == 255) p.fillRect(face, *backdrop_);
        return;
    }
    // Where the picture does not reach, the window's own grey shows.
    p.fillRect(face, palette().color(QPalette::Window));
    if (picture_.isNull()) return;
    // The built-in face is drawn again at the screen's density and the scale,
    // so its print stays sharp; a picture from a file is shown as it is,
    // enlarged by whole pixels where the scale is whole.
    const qreal ratio = devicePixelRatioF() * factor_;
    const bool builtIn = picture_.cacheKey() == BuiltInPanelPicture().cacheKey();
    if (factor_ == 1.0) {
        if (ratio > 1.0 && builtIn)
            p.drawImage(face.topLeft(), BuiltInPanelPicture(ratio));
        else
            p.drawImage(face.topLeft(), picture_);
        return;
    }
    const QRectF target(face.topLeft(), QSizeF(picture_.width() * factor_, picture_.height() * factor_));
    if (builtIn) {
        p.drawImage(target, BuiltInPanelPicture(ratio));
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform, factor_ != std::floor(factor_));
        p.drawImage(target, picture_);
    }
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
