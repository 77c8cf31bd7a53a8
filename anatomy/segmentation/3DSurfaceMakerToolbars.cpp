// The facade's toolbar registry and its 3D windows.
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/DlgSegment3DPick.h"
#include "anatomy/segmentation/DlgSegment3DToolbar.h"
#include "anatomy/segmentation/DlgSegmentMainWnd.h"
#include "anatomy/segmentation/DlgSegmentToolbarCoreAround.h"
#include "anatomy/segmentation/DlgSegmentToolbarTrace.h"
#include "anatomy/segmentation/DlgSegmentToolbarWizard.h"
#include "anatomy/segmentation/StaticCanvas.h"
#include "afxui/WndClass.h"

#include <map>
#include <memory>
#include <new>

namespace {

// Keeps the process-wide set of segmentation toolbars and opens the facade's 2D main windows and
// 3D dialogs. Toolbar files register a maker per dialog id; a getter finds the maker through
// plainToolbar, creates the dialog once, stores it in a static slot and refreshes its links to
// point set, facade and canvas. openMainWnd installs toolbarCommand as the hook through which main
// windows wire and open those shared toolbars. The links are raw pointers, so a canvas, point set
// or facade has to be cleared from the toolbars before it goes away; the destructors and
// pointSetGone do this in a fixed order.
std::map<UINT, SegmentToolbarMakeFn>& makers() {
  // The map is built on the first call, so a static registrar in another source file can add its
  // maker before this file's own globals are initialised.
  static std::map<UINT, SegmentToolbarMakeFn> table;
  return table;
}

// A cross-cast between two sibling bases of the toolbar. It gives null both for an empty slot and
// for a dialog that does not derive from CSegmentToolbarLinks, so callers test only the result.
CSegmentToolbarLinks* linksOf(CDialog* toolbar) { return dynamic_cast<CSegmentToolbarLinks*>(toolbar); }

using T = C3DSurfaceMaker9CmnTb2D;

// The main window's "Show Toolbar Tips" command.
constexpr UINT kShowToolbarTips = 3016;

// Every entry of the registry with its dialog resource, in the order they are destroyed.
struct Entry {
  // Address of the static member rather than its value, so each walk over the table sees the
  // toolbar that exists at that moment.
  CDialog** slot;
  UINT dialogId;
  // True for 2815 and 2817 only: the facade's destructor leaves these two alive and merely clears
  // their links.
  bool keptByDestructor;
};
const Entry kEntries[] = {
    {&T::m_pDlg3DPtSegmntToolbarWizard, 2800, false},
    {&T::m_pDlg3DPtSegmntToolbarSelect, 2802, false},
    {&T::m_pDlg3DPtSegmntToolbarTrace, 2805, false},
    {&T::m_pDlg3DPtSegmntToolbarOperate, 2809, false},
    {&T::m_pDlg3DPtSegmntToolbarChannel, 2811, false},
    {&T::m_pDlgSegmentToolbarAreaCluster, 2815, true},
    {&T::m_pDlgSegmentToolbarCoreAround, 2817, true},
    {&T::m_pDlgSegmntToolbarVisibility, 2952, false},
    {&T::m_pDlgFillLowVoxelToolbar, 2970, false},
    {&T::m_pDlgSegmentToolbarGradientNeighbor, 3017, false},
    {&T::m_pDlgMarkLayer, 2493, false},
    {&T::m_pDlgSurfaceCut2D, 2653, false},
    {&T::m_pDlgSurfaceCut3D, 2489, false},
    {&T::m_pDlg3DPtViewCtl, 0, false},
};

// Takes the slot by reference and empties it before anything is torn down, so code that runs
// during DestroyWindow and looks at the slot finds null instead of a dying toolbar. An empty slot
// is accepted.
void destroyToolbar(CDialog*& entry) {
  CDialog* toolbar = entry;
  entry = nullptr;
  if (toolbar == nullptr) return;
  // The window goes first, while the C++ object that handles its messages still exists.
  if (toolbar->GetSafeHwnd() != nullptr) toolbar->DestroyWindow();
  delete toolbar;
}

// What the main windows' toolbar commands do: wire the toolbars to a window, hide the
// Area-Cluster toolbar with its window, or open one toolbar.
int toolbarCommand(UINT command, CStaticCanvas& canvas, CWnd* window) {
  auto* facade = dynamic_cast<C3DSurfaceMaker9CmnTb2D*>(canvas.m_pFacade);
  // Handled ahead of the facade test because hiding needs only the static slot, so it works for a
  // canvas that has no facade.
  if (command == CSegmentToolbarLink::kWindowHidden) {
    if (T::m_pDlgSegmentToolbarAreaCluster != nullptr && T::m_pDlgSegmentToolbarAreaCluster->GetSafeHwnd() != nullptr)
      T::m_pDlgSegmentToolbarAreaCluster->ShowWindow(SW_HIDE);
    return 1;
  }
  if (facade == nullptr) return 0;
  C3DPtBqv* points = facade->get3DPtBqv();
  // Points one toolbar at this canvas, its facade and its point set. Without withWindow the main
  // window and tool links keep their earlier values. A null toolbar is skipped, so callers can
  // pass slots that are not filled yet.
  auto wire = [&](CDialog* toolbar, bool withWindow) {
    CSegmentToolbarLinks* links = linksOf(toolbar);
    if (links == nullptr) return;
    links->m_pFacade = facade;
    links->m_pPtSet = points;
    links->m_pCanvas = &canvas;
    if (withWindow) {
      links->m_pMainWnd = window;
      links->m_pTool = canvas.m_pTool;
    }
    // The eraser is as wide as the point set's trace width.
    if (auto* trace = dynamic_cast<CDlgSegmentToolbarTrace*>(toolbar); trace && points)
      trace->m_eraserWidth = points->m_nTraceWidth;
  };
  if (command == kShowToolbarTips) {
    // The All Slices toolbar shows the switch in its "Show Tips" box.
    auto* core = dynamic_cast<CDlgSegmentToolbarCoreAround*>(T::m_pDlgSegmentToolbarCoreAround);
    // Only a visible toolbar is refreshed, and the switch itself is not changed here.
    if (core != nullptr && core->GetSafeHwnd() != nullptr && core->IsWindowVisible()) core->showValues();
    return 1;
  }
  if (command == CSegmentToolbarLink::kWireToolbars) {
    // Links whatever toolbars exist now and creates none. The mark-layer and view-control slots
    // are not part of this pass.
    for (CDialog* t : {T::m_pDlgSegmentToolbarCoreAround, T::m_pDlgSegmentToolbarAreaCluster,
                       T::m_pDlg3DPtSegmntToolbarWizard, T::m_pDlg3DPtSegmntToolbarSelect,
                       T::m_pDlg3DPtSegmntToolbarTrace, T::m_pDlg3DPtSegmntToolbarOperate,
                       T::m_pDlg3DPtSegmntToolbarChannel, T::m_pDlgFillLowVoxelToolbar,
                       T::m_pDlgSegmntToolbarVisibility, T::m_pDlgSegmentToolbarGradientNeighbor})
      wire(t, true);
    // The two cut toolbars get facade, point set and canvas here, but their main window and tool
    // links stay as they were until one of them is opened by its own command.
    wire(T::m_pDlgSurfaceCut2D, false);
    wire(T::m_pDlgSurfaceCut3D, false);
    return 1;
  }
  using Getter = CDialog* (C3DSurfaceMaker9CmnTb2D::*)(CStatic*);
  // Ties a menu command to the slot to look in first and the getter that fills it. The command id
  // is usually not the dialog id: 2868 opens the Wizard, whose dialog is 2800.
  struct Command {
    UINT id;
    CDialog** slot;
    Getter get;
    bool reload;  // the toolbar reloads its controls once shown
  };
  // The 2D cut row uses the plain getter, which neither shows the dialog nor asks for a point set,
  // while the 3D cut and mark-layer rows use getters that refuse with a message when there is no
  // point set.
  static const Command kCommands[] = {
      {2957, &T::m_pDlgSegmentToolbarCoreAround, &T::_getDlgSgmntToolbarCoreAround, false},
      {2962, &T::m_pDlgSegmentToolbarAreaCluster, &T::_getDlgSgmntToolbarAreaCluster, false},
      {2868, &T::m_pDlg3DPtSegmntToolbarWizard, &T::_getDlg3DPtSegmntToolbarWizard, true},
      {2872, &T::m_pDlg3DPtSegmntToolbarSelect, &T::_getDlg3DPtSegmntToolbarSelect, true},
      {2876, &T::m_pDlg3DPtSegmntToolbarTrace, &T::_getDlg3DPtSegmntToolbarTrace, true},
      {2880, &T::m_pDlg3DPtSegmntToolbarOperate, &T::_getDlg3DPtSegmntToolbarOperate, true},
      {2886, &T::m_pDlg3DPtSegmntToolbarChannel, &T::_getDlg3DPtSegmntToolbarChannel, true},
      {2952, &T::m_pDlgSegmntToolbarVisibility, &T::_getDlgSegmntToolbarVisibility, true},
      {3018, &T::m_pDlgSegmentToolbarGradientNeighbor, &T::_getDlgSgmntTlbaGradientNeighbor, true},
      {2799, &T::m_pDlgSurfaceCut2D, &T::_getDlgSurfaceCut2D, false},
      {3020, &T::m_pDlgSurfaceCut3D, &T::_getDlgSegmntToolbarCut3D, false},
      {2400, &T::m_pDlgFillLowVoxelToolbar, &T::_getDlgSgmntTlbaFillLowVoxel, false},
      {2980, &T::m_pDlgMarkLayer, &T::_getDlgSgmntTlbaMarkLayers, false},
  };
  for (const Command& c : kCommands) {
    if (c.id != command) continue;
    // A toolbar that already exists is taken straight from its slot, so the getter, with its point
    // set test and messages, runs only when the slot is empty. The wiring below then supplies the
    // links in both cases.
    CDialog* toolbar = *c.slot != nullptr ? *c.slot : (facade->*c.get)(&canvas);
    if (toolbar == nullptr) return 0;
    // Only windows of this derived class attach their segment data here; for others the cast gives
    // null and the step is skipped.
    if (auto* main = dynamic_cast<CDlgSegmentMainWnd01*>(window)) main->attachSegmentData();
    // Has to come before loadFromPtSet below, which reads the point set through these links.
    wire(toolbar, true);
    // The Wizard starts from half the width of the Core-Around toolbar's Mark1 window.
    if (auto* wizard = dynamic_cast<CDlgSegmentToolbarWizard*>(toolbar))
      if (auto* core = dynamic_cast<CDlgSegmentToolbarCoreAround*>(T::m_pDlgSegmentToolbarCoreAround))
      {
        // With m_min1 at 100 and m_max1 at 300, every Wizard limit starts at 100. This is repeated
        // each time the Wizard is opened by command, provided the Core-Around toolbar exists.
        wizard->setAllLimits((core->m_max1 - core->m_min1) / 2);
        wizard->showValues();
      }
    // Getters such as plainToolbar leave a new dialog hidden, so this call is what makes it
    // appear.
    toolbar->ShowWindow(SW_SHOW);
    if (c.reload) {
      if (CSegmentToolbarLinks* links = linksOf(toolbar)) links->loadFromPtSet();
    }
    toolbar->SetForegroundWindow();
    return 1;
  }
  return 0;
}

}  // namespace

// A second registration for the same id replaces the first one.
SegmentToolbarMaker::SegmentToolbarMaker(UINT dialogId, SegmentToolbarMakeFn make) { makers()[dialogId] = make; }

// Returns the previous maker so that a caller can put it back later: replace(2800, nullptr)
// removes the Wizard's maker and returns it, and passing that result in again restores the earlier
// state, even when it was null. A toolbar already made is not affected.
SegmentToolbarMakeFn SegmentToolbarMaker::replace(UINT dialogId, SegmentToolbarMakeFn make) {
  // Read before the table changes, since erase would lose it.
  SegmentToolbarMakeFn old = find(dialogId);
  if (make != nullptr)
    makers()[dialogId] = make;
  else
    makers().erase(dialogId);
  return old;
}

SegmentToolbarMakeFn SegmentToolbarMaker::find(UINT dialogId) {
  // Looks up with find rather than the index operator, which would insert an empty entry for an
  // unknown id.
  auto it = makers().find(dialogId);
  return it != makers().end() ? it->second : nullptr;
}

// Null in a slot means that the toolbar has not been made yet or has been destroyed; the next
// request for it then goes through its maker.
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlg3DPtSegmntToolbarWizard = nullptr;
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlg3DPtSegmntToolbarSelect = nullptr;
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlg3DPtSegmntToolbarTrace = nullptr;
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlg3DPtSegmntToolbarOperate = nullptr;
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlg3DPtSegmntToolbarChannel = nullptr;
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlgSegmentToolbarAreaCluster = nullptr;
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlgSegmentToolbarCoreAround = nullptr;
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlgSegmntToolbarVisibility = nullptr;
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlgFillLowVoxelToolbar = nullptr;
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlgSegmentToolbarGradientNeighbor = nullptr;
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlgMarkLayer = nullptr;
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlgSurfaceCut2D = nullptr;
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlgSurfaceCut3D = nullptr;
CDialog* C3DSurfaceMaker9CmnTb2D::m_pDlg3DPtViewCtl = nullptr;

// The order matters. The canvases leave the volumes' viewer lists while the windows still exist,
// then the windows go, then the toolbars. Each slot is emptied on the way, so the final pass over
// the registry meets only toolbars that are still alive.
C3DSurfaceMaker9CmnTb2D::~C3DSurfaceMaker9CmnTb2D() {
  unregisterCanvases();
  for (CDlgSegmentMainWndqv*& window : m_pDlgSegmentMainWnd) {
    if (window == nullptr) continue;
    // Done before the delete because the canvas is a member of the window, and toolbars that
    // survive would otherwise point into freed memory.
    forgetCanvas(&window->m_canvas);
    if (window->GetSafeHwnd() != nullptr) window->DestroyWindow();
    delete window;
    window = nullptr;
  }
  for (const Entry& e : kEntries) {
    if (e.keptByDestructor)
      continue;
    destroyToolbar(*e.slot);
  }
  // The toolbars that outlive this facade must not keep it or its point set.
  forgetInToolbars(m_p3DPtB, true);
}

// Clears only links that match: a toolbar now serving another facade or another point set keeps
// its links. The destructor passes true for facade; pointSetGone passes false, since the facade
// itself lives on.
void C3DSurfaceMaker9CmnTb2D::forgetInToolbars(const C3DPtBqv* points, bool facade) {
  for (const Entry& e : kEntries) {
    CSegmentToolbarLinks* links = linksOf(*e.slot);
    if (links == nullptr) continue;
    if (points != nullptr && links->m_pPtSet == points) links->m_pPtSet = nullptr;
    if (facade && links->m_pFacade == this) links->m_pFacade = nullptr;
  }
}

// Static because the toolbars are shared: the canvas is cleared whichever facade handed it out.
// The pointer is only compared, never followed.
void C3DSurfaceMaker9CmnTb2D::forgetCanvas(CStatic* canvas) {
  if (canvas == nullptr) return;
  for (const Entry& e : kEntries) {
    CSegmentToolbarLinks* links = linksOf(*e.slot);
    if (links != nullptr && links->m_pCanvas == canvas) links->m_pCanvas = nullptr;
  }
}

// Takes every main window's canvas out of every volume in the list it was last opened on. The list
// pointer is cleared at once, so a second call does nothing until openMainWnd sets a list again.
void C3DSurfaceMaker9CmnTb2D::unregisterCanvases() {
  CFaceAnaDataqv* list = m_pViewerList;
  m_pViewerList = nullptr;
  if (list == nullptr) return;
  for (CDlgSegmentMainWndqv* window : m_pDlgSegmentMainWnd) {
    if (window == nullptr) continue;
    // List entries can be null and are passed over.
    for (int i = 0; i < list->getTotalVolumeItem(); ++i)
      if (CAnaDataqv* v = list->getAnaData(i)) v->viewerSgmnt2DRemove(&window->m_canvas, false);
  }
}

// Sets only the flag on each canvas; no repaint is requested here.
int C3DSurfaceMaker9CmnTb2D::selectSgmntStatic(bool on) {
  for (CDlgSegmentMainWndqv* window : m_pDlgSegmentMainWnd)
    if (window != nullptr) window->m_canvas.m_bShowSelection = on ? 1 : 0;
  return 0;
}

// The caller must pass i from 0 to 2 and a non-null list, as neither is tested. On failure it
// returns null before the viewer list or any canvas is touched.
CDlgSegmentMainWndqv* C3DSurfaceMaker9CmnTb2D::openMainWnd(int i, CFaceAnaDataqv* faceAna, int plane,
                                                             int (*updateViewers)(bool)) {
  // Installed by whichever facade opens a window first; a hook that is already in place is left
  // alone.
  if (!CSegmentToolbarLink::toolbarCommand) CSegmentToolbarLink::toolbarCommand = &toolbarCommand;
  CDlgSegmentMainWndqv*& window = m_pDlgSegmentMainWnd[i];
  if (window == nullptr) {
    std::unique_ptr<CDlgSegmentMainWndqv> made(new (std::nothrow) CDlgSegmentMainWndqv);
    // When the window cannot be created the unique_ptr deletes the object and the slot stays null,
    // so a later call starts afresh.
    if (!made || !made->createWindow()) return nullptr;
    window = made.release();
  }
  // Must run while m_pViewerList still names the old list, because that is where the canvases are
  // removed from. Reopening on the same list skips it.
  if (m_pViewerList != faceAna) unregisterCanvases();
  m_pViewerList = faceAna;
  CStaticCanvas& canvas = window->m_canvas;
  faceAna->viewer2DSgmntAdd(&canvas);
  // The canvas gets its facade, point set and plane before attachSegmentData, so that the attach
  // works with the current ones.
  canvas.m_pFacade = this;
  canvas.m_pPtSet = m_p3DPtB;
  canvas.m_pRefresh = updateViewers;
  canvas.m_plane = plane;
  window->attachSegmentData();
  window->ShowWindow(SW_SHOW);
  viewerSgmnt2DAdd(&canvas);
  return window;
}

void C3DSurfaceMaker9CmnTb2D::pointSetGone(C3DPtBqv* old) {
  // The windows' canvases let go of the old point set and its renderer at once; they bind the
  // new one (if any) when they next attach.
  for (CDlgSegmentMainWndqv* window : m_pDlgSegmentMainWnd) {
    // A canvas that already works on another point set keeps its renderer and polygon.
    if (window == nullptr || window->m_canvas.m_pPtSet != old) continue;
    window->m_canvas.m_pPtSet = nullptr;
    window->m_canvas.m_pRender = nullptr;
    window->m_canvas.m_pPolygon = nullptr;
  }
  // False keeps the facade links: only the point set is going away.
  forgetInToolbars(old, false);
  C3DSurfaceMaker8File::pointSetGone(old);
}

// With a single item there is nothing to hide, so no question is asked. Answering No leaves the
// visibility of the items unchanged.
void C3DSurfaceMaker9CmnTb2D::askShowCurrentItemOnly(CFaceAnaDataqv* faceAna) {
  if (faceAna == nullptr || faceAna->getTotalVolumeItem() <= 1) return;
  if (AfxMessageBox("Would you like to show segmentation item only?", MB_YESNO) == IDYES)
    faceAna->hideAllShowCurrentVolumeItem(faceAna->currentItem);
}

// Shared by all toolbar getters; entry is a reference to the static slot, so filling it here
// serves every facade. An existing toolbar is handed to the new canvas, a missing one is made, and
// both then receive this facade's point set. It does not show the dialog.
CDialog* C3DSurfaceMaker9CmnTb2D::plainToolbar(CDialog*& entry, UINT dialogId, CStatic* canvas, bool giveFacade) {
  if (entry != nullptr) {
    if (CSegmentToolbarLinks* links = linksOf(entry)) links->m_pCanvas = canvas;
  } else {
    SegmentToolbarMakeFn make = SegmentToolbarMaker::find(dialogId);
    if (make == nullptr) return nullptr;
    std::unique_ptr<CDialog> toolbar(make());
    if (!toolbar) return nullptr;
    // Set before Create, so the canvas is already there while the dialog initialises. The point
    // set and the facade follow only after creation.
    if (CSegmentToolbarLinks* links = linksOf(toolbar.get())) links->m_pCanvas = canvas;
    if (!toolbar->Create(dialogId, nullptr)) return nullptr;
    // The slot is filled only after Create has succeeded. On failure the object is deleted and the
    // slot stays null, so the next request tries again.
    entry = toolbar.release();
  }
  if (CSegmentToolbarLinks* links = linksOf(entry)) {
    links->m_pPtSet = m_p3DPtB;
    // Without giveFacade the link is left alone rather than cleared, so a facade given earlier
    // stays.
    if (giveFacade) links->m_pFacade = this;
  }
  return entry;
}

// In this group of getters the id must be the one under which the toolbar's maker is registered;
// with another id plainToolbar finds no maker and returns null.
CDialog* C3DSurfaceMaker9CmnTb2D::_getDlg3DPtSegmntToolbarWizard(CStatic* canvas) {
  return plainToolbar(m_pDlg3DPtSegmntToolbarWizard, 2800, canvas, true);
}
CDialog* C3DSurfaceMaker9CmnTb2D::_getDlg3DPtSegmntToolbarSelect(CStatic* canvas) {
  return plainToolbar(m_pDlg3DPtSegmntToolbarSelect, 2802, canvas, true);
}
CDialog* C3DSurfaceMaker9CmnTb2D::_getDlg3DPtSegmntToolbarTrace(CStatic* canvas) {
  return plainToolbar(m_pDlg3DPtSegmntToolbarTrace, 2805, canvas, true);
}
CDialog* C3DSurfaceMaker9CmnTb2D::_getDlg3DPtSegmntToolbarOperate(CStatic* canvas) {
  return plainToolbar(m_pDlg3DPtSegmntToolbarOperate, 2809, canvas, true);
}
CDialog* C3DSurfaceMaker9CmnTb2D::_getDlg3DPtSegmntToolbarChannel(CStatic* canvas) {
  return plainToolbar(m_pDlg3DPtSegmntToolbarChannel, 2811, canvas, true);
}
CDialog* C3DSurfaceMaker9CmnTb2D::_getDlgSgmntToolbarAreaCluster(CStatic* canvas) {
  return plainToolbar(m_pDlgSegmentToolbarAreaCluster, 2815, canvas, true);
}
CDialog* C3DSurfaceMaker9CmnTb2D::_getDlgSgmntToolbarCoreAround(CStatic* canvas) {
  return plainToolbar(m_pDlgSegmentToolbarCoreAround, 2817, canvas, true);
}
CDialog* C3DSurfaceMaker9CmnTb2D::_getDlgSegmntToolbarVisibility(CStatic* canvas) {
  return plainToolbar(m_pDlgSegmntToolbarVisibility, 2952, canvas, true);
}
CDialog* C3DSurfaceMaker9CmnTb2D::_getDlgSgmntTlbaFillLowVoxel(CStatic* canvas) {
  return plainToolbar(m_pDlgFillLowVoxelToolbar, 2970, canvas, true);
}
CDialog* C3DSurfaceMaker9CmnTb2D::_getDlgSgmntTlbaGradientNeighbor(CStatic* canvas) {
  return plainToolbar(m_pDlgSegmentToolbarGradientNeighbor, 3017, canvas, true);
}
// Shares its slot and dialog with _getDlgSegmntToolbarCut2D, which also gives the facade, insists
// on a point set and shows the dialog.
CDialog* C3DSurfaceMaker9CmnTb2D::_getDlgSurfaceCut2D(CStatic* canvas) {
  return plainToolbar(m_pDlgSurfaceCut2D, 2653, canvas, false);
}

// The point set is tested before the slot is looked at, so without one even an existing toolbar is
// neither returned nor shown.
CDialog* C3DSurfaceMaker9CmnTb2D::cutToolbar(CDialog*& entry, UINT dialogId, CStatic* canvas) {
  if (m_p3DPtB == nullptr) {
    AfxMessageBox("No 3D point data");
    return nullptr;
  }
  CDialog* toolbar = plainToolbar(entry, dialogId, canvas, true);
  if (toolbar != nullptr) {
    toolbar->ShowWindow(SW_SHOW);
    toolbar->SetForegroundWindow();
  }
  return toolbar;
}

CDialog* C3DSurfaceMaker9CmnTb2D::_getDlgSegmntToolbarCut2D(CStatic* canvas) {
  return cutToolbar(m_pDlgSurfaceCut2D, 2653, canvas);
}

CDialog* C3DSurfaceMaker9CmnTb2D::_getDlgSegmntToolbarCut3D(CStatic* canvas) {
  return cutToolbar(m_pDlgSurfaceCut3D, 2489, canvas);
}

// Both forms switch the volume's rendering, even when the toolbar stays hidden; show adds only the
// display and the reload.
CDialog* C3DSurfaceMaker9CmnTb2D::markLayerToolbar(CStatic* canvas, bool show) {
  if (m_p3DPtB == nullptr) {
    AfxMessageBox("No 3D point data !");
    return nullptr;
  }
  CDialog* toolbar = plainToolbar(m_pDlgMarkLayer, 2493, canvas, true);
  if (toolbar == nullptr) return nullptr;
  if (m_p3DPtB->m_pAnaData != nullptr) m_p3DPtB->m_pAnaData->set3DRendMkCompnents(103);
  if (show) {
    toolbar->ShowWindow(SW_SHOW);
    toolbar->SetForegroundWindow();
    // The reload needs the point set link that plainToolbar has just refreshed.
    if (CSegmentToolbarLinks* links = linksOf(toolbar)) links->loadFromPtSet();
  }
  return toolbar;
}

CDialog* C3DSurfaceMaker9CmnTb2D::_getDlgSegmntToolbarMarkLayer3D(CStatic* canvas) {
  return markLayerToolbar(canvas, true);
}

// Leaves showing the toolbar to the caller, as toolbarCommand does.
CDialog* C3DSurfaceMaker9CmnTb2D::_getDlgSgmntTlbaMarkLayers(CStatic* canvas) { return markLayerToolbar(canvas, false); }

// Moves the toolbars on screen to another canvas of this facade. It returns 1 even when no toolbar
// was visible, and leaves the main window and tool links alone.
int C3DSurfaceMaker9CmnTb2D::setEditCanvas2Toolbars(CStatic* canvas) {
  if (canvas == nullptr) return 0;
  for (const Entry& e : kEntries) {
    // The two excluded toolbars are recognised by the address of their slot, not by their dialog
    // id.
    if (e.slot == &m_pDlgSegmentToolbarGradientNeighbor || e.slot == &m_pDlg3DPtViewCtl) continue;
    CDialog* toolbar = *e.slot;
    CSegmentToolbarLinks* links = linksOf(toolbar);
    // Hidden toolbars are skipped; they get fresh links when they are next requested or wired.
    if (links == nullptr || toolbar->GetSafeHwnd() == nullptr || !toolbar->IsWindowVisible()) continue;
    links->m_pPtSet = m_p3DPtB;
    links->m_pFacade = this;
    links->m_pCanvas = canvas;
  }
  return 1;
}

C3DSurfaceMaker9CmnTb3D::~C3DSurfaceMaker9CmnTb3D() {
  // Both windows are destroyed before either object is deleted. The casts give the list one
  // element type, and either pointer may be null.
  for (CDialog* d : {static_cast<CDialog*>(m_pDlg3DPick), static_cast<CDialog*>(m_pDlgSegmentToolbar3D)}) {
    if (d != nullptr && d->GetSafeHwnd() != nullptr) d->DestroyWindow();
  }
  delete m_pDlg3DPick;
  m_pDlg3DPick = nullptr;
  delete m_pDlgSegmentToolbar3D;
  m_pDlgSegmentToolbar3D = nullptr;
}

// Unlike the registry toolbars, which are cleared, these two dialogs move straight to whatever
// m_p3DPtB holds at this moment, which may be null. The base class then handles the windows and
// the shared toolbars.
void C3DSurfaceMaker9CmnTb3D::pointSetGone(C3DPtBqv* old) {
  if (m_pDlg3DPick != nullptr && m_pDlg3DPick->m_pPtSet == old) m_pDlg3DPick->m_pPtSet = m_p3DPtB;
  if (m_pDlgSegmentToolbar3D != nullptr && m_pDlgSegmentToolbar3D->m_pPtSet == old)
    m_pDlgSegmentToolbar3D->m_pPtSet = m_p3DPtB;
  C3DSurfaceMaker9CmnTb2D::pointSetGone(old);
}

int C3DSurfaceMaker9CmnTb3D::show3DPtSegment3D(CFaceAnaDataqv* faceAna, CWnd* view3D, int (*refresh3DSegment)(bool),
                                               int (*refreshViewers)(bool)) {
  if (!setFaceAna(faceAna)) return 0;
  CAnaDataqv* volume = m_p3DPtB->m_pAnaData;
  if (volume != nullptr) volume->set3DRendMkCompnents(101);
  askShowCurrentItemOnly(faceAna);
  if (m_p3DPtB == nullptr) {
    AfxMessageBox("No 3D point data !");
    return 0;
  }
  if (volume != nullptr) {
    // The callbacks are stored on the volume, so they are set again each time the toolbar is
    // opened on a volume.
    volume->refresh3DSgmntCallback = refresh3DSegment;
    volume->refreshViewersCallback = refreshViewers;
  }
  if (m_pDlgSegmentToolbar3D == nullptr) {
    std::unique_ptr<CDlgSegmentToolbar3D> toolbar(new (std::nothrow) CDlgSegmentToolbar3D);
    // Made once and reused by later calls. If creation fails the member stays null, and view3D has
    // not yet been registered with the volumes.
    if (!toolbar || !toolbar->Create(CDlgSegmentToolbar3D::IDD, nullptr)) return 0;
    m_pDlgSegmentToolbar3D = toolbar.release();
  }
  faceAna->viewer3DAdd(view3D);
  m_pDlgSegmentToolbar3D->m_pFacade = this;
  m_pDlgSegmentToolbar3D->ShowWindow(SW_SHOW);
  m_pDlgSegmentToolbar3D->refreshMarkColorRanges();
  m_pDlgSegmentToolbar3D->SetForegroundWindow();
  return 1;
}

// The parent argument is not used: the dialog is created without a parent.
int C3DSurfaceMaker9CmnTb3D::show3DPickDlg(CFaceAnaDataqv* faceAna, CWnd*) {
  if (!setFaceAna(faceAna)) return 0;
  faceAna->setPickSlice2AnaData(nullptr, true);
  CAnaDataqv* volume = m_p3DPtB->m_pAnaData;
  if (volume != nullptr) {
    volume->set3DRendMkCompnents(101);
    volume->selectorViewMode = 2;
    volume->synchronizePickSlic();
  }
  askShowCurrentItemOnly(faceAna);
  if (m_pDlg3DPick == nullptr) {
    std::unique_ptr<CDlg3DPick> dialog(new (std::nothrow) CDlg3DPick);
    if (!dialog || !dialog->Create(CDlg3DPick::IDD, nullptr)) return 0;
    m_pDlg3DPick = dialog.release();
  }
  // Set once more so that the mode is 2 when the dialog appears, whatever the calls since the
  // first assignment did.
  if (volume != nullptr) volume->selectorViewMode = 2;
  m_pDlg3DPick->m_pPtSet = m_p3DPtB;
  // Points into the list object, so the list has to outlive the dialog's use of it. This and the
  // point set must be in place before initFromPick, which returns at once without a point set and
  // loads no pick values without the record.
  m_pDlg3DPick->m_pPick = &faceAna->pick;
  m_pDlg3DPick->ShowWindow(SW_SHOW);
  m_pDlg3DPick->initFromPick();
  return 1;
}

int C3DSurfaceMaker9CmnTb3D::pick3DPt4Sgmnt3D(int x, int y, int z) {
  return m_pDlgSegmentToolbar3D != nullptr ? m_pDlgSegmentToolbar3D->pick3DPtConnect(x, y, z) : 0;
}

// Callers have to treat 0xFFFF as no toolbar rather than as a mark.
unsigned short C3DSurfaceMaker9CmnTb3D::getSgmnt3DMk() const {
  return m_pDlgSegmentToolbar3D != nullptr ? m_pDlgSegmentToolbar3D->m_mark : static_cast<unsigned short>(0xFFFF);
}
