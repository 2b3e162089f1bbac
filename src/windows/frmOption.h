#pragma once
// The options dialog. Its controls are the one live store of the options: every
// part of the program reads the control's current value when it needs it.
#include "elements/M_Degit.h"
#include "platform/Controls.h"
#include "platform/Services.h"

#include <QDialog>
#include <array>

class QTabWidget;

namespace windows {

class Program;

using platform::CheckBox;
using platform::CommandButton;
using platform::DropDownList;
using platform::Label;
using platform::OptionButton;
using platform::TextBox;

class frmOption : public QDialog {
    Q_OBJECT
  public:
    explicit frmOption(Program& program);

    // Applies the display options to the panel window.
    void SetProp();
    // Builds the ticket-number style list.
    void AddComboItem();
    // "OK": applies the display options and hides the dialog.
    void Command4_Click();

    // Colour buttons keep their colour as the button's face colour.
    static uint32_t colourOf(const CommandButton* b) { return b->faceColor(); }

    // Page 0: data folders
    std::array<TextBox*, 2> Text2{};
    // Page 1: panel and ticket numbers
    CheckBox* Check1 = nullptr;
    std::array<CommandButton*, 3> Command5{};
    DropDownList* Combo2 = nullptr;
    CheckBox* Check2 = nullptr;
    std::array<OptionButton*, 8> Option3{};
    std::array<TextBox*, 3> txtSelectPanel{};
    // Page 2: digit elements and information numbers
    std::array<CommandButton*, 3> Command8{};
    elements::M_Degit* M_Degit1 = nullptr;
    std::array<CheckBox*, 5> Check3{};
    std::array<DropDownList*, 5> Combo4{};
    // Page 3: stop name
    std::array<CommandButton*, 3> Command9{};
    DropDownList* Combo3 = nullptr;
    CheckBox* Check4 = nullptr;
    DropDownList* Combo6 = nullptr;
    DropDownList* Combo5 = nullptr;
    CheckBox* Check5 = nullptr;
    // Page 4: sounds (index 2 has no control)
    std::array<TextBox*, 11> txtSelectSound{};
    std::array<OptionButton*, 4> Option2{};
    std::array<OptionButton*, 2> Option6{};
    std::array<OptionButton*, 2> Option7{};
    DropDownList* Combo1 = nullptr;
    // Page 5: ticket preview
    CheckBox* chkUseSeiriPrev = nullptr;
    TextBox* txtSeiriPlgDir = nullptr;
    std::array<OptionButton*, 3> Option4{};
    Label* Label10 = nullptr;
    CommandButton* Command4 = nullptr;

  private:
    void Form_Load();
    Program& program_;
    QTabWidget* pages_ = nullptr;
};

} // namespace windows
