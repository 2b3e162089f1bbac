#pragma once
#include <QString>
#include <variant>

namespace elements {

// What a digit element holds: nothing yet, a number or a text, kept exactly as
// given (the getter hands back the same kind).
class DegitValue {
public:
    DegitValue() = default;
    DegitValue(double number) : v_(number) {}
    DegitValue(int number) : v_(static_cast<double>(number)) {}
    DegitValue(const QString& text) : v_(text) {}
    DegitValue(const char* text) : v_(QString::fromUtf8(text)) {}

    bool isEmptyValue() const { return std::holds_alternative<std::monostate>(v_); }
    bool isNumber() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<QString>(v_); }
    double number() const { return isNumber() ? std::get<double>(v_) : 0.0; }
    QString text() const { return isText() ? std::get<QString>(v_) : QString(); }

    bool operator==(const DegitValue& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, double, QString> v_;
};

} // namespace elements
