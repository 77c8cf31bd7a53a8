// The points list of one marker class.
#include "analysis/ai_analysis/ListBoxSubType.h"

#include "core/markers/MarkerData.h"

#include <cmath>

namespace aimark {

// Filling the list turns the class's points into rows and writes the row number back into each
// point, so a point can be found again in the list until the next fill.
IMPLEMENT_DYNAMIC(CListBoxSubType, CListBox)

CString CListBoxSubType::pointLine(int index, const MarkTrigClass& p) {
  CString line;
  line.Format("%d Trial:%d Chnl:%d Sample:%I64d (%I64d->%I64d) R(%f)", index, p.trial, p.channel,
              (p.ptBegin + p.ptEnd) / 2, p.ptBegin, p.ptEnd, p.matchValue[0]);
  return line;
}

int CListBoxSubType::fillMarkPts(CMarkerDataqv* cls) {
  ResetContent();
  markerClass = cls;
  if (!cls) return 0;
  for (INT64 i = 0; i < cls->getTotalTrgMrkPts(); ++i) {
    MarkTrigClass* p = cls->pointAt(static_cast<INT_PTR>(i));
    if (!p) continue;
    // At a threshold of 0.5 a ratio of -0.5 still gets a row, while 0.49 does not.
    if (std::fabs(p->matchValue[0]) < cls->m_dAiThreshold) {
      p->listId = -1;
      continue;
    }
    // The text carries the index in the class, which runs ahead of the row once a point is
    // skipped.
    const int row = AddString(pointLine(static_cast<int>(i), *p));
    p->listId = row;
    SetItemData(row, static_cast<DWORD_PTR>(static_cast<COLORREF>(cls->m_nColour)));
  }
  return 1;
}

}  // namespace aimark
