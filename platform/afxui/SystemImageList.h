// The desktop's file icons as the shell's system image lists: the icons it shows for a
// computer, the desktop, the trash, the network, a drive, a folder and a file, 16 pixels (small)
// or 32 pixels wide. Each list is made once per process on the user-interface thread and is
// shared, never destroyed (a control that takes it must not delete it: LVS_SHAREIMAGELISTS).
#pragma once

#include "afxui/Controls.h"

namespace afxui {
// Null when the desktop gives no icons (or no user-interface application runs yet).
CImageList* systemImageList(bool small);
}  // namespace afxui
