#pragma once
// The small layer of controls every window is built from. Each keeps the
// semantics the handlers rely on: a check box holds 0/1/2 and raises Click only
// on a change; option buttons hold -1/0 and selecting one deselects its group
// (the other option buttons of the same container); list indexes run -1..n-1
// and anything else fails with "invalid property value" (380); a scroll bar may
// have its minimum at the right and raises Change only on a change; buttons can
// carry a face colour. Colours are 0x00BBGGRR.
#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <cstdint>

namespace platform {

// Place a widget at a position and size in its parent's logical pixels.
void place(QWidget* w, int x, int y, int width, int height);
void setBackColor(QWidget* w, uint32_t colour);
void setForeColor(QWidget* w, uint32_t colour);

class CommandButton : public QPushButton {
    Q_OBJECT
  public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);
    void setFaceColor(uint32_t colour);
    uint32_t faceColor() const { return face_; }
    // A rounded outline: the rectangle (x1, y1)-(x2, y2), right and bottom
    // edges excluded, with an ellipse of w x h at the corners.
    void setRoundShape(int x1, int y1, int x2, int y2, int w, int h);
    void clearShape();
    // A colour button: its face is exactly its colour, flat, in a thin edge;
    // disabled, a grey screen over it; with the focus, a dotted ring inside.
    void setSwatch(bool swatch);
    bool isSwatch() const { return swatch_; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    uint32_t face_ = 0x00E0E0E0;
    bool swatch_ = false;
};

// A check box or option button: our control around one Qt button (a box,
// a round button, or a checkable push button for the toggle-button look).
class ButtonControl : public QWidget {
    Q_OBJECT
  public:
    QAbstractButton* button() const { return button_; }

  protected:
    // inner is the button drawn: a box, a round button or a checkable push button.
    ButtonControl(QAbstractButton* inner, const QString& caption, QWidget* parent);
    void resizeEvent(QResizeEvent*) override;
    QAbstractButton* button_;
    bool updating_ = false;
};

// A check box, drawn as a box or as a toggle button.
class CheckBox : public ButtonControl {
    Q_OBJECT
  public:
    enum class Look { Box, ToggleButton };
    CheckBox(const QString& caption, Look look, QWidget* parent = nullptr);
    int value() const { return value_; }
    // 0 unchecked, 1 checked, 2 grayed; other values fail with 380. A user's
    // click checks an unchecked or grayed box and unchecks a checked one: the
    // grayed state is only ever set, never reached by clicking.
    void setValue(int v);
    void setFaceColor(uint32_t colour);

  signals:
    void Click();

  private:
    int value_ = 0;
};

// An option button; the option buttons of one container form a group.
// PageButton is a flat toggle whose selected state is dark with a heavy edge,
// told from the others at a glance (the options dialog's page column).
class OptionButton : public ButtonControl {
    Q_OBJECT
  public:
    enum class Look { Round, ToggleButton, PageButton };
    OptionButton(const QString& caption, Look look, QWidget* parent = nullptr);
    bool value() const { return value_; }
    // -1 (VB true) as stored in the files.
    int16_t storedValue() const { return value_ ? -1 : 0; }
    void setValue(bool selected);

  signals:
    void Click();

  private:
    bool value_ = false;
};

// Shared index rule of the list controls.
void checkListIndex(int index, int count);

// A list of texts with one selected (or none). Like the text boxes, its list
// view is made when it is first shown (or asked for): until then it keeps its
// entries itself.
class ListBox : public QWidget {
    Q_OBJECT
  public:
    explicit ListBox(QWidget* parent = nullptr);
    int count() const { return static_cast<int>(items_.size()); }
    QString itemText(int i) const { return items_.value(i); }
    void addItem(const QString& text);
    void addItems(const QStringList& texts);
    // Empties the list; a selection there was goes, which raises Click.
    void clear();
    int listIndex() const { return index_; }
    void setListIndex(int index);
    QString text() const { return index_ >= 0 ? items_.value(index_) : QString(); }
    // The list view, made now if it was not yet.
    QListWidget* view();

  signals:
    void Click();

  protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    // A changed selection, from the program or from the view.
    void select(int index);

    QStringList items_;
    int index_ = -1;
    QListWidget* view_ = nullptr;
    bool syncing_ = false;
};

class DropDownList : public QComboBox {
    Q_OBJECT
  public:
    explicit DropDownList(QWidget* parent = nullptr);
    int listIndex() const { return currentIndex(); }
    void setListIndex(int index);

  signals:
    void Click();
};

// Min may be larger than Max: the minimum then sits at the right end. The Qt
// scroll bar inside counts 0.. from the left; only this control's value() and
// setValue() speak in the bar's own values, so no way of reaching it can skip
// the reversal or the range check.
class HScrollBar : public QWidget {
    Q_OBJECT
  public:
    HScrollBar(int min, int max, int value, QWidget* parent = nullptr);
    int value() const;
    // Outside min..max fails with 380.
    void setValue(int v);

  signals:
    void Change();

  protected:
    void resizeEvent(QResizeEvent*) override;

  private:
    int toInner(int v) const;
    int fromInner(int inner) const;
    QScrollBar* bar_;
    int min_, max_;
    int last_;
};

class Label : public QLabel {
    Q_OBJECT
  public:
    explicit Label(const QString& caption = QString(), QWidget* parent = nullptr);
    void setTransparent(bool transparent);
    void setBorder(bool single);
};

// A frame; DblClick is raised only by a double-click on its own background.
class Frame : public QFrame {
    Q_OBJECT
  public:
    explicit Frame(const QString& caption = QString(), QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setCaptionColor(uint32_t colour);

  signals:
    void DblClick();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    QString caption_;
    // Unset: the frame's text colour, like the other texts around it.
    QColor captionColor_;
};

// A picture surface with a persistent image: what is drawn stays until cleared.
// Its image is the box's size, unless a size of its own is set: the image
// then keeps that size and is shown reduced to fit the box (never enlarged),
// so what is copied from it stays whole.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);
    QImage& image() { return image_; }
    void setBackColor(uint32_t colour);
    uint32_t backColor() const { return back_; }
    void clear();
    void setImageSize(const QSize& size);
    // True when the image is larger than the box and shown reduced.
    bool shownReduced() const;
    // The box's size that shows an image of this size whole within limit.
    static QSize fittedSize(const QSize& image, const QSize& limit);

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    QImage image_;
    QSize ownSize_;
    uint32_t back_ = 0x00FFFFFF;
};

// A modal dialog that the window manager has minimised or hidden would leave
// the windows it blocks dead with nothing to click: whenever one of them is
// activated (the user clicks it) while the dialog is shown, the dialog comes
// back in front of it.
void bringBackWhenBlocked(QWidget* dialog);

// A one-line text box. Its line editor is made when the box is first shown
// (or asked for): making one lays out text, and the first text laid out in the
// program loads the fonts, which the boxes of a dialog still hidden at start
// need not do. Until then the box keeps its text itself.
class TextBox : public QWidget {
    Q_OBJECT
  public:
    explicit TextBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void clear() { setText(QString()); }
    // The line editor, made now if it was not yet.
    QLineEdit* editor();
    bool hasEditor() const { return editor_ != nullptr; }

  protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    QString text_;
    QLineEdit* editor_ = nullptr;
};

// A read-only text of several lines with a vertical scroll bar. Like the
// one-line box, its editor is made when it is first shown (or asked for).
class NoteBox : public QWidget {
    Q_OBJECT
  public:
    explicit NoteBox(QWidget* parent = nullptr);

    QString toPlainText() const;
    void setPlainText(const QString& text);
    void clear() { setPlainText(QString()); }
    bool isReadOnly() const { return true; }
    QPlainTextEdit* editor();

  protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    QString text_;
    QPlainTextEdit* editor_ = nullptr;
};

} // namespace platform
