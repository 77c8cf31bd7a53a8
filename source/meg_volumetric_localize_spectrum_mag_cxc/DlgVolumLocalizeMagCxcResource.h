// The dialog template and menu of the spectral-magnitude CxC dialog and of its EEG twin: the
// electrode form has "Global Channel Normalization", "Filter Setup" as 1173 and "Check Kernel",
// the spectral one "Normalize...", the accumulation segment and the time-frequency group.
#pragma once

#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"

namespace magcxc {

// "Source Match Cxc" of the Setup menu.
constexpr UINT kCmdSourceMatchCxc = 32771;

afxui::DialogTemplate dialogTemplate(UINT id, const char* caption, bool electrode);
// Menu 3162 of both: "Source Match Amp" and "Source Match Cxc" in the Setup menu.
afxui::MenuTemplate setupMenu();

}  // namespace magcxc
