// The shared re-sampling of a trigger class (see MarkerResample.h).
#include "core/markers/MarkerResample.h"

#include <algorithm>
#include <new>

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"

// Changes the sampling of a trigger class by deriving its ranges and mark positions from kept
// source values. Copying starts at the first mark without a backup, so both arrays must run in the
// same order; a mark at 100 under factor 4 is kept as 400. resampleMarkerClass calls this before
// it divides, so that each mark has its copy.
bool keepMarkSources(CMarkerDataqv& cls, INT64 current) {
  for (INT_PTR k = cls.m_arrBkMarkPts.GetSize(); k < cls.m_arrMarkPts.GetSize(); ++k) {
    auto* kept = new (std::nothrow) MarkTrigClass;
    if (!kept) {
      AfxMessageBox("Not enough memory!");
      return false;
    }
    if (const MarkTrigClass* mark = cls.pointAt(k)) *kept = *mark;
    kept->ptBegin *= current;
    kept->ptEnd *= current;
    cls.m_arrBkMarkPts.Add(kept);
  }
  return true;
}

bool resampleMarkerClass(CMarkerDataqv& cls, INT64 current, INT64 factor) {
  INT64* ranges[4] = {&cls.m_nPreRangeCentre, &cls.m_nPreRangeDeviation, &cls.m_nPostRangeCentre,
                      &cls.m_nPostRangeWidth};
  // A class found after the recording has no kept ranges yet: they come from the current ones.
  if (std::all_of(cls.m_nExtraValue, cls.m_nExtraValue + 4, [](INT64 v) { return v == 0; }))
    for (int k = 0; k < 4; ++k) cls.m_nExtraValue[k] = *ranges[k] * current;
  // Dividing the kept value stops rounding from building up: a range of 50 under factor 2 is kept
  // as 100, giving 25 at factor 4 and 100 at factor 1.
  for (int k = 0; k < 4; ++k) *ranges[k] = cls.m_nExtraValue[k] / factor;
  if (cls.m_arrMarkPts.GetSize() < cls.m_arrBkMarkPts.GetSize()) {
    AfxMessageBox("The triggers have been modified and the re-sampling needs to restore original data!");
    if (!cls.reloadBkMarkPts()) return false;
  }
  if (!keepMarkSources(cls, current)) return false;
  for (INT_PTR k = 0; k < cls.m_arrMarkPts.GetSize(); ++k) {
    MarkTrigClass* mark = cls.pointAt(k);
    const auto* kept = static_cast<const MarkTrigClass*>(cls.m_arrBkMarkPts.GetAt(k));
    if (!mark || !kept) continue;
    mark->ptBegin = kept->ptBegin / factor;
    mark->ptEnd = kept->ptEnd / factor;
  }
  return true;
}
