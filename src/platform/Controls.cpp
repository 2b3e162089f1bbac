#include "platform/Controls.h"

#include "platform/Colors.h"
#include "platform/core/RuntimeError.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWindow>
#include <xcb/xcb.h>

namespace platform {

namespace {
// The caption of a disabled button, as the system draws it.
const QColor DisabledCaption(128, 128, 128);
} // namespace

void place(QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(x, y, width, height);
}

void setBackColor(QWidget* w, uint32_t colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, toQColor(colour));
    p.setColor(QPalette::Base, toQColor(colour));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setForeColor(QWidget* w, uint32_t colour) {
    QPalette p = w->palette();
    const QColor c = toQColor(colour);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    // A disabled button shows a greyed caption whatever its own colour, so it
    // never looks usable when it is not; its face keeps its colour.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        p.setColor(g, QPalette::ButtonText, c);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, DisabledCaption);
    w->setPalette(p);
}

// ---- CommandButton

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setFocusPolicy(Qt::TabFocus);
}

void CommandButton::setFaceColor(uint32_t colour) {
    face_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Button, toQColor(colour));
    setPalette(p);
}

void CommandButton::setRoundShape(int x1, int y1, int x2, int y2, int w, int h) {
    QPainterPath path;
    path.addRoundedRect(QRectF(x1, y1, x2 - x1, y2 - y1), w / 2.0, h / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void CommandButton::clearShape() {
    clearMask();
}

void CommandButton::setSwatch(bool swatch) {
    swatch_ = swatch;
    update();
}

void CommandButton::paintEvent(QPaintEvent* e) {
    if (!swatch_) {
        QPushButton::paintEvent(e);
        return;
    }
    // The style would shade the face (pure red would show pink), so a colour
    // button draws itself.
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown();
    p.fillRect(r, down ? QColor(64, 64, 64) : QColor(128, 128, 128));
    const QRect face = r.adjusted(2, 2, -2, -2);
    p.fillRect(face, toQColor(face_));
    if (!isEnabled()) {
        // Every other pixel grey: the colour still shows, but plainly not for use.
        p.fillRect(face, QBrush(QColor(192, 192, 192), Qt::Dense4Pattern));
    }
    if (hasFocus()) {
        const QColor c = toQColor(face_);
        const bool light = c.red() * 299 + c.green() * 587 + c.blue() * 114 > 128000;
        p.setPen(QPen(light ? Qt::black : Qt::white, 1, Qt::DotLine));
        p.drawRect(face.adjusted(2, 2, -3, -3));
    }
}

// ---- ButtonControl

namespace {

// Puts an editor made late into its box: filling it, in the box's place in the
// tab order (set before the editor becomes the box's focus proxy, after which
// the box would stand for it), and shown if the box is.
void fitEditor(QWidget* box, QWidget* editor) {
    editor->setGeometry(box->rect());
    QWidget::setTabOrder(box, editor);
    box->setFocusProxy(editor);
    if (box->isVisible()) editor->show();
}

// The buttons a check box draws with. A click does not change their state by
// itself: the check box decides the new value and shows it, so what is shown
// and value() never part.
class CheckBoxInner : public QCheckBox {
  protected:
    void nextCheckState() override {}
};

class ToggleInner : public QPushButton {
  public:
    ToggleInner() { setCheckable(true); }

  protected:
    void nextCheckState() override {}
};

QPushButton* toggleButton() {
    auto* b = new QPushButton;
    b->setCheckable(true);
    return b;
}

// Drawn by itself rather than through a style sheet: a style sheet per button
// costs more to make than the whole rest of the button.
class PageButtonInner : public QPushButton {
  public:
    PageButtonInner() { setCheckable(true); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool down = isChecked() || isDown();
        const qreal edge = down ? 2 : 1;
        const QRectF r = QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
        p.setPen(QPen(down ? QColor(0x50, 0x50, 0x50) : QColor(0x80, 0x80, 0x80), edge));
        p.setBrush(down ? QColor(0xa4, 0xa4, 0xa4) : QColor(0xdc, 0xdc, 0xdc));
        p.drawRoundedRect(r, 2, 2);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(rect(), Qt::AlignCenter, text());
        if (hasFocus()) {
            // A dotted ring inside the edge shows the keyboard's button.
            QPen ring(palette().color(QPalette::Active, QPalette::ButtonText));
            ring.setStyle(Qt::DotLine);
            p.setPen(ring);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect().adjusted(3, 3, -4, -4));
        }
    }
};

} // namespace

ButtonControl::ButtonControl(QAbstractButton* inner, const QString& caption, QWidget* parent)
    : QWidget(parent), button_(inner) {
    button_->setParent(this);
    button_->setText(caption);
    button_->setFocusPolicy(Qt::TabFocus);
}

void ButtonControl::resizeEvent(QResizeEvent*) {
    button_->setGeometry(rect());
}

// ---- CheckBox

CheckBox::CheckBox(const QString& caption, Look look, QWidget* parent)
    : ButtonControl(look == Look::ToggleButton ? static_cast<QAbstractButton*>(new ToggleInner)
                                               : static_cast<QAbstractButton*>(new CheckBoxInner),
                    caption, parent) {
    connect(button_, &QAbstractButton::clicked, this, [this] { setValue(value_ == 1 ? 0 : 1); });
}

void CheckBox::setValue(int v) {
    if (v < 0 || v > 2) throw RuntimeError(err::InvalidPropertyValue);
    if (v == value_) return;
    value_ = v;
    // Setting the shown state raises no click of the inner button.
    if (auto* box = qobject_cast<QCheckBox*>(button_))
        box->setCheckState(v == 0 ? Qt::Unchecked : v == 1 ? Qt::Checked : Qt::PartiallyChecked);
    else
        button_->setChecked(v != 0);
    emit Click();
}

void CheckBox::setFaceColor(uint32_t colour) {
    setBackColor(this, colour);
    QPalette p = button_->palette();
    p.setColor(QPalette::Button, toQColor(colour));
    p.setColor(QPalette::Window, toQColor(colour));
    button_->setPalette(p);
}

// ---- OptionButton

OptionButton::OptionButton(const QString& caption, Look look, QWidget* parent)
    : ButtonControl(look == Look::ToggleButton ? static_cast<QAbstractButton*>(toggleButton())
                    : look == Look::PageButton ? static_cast<QAbstractButton*>(new PageButtonInner)
                                               : static_cast<QAbstractButton*>(new QRadioButton),
                    caption, parent) {
    button_->setAutoExclusive(false);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (updating_) return;
        // A click always leaves the button selected, as on the real control.
        if (!value_) {
            setValue(true);
        } else {
            updating_ = true;
            button_->setChecked(true);
            updating_ = false;
            emit Click();
        }
    });
}

void OptionButton::setValue(bool selected) {
    if (selected == value_) {
        if (selected) emit Click();
        return;
    }
    value_ = selected;
    updating_ = true;
    button_->setChecked(selected);
    updating_ = false;
    if (selected) {
        if (QWidget* p = parentWidget()) {
            for (auto* peer : p->findChildren<OptionButton*>(Qt::FindDirectChildrenOnly))
                if (peer != this) peer->setValue(false);
        }
        emit Click();
    }
}

// ---- lists

void checkListIndex(int index, int count) {
    if (index < -1 || index >= count) throw RuntimeError(err::InvalidPropertyValue);
}

ListBox::ListBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void ListBox::addItem(const QString& text) {
    items_ << text;
    if (view_) view_->addItem(text);
}

void ListBox::addItems(const QStringList& texts) {
    items_ << texts;
    if (view_) view_->addItems(texts);
}

void ListBox::clear() {
    items_.clear();
    if (view_) {
        syncing_ = true;
        view_->clear();
        syncing_ = false;
    }
    select(-1);
}

void ListBox::setListIndex(int index) {
    checkListIndex(index, count());
    select(index);
}

void ListBox::select(int index) {
    if (view_ && view_->currentRow() != index) {
        syncing_ = true;
        view_->setCurrentRow(index);
        syncing_ = false;
    }
    if (index == index_) return;
    index_ = index;
    emit Click();
}

QListWidget* ListBox::view() {
    if (!view_) {
        view_ = new QListWidget(this);
        view_->setSelectionMode(QAbstractItemView::SingleSelection);
        view_->addItems(items_);
        view_->setCurrentRow(index_);
        connect(view_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!syncing_) select(row);
        });
        fitEditor(this, view_);
    }
    return view_;
}

void ListBox::showEvent(QShowEvent* e) {
    view();
    QWidget::showEvent(e);
}

void ListBox::resizeEvent(QResizeEvent* e) {
    if (view_) view_->setGeometry(rect());
    QWidget::resizeEvent(e);
}

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { emit Click(); });
}

void DropDownList::setListIndex(int index) {
    checkListIndex(index, count());
    setCurrentIndex(index);
}

// ---- HScrollBar

namespace {

// The bar inside: it takes the focus by Tab and click, keeps ← → Home End for
// itself while it has it (before the window's keys), and shows the focus
// with a dotted ring round its thumb's track.
class FocusScrollBar : public QScrollBar {
  public:
    explicit FocusScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
        setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End) {
                e->accept();
                return true;
            }
        }
        return QScrollBar::event(e);
    }
    void paintEvent(QPaintEvent* e) override {
        QScrollBar::paintEvent(e);
        QPainter p(this);
        // The thumb darker than its track, the way round a scroll bar reads
        // (the style draws it the lighter of the two).
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const QRect thumb =
            style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
        if (thumb.isValid()) {
            p.fillRect(thumb, isEnabled() ? QColor(0x90, 0x90, 0x90) : QColor(0xc0, 0xc0, 0xc0));
            p.setPen(QColor(0x60, 0x60, 0x60));
            p.drawRect(thumb.adjusted(0, 0, -1, -1));
        }
        if (!hasFocus()) return;
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

HScrollBar::HScrollBar(int min, int max, int value, QWidget* parent)
    : QWidget(parent), bar_(new FocusScrollBar(this)), min_(min), max_(max), last_(value) {
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(bar_);
    bar_->setRange(0, std::abs(max - min));
    bar_->setValue(toInner(value));
    // The user's drags, clicks and keys reach the inner bar; Change follows
    // the value they leave.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int inner) {
        const int v = fromInner(inner);
        if (v == last_) return;
        last_ = v;
        emit Change();
    });
}

int HScrollBar::toInner(int v) const {
    return min_ <= max_ ? v - min_ : min_ - v;
}
int HScrollBar::fromInner(int inner) const {
    return min_ <= max_ ? min_ + inner : min_ - inner;
}

int HScrollBar::value() const {
    return fromInner(bar_->value());
}

void HScrollBar::setValue(int v) {
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (v < lo || v > hi) throw RuntimeError(err::InvalidPropertyValue);
    bar_->setValue(toInner(v));
}

void HScrollBar::resizeEvent(QResizeEvent*) {
    bar_->setGeometry(rect());
}

// ---- Label

Label::Label(const QString& caption, QWidget* parent) : QLabel(parent) {
    // The format first: the caption is then taken once, as plain text.
    setTextFormat(Qt::PlainText);
    setText(caption);
    // Labels take no mouse input of their own: presses on them go nowhere.
}

void Label::setTransparent(bool transparent) {
    setAutoFillBackground(!transparent);
    setAttribute(Qt::WA_TranslucentBackground, transparent);
}

void Label::setBorder(bool single) {
    setFrameShape(single ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(1);
}

// ---- Frame

Frame::Frame(const QString& caption, QWidget* parent) : QFrame(parent), caption_(caption) {}

void Frame::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void Frame::setCaptionColor(uint32_t colour) {
    captionColor_ = toQColor(colour);
    update();
}

void Frame::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double-click that a child let through (a label, say) is not on the background.
    if (childAt(e->position().toPoint()) == nullptr && e->button() == Qt::LeftButton) {
        emit DblClick();
        e->accept();
        return;
    }
    QFrame::mouseDoubleClickEvent(e);
}

void Frame::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    if (caption_.isEmpty()) {
        return;
    }
    // The etched outline of a captioned frame with the caption set into its top edge.
    QPainter p(this);
    QFontMetrics fm(font());
    int top = fm.height() / 2;
    p.setPen(QColor(128, 128, 128));
    p.drawRect(QRect(0, top, width() - 2, height() - top - 2));
    p.setPen(QColor(255, 255, 255));
    p.drawRect(QRect(1, top + 1, width() - 2, height() - top - 2));
    int w = fm.horizontalAdvance(caption_) + 4;
    p.fillRect(QRect(6, 0, w, fm.height()), palette().color(QPalette::Window));
    p.setPen(captionColor_.isValid() ? captionColor_ : palette().color(QPalette::WindowText));
    p.drawText(QRect(8, 0, w, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, caption_);
}

// ---- PictureBox

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setBackColor(uint32_t colour) {
    back_ = colour;
    clear();
}

void PictureBox::clear() {
    const QSize want = ownSize_.isValid() ? ownSize_ : size().expandedTo(QSize(1, 1));
    if (image_.size() != want) image_ = QImage(want, QImage::Format_RGB32);
    image_.fill(toQColor(back_));
    update();
}

void PictureBox::setImageSize(const QSize& size) {
    ownSize_ = size.expandedTo(QSize(1, 1));
    clear();
}

bool PictureBox::shownReduced() const {
    return image_.width() > width() || image_.height() > height();
}

QSize PictureBox::fittedSize(const QSize& image, const QSize& limit) {
    if (image.width() <= limit.width() && image.height() <= limit.height()) return image;
    return image.scaled(limit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!shownReduced()) {
        p.drawImage(0, 0, image_);
        return;
    }
    // Reduced by averaging, so thin lines and small print stay legible.
    p.drawImage(0, 0, image_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PictureBox::resizeEvent(QResizeEvent*) {
    if (ownSize_.isValid()) return;
    QImage old = image_;
    image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(toQColor(back_));
    QPainter p(&image_);
    p.drawImage(0, 0, old);
}

// ---- modal recovery

namespace {

void bringBack(QWidget* dialog) {
    if (dialog->windowState() & Qt::WindowMinimized)
        dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

bool inModalUse(QWidget* dialog) {
    return dialog->isVisible() && dialog->isModal();
}

// Minimised, or unmapped by the window manager some other way.
bool hidden(QWidget* dialog) {
    return (dialog->windowState() & Qt::WindowMinimized) || !dialog->windowHandle() ||
           !dialog->windowHandle()->isExposed();
}

constexpr int XiButtonPress = 4;

// Under X the window manager may not hand the focus to a window a modal
// dialog blocks (it tries the dialog, which is minimised), and Qt drops the
// clicks on blocked windows; the button press itself is still seen here.
class BlockedClickWatcher : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit BlockedClickWatcher(QWidget* dialog) : QObject(dialog), dialog_(dialog) {
        qApp->installNativeEventFilter(this);
    }
    ~BlockedClickWatcher() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !inModalUse(dialog_) || !hidden(dialog_)) return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        const int kind = e->response_type & 0x7f;
        // Qt takes the mouse through the input extension when the server has
        // it; its button press comes as a generic event of type 4.
        const bool press = kind == XCB_BUTTON_PRESS ||
                           (kind == XCB_GE_GENERIC &&
                            static_cast<const xcb_ge_generic_event_t*>(message)->event_type == XiButtonPress);
        if (!press) return false;
        // After the press is done with: the dialog's state may change under it.
        QMetaObject::invokeMethod(
            dialog_,
            [d = dialog_] {
                if (inModalUse(d)) bringBack(d);
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    QWidget* dialog_;
};

} // namespace

void bringBackWhenBlocked(QWidget* dialog) {
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, dialog, [dialog](QWindow* focus) {
        // Only a hidden dialog: one in view keeps its own pickers and boxes in front.
        if (!focus || !inModalUse(dialog) || dialog->windowHandle() == focus || !hidden(dialog)) return;
        bringBack(dialog);
    });
    new BlockedClickWatcher(dialog);
}

// ---- TextBox

TextBox::TextBox(QWidget* parent) : QWidget(parent) {
    // Its place in the tab order is taken now; the editor takes the focus for it.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
}

QString TextBox::text() const {
    return editor_ ? editor_->text() : text_;
}

void TextBox::setText(const QString& text) {
    if (editor_)
        editor_->setText(text);
    else
        text_ = text;
}

QLineEdit* TextBox::editor() {
    if (!editor_) {
        editor_ = new QLineEdit(text_, this);
        text_.clear();
        fitEditor(this, editor_);
    }
    return editor_;
}

void TextBox::showEvent(QShowEvent* e) {
    editor();
    QWidget::showEvent(e);
}

void TextBox::resizeEvent(QResizeEvent* e) {
    if (editor_) editor_->setGeometry(rect());
    QWidget::resizeEvent(e);
}

// ---- NoteBox

NoteBox::NoteBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

QString NoteBox::toPlainText() const {
    return editor_ ? editor_->toPlainText() : text_;
}

void NoteBox::setPlainText(const QString& text) {
    if (editor_)
        editor_->setPlainText(text);
    else
        text_ = text;
}

QPlainTextEdit* NoteBox::editor() {
    if (!editor_) {
        editor_ = new QPlainTextEdit(this);
        editor_->setReadOnly(true);
        editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        editor_->setPlainText(text_);
        text_.clear();
        fitEditor(this, editor_);
    }
    return editor_;
}

void NoteBox::showEvent(QShowEvent* e) {
    editor();
    QWidget::showEvent(e);
}

void NoteBox::resizeEvent(QResizeEvent* e) {
    if (editor_) editor_->setGeometry(rect());
    QWidget::resizeEvent(e);
}

} // namespace platform
