// The "Select..." toolbar: its template, the shape buttons and the six actions on the selected
// area of the current slice.
#include "anatomy/segmentation/DlgSegmentToolbarSelect.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/MouseInput.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/DlgSegmentToolbarShared.h"
#include "anatomy/segmentation/StaticCanvas.h"

namespace {

using C = afxui::Control;
using D = CDlgSegmentToolbarSelect;

// Flat bitmap buttons: each shows its bitmap in place of its caption.
constexpr DWORD kButton = segtoolbar::kBitmapButtonStyle | WS_TABSTOP;

// Coordinates are in dialog units: the buttons span 4 to 31 of the width 35, and Fill ends at 174
// + 16 = 190 of 199. The designated initializers must stay in the member order of DialogTemplate.
// ES_NUMBER on the Fill V edit lets only digits be typed, so no minus sign.
afxui::DialogTemplate toolbarTemplate() {
  return afxui::DialogTemplate{
      .id = D::IDD,
      .caption = "Select...",
      .cx = 35,
      .cy = 199,
      .fontName = "MS Sans Serif",
      .fontSize = 8,
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls =
          {
              {D::IDC_RECT, C::PushButton, "Rect", 4, 4, 27, 16, kButton},
              {D::IDC_ELLIPSE, C::PushButton, "Ellipse", 4, 21, 27, 16, kButton},
              {D::IDC_POLYGON, C::PushButton, "Polygon", 4, 38, 27, 16, kButton},
              {D::IDC_CUT, C::PushButton, "Cut", 4, 58, 27, 16, kButton},
              {D::IDC_CROP, C::PushButton, "Crop", 4, 75, 27, 16, kButton},
              {D::IDC_MARK1, C::PushButton, "Mark1", 4, 92, 27, 16, kButton},
              {D::IDC_MARK2, C::PushButton, "Mark2", 4, 109, 27, 16, kButton},
              // The resource gives this button the caption "Mark2"; it marks with mark 3.
              {D::IDC_MARK3, C::PushButton, "Mark2", 4, 126, 27, 16, kButton},
              {IDC_STATIC, C::CenteredText, "Fill V", 2, 146, 31, 8},
              {D::IDC_FILL_VALUE, C::Edit, "", 3, 156, 29, 13,
               ES_CENTER | ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
              {D::IDC_FILL, C::PushButton, "Fill", 4, 174, 27, 16, kButton},
          },
      .exStyle = WS_EX_TOOLWINDOW,
  };
}

const afxui::DialogTemplateRegistration registerTemplate(toolbarTemplate());
// The class has two bases, CDialog and the toolbar links; the cast hands it out as its CDialog
// part. Registration happens during static initialization, before any dialog is made.
const SegmentToolbarMaker registerMaker(D::IDD, [] { return static_cast<CDialog*>(new CDlgSegmentToolbarSelect); });

struct Tip {
  int id;
  const char* text;
};
// Matched to the controls by id in OnInitDialog, so the order here is free. An entry whose control
// is not in the template is skipped.
constexpr Tip kTips[] = {
    {D::IDC_RECT, "Select a rectangle area"},
    {D::IDC_ELLIPSE, "Select an ellipse  area"},
    {D::IDC_POLYGON, "Select a polygon  area"},
    {D::IDC_CUT, "Cut currently selected area"},
    {D::IDC_CROP, "Crop currently selected area"},
    {D::IDC_MARK1, "Mark currently selected area as Mark 1(red)"},
    {D::IDC_MARK2, "Mark currently selected area as Mark 2(blue)"},
    {D::IDC_MARK3, "Mark currently selected area as Mark 3(green)"},
    {D::IDC_FILL_VALUE, "Value to be used to fill currently selected area"},
    {D::IDC_FILL, "Fill currently selected area with Fill V"},
};

// Gate for rectForm and ellipseForm: with any other plane code they refresh, change nothing and
// return 0.
bool knownPlane(int plane) { return plane == 10 || plane == 11 || plane == 12; }

}  // namespace

// Run-time type checks follow CDialog only; the second base, CSegmentToolbarLinks, is not part of
// this chain.
IMPLEMENT_DYNAMIC(CDlgSegmentToolbarSelect, CDialog)

BEGIN_MESSAGE_MAP(CDlgSegmentToolbarSelect, CDialog)
  ON_BN_CLICKED(CDlgSegmentToolbarSelect::IDC_RECT, &CDlgSegmentToolbarSelect::OnRect)
  ON_BN_CLICKED(CDlgSegmentToolbarSelect::IDC_ELLIPSE, &CDlgSegmentToolbarSelect::OnEllipse)
  ON_BN_CLICKED(CDlgSegmentToolbarSelect::IDC_POLYGON, &CDlgSegmentToolbarSelect::OnPolygon)
  ON_BN_CLICKED(CDlgSegmentToolbarSelect::IDC_CROP, &CDlgSegmentToolbarSelect::OnCrop)
  ON_BN_CLICKED(CDlgSegmentToolbarSelect::IDC_CUT, &CDlgSegmentToolbarSelect::OnCut)
  ON_BN_CLICKED(CDlgSegmentToolbarSelect::IDC_FILL, &CDlgSegmentToolbarSelect::OnFill)
  ON_BN_CLICKED(CDlgSegmentToolbarSelect::IDC_MARK1, &CDlgSegmentToolbarSelect::OnMark1)
  ON_BN_CLICKED(CDlgSegmentToolbarSelect::IDC_MARK2, &CDlgSegmentToolbarSelect::OnMark2)
  ON_BN_CLICKED(CDlgSegmentToolbarSelect::IDC_MARK3, &CDlgSegmentToolbarSelect::OnMark3)
  ON_EN_CHANGE(CDlgSegmentToolbarSelect::IDC_FILL_VALUE, &CDlgSegmentToolbarSelect::OnChangeFillValue)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CDlgSegmentToolbarSelect::DoDataExchange(CDataExchange* pDX) {
  // Used in both directions by UpdateData. The first pass attaches the button members to their
  // windows and shows the default fill value, 125.
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ELLIPSE, m_btnEllipse);
  DDX_Control(pDX, IDC_POLYGON, m_btnPolygon);
  DDX_Control(pDX, IDC_RECT, m_btnRect);
  DDX_Control(pDX, IDC_CROP, m_btnCrop);
  DDX_Control(pDX, IDC_CUT, m_btnCut);
  DDX_Control(pDX, IDC_MARK1, m_btnMark1);
  DDX_Control(pDX, IDC_MARK2, m_btnMark2);
  DDX_Control(pDX, IDC_MARK3, m_btnMark3);
  DDX_Control(pDX, IDC_FILL, m_btnFill);
  DDX_Control(pDX, IDC_FILL_VALUE, m_editFill);
  DDX_Text(pDX, IDC_FILL_VALUE, m_fillValue);
}

BOOL CDlgSegmentToolbarSelect::OnInitDialog() {
  // Has to come first: it runs the first data exchange, which attaches the members to the
  // controls.
  CDialog::OnInitDialog();
  // If the tip window cannot be created only the tips are left out; the bitmaps are still set and
  // the dialog opens.
  if (m_toolTip.Create(this)) {
    m_toolTip.AddTool(this, "Toolbar to segment core-tissue and around tisses by markingpixels for all slices");
    for (const Tip& t : kTips)
      if (CWnd* control = GetDlgItem(t.id)) m_toolTip.AddTool(control, t.text);
    m_toolTip.Activate(TRUE);
  }
  using segtoolbar::Glyph, segtoolbar::kRed, segtoolbar::kBlue, segtoolbar::kGreen;
  constexpr COLORREF kInk = RGB(40, 40, 40);
  // The resources are given by number with a null name, the reverse of the Operate toolbar's list.
  segtoolbar::setButtonBitmaps(*this, {{IDC_RECT, nullptr, 2804, Glyph::Rect, {kInk}},
                                       {IDC_ELLIPSE, nullptr, 2807, Glyph::Ellipse, {kInk}},
                                       {IDC_POLYGON, nullptr, 2812, Glyph::Polygon, {kInk}},
                                       {IDC_CUT, nullptr, 2819, Glyph::Cut, {RGB(160, 160, 160)}},
                                       {IDC_CROP, nullptr, 2823, Glyph::Crop, {RGB(160, 160, 160)}},
                                       {IDC_MARK1, nullptr, 2827, Glyph::Mark, {kRed}},
                                       {IDC_MARK2, nullptr, 2830, Glyph::Mark, {kBlue}},
                                       {IDC_MARK3, nullptr, 2953, Glyph::Mark, {kGreen}},
                                       {IDC_FILL, nullptr, 2834, Glyph::Fill, {RGB(200, 200, 200)}}});
  return TRUE;
}

BOOL CDlgSegmentToolbarSelect::PreTranslateMessage(MSG* pMsg) {
  // A tooltip control sees the mouse only through relayed messages. The relay comes before the
  // base call, which may consume the message. Canvas and switch are tested on every message, so a
  // change takes effect at once.
  if (m_pCanvas != nullptr && g_bShowToolbarTips) m_toolTip.RelayEvent(pMsg);
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgSegmentToolbarSelect::OnMouseMove(UINT flags, CPoint point) {
  segtoolbar::hideWithoutCanvas(*this, *this);
  CDialog::OnMouseMove(flags, point);
}

int CDlgSegmentToolbarSelect::refreshSegmentViews() { return segtoolbar::refresh(*this); }

// Both steps test for a window, so an action also works on a dialog that has none; m_fillValue is
// then used as it stands. The focus moves last, after the edit has been read, and further keys go
// to the canvas.
void CDlgSegmentToolbarSelect::takeValuesAndFocus() {
  if (GetSafeHwnd() != nullptr) UpdateData(TRUE);
  if (m_pCanvas != nullptr && m_pCanvas->GetSafeHwnd() != nullptr) m_pCanvas->SetFocus();
}

// Shared by the three shape buttons. The code is written through the canvas's tool pointer, so it
// changes the variable the canvas points to, not a copy in this dialog. runAction later chooses
// the form by the current code.
void CDlgSegmentToolbarSelect::chooseShape(int tool) {
  CAnaDataqv* volume = segtoolbar::volumeOf(*this);
  if (volume == nullptr) return;
  // Choosing a shape keeps a copy too, so that Undo never returns further than this point.
  if (!segtoolbar::keepUndo(volume)) return;
  CStaticCanvas* canvas = segtoolbar::canvasOf(*this);
  if (canvas == nullptr || canvas->m_pTool == nullptr) return;
  *canvas->m_pTool = tool;
  takeValuesAndFocus();
}

void CDlgSegmentToolbarSelect::OnRect() { chooseShape(kToolRect); }
void CDlgSegmentToolbarSelect::OnEllipse() { chooseShape(kToolEllipse); }
void CDlgSegmentToolbarSelect::OnPolygon() { chooseShape(kToolPolygon); }
void CDlgSegmentToolbarSelect::OnCrop() { runAction(kCrop); }
void CDlgSegmentToolbarSelect::OnCut() { runAction(kCut); }
void CDlgSegmentToolbarSelect::OnFill() { runAction(kFill); }
void CDlgSegmentToolbarSelect::OnMark1() { runAction(kMark1); }
void CDlgSegmentToolbarSelect::OnMark2() { runAction(kMark2); }
void CDlgSegmentToolbarSelect::OnMark3() { runAction(kMark3); }
void CDlgSegmentToolbarSelect::OnChangeFillValue() {
  // Keeps m_fillValue in step with the edit while typing. The actions read it once more in
  // takeValuesAndFocus.
  UpdateData(TRUE);
}

// Example: after Ellipse the code is 121, so Cut goes to ellipseForm(kCut). With any other tool
// active it returns before prepare, so no undo copy is made. The wait cursor lasts until return
// and so covers the undo copy as well.
int CDlgSegmentToolbarSelect::runAction(Action action) {
  CWaitCursor wait;
  switch (segtoolbar::toolCode(*this)) {
    case kToolRect: return rectForm(action);
    case kToolEllipse: return ellipseForm(action);
    case kToolPolygon: return polygonForm(action);
    default: return 0;
  }
}

// On true both references are non-null and the undo copy exists. On false the caller must use
// neither: canvas may be null and volume may be unset.
bool CDlgSegmentToolbarSelect::prepare(CStaticCanvas*& canvas, CAnaDataqv*& volume) {
  canvas = segtoolbar::canvasOf(*this);
  if (m_pPtSet == nullptr || canvas == nullptr) return false;
  takeValuesAndFocus();
  volume = segtoolbar::volumeOf(*this);
  // The order matters: keepUndo runs only with a volume at hand, and a copy that cannot be kept
  // stops the action before it changes anything.
  return volume != nullptr && segtoolbar::keepUndo(volume);
}

// Works with two descriptions of one selection: the corners within the slice, used by crop and
// mark 3, and the box with a range on all three axes, used by cut, fill, mark 1 and mark 2.
int CDlgSegmentToolbarSelect::rectForm(Action action) {
  CStaticCanvas* canvas = nullptr;
  CAnaDataqv* volume = nullptr;
  if (!prepare(canvas, volume)) return 0;
  const int plane = canvas->m_plane, slice = canvas->m_slice;
  if (!knownPlane(plane)) {
    refreshSegmentViews();
    return 0;
  }
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int xFrom = 0, xTo = 0, yFrom = 0, yTo = 0, zFrom = 0, zTo = 0;
  // Both conversions must succeed, although each action uses only one of them. No voxel has been
  // touched yet when this fails.
  if (!canvas->getSelectCorners(x1, y1, x2, y2) || !canvas->getSelectBox(xFrom, xTo, yFrom, yTo, zFrom, zTo)) {
    refreshSegmentViews();
    return 0;
  }
  int dmin = 0, dmax = 0;
  // Only mark 3 uses this range here; the box operations do not receive it.
  volume->getVisibleRange(&dmin, &dmax);
  switch (action) {
    // Argument order differs between these calls: here plane comes before slice and both x before
    // both y, while rect2DMkMk below takes point by point and slice before plane. All are ints, so
    // a mix-up compiles.
    case kCrop: m_pPtSet->deleteRectOut(0, plane, slice, x1, x2, y1, y2); break;
    // The only action that works on the volume directly; the others go through the point set.
    case kCut: volume->clearCube(xFrom, xTo, yFrom, yTo, zFrom, zTo); break;
    case kFill: m_pPtSet->cubeFill(m_fillValue, xFrom, xTo, yFrom, yTo, zFrom, zTo, 1); break;
    case kMark1: m_pPtSet->markCubeMk1(xFrom, xTo, yFrom, yTo, zFrom, zTo, 1); break;
    case kMark2: m_pPtSet->markCubeMk2(xFrom, xTo, yFrom, yTo, zFrom, zTo, 1); break;
    case kMark3: {
      // The corners are inclusive and this operation takes exclusive ends: passed as they
      // stand, a one-voxel selection would mark nothing and every other would lose its last
      // column and row.
      int u0 = x1, v0 = y1, u1 = x2 + 1, v1 = y2 + 1;
      // With x1 = 5 and x2 = 8, u1 is 9 and columns 5, 6, 7 and 8 are marked; with x1 = x2 = 5, u1
      // is 6 and the single column 5 is.
      m_pPtSet->rect2DMkMk(u0, v0, u1, v1, 0x3000, dmin, dmax, slice, plane);
      break;
    }
  }
  refreshSegmentViews();
  // Writes m_fillValue back into the edit; skipped when the dialog has no window.
  if ((action == kCrop || action == kMark1) && GetSafeHwnd() != nullptr) UpdateData(FALSE);
  // Means that the operation was called; what it returned is not passed on.
  return 1;
}

// Every action here goes to the point set and describes the ellipse by the two selection corners,
// as the canvas returns them. No box is needed, so only the corner conversion can fail.
int CDlgSegmentToolbarSelect::ellipseForm(Action action) {
  CStaticCanvas* canvas = nullptr;
  CAnaDataqv* volume = nullptr;
  if (!prepare(canvas, volume)) return 0;
  const int plane = canvas->m_plane, slice = canvas->m_slice;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The plane is tested first, so the corners are not asked for on an unknown one.
  if (!knownPlane(plane) || !canvas->getSelectCorners(x1, y1, x2, y2)) {
    refreshSegmentViews();
    return 0;
  }
  int dmin = 0, dmax = 0;
  // Handed to the three mark actions only; crop, cut and fill act without regard to the visible
  // range.
  volume->getVisibleRange(&dmin, &dmax);
  switch (action) {
    case kCrop: m_pPtSet->ellipse2DCrop(x1, y1, x2, y2, slice, plane); break;
    case kCut: m_pPtSet->ellipse2DCut(x1, y1, x2, y2, slice, plane); break;
    case kFill: m_pPtSet->ellipse2DFill(m_fillValue, x1, y1, x2, y2, slice, plane); break;
    case kMark1: m_pPtSet->ellipse2DMk1(x1, y1, x2, y2, dmin, dmax, slice, plane); break;
    case kMark2: m_pPtSet->ellipse2DMk2(x1, y1, x2, y2, dmin, dmax, slice, plane); break;
    case kMark3: m_pPtSet->ellipse2DMks(x1, y1, x2, y2, 0x3000, dmin, dmax, slice, plane); break;
  }
  refreshSegmentViews();
  return 1;
}

// The polygon calls receive no outline, only slice and plane, so they rely on what
// prepareSelectPolygon has set up. It must succeed before any of them runs.
int CDlgSegmentToolbarSelect::polygonForm(Action action) {
  CStaticCanvas* canvas = nullptr;
  CAnaDataqv* volume = nullptr;
  if (!prepare(canvas, volume)) return 0;
  // Leaves without a refresh; the undo copy was already kept by prepare.
  if (!canvas->prepareSelectPolygon()) return 0;
  const int plane = canvas->m_plane, slice = canvas->m_slice;
  int dmin = 0, dmax = 0;
  volume->getVisibleRange(&dmin, &dmax);
  switch (action) {
    case kCrop: m_pPtSet->polygonCrop(slice, plane); break;
    case kCut: m_pPtSet->polygonCut(slice, plane); break;
    case kFill: m_pPtSet->polygonFill(m_fillValue, slice, plane); break;
    case kMark1: m_pPtSet->polygonMk1(dmin, dmax, slice, plane); break;
    case kMark2: m_pPtSet->polygonMk2(dmin, dmax, slice, plane); break;
    // The mark code follows the range here, while ellipse2DMks takes it before the range.
    case kMark3: m_pPtSet->polygonMks(dmin, dmax, 0x3000, slice, plane); break;
  }
  refreshSegmentViews();
  return 1;
}
