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

namespace windows {

class Program;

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

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    // The panel has no close of its own: a window system's close request
    // (Alt+F4, a task bar's "Close") is the console's confirmed quit.
    void closeEvent(QCloseEvent*) override;

  private:
    Program& program_;
    QImage picture_;
    int dragsStarted_ = 0;
};

// Cell c (1..30): its grid place.
QRect fareCellRect(int c);
QRect ticketLabelRect(int c);

} // namespace windows
