// CStateMriAnalysis, CStateMriAnalysis03PopupMen and CStateMriAnalysisqv: the image view inside
// the MRI viewer window. It shows one plane of a volume through the 2D slice renderer and turns
// the mouse into the viewer's tools (slice stepping, pan, zoom, display window, popup zoom,
// slice move and exchange in the montage, measurements and notes). CTwoLineAngle holds the
// three-point angle under construction. The view owns none of the volume, the list, the
// renderer or the processor.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Cursor.h"
#include "afxui/Gdi.h"

#include <vector>

class CAnaDataqv;
class CAnaDatProcessqv;
class CAtmDta2DRndqv;
class CBitmap;
class CDC;
class CDialog;
class CDlgDavaredar2DViewerqv;
class CDavaredarNoteFaceqv;
class CFaceAnaDataqv;
class CWndManageFaceqv;

class CTwoLineAngle {
 public:
  CTwoLineAngle() { init(); }
  virtual ~CTwoLineAngle() = default;
  // Clears the step and the three points; 1.
  int init();

  INT32 step = 0;  // 0 no point, 1 first point set, 2 second point set
  CPoint third, second, first;
};

class CStateMriAnalysis : public CStatic {
 public:
  CStateMriAnalysis();
  CStateMriAnalysis(const CStateMriAnalysis&) = delete;
  CStateMriAnalysis& operator=(const CStateMriAnalysis&) = delete;
  ~CStateMriAnalysis() override;

  // Attaches the volume (null too); the first attachment with a volume prepares the first
  // display. 0 for null, else 1.
  int setAnaData(CAnaDataqv* volume);
  // Binds the renderer, processor and shared analyzer to the view's volume and plane, drops the
  // coloured images and invalidates the registered 2D analysis viewers; 0 without renderer or
  // volume, else 1.
  int activateView(bool erase);
  // Places the first display: the default location for the view's client area, then activateView.
  void placeFirstDisplay();
  // Shows the active view and analysis toolbar beside the image with this viewer as target; 1.
  int showToolWindowBeside();
  // Moves the view out from under the attached dialog; 0.
  int moveOutOfAttachedDlg();
  // Deletes the back buffer; 1.
  int releaseBackBuffer();
  // After a change of view mode: prepares the montage once and selects the move tool; 1.
  int applyViewModeChange();

  int handleLButtonDown(UINT flags, CPoint point);
  int handleLButtonUp(UINT flags, CPoint point);
  int handleMouseMove(UINT flags, CPoint point);

  // Paints the view for the client rectangle into the back buffer (made compatible with
  // `target` when missing or of another size); 1.
  int render(CDC* target, CRect client);
  // The back buffer (null before the first render).
  CDC* backBuffer() const { return memoryDC; }
  // The cursor of the current tool (null for the codes without one).
  HCURSOR toolCursor() const;
  // Whether the renderer shows the montage.
  bool inMontage() const;
  // The client rectangle (the one of the last render when the window does not exist).
  CRect viewClient() const;
  // Moves the volume's current slice of the plane by the step, clamped into the extent, and
  // prepares it; the new index, -1 without volume or for another plane code.
  int stepPlaneSlice(int step);

  // The toolbars the views drive now (null until the facade links them).
  static CDialog* m_pActiveViewTools;
  static CDialog* m_pActiveEditor;

  CFaceAnaDataqv* volumeList = nullptr;
  CAnaDataqv* volume = nullptr;
  COLORREF backgroundColour = 0;
  INT32 threeDimensional = 0;
  INT32 screenHeight = 0, screenWidth = 0;
  INT32 startSlice = 0, endSlice = 0;
  INT32 tool = 16;
  INT32 plane = 10;
  bool firstDisplayPending = true;
  // The first display's placement, owed when the volume came while the view was not shown.
  bool placementOwed = false;
  bool montagePending = true;
  RECT backRect{0, 0, 0, 0};
  bool fullScreenOption = true;
  INT32 autoPlaceToolbars = 1;
  CPoint toolStart, toolEnd;
  CTwoLineAngle angle;
  CPoint contextPoint;
  CPen measurePen;
  CDavaredarNoteFaceqv* noteFace = nullptr;
  CAtmDta2DRndqv* renderer = nullptr;
  CAnaDatProcessqv* processor = nullptr;
  CWnd* localFileManager = nullptr;
  CWnd* remoteFileManager = nullptr;
  CDC* memoryDC = nullptr;      // owned
  CBitmap* backBitmap = nullptr;  // owned
  CDialog* ownerDialog = nullptr;
  CDialog* attachedDialog = nullptr;
  CWndManageFaceqv* wndManager = nullptr;
  CDlgDavaredar2DViewerqv* ownerViewer = nullptr;

 protected:
  bool hasCapture() const;
  void takeCapture();
  void dropCapture();
  // Prepares the images again, the point becomes the tool start, invalidate without erasing.
  void redisplay(CPoint point);
  void repaint(CPoint point);
  void invalidate(bool erase);
  void invalidateRect(CRect rect);
  void drawingToolMove(CPoint point, bool normalise);
  void measureAtButtonUp();
  void notesAtButtonUp(CPoint point);
  void angleStep(CPoint point, bool buttonDown);
  int montageSliceAt(CPoint point);
  // The measurement overlay; false when the tool has none.
  bool drawMeasurement(CDC* dc);
  bool drawNote(CDC* dc);
  // The capture as the view sees it: the window's when it exists, else its own flag (a view
  // driven without a window, as in tests).
  bool m_captured = false;
};

class CStateMriAnalysis03PopupMen : public CStateMriAnalysis {
 public:
  CStateMriAnalysis03PopupMen() = default;
  ~CStateMriAnalysis03PopupMen() override = default;

  // The view's own commands (those of the context menu); true when the id is one of them.
  bool runCommand(UINT id);

 protected:
  // A command of the table sent to the view window itself.
  afx_msg void OnPopupCommand(UINT id);
  DECLARE_MESSAGE_MAP()
};

class CStateMriAnalysisqv : public CStateMriAnalysis03PopupMen {
 public:
  CStateMriAnalysisqv() = default;
  ~CStateMriAnalysisqv() override = default;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg LRESULT OnDoubleClick(WPARAM, LPARAM point);
  DECLARE_MESSAGE_MAP()
};

