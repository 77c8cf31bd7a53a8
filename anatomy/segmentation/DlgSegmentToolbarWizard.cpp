// The "Wizard" toolbar: its template, its parameters and the five whole-volume operations.
#include "anatomy/segmentation/DlgSegmentToolbarWizard.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/MouseInput.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/DlgSegmentToolbarShared.h"
#include "anatomy/segmentation/StaticCanvas.h"

#include <functional>

namespace {

using C = afxui::Control;
using D = CDlgSegmentToolbarWizard;

// Runs five operations on the volume with parameters typed into the toolbar: dilate, erode, shell,
// hole and edge. A click takes the edits and keeps one undo copy, then calls the point set and
// refreshes; dilate, erode and shell share that path in runOnVolume. Hole is different: its first
// click chooses the canvas tool, after which presses and moves on the canvas reach
// eraseHoleAtCanvasPt through gestures registered in OnInitDialog. The last voxel found there
// stays in m_holeX, m_holeY and m_holeZ, and a further click on the button erodes at it again.
constexpr DWORD kEdit = ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

afxui::DialogTemplate toolbarTemplate() {
  afxui::DialogTemplate t{
      .id = D::IDD,
      .caption = "Wizard",
      .cx = 40,
      .cy = 331,
      .fontName = "MS Sans Serif",
      .fontSize = 8,
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {},
      .exStyle = WS_EX_TOOLWINDOW,
  };
  // From top to bottom: each edit under its label, the buttons between the groups.
  struct Row {
    int id;
    bool button;
    const char* text;
  };
  // The order here is the order on screen, since y grows row by row.
  const Row rows[] = {
      {D::IDC_LIMIT_D, false, "LimitD"}, {D::IDC_RANGE_D, false, "RangeD"},   {D::IDC_DILATE, true, "Dilate"},
      {D::IDC_LIMIT_E, false, "LimitE"}, {D::IDC_RANGE_E, false, "RangeE"},   {D::IDC_ERODE, true, "Erode"},
      {D::IDC_LIMIT_S, false, "LimitS"}, {D::IDC_RANGE_S, false, "RangeS"},   {D::IDC_LAYER_S, false, "LayerS"},
      {D::IDC_SHELL, true, "Shell"},     {D::IDC_LIMIT_H, false, "LimitH"},   {D::IDC_RANGE_H, false, "RangeH"},
      {D::IDC_RADIUS_H, false, "RadiusH"}, {D::IDC_HOLE, true, "Hole"},       {D::IDC_GRADIENT_B, false, "GradientB"},
      {D::IDC_EDGE, true, "Edge"},
  };
  // Holds the top of the next row. LimitD has its label at 3 and its edit at 11, RangeD starts at
  // 24, Dilate at 45 and LimitE at 64; eleven edits and five buttons end at 3 + 231 + 95 = 329,
  // inside the height of 331.
  int y = 3;
  for (const Row& r : rows) {
    if (r.button) {
      // Flat bitmap buttons: each shows its bitmap in place of its caption.
      t.controls.push_back({r.id, C::PushButton, r.text, 4, y, 32, 16, segtoolbar::kBitmapButtonStyle | WS_TABSTOP});
      y += 19;
    } else {
      t.controls.push_back({IDC_STATIC, C::CenteredText, r.text, 1, y, 38, 8});
      t.controls.push_back({r.id, C::Edit, "", 4, y + 8, 32, 11, kEdit});
      y += 21;
    }
  }
  return t;
}

const afxui::DialogTemplateRegistration registerTemplate(toolbarTemplate());
const SegmentToolbarMaker registerMaker(D::IDD, [] { return static_cast<CDialog*>(new CDlgSegmentToolbarWizard); });

struct Tip {
  int id;
  const char* text;
};
constexpr Tip kTips[] = {
    {D::IDC_LIMIT_D, "Limited value or threshold for dilating the marked voxels (Mark1)"},
    {D::IDC_RANGE_D, "Range for dilating marked voxels (Mark1)"},
    {D::IDC_DILATE, "Dilate or expand brighter marked voxels or point (Mark1, red)"},
    {D::IDC_LIMIT_E, "Limited value or threshold for eroding marked voxels (Mark1)"},
    {D::IDC_RANGE_E, "Range for eroding marked voxels (Mark1)"},
    {D::IDC_ERODE, "Erode or selectively erase voxels around core brighter voxels (Mark1)"},
    {D::IDC_LIMIT_H, "Limited value or threshold for washing voxels around hole-voxels (Mark1)"},
    {D::IDC_RANGE_H, "Range for washing voxels around hole-voxels (Mark1)"},
    {D::IDC_RADIUS_H, "Radius for washing hole-voxels (Mark1)"},
    {D::IDC_HOLE, "Wash voxels within hole voxels (Mark1) to make a hole bigger to separate two tissues"},
    {D::IDC_GRADIENT_B, "Gradient or hight for finding the edge or border between two groups of tissues"},
    {D::IDC_EDGE, "Find edge voxels between two groups of tieeuse"},
};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSegmentToolbarWizard, CDialog)

BEGIN_MESSAGE_MAP(CDlgSegmentToolbarWizard, CDialog)
  ON_BN_CLICKED(CDlgSegmentToolbarWizard::IDC_DILATE, &CDlgSegmentToolbarWizard::OnDilate)
  ON_BN_CLICKED(CDlgSegmentToolbarWizard::IDC_ERODE, &CDlgSegmentToolbarWizard::OnErode)
  ON_BN_CLICKED(CDlgSegmentToolbarWizard::IDC_SHELL, &CDlgSegmentToolbarWizard::OnShell)
  ON_BN_CLICKED(CDlgSegmentToolbarWizard::IDC_HOLE, &CDlgSegmentToolbarWizard::OnHole)
  ON_BN_CLICKED(CDlgSegmentToolbarWizard::IDC_EDGE, &CDlgSegmentToolbarWizard::OnEdge)
  ON_EN_CHANGE(CDlgSegmentToolbarWizard::IDC_RANGE_S, &CDlgSegmentToolbarWizard::OnChangeRangeS)
  ON_EN_CHANGE(CDlgSegmentToolbarWizard::IDC_LIMIT_D, &CDlgSegmentToolbarWizard::OnChangeEdit)
  ON_EN_CHANGE(CDlgSegmentToolbarWizard::IDC_RANGE_D, &CDlgSegmentToolbarWizard::OnChangeEdit)
  ON_EN_CHANGE(CDlgSegmentToolbarWizard::IDC_LIMIT_E, &CDlgSegmentToolbarWizard::OnChangeEdit)
  ON_EN_CHANGE(CDlgSegmentToolbarWizard::IDC_RANGE_E, &CDlgSegmentToolbarWizard::OnChangeEdit)
  ON_EN_CHANGE(CDlgSegmentToolbarWizard::IDC_LIMIT_S, &CDlgSegmentToolbarWizard::OnChangeEdit)
  ON_EN_CHANGE(CDlgSegmentToolbarWizard::IDC_LAYER_S, &CDlgSegmentToolbarWizard::OnChangeEdit)
  ON_EN_CHANGE(CDlgSegmentToolbarWizard::IDC_LIMIT_H, &CDlgSegmentToolbarWizard::OnChangeEdit)
  ON_EN_CHANGE(CDlgSegmentToolbarWizard::IDC_RANGE_H, &CDlgSegmentToolbarWizard::OnChangeEdit)
  ON_EN_CHANGE(CDlgSegmentToolbarWizard::IDC_RADIUS_H, &CDlgSegmentToolbarWizard::OnChangeEdit)
  ON_EN_CHANGE(CDlgSegmentToolbarWizard::IDC_GRADIENT_B, &CDlgSegmentToolbarWizard::OnChangeEdit)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CDlgSegmentToolbarWizard::~CDlgSegmentToolbarWizard() {
  // The flag is set at the end of OnInitDialog, so a toolbar whose window was never made leaves
  // the shared gesture table alone. Otherwise both entries must go, because their lambdas hold
  // this.
  if (!m_bRegistered) return;
  CSegmentToolbarLink::setGesture(kToolHole, CSegmentToolbarLink::kDown, {});
  CSegmentToolbarLink::setGesture(kToolHole, CSegmentToolbarLink::kMove, {});
}

void CDlgSegmentToolbarWizard::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_EDGE, m_btnEdge);
  DDX_Control(pDX, IDC_SHELL, m_btnShell);
  DDX_Control(pDX, IDC_HOLE, m_btnHole);
  DDX_Control(pDX, IDC_ERODE, m_btnErode);
  DDX_Control(pDX, IDC_DILATE, m_btnDilate);
  DDX_Control(pDX, IDC_LIMIT_D, m_editLimitD);
  DDX_Control(pDX, IDC_RANGE_D, m_editRangeD);
  DDX_Control(pDX, IDC_LIMIT_E, m_editLimitE);
  DDX_Control(pDX, IDC_RANGE_E, m_editRangeE);
  DDX_Control(pDX, IDC_LIMIT_H, m_editLimitH);
  DDX_Control(pDX, IDC_RANGE_H, m_editRangeH);
  DDX_Control(pDX, IDC_RADIUS_H, m_editRadiusH);
  DDX_Control(pDX, IDC_GRADIENT_B, m_editGradientB);
  DDX_Text(pDX, IDC_LIMIT_D, m_limitD);
  // Each range check has to follow the exchange of its own edit, because a failed check reports on
  // the control exchanged last. The bounds 1 and 4094 are both accepted.
  DDV_MinMaxInt(pDX, m_limitD, 1, 4094);
  DDX_Text(pDX, IDC_LIMIT_E, m_limitE);
  DDV_MinMaxInt(pDX, m_limitE, 1, 4094);
  DDX_Text(pDX, IDC_RANGE_D, m_rangeD);
  DDV_MinMaxInt(pDX, m_rangeD, 1, 4094);
  DDX_Text(pDX, IDC_RANGE_E, m_rangeE);
  DDV_MinMaxInt(pDX, m_rangeE, 1, 4094);
  DDX_Text(pDX, IDC_LAYER_S, m_layerS);
  DDV_MinMaxInt(pDX, m_layerS, 1, 4094);
  DDX_Text(pDX, IDC_RANGE_S, m_rangeS);
  DDV_MinMaxInt(pDX, m_rangeS, 1, 4094);
  DDX_Text(pDX, IDC_RADIUS_H, m_radiusH);
  DDV_MinMaxInt(pDX, m_radiusH, 1, 4094);
  DDX_Text(pDX, IDC_RANGE_H, m_rangeH);
  DDV_MinMaxInt(pDX, m_rangeH, 1, 4094);
  DDX_Text(pDX, IDC_LIMIT_H, m_limitH);
  DDV_MinMaxInt(pDX, m_limitH, 1, 4094);
  DDX_Text(pDX, IDC_LIMIT_S, m_limitS);
  DDX_Text(pDX, IDC_GRADIENT_B, m_gradientB);
  DDV_MinMaxInt(pDX, m_gradientB, 1, 4094);
}

BOOL CDlgSegmentToolbarWizard::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_toolTip.Create(this)) {
    m_toolTip.AddTool(this, "Toolbar to segment tissue by marking pixels with various algorithsms");
    for (const Tip& t : kTips)
      if (CWnd* control = GetDlgItem(t.id)) m_toolTip.AddTool(control, t.text);
    m_toolTip.Activate(TRUE);
  }
  using segtoolbar::Glyph, segtoolbar::kRed;
  segtoolbar::setButtonBitmaps(*this, {{IDC_DILATE, "IDB_STMNT_TB01_DILATE", 0, Glyph::Dilate, {kRed}},
                                       {IDC_ERODE, "IDB_STMNT_TB01_ERODE", 0, Glyph::Erode, {kRed}},
                                       {IDC_SHELL, "IDB_STMNT_TB01_SHELL", 0, Glyph::Shell, {kRed}},
                                       {IDC_HOLE, "IDB_STMNT_TB01_HOLE", 0, Glyph::Hole, {kRed}},
                                       {IDC_EDGE, "IDB_STMNT_TB01_EDGEMK1", 0, Glyph::Edge, {kRed}}});
  // Values set before the window existed, for instance by setAllLimits, reach the edits here.
  showValues();
  const auto hole = [this](CStaticCanvas& canvas, int, CSegmentToolbarLink::Phase) {
    // The canvas that sent the gesture becomes the bound one, so the voxel lookup and the refresh
    // both use it.
    m_pCanvas = &canvas;
    return eraseHoleAtCanvasPt();
  };
  CSegmentToolbarLink::setGesture(kToolHole, CSegmentToolbarLink::kDown, hole);
  // Press and move share one lambda, so dragging erodes at each point reported, and each step
  // keeps an undo copy of its own.
  CSegmentToolbarLink::setGesture(kToolHole, CSegmentToolbarLink::kMove, hole);
  m_bRegistered = true;
  return TRUE;
}

BOOL CDlgSegmentToolbarWizard::PreTranslateMessage(MSG* pMsg) {
  // Tips get their events while a canvas is bound and g_bShowToolbarTips is on; the message goes
  // on to the dialog in either case.
  if (m_pCanvas != nullptr && g_bShowToolbarTips) m_toolTip.RelayEvent(pMsg);
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgSegmentToolbarWizard::OnMouseMove(UINT flags, CPoint point) {
  // The toolbar is both the window and its own links, hence the same object twice.
  segtoolbar::hideWithoutCanvas(*this, *this);
  CDialog::OnMouseMove(flags, point);
}

void CDlgSegmentToolbarWizard::showValues() {
  // Without a window the members keep their values and there are no edits to fill.
  if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

void CDlgSegmentToolbarWizard::takeValuesAndFocus() {
  if (GetSafeHwnd() != nullptr) UpdateData(TRUE);
  segtoolbar::focusCanvas(*this);
}

void CDlgSegmentToolbarWizard::refresh() { segtoolbar::refresh(*this); }

int CDlgSegmentToolbarWizard::setAllLimits(int limit) {
  // Sets the members alone; the edits show the new limit after showValues. Ranges, layers and the
  // radius are left as they are.
  m_limitD = m_limitE = m_limitH = m_limitS = m_gradientB = limit;
  return 1;
}

void CDlgSegmentToolbarWizard::OnChangeEdit() { UpdateData(TRUE); }

void CDlgSegmentToolbarWizard::OnChangeRangeS() {
  UpdateData(TRUE);
  if (m_rangeH < 1) {
    m_rangeH = 1;
    showValues();
  }
}

bool CDlgSegmentToolbarWizard::runOnVolume(bool needPointSet, const std::function<void(C3DPtBqv&)>& operation) {
  CWaitCursor wait;
  // Shell passes false and so skips this early return; without a point set it still takes the
  // values and the focus, then stops at the null volume.
  if (needPointSet && m_pPtSet == nullptr) return false;
  // The operations read the members when they are called, so the edits have to be taken before
  // that.
  takeValuesAndFocus();
  CAnaDataqv* volume = segtoolbar::volumeOf(*this);
  if (volume == nullptr || !segtoolbar::keepUndo(volume)) return false;
  // m_pPtSet cannot be null here: volumeOf gives a volume only through a point set.
  operation(*m_pPtSet);
  refresh();
  showValues();
  return true;
}

void CDlgSegmentToolbarWizard::OnDilate() {
  // A limit within the checked range of 1 to 4094 survives the narrowing to unsigned short
  // unchanged.
  runOnVolume(true, [this](C3DPtBqv& p) { p.fat(static_cast<unsigned short>(m_limitD), m_rangeD); });
}

void CDlgSegmentToolbarWizard::OnErode() {
  runOnVolume(true, [this](C3DPtBqv& p) { p.wash(static_cast<unsigned short>(m_limitE), m_rangeE); });
}

void CDlgSegmentToolbarWizard::OnShell() {
  runOnVolume(false, [this](C3DPtBqv& p) { p.erodeShell(m_layerS, m_limitS, m_rangeS); });
}

void CDlgSegmentToolbarWizard::OnHole() {
  CWaitCursor wait;
  CStaticCanvas* canvas = segtoolbar::canvasOf(*this);
  if (canvas == nullptr) return;
  // The reference leads to the stored code itself, so assigning to it selects the tool. If it held
  // 140, the first click stores kToolHole and returns with the volume untouched; the second goes
  // on to the erosion.
  int& tool = segtoolbar::toolCode(*this);
  if (tool != kToolHole) {
    // The first press chooses the canvas tool; the canvas then shows no selection.
    tool = kToolHole;
    canvas->m_bShowSelection = 0;
    if (canvas->GetSafeHwnd() != nullptr) canvas->Invalidate(FALSE);
    return;
  }
  takeValuesAndFocus();
  CAnaDataqv* volume = segtoolbar::volumeOf(*this);
  if (volume == nullptr || !segtoolbar::keepUndo(volume)) return;
  // The position is the last voxel taken by eraseHoleAtCanvasPt, not a new one.
  m_pPtSet->erodeHole(m_holeX, m_holeY, m_holeZ, m_limitH, m_radiusH, m_rangeH);
  refresh();
  showValues();
}

void CDlgSegmentToolbarWizard::OnEdge() {
  CWaitCursor wait;
  CAnaDataqv* volume = segtoolbar::volumeOf(*this);
  if (m_pCanvas == nullptr || m_pFacade == nullptr || volume == nullptr) return;
  // One copy is kept ahead of both marking calls below, so it holds the state before either.
  if (!segtoolbar::keepUndo(volume)) return;
  // Has to come before markEdgePt3DMk1, which is given m_gradientB.
  takeValuesAndFocus();
  m_pPtSet->markM1AllPt(0);
  m_pPtSet->markEdgePt3DMk1(1, m_gradientB);
  refresh();
}

int CDlgSegmentToolbarWizard::eraseHoleAtCanvasPt() {
  CStaticCanvas* canvas = segtoolbar::canvasOf(*this);
  if (canvas == nullptr || m_pFacade == nullptr || m_pPtSet == nullptr) return 0;
  CWaitCursor wait;
  // A point off the image gives the nearest voxel of the volume.
  canvas->getVoxel4CanvasPt(&m_holeX, &m_holeY, &m_holeZ, canvas->m_ptEnd);
  // The voxel is stored before this check, so it remains for a later click on Hole even if the
  // erosion is refused.
  CAnaDataqv* volume = segtoolbar::volumeOf(*this);
  if (volume == nullptr || !segtoolbar::keepUndo(volume)) return 0;
  // The limit, radius and range are the members as they were last set; the edits are not read
  // again during a drag.
  m_pPtSet->erodeHole(m_holeX, m_holeY, m_holeZ, m_limitH, m_radiusH, m_rangeH);
  refresh();
  return 1;
}
