#pragma once
// A window's controls as data: one row a control, in the order they are made
// (later rows lie over earlier ones where they overlap, and the keyboard's
// focus moves through them in that order), each with its design name, kind,
// caption, place, parent, colours and font, and one builder that makes them.
// The window's handlers are wired elsewhere (each window's connectHandlers());
// what a row cannot say (text measured at the first show, element state,
// menus) stays in the window's own builder beside its table.
#include "platform/Controls.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace windows {

enum class ControlKind {
    Frame,        // a frame with its caption (none when empty); fore is the caption's colour
    BoxFrame,     // a frame drawn as a plain box in its edge colour, no caption
    OutlineFrame, // no caption of its own, etched like a captioned frame (a check box sits in its edge)
    Label,        // one line, or broken into lines with Wrap
    TextBox,
    NoteBox, // read-only lines with a vertical scroll bar
    ListBox,
    DropDown,   // caption: its entries, one a line; none selected
    NumberList, // a drop-down list of "1" to values[0], the first selected
    Button,
    ColourButton, // its face is its colour, no text
    CheckBox,
    ToggleCheck, // a check box drawn as a toggle button
    OptionButton,
    ToggleOption, // an option button drawn as a toggle button
    PageButton,   // a page's toggle: its caption breaks at full-width blanks, its type shrinks to fit
    HScrollBar,   // values: the value at the left end, at the right end, the initial one
    PictureBox,
    DigitList, // one route or section digit of the list entry
    Digit,     // a seven-segment element; it keeps its own size
};

enum class Align { Left, Centre, Right };

// Row flags.
inline constexpr unsigned Transparent = 1u << 0; // a label without background
inline constexpr unsigned Border = 1u << 1;      // a label with a single line around it
inline constexpr unsigned Wrap = 1u << 2;        // caption broken into lines that fit the width
inline constexpr unsigned Disabled = 1u << 3;
inline constexpr unsigned Selected = 1u << 4; // an option button selected at load, applying nothing
inline constexpr unsigned Opaque = 1u << 5;   // filled with its parent's background

inline constexpr uint32_t NoColour = 0xFFFFFFFFu;

// Pixels in the parent's client area. A row without a size keeps the
// control's own size (or leaves its place to be measured).
struct Place {
    int left = 0, top = 0, width = 0, height = 0;
};

// 0x00BBGGRR. face: a button's or check box's face; back: the background;
// fore: the caption's colour; edge: the colour of a box frame's or a
// bordered label's line.
struct Colours {
    uint32_t face = NoColour, back = NoColour, fore = NoColour, edge = NoColour;
};

// A face name as the design gives it ("ＭＳ Ｐゴシック"); none: the window's.
struct FontSpec {
    const char* face = nullptr;
    double points = 0;
    bool bold = false;
};

// Where the made control is kept: a window's member of the control's type.
class ControlSlot {
  public:
    ControlSlot() = default;
    template <class T>
    ControlSlot(T*& slot)
        : slot_(&slot), assign_([](void* s, QWidget* w) {
              T* t = dynamic_cast<T*>(w);
              *static_cast<T**>(s) = t;
              return t != nullptr;
          }) {}
    bool empty() const { return slot_ == nullptr; }
    // False when the control is not of the member's type.
    bool assign(QWidget* w) const { return assign_(slot_, w); }

  private:
    void* slot_ = nullptr;
    bool (*assign_)(void*, QWidget*) = nullptr;
};

struct ControlRow {
    ControlRow(const char* name, ControlKind kind, const char* caption, Place place)
        : name(name), kind(kind), caption(caption), place(place) {}

    const char* name; // the design name as object name: "Command2_1" is Command2(1)
    ControlKind kind;
    const char* caption; // UTF-8
    Place place;
    const char* parent = nullptr; // the name of a control made before it; none: the window
    Colours colours;
    unsigned flags = 0;
    Align align = Align::Left;
    FontSpec font;
    const char* toolTip = nullptr;
    // What a screen reader calls a control whose caption does not say it.
    const char* purpose = nullptr;
    std::array<int, 3> values = {};
    ControlSlot slot;

    // The rest of a row, read left to right.
    ControlRow& in(const char* p) { return parent = p, *this; }
    ControlRow& face(uint32_t c) { return colours.face = c, *this; }
    ControlRow& back(uint32_t c) { return colours.back = c, *this; }
    ControlRow& fore(uint32_t c) { return colours.fore = c, *this; }
    ControlRow& edge(uint32_t c) { return colours.edge = c, *this; }
    ControlRow& with(unsigned f) { return flags |= f, *this; }
    ControlRow& aligned(Align a) { return align = a, *this; }
    ControlRow& typeface(const char* face, double points, bool bold = false) {
        return font = {face, points, bold}, *this;
    }
    ControlRow& tip(const char* t) { return toolTip = t, *this; }
    ControlRow& says(const char* p) { return purpose = p, *this; }
    ControlRow& range(int left, int right, int initial) { return values = {left, right, initial}, *this; }
    ControlRow& count(int n) { return values = {n, 0, 0}, *this; }
    template <class T> ControlRow& into(T*& member) { return slot = ControlSlot(member), *this; }
};

inline ControlRow row(const char* name, ControlKind kind, const char* caption, Place place = {}) {
    return ControlRow(name, kind, caption, place);
}

// Runs work that measures text: now, or once the window lays out its captions.
using MeasureLater = std::function<void(std::function<void()>)>;

// Makes the rows' controls in order, each named (ControlNames.h), and keeps
// each in its row's member. A row whose parent was not made before it (by this
// table or an earlier one), or whose member is of another kind, throws
// std::logic_error: the window fails as it is built, not later.
void buildControls(QWidget* window, std::span<const ControlRow> rows, const MeasureLater& later = {});

// Where the caption of a check box or option button begins inside it.
int captionLeft(const platform::ButtonControl* b);

// Breaks a caption into lines no wider than 'width' where the text's own line
// breaking rules allow.
QString wrapped(const QString& text, const QFont& font, int width);

} // namespace windows
