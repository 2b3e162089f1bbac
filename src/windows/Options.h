#pragma once
// The options as the rest of the program reads them: a read-only face of the
// program's option value (model::OptionValues), asked by name at the moment of
// use. The settings load, the model defaults and the options dialog's "OK"
// write the value; SetOptionInfo says which section it has taken, so the
// panel's picture follows the panel options at once.
#include "model/OptionValues.h"
#include "model/StopDisplay.h"
#include "sound/mdlM_Tape.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace windows {

class Program;

class Options {
  public:
    explicit Options(Program& program) : program_(program) {}

    // Folders as typed, completed with a separator (empty stays empty).
    QString fareFolder() const;
    QString announceFolder() const;

    // Sound n (0..10; 2 has no control and is always empty).
    QString soundFile(int n) const;
    // The stepping chime waits for its end before the display changes.
    bool stepSoundSync() const;
    // The data column (1..150) whose value chooses the stepping chime; 0 when none is chosen.
    int stepSoundColumn() const;
    // The stepping chime for a row whose chosen column holds columnValue;
    // nothing when the chime goes by column and that value names no sound.
    std::optional<QString> chimeFor(int16_t columnValue) const;

    // The pre-announcement sounds and how they play.
    sound::AnnouncementChimes announcementChimes() const;

    // 0 no prefix, 1 「次は」 with a small 「は」, 2 same size; -1 unselected.
    int16_t prefixMode() const;
    model::InfoNumbers infoNumberCells() const;

    // None when no choice is selected (a settings file may say so).
    enum class TicketDate { Today, AtReset, Fixed, None };
    TicketDate ticketDateMode() const;
    QString fixedTicketDate() const;
    bool previewOn() const;
    QString pluginPath() const;

    // The ticket-number label colour for backlight state 0..2.
    uint32_t ticketNumberColour(int state) const;
    // The user's panel picture for backlight state 0..2; nothing when the
    // built-in panel is chosen for it.
    std::optional<QString> userPanelPicture(int state) const;

    // Every option as it stands.
    const model::OptionValues& values() const;

  private:
    Program& program_;
};

} // namespace windows
