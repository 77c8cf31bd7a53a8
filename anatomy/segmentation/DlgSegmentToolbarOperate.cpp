// The "Operate" toolbar: cut and crop by marks in the shown slice or the whole volume.
#include "anatomy/segmentation/DlgSegmentToolbarOperate.h"

#include "afxui/DataExchange.h"
#include "afxui/MouseInput.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/StaticCanvas.h"

namespace {

using C = afxui::Control;
using D = CDlgSegmentToolbarOperate;
using P = C3DPtB4Mark2D;

constexpr unsigned short kMk3 = 0x3000;

// One button: id, caption, top, tip and its removal (2D ones take plane and slice).
struct Button {
  int id;
  const char* caption;
  int y;
  const char* tip;
  int (*run2D)(P&, int plane, int slice);
  int (*run3D)(P&);
};

const Button kButtons[] = {
    {D::IDC_2DCUT_MK1, "", 0, "Cut pixels with Mark 1 in 2D image", [](P& p, int pl, int s) { return p.deleteMk1Pt2D(pl, s); }, nullptr},
    {D::IDC_2DCUT_MK2, "Mark1", 17, "Cut pixels with Mark 2 in 2D image", [](P& p, int pl, int s) { return p.deleteMk2Pt2D(pl, s); }, nullptr},
    {D::IDC_2DCUT_MK3, "Mark3", 34, "Cut pixels with Mark 3 in 2D image", [](P& p, int pl, int s) { return p.deleteMkMPt2D(kMk3, true, pl, s); }, nullptr},
    {D::IDC_2DCUT_MKS, "Mark2", 51, "Cut pixels with Marks 1-3 in 2D image", [](P& p, int pl, int s) { return p.deleteMksPt2D(pl, s); }, nullptr},
    {D::IDC_2DCROP_MK1, "", 68, "Crop pixels with Mark 1 in 2D image", [](P& p, int pl, int s) { return p.deleteNonMk1Pt2D(pl, s); }, nullptr},
    {D::IDC_2DCROP_MK2, "Mark1", 84, "Crop pixels with Mark 2 in 2D image", [](P& p, int pl, int s) { return p.deleteNonMk2Pt2D(pl, s); }, nullptr},
    {D::IDC_2DCROP_MK3, "Mark3", 102, "Crop pixels with Mark 3 in 2D image", [](P& p, int pl, int s) { return p.deleteMkMPt2D(kMk3, false, pl, s); }, nullptr},
    {D::IDC_2DCROP_MKS, "", 120, "Crop pixels with Marks 1-3 in 2D image", [](P& p, int pl, int s) { return p.deleteNonMksPt2D(pl, s); }, nullptr},
    {D::IDC_3DCUT_MK1, "", 136, "Cut voxels with Mark 1 in 3D image", nullptr, [](P& p) { return p.deleteMk1Pt3D(); }},
    {D::IDC_3DCUT_MK2, "Mark1", 153, "Cut voxels with Mark 2 in 3D image", nullptr, [](P& p) { return p.deleteMk2Pt3D(); }},
    {D::IDC_3DCUT_MK3, "Mark3", 170, "Cut voxels with Mark 3 in 3D image", nullptr, [](P& p) { return p.deleteMkedPt3D(kMk3, true); }},
    {D::IDC_3DCUT_MKS, "Mark2", 185, "Cut voxels with Marks 1-3 in 3D image", nullptr, [](P& p) { return p.deleteMksPt3D(); }},
    {D::IDC_3DCROP_MK1, "", 202, "Crop voxels with Mark 1 in 3D image", nullptr, [](P& p) { return p.deleteNonMk1Pt3D(); }},
    {D::IDC_3DCROP_MK2, "Mark1", 218, "Crop voxels with Mark 2 in 3D image", nullptr, [](P& p) { return p.deleteNonMk2Pt3D(); }},
    {D::IDC_3DCROP_MK3, "Mark1", 234, "Crop voxels with Mark 3 in 3D image", nullptr, [](P& p) { return p.deleteMkedPt3D(kMk3, false); }},
    {D::IDC_3DCROP_MKS, "", 251, "Crop voxels with Marks 1-3 in 3D image", nullptr, [](P& p) { return p.deleteNonMksPt3D(); }},
};

const Button* buttonOf(UINT id) {
  for (const Button& b : kButtons)
    if (static_cast<UINT>(b.id) == id) return &b;
  return nullptr;
}

afxui::DialogTemplate toolbarTemplate() {
  afxui::DialogTemplate t{
      .id = D::IDD,
      .caption = "Operate",
      .cx = 24,
      .cy = 270,
      .fontName = "MS Sans Serif",
      .fontSize = 8,
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {},
      .exStyle = WS_EX_TOOLWINDOW,
  };
  for (const Button& b : kButtons) t.controls.push_back({b.id, C::PushButton, b.caption, 2, b.y, 20, 16, WS_TABSTOP});
  return t;
}

const afxui::DialogTemplateRegistration registerTemplate(toolbarTemplate());
const SegmentToolbarMaker registerMaker(D::IDD, [] { return static_cast<CDialog*>(new D); });

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSegmentToolbarOperate, CSegmentCanvasToolbar)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgSegmentToolbarOperate::IDC_2DCUT_MK1, CDlgSegmentToolbarOperate::IDC_2DCROP_MK3,
                   &CDlgSegmentToolbarOperate::OnButton)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CDlgSegmentToolbarOperate::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (size_t i = 0; i < std::size(kButtons); ++i) DDX_Control(pDX, kButtons[i].id, m_buttons[i]);
}

BOOL CDlgSegmentToolbarOperate::OnInitDialog() {
  CSegmentCanvasToolbar::OnInitDialog();
  addToolTips();
  return TRUE;
}

int CDlgSegmentToolbarOperate::addToolTips() {
  m_toolTip.Create(this);
  if (m_toolTip.GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr) return 0;
  m_toolTip.AddTool(this, "Toolbar to segment core-tissue and around tisses by markingpixels for all slices");
  for (const Button& b : kButtons)
    if (CWnd* w = GetDlgItem(b.id)) m_toolTip.AddTool(w, b.tip);
  m_toolTip.Activate(TRUE);
  return 1;
}

void CDlgSegmentToolbarOperate::OnButton(UINT id) {
  const Button* b = buttonOf(id);
  if (b == nullptr || m_pPtSet == nullptr || volume() == nullptr) return;
  CStaticCanvas* c = canvas();
  // A slice removal needs the canvas for its plane and slice.
  if (b->run2D != nullptr && c == nullptr) return;
  if (!keepUndo()) return;
  if (b->run2D != nullptr)
    b->run2D(*m_pPtSet, c->m_plane, c->m_slice);
  else
    b->run3D(*m_pPtSet);
  refreshCanvas();
}

void CDlgSegmentToolbarOperate::OnMouseMove(UINT flags, CPoint point) {
  hideWithoutCanvas();
  CDialog::OnMouseMove(flags, point);
}
