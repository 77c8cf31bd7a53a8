// The MRI viewer facade: its entry points, the shared toolbars and the "MRIVIEWFACEDATA"
// archive.
#include "anatomy/mri_view/MRIViewFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data/RecordTag.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/mri_view/DlgDavaredar2DViewer.h"
#include "anatomy/mri_view/DlgMIToolbar.h"
#include "anatomy/mri_view/MriViewResources.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <new>

using namespace mriview;

// Creates the viewer window on demand, feeds it volumes, lists and renderers, and stores or
// restores its state. Each facade owns at most one viewer through m_viewer, while these three
// toolbar pointers are static and shared by all facades. The show methods go through makeViewer
// first, then show the window and hand the data to its view. Volumes and lists passed in are kept
// by the view as plain pointers; those read from an archive are owned by the facade, which
// detaches them from the view before they are freed.
CDialog* CMRIViewFace::m_pMITB = nullptr;
CDialog* CMRIViewFace::m_pMITB_Editor = nullptr;
CDialog* CMRIViewFace::m_pMITB_ViewTools = nullptr;

namespace {
// Written after the tag and required again on loading. The archive holds no field names or
// lengths, so a changed body layout needs a new number.
constexpr INT32 kVersion = 20221202;
const char* const kTag = "MRIVIEWFACEDATA";
}  // namespace

CMRIViewFace::CMRIViewFace() = default;

// The lists and volumes loaded from an archive die with the facade, but the view, its renderer and
// its processor may still point to them. These pointers are cleared only where they name a loaded
// object, so data supplied by a caller stays attached.
void CMRIViewFace::forgetLoadedVolumes() {
  if (!m_viewer) return;
  CStateMriAnalysisqv& view = m_viewer->view;
  auto forget = [&](CAnaDataqv* v) {
    if (!v) return;
    if (view.renderer && view.renderer->anaData == v) view.renderer->attachAnaData(nullptr);
    if (view.processor && view.processor->anaData == v) view.processor->anaData = nullptr;
    if (view.volume == v) view.volume = nullptr;
  };
  // Volumes inside a list are detached one by one, because the renderer may hold one of them
  // without knowing the list.
  for (auto& list : m_loadedLists) {
    for (int i = 0; i < list->getTotalVolumeItem(); ++i) forget(list->getAnaData(i));
    if (view.volumeList == list.get()) view.volumeList = nullptr;
  }
  for (auto& v : m_loadedVolumes) forget(v.get());
}

CMRIViewFace::~CMRIViewFace() {
  // Must come before the reset, since it reaches the renderer and the processor through the viewer
  // and does nothing without one.
  forgetLoadedVolumes();
  // The window goes first: its destructor makes the toolbars forget it.
  m_viewer.reset();
  auto* tools = dynamic_cast<CDlgMIToolbarViewAnalyze*>(m_pMITB_ViewTools);
  auto* toolbar = dynamic_cast<CDlgMIToolbar*>(m_pMITB);
  // A toolbar that still has a target serves another viewer and is kept. A null pointer or another
  // dialog type gives null from the cast and is skipped.
  if (tools && !tools->target) {
    if (toolbar && toolbar->viewToolsToolbar == tools) toolbar->viewToolsToolbar = nullptr;
    if (CStateMriAnalysis::m_pActiveViewTools == tools) CStateMriAnalysis::m_pActiveViewTools = nullptr;
    // All shared pointers are cleared before the deletion, so nothing reaches a dead toolbar and a
    // later _initialToolbar makes a new one.
    m_pMITB_ViewTools = nullptr;
    // The window is destroyed while the object is still whole, so messages sent during the
    // destruction still reach the derived class.
    if (tools->GetSafeHwnd()) tools->DestroyWindow();
    delete tools;
  }
  auto* editor = dynamic_cast<CDlgMIToobarEditor*>(m_pMITB_Editor);
  if (editor && !editor->target) {
    if (toolbar && toolbar->editorToolbar == editor) toolbar->editorToolbar = nullptr;
    if (CStateMriAnalysis::m_pActiveEditor == editor) CStateMriAnalysis::m_pActiveEditor = nullptr;
    m_pMITB_Editor = nullptr;
    if (editor->GetSafeHwnd()) editor->DestroyWindow();
    delete editor;
  }
}

// Returns the existing viewer unchanged, so caption matters only when the window is first made:
// after makeViewer(false), a call with true does not bring the caption back. The viewer is stored
// only after Create succeeded; on failure the local pointer deletes it and the next call tries
// again.
CDlgDavaredar2DViewerqv* CMRIViewFace::makeViewer(bool caption) {
  if (m_viewer) return m_viewer.get();
  auto viewer = std::unique_ptr<CDlgDavaredar2DViewerqv>(new (std::nothrow) CDlgDavaredar2DViewerqv());
  if (!viewer) return nullptr;
  if (!viewer->Create(CDlgDavaredar2DViewerqv::IDD, nullptr)) return nullptr;
  if (!caption) viewer->ModifyStyle(WS_CAPTION, 0);
  m_viewer = std::move(viewer);
  return m_viewer.get();
}

// Makes only the toolbars that are missing. One whose window cannot be created is deleted and its
// pointer stays null, so a later call tries again; the result is 1 in either case.
int CMRIViewFace::_initialToolbar() {
  if (!m_pMITB_ViewTools) {
    auto* tools = new (std::nothrow) CDlgMIToolbarViewAnalyze();
    if (tools && tools->Create(CDlgMIToolbarViewAnalyze::IDD, nullptr)) m_pMITB_ViewTools = tools;
    else delete tools;
  }
  if (!m_pMITB_Editor) {
    auto* editor = new (std::nothrow) CDlgMIToobarEditor();
    if (editor && editor->Create(CDlgMIToobarEditor::IDD, nullptr)) m_pMITB_Editor = editor;
    else delete editor;
  }
  if (!m_pMITB) {
    auto* toolbar = new (std::nothrow) CDlgMIToolbar();
    if (toolbar && toolbar->Create(CDlgMIToolbar::IDD, nullptr)) {
      toolbar->ModifyStyle(WS_CAPTION | WS_SYSMENU, 0);
      m_pMITB = toolbar;
    } else {
      delete toolbar;
    }
  }
  // Set on every call, not only after creation, because the editor or view tools may have been
  // deleted and made anew since.
  if (auto* toolbar = dynamic_cast<CDlgMIToolbar*>(m_pMITB)) {
    toolbar->editorToolbar = m_pMITB_Editor;
    toolbar->viewToolsToolbar = m_pMITB_ViewTools;
  }
  _linkToolbar2Viewer();
  return 1;
}

// A missing toolbar does not overwrite the active pointer. Returns 0 if there is no viewer to
// link.
int CMRIViewFace::_linkToolbar2Viewer() {
  if (!m_viewer) return 0;
  if (m_pMITB_ViewTools) CStateMriAnalysis::m_pActiveViewTools = m_pMITB_ViewTools;
  if (m_pMITB_Editor) CStateMriAnalysis::m_pActiveEditor = m_pMITB_Editor;
  return 1;
}

// The views' active toolbar becomes the shared one; a null active pointer (no facade linked
// yet) must not drop the toolbar already made.
void CMRIViewFace::adoptActiveViewTools() {
  if (CStateMriAnalysis::m_pActiveViewTools) m_pMITB_ViewTools = CStateMriAnalysis::m_pActiveViewTools;
}

CDialog* CMRIViewFace::getFullScreenDlg() const { return m_viewer.get(); }

int CMRIViewFace::hideImagex2DPro() {
  if (m_viewer && m_viewer->GetSafeHwnd()) m_viewer->ShowWindow(SW_HIDE);
  return 0;
}

// With create false and no viewer, nothing is stored and the result is 0.
int CMRIViewFace::setLocalRemoteFileManager(CWnd* local, CWnd* remote, bool create) {
  if (create) makeViewer(true);
  if (!m_viewer) return 0;
  m_viewer->view.localFileManager = local;
  m_viewer->view.remoteFileManager = remote;
  return 1;
}

// Returns 1 even if the window could not be made; a caller that needs the viewer must check
// getFullScreenDlg, as the loading code checks m_viewer.
int CMRIViewFace::showFullScreenDlg(CWnd*) {
  if (!makeViewer(true)) return 1;
  m_viewer->ShowWindow(SW_SHOWNORMAL);
  adoptActiveViewTools();
  return 1;
}

int CMRIViewFace::showImage(CAnaDataqv* volume) {
  if (!makeViewer(true)) return 1;
  m_viewer->ShowWindow(SW_SHOWNORMAL);
  m_viewer->view.setAnaData(volume);
  adoptActiveViewTools();
  return 1;
}

int CMRIViewFace::showImage(CFaceAnaDataqv* list, CDialog* owner) {
  showImage3(list, owner);
  return 1;
}

// Without a volume the user gets a message, but the window stays open and the view is set to null,
// so it does not keep the previous image. The list and the owner are recorded in both cases.
CDialog* CMRIViewFace::showImage3(CFaceAnaDataqv* list, CDialog* owner) {
  if (!makeViewer(true)) return nullptr;
  m_viewer->ShowWindow(SW_SHOWNORMAL);
  CAnaDataqv* volume = list ? list->getAnaData(-1) : nullptr;
  if (!volume) AfxMessageBox(CString("There is no medical image!"), MB_OK);
  CStateMriAnalysisqv& view = m_viewer->view;
  view.setAnaData(volume);
  view.volumeList = list;
  view.ownerDialog = owner;
  adoptActiveViewTools();
  return m_viewer.get();
}

// A viewer first made here has no caption. The toolbars are prepared even when show is false, but
// only the small one is shown, and only with show true; its buttons bring up the other two.
CDialog* CMRIViewFace::showImagex2DPro(CDialog* attached, bool show) {
  if (!makeViewer(false)) return nullptr;
  m_viewer->view.fullScreenOption = false;
  m_viewer->view.attachedDialog = attached;
  _initialToolbar();
  if (show) {
    m_viewer->ShowWindow(SW_SHOWNORMAL);
    CStateMriAnalysis::m_pActiveViewTools = m_pMITB_ViewTools;
    if (m_pMITB && m_pMITB->GetSafeHwnd()) m_pMITB->ShowWindow(SW_SHOWNORMAL);
  } else {
    m_viewer->ShowWindow(SW_HIDE);
  }
  return m_viewer.get();
}

// Data sources are supplied by the caller and not owned. The renderer, processor and plane are set
// before setAnaData, so the view already has them when it takes the volume. The callback parameter
// is not used.
CDialog* CMRIViewFace::showZQWImage(CFaceAnaDataqv* list, CAtmDta2DRndqv* renderer, CAnaDatProcessqv* processor,
                                    CDialog* owner, int plane, int (*)(bool)) {
  if (!makeViewer(true)) return nullptr;
  CStateMriAnalysisqv& view = m_viewer->view;
  view.fullScreenOption = false;
  view.volumeList = list;
  view.volume = list ? list->getAnaData(-1) : nullptr;
  view.renderer = renderer;
  view.processor = processor;
  view.ownerDialog = owner;
  // Compared before the plane is overwritten. With the view on 11, an argument of 12 gives true
  // and switches; 11 gives false; 13 is out of range, so the plane stays 11.
  const bool planeChanged = plane >= 10 && plane <= 12 && plane != view.plane;
  if (plane >= 10 && plane <= 12) view.plane = plane;
  m_viewer->ShowWindow(SW_SHOWMAXIMIZED);
  if (list) {
    CAnaDataqv* volume = list->getAnaData(-1);
    view.volume = volume;
    if (volume) {
      volume->viewerAnalyz2DAdd(m_viewer.get());
      // Read before setAnaData, so it tells whether the first display was still pending when this
      // call began.
      const bool first = view.firstDisplayPending;
      view.setAnaData(volume);
      // A window shown again for another plane places that plane's image too; otherwise it
      // would stay where the renderer last left that plane (the window's corner at first).
      if (!first && planeChanged && renderer) {
        renderer->prepare2Display(-1, view.plane);
        renderer->getDefaultLocationPlane(view.viewClient(), true, true, view.plane);
        view.activateView(true);
      }
    }
  }
  m_viewer->runCommand(ID_CONTROL);
  return m_viewer.get();
}

// Writes or checks the tag and version, then leaves the body to serialize20221202. Returns 0 if
// the header does not match or a part of the body fails.
int CMRIViewFace09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    if (!serialize20221202(ar)) return 0;
    // Pushes the buffered data out before success is reported.
    ar.Flush();
    return 1;
  }
  // Nothing of an unknown layout is read or applied.
  if (!anatomy::readRecordTagVersion(ar, kTag, "This is not QORDA document file!", kVersion, "Wrong file format!!?"))
    return 0;
  return serialize20221202(ar);
}

namespace {
// The view fields 4 to 16 of the body.
struct ViewFields {
  // Holds the values while loading, so an archive error part way through leaves the view
  // untouched.
  INT32 background = 0, threeD = 0, screenHeight = 0, screenWidth = 0;
  INT32 startX = 0, startY = 0, startSlice = 0, endSlice = 0, tool = 0, plane = 0;
  bool firstPending = false, montagePending = false, fullScreen = false;
  INT32 autoPlace = 0;
};
}  // namespace

// Storing and loading must keep the same order and field widths, because the body carries no
// markers. Without a viewer only a 0 is stored, and loading that returns 1 and changes nothing.
int CMRIViewFace09File::serialize20221202(CArchive& ar) {
  if (ar.IsStoring()) {
    const INT32 present = m_viewer ? 1 : 0;
    ar << present;
    if (!present) return 1;
    CStateMriAnalysisqv& view = m_viewer->view;
    ar << static_cast<INT32>(view.volumeList ? 1 : 0);
    if (view.volumeList && !view.volumeList->serialize(ar)) return 0;
    // The volume is stored separately from the list. After loading the two are therefore distinct
    // objects, even if the volume was one of the list's own before.
    ar << static_cast<INT32>(view.volume ? 1 : 0);
    if (view.volume && !view.volume->serializeCAnaDataqvx(ar)) return 0;
    ar << static_cast<INT32>(view.backgroundColour) << view.threeDimensional << view.screenHeight << view.screenWidth;
    // The point is written as two INT32 values, 8 bytes in all, and read back the same way.
    const INT32 start[2] = {view.toolStart.x, view.toolStart.y};
    ar.Write(start, sizeof start);
    ar << view.startSlice << view.endSlice << view.tool << view.plane;
    ar << view.firstDisplayPending << view.montagePending << view.fullScreenOption;
    ar << view.autoPlaceToolbars;
    return 1;
  }
  // Everything is read into temporaries first; the facade changes only when all of it was read.
  // An archive error goes to the caller.
  std::unique_ptr<CFaceAnaDataqv> list;
  std::unique_ptr<CAnaDataqv> volume;
  ViewFields f;
  INT32 present = 0;
  ar >> present;
  if (!present) return 1;
  INT32 listPresent = 0;
  ar >> listPresent;
  if (listPresent) {
    list = std::make_unique<CFaceAnaDataqv>();
    if (!list->serialize(ar)) return 0;
  }
  INT32 volumePresent = 0;
  ar >> volumePresent;
  if (volumePresent) {
    volume = std::make_unique<CAnaDataqv>();
    if (!volume->serializeCAnaDataqvx(ar)) return 0;
  }
  ar >> f.background >> f.threeD >> f.screenHeight >> f.screenWidth;
  INT32 start[2] = {0, 0};
  ar.ReadExact(start, sizeof start);
  f.startX = start[0], f.startY = start[1];
  ar >> f.startSlice >> f.endSlice >> f.tool >> f.plane;
  ar >> f.firstPending >> f.montagePending >> f.fullScreen;
  ar >> f.autoPlace;
  // The window is made only now, after all reads succeeded. The call reports 1 even on failure,
  // hence the check of m_viewer; on that return the loaded objects are freed.
  showFullScreenDlg(nullptr);
  if (!m_viewer) return 0;
  CStateMriAnalysisqv& view = m_viewer->view;
  if (list) {
    // The plain pointer is taken before the move, which empties list. The object itself stays at
    // its address when the vector grows. If the archive has no list, the view keeps the one it
    // had.
    view.volumeList = list.get();
    m_loadedLists.push_back(std::move(list));
  }
  if (volume) {
    view.volume = volume.get();
    m_loadedVolumes.push_back(std::move(volume));
  }
  view.backgroundColour = static_cast<COLORREF>(f.background);
  view.threeDimensional = f.threeD;
  view.screenHeight = f.screenHeight;
  view.screenWidth = f.screenWidth;
  view.toolStart = CPoint(f.startX, f.startY);
  view.startSlice = f.startSlice;
  view.endSlice = f.endSlice;
  view.tool = f.tool;
  view.plane = f.plane;
  view.firstDisplayPending = f.firstPending;
  view.montagePending = f.montagePending;
  view.fullScreenOption = f.fullScreen;
  view.autoPlaceToolbars = f.autoPlace;
  return 1;
}

// Null both without a viewer and for a viewer without a volume.
CAnaDataqv* CMRIViewFaceqv::getAnaData() const { return m_viewer ? m_viewer->view.volume : nullptr; }

// Makes no viewer: a manager passed before one exists is not remembered, and the result 0 tells
// the caller to pass it again later.
int CMRIViewFaceqv::setWndManagerFace(CWndManageFaceqv* manager) {
  if (!m_viewer) return 0;
  m_viewer->view.wndManager = manager;
  return 1;
}
