// The "Channel" toolbar: mark erasing in the shown slice or the whole volume, and the undo.
#include "anatomy/segmentation/DlgSegmentToolbarChannel.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/MouseInput.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/DlgSegmentToolbarShared.h"
#include "anatomy/segmentation/StaticCanvas.h"

namespace {

using D = CDlgSegmentToolbarChannel;

// One button: id, caption, top and tip; the erasing ones with their mark (0: all marks) and
// whether they work in the shown slice.
struct Button {
  int id;
  const char* caption;
  int x, y;
  const char* tip;
  // Mark k is stored as k << 12, so mark 3 is 0x3000, the same bits as marks 1 and 2 together;
  // compare the whole value instead of testing single bits.
  unsigned short mark;
  // Also false for Redo and Normal, which OnErase() turns away before it reads this field.
  bool slice;
};

const Button kButtons[] = {
    {D::IDC_REDO, "Redo", 2, 0, "Redo, return to previous images", 0, false},
    {D::IDC_NORMAL, "Normal", 2, 20, "Set segmentation mode to selection", 0, false},
    {D::IDC_2D_CLEAN_MK1, "Clean 2D Red", 2, 40, "Erase Mark 1 in 2D image", 0x1000, true},
    {D::IDC_2D_CLEAN_MK2, "Mark1", 2, 60, "Erase Mark 2 in 2D image", 0x2000, true},
    {D::IDC_2D_CLEAN_MK3, "Mark3", 2, 80, "Erase Mark 3 in 2D image", 0x3000, true},
    {D::IDC_2D_CLEAN_ALL, "Mark2", 2, 100, "Erase Marks 1-3 in 2D image", 0, true},
    {D::IDC_3D_CLEAN_MK1, "Clean 3D Red", 2, 120, "Erase voxels with Mark 1 in 3D image", 0x1000, false},
    {D::IDC_3D_CLEAN_MK2, "Mark1", 2, 140, "Erase voxels with Mark 2 in 3D image", 0x2000, false},
    {D::IDC_3D_CLEAN_MK3, "Mark3", 2, 160, "Erase voxels with Mark 3 in 3D image", 0x3000, false},
    {D::IDC_3D_CLEAN_ALL, "Mark3", 2, 180, "Erase voxels with Marks 1-3 in 3D image", 0, false},
};

afxui::DialogTemplate toolbarTemplate() {
  // The size follows from the table: the last row starts at 180 and is 20 high, so it ends at 200
  // of 204, and the width 2 + 25 = 27 fits in 29. Another row below needs a taller dialog.
  afxui::DialogTemplate t = segtoolbar::toolbarTemplate(D::IDD, "Channel", 29, 204);
  // Flat bitmap buttons: each shows its bitmap in place of its caption.
  segtoolbar::addButtons(t, kButtons, 25, 20, segtoolbar::kBitmapButtonStyle);
  return t;
}

// Built during static initialisation, when toolbarTemplate() reads kButtons, so the table stays
// above this line.
const afxui::DialogTemplateRegistration registerTemplate(toolbarTemplate());
const SegmentToolbarMaker registerMaker(D::IDD, [] { return static_cast<CDialog*>(new D); });

}  // namespace

// The erase buttons are routed by numeric id range, so a new control id placed between the two
// ends also reaches OnErase(), which ignores ids without a table row.
BEGIN_MESSAGE_MAP(CDlgSegmentToolbarChannel, CSegmentCanvasToolbar)
  ON_BN_CLICKED(CDlgSegmentToolbarChannel::IDC_REDO, &CDlgSegmentToolbarChannel::OnRedo)
  ON_BN_CLICKED(CDlgSegmentToolbarChannel::IDC_NORMAL, &CDlgSegmentToolbarChannel::OnNormal)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgSegmentToolbarChannel::IDC_2D_CLEAN_MK1, CDlgSegmentToolbarChannel::IDC_3D_CLEAN_ALL,
                   &CDlgSegmentToolbarChannel::OnErase)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CDlgSegmentToolbarChannel::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Button i of the array belongs to row i of kButtons, so reordering rows moves the members too,
  // and m_buttons must hold at least as many elements as the table has rows.
  for (size_t i = 0; i < std::size(kButtons); ++i) DDX_Control(pDX, kButtons[i].id, m_buttons[i]);
}

BOOL CDlgSegmentToolbarChannel::OnInitDialog() {
  CSegmentCanvasToolbar::OnInitDialog();
  addToolTips();
  using segtoolbar::Glyph, segtoolbar::kRed, segtoolbar::kBlue, segtoolbar::kGreen;
  // The colours repeat the mark column of kButtons: 0x1000 red, 0x2000 blue, 0x3000 green, and all
  // three where the mark is 0. Change both together.
  segtoolbar::setButtonBitmaps(
      *this, {{IDC_REDO, "IDB_STMNT_TB06_UNDO", 0, Glyph::Undo, {}},
              {IDC_NORMAL, "IDB_STMNT_TB06_NORMAL", 0, Glyph::Pointer, {}},
              {IDC_2D_CLEAN_MK1, "IDB_STMNT_TB06_2D_CLEAN_RED", 0, Glyph::Erase, {kRed}},
              {IDC_2D_CLEAN_MK2, "IDB_STMNT_TB06_2D_CLEAN_BLUE", 0, Glyph::Erase, {kBlue}},
              {IDC_2D_CLEAN_MK3, "IDB_STMNT_TB06_2D_CLEAN_GREEN", 0, Glyph::Erase, {kGreen}},
              {IDC_2D_CLEAN_ALL, "IDB_STMNT_TB06_2D_CLEAN_ALL", 0, Glyph::Erase, {kRed, kBlue, kGreen}},
              {IDC_3D_CLEAN_MK1, "IDB_STMNT_TB06_3D_CLEAN_RED", 0, Glyph::Erase, {kRed}},
              {IDC_3D_CLEAN_MK2, "IDB_STMNT_TB06_3D_CLEAN_BLUE", 0, Glyph::Erase, {kBlue}},
              {IDC_3D_CLEAN_MK3, "IDB_STMNT_TB06_3D_CLEAN_GREEN", 0, Glyph::Erase, {kGreen}},
              {IDC_3D_CLEAN_ALL, "IDB_STMNT_TB06_3D_CLEAN_ALL", 0, Glyph::Erase, {kRed, kBlue, kGreen}}});
  return TRUE;
}

int CDlgSegmentToolbarChannel::addToolTips() {
  return addTableTips("Toolbar to segment core-tissue and around tisses by markingpixels for all slices", kButtons);
}

// The table row alone decides what is erased: the 2D button with mark 0x2000 calls
// cleanMkm_2D(0x2000, slice, plane), while its 3D counterpart calls cleanMkm_3D(0x2000). The undo
// copy has to be taken before any of these calls, as it must hold the marks being removed.
void CDlgSegmentToolbarChannel::OnErase(UINT id) {
  const Button* b = segtoolbar::rowOf(kButtons, id);
  if (b == nullptr || id == IDC_REDO || id == IDC_NORMAL) return;
  CWaitCursor wait;
  CStaticCanvas* c = canvas();
  if (m_pPtSet == nullptr || c == nullptr) return;
  applyAndFocusCanvas();
  // An erase without its undo copy would not be undoable: it is refused.
  if (volume() == nullptr || !keepUndo()) return;
  if (b->slice) {
    // Mark 0 stands for all marks and so takes a separate call; with a plane of 13, for example,
    // that call is skipped and only the redraw follows.
    if (b->mark != 0)
      m_pPtSet->cleanMkm_2D(b->mark, c->m_slice, c->m_plane);
    else if (c->m_plane >= 10 && c->m_plane <= 12)
      m_pPtSet->cleanAllMks_2D(c->m_slice, c->m_plane);
  } else if (b->mark != 0) {
    m_pPtSet->cleanMkm_3D(b->mark);
  } else {
    m_pPtSet->cleanAllMks_3D();
  }
  refreshCanvas();
  showValues();
}

void CDlgSegmentToolbarChannel::OnRedo() {
  CAnaDataqv* v = volume();
  if (v == nullptr) return;
  v->_11getUdAnaDataLast();
  // The canvas gets this toolbar's point set before the redraw, so it draws the set whose volume
  // was just asked for its last undo copy.
  if (CStaticCanvas* c = canvas()) c->m_pPtSet = m_pPtSet;
  refreshCanvas();
  showValues();
}

void CDlgSegmentToolbarChannel::OnNormal() {
  // The tool code lives outside the toolbar and is written through the pointer; without one the
  // click does nothing.
  if (m_pTool != nullptr) *m_pTool = 1;
}

void CDlgSegmentToolbarChannel::OnMouseMove(UINT flags, CPoint point) {
  // Checked on mouse moves over the dialog itself, so a toolbar whose canvas has gone stays up
  // until the pointer next crosses it.
  hideWithoutCanvas();
  CDialog::OnMouseMove(flags, point);
}
