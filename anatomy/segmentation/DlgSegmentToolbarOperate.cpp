// The "Operate" toolbar: cut and crop by marks in the shown slice or the whole volume.
#include "anatomy/segmentation/DlgSegmentToolbarOperate.h"

#include "afxui/DataExchange.h"
#include "afxui/MouseInput.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/DlgSegmentToolbarShared.h"
#include "anatomy/segmentation/StaticCanvas.h"

namespace {

using D = CDlgSegmentToolbarOperate;
using P = C3DPtB4Mark2D;

// Mark 3 has no removal call of its own in the table. Its rows pass this code to the general
// calls, with true for cut and false for crop.
constexpr unsigned short kMk3 = 0x3000;

// One button: id, caption, top, tip and its removal (2D ones take plane and slice).
struct Button {
  // Links the row to its control, its tip, its bitmap and the click that OnButton looks up.
  int id;
  const char* caption;
  // Dialog units within the 24 x 270 template. The last row starts at 251, so with a height of 16
  // it ends at 267.
  int x, y;
  const char* tip;
  // Null in the 3D rows; OnButton tells the two kinds apart by this pointer alone.
  int (*run2D)(P&, int plane, int slice);
  // Must be set whenever run2D is null, because OnButton then calls it without a further test.
  int (*run3D)(P&);
};

// The one table behind the template, the control binding, the tips and the clicks. Its row count
// must not exceed the 16 entries of m_buttons, which DoDataExchange fills by row index. A new row
// also needs an id within the message map's range and an entry in the bitmap list of OnInitDialog.
// The lambdas capture nothing, which is what lets them convert to plain function pointers.
const Button kButtons[] = {
    {D::IDC_2DCUT_MK1, "", 2, 0, "Cut pixels with Mark 1 in 2D image", [](P& p, int pl, int s) { return p.deleteMk1Pt2D(pl, s); }, nullptr},
    {D::IDC_2DCUT_MK2, "Mark1", 2, 17, "Cut pixels with Mark 2 in 2D image", [](P& p, int pl, int s) { return p.deleteMk2Pt2D(pl, s); }, nullptr},
    {D::IDC_2DCUT_MK3, "Mark3", 2, 34, "Cut pixels with Mark 3 in 2D image", [](P& p, int pl, int s) { return p.deleteMkMPt2D(kMk3, true, pl, s); }, nullptr},
    {D::IDC_2DCUT_MKS, "Mark2", 2, 51, "Cut pixels with Marks 1-3 in 2D image", [](P& p, int pl, int s) { return p.deleteMksPt2D(pl, s); }, nullptr},
    {D::IDC_2DCROP_MK1, "", 2, 68, "Crop pixels with Mark 1 in 2D image", [](P& p, int pl, int s) { return p.deleteNonMk1Pt2D(pl, s); }, nullptr},
    {D::IDC_2DCROP_MK2, "Mark1", 2, 84, "Crop pixels with Mark 2 in 2D image", [](P& p, int pl, int s) { return p.deleteNonMk2Pt2D(pl, s); }, nullptr},
    {D::IDC_2DCROP_MK3, "Mark3", 2, 102, "Crop pixels with Mark 3 in 2D image", [](P& p, int pl, int s) { return p.deleteMkMPt2D(kMk3, false, pl, s); }, nullptr},
    {D::IDC_2DCROP_MKS, "", 2, 120, "Crop pixels with Marks 1-3 in 2D image", [](P& p, int pl, int s) { return p.deleteNonMksPt2D(pl, s); }, nullptr},
    {D::IDC_3DCUT_MK1, "", 2, 136, "Cut voxels with Mark 1 in 3D image", nullptr, [](P& p) { return p.deleteMk1Pt3D(); }},
    {D::IDC_3DCUT_MK2, "Mark1", 2, 153, "Cut voxels with Mark 2 in 3D image", nullptr, [](P& p) { return p.deleteMk2Pt3D(); }},
    {D::IDC_3DCUT_MK3, "Mark3", 2, 170, "Cut voxels with Mark 3 in 3D image", nullptr, [](P& p) { return p.deleteMkedPt3D(kMk3, true); }},
    {D::IDC_3DCUT_MKS, "Mark2", 2, 185, "Cut voxels with Marks 1-3 in 3D image", nullptr, [](P& p) { return p.deleteMksPt3D(); }},
    {D::IDC_3DCROP_MK1, "", 2, 202, "Crop voxels with Mark 1 in 3D image", nullptr, [](P& p) { return p.deleteNonMk1Pt3D(); }},
    {D::IDC_3DCROP_MK2, "Mark1", 2, 218, "Crop voxels with Mark 2 in 3D image", nullptr, [](P& p) { return p.deleteNonMk2Pt3D(); }},
    {D::IDC_3DCROP_MK3, "Mark1", 2, 234, "Crop voxels with Mark 3 in 3D image", nullptr, [](P& p) { return p.deleteMkedPt3D(kMk3, false); }},
    {D::IDC_3DCROP_MKS, "", 2, 251, "Crop voxels with Marks 1-3 in 3D image", nullptr, [](P& p) { return p.deleteNonMksPt3D(); }},
};

afxui::DialogTemplate toolbarTemplate() {
  // Width and height are fixed here while the positions come from the table, so moving or adding
  // rows may call for a taller dialog.
  afxui::DialogTemplate t = segtoolbar::toolbarTemplate(D::IDD, "Operate", 24, 270);
  // Flat bitmap buttons: each shows its bitmap in place of its caption.
  segtoolbar::addButtons(t, kButtons, 20, 16, segtoolbar::kBitmapButtonStyle);
  return t;
}

const afxui::DialogTemplateRegistration registerTemplate(toolbarTemplate());
// Registered during static initialization under the same id as the template above, so the dialog
// can be made by number. The cast gives the lambda the common return type CDialog*.
const SegmentToolbarMaker registerMaker(D::IDD, [] { return static_cast<CDialog*>(new D); });

}  // namespace

// The range goes by number, not by table order: IDC_2DCUT_MK1 (2447) is the lowest id and
// IDC_2DCROP_MK3 (2463) the highest. It also covers 2451, which has no row; OnButton ignores such
// an id.
BEGIN_MESSAGE_MAP(CDlgSegmentToolbarOperate, CSegmentCanvasToolbar)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgSegmentToolbarOperate::IDC_2DCUT_MK1, CDlgSegmentToolbarOperate::IDC_2DCROP_MK3,
                   &CDlgSegmentToolbarOperate::OnButton)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CDlgSegmentToolbarOperate::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Row i is bound to m_buttons[i], so reordering the table reorders the array as well.
  for (size_t i = 0; i < std::size(kButtons); ++i) DDX_Control(pDX, kButtons[i].id, m_buttons[i]);
}

BOOL CDlgSegmentToolbarOperate::OnInitDialog() {
  CSegmentCanvasToolbar::OnInitDialog();
  addToolTips();
  using segtoolbar::Glyph, segtoolbar::kRed, segtoolbar::kBlue, segtoolbar::kGreen;
  // Comes after the base class's initialization, as the bitmaps are set on existing buttons. The
  // resources are given by name here, with 0 in the number field. The rows are matched by id, so
  // their order is free.
  segtoolbar::setButtonBitmaps(
      *this, {
              {IDC_2DCUT_MK1, "IDB_STMNT_TB04_2DCUT_RED", 0, Glyph::Cut, {kRed}},
              {IDC_2DCUT_MK2, "IDB_STMNT_TB04_2DCUT_BLUE", 0, Glyph::Cut, {kBlue}},
              {IDC_2DCUT_MK3, "IDB_STMNT_TB04_2DCUT_GREEN", 0, Glyph::Cut, {kGreen}},
              {IDC_2DCUT_MKS, "IDB_STMNT_TB04_2DCUT_BLUE_RED", 0, Glyph::Cut, {kRed, kBlue, kGreen}},
              {IDC_2DCROP_MK1, "IDB_STMNT_TB04_2DCROP_RED", 0, Glyph::Crop, {kRed}},
              {IDC_2DCROP_MK2, "IDB_STMNT_TB04_2DCROP_BLUE", 0, Glyph::Crop, {kBlue}},
              {IDC_2DCROP_MK3, "IDB_STMNT_TB04_2DCROP_GREEN", 0, Glyph::Crop, {kGreen}},
              {IDC_2DCROP_MKS, "IDB_STMNT_TB04_2DCROP_BLUE_RED", 0, Glyph::Crop, {kRed, kBlue, kGreen}},
              {IDC_3DCUT_MK1, "IDB_STMNT_TB04_3DCUT_RED", 0, Glyph::Cut, {kRed}},
              {IDC_3DCUT_MK2, "IDB_STMNT_TB04_3DCUT_BLUE", 0, Glyph::Cut, {kBlue}},
              {IDC_3DCUT_MK3, "IDB_STMNT_TB04_3DCUT_GREEN", 0, Glyph::Cut, {kGreen}},
              {IDC_3DCUT_MKS, "IDB_STMNT_TB04_3DCUT_BLUE_RED", 0, Glyph::Cut, {kRed, kBlue, kGreen}},
              {IDC_3DCROP_MK1, "IDB_STMNT_TB04_3DCROP_RED", 0, Glyph::Crop, {kRed}},
              {IDC_3DCROP_MK2, "IDB_STMNT_TB04_3DCROP_BLUE", 0, Glyph::Crop, {kBlue}},
              {IDC_3DCROP_MK3, "IDB_STMNT_TB04_3DCROP_GREEN", 0, Glyph::Crop, {kGreen}},
              {IDC_3DCROP_MKS, "IDB_STMNT_TB04_3DCROP_BLUE_RED", 0, Glyph::Crop, {kRed, kBlue, kGreen}}});
  return TRUE;
}

int CDlgSegmentToolbarOperate::addToolTips() {
  // Reads ids and texts from the button table, so a changed tip needs an edit only there.
  return addTableTips("Toolbar to segment core-tissue and around tisses by markingpixels for all slices", kButtons);
}

// Looks up the row, checks what its removal needs, keeps the undo copy, removes and redraws. For
// example 2456 (IDC_3DCUT_MK2) finds a row without run2D and ends in deleteMk2Pt3D, even with no
// canvas bound.
void CDlgSegmentToolbarOperate::OnButton(UINT id) {
  const Button* b = segtoolbar::rowOf(kButtons, id);
  if (b == nullptr || m_pPtSet == nullptr || volume() == nullptr) return;
  CStaticCanvas* c = canvas();
  // A slice removal needs the canvas for its plane and slice.
  if (b->run2D != nullptr && c == nullptr) return;
  // Placed after all the checks, so a click that can do nothing makes no copy, and before the
  // removal, so the copy holds the state to return to.
  if (!keepUndo()) return;
  if (b->run2D != nullptr)
    b->run2D(*m_pPtSet, c->m_plane, c->m_slice);
  else
    b->run3D(*m_pPtSet);
  // Runs whatever the removal returned; its result is not looked at.
  refreshCanvas();
}

void CDlgSegmentToolbarOperate::OnMouseMove(UINT flags, CPoint point) {
  // Done on mouse movement, so a toolbar left without its canvas goes away once the pointer moves
  // over it.
  hideWithoutCanvas();
  CDialog::OnMouseMove(flags, point);
}
