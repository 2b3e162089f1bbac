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

    // Never set, or the empty text.
    bool isBlank() const { return isEmptyValue() || (isText() && std::get<QString>(v_).isEmpty()); }
    // A number, or a text that reads as one (see readNumber); its value goes to
    // *out when given.
    bool isNumeric(double* out = nullptr) const;
    // The value as the element lays it out: a number in plain decimal (-1 as
    // "-1", whole numbers without a fraction), a text as it is, nothing as "".
    QString displayText() const;

    // A text reads as a number when, after surrounding spaces, it is an
    // optional sign, digits with at most one decimal point (at least one
    // digit). Anything else -- "_05", " ", "1e3", "0x10" -- does not.
    static bool readNumber(const QString& text, double* out = nullptr);
    // Plain decimal form of a number.
    static QString numberText(double number);

  private:
    std::variant<std::monostate, double, QString> v_;
};

} // namespace elements
