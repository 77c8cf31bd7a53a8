// The report list that shows the marked points of one marker class.
#pragma once

#include "afxui/Controls.h"

#include "core/markers/MarkerData.h"

class CListTriggers : public CListCtrl {
  DECLARE_DYNAMIC(CListTriggers)
 public:
  CListTriggers() = default;
  ~CListTriggers() override = default;

  int insertColumns();
  // Refills the rows from the shown class (none: the list stays empty, 0).
  int showMarkedPoints();
  // Inserts the row of point i and records the row in the point's list identifier.
  int addPointRow(int i, MarkTrigClass* point);

  CMarkerDataqv* m_pMarker = nullptr;  // the shown class, not owned

 protected:
  afx_msg void OnDeleteCurrentTrigger();
  DECLARE_MESSAGE_MAP()
};
