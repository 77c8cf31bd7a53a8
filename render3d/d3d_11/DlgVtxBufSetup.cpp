// The vertex-buffer dialog: a new vertex type frees the buffer's vertices (their layout no
// longer fits); the usage value (the int after the stride) and the polygon ratio are stored as
// chosen.
#include "render3d/d3d_11/DlgVtxBufSetup.h"

#include "afxui/DataExchange.h"
#include "render3d/d3d_11/MVB.h"

using afxui::Control;
using D = CDlgVtxBufSetup;

namespace {

// Registered during static initialisation. The height of 60 on the two drop-down lists includes
// the opened list, not just the closed box.
const afxui::DialogTemplateRegistration registerVtxBufSetup({
    .id = IDD_DLG_VTX_BUF_SETUP,
    .caption = "Setup Vertex Buffer",
    .cx = 173,
    .cy = 129,
    .controls = {
        {D::IDC_VERTEX_TYPE, Control::DropDownList, "", 7, 7, 90, 60, WS_VSCROLL | WS_TABSTOP},
        {D::IDC_USAGE, Control::DropDownList, "", 7, 27, 90, 60, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Polygon Ratio", 7, 51, 50, 8},
        {D::IDC_POLYGON_RATIO, Control::Edit, "", 60, 48, 37, 13, ES_AUTOHSCROLL},
        {D::IDC_APPLY, Control::PushButton, "Apply", 110, 7, 56, 14},
        {D::IDC_UPDATE, Control::PushButton, "Update", 110, 27, 56, 14},
        {D::IDC_MATERIAL, Control::PushButton, "Material", 110, 47, 56, 14, WS_DISABLED},
        {IDOK, Control::DefPushButton, "OK", 7, 108, 56, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 110, 108, 56, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgVtxBufSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgVtxBufSetup, CDialog)
  ON_CBN_SELCHANGE(D::IDC_VERTEX_TYPE, &D::OnSelchangeVertexType)
  ON_CBN_SELCHANGE(D::IDC_USAGE, &D::OnSelchangeUsage)
  ON_BN_CLICKED(D::IDC_APPLY, &D::OnBnClickedApply)
  ON_BN_CLICKED(D::IDC_MATERIAL, &D::OnBnClickedApply)
  ON_BN_CLICKED(D::IDC_UPDATE, &D::OnBnClickedUpdate)
END_MESSAGE_MAP()

CDlgVtxBufSetup::CDlgVtxBufSetup(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgVtxBufSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Attaches the combo members to their windows; the list filling in OnInitDialog depends on it,
  // so the base OnInitDialog has to run first there.
  DDX_Control(pDX, IDC_VERTEX_TYPE, m_cbVertexType);
  DDX_Control(pDX, IDC_USAGE, m_cbUsage);
  DDX_Text(pDX, IDC_POLYGON_RATIO, m_nPolygonRatio);
  // Has to follow the DDX_Text of the same field directly, as the check refers to the edit
  // exchanged last. A ratio of 0 or 7 makes UpdateData(TRUE) fail.
  DDV_MinMaxInt(pDX, m_nPolygonRatio, 1, 6);
}

BOOL CDlgVtxBufSetup::OnInitDialog() {
  CDialog::OnInitDialog();
  // The list index is the stored value in both combos: "FVF_PNCs" is vertex type 2, and "Dynamic"
  // is usage 2, in the order of D3D11_USAGE. Reordering the texts or inserting one would change
  // what existing buffers mean.
  for (const char* text : {"FVF_PN  ", "FVF_PNCd", "FVF_PNCs", "FVF_PNCds"}) m_cbVertexType.AddString(text);
  for (const char* text : {"Default", "Immutable", "Dynamic", "Staging"}) m_cbUsage.AddString(text);
  m_cbVertexType.SetCurSel(m_pVB ? m_pVB->m_nVtxType : 1);
  m_cbUsage.SetCurSel(m_pVB ? m_pVB->m_nReserved : 0);
  UpdateData(FALSE);
  return TRUE;
}

int CDlgVtxBufSetup::resetControls() {
  if (!m_pVB) return 0;
  // A count beyond the edit's range shows as out of range, not as a wrapped number.
  const int64_t perCell = m_pVB->m_nVtxPerCell;
  // A count of 5000000000 shows as 2147483647, where a plain cast would give 705032704. Such a
  // value is outside 1..6, so it cannot be applied back by accident.
  m_nPolygonRatio = perCell > 0x7FFFFFFF ? 0x7FFFFFFF : perCell < -0x7FFFFFFF ? -0x7FFFFFFF : static_cast<int>(perCell);
  m_cbVertexType.SetCurSel(m_pVB->m_nVtxType);
  m_cbUsage.SetCurSel(m_pVB->m_nReserved);
  UpdateData(FALSE);
  return 1;
}

// Writes the ratio alone; vertex type and usage are already stored by their selection handlers
// when the user picks them. A refused ratio leaves the buffer's count as it was.
int CDlgVtxBufSetup::applyControls() {
  if (!m_pVB || !UpdateData(TRUE)) return 0;
  m_pVB->m_nVtxPerCell = m_nPolygonRatio;
  return 1;
}

void CDlgVtxBufSetup::redraw() {
  if (m_pWnd) m_pWnd->InvalidateRect(nullptr, TRUE);
}

void CDlgVtxBufSetup::OnSelchangeVertexType() {
  // GetCurSel gives -1 when nothing is selected, and that must not reach the buffer as a type.
  if (!m_pVB || m_cbVertexType.GetCount() < 2 || m_cbVertexType.GetCurSel() < 0) return;
  UpdateData(TRUE);
  const int type = m_cbVertexType.GetCurSel();
  // Compared and released before the new type is stored, so releaseMVB still sees the old type.
  // Picking the current type again keeps the vertices.
  if (type != m_pVB->m_nVtxType) m_pVB->releaseMVB();
  m_pVB->m_nVtxType = type;
  redraw();
}

// Takes effect on selection without "Apply", and leaves the existing vertices in place.
void CDlgVtxBufSetup::OnSelchangeUsage() {
  if (!m_pVB || m_cbUsage.GetCount() < 2 || m_cbUsage.GetCurSel() < 0) return;
  m_pVB->m_nReserved = m_cbUsage.GetCurSel();
  redraw();
}

// Serves both "Apply" and "Material". A refused ratio changes nothing, and no redraw is requested
// here.
void CDlgVtxBufSetup::OnBnClickedApply() { applyControls(); }

void CDlgVtxBufSetup::OnBnClickedUpdate() { resetControls(); }

void CDlgVtxBufSetup::OnOK() {
  // Keeps the dialog open while the ratio is refused; without a buffer there is nothing to store
  // and it closes.
  if (m_pVB && !applyControls()) return;
  EndDialog(IDOK);
}
