#pragma once
// What is particular to this model: zeroed fare cells at start-up, the model's
// default options with its built-in panel, and the ticket-number labels.
#include "model/SettingsRecords.h"

#include <QString>
#include <cstdint>

namespace windows {

class Form1;
class Program;

void ResetFareDigits(Form1& panel);
void ApplyModelDefaults(Program& program);
// The fare cells' formats into the records, and back; the way back also gives
// the cells, the clock and the stop name the file's colours.
void GetDegitFormats(Form1& panel, model::SettingsRecords& records);
void SetPanelFormats(Form1& panel, const model::SettingsRecords& records);
void SeirikenNumSet(Form1& panel, int16_t Style, int16_t ZeroPad);

// Every character in its full-width form: "12" -> "１２".
QString toFullWidth(const QString& text);

} // namespace windows
