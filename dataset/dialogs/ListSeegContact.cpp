// The SEEG contact list: rows of the current probe's contacts and the contact selection.
#include "dataset/dialogs/ListSeegContact.h"

#include "afx/MessageBox.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/dialogs/ListSeegProbes.h"
#include "dataset/dialogs/ReportList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <iterator>
#include <vector>

namespace {

// Lists the contacts of the current SEEG probe and turns a selected row back into a contact. A
// refill fetches trial and probe again, inserts the rows and has each contact remember its row;
// selection later searches for that number, so it depends on an earlier refill. The chosen probe
// and contact are also written to static members of the dataset class, where they are shared by
// all its users.
const char* const kContactColumns[] = {"Index",      "Name",         "X(mm)", "Y(mm)", "Z(mm)", "Size(mm)",
                                       "Channel ID", "Channel Name", "Notes"};

}  // namespace

IMPLEMENT_DYNAMIC(CListSeegContact, CListCtrl)
BEGIN_MESSAGE_MAP(CListSeegContact, CListCtrl)
END_MESSAGE_MAP()

CListSeegContact::~CListSeegContact() {
  delete m_pImageListSmall;
  delete m_pImageListLarge;
}

int CListSeegContact::insertColumns() {
  reportlist::setColumns(*this, kContactColumns, static_cast<int>(std::size(kContactColumns)));
  return 1;
}

int CListSeegContact::initList() {
  reportlist::makeImageLists(*this, m_pImageListLarge, m_pImageListSmall, IDI_SEEG);
  // The image lists come before any row, since the rows refer to image 0.
  return insertColumns();
}

int CListSeegContact::insertItem(SEEG_CONTACT* contact, int index) {
  if (!contact) return 0;
  CString text;
  // Shows the index counted from 0 and from 1: contact 4 reads "4(5)".
  text.Format("%d(%d)", index, index + 1);
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = GetItemCount();
  item.iImage = 0;
  item.pszText = const_cast<LPTSTR>(text.GetString());
  const int row = InsertItem(&item);
  if (row < 0) return 0;
  contact->listRow = row;
  std::vector<CString> cells;
  // The eight cells are pushed in the order of kContactColumns after "Index"; a new column needs
  // an entry in both places.
  cells.push_back(contact->cntctName);
  for (int k = 0; k < 3; ++k) cells.emplace_back().Format("%.4f", contact->pos[k]);
  cells.emplace_back().Format("%.4f", contact->size);
  cells.emplace_back().Format("%d", contact->chnlId);
  cells.push_back(contact->chnlName);
  cells.emplace_back("None");
  int set = 0;
  // A failed cell does not stop the others from being filled, but the result is 1 only when all
  // eight were set.
  for (size_t c = 0; c < cells.size(); ++c) set += SetItemText(row, static_cast<int>(c) + 1, cells[c]) ? 1 : 0;
  return set == static_cast<int>(cells.size()) ? 1 : 0;
}

int CListSeegContact::refreshProbe() {
  if (m_pMEGData) {
    m_pTrial = m_pMEGData->getTrialqv(-1);
    // Cleared first, so that a missing trial does not leave the former probe in use. Without a
    // dataset the earlier pointer stays as it is.
    m_pProbe = nullptr;
    if (m_pTrial) {
      m_pProbe = m_pTrial->getSeegProbe(-1);
      CMEGDataqv::m_nSelectSeegProbeID = m_pTrial->getSeegProbeList().current;
    }
  }
  return m_pProbe ? 1 : 0;
}

int CListSeegContact::refillItems() {
  if (!DeleteAllItems()) {
    AfxMessageBox("Remove list item error");
    return 0;
  }
  if (!refreshProbe()) return 0;
  for (INT_PTR k = 0; k < m_pProbe->getContactCount(); ++k) {
    auto* contact = static_cast<SEEG_CONTACT*>(m_pProbe->contacts.GetAt(k));
    // An empty slot gets no row, so rows and contact indices can differ: with slot 1 empty,
    // contact 2 stands in row 1.
    if (contact && !insertItem(contact, static_cast<int>(k))) return 0;
  }
  return 1;
}

int CListSeegContact::selectContact4Row(int row) {
  if (!m_pProbe) return 0;
  for (INT_PTR k = 0; k < m_pProbe->getContactCount(); ++k) {
    const auto* contact = static_cast<const SEEG_CONTACT*>(m_pProbe->contacts.GetAt(k));
    // The row is matched against the stored number instead of being used as an index. When nothing
    // matches, the probe's current contact stays and its index is returned.
    if (contact && contact->listRow == row) {
      m_pProbe->crntContactIdx = static_cast<int>(k);
      CMEGDataqv::m_nSelectSeegProbeContactID = static_cast<int>(k);
      break;
    }
  }
  return m_pProbe->crntContactIdx;
}

IMPLEMENT_DYNAMIC(CListSeegContactqv, CListSeegContact)
BEGIN_MESSAGE_MAP(CListSeegContactqv, CListSeegContact)
END_MESSAGE_MAP()
