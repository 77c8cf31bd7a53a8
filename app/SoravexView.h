// The view of a document: the waveforms of its current dataset drawn through the document's
// waveform display facade into two buffers, the mouse by work mode, keys, the right-click menu,
// the display toolbar's boxes and the waveform movie.
#pragma once

#include "app/SoravexView09Analysis.h"

class CSoravexViewqv : public CSoravexView09Analysis {
  DECLARE_DYNCREATE(CSoravexViewqv)
 public:
  CSoravexViewqv();
  ~CSoravexViewqv() override;
  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnActivateView(BOOL activate, CView* activatedView, CView* deactivatedView) override;
  BOOL DestroyWindow() override;
  // Printing paints through OnDraw, on the page rectangle of the print job.
  void OnPrint(CDC* dc, CPrintInfo* info) override;

  // The movie's timers: 101 moves the drawn page towards the begin, 102 towards the end.
  enum : UINT_PTR { kMovieBackTimer = 101, kMovieOnTimer = 102 };
  // Sent by the source-imaging libraries (show the source window) and by the mark lists (a mark
  // was picked: wParam the point, lParam the erase flag).
  enum : UINT { WM_SHOW_SOURCE_IMAGE = 33666, WM_MARK_PICKED = 33667 };
  UINT_PTR movieTimer() const { return m_nMovieTimer; }
  // The montage setup and the epilepsy review window (their libraries have no command of their
  // own in the program's menus).
  enum : UINT { ID_EEG_MONTAGE = 33132, ID_EPILEPSY_REVIEW = 33133 };

 protected:
  // The windows that follow the selection.
  void updateLinkedWindows();
  // The source-scan workspace of the document, when shown, for the current selection.
  void updateSourceScan();
  INT64 hitTest(CPoint point, int& area);
  void runDocumentCommand(UINT id);
  void selectIndexOf(UINT box, int& index);
  void startMovie(UINT_PTR timer);
  // The waveforms as the window shows them (the same samples across, every shown channel),
  // drawn for the page straight onto the printer's DC; the window's buffers and its display
  // settings stay as they were.
  void printWaveforms(CDC* dc, const CRect& page);

  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnSetFocus(CWnd* oldWindow);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg LRESULT onShowSourceImage(WPARAM, LPARAM);
  afx_msg LRESULT onMarkPicked(WPARAM wParam, LPARAM lParam);

  afx_msg void onDatasetBox();
  afx_msg void onTrialBox();
  afx_msg void onChannelBox();
  afx_msg void onDisplayModeBox();
  afx_msg void onLayoutBox();

  afx_msg void onNormalMode();
  afx_msg void onMoveXMode();
  afx_msg void onMoveYMode();
  afx_msg void onMoveForward();
  afx_msg void onMoveBackward();
  afx_msg void onMoveStop();
  afx_msg void onMoveSetup();

  afx_msg void onShowWholeTrial();
  afx_msg void onDisplaySettings();
  afx_msg void onChannelGroup();
  afx_msg void onUpdateDataToDraw(CCmdUI* ui);
  afx_msg void onSpectrumSettings();
  afx_msg void onShowChannel();
  afx_msg void onMagneticMap();
  afx_msg void onCurrentVolume();
  afx_msg void onDcOffset();

  afx_msg void onMegSensor();
  afx_msg void onEegElectrode();
  afx_msg void onEegMontage();
  afx_msg void onEpilepsyReview();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_bPrinting = false;
  // A size taken while the window was hidden (a restore): the fit to it waits for the next paint.
  bool m_bFitOnPaint = false;
  // Counts the focus changes that refreshed the display toolbar, so that an activation which
  // gave the view the focus does not refresh it a second time.
  unsigned m_nFocusRefreshes = 0;
  CRect m_printPage;
};
