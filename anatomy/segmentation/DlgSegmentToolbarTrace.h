// CDlgSegmentToolbarTrace: the floating "Trace..." toolbar. It turns the left button on the
// canvas into a pen that writes a grey value or paints a mark, or an eraser that clears grey
// values or a mark (tools 140-143 and 160-163); pen and eraser have their own widths. Each
// stroke keeps one undo copy of the volume at its first step.
#pragma once

#include "afxui/Controls.h"
#include "anatomy/segmentation/DlgSegmentToolbarCanvasBase.h"

class CDlgSegmentToolbarTrace : public CSegmentCanvasToolbar {
 public:
  enum {
    IDD = 2805,
    IDC_VALUE = 2442, IDC_PEN_WIDTH = 2479, IDC_ERASER_WIDTH = 2483,
    IDC_PEN_VALUE = 2436, IDC_PEN_MK1 = 2437, IDC_PEN_MK2 = 2444, IDC_PEN_MK3 = 2438,
    IDC_ERASE_VALUE = 2439, IDC_ERASE_MK1 = 2440, IDC_ERASE_MK2 = 2441, IDC_ERASE_MK3 = 2446,
  };
  enum {
    kPenValue = 140, kPenMark1 = 141, kPenMark2 = 142, kPenMark3 = 143,
    kEraseValue = 160, kEraseMark1 = 161, kEraseMark2 = 162, kEraseMark3 = 163,
  };

  CDlgSegmentToolbarTrace() : CSegmentCanvasToolbar(IDD) {}
  // Its canvas gestures are taken out of the gesture table.
  ~CDlgSegmentToolbarTrace() override;

  // One step of a stroke at the canvas's end point (its start point with the flag); 1 when it
  // ran, 0 without canvas, point set or volume, or when the stroke's undo copy was refused.
  int penValue(bool atStart);
  int penMark1(bool atStart);
  int penMark2(bool atStart);
  int penMark3(bool atStart);
  int eraseValue(bool atStart);
  int eraseMark1(bool atStart);
  int eraseMark2(bool atStart);
  int eraseMark3(bool atStart);
  // The step of a tool code (one of the eight above); 0 for another code.
  int toolStep(int tool, bool atStart);
  // The next step starts a new stroke (and keeps a new undo copy).
  void endStroke() { m_strokeOpen = false; }

  // The tips of the dialog, the edits and the buttons; 0 without a window.
  int addToolTips();

  CButton m_btnPenValue, m_btnPenMk1, m_btnPenMk2, m_btnPenMk3;
  CButton m_btnEraseValue, m_btnEraseMk1, m_btnEraseMk2, m_btnEraseMk3;
  CEdit m_editValue, m_editPenWidth, m_editEraserWidth;
  int m_eraserWidth = 1;
  int m_value = 125;
  int m_penWidth = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnTool(UINT id);
  afx_msg void OnChangeValue();
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // Whether this step may draw: the first step of a stroke keeps its undo copy.
  bool strokeStep(int tool, CPoint start);

  bool m_strokeOpen = false;
  bool m_strokeRefused = false;
  int m_strokeTool = 0;
  CPoint m_strokeStart{0, 0};
};
