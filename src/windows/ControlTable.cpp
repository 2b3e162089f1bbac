/*
 * Turns table rows into placed, coloured and named widgets. buildControls walks the rows once: it
 * creates each widget, applies font, colours and place, then fits captions to the width, and last
 * names the widget and stores it in its member. Work that measures text runs at once or is handed
 * to the window's callback. Rows find their parents among earlier ones, so their order matters.
 */
#include "windows/ControlTable.h"

#include "elements/M_Degit.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "windows/ControlNames.h"
#include "windows/DigitList.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <stdexcept>

namespace windows {

using platform::place;

QString wrapped(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width must be set before the next createLine, because it decides how much text this
        // line takes and where the next one starts.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}

// Asks the inner button's style where its contents begin, since indicator sizes differ between
// styles.
int captionLeft(const platform::ButtonControl* b) {
    QAbstractButton* inner = b->button();
    QStyleOptionButton opt;
    opt.initFrom(inner);
    opt.text = inner->text();
    const bool radio = qobject_cast<QRadioButton*>(inner) != nullptr;
    return inner->style()
        ->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, inner)
        .left();
}

namespace {

// A frame without a caption of its own, drawn with the same etched outline as
// a captioned one; a check box set into its top edge governs it.
class OutlineFrame : public platform::Frame {
  public:
    explicit OutlineFrame(QWidget* parent) : Frame(QString(), parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The outline starts half a text line down. drawRect reaches one pixel past the QRect's
        // size: at 100 by 50 with top 6, the grey line spans x 0 to 98 and y 6 to 48, and the
        // white one ends on the last pixels, x 99 and y 49.
        const int top = QFontMetrics(font()).height() / 2;
        p.setPen(QColor(128, 128, 128));
        p.drawRect(QRect(0, top, width() - 2, height() - top - 2));
        p.setPen(QColor(255, 255, 255));
        p.drawRect(QRect(1, top + 1, width() - 2, height() - top - 2));
    }
};

// With a callback the work may run after buildControls has returned, so the closures hold copies
// of texts and widths, and a plain pointer to the control, which must still exist then.
void measure(const MeasureLater& later, std::function<void()> work) {
    if (later)
        later(std::move(work));
    else
        work();
}

// A page toggle's caption: full-width blanks mark where its lines break. The
// pieces between the blanks are words: the type gets a little smaller (never
// below 7 points) rather than break one in two.
void layOutPageCaption(platform::OptionButton* o, const QString& caption, const MeasureLater& later) {
    const QStringList parts = caption.split(QChar(0x3000), Qt::SkipEmptyParts);
    o->button()->setText(parts.join(QLatin1Char('\n')));
    // Read now, so the control must already have been placed.
    const int w = o->width();
    measure(later, [o, parts, w] {
        QFont font = o->button()->font();
        auto widest = [&parts](const QFont& f) {
            const QFontMetrics m(f);
            int most = 0;
            for (const QString& part : parts)
                most = std::max(most, m.horizontalAdvance(part));
            return most;
        };
        // The dialog's type may be given in points or in pixels.
        while (widest(font) > w - 8) {
            // A QFont sized in pixels reports -1 points and one sized in points reports -1 pixels,
            // so just one branch applies. From 9 points the sizes tried are 8.5, 8, 7.5 and 7;
            // then neither test holds and the loop ends even if a word is still too wide.
            if (font.pointSizeF() > 7.0)
                font.setPointSizeF(font.pointSizeF() - 0.5);
            else if (font.pixelSize() > 9)
                font.setPixelSize(font.pixelSize() - 1);
            else
                break;
        }
        if (font != o->button()->font()) o->button()->setFont(font);
        QStringList lines;
        for (const QString& part : parts)
            lines << wrapped(part, font, w - 8);
        o->button()->setText(lines.join(QLatin1Char('\n')));
    });
}

// A long caption is broken into lines that fit the control's width once the
// fonts are there.
void wrapCaption(platform::ButtonControl* c, const QString& caption, const MeasureLater& later) {
    // The width is taken now, the font and the indicator when the work runs. A control 120 wide
    // whose caption begins at 18 leaves 100 pixels for the text.
    const int width = c->width();
    measure(later, [c, caption, width] {
        c->button()->setText(wrapped(caption, c->font(), width - captionLeft(c) - 2));
    });
}

// Creates the bare widget. Text boxes and lists ignore the caption here; buildControls later fills
// a DropDown from it.
QWidget* make(const ControlRow& row, const QString& caption, QWidget* parent) {
    using namespace platform;
    switch (row.kind) {
    case ControlKind::Frame:
    case ControlKind::BoxFrame:
        return new Frame(caption, parent);
    case ControlKind::OutlineFrame:
        return new OutlineFrame(parent);
    case ControlKind::Label:
        return new Label(caption, parent);
    case ControlKind::TextBox:
        return new TextBox(parent);
    case ControlKind::NoteBox:
        return new NoteBox(parent);
    case ControlKind::ListBox:
        return new ListBox(parent);
    case ControlKind::DropDown:
    case ControlKind::NumberList:
        return new DropDownList(parent);
    case ControlKind::Button:
    case ControlKind::ColourButton:
        return new CommandButton(caption, parent);
    case ControlKind::CheckBox:
        return new CheckBox(caption, CheckBox::Look::Box, parent);
    case ControlKind::ToggleCheck:
        return new CheckBox(caption, CheckBox::Look::ToggleButton, parent);
    // The round and page buttons get their captions once placed: they fit
    // them to their width.
    case ControlKind::OptionButton:
        return new OptionButton(QString(), OptionButton::Look::Round, parent);
    case ControlKind::ToggleOption:
        return new OptionButton(caption, OptionButton::Look::ToggleButton, parent);
    case ControlKind::PageButton:
        return new OptionButton(QString(), OptionButton::Look::PageButton, parent);
    case ControlKind::HScrollBar:
        return new HScrollBar(row.values[0], row.values[1], row.values[2], parent);
    case ControlKind::PictureBox:
        return new PictureBox(parent);
    case ControlKind::DigitList:
        return new DigitList(parent);
    case ControlKind::Digit:
        return new elements::M_Degit(parent);
    }
    return nullptr;
}

// Align acts across only. Down the label, wrapped text starts at the top and a single line sits in
// the middle.
void setAlignment(QLabel* l, const ControlRow& row) {
    const Qt::Alignment across = row.align == Align::Centre  ? Qt::AlignHCenter
                                 : row.align == Align::Right ? Qt::AlignRight
                                                             : Qt::AlignLeft;
    if (row.align == Align::Centre && !(row.flags & Wrap))
        l->setAlignment(Qt::AlignCenter);
    else
        l->setAlignment(across | ((row.flags & Wrap) ? Qt::AlignTop : Qt::AlignVCenter));
}

void setColours(QWidget* w, const ControlRow& row) {
    using namespace platform;
    // NoColour leaves what the control already has. It cannot clash with a real colour, as those
    // keep the top byte zero: white is 0x00FFFFFF.
    const Colours& c = row.colours;
    if (c.back != NoColour) {
        if (auto* p = qobject_cast<PictureBox*>(w))
            p->setBackColor(c.back);
        else
            setBackColor(w, c.back);
    }
    if (c.fore != NoColour) {
        if (auto* f = qobject_cast<Frame*>(w))
            f->setCaptionColor(c.fore);
        else if (auto* b = qobject_cast<ButtonControl*>(w))
            setForeColor(b->button(), c.fore);
        else
            setForeColor(w, c.fore);
    }
    if (c.edge != NoColour) {
        // Only the line's colour: the controls inside keep their own texts' colours.
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, toQColor(c.edge));
        w->setPalette(p);
    }
    if (c.face != NoColour) {
        if (auto* b = qobject_cast<CommandButton*>(w))
            b->setFaceColor(c.face);
        else if (auto* box = qobject_cast<CheckBox*>(w))
            box->setFaceColor(c.face);
    }
}

} // namespace

void buildControls(QWidget* window, std::span<const ControlRow> rows, const MeasureLater& later) {
    using namespace platform;
    // Filled as the loop goes, so within one table a parent must come before its children; if a
    // name repeats, the later control is found.
    QHash<QString, QWidget*> made;
    for (const ControlRow& row : rows) {
        const QString name = QString::fromUtf8(row.name);
        QWidget* parent = window;
        if (row.parent) {
            const QString parentName = QString::fromUtf8(row.parent);
            // An earlier table's control is found on the window.
            parent = made.value(parentName);
            // Relies on the object name that nameControl set when the earlier table was built.
            if (!parent) parent = window->findChild<QWidget*>(parentName);
            if (!parent) throw std::logic_error(std::string("no parent made before ") + row.name);
        }
        const QString caption = QString::fromUtf8(row.caption ? row.caption : "");
        QWidget* w = make(row, caption, parent);
        made.insert(name, w);

        if (row.font.face)
            w->setFont(makeFont(QString::fromUtf8(row.font.face), row.font.points, row.font.bold));
        if (auto* l = qobject_cast<Label*>(w)) {
            if (row.flags & Transparent) l->setTransparent(true);
            if (row.flags & Border) l->setBorder(true);
            l->setWordWrap(row.flags & Wrap);
            setAlignment(l, row);
        }
        setColours(w, row);
        if (row.kind == ControlKind::BoxFrame) static_cast<Frame*>(w)->setFrameShape(QFrame::Box);
        if (row.kind == ControlKind::ColourButton) static_cast<CommandButton*>(w)->setSwatch(true);
        // Splitting an empty caption would add one blank entry, so such a list is left empty. The
        // selection is cleared once the entries are in.
        if (row.kind == ControlKind::DropDown && !caption.isEmpty()) {
            auto* list = static_cast<DropDownList*>(w);
            list->addItems(caption.split(QLatin1Char('\n')));
            list->setListIndex(-1);
        }
        // With values[0] at 3 the entries are "1", "2" and "3", so index i shows i + 1.
        if (row.kind == ControlKind::NumberList) {
            QStringList numbers;
            numbers.reserve(row.values[0]);
            for (int i = 1; i <= row.values[0]; ++i)
                numbers << QString::number(i);
            static_cast<DropDownList*>(w)->addItems(numbers);
        }
        if (row.flags & Opaque) w->setAutoFillBackground(true);
        if (row.toolTip) w->setToolTip(QString::fromUtf8(row.toolTip));

        // Either size above 0 sets position and size together. A row with only a position is moved
        // and keeps its size; one with all zeros is left untouched.
        const Place& p = row.place;
        if (p.width > 0 || p.height > 0)
            place(w, p.left, p.top, p.width, p.height);
        else if (p.left != 0 || p.top != 0)
            w->move(p.left, p.top);

        // Done after placing, because wrapping reads the control's width. The unbroken text stands
        // until the wrapping has run.
        if (row.kind == ControlKind::OptionButton) {
            auto* o = static_cast<OptionButton*>(w);
            o->button()->setText(caption);
            if (row.flags & Wrap) wrapCaption(o, caption, later);
        }
        if (row.kind == ControlKind::PageButton)
            layOutPageCaption(static_cast<OptionButton*>(w), caption, later);
        if (row.flags & Selected) {
            if (auto* o = qobject_cast<OptionButton*>(w)) {
                // The control's signals are blocked so that selecting it here does not reach a
                // connected handler.
                o->blockSignals(true);
                o->setValue(true);
                o->blockSignals(false);
            }
        }
        if (row.flags & Disabled) w->setEnabled(false);

        // Has to follow the caption steps: without a purpose, the accessible name is read from the
        // text now on the button.
        nameControl(w, name, row.purpose ? QString::fromUtf8(row.purpose) : QString());
        // On a mismatch assign has already set the member to null when it returns false and the
        // exception is thrown.
        if (!row.slot.empty() && !row.slot.assign(w))
            throw std::logic_error(std::string("the member for ") + row.name + " is of another kind");
    }
}

} // namespace windows
