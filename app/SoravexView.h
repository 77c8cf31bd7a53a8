// The view of a document: the waveforms of its datasets, drawn through the document's waveform
// display facade.
#pragma once

#include "afxui/View.h"

class CArrayMEDataSetqv;
class CCmdUI;
class CSoravexDocqv;

class CSoravexViewqv : public CView {
  DECLARE_DYNCREATE(CSoravexViewqv)
 public:
  CSoravexViewqv();
  ~CSoravexViewqv() override;
  CSoravexDocqv* GetDocument() const;
  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnActivateView(BOOL activate, CView* activatedView, CView* deactivatedView) override;
  // How often the waveforms were drawn (the display facade's result was looked at).
  int m_nDrawn = 0;

 protected:
  // The document's dataset list when its current dataset exists; null otherwise.
  CArrayMEDataSetqv* currentList() const;
  bool hasDataToDraw() const;

  afx_msg void onShowWholeTrial();
  afx_msg void onDisplaySettings();
  afx_msg void onChannelGroup();
  afx_msg void onUpdateDataToDraw(CCmdUI* ui);
  afx_msg void onContourMapMeg();
  afx_msg void onContourMapEeg();
  afx_msg void onTopographicWaveMeg();
  afx_msg void onTopographicWaveEeg();
  afx_msg void onSpectrumSettings();
  afx_msg void onComputeFourier();
  afx_msg void onUpdateComputeFourier(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};
