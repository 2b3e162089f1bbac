#pragma once
// The test build's command channel: lets an end-to-end script press the
// program's controls by their object names and read their states back, in
// place of clicking screen offsets and sleeping.
//
// It exists only in the test executable (build/bin/test/, never installed,
// never the program a user starts) and only listens when the environment
// names its socket: MIRUTASU_TEST_CONTROL=<absolute path in a folder the test
// owns>. The socket is made for its owner alone, and a connection from any
// other user is closed before it is read.
//
// One command a line, one answer a line: "ok[ TEXT]" or "error TEXT".
//   list [WINDOW]            the object names of the visible controls
//   click NAME               a left click, as the user's (refused while the
//                            control is hidden or disabled); answered before
//                            the click runs, so a click that opens a modal
//                            dialog does not hold the answer back
//   set NAME VALUE           a list's index, a check box's value (0/1/2),
//                            an option button's (1 selects), a scroll bar's
//                            value, a text box's text
//   get NAME [WHAT]          WHAT: value (the default: a list's index, a box's
//                            value, a text's or label's or button's text),
//                            text, enabled, visible, name (accessible name),
//                            accessible-value
//   idle                     answers once the events waiting now are handled
// NAME is a control's object name ("Command2_1"), or WINDOW/NAME
// ("frmOption/Check1") where two shown windows hold that name; get also finds
// a control of a hidden window (`get frmOption visible` says 0 once it closed).
// tests/e2e/harness.sh wraps it as `ctl COMMAND...` and `ctl_wait`.

namespace testcontrol {

// Starts listening when MIRUTASU_TEST_CONTROL names a socket path; says on
// stderr and goes on without the channel when it cannot.
void startFromEnvironment();

} // namespace testcontrol
