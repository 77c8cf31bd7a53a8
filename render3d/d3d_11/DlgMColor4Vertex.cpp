// The colour-source editor: its template, the four lists written into the record as they
// change, and the use-vertex-colour switch on "Apply" and OK.
#include "render3d/d3d_11/DlgMColor4Vertex.h"

#include "render3d/d3d_11/MOutputMerg.h"

namespace {

using afxui::Control;

// Lets the user pick where each of four material colours comes from and writes the choice into the
// record at m_pColorSrc. A list change goes straight into the record through OnSelchangeSource(),
// while the check box waits for applyControls(), run by Apply and OK. Both paths end in an erasing
// redraw. The control ids, m_cbSource and sourceField() share one order, diffuse, ambient,
// specular, emissive, and the code relies on a list index meaning the same colour in all three.
const afxui::DialogTemplateRegistration registerMColor4Vertex({
    .id = IDD_DLG_MCOLOR4VERTEX,
    .caption = "Set Color Source for Each Vertex ",
    .cx = 173,
    .cy = 153,
    .controls = {
        {IDC_STATIC, Control::Text, "Diffuse Source", 7, 9, 60, 8},
        {IDC_MC4V_DIFFUSE_SOURCE, Control::DropDownList, "", 70, 7, 96, 60, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Ambient Source", 7, 27, 60, 8},
        {IDC_MC4V_AMBIENT_SOURCE, Control::DropDownList, "", 70, 25, 96, 60, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Specular Source", 7, 45, 60, 8},
        {IDC_MC4V_SPECULAR_SOURCE, Control::DropDownList, "", 70, 43, 96, 60, WS_VSCROLL | WS_TABSTOP},
        {IDC_STATIC, Control::Text, "Emissive Source", 7, 63, 60, 8},
        {IDC_MC4V_EMISSIVE_SOURCE, Control::DropDownList, "", 70, 61, 96, 60, WS_VSCROLL | WS_TABSTOP},
        {IDC_MC4V_USE_VERTEX_COLOR, Control::CheckBox, "Use Vertex Color", 7, 84, 80, 10, WS_TABSTOP},
        {IDC_MC4V_BUFFER_COLORS, Control::Text, "Buffer Colors: unknown", 7, 102, 159, 8},
        {IDC_MC4V_APPLY, Control::PushButton, "Apply", 7, 132, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 61, 132, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 116, 132, 50, 14, WS_TABSTOP},
    }});

constexpr int kSourceIds[4] = {IDC_MC4V_DIFFUSE_SOURCE, IDC_MC4V_AMBIENT_SOURCE, IDC_MC4V_SPECULAR_SOURCE,
                               IDC_MC4V_EMISSIVE_SOURCE};
// The position of a name is the value stored in the record: "Material" is 0 and "Mix MatVtx" is 3.
// Reordering the names would change what a pick means.
const char* const kSourceNames[] = {"Material", "Vd Color 1", "Vs Color 2", "Mix MatVtx"};

// The record field of each list, in the lists' order.
int32_t* sourceField(CB4COLORSRC_OUTMERGE& r, int list) {
  // The index is not checked, so callers must pass 0 to 3. The result points into r and is valid
  // no longer than r.
  int32_t* fields[4] = {&r.nColorSrcDiffuse, &r.nColorSrcAmbient, &r.nColorSrcSpecular, &r.nColorSrcEmissive};
  return fields[list];
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMColor4Vertex, CDialog)

BEGIN_MESSAGE_MAP(CDlgMColor4Vertex, CDialog)
  ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_MC4V_DIFFUSE_SOURCE, IDC_MC4V_EMISSIVE_SOURCE,
                   &CDlgMColor4Vertex::OnSelchangeSource)
  ON_BN_CLICKED(IDC_MC4V_APPLY, &CDlgMColor4Vertex::OnApply)
END_MESSAGE_MAP()

CDlgMColor4Vertex::CDlgMColor4Vertex(CWnd* parent) : CDialog(IDD, parent), m_strLabel("Buffer Colors: unknown") {}

CDlgMColor4Vertex::~CDlgMColor4Vertex() = default;

void CDlgMColor4Vertex::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < 4; ++i) DDX_Control(pDX, kSourceIds[i], m_cbSource[i]);
  DDX_Check(pDX, IDC_MC4V_USE_VERTEX_COLOR, m_bUseVtxColor);
}

BOOL CDlgMColor4Vertex::OnInitDialog() {
  CDialog::OnInitDialog();
  for (CComboBox& box : m_cbSource) {
    for (const char* name : kSourceNames) box.AddString(CString(name));
  }
  // Has to follow the filling of the lists, because a selection can be set only on entries that
  // exist.
  resetControls();
  return TRUE;
}

void CDlgMColor4Vertex::setVtxColorCount(unsigned long count) {
  // The label follows the value like two flags, 1 for diffuse and 2 for specular, so 3 names both
  // colours.
  static const char* const kLabels[] = {"No color", "Color 1-diffuse", "Color 2-specular",
                                        "Colors 1-diffuse 2-Specular"};
  m_nVtxColorCount = count;
  // The text is only stored here; an open dialog shows it at the next resetControls().
  m_strLabel = count < 4 ? kLabels[count] : "FVF error";
}

void CDlgMColor4Vertex::resetControls() {
  if (m_pColorSrc) {
    m_bUseVtxColor = m_pColorSrc->nUseColorVtx;
    for (int i = 0; i < 4; ++i) m_cbSource[i].SetCurSel(*sourceField(*m_pColorSrc, i));
  }
  // The label is not part of DoDataExchange(), so it is set directly and UpdateData() below does
  // not touch it.
  SetDlgItemText(IDC_MC4V_BUFFER_COLORS, m_strLabel);
  UpdateData(FALSE);
}

BOOL CDlgMColor4Vertex::applyControls() {
  if (!UpdateData(TRUE)) return FALSE;
  // The four sources need no store here, since OnSelchangeSource() wrote them when they were
  // picked.
  if (m_pColorSrc) m_pColorSrc->nUseColorVtx = m_bUseVtxColor;
  redrawErased();
  return TRUE;
}

void CDlgMColor4Vertex::redrawErased() {
  if (m_pWndRedraw) m_pWndRedraw->InvalidateRect(nullptr, TRUE);
}

void CDlgMColor4Vertex::OnSelchangeSource(UINT id) {
  // The ids are consecutive, so the distance from the first one is the list index: 4049 - 4047 =
  // 2, the specular list and nColorSrcSpecular.
  const int list = static_cast<int>(id) - IDC_MC4V_DIFFUSE_SOURCE;
  CComboBox& box = m_cbSource[list];
  const int sel = box.GetCurSel();
  // An empty list or a missing selection gives no valid source value, so the record keeps its old
  // one.
  if (!m_pColorSrc || box.GetCount() <= 0 || sel < 0) return;
  *sourceField(*m_pColorSrc, list) = sel;
  redrawErased();
}

void CDlgMColor4Vertex::OnOK() {
  if (applyControls()) EndDialog(IDOK);
}

void CDlgMColor4Vertex::OnApply() { applyControls(); }
