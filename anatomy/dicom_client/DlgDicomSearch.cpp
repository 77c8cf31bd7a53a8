/*
 * Describes a one-row search dialog and turns its values into a find-patient query. The data
 * exchange ties the ID box to m_strID and the Name box to the number m_nName, and onFind copies
 * both members into a package for m_pConnection. Whoever opens the dialog supplies that connection
 * and keeps it alive.
 */
#include "anatomy/dicom_client/DlgDicomSearch.h"

#include "anatomy/dicom_client/SocketDicomClient.h"
#include "outside/dicom_base/FindPatientPkg.h"

#include "afxui/DataExchange.h"

namespace {

using afxui::Control;

// Registered during static initialisation under the IDD that the constructor passes on; the
// control ids must match the exchange and the message map.
const afxui::DialogTemplateRegistration registerSearch({
    .id = CDlgDicomSearch::IDD,
    .caption = "",
    .cx = 211,
    .cy = 14,
    .fontName = "MS Sans Serif",
    .controls =
        {
            {IDC_STATIC, Control::Text, "ID", 2, 3, 10, 8},
            {CDlgDicomSearch::kIdEdit, Control::Edit, "", 13, 1, 50, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Name", 66, 3, 20, 8},
            {CDlgDicomSearch::kNameEdit, Control::Edit, "", 87, 1, 50, 12, ES_AUTOHSCROLL},
            {CDlgDicomSearch::kFindButton, Control::PushButton, "Find", 140, 1, 33, 12},
            {IDOK, Control::PushButton, "Ok", 176, 1, 33, 12},
        },
});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDicomSearch, CDialog)

BEGIN_MESSAGE_MAP(CDlgDicomSearch, CDialog)
  ON_BN_CLICKED(CDlgDicomSearch::kFindButton, &CDlgDicomSearch::OnFind)
END_MESSAGE_MAP()

CDlgDicomSearch::CDlgDicomSearch(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDicomSearch::~CDlgDicomSearch() = default;

void CDlgDicomSearch::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIdEdit, m_strID);
  // The local carries the number both ways: shown when loading, copied back when saving.
  UINT name = m_nName;
  DDX_Text(pDX, kNameEdit, name);
  m_nName = name;
}

int CDlgDicomSearch::onFind() {
  if (!m_pConnection) return 0;
  CFindPatientPkg query;
  query.m_strPatientName = m_strID;
  query.m_nPatientID = m_nName;
  return m_pConnection->sendFindPatient(&query);
}
