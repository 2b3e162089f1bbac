#pragma once
// The options dialog "オプション": a view of the program's option value
// (Program::optionValues()). It is built at its first opening, its controls are
// filled from the value then and at every opening, and "OK" (the only way out)
// writes them back, applies the display options and hides the dialog. Six
// pages lie on top of each other, chosen by the column of toggle buttons at
// the left.
//
// The window and its handlers are in frmOption.cpp, the pages' layout in
// frmOption_Pages.cpp, the copying to and from the settings records and the
// push to the displays in frmOption_Settings.cpp.
#include "elements/M_Degit.h"
#include "platform/Controls.h"

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

namespace windows {

class Program;

using platform::CheckBox;
using platform::CommandButton;
using platform::DropDownList;
using platform::Frame;
using platform::Label;
using platform::ListBox;
using platform::OptionButton;
using platform::TextBox;

// The options between the option value, the settings records and the
// displays; none of them needs the dialog. SetProp applies the display
// options to the panel window. GetOptionInfo copies the value into the
// records; SetOptionInfo takes the records into the value field by field,
// refusing a value a control would refuse (RuntimeError 380, what came
// before stays), and refreshes the panel picture once the panel options are
// in. ApplyPluginToConsole sizes the console's ticket preview and lists the
// plugin's companies: 0 when the path names no usable plugin, else 2.
void SetProp(Program& program);
void GetOptionInfo(Program& program);
void SetOptionInfo(Program& program);
int ApplyPluginToConsole(Program& program, const QString& path);

class frmOption : public QDialog {
    Q_OBJECT
  public:
    // The window's inside; the window system adds its frame.
    static constexpr int ClientWidth = 638;
    static constexpr int ClientHeight = 374;
    // Each page, and its place.
    static constexpr int PageX = 91, PageY = 4, PageWidth = 533, PageHeight = 333;

    explicit frmOption(Program& program);

    // Folder picker: the folder chosen, or an empty text.
    QString GetPathString();
    // Colour picker for a colour button: a confirmed colour becomes its face.
    void GetBtnColor(CommandButton* button);
    // Applies the display options to the panel window.
    void SetProp();
    // Builds the ticket-number style list.
    void AddComboItem();
    // The controls from the option value (in an order where each step runs
    // the controls' click handling), and the value from the controls.
    void fill();
    void store();
    // Loads a ticket plugin's properties into the preview page and the
    // console: 0 when the path is empty or names no usable plugin, else 2.
    int SetPlgin(const QString& path);

    // Handlers.
    void Option1_Click(int Index);
    void Option5_Click(int Index);
    void Command3_Click(int Index);
    void Command10_Click(int Index);
    void cmdSelectSound_Click(int Index);
    void Command6_Click(int Index);
    void Command5_Click(int Index);
    void Command8_Click(int Index);
    void Command9_Click(int Index);
    void Check1_Click();
    void Check3_Click(int Index);
    void Option3_Click(int Index);
    void chkUseSeiriPrev_Click();
    void Command1_Click();
    void Command11_Click();
    void Command7_Click();
    // "OK": applies the display options and hides the dialog.
    void Command4_Click();

    // The page in front, and the sound sub-page in front (0 pre-announcement,
    // 1 forward/back).
    int frontPage() const { return frontPage_; }
    int frontSoundPage() const { return frontSoundPage_; }

    // Captions broken into lines and lists laid into a caption's blanks measure
    // text, and the first text measured loads the fonts: that waits until the
    // dialog is first shown. layOutCaptions() does it now; work handed over
    // once it has run is done at once.
    void deferCaptionLayout(std::function<void()> work);
    void layOutCaptions();

    // Colour buttons keep their colour as the button's face colour.
    static uint32_t colourOf(const CommandButton* b) { return b->faceColor(); }

  private:
    // The dialog's controls, by the names the handlers use: only the dialog
    // reaches them (its control table names them as it builds them); tests
    // find them by their object names.

    // The page buttons and the pages.
    std::array<OptionButton*, 6> Option1{};
    std::array<Frame*, 6> Frame1{};

    // Page 0: data folders
    std::array<Label*, 2> Label3{};
    std::array<TextBox*, 2> Text2{};
    std::array<CommandButton*, 2> Command3{};
    std::array<CommandButton*, 2> Command10{};

    // Page 1: panel and ticket numbers
    CheckBox* Check1 = nullptr;
    Frame* Frame3 = nullptr;
    Label* Label15 = nullptr;
    std::array<Label*, 6> Label4{}; // 1 and 5
    std::array<Label*, 3> colourCaptions{};
    std::array<CommandButton*, 3> Command5{};
    DropDownList* Combo2 = nullptr;
    CheckBox* Check2 = nullptr;
    Frame* Frame4 = nullptr;
    std::array<OptionButton*, 8> Option3{};
    std::array<Frame*, 3> Frame6{};
    std::array<TextBox*, 3> txtSelectPanel{};
    std::array<CommandButton*, 3> Command6{};
    std::array<Label*, 2> Label5{}; // 1
    Label* Label12 = nullptr;

    // Page 2: digit elements and information numbers
    std::array<Frame*, 2> Frame5{};
    std::array<Label*, 3> digitCaptions{};
    std::array<CommandButton*, 3> Command8{};
    Label* previewCaption = nullptr;
    elements::M_Degit* M_Degit1 = nullptr;
    std::array<CheckBox*, 5> Check3{};
    std::array<DropDownList*, 5> Combo4{};
    Label* Label7 = nullptr;

    // Page 3: stop name
    Frame* Frame11 = nullptr;
    Frame* Frame12 = nullptr;
    std::array<Label*, 6> nameCaptions{};
    std::array<CommandButton*, 3> Command9{};
    DropDownList* Combo3 = nullptr;
    CheckBox* Check4 = nullptr;
    DropDownList* Combo6 = nullptr;
    DropDownList* Combo5 = nullptr;
    CheckBox* Check5 = nullptr;

    // Page 4: sounds (index 2 has no control)
    std::array<Label*, 12> Label1{}; // 0-5, 7, 9-11
    std::array<TextBox*, 11> txtSelectSound{};
    std::array<CommandButton*, 11> cmdSelectSound{};
    std::array<OptionButton*, 2> Option5{};
    std::array<Frame*, 2> Frame2{};
    Frame* Frame8 = nullptr;
    Frame* Frame9 = nullptr;
    std::array<OptionButton*, 4> Option2{};
    std::array<OptionButton*, 2> Option6{};
    std::array<OptionButton*, 2> Option7{};
    DropDownList* Combo1 = nullptr;

    // Page 5: ticket preview
    CheckBox* chkUseSeiriPrev = nullptr;
    Frame* Frame10 = nullptr;
    Label* Label2 = nullptr;
    TextBox* txtSeiriPlgDir = nullptr;
    CommandButton* Command1 = nullptr;
    CommandButton* Command11 = nullptr;
    Label* Label11 = nullptr;
    ListBox* List1 = nullptr;
    Label* Label13 = nullptr;
    platform::NoteBox* txtPlginComment = nullptr;
    Frame* Frame7 = nullptr;
    std::array<OptionButton*, 3> Option4{};
    Label* Label14 = nullptr;
    Label* Label10 = nullptr;
    CommandButton* Command7 = nullptr;

    CommandButton* Command4 = nullptr;

  protected:
    // Only "OK" closes the dialog: neither Escape nor the window system does.
    void reject() override {}
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void buildPageButtons();
    void buildFolderPage();
    void buildPanelPage();
    void buildDigitPage();
    void buildStopNamePage();
    void buildSoundPage();
    void buildPreviewPage();
    void connectHandlers();
    // Captions that measure text wait for the first show (deferCaptionLayout).
    std::function<void(std::function<void()>)> measureLater();
    void Form_Load();
    // The preview page's plugin properties and remarks; false (nothing shown)
    // when the path is empty or names no usable plugin.
    bool showPluginInfo(const QString& path);
    // The file picker for a text box; a chosen file replaces its text.
    void pickFile(TextBox* box, const QString& filter, const QString& title);

    Program& program_;
    int frontPage_ = 0;
    int frontSoundPage_ = 1;
    std::vector<std::function<void()>> captionLayout_;
    bool captionsLaidOut_ = false;
};

} // namespace windows
