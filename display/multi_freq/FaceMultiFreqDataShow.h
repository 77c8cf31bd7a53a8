// CFaceMultiFreqDataShow to CFaceMultiFreqDataShowqv: the facade of the multi-frequency viewer
// and of the three frequency-data viewers (active, control, active minus control). Each window
// is made on first use and kept; later calls show it again.
#pragma once

class CArrayMEDataSetqv;
class CDlgMultiFreqDataViewer;
class CDlgWaveFreqDataViewer;
class CWnd;

class CFaceMultiFreqDataShow {
 public:
  CFaceMultiFreqDataShow() = default;
  CFaceMultiFreqDataShow(const CFaceMultiFreqDataShow&) = delete;
  CFaceMultiFreqDataShow& operator=(const CFaceMultiFreqDataShow&) = delete;
  virtual ~CFaceMultiFreqDataShow();

  // Shows the multi-frequency viewer over the dataset list; its first show lays the drawing out.
  int showDlgMultiFreqView(CArrayMEDataSetqv* list);

  int autofitPending = 1;
  CDlgMultiFreqDataViewer* multiFreqViewer = nullptr;
  CDlgWaveFreqDataViewer* activeViewer = nullptr;
  CDlgWaveFreqDataViewer* controlViewer = nullptr;
  CDlgWaveFreqDataViewer* differenceViewer = nullptr;
};

class CFaceMultiFreqDataShow09File : public CFaceMultiFreqDataShow {
 public:
  CFaceMultiFreqDataShow09File() = default;
  ~CFaceMultiFreqDataShow09File() override = default;
};

class CFaceMultiFreqDataShowqv : public CFaceMultiFreqDataShow09File {
 public:
  CFaceMultiFreqDataShowqv() = default;
  ~CFaceMultiFreqDataShowqv() override = default;

  int showDlgFreqDataAct(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgFreqDataCtl(CArrayMEDataSetqv* list, CWnd* parent);
  int showDlgFreqDataXac(CArrayMEDataSetqv* list, CWnd* parent);

 private:
  int showFreqData(CDlgWaveFreqDataViewer*& slot, int kind, CArrayMEDataSetqv* list, CWnd* parent);
};
