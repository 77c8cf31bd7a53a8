// The window layer: started by the program or the tests before any window is made.
#pragma once

#include "afx/String.h"

namespace afxui {
// Creates the Qt application object when none exists (argc/argv may be null) and installs the
// Qt message box as the AfxMessageBox handler unless installHandlers is false. The message box
// may be called from any thread: a worker waits while the UI thread shows it.
void startApplication(int* argc, char** argv, bool installHandlers = true);
// Runs pending events and posted messages once, then the idle work (the update handlers of
// the frames' bars); tests call it where a real loop would run.
void processEvents();
// True on the thread that runs the windows (or when there is no application yet).
bool isUiThread();
// Shows a copy of text in a message box on the thread that runs the windows, without waiting for
// it: a device thread reports a failure and goes on. On that thread itself the box is shown at
// once. False when there is no application to show it.
bool postMessageBox(const CString& text);
// Makes the freedesktop icon themes of the system's data folders (XDG_DATA_DIRS, else
// /usr/local/share and /usr/share) findable, and uses Adwaita when the platform names no theme
// of its own (offscreen, or hicolor as on a bare X server). startApplication calls it.
void useIconTheme();
}  // namespace afxui
