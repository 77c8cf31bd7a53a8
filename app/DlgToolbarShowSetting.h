// The display dialog bar below the main toolbar: where the active view stands in its trial
// (first sample, latency, page of pages, a scroll bar) and the buttons that move it; the
// trigger classes of the current dataset.
#pragma once

#include "afx/Types.h"
#include "afxui/ControlBar.h"
#include "afxui/ToolTip.h"

class CScrollBar;
class CSoravexDocqv;
class CSoravexViewqv;

class CDlgToolbarShowSetting : public CDialogBar {
 public:
  enum : UINT { IDD = 112, IDC_SHOW_SETTINGS = 103 };
  CDlgToolbarShowSetting();
  // Creates the bar on the frame with its tooltips.
  BOOL createBar(CWnd* frame);
  // Fills the fields and the scroll bar from the document's waveform drawer (null: the active
  // document); 0 without a document, dataset or display.
  int refreshPosition(CSoravexDocqv* doc, int force);
  // Lists the current dataset's trigger classes, or "No Trigger" (then 0).
  int refreshTriggerList(CSoravexDocqv* doc);
  BOOL PreTranslateMessage(MSG* msg) override;

  double m_dScrollFactor = 1.0;
  int m_nScrollRange = 32000;
  int m_nLastEdited = 0;  // 1 sample, 2 latency, 3 page field
  int m_nBeginSwitch = 1;
  INT64 m_nSample = 0;
  double m_dLatency = 0;
  int m_nPage = 0;
  int m_nTotalPages = 0;

 protected:
  // The active document and view, taken again for every action; false without both or without
  // a display.
  bool takeActive();
  void readFields();
  void writeFields();
  void redrawView();
  afx_msg void onBegin();
  afx_msg void onEnd();
  afx_msg void onMiddle();
  afx_msg void onNextPage();
  afx_msg void onPreviousPage();
  afx_msg void onSet();
  afx_msg void onUpdate();
  afx_msg void onSampleChanged() { readFields(); m_nLastEdited = 1; }
  afx_msg void onLatencyChanged() { readFields(); m_nLastEdited = 2; }
  afx_msg void onPageChanged() { readFields(); m_nLastEdited = 3; }
  afx_msg void onUpdateEnabled(CCmdUI* ui);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

  CSoravexDocqv* m_pDoc = nullptr;
  CSoravexViewqv* m_pView = nullptr;
  CToolTipCtrl m_tips;
};
