/*
 * Shows the response packages of an item as list rows and opens the dialog that edits the selected
 * one. refillList rebuilds the rows from the item and writes each new row number back into its
 * package. The derived class turns menu commands, double clicks and selection changes into calls
 * on the item, and refills after an edit or a delete so that rows and stored numbers agree again.
 * The item pointer is set from outside and may be null, so the entry points test it first.
 */
#include "stimulus/items/stimulus_response_select/ListResponsePkg.h"

#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "stimulus/items/stimulus_response_select/DlgResponseSetting.h"
#include "stimulus/items/stimulus_response_select/DlgResponseSettingsSoundMC.h"
#include "stimulus/items/stimulus_response_select/DlgStimResponseSelectSettings.h"
#include "stimulus/items/stimulus_response_select/ListStimFace.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"

#include <iterator>

IMPLEMENT_DYNAMIC(CListResponsePkg, CListCtrl)
IMPLEMENT_DYNAMIC(CListResponsePkgqv, CListResponsePkg)

namespace rslist {

// The result is an index into kPkgIcons, so cases and array must keep the same order: the serial
// device gives 4, the fifth icon, 12061. A device code without a case gets image 0.
int pkgImageOf(int device) {
  switch (device) {
    case kRespDeviceKeyboard: return 1;
    case kRespDeviceMouse: return 2;
    case kRespDeviceParallel: return 3;
    case kRespDeviceSerial: return 4;
    case kRespDeviceUsb: return 5;
    case kRespDeviceSound: return 6;
    case kRespDeviceVideo: return 7;
    default: return 0;
  }
}

}  // namespace rslist

CListResponsePkg::~CListResponsePkg() {
  // The lists must be detached before DestroyWindow: a list control without the shared-image-list
  // style destroys the lists still assigned to it when its window goes, and these are deleted
  // here.
  rslist::releaseImageLists(*this, m_pImageLarge, m_pImageSmall);
  DestroyWindow();
}

int CListResponsePkg::setupImageLists() {
  rslist::makeImageLists(*this, m_pImageLarge, m_pImageSmall, rslist::kPkgIcons,
                         static_cast<int>(std::size(rslist::kPkgIcons)));
  return 1;
}

int CListResponsePkg::setupColumns() {
  static const char* const kColumns[] = {"Device", "Total Resp", "Show Stim", "Change Time", "Change Intvl", "Send Trig"};
  // Deleting column 0 until it fails empties the header, so a second call does not double the
  // columns.
  while (DeleteColumn(0)) {
  }
  for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) InsertColumn(c, CString(kColumns[c]), LVCFMT_LEFT, 80, c);
  return 1;
}

bool CListResponsePkg::setPkgColumns(int row, CResponsePackageqv* pkg) {
  // The item, not the package, holds the result stimulus: it counts here as the package's own would.
  CStimFaceqv* stim = m_pStimPara->getResultStim(pkg);
  int total = pkg->getTotalResults();
  // With a package total of 2, a shown stimulus held only by the item gives 3. If the package
  // reports a result stimulus itself, the total stays as it is.
  if (pkg->m_bShowResultStim && stim && !pkg->getResultStim()) ++total;
  CString totalText;
  totalText.Format("Total Resp:%d", total);
  // Cell c goes to column c + 1, so this order must match the headings of setupColumns after
  // "Device".
  const CString cells[] = {totalText, stim ? stim->getStimName() : pkg->getInfoShowResultStim(),
                           pkg->getInfoChangeStimTime(), pkg->getInfoChangeStimIntvl(), pkg->getInfoSendResultTrig()};
  for (int c = 0; c < static_cast<int>(std::size(cells)); ++c)
    if (!SetItemText(row, c + 1, cells[c])) return false;
  return true;
}

int CListResponsePkg::refillList() {
  DeleteAllItems();
  if (!m_pStimPara) return 0;
  m_pStimPara->checkUpdateTimeStimIntvl();
  if (CResponsePackageqv* none = m_pStimPara->getDefaultNoActionResponsePkg()) {
    const int row = InsertItem(0, CString("No Response"), rslist::pkgImageOf(none->getResponseDeviceID()));
    if (row >= 0) {
      none->setListItemId(row);
      setPkgColumns(row, none);
    }
  }
  for (int i = 0; i < m_pStimPara->getTotalResponsePkgs(); ++i) {
    CResponsePackageqv* pkg = m_pStimPara->getResponsePkg(i);
    if (!pkg) continue;
    // GetItemCount() is used instead of i because the two can differ: after a "No Response" row,
    // package 0 lands in row 1, and null packages take no row.
    const int row = InsertItem(GetItemCount(), pkg->getResponseDevice(), rslist::pkgImageOf(pkg->getResponseDeviceID()));
    if (row < 0) continue;
    pkg->setListItemId(row);
    setPkgColumns(row, pkg);
  }
  rslist::setRowStyle(*this);
  if (m_pDlgOwner) m_pDlgOwner->load();
  return 1;
}

BEGIN_MESSAGE_MAP(CListResponsePkgqv, CListResponsePkg)
  ON_COMMAND(ID_RS_PKG_EDIT, &CListResponsePkgqv::OnEdit)
  ON_COMMAND(ID_RS_PKG_DELETE, &CListResponsePkgqv::OnDelete)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CListResponsePkgqv::OnDblclk)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CListResponsePkgqv::OnItemChanged)
END_MESSAGE_MAP()

namespace {

// The package's settings dialog `Dlg`, modal over `parent`.
template <class Dlg>
void editPkgWith(CWnd* parent, CResponsePackageqv* pkg, CStimParaqvResponseSelectqv* para) {
  // Both pointers are only lent to the dialog and must be set before DoModal, which returns once
  // the dialog has closed.
  Dlg dlg(parent);
  dlg.m_pResponsePkg = pkg;
  dlg.m_pStimPara = para;
  dlg.DoModal();
}

}  // namespace

int CListResponsePkgqv::editSelectedPkg() {
  if (!m_pStimPara) return 0;
  CWaitCursor wait;
  CResponsePackageqv* pkg = m_pStimPara->getSelectedResponsePkg(this);
  if (!pkg) return 0;
  CWnd* parent = GetParent();
  switch (pkg->getResponseDeviceID()) {
    case kRespDeviceNone: {
      CDlgResponseResultMaker dlg(parent);
      dlg.m_pDlgOwner = parent;
      dlg.m_pStimPara = m_pStimPara;
      dlg.m_pResponsePkg = pkg;
      dlg.DoModal();
      break;
    }
    case kRespDeviceKeyboard: editPkgWith<CDlgResponseSettingKeyboard>(parent, pkg, m_pStimPara); break;
    case kRespDeviceMouse: editPkgWith<CDlgResponseSettingMouse>(parent, pkg, m_pStimPara); break;
    case kRespDeviceSound:
      editSoundResponsePkg(parent, pkg, m_pStimPara);
      break;
    default:
      // Devices without a dialog here, such as parallel or serial, leave the list as it was.
      return 0;
  }
  // The dialog result is not looked at, so the list is rebuilt after a cancel as well.
  refillList();
  return 1;
}

void CListResponsePkgqv::OnEdit() { editSelectedPkg(); }

void CListResponsePkgqv::OnDelete() {
  if (!m_pStimPara) return;
  CWaitCursor wait;
  m_pStimPara->releaseSelectedResponsePkg(this);
  refillList();
}

void CListResponsePkgqv::OnDblclk(NMHDR*, LRESULT* result) {
  editSelectedPkg();
  *result = 0;
}

void CListResponsePkgqv::OnItemChanged(NMHDR* header, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // Windows reports item -1 when a change applies to all rows; that is no row number and must not
  // reach the item.
  if (m_pStimPara && change && change->iItem >= 0) m_pStimPara->setListID2CurentResponsePkg(change->iItem);
  *result = 0;
}

int editSoundResponsePkg(CWnd* parent, CResponsePackageqv* pkg, CStimParaqvResponseSelectqv* item) {
  CDlgResponseSettingsSoundMC dlg(parent);
  dlg.m_pResponsePkg = pkg;
  dlg.m_pStimPara = item;
  return dlg.DoModal() == IDOK ? 1 : 0;
}
