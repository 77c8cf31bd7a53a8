// CListBoxSubType: the list of the marked points of one AI marker class; points whose ratio
// stays under the class's display threshold are left out.
#pragma once

#include "afxui/afxui.h"

class CMarkerDataqv;
struct MarkTrigClass;

// In a namespace: another library has a list class of the same name, and the program loads both.
namespace aimark {

class CListBoxSubType : public CListBox {
  DECLARE_DYNAMIC(CListBoxSubType)
 public:
  // Empties the list and holds cls (null: none). Each point with |ratio| at or above the class's
  // display threshold gets a row (pointLine) with the class colour as item data and remembers
  // its row; the others remember row -1. 1.
  int fillMarkPts(CMarkerDataqv* cls);
  // "%d Trial:%d Chnl:%d Sample:%I64d (%I64d->%I64d) R(%f)": index, trial, channel, the middle
  // sample, start, end and ratio.
  static CString pointLine(int index, const MarkTrigClass& point);

  CMarkerDataqv* markerClass = nullptr;  // not owned
};

}  // namespace aimark
