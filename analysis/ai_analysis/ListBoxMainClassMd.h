// CListBoxMainClassMd: the owner-drawn list of the AI marker classes of one marker manager.
// Each row shows a class's name and number of points in the class's colour; the selected row is
// filled with that colour and its text drawn in the inverse colour.
#pragma once

#include "analysis/data_edit/DlgDataSetTrialClassification.h"

#include "afxui/afxui.h"

// The dialog's three controls share a namespace (see ListBoxSubType.h).
namespace aimark {

// The rows come from the mark list's class list (fillMarkers: empties the list; forget drops the
// held manager, a given one becomes the held one; one row "%s(%I64d)" per class with its colour
// as item data; the class remembers its row and the current class's row is selected; 0 without
// a manager), which also draws them (drawMarkItem; every row as high as the system's menu check
// mark).
class CListBoxMainClassMd : public CListBoxMainClass {
  DECLARE_DYNAMIC(CListBoxMainClassMd)
};

}  // namespace aimark
