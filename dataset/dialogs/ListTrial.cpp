// The trial list: columns, one row per trial, refilling from the dataset, and the trial settings
// on a double-click.
#include "dataset/dialogs/ListTrial.h"

#include "afx/MessageBox.h"
#include "dataset/dialogs/DlgTrialSetup.h"
#include "dataset/dialogs/ReportList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <iterator>

// Lists the dataset's trials in a report control and lets a double-click rename one. refillItems
// fetches the current trial and hands it to insertItem for the current index; the other rows get
// null and read "Close". Renaming runs a modal dialog, saves through the dataset and refills the
// list.
IMPLEMENT_DYNAMIC(CListTrial, CListCtrl)
IMPLEMENT_DYNAMIC(CListTrialqv, CListTrial)

CListTrial::~CListTrial() {
  // The control lets go of the image lists before they are deleted.
  SetImageList(nullptr, LVSIL_SMALL);
  SetImageList(nullptr, LVSIL_NORMAL);
  delete m_pSmallImages;
  m_pSmallImages = nullptr;
  delete m_pLargeImages;
  m_pLargeImages = nullptr;
  DestroyWindow();
}

int CListTrial::insertColumns() {
  static const char* const kColumns[] = {"Index", "Name", "Path", "Statu"};
  // The count is taken from the array, so a further heading needs no second change here;
  // insertItem, however, fills its cells by fixed column numbers.
  reportlist::setColumns(*this, kColumns, static_cast<int>(std::size(kColumns)));
  return 1;
}

int CListTrial::initList() {
  reportlist::makeImageLists(*this, m_pLargeImages, m_pSmallImages, IDI_TRIAL);
  insertColumns();
  return 1;
}

int CListTrial::insertItem(int index, CMDTrialqv* trial) {
  if (!m_pDataset) return 0;
  CString text;
  // The first number counts from 0 and the second from 1, so the first trial reads "0(1)".
  text.Format("%d(%d)", index, index + 1);
  const int row = InsertItem(index, text, 0);
  if (row < 0) return 0;
  if (trial) trial->setTrialListRow(row);
  if (!SetItemText(row, 1, m_pDataset->getTrialFileName(index))) return 0;
  if (!SetItemText(row, 2, m_pDataset->getTrialFilePath(index))) return 0;
  if (!SetItemText(row, 3, CString(trial ? "Open" : "Close"))) return 0;
  return 1;
}

int CListTrial::refillItems() {
  if (!DeleteAllItems()) {
    AfxMessageBox("Remove list item error", MB_OK);
    return 0;
  }
  if (!m_pDataset) return 0;
  // The index -1 asks the dataset for its current trial.
  m_pCurrentTrial = m_pDataset->getTrialqv(-1);
  const int current = m_pDataset->getCurrentTrialIndx();
  const int total = m_pDataset->getTotalTrial();
  for (int i = 0; i < total; ++i) insertItem(i, i == current ? m_pCurrentTrial : nullptr);
  return 1;
}

BEGIN_MESSAGE_MAP(CListTrialqv, CListTrial)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CListTrialqv::OnDblclk)
END_MESSAGE_MAP()

int CListTrialqv::editTrialSettings(int index) {
  if (!m_pDataset) return 0;
  CDlgTrialSetup setup(nullptr);
  setup.m_pDataset = m_pDataset;
  setup.m_nTrialIndex = index;
  if (setup.DoModal() != IDOK) return 0;
  if (m_pDataset->getTrialFileName(index).CompareNoCase(setup.m_strTrialName) == 0) return 0;
  const int saved = m_pDataset->saveTrlFile2NewName(nullptr, setup.m_strTrialName, index);
  // The refill runs whatever the save returned, so the rows show the names the dataset holds now;
  // the caller still gets the result of the save.
  refillItems();
  return saved;
}

void CListTrialqv::OnDblclk(NMHDR* /*header*/, LRESULT* result) {
  editTrialSettings(m_nSelectedRow);
  *result = 0;
}
