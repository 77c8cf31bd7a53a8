// "Fourier Transform Settings" and its reduced twin "Hilbert Transform Settings": the trials,
// channels and window of a Fourier or Hilbert analysis, checked and started on a worker.
#pragma once

#include "analysis/time_frequency/DlgTimFreqTimeData.h"

class CMEGFourierTransformqv;
class CMEGHilbertTransformqv;

// What the Fourier and Hilbert dialogs share over their analyser A: the controls both templates
// number alike, the frequency range and information line, the offset and filter switches, and the
// handlers that do the same in both.
template <class A>
class CDlgTimFreqTransformOf : public CDlgTimFreqRunOf<A> {
 public:
  enum {
    IDC_BANDS = 1009, IDC_LOW = 1011, IDC_HIGH = 1012, IDC_DC_OFFSET = 1018, IDC_FILTER = 1021,
    IDC_GOOD_CHANNEL = 1037, IDC_CHECK = 1039, IDC_SELECT_ALL = 1043, IDC_MODALITY = 1048, IDC_CHECK_KERNEL = 1052,
    IDC_DISCARD = 1060, IDC_INFO = 1064, IDC_SETUP_FILTER = 1071, IDC_STOP = 1087,
    ID_SHOW_REAL = 32772, ID_SHOW_IMAG = 32774,
  };
  // Both start with the selected trials and every channel, shown or not.
  CDlgTimFreqTransformOf(UINT templateId, const CDlgTimFreqTimeData::BlockIds& ids) : CDlgTimFreqRunOf<A>(templateId, ids) {
    this->selectedTrials = 1;
    this->visibleChannelsOnly = 0;
  }

  CWnd* viewerWnd = nullptr;
  CString infoText;
  double lowFreq = 0, highFreq = 0;
  INT64 bands = 0;
  int dcOffset = 0, filterOn = 0;
  CComboBox modalityCombo;

  // The frequency range and the information line after a change of the window.
  virtual int refreshFrequencyRange() = 0;

 protected:
  // The active window clamped into the trial and of at least 8 samples, selected in the
  // dataset and the viewers redrawn; then, withControl, the control window; the frequency
  // range last. A rate the dialog already holds counts when ownRateCounts. Stops after a
  // message.
  void checkTransformWindows(bool ownRateCounts, bool withControl);
  // The whole trial as the active window and the frequency range for it, the band made simple;
  // false without a current trial.
  bool selectWholeTrial();
  int stopId() const override { return IDC_STOP; }
  int checkKernelId() const override { return IDC_CHECK_KERNEL; }
  // The rows of the switches and the information line; the rows of the frequency range.
  void exchangeSwitchRows(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_DC_OFFSET, dcOffset);
    DDX_Check(pDX, IDC_FILTER, filterOn);
    DDX_Text(pDX, IDC_INFO, infoText);
  }
  void exchangeFrequencyRows(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_LOW, lowFreq);
    DDX_Text(pDX, IDC_HIGH, highFreq);
    DDX_Text(pDX, IDC_BANDS, bands);
  }

  afx_msg void OnSetupFilter() { this->setupFilter(viewerWnd); }
  afx_msg void OnCheckKernel() {
    if (this->read()) this->checkBeforeRun();
  }
  // The transform has no kernel to show: only the filter is looked for.
  afx_msg void OnMenuCoefficients() { this->coefficientsFilter(); }
  afx_msg void OnReadOnly() { this->read(); }
};

class CDlgFourierTransform : public CDlgTimFreqTransformOf<CMEGFourierTransformqv> {
  DECLARE_DYNAMIC(CDlgFourierTransform)
 public:
  CString noDataText() const override { return CString("No data for  frequency analysis!?"); }
  enum { IDD = 1132 };
  enum { IDC_FFT_SIZE = 1013, IDC_METHOD = 1042, IDC_VARIANT = 1044, IDC_MATCH = 1047, IDC_SELECT_FFT = 1049 };

  CDlgFourierTransform();
  ~CDlgFourierTransform() override;

  int initFromSelection() override;
  int loadFromAnalyser() override;
  int applyControls() override;
  int checkBeforeRun() override;
  int refreshFrequencyRange() override;

  int ftMethod = 0, ftVariant = 0;
  INT64 fftSize = 0;
  CComboBox methodCombo, variantCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  int beginRun() override;
  const char* preparingCaption() const override { return "Preparing for the Fourier transform..."; }

  void onActivePointEdited(bool start) override;
  void onControlPointEdited(bool start) override;
  void onMatch() override;
  void onTakeActive() override;
  void onTakeControl() override;
  void onSelectAll() override;
  void onCheckWindows() override;

  afx_msg void OnSelectForFft();
  afx_msg void OnFrequencyEdited();
  afx_msg void OnMethodChosen();
  DECLARE_MESSAGE_MAP()

  void derivedValues();
};

class CDlgHilbertTransform : public CDlgTimFreqTransformOf<CMEGHilbertTransformqv> {
  DECLARE_DYNAMIC(CDlgHilbertTransform)
 public:
  enum { IDD = 1133 };
  enum { IDC_ALGORITHM = 1042, IDC_WINDOW = 1044 };

  CDlgHilbertTransform();
  ~CDlgHilbertTransform() override;

  int initFromSelection() override;
  int loadFromAnalyser() override;
  int applyControls() override;
  int checkBeforeRun() override;
  int refreshFrequencyRange() override;

  CComboBox algorithmCombo, windowCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  int beginRun() override;
  const char* preparingCaption() const override { return "Preparing for the Hilbert transform..."; }

  void onActivePointEdited(bool start) override;
  void onTakeActive() override;
  void onSelectAll() override;
  void onCheckWindows() override;

  afx_msg void OnLowChanged();
  afx_msg void OnHighChanged();
  afx_msg void OnBandsChanged();
  DECLARE_MESSAGE_MAP()
};
