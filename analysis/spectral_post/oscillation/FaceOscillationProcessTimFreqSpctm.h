// The oscillation processing facade: shows the oscillation processing dialog.
#pragma once

class CArrayMEDataSetqv;
class CDlgOscillationProcessTimFreqSpctm;
class CMEGDataProcFaceqv;
class CMEGTimeFreqAnalyzFaceqv;
class CSpctmCCDataPrcsFaceqv;
class CWnd;

class CFaceOscillationProcessTimFreqSpctm {
 public:
  CFaceOscillationProcessTimFreqSpctm() = default;
  ~CFaceOscillationProcessTimFreqSpctm();
  CFaceOscillationProcessTimFreqSpctm(const CFaceOscillationProcessTimFreqSpctm&) = delete;
  CFaceOscillationProcessTimFreqSpctm& operator=(const CFaceOscillationProcessTimFreqSpctm&) = delete;

  CDlgOscillationProcessTimFreqSpctm* m_pDlg = nullptr;  // owned, made on first show
};

class CFaceOscillationProcessTimFreqSpctm09File : public CFaceOscillationProcessTimFreqSpctm {};

class CFaceOscillationProcessTimFreqSpctmqv : public CFaceOscillationProcessTimFreqSpctm09File {
 public:
  // Makes the dialog (and its processor) on first use, hands it the list and the facades (kept,
  // not used) and shows it refreshed in front; 0 when the dialog cannot be made. The parent is
  // not used: the dialog has none.
  int showDlgOscillationProcessTimFreqSpctm(CArrayMEDataSetqv* list, CMEGTimeFreqAnalyzFaceqv* timeFreq,
                                            CMEGDataProcFaceqv* dataProc, CSpctmCCDataPrcsFaceqv* spctmCC,
                                            CWnd* parent);
};
