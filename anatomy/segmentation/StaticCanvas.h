// CStaticCanvas: the picture of the segmentation main window. It shows one plane of the volume
// being segmented through the point set's slice renderer, double-buffered, with the outline of
// the selection the user drags over it. The main window writes the selection points and the
// plane; the toolbars read them and turn them into voxel coordinates by the one rule here
// (getSelectCorners, getSelectBox, prepareSelectPolygon).
//
// Also the process-wide tool code and tooltip switch, and the table through which the main
// window hands a finished gesture to the toolbar that owns its tool code.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Gdi.h"

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <functional>
#include <map>

class C3DPtBqv;
class C3DSurfaceMaker;
class CAnaDataqv;
class CAtmDta2DRndqv;
class CBitmap;
class CDC;
class CPolyGonqv;
class CStaticCanvas;
class CWnd;

// The current segmentation tool code of the process; the menu and the toolbars write it.
extern int g_nSegmentTool;
// Toolbars relay mouse messages to their tooltips only while this is set.
extern bool g_bShowToolbarTips;

class CStaticCanvas : public CStatic {
  DECLARE_DYNAMIC(CStaticCanvas)
 public:
  // Sets g_bShowToolbarTips.
  CStaticCanvas();
  CStaticCanvas(const CStaticCanvas&) = delete;
  CStaticCanvas& operator=(const CStaticCanvas&) = delete;
  // Frees the buffer; the toolbar table forgets this canvas.
  ~CStaticCanvas() override;

  // Renders the plane, the selection and the tool's overlay into the buffer (made again for a
  // new client size); 1, or 0 when there is no volume or renderer to draw.
  int drawCanvasBuffer();
  // Binds the point set and its renderer to volume item m_volumeItem; that volume, or null.
  CAnaDataqv* getCanvasAnaData();
  // After an operation: the plane colouring cleared, the segmentation viewers told, the
  // renderer's plane set back to ours, the focus taken; 0 without facade, renderer or volume.
  int refreshCanvas();
  // Restart: the working polygon emptied and m_ptStart added; else m_ptEnd added. 0 without
  // a polygon.
  int addPolygonPt(bool restart);
  // The voxel under a canvas point by the renderer's inverse of our last drawing: its grey
  // value with the indices filled, or -1 (indices untouched) for a point off the image, a
  // negative index, another plane code or a volume without voxels.
  int getVoxel4CanvasPt(int* x, int* y, int* z, CPoint pt);

  int drawSelection(CDC* dc);
  int drawMouseInfo(CDC* dc);
  int freeCanvasBuffer();

  // The selection rule. A canvas point's plane column and row: (p - image origin) / zoom in
  // floating point, rounded down, the row counted upward from the bottom of the image. True
  // when the point lies on the image (for 10, 11 and 12; false for another plane code).
  bool canvasPt2PlanePt(CPoint p, int& column, int& row) const;
  // The in-plane sizes (columns, rows) of m_plane; false without a volume or for another code.
  bool planeSize(INT64& columns, INT64& rows) const;
  // Corner form of the selection for rectangle and ellipse operations of a plane: (column of
  // start, row of end, column of end, row of start), ordered and clipped to the image. 0 for
  // another plane code, without a volume or for a selection wholly off the image.
  int getSelectCorners(int& x1, int& y1, int& x2, int& y2) const;
  // Box form (inclusive ranges of the volume) of the selection on slice m_slice; 0 as above.
  int getSelectBox(int& xFrom, int& xTo, int& yFrom, int& yTo, int& zFrom, int& zTo) const;
  // The renderer's working polygon made ready for a voxel operation: its working copy turned
  // from canvas pixels into plane columns and rows by the same rule (the exact zoom, so zooms
  // below 1 and between integers work). Another plane code keeps the rows unflipped. 0
  // without a polygon, vertices or zoom.
  int prepareSelectPolygon();

  CBitmap* m_pBitmap = nullptr;  // owned
  CDC* m_pMemDC = nullptr;       // owned
  RECT m_rectBuffer{0, 0, 0, 0};
  CPen m_penSelect;
  int m_imageHeight = 0, m_imageWidth = 0, m_imageTop = 0, m_imageLeft = 0;
  int m_slice = 0;
  CPoint m_ptEnd{125, 125};
  CPoint m_ptStart{125, 125};
  int m_bShowSelection = 0;
  float m_zoom = 1.0f;
  int m_plane = 10;
  CPolyGonqv* m_pPolygon = nullptr;     // not owned
  int* m_pTool = nullptr;               // not owned: &g_nSegmentTool
  C3DSurfaceMaker* m_pFacade = nullptr;  // not owned
  C3DPtBqv* m_pPtSet = nullptr;          // not owned
  CAtmDta2DRndqv* m_pRender = nullptr;   // not owned
  int m_volumeItem = 0;
  // The decimal text of the shown slice (the main window shows it).
  CString m_strSlice = CString("0");
  // Set by the facade: repaints every segmentation 2D viewer (erasing when true).
  int (*m_pRefresh)(bool) = nullptr;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnSetFocus(CWnd* oldWindow);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_bDrawing = false;  // a paint that arrives while the buffer is being made draws nothing
};

// The toolbars' side of a gesture. The toolbars register what each tool code runs; the main
// window asks this table instead of naming the toolbars, and a code without an entry does
// nothing. It also holds the canvas and window the toolbars work on, which are forgotten when
// either is destroyed, so that a toolbar call after that is a no-op.
class CSegmentToolbarLink {
 public:
  // When a gesture runs: at the button down (tools that act at once), on each move, or at the
  // button up.
  enum Phase { kDown = 0, kMove = 1, kUp = 2 };
  using Gesture = std::function<int(CStaticCanvas& canvas, int tool, Phase phase)>;

  // The entry of a tool code for a phase; an empty function removes it.
  static void setGesture(int tool, Phase phase, Gesture gesture);
  static bool hasGesture(int tool, Phase phase);
  // Runs the entry of the code on the edit canvas; 0 without an entry or without a canvas.
  static int runGesture(int tool, Phase phase);
  static void clearGestures();

  // The canvas the visible toolbars now work on, and its window (not owned).
  static void setEditCanvas(CStaticCanvas* canvas, CWnd* window);
  static CStaticCanvas* editCanvas();
  static CWnd* editWindow();
  // Clears every reference to the canvas or window (either may be null).
  static void forget(CStaticCanvas* canvas, CWnd* window);

  // Every live canvas's selection overlay on or off (a button down turns them off), repainted.
  static void showSelectionAll(bool show);
  // Repaints every segmentation 2D viewer (erasing when true); the canvas's refresh callback
  // is used when this is empty.
  static std::function<void(bool)> invalidateViewers;

  // What the toolbar registry does for the main window: a toolbar menu command (its id), or
  // kWireToolbars (hand every existing toolbar the canvas, its point set and facade, the window
  // and the tool reference) or kWindowHidden (the window was hidden). 0 when nothing was done;
  // nothing happens while it is empty.
  static constexpr UINT kWireToolbars = 0;
  static constexpr UINT kWindowHidden = 1;
  static std::function<int(UINT command, CStaticCanvas& canvas, CWnd* window)> toolbarCommand;
};
