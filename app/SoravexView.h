// The view of a document: the waveforms of its datasets, drawn through the document's waveform
// display facade.
#pragma once

#include "afxui/View.h"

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
  DECLARE_MESSAGE_MAP()
};
