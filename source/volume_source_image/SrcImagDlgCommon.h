// Resource numbers and small helpers shared by the dialogs of the image facade.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CListCtrl;
class CRichInfoqv;
class CWnd;

namespace srcimgdlg {

enum : UINT {
  IDI_SRCIMG = 18114,        // the library's icon (also the "shown" image of the manager's list)
  IDI_SRCIMG_HIDDEN = 18110, // the "hidden" image of the manager's list
  IDD_6D_SELECT = 18132,
  IDD_ANALYSIS = 18133,
  IDD_MANAGER = 18134,
  IDD_PEAK_SETTINGS = 18135,
  IDD_SETTINGS = 18136,
  IDD_TRANSFORM = 18137,
  IDD_PEAK_ANALYZE = 18139,
  IDR_MANAGER_MENU = 18117,
  IDR_MANAGER_POPUP = 18095,
  IDC_COMPONENT = 18109,     // the component list of several dialogs
};

// Message to the image-settings dialogs: the current image, a name or the shown images changed.
inline constexpr UINT WM_SRCIMG_CHANGED = 0x8000 + 31;

// The list keeps its top-left corner; its right and bottom edges go 10 pixels inside the new
// client width and height.
void fitToClient(CWnd& dialog, CWnd& control, int cx, int cy);

// The library's result window (created on first use, kept for the program's life).
CRichInfoqv& resultInfo();

}  // namespace srcimgdlg
