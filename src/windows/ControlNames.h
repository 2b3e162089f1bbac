#pragma once
// Every control carries the name its window's design gives it as its object
// name ("Command2" alone, element 1 of the array "Command2" as "Command2_1"),
// so tests, tools and assistive technology find it by name, and its caption
// or, where it has none, its purpose as its accessible name. The console's
// and the options dialog's controls are named by their tables' rows
// (ControlTable.h); the panel's here.
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

namespace windows {

class Form1;

// "Command2" and 1 give "Command2_1"; an index below 0 gives the name alone.
QString controlName(const QString& name, int index = -1);

// What a control shows as its caption: a button's or a check box's text
// (without the line breaks that fit it), a frame's caption, a label's text.
QString captionOf(const QWidget* w);

// Names the control: the object name, and as accessible name its caption or,
// when it has none, 'purpose'.
void nameControl(QWidget* w, const QString& objectName, const QString& purpose = {});

template <class T, size_t N>
void nameControls(const std::array<T*, N>& controls, const QString& name,
                  const std::function<QString(int)>& purpose = {}) {
    for (size_t i = 0; i < N; ++i)
        if (controls[i])
            nameControl(controls[i], controlName(name, static_cast<int>(i)),
                        purpose ? purpose(static_cast<int>(i)) : QString());
}

void namePanelControls(Form1& panel);

} // namespace windows
