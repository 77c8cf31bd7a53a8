// The "Trace..." toolbar: pen and eraser strokes on the canvas slice.
#include "anatomy/segmentation/DlgSegmentToolbarTrace.h"

#include "afxui/DataExchange.h"
#include "afxui/MouseInput.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/DlgSegmentToolbarShared.h"
#include "anatomy/segmentation/StaticCanvas.h"

#include <cmath>

namespace {

using C = afxui::Control;
using D = CDlgSegmentToolbarTrace;

// Turns moves on the canvas into pen and eraser steps on the point set. A button click stores a
// tool code in the canvas; the gestures registered in OnInitDialog then bring each move of that
// tool to toolStep, which converts the canvas point to a column and row and writes, marks or
// erases there. strokeStep stands before the drawing and keeps one undo copy per stroke. kTools
// ties button ids to tool codes and is shared by the registration, the click handler, the check in
// toolStep and the destructor. The edits feed the widths and the value that the steps read.
constexpr DWORD kEdit = ES_AUTOHSCROLL | ES_CENTER | WS_BORDER | WS_TABSTOP;
// Icon buttons: each shows its icon in place of its caption.
constexpr DWORD kButton = segtoolbar::kIconButtonStyle | WS_TABSTOP;

// The buttons with their tool codes.
const struct {
  int id;
  int tool;
} kTools[] = {{D::IDC_PEN_VALUE, D::kPenValue},     {D::IDC_PEN_MK1, D::kPenMark1},     {D::IDC_PEN_MK2, D::kPenMark2},
              {D::IDC_PEN_MK3, D::kPenMark3},       {D::IDC_ERASE_VALUE, D::kEraseValue}, {D::IDC_ERASE_MK1, D::kEraseMark1},
              {D::IDC_ERASE_MK2, D::kEraseMark2},   {D::IDC_ERASE_MK3, D::kEraseMark3}};

afxui::DialogTemplate toolbarTemplate() {
  afxui::DialogTemplate t = segtoolbar::toolbarTemplate(D::IDD, "Trace...", 35, 232);
  t.controls = {
      {IDC_STATIC, C::Text, "Value", 2, 0, 31, 8, SS_CENTER},
      {D::IDC_VALUE, C::Edit, "", 2, 10, 31, 15, kEdit},
      {IDC_STATIC, C::Text, "Width", 2, 26, 31, 8, SS_CENTER},
      {D::IDC_PEN_WIDTH, C::Edit, "", 2, 35, 31, 15, kEdit},
      {D::IDC_PEN_VALUE, C::PushButton, "", 2, 51, 31, 18, kButton},
      {D::IDC_PEN_MK1, C::PushButton, "Mark1", 2, 70, 31, 18, kButton},
      {D::IDC_PEN_MK2, C::PushButton, "Mark1", 2, 89, 31, 18, kButton},
      {D::IDC_PEN_MK3, C::PushButton, "Mark2", 2, 108, 31, 18, kButton},
      {IDC_STATIC, C::Text, "Width", 2, 127, 31, 8, SS_CENTER},
      {D::IDC_ERASER_WIDTH, C::Edit, "", 2, 135, 31, 15, kEdit},
      {D::IDC_ERASE_VALUE, C::PushButton, "Erasher", 2, 152, 31, 18, kButton},
      {D::IDC_ERASE_MK1, C::PushButton, "Mark1", 2, 171, 31, 18, kButton},
      {D::IDC_ERASE_MK2, C::PushButton, "Mark2", 2, 190, 31, 18, kButton},
      {D::IDC_ERASE_MK3, C::PushButton, "Mark3", 2, 209, 31, 18, kButton},
  };
  return t;
}

// Both objects register during static initialization under the same IDD, so the dialog can be made
// by id without this class being named.
const afxui::DialogTemplateRegistration registerTemplate(toolbarTemplate());
const SegmentToolbarMaker registerMaker(D::IDD, [] { return static_cast<CDialog*>(new D); });

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSegmentToolbarTrace, CSegmentCanvasToolbar)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgSegmentToolbarTrace::IDC_PEN_VALUE, CDlgSegmentToolbarTrace::IDC_ERASE_MK3,
                   &CDlgSegmentToolbarTrace::OnTool)
  ON_EN_CHANGE(CDlgSegmentToolbarTrace::IDC_VALUE, &CDlgSegmentToolbarTrace::OnChangeValue)
  ON_EN_CHANGE(CDlgSegmentToolbarTrace::IDC_PEN_WIDTH, &CDlgSegmentToolbarTrace::OnChangeValue)
  ON_EN_CHANGE(CDlgSegmentToolbarTrace::IDC_ERASER_WIDTH, &CDlgSegmentToolbarTrace::OnChangeValue)
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CDlgSegmentToolbarTrace::~CDlgSegmentToolbarTrace() {
  // The registered lambdas hold this, so they must leave the gesture table before the object is
  // gone.
  for (const auto& t : kTools) CSegmentToolbarLink::setGesture(t.tool, CSegmentToolbarLink::kMove, {});
}

void CDlgSegmentToolbarTrace::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PEN_VALUE, m_btnPenValue);
  DDX_Control(pDX, IDC_PEN_MK1, m_btnPenMk1);
  DDX_Control(pDX, IDC_PEN_MK2, m_btnPenMk2);
  DDX_Control(pDX, IDC_PEN_MK3, m_btnPenMk3);
  DDX_Control(pDX, IDC_ERASE_VALUE, m_btnEraseValue);
  DDX_Control(pDX, IDC_ERASE_MK1, m_btnEraseMk1);
  DDX_Control(pDX, IDC_ERASE_MK2, m_btnEraseMk2);
  DDX_Control(pDX, IDC_ERASE_MK3, m_btnEraseMk3);
  DDX_Control(pDX, IDC_VALUE, m_editValue);
  DDX_Control(pDX, IDC_PEN_WIDTH, m_editPenWidth);
  DDX_Control(pDX, IDC_ERASER_WIDTH, m_editEraserWidth);
  DDX_Text(pDX, IDC_ERASER_WIDTH, m_eraserWidth);
  DDX_Text(pDX, IDC_VALUE, m_value);
  DDX_Text(pDX, IDC_PEN_WIDTH, m_penWidth);
}

BOOL CDlgSegmentToolbarTrace::OnInitDialog() {
  CSegmentCanvasToolbar::OnInitDialog();
  addToolTips();
  // The ids are the enum values as numbers, in the order of kTools: 2444 is IDC_PEN_MK2 and 2438
  // is IDC_PEN_MK3.
  segtoolbar::setButtonIcons(*this, {{2436, 2775}, {2437, 2776}, {2444, 2777}, {2438, 2944}, {2439, 2808}, {2440, 2814},
                                     {2441, 2821}, {2446, 2943}});
  // The main window runs a step of the chosen tool on every move of a stroke.
  for (const auto& t : kTools)
    CSegmentToolbarLink::setGesture(t.tool, CSegmentToolbarLink::kMove,
                                    [this](CStaticCanvas&, int tool, CSegmentToolbarLink::Phase) {
                                      return toolStep(tool, false);
                                    });
  return TRUE;
}

int CDlgSegmentToolbarTrace::addToolTips() {
  return addTips("Toolbar to segment core-tissue and around tisses by markingpixels for all slices",
                 {{IDC_VALUE, "Value to be used to draw on voxle"},
                  {IDC_PEN_WIDTH, "Width of pen"},
                  {IDC_PEN_VALUE, "Pen draws on voxel values"},
                  {IDC_PEN_MK1, "Pen draws Mark1"},
                  {IDC_PEN_MK2, "Pen draws Mark2"},
                  {IDC_PEN_MK3, "Pen draws Mark3"},
                  {IDC_ERASER_WIDTH, "Width of pen-like-eraser"},
                  {IDC_ERASE_VALUE, "Eraser erase voxel values"},
                  {IDC_ERASE_MK1, "Eraser erase Mark1"},
                  {IDC_ERASE_MK2, "Eraser erase Mark2"},
                  {IDC_ERASE_MK3, "Eraser erase Mark3"}});
}

void CDlgSegmentToolbarTrace::OnTool(UINT id) {
  int tool = 0;
  // The message range runs from 2436 to 2446 and also spans 2442, the value edit; an id missing
  // from kTools leaves tool at 0 and is ignored.
  for (const auto& t : kTools)
    if (static_cast<UINT>(t.id) == id) tool = t.tool;
  if (tool == 0 || m_pPtSet == nullptr) return;
  const bool eraser = tool >= kEraseValue;
  CAnaDataqv* v = volume();
  // A pen can be chosen while there is no volume, an eraser cannot.
  if (eraser && v == nullptr) return;
  // The strokes keep their own undo copies; choosing the tool starts a fresh undo record.
  if (v != nullptr) v->pointBag.emptyBag();
  // Ends the current stroke, so the next step keeps a new undo copy even with the same tool and
  // press point.
  endStroke();
  CStaticCanvas* c = canvas();
  if (c != nullptr && c->m_pTool != nullptr) *c->m_pTool = tool;
  applyAndFocusCanvas();
}

void CDlgSegmentToolbarTrace::OnChangeValue() { takeValues(); }

void CDlgSegmentToolbarTrace::OnMouseMove(UINT flags, CPoint point) {
  hideWithoutCanvas();
  CDialog::OnMouseMove(flags, point);
}

bool CDlgSegmentToolbarTrace::strokeStep(int tool, CPoint start) {
  // A stroke is the steps of one tool from one press: a new tool or a new press point starts
  // the next one.
  if (!m_strokeOpen || tool != m_strokeTool || start != m_strokeStart) {
    // The stroke is recorded before the copy is tried, so a refusal holds for the whole stroke.
    // With tool 141 pressed at (50, 40), the first step copies, further moves from that press
    // reuse the answer, and a press at (60, 40) copies again.
    m_strokeOpen = true;
    m_strokeTool = tool;
    m_strokeStart = start;
    m_strokeRefused = !keepUndo();
  }
  return !m_strokeRefused;
}

int CDlgSegmentToolbarTrace::toolStep(int tool, bool atStart) {
  CStaticCanvas* c = canvas();
  if (c == nullptr || m_pPtSet == nullptr || volume() == nullptr) return 0;
  bool known = false;
  // An unknown code must be turned away before strokeStep, which would otherwise open a stroke and
  // spend a full undo copy on it.
  for (const auto& t : kTools) known = known || t.tool == tool;
  if (!known) return 0;
  if (!strokeStep(tool, c->m_ptStart)) return 0;
  const CPoint p = atStart ? c->m_ptStart : c->m_ptEnd;
  const int plane = c->m_plane;
  const bool known3Plane = plane >= 10 && plane <= 12;
  // Column and row stay 0 when the plane is none of the three and the zoom is not positive.
  int column = 0, row = 0;
  if (known3Plane) {
    c->canvasPt2PlanePt(p, column, row);  // off the image the brush is clipped by the engine
  } else if (c->m_zoom > 0) {
    // Rounding with floor keeps points left of the image off column 0: with m_imageLeft 20 and
    // zoom 2, x = 25 gives 2 and x = 19 gives -1, where truncation would give 0.
    column = static_cast<int>(std::floor((p.x - c->m_imageLeft) / static_cast<double>(c->m_zoom)));
    row = static_cast<int>(std::floor((p.y - c->m_imageTop) / static_cast<double>(c->m_zoom)));
  }
  const int slice = c->m_slice;
  switch (tool) {
    case kPenValue:
      // write2D is given an unsigned width, so a negative entry is raised to 0 first instead of
      // turning into a huge number.
      if (known3Plane)
        m_pPtSet->write2D(plane, slice, column, row, static_cast<unsigned>(std::max(m_penWidth, 0)),
                          static_cast<unsigned short>(m_value));
      break;
    // The marks are passed as 0x1000, 0x2000 and 0x3000, and unlike the value tools these calls
    // are made for any plane code.
    case kPenMark1: m_pPtSet->ptMkMk_2D(0x1000, column, row, m_penWidth, slice, plane); break;
    case kPenMark2: m_pPtSet->ptMkMk_2D(0x2000, column, row, m_penWidth, slice, plane); break;
    case kPenMark3: m_pPtSet->ptMkMk_2D(0x3000, column, row, m_penWidth, slice, plane); break;
    case kEraseValue:
      if (known3Plane) m_pPtSet->ptEraseVxl_2D(slice, column, row, m_eraserWidth, plane);
      break;
    case kEraseMark1: m_pPtSet->ptEraseMkMks_2D(0x1000, column, row, m_eraserWidth, slice, plane); break;
    case kEraseMark2: m_pPtSet->ptEraseMkMks_2D(0x2000, column, row, m_eraserWidth, slice, plane); break;
    case kEraseMark3: m_pPtSet->ptEraseMkMks_2D(0x3000, column, row, m_eraserWidth, slice, plane); break;
    // Not reached while each code in kTools has a case above.
    default: return 0;
  }
  refreshCanvas();
  return 1;
}

// These calls fix the tool code and go through the same stroke check as mouse moves; true draws at
// the press point, false at the current end point.
int CDlgSegmentToolbarTrace::penValue(bool atStart) { return toolStep(kPenValue, atStart); }
int CDlgSegmentToolbarTrace::penMark1(bool atStart) { return toolStep(kPenMark1, atStart); }
int CDlgSegmentToolbarTrace::penMark2(bool atStart) { return toolStep(kPenMark2, atStart); }
int CDlgSegmentToolbarTrace::penMark3(bool atStart) { return toolStep(kPenMark3, atStart); }
int CDlgSegmentToolbarTrace::eraseValue(bool atStart) { return toolStep(kEraseValue, atStart); }
int CDlgSegmentToolbarTrace::eraseMark1(bool atStart) { return toolStep(kEraseMark1, atStart); }
int CDlgSegmentToolbarTrace::eraseMark2(bool atStart) { return toolStep(kEraseMark2, atStart); }
int CDlgSegmentToolbarTrace::eraseMark3(bool atStart) { return toolStep(kEraseMark3, atStart); }
