#pragma once
// The operator console "集中操作盤": route and section entry, reset, stepping,
// display clear, late-night fare, backlight, scroll speed and interval,
// announcements, settings and version, and the ticket preview. The handlers
// live beside this file, one file a concern: frmCtl_Reset, frmCtl_Display,
// frmCtl_Stepping, frmCtl_Entry, frmCtl_Backlight; the window and its
// lifecycle in frmCtl.cpp.
#include "model/TripFile.h"
#include "platform/Controls.h"
#include "sound/mdlM_Tape.h"
#include "windows/CornerKeeper.h"
#include "windows/DigitList.h"

#include <QWidget>
#include <array>
#include <functional>
#include <utility>

class QMenu;
class QAction;

namespace windows {

class Program;

using platform::CheckBox;
using platform::CommandButton;
using platform::DropDownList;
using platform::Frame;
using platform::HScrollBar;
using platform::Label;
using platform::OptionButton;
using platform::PictureBox;

// What the backlight's error message adds after a picture failure's number.
QString describePanelPictureError(int number);

class frmCtl : public QWidget {
    Q_OBJECT
  public:
    static constexpr int ClosedWidth = 353;
    static constexpr int ClientHeight = 174;

    explicit frmCtl(Program& program);

    // Lifecycle
    void Form_Load();
    // True when the close may go ahead (the quit was confirmed and carried out).
    bool Form_QueryUnload();
    void HScroll1_Change(int Index);
    void Command4_Click();
    void Command8_Click();
    // The console's state in the settings records: out before the save, in at start-up.
    void GetCtrlDataInfo();
    void SetCtrlDataInfo();
    // Backlight: applies state Index (0 OFF, 1 ON1, 2 ON2).
    void Option4_Click(int Index);
    int backlightState() const;

    // Route setting and reset
    void Command1_Click(int Index);
    // The reset with the entered route and section, as typed.
    void resetRoute(const QString& routeText, const QString& sectionText);
    // Shows row Row of the loaded route on the panel; nothing while the panel
    // is cleared (the release shows the stop again).
    void DispData(int16_t Row);
    // The stop name of row Row, with the prefix where the route's first-row
    // rule allows it.
    void showStopName(int16_t Row);
    // Cleared and shown are the panel's two states; the display-clear toggle
    // says which, and everything drawn follows it.
    bool panelCleared() const;
    // Stepping and display clear
    void Command2_Click(int Index);
    void Check1_Click();
    // Ticket preview: the toggle shows or hides the console's right-hand part;
    // a right-button press on the preview offers to copy it.
    void Check4_Click();
    void picSeirikenPrev_MouseDown(int Button, const QPoint& globalPos);
    void MnuHideCopy_Click();
    // The preview takes a ticket of this size: whole in the console's preview
    // area, reduced when larger. True when it is shown reduced.
    bool fitTicketPreview(const QSize& ticket);
    // Whether a ticket of this size is shown reduced in the preview area.
    static bool previewReduces(const QSize& ticket);
    // A chosen plugin that fails to draw is reported once (empty: it drew).
    void reportPluginFault(const QString& reason);
    // Announcements
    void cmdTapeNext_Click();
    void cmdTapeBack_Click();
    void cmdTapeStop_Click();
    void cmdTapeSet_Click();
    // The announcement group after the speech engine was looked for, and after
    // a route's announcements were loaded.
    void showSpeechAvailability();
    void showAnnouncementLoad(sound::mdlM_Tape::Load result);
    // Entry
    void CommandButton1_Click(int Index);
    void List2_Click(int Index);
    void List3_Click(int Index);
    void Frame1_DblClick(int Index);

    // Console state
    QString TicketDate;
    int16_t KeypadTarget = 0;
    int16_t EntryFrameIndex = 0;

    // The controls that code outside the console reaches: the trip player and
    // recorder, the actions table, the keys, the options dialog's company list
    // and the menu. Every other control is the console's own (below); tests
    // find controls by their object names.
    std::array<Frame*, 2> Frame1{};
    std::array<DigitList*, 5> List2{};
    std::array<DigitList*, 3> List3{};
    std::array<CommandButton*, 2> Command1{};
    std::array<CommandButton*, 12> CommandButton1{};
    CheckBox* Check1 = nullptr;
    std::array<CommandButton*, 2> Command2{};
    CommandButton* cmdTapeBack = nullptr;
    CommandButton* cmdTapeNext = nullptr;
    CommandButton* cmdTapeStop = nullptr;
    std::array<OptionButton*, 3> Option4{};
    CheckBox* Check2 = nullptr;
    DropDownList* Combo1 = nullptr;
    QMenu* MnuHide = nullptr;
    QAction* MnuHideCopy = nullptr;

    // Puts the console's outer bottom-right corner at the screen's. A window
    // manager may add its frame only after the window is shown; until the
    // operator or the settings move the console, it is placed again once the
    // frame is known.
    void placeAtBottomRight();

    // Which frame is in front (the other is hidden behind it).
    int frontEntryFrame() const { return front_; }

    // The route and section that frame Index's リセット reads: the selected
    // digits of the lists, or what was typed on the keypad.
    std::pair<QString, QString> enteredEntry(int Index) const;
    // Every operator action on the console's controls is told here just
    // before its handler runs (the trip recorder listens). Keys and replays
    // work the same controls, so their actions are told too.
    std::function<void(const model::TripAction&)> onOperatorInput;
    void operatorInput(const model::TripAction& action) {
        if (onOperatorInput) onOperatorInput(action);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

  private:
    // The console's own controls, by the names the handlers use (the control
    // table names them as it builds them).
    Label* Label5 = nullptr;
    Label* Label6 = nullptr;
    Label* Label7 = nullptr;
    PictureBox* Picture1 = nullptr;
    Label* Label9 = nullptr;
    std::array<Label*, 3> Label2{};
    Frame* grpM_Tape = nullptr;
    CommandButton* cmdTapeSet = nullptr;
    Frame* Frame2 = nullptr;
    Frame* Frame6 = nullptr;
    std::array<Label*, 2> Label3{};
    std::array<HScrollBar*, 2> HScroll1{};
    std::array<Label*, 2> Label1{};
    CommandButton* Command4 = nullptr;
    CommandButton* Command8 = nullptr;
    CheckBox* Check4 = nullptr;
    Label* Label4 = nullptr;
    PictureBox* picSeirikenPrev = nullptr;

    // What the keypad holds; its read-outs show it.
    QString keypadRoute_, keypadSection_;
    // The controls, from the console's table.
    void buildControls();
    // The handlers of every control, beside the builder that places them.
    void connectHandlers();
    Program& program_;
    int front_ = 0;
    CornerKeeper corner_;
    // Set while placeAtBottomRight moves the window, so its own move does not
    // count as someone else's.
    bool placingCorner_ = false;
    // The display shows one stop at a time; a display running inside another
    // one's pause or scroll hands it this number so the outer one can tell it
    // was overtaken.
    unsigned displayGeneration_ = 0;
    QString reportedPluginFault_;
    // What the display clear locks (the announcement group follows speech on release).
    std::array<QWidget*, 5> lockedWhileCleared() const;
};

} // namespace windows
