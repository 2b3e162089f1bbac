#pragma once
// What is particular to this model: zeroed fare cells at start-up, the model's
// default options with its built-in panel, and the ticket-number labels.
#include <QString>
#include <cstdint>

namespace windows {

class Form1;
class Program;

void ResetFareDigits(Form1& panel);
void ApplyModelDefaults(Program& program);
void SeirikenNumSet(Form1& panel, int16_t Style, int16_t ZeroPad);

// Every character in its full-width form: "12" -> "１２".
QString toFullWidth(const QString& text);

} // namespace windows
