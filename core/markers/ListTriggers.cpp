// The report list of marked points: columns, rows and deleting the current point.
#include "core/markers/ListTriggers.h"

#include "core/markers/TrigResources.h"

// Shows the points of a marker class it does not own as rows of text. showMarkedPoints rebuilds
// all rows through addPointRow, and deletion changes the class first and then rebuilds, so
// insertColumns must have run before the first fill.
IMPLEMENT_DYNAMIC(CListTriggers, CListCtrl)

BEGIN_MESSAGE_MAP(CListTriggers, CListCtrl)
  ON_COMMAND(IDM_TRIG_DELETE, &CListTriggers::OnDeleteCurrentTrigger)
END_MESSAGE_MAP()

int CListTriggers::insertColumns() {
  int column = 0;
  for (const char* heading : {"ID", "Trial", "STime B(ms)", "STime E(ms)", "Point B", "Point E"}) {
    InsertColumn(column, heading, LVCFMT_LEFT, 86, column + 1);
    ++column;
  }
  return 1;
}

int CListTriggers::showMarkedPoints() {
  // Clearing comes before the null test so that no old rows remain without a class.
  DeleteAllItems();
  if (!m_pMarker) return 0;
  for (INT_PTR i = 0; i < m_pMarker->m_arrMarkPts.GetSize(); ++i) {
    MarkTrigClass* p = m_pMarker->pointAt(i);
    if (p && !addPointRow(static_cast<int>(i), p)) return 0;
  }
  return 1;
}

int CListTriggers::addPointRow(int i, MarkTrigClass* point) {
  if (!point) return 0;
  CString text;
  text.Format("%d", i + 1);
  const int row = InsertItem(i, text);
  if (row < 0) return 0;
  // Null entries are skipped, so the row can differ from i; the returned row is stored, while the
  // ID column keeps i + 1.
  point->listId = row;
  text.Format("%d", point->trial);
  if (!SetItemText(row, 1, text)) return 0;
  text.Format("%f", point->timeBegin);
  if (!SetItemText(row, 2, text)) return 0;
  text.Format("%f", point->timeEnd);
  if (!SetItemText(row, 3, text)) return 0;
  text.Format("%I64d", point->ptBegin);
  if (!SetItemText(row, 4, text)) return 0;
  text.Format("%I64d", point->ptEnd);
  if (!SetItemText(row, 5, text)) return 0;
  return 1;
}

void CListTriggers::OnDeleteCurrentTrigger() {
  if (!m_pMarker) return;
  // -1 stands for the class's own current point, not the list's selection.
  m_pMarker->deleteMarker(-1);
  showMarkedPoints();
}
