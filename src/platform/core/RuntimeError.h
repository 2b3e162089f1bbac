#pragma once
#include <QString>
#include <exception>
#include <string>

namespace platform {

// The numbered failures of the program: file not found (53), bad file name (52),
// subscript out of range (9), overflow (6), invalid property value (380),
// invalid picture (481), ...  Handlers that report failures show number() and
// description(); the description is Japanese, as the operator reads it.
class RuntimeError : public std::exception {
  public:
    explicit RuntimeError(int number);
    RuntimeError(int number, QString description);

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

    // The standard description of a failure number ("" for numbers we do not name).
    static QString describe(int number);

  private:
    int number_;
    QString description_;
    std::string utf8_;
};

namespace err {
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int InputPastEnd = 62;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidPropertyValue = 380;
constexpr int InvalidPicture = 481;
} // namespace err

} // namespace platform
