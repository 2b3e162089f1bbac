#pragma once
// Keyboard operation: each key works one console control, exactly as a click
// on it would (the same handler, nothing while the control is disabled),
// whichever of the two windows has the focus. Qt window shortcuts, so they
// work the same on X11 and Wayland and never grab the keyboard from other
// programs.

namespace windows {

class Form1;
class frmCtl;

// Installs the key of every console action that has one (ConsoleActions.h) on
// both windows and names the keys in the console's tooltips. The keypad's keys
// are live only while the keypad is in front: behind it, the digit lists take
// typed digits themselves.
void installOperatorKeys(frmCtl& console, Form1& panel);

} // namespace windows
