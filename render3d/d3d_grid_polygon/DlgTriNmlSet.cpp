// The normal settings dialog: every box writes its selection into the owner at once; the
// gradient switch and ratio go over on "Apply", OK or a click on the switch.
#include "render3d/d3d_grid_polygon/DlgTriNmlSet.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "render3d/d3d_grid_polygon/KSRNmlqv.h"

using afxui::Control;
using D = CDlgTriNmlSet;

namespace {

// Registers the layout of the normal settings dialog and edits the CKSRNmlqv object in m_pOwner.
// The boxes go through choose, which stores the selected index and repaints; the gradient switch
// and ratio pass through the dialog's members and takeGradient. loadSettings brings the owner's
// values back. The owner has to be set first: without one the dialog still works, but nothing
// leaves it.
constexpr DWORD kBox = WS_VSCROLL | WS_TABSTOP;

const afxui::DialogTemplateRegistration registerTriNmlSet({
    .id = IDD_DLG_TRI_NML_SET,
    .caption = "Normal Settings for Polygon Grid",
    .cx = 219,
    .cy = 125,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .controls = {
        {IDOK, Control::DefPushButton, "OK", 159, 103, 53, 14},
        {D::IDC_GRADIENT, Control::DropDown, "", 14, 15, 56, 100, kBox},
        {D::IDC_APPLY, Control::PushButton, "Apply", 159, 84, 53, 14},
        {D::IDC_UPDATE, Control::PushButton, "Update", 159, 65, 53, 14},
        {D::IDC_RATIO, Control::Edit, "", 15, 77, 54, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Gradient Ratio", 18, 65, 50, 8},
        {D::IDC_RATIO_TYPE, Control::DropDown, "", 14, 33, 56, 100, kBox},
        {D::IDC_CUT, Control::DropDown, "", 14, 51, 56, 100, kBox},
        {D::IDC_TRI_NML, Control::DropDown, "", 74, 15, 56, 100, kBox},
        {D::IDC_GRD_NML, Control::CheckBox, "Gradient Normal", 145, 16, 67, 10, WS_TABSTOP},
    }});

// Item positions are the mode values stored in the owner, so an item inserted in the middle would
// shift the meaning of those after it.
void fill(CComboBox& box, std::initializer_list<const char*> items, int first) {
  box.ResetContent();
  for (const char* text : items) box.AddString(text);
  box.SetCurSel(first);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgTriNmlSet, CDialog)

BEGIN_MESSAGE_MAP(CDlgTriNmlSet, CDialog)
  ON_BN_CLICKED(D::IDC_APPLY, &D::OnBnClickedApply)
  ON_BN_CLICKED(D::IDC_UPDATE, &D::OnBnClickedUpdate)
  ON_BN_CLICKED(D::IDC_GRD_NML, &D::OnBnClickedGrdNml)
  ON_EN_CHANGE(D::IDC_RATIO, &D::OnEnChangeRatio)
  ON_CBN_SELCHANGE(D::IDC_GRADIENT, &D::OnSelchangeGradient)
  ON_CBN_SELCHANGE(D::IDC_RATIO_TYPE, &D::OnSelchangeRatioType)
  ON_CBN_SELCHANGE(D::IDC_CUT, &D::OnSelchangeCut)
  ON_CBN_SELCHANGE(D::IDC_TRI_NML, &D::OnSelchangeTriNml)
END_MESSAGE_MAP()

CDlgTriNmlSet::CDlgTriNmlSet(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgTriNmlSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_GRADIENT, m_cbGradient);
  DDX_Control(pDX, IDC_RATIO_TYPE, m_cbRatioType);
  DDX_Control(pDX, IDC_CUT, m_cbCut);
  DDX_Control(pDX, IDC_TRI_NML, m_cbTriNml);
  // The switch is read before the ratio, so when the ratio is refused m_bGrdNml may already differ
  // from the owner's value.
  DDX_Check(pDX, IDC_GRD_NML, m_bGrdNml);
  DDX_Text(pDX, IDC_RATIO, m_dRatio);
}

BOOL CDlgTriNmlSet::OnInitDialog() {
  // This has to run before the fills, since its exchange attaches the box members to their
  // controls.
  CDialog::OnInitDialog();
  fill(m_cbTriNml, {"Triangle 1", "Triangle 2", "Triangle 3"}, 0);
  fill(m_cbGradient, {"Gradient 1", "Gradient 2", "Gradient 3"}, 0);
  fill(m_cbRatioType, {"Ratio Type 1", "Ratio Type 2"}, 0);
  // "Cut High", index 1, is preselected here; loadSettings replaces it with the owner's
  // m_nCutMode.
  fill(m_cbCut, {"Cut Low", "Cut High", "Cut Low-High"}, 1);
  return TRUE;
}

int CDlgTriNmlSet::loadSettings() {
  if (m_pOwner) {
    m_bGrdNml = m_pOwner->m_bGrdNml;
    m_cbTriNml.SetCurSel(m_pOwner->m_nTriNmlMode);
    m_cbGradient.SetCurSel(m_pOwner->m_nGrdNmlMode);
    m_cbRatioType.SetCurSel(m_pOwner->m_nRatioType);
    m_cbCut.SetCurSel(m_pOwner->m_nCutMode);
    m_dRatio = m_pOwner->m_dRatio;
  }
  // The switch and ratio reach the controls only through this exchange, so it follows the copies
  // from the owner; the boxes were set directly above.
  UpdateData(FALSE);
  return 1;
}

bool CDlgTriNmlSet::takeGradient() {
  if (!UpdateData(TRUE)) return false;
  if (m_pOwner) {
    // With this switch on, polygonise computes gradient normals before cutting the cells; with it
    // off, it computes triangle normals from the finished vertices.
    m_pOwner->m_bGrdNml = m_bGrdNml;
    m_pOwner->m_dRatio = m_dRatio;
  }
  return true;
}

void CDlgTriNmlSet::repaint() {
  if (m_pParent) m_pParent->InvalidateRect(nullptr, TRUE);
}

void CDlgTriNmlSet::OnBnClickedApply() {
  if (takeGradient()) repaint();
}

void CDlgTriNmlSet::OnBnClickedUpdate() { loadSettings(); }

// The ratio goes over as well, since takeGradient moves both. No repaint is queued; polygonise
// reads the switch on its next call.
void CDlgTriNmlSet::OnBnClickedGrdNml() { takeGradient(); }

// This updates the dialog's members only: after typing 0.75 over 0.5 the owner keeps 0.5 until
// takeGradient runs.
void CDlgTriNmlSet::OnEnChangeRatio() { UpdateData(TRUE); }

void CDlgTriNmlSet::choose(CComboBox& box, int32_t CKSRNmlqv::*field) {
  CWaitCursor wait;
  // A refused ratio does not stop the selection from being stored, because the result is not
  // tested.
  UpdateData(TRUE);
  const int sel = box.GetCurSel();
  if (!m_pOwner || sel < 0 || box.GetCount() < 2) return;
  // The member pointer names the setting to change, so one routine serves all four boxes:
  // "Triangle 3" stores 2 in m_nTriNmlMode.
  m_pOwner->*field = sel;
  repaint();
}

void CDlgTriNmlSet::OnSelchangeGradient() { choose(m_cbGradient, &CKSRNmlqv::m_nGrdNmlMode); }

void CDlgTriNmlSet::OnSelchangeRatioType() { choose(m_cbRatioType, &CKSRNmlqv::m_nRatioType); }

void CDlgTriNmlSet::OnSelchangeCut() { choose(m_cbCut, &CKSRNmlqv::m_nCutMode); }

void CDlgTriNmlSet::OnSelchangeTriNml() { choose(m_cbTriNml, &CKSRNmlqv::m_nTriNmlMode); }

void CDlgTriNmlSet::OnOK() {
  // On a refused field the dialog stays open and the owner unchanged. The box selections need no
  // step here, as choose has already stored them.
  if (!takeGradient()) return;
  repaint();
  EndDialog(IDOK);
}
