// The yardstick for the simulator's start-up: a bare Qt Widgets program that
// shows what the simulator shows first, a frameless 621 x 319 window with a
// picture and a 353 x 174 dialog with twelve buttons.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

namespace {
class PictureWindow : public QWidget {
  public:
    PictureWindow() : picture_(621, 319, QImage::Format_RGB32) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
        setFixedSize(621, 319);
        picture_.fill(QColor(20, 20, 20));
        QPainter p(&picture_);
        p.setPen(Qt::white);
        p.drawRect(10, 10, 600, 298);
    }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }

  private:
    QImage picture_;
};
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PictureWindow panel;
    QDialog console;
    console.setFixedSize(353, 174);
    for (int i = 0; i < 12; ++i)
        (new QPushButton(QString::number(i), &console))
            ->setGeometry(10 + (i % 4) * 80, 10 + (i / 4) * 50, 70, 40);
    console.show();
    panel.move(0, 0);
    panel.show();
    return app.exec();
}
