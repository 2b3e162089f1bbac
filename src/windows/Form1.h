#pragma once
// The display panel window: the simulated fare display itself. Borderless,
// 621 x 319, showing over the panel picture the 30 fare cells with their
// ticket-number labels, the two clock cells and the stop-name dot display.
#include "elements/ChimeiCtl_DX.h"
#include "elements/M_Degit.h"
#include "platform/Controls.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

namespace windows {

class Program;
class PanelMenu;

class Form1 : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Width = 621;
    static constexpr int Height = 319;
    // x of the cells and labels by grid column, y of labels and cells by grid row.
    static constexpr std::array<int, 10> CellX{49, 103, 158, 213, 268, 322, 377, 432, 486, 543};
    static constexpr std::array<int, 3> LabelY{176, 215, 254};
    static constexpr std::array<int, 3> CellY{192, 232, 271};

    explicit Form1(Program& program);

    // The start-up sequence; runs once.
    void Form_Load();
    void Form_MouseDown(int Button, int Shift, int X, int Y);
    void Timer1_Timer();
    void Degit_DblClick(int Index);
    void GetFormInfo();
    void SetFormInfo();
    void DeleteRgn();

    // Index 0 of both arrays is the hidden template, never used.
    std::array<elements::M_Degit*, 31> Degit{};
    std::array<platform::Label*, 31> lblSeiriNum{};
    std::array<elements::M_Degit*, 2> TimeDegit{};
    elements::ChimeiCtl_DX* ChimeiCtl = nullptr;
    QTimer* Timer1 = nullptr;
    // Invisible picture holders: the built-in panel per backlight state.
    std::array<QImage, 3> imgRes;
    // The background picture drawn from the top-left corner at its own size.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    // Whether a drag was handed to the window system (for tests on platforms
    // that cannot move windows).
    int dragsStarted() const { return dragsStarted_; }

    // The panel shown larger: the window, every element and the outline are
    // drawn at this scale, sharp (each element draws itself again at the size,
    // the built-in face is drawn again too). Layout stays in the logical
    // 621 x 319 pixels. One of Scales; anything else is taken as 1.
    static constexpr std::array<double, 4> Scales{1.0, 1.5, 2.0, 3.0};
    // The choice 画面に合わせる: as large as the panel's screen allows (its work
    // area, less the task bars), at whatever factor that is.
    static constexpr double FitScale = 0.0;
    // The choice: one of Scales or FitScale.
    double scale() const { return scale_; }
    void setScale(double scale);
    // The factor the panel is drawn at now (the choice's, or the full screen's).
    double factor() const { return factor_; }
    // The factor at which 621 x 319 fits into size.
    static double fitFactor(const QSize& size);
    // A rectangle of the logical layout, where it lies on the window.
    QRect scaled(const QRect& logical) const;
    // Where the panel's face lies in the window (all of it, except in full
    // screen, where black surrounds it).
    QRect faceRect() const { return scaled(QRect(0, 0, Width, Height)); }

    // 全画面表示: the panel alone on its screen, scaled to fit, black around
    // it. F11 toggles it; Esc leaves it. Leaving brings back the window's
    // place and scale.
    bool fullScreenView() const { return fullScreen_; }
    void setFullScreenView(bool on);

    // What the face shows where the panel picture would be, for a video:
    // the picture itself (nothing set), or a plain colour (transparent
    // included) under the cells, the labels and the stop-name display.
    void setBackdrop(std::optional<QColor> colour);
    // Kept in front of other windows (the window system's "always on top").
    bool staysOnTop() const { return staysOnTop_; }
    void setStaysOnTop(bool on);
    // The slightly rounded outline: about a pixel cut off at each corner, as
    // large as the scale makes a pixel.
    void applyOutline();
    // The right button's menu (scale, on top, the console).
    PanelMenu* menu() const { return menu_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    // The panel has no close of its own: a window system's close request
    // (Alt+F4, a task bar's "Close") is the console's confirmed quit.
    void closeEvent(QCloseEvent*) override;
    // The right button, which the panel leaves otherwise unused, opens its menu.
    void contextMenuEvent(QContextMenuEvent*) override;

  private:
    Program& program_;
    QImage picture_;
    int dragsStarted_ = 0;
    void layOut(double factor, QPoint offset);
    double scale_ = 1.0;
    double factor_ = 1.0;
    QPoint offset_;
    bool fullScreen_ = false;
    QPoint placeBeforeFullScreen_;
    std::optional<QColor> backdrop_;
    QTimer* settle_ = nullptr;
    bool staysOnTop_ = false;
    bool outlined_ = false;
    PanelMenu* menu_ = nullptr;
};

// Cell c (1..30): its grid place.
QRect fareCellRect(int c);
QRect ticketLabelRect(int c);

} // namespace windows
