#pragma once
// Tests find a window's controls as a user's tools do: by object name
// ("Command2_1" for element 1 of the array "Command2"), not through the
// window's members. A control that is missing, or of another kind, throws
// there with its name (GoogleTest fails the test with that text) rather than
// crashing it later on a null pointer.
#include <QString>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace testing_support {

struct MissingControl : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace detail {
inline QString elementName(const char* name, long long index) {
    return index < 0 ? QString::fromUtf8(name)
                     : QStringLiteral("%1_%2").arg(QString::fromUtf8(name)).arg(index);
}
template <class T> T* find(const QWidget& window, const QString& name) {
    if (window.objectName() == name)
        if (auto* self = qobject_cast<T*>(const_cast<QWidget*>(&window))) return self;
    return window.findChild<T*>(name);
}
} // namespace detail

// The control 'name' of 'window' ("Command2_1", or "Command2" and index 1).
template <class T = QWidget> T* control(const QWidget& window, const char* name, long long index = -1) {
    const QString full = detail::elementName(name, index);
    if (T* found = detail::find<T>(window, full)) return found;
    const std::string what = "no control " + full.toStdString() + " of kind " + typeid(T).name() + " in " +
                             window.objectName().toStdString();
    throw MissingControl(what);
}

// The control, or null where the window has none of that name (an array's
// unused element).
template <class T = QWidget> T* controlIfAny(const QWidget& window, const char* name, long long index = -1) {
    return detail::find<T>(window, detail::elementName(name, index));
}

// Every element of the control array 'name' with 'count' elements.
template <class T = QWidget> std::vector<T*> controls(const QWidget& window, const char* name, int count) {
    std::vector<T*> found;
    for (int i = 0; i < count; ++i)
        found.push_back(control<T>(window, name, i));
    return found;
}

} // namespace testing_support
