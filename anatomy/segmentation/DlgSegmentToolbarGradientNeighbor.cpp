// The "Gradient" toolbar: the watershed parameters, typed or taken from a canvas selection.
#include "anatomy/segmentation/DlgSegmentToolbarGradientNeighbor.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/StaticCanvas.h"

#include <algorithm>

namespace {

using C = afxui::Control;
using D = CDlgSegmentToolbarGradientNeighbor;

// Holds five numbers that steer a watershed over the volume and offers two ways to set them.
// Typing stores them through OnChangeValue. A shape button only selects a tool; once the selection
// is finished, the gesture closure calls rangeFrom, which reads the grey range inside the shape
// and derives Gradient, Threshold and Low Reduce from it. Voxels change only in OnScan, which is
// also the one place that keeps an undo copy.
constexpr DWORD kEdit = ES_AUTOHSCROLL | ES_CENTER | WS_BORDER | WS_TABSTOP;

afxui::DialogTemplate toolbarTemplate() {
  // The shared template supplies the frame, and the assignment below then sets the whole control
  // list. The lowest button ends at 188 + 16 = 204, inside the height of 209, so a further row
  // needs a taller dialog.
  afxui::DialogTemplate t = segtoolbar::toolbarTemplate(D::IDD, "Gradient", 43, 209);
  t.controls = {
      {IDC_STATIC, C::Text, "Distance", 2, 2, 39, 8, SS_CENTER},
      {D::IDC_DISTANCE, C::Edit, "", 2, 11, 39, 13, kEdit},
      {IDC_STATIC, C::Text, "Gradient", 2, 27, 39, 8, SS_CENTER},
      {D::IDC_GRADIENT, C::Edit, "", 2, 36, 39, 13, kEdit},
      {IDC_STATIC, C::Text, "Threshold", 2, 52, 39, 8, SS_CENTER},
      {D::IDC_THRESHOLD, C::Edit, "", 2, 61, 39, 13, kEdit},
      {IDC_STATIC, C::Text, "Low Reduce", 2, 77, 39, 8, SS_CENTER},
      {D::IDC_LOW_REDUCE, C::Edit, "", 2, 86, 39, 13, kEdit},
      {IDC_STATIC, C::Text, "High Raise", 2, 102, 39, 8, SS_CENTER},
      {D::IDC_HIGH_RAISE, C::Edit, "", 2, 111, 39, 13, kEdit},
      {D::IDC_RECT, C::PushButton, "Rectangle", 2, 128, 39, 16, WS_TABSTOP},
      {D::IDC_ELLIPSE, C::PushButton, "Ellipse", 2, 147, 39, 16, WS_TABSTOP},
      {D::IDC_POLYGON, C::PushButton, "Polygon", 2, 166, 39, 16, WS_TABSTOP},
      {D::IDC_SCAN, C::PushButton, "Scan...", 2, 188, 39, 16, WS_TABSTOP},
  };
  return t;
}

const afxui::DialogTemplateRegistration registerTemplate(toolbarTemplate());
const SegmentToolbarMaker registerMaker(D::IDD, [] { return static_cast<CDialog*>(new D); });

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSegmentToolbarGradientNeighbor, CDialog)

BEGIN_MESSAGE_MAP(CDlgSegmentToolbarGradientNeighbor, CSegmentCanvasToolbar)
  ON_BN_CLICKED(CDlgSegmentToolbarGradientNeighbor::IDC_SCAN, &CDlgSegmentToolbarGradientNeighbor::OnScan)
  ON_CONTROL_RANGE(BN_CLICKED, CDlgSegmentToolbarGradientNeighbor::IDC_RECT,
                   CDlgSegmentToolbarGradientNeighbor::IDC_POLYGON, &CDlgSegmentToolbarGradientNeighbor::OnShape)
  ON_EN_CHANGE(CDlgSegmentToolbarGradientNeighbor::IDC_DISTANCE, &CDlgSegmentToolbarGradientNeighbor::OnChangeValue)
  ON_EN_CHANGE(CDlgSegmentToolbarGradientNeighbor::IDC_GRADIENT, &CDlgSegmentToolbarGradientNeighbor::OnChangeValue)
  ON_EN_CHANGE(CDlgSegmentToolbarGradientNeighbor::IDC_THRESHOLD, &CDlgSegmentToolbarGradientNeighbor::OnChangeValue)
  ON_EN_CHANGE(CDlgSegmentToolbarGradientNeighbor::IDC_LOW_REDUCE, &CDlgSegmentToolbarGradientNeighbor::OnChangeValue)
  ON_EN_CHANGE(CDlgSegmentToolbarGradientNeighbor::IDC_HIGH_RAISE, &CDlgSegmentToolbarGradientNeighbor::OnChangeValue)
END_MESSAGE_MAP()

CDlgSegmentToolbarGradientNeighbor::~CDlgSegmentToolbarGradientNeighbor() {
  // The closures stored by OnInitDialog hold this toolbar's pointer. Left in place, the next
  // finished selection would call into a destroyed object.
  for (int tool : {kToolRect, kToolEllipse, kToolPolygon})
    CSegmentToolbarLink::setGesture(tool, CSegmentToolbarLink::kUp, {});
}

void CDlgSegmentToolbarGradientNeighbor::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Each edit is bound twice, as a control and as a value, so a new parameter needs both lines
  // here as well as its change entry in the message map.
  DDX_Control(pDX, IDC_DISTANCE, m_editDistance);
  DDX_Text(pDX, IDC_DISTANCE, m_distance);
  DDX_Control(pDX, IDC_GRADIENT, m_editGradient);
  DDX_Text(pDX, IDC_GRADIENT, m_gradient);
  DDX_Control(pDX, IDC_THRESHOLD, m_editThreshold);
  DDX_Text(pDX, IDC_THRESHOLD, m_threshold);
  DDX_Control(pDX, IDC_LOW_REDUCE, m_editLowReduce);
  DDX_Text(pDX, IDC_LOW_REDUCE, m_lowReduce);
  DDX_Control(pDX, IDC_HIGH_RAISE, m_editHighRaise);
  DDX_Text(pDX, IDC_HIGH_RAISE, m_highRaise);
  DDX_Control(pDX, IDC_RECT, m_btnRect);
  DDX_Control(pDX, IDC_ELLIPSE, m_btnEllipse);
  DDX_Control(pDX, IDC_POLYGON, m_btnPolygon);
  DDX_Control(pDX, IDC_SCAN, m_btnScan);
}

BOOL CDlgSegmentToolbarGradientNeighbor::OnInitDialog() {
  CSegmentCanvasToolbar::OnInitDialog();
  addTips("Toolbar for Segmenting voxels with gradient between neighbors",
      {{IDC_DISTANCE, "Distance of neighboring voxels in space"},
           {IDC_GRADIENT, "Gradient or difference of voxel values among voxels, typically between highest - lowest voxels"},
           {IDC_THRESHOLD, "Minimum value (threshold) for watershed or erase"},
           {IDC_LOW_REDUCE,
            "Voxel value used to reduce the voxels which meet the requirements of distance, gradient and threshod"},
           {IDC_RECT, "Select a rectangle  area to define the Gradient, Threshold and Low-Reduce values"},
           {IDC_ELLIPSE, "Select an ellipse area to define the Gradient, Threshold and Low-Reduce values"},
           {IDC_POLYGON, "Select a polygon area to define the Gradient, Threshold and Low-Reduce values"},
           {IDC_SCAN, "Find and operates on voxels which meet the requirements to segment edges"}});
  // The main window hands the finished selection of the three tools to this toolbar.
  const struct {
    int tool;
    Shape shape;
  } gestures[] = {{kToolRect, Shape::kRect}, {kToolEllipse, Shape::kEllipse}, {kToolPolygon, Shape::kPolygon}};
  // Each closure keeps its own copy of the shape, because the local table is gone by the time a
  // selection is finished.
  for (const auto& g : gestures)
    CSegmentToolbarLink::setGesture(g.tool, CSegmentToolbarLink::kUp,
                                    [this, shape = g.shape](CStaticCanvas& c, int, CSegmentToolbarLink::Phase) {
                                      return rangeFrom(shape, &c);
                                    });
  return TRUE;
}

// Shows the members first, so the edits are brought up to date even when there is no facade. In
// that case the result is null but the point set bound earlier stays; with a facade, whatever it
// returns replaces it, null included.
C3DPtBqv* CDlgSegmentToolbarGradientNeighbor::rebindPtSet() {
  showValues();
  if (m_pFacade == nullptr) return nullptr;
  m_pPtSet = m_pFacade->get3DPtBqv();
  return m_pPtSet;
}

void CDlgSegmentToolbarGradientNeighbor::OnShape(UINT id) {
  // The message map sends the whole id range from IDC_RECT to IDC_POLYGON here, and an id that is
  // neither rectangle nor ellipse counts as polygon. A button given an id inside that range would
  // therefore select the polygon tool. Without a linked tool variable no tool is chosen.
  if (m_pTool != nullptr) *m_pTool = id == IDC_RECT ? kToolRect : id == IDC_ELLIPSE ? kToolEllipse : kToolPolygon;
  applyAndFocusCanvas();
}

void CDlgSegmentToolbarGradientNeighbor::OnScan() {
  takeValues();
  // keepUndo stands last so that a copy is made only when there is a volume to scan; when it
  // fails, the scan is skipped. The redraw below doesn't depend on the outcome.
  if (m_pPtSet != nullptr && volume() != nullptr && keepUndo())
    m_pPtSet->gradntNeighbWaterShed(m_distance, m_gradient, m_threshold, m_lowReduce, m_highRaise);
  if (m_pCanvas != nullptr) refreshCanvas();
}

// The five edits share this handler, which corrects nothing and writes nothing back, so no limits
// are applied here to typed numbers.
void CDlgSegmentToolbarGradientNeighbor::OnChangeValue() { takeValues(); }

int CDlgSegmentToolbarGradientNeighbor::rangeFromRect(CStatic* c) { return rangeFrom(Shape::kRect, c); }
int CDlgSegmentToolbarGradientNeighbor::rangeFromEllipse(CStatic* c) { return rangeFrom(Shape::kEllipse, c); }
int CDlgSegmentToolbarGradientNeighbor::rangeFromPolygon(CStatic* c) { return rangeFrom(Shape::kPolygon, c); }

int CDlgSegmentToolbarGradientNeighbor::rangeFrom(Shape shape, CStatic* c) {
  CWaitCursor wait;
  // Stored before canvas() is asked, so that a canvas passed in is the one read; null keeps the
  // canvas bound earlier.
  if (c != nullptr) m_pCanvas = c;
  CStaticCanvas* sc = canvas();
  if (m_pPtSet == nullptr || volume() == nullptr || sc == nullptr) return 0;
  // Reading a range changes no voxel, so no undo copy is kept: it would only replace the copy
  // of the last real change.
  int low = 0, high = 0;
  int found = 0;
  if (shape == Shape::kPolygon) {
    // Must come before the range call, which is given no outline of its own. Leaving here, like
    // the other early returns, keeps the parameters as they were.
    if (sc->prepareSelectPolygon() == 0) return 0;
    high = 4094;
    found = m_pPtSet->getPolygonVoxelRange(low, high, sc->m_slice, sc->m_plane, false, 0x1000);
  } else {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (sc->getSelectCorners(x1, y1, x2, y2) == 0) return 0;
    found = shape == Shape::kRect
                ? m_pPtSet->getRectVoxelRange(x1, y1, x2, y2, low, high, sc->m_slice, sc->m_plane, false, 0x1000)
                : m_pPtSet->getEllipseVoxelRange(x1, y1, x2, y2, low, high, sc->m_slice, sc->m_plane, false, 0x1000);
  }
  if (found == 0) return 0;
  // Puts a reversed pair in order: low 300 with high 200 becomes 199 and 200. With high 0, low
  // becomes -1, which the next line lifts to 0.
  if (high < low) low = high - 1;
  low = std::max(low, 0);
  high = std::min(high, 4094);
  // Low 100 and high 301 give Gradient 201, and Threshold and Low Reduce 200, since 401 / 2 is an
  // integer division. Distance and High Raise are not derived and keep their values.
  m_gradient = high - low;
  m_threshold = m_lowReduce = (low + high) / 2;
  // Called for its showValues as much as for the point set: the new numbers must reach the edits
  // before OnScan takes them, or the old text would win.
  rebindPtSet();
  refreshCanvas();
  return 1;
}
