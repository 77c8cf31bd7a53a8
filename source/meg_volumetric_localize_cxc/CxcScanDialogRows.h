// The control rows the dialog templates of the CxC front ends share: the trial row, the active and
// control windows with the buttons below them, and the axes of the region of interest.
#pragma once

#include "afxui/DialogTemplate.h"

#include <vector>

namespace cxcscan {

// "Modality", "Trial Trigger", the four data switches (goodChannel names 1170) and "Select Trial".
void addTrialRows(std::vector<afxui::DialogControl>& rows, const char* goodChannel);
// The "Active Window" and "Control Window" groups ("Get Control..." as getControlId), "Check
// Select..." and "Match Act-Ctl".
void addWindowRows(std::vector<afxui::DialogControl>& rows, int getControlId);
// "Multi-trial Sum" with its storing-trial list.
void addMultiTrialRows(std::vector<afxui::DialogControl>& rows);
// The "Region of Interest" group with its axes, dimensions and step (minimum heads the first
// column); the member adds its slice edits at x 230.
void addRegionRows(std::vector<afxui::DialogControl>& rows, const char* minimum);

}  // namespace cxcscan
