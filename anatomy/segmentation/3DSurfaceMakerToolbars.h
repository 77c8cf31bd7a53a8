// C3DSurfaceMaker9CmnTb2D and C3DSurfaceMaker9CmnTb3D: the facade's windows. The segmentation
// toolbars are one per process, kept in static members and shared by every facade; each
// toolbar is made on its first request by the maker its own file registers (a toolbar whose
// maker is not registered stays null and requests for it do nothing). The 3D segment toolbar
// and the 3D pick dialog belong to one facade.
#pragma once

#include "anatomy/segmentation/3DSurfaceMaker8File.h"

#include "afx/Types.h"

class C3DSurfaceMaker9CmnTb2D;
class CDialog;
class CDlg3DPick;
class CDlgSegmentMainWndqv;
class CDlgSegmentToolbar3D;
class CStatic;

// What every toolbar of the registry keeps: the point set it works on, the facade that handed
// it out and the canvas of the main window it serves. Toolbars derive from CDialog and this.
class CSegmentToolbarLinks {
 public:
  virtual ~CSegmentToolbarLinks() = default;
  // Reloads the controls from the point set; the mark-layer toolbar does it on request. 1.
  virtual int loadFromPtSet() { return 1; }

  C3DPtBqv* m_pPtSet = nullptr;                 // not owned
  C3DSurfaceMaker9CmnTb2D* m_pFacade = nullptr;  // not owned
  CStatic* m_pCanvas = nullptr;                  // not owned
  // Set by the main window that wires the toolbars: that window and the tool code.
  CWnd* m_pMainWnd = nullptr;  // not owned
  int* m_pTool = nullptr;      // not owned
};

// The maker of one toolbar of the registry, by its dialog resource id: a new hidden toolbar
// object (its window not yet made). Toolbars register theirs with a static object:
//   const SegmentToolbarMaker registerWizard(2800, [] { return static_cast<CDialog*>(new CDlgSegmentToolbarWizard); });
using SegmentToolbarMakeFn = CDialog* (*)();
struct SegmentToolbarMaker {
  SegmentToolbarMaker(UINT dialogId, SegmentToolbarMakeFn make);
  // The maker registered for the id; null when none is.
  static SegmentToolbarMakeFn find(UINT dialogId);
  // Puts another maker (null: none) in place for the id; the one it replaces.
  static SegmentToolbarMakeFn replace(UINT dialogId, SegmentToolbarMakeFn make);
};

class C3DSurfaceMaker9CmnTb2D : public C3DSurfaceMaker8File {
 public:
  C3DSurfaceMaker9CmnTb2D() = default;
  // Destroys the main windows (their canvases leave the volumes' viewer lists), then the
  // registered toolbars except the Area-Cluster and Core-Around ones, which forget this facade
  // and its point set instead.
  ~C3DSurfaceMaker9CmnTb2D() override;

  // The plain getters: the toolbar, made hidden on the first request, given the canvas, the
  // point set and this facade (the 2D-cut getter gives no facade); null when the toolbar
  // cannot be made.
  CDialog* _getDlg3DPtSegmntToolbarWizard(CStatic* canvas);
  CDialog* _getDlg3DPtSegmntToolbarSelect(CStatic* canvas);
  CDialog* _getDlg3DPtSegmntToolbarTrace(CStatic* canvas);
  CDialog* _getDlg3DPtSegmntToolbarOperate(CStatic* canvas);
  CDialog* _getDlg3DPtSegmntToolbarChannel(CStatic* canvas);
  CDialog* _getDlgSgmntToolbarAreaCluster(CStatic* canvas);
  CDialog* _getDlgSgmntToolbarCoreAround(CStatic* canvas);
  CDialog* _getDlgSegmntToolbarVisibility(CStatic* canvas);
  CDialog* _getDlgSgmntTlbaFillLowVoxel(CStatic* canvas);
  CDialog* _getDlgSgmntTlbaGradientNeighbor(CStatic* canvas);
  CDialog* _getDlgSurfaceCut2D(CStatic* canvas);
  // "No 3D point data" and null without a point set; else the plain getter, shown in front.
  CDialog* _getDlgSegmntToolbarCut2D(CStatic* canvas);
  CDialog* _getDlgSegmntToolbarCut3D(CStatic* canvas);
  // "No 3D point data !" and null without a point set; else the mark-layer toolbar with the
  // volume's 3D rendering on Mark1 points (103); the 3D form also shows it and reloads it.
  CDialog* _getDlgSegmntToolbarMarkLayer3D(CStatic* canvas);
  CDialog* _getDlgSgmntTlbaMarkLayers(CStatic* canvas);
  // Hands every existing, visible toolbar (not the Gradient one) the point set, this facade
  // and the canvas; 0 for a null canvas.
  int setEditCanvas2Toolbars(CStatic* canvas);

  // The selection outline of every main window's canvas on or off; 0.
  int selectSgmntStatic(bool on);

  // No registered toolbar keeps this canvas any more (its window is going away).
  static void forgetCanvas(CStatic* canvas);

  // Entry 0 serves the standard and the professional layout, 1 and 2 only the professional.
  CDlgSegmentMainWndqv* m_pDlgSegmentMainWnd[3] = {};  // owned

  static CDialog* m_pDlg3DPtSegmntToolbarWizard;
  static CDialog* m_pDlg3DPtSegmntToolbarSelect;
  static CDialog* m_pDlg3DPtSegmntToolbarTrace;
  static CDialog* m_pDlg3DPtSegmntToolbarOperate;
  static CDialog* m_pDlg3DPtSegmntToolbarChannel;
  static CDialog* m_pDlgSegmentToolbarAreaCluster;
  static CDialog* m_pDlgSegmentToolbarCoreAround;
  static CDialog* m_pDlgSegmntToolbarVisibility;
  static CDialog* m_pDlgFillLowVoxelToolbar;
  static CDialog* m_pDlgSegmentToolbarGradientNeighbor;
  static CDialog* m_pDlgMarkLayer;
  static CDialog* m_pDlgSurfaceCut2D;
  static CDialog* m_pDlgSurfaceCut3D;
  static CDialog* m_pDlg3DPtViewCtl;  // made outside this library; destroyed here when set

 protected:
  void pointSetGone(C3DPtBqv* old) override;
  // With more than one volume item, asks whether to show the segmentation item only and on
  // Yes hides the others.
  static void askShowCurrentItemOnly(CFaceAnaDataqv* faceAna);
  // Main window i (made hidden when missing) on the point set, the list and the plane, shown;
  // null when it cannot be made.
  CDlgSegmentMainWndqv* openMainWnd(int i, CFaceAnaDataqv* faceAna, int plane, int (*updateViewers)(bool));

 private:
  CDialog* plainToolbar(CDialog*& entry, UINT dialogId, CStatic* canvas, bool giveFacade);
  CDialog* markLayerToolbar(CStatic* canvas, bool show);
  // References to this facade or to the point set are cleared in every registered toolbar.
  void forgetInToolbars(const C3DPtBqv* points, bool facade);
};

class C3DSurfaceMaker9CmnTb3D : public C3DSurfaceMaker9CmnTb2D {
 public:
  C3DSurfaceMaker9CmnTb3D() = default;
  // Destroys the pick dialog, then the 3D segment toolbar.
  ~C3DSurfaceMaker9CmnTb3D() override;

  // Opens the 3D segment toolbar on the list's current volume and registers view3D with every
  // volume as a 3D viewer; 0 for a null list, or with "No 3D point data !" without a point set.
  int show3DPtSegment3D(CFaceAnaDataqv* faceAna, CWnd* view3D, int (*refresh3DSegment)(bool),
                        int (*refreshViewers)(bool));
  // Opens the 3D pick dialog on the list's pick record; 0 for a null list.
  int show3DPickDlg(CFaceAnaDataqv* faceAna, CWnd* parent);
  // A voxel picked in a 3D view, marked from by the 3D segment toolbar; 0 without it.
  int pick3DPt4Sgmnt3D(int x, int y, int z);
  // The mark the 3D segment toolbar picks with; 0xFFFF without it.
  unsigned short getSgmnt3DMk() const;

  CDlgSegmentToolbar3D* m_pDlgSegmentToolbar3D = nullptr;  // owned
  CDlg3DPick* m_pDlg3DPick = nullptr;                      // owned

 protected:
  void pointSetGone(C3DPtBqv* old) override;
};
