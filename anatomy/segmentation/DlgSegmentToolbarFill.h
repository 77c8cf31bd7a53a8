// CDlgSegmentToolbarFill: the "Fill..." toolbar. It works with the temporary mark 4: marks the
// voxels of a grey window, or seeds mark 4 at a clicked voxel or inside a dragged rectangle,
// ellipse or polygon and lets it spread into the connected darker voxels; it grows the marked
// region, cuts or crops the volume by it and writes a fill grey into it. With Autofill on,
// every fill gives the marked region the fill grey at once.
//
// Made by the facade's registry (dialog 2970). When its window is made it registers its
// gesture entry points with the canvas's toolbar link: tool 90 at the button down, 91 to 93
// at the button up, so the main window reaches it through CSegmentToolbarLink::runGesture.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/ToolTip.h"
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

class CStaticCanvas;

class CDlgSegmentToolbarFill : public CDialog, public CSegmentToolbarLinks {
  DECLARE_DYNAMIC(CDlgSegmentToolbarFill)
 public:
  enum {
    IDD = 2970,
    IDC_GROUP = 2975,
    IDC_RANGE = 2419,
    IDC_MAX = 2416,
    IDC_MIN = 2418,
    IDC_PICK = 2406,
    IDC_FILL = 2401,
    IDC_GROW = 2404,
    IDC_RECT = 2411,
    IDC_ELLIPSE = 2413,
    IDC_POLYGON = 2415,
    IDC_CUT = 2408,
    IDC_CROP = 2410,
    IDC_FILL_VALUE = 2402,
    IDC_SET_VALUE = 2405,
    IDC_AUTOFILL = 3007,
  };
  // The temporary mark the toolbar works with.
  static constexpr unsigned short kMark = 0x4000;

  CDlgSegmentToolbarFill() : CDialog(IDD, nullptr) {}
  // Takes its gesture entries out of the canvas link.
  ~CDlgSegmentToolbarFill() override;

  // Gestures. Each stores a non-null canvas first; 0 without a point set, or when the undo copy
  // cannot be kept; 1 otherwise (fillPolygon also 0 when the polygon cannot be prepared).
  // Tool 90: seeds at the voxel under the press point; Max and Fill Value stay as they are.
  int pickFill(CStaticCanvas* canvas);
  // Tools 91 to 93: the selection seeds the fill; Max receives the brightest grey it found.
  int fillRect(CStaticCanvas* canvas);
  int fillEllipse(CStaticCanvas* canvas);
  int fillPolygon(CStaticCanvas* canvas);
  // Runs the gesture of a tool code on the canvas; 0 for a code that is not this toolbar's.
  int runGesture(int tool, CStaticCanvas& canvas);

  // Takes the dialog values and gives the canvas the focus. 1.
  int applyAndFocusCanvas();
  int refreshCanvas();
  // Takes the facade's point set and titles the group by the volume's tissue type. 0.
  int refreshMarkLabels();
  // What the registry asks of a toolbar it reloads: the group titles and values again. 1.
  int loadFromPtSet() override {
    refreshMarkLabels();
    return 1;
  }
  int addToolTips();

  // Action buttons (also reached by their clicks).
  void OnFill();
  void OnGrow();
  void OnCut();
  void OnCrop();
  void OnSetValue();

  CButton m_buttons[10];
  int m_bAutofill = 1;
  int m_fillValue = 2047;
  int m_max = 40;
  int m_range = 10;
  int m_min = 0;
  CToolTipCtrl m_toolTip;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPick();
  afx_msg void OnRect();
  afx_msg void OnEllipse();
  afx_msg void OnPolygon();
  afx_msg void OnChangeRange();
  afx_msg void OnChangeMax();
  afx_msg void OnChangeMin();
  afx_msg void OnChangeFillValue();
  DECLARE_MESSAGE_MAP()

 private:
  bool takeValues();
  void showValues();
  void chooseTool(int tool);
  // The value rules of the edits, applied to the members.
  void correctRange();
  void correctMax();
  void correctMin();
  void correctFillValue();
  // Stores a non-null canvas; the bound canvas as the segmentation canvas.
  CStaticCanvas* bindCanvas(CStaticCanvas* canvas);
  // The undo copy before a change: none without voxel data (the engine reports that); false
  // after a message when the copy fails.
  bool keepUndo();
  bool holdsVoxels() const;
  int cutOrCrop(bool cut);
  void registerGestures();
  bool m_bRegistered = false;
};
