// "Fourier Transform Settings" and its reduced twin "Hilbert Transform Settings": the trials,
// channels and window of a Fourier or Hilbert analysis, checked and started on a worker.
#pragma once

#include "analysis/time_frequency/DlgTimFreqTimeData.h"

class CMEGFourierTransformqv;
class CMEGHilbertTransformqv;

class CDlgFourierTransform : public CDlgTimFreqRunOf<CMEGFourierTransformqv> {
  DECLARE_DYNAMIC(CDlgFourierTransform)
 public:
  enum { IDD = 1132 };
  enum {
    IDC_BANDS = 1009, IDC_LOW = 1011, IDC_HIGH = 1012, IDC_FFT_SIZE = 1013, IDC_DC_OFFSET = 1018,
    IDC_FILTER = 1021, IDC_GOOD_CHANNEL = 1037, IDC_CHECK = 1039, IDC_METHOD = 1042, IDC_SELECT_ALL = 1043,
    IDC_VARIANT = 1044, IDC_MATCH = 1047, IDC_MODALITY = 1048, IDC_SELECT_FFT = 1049, IDC_CHECK_KERNEL = 1052,
    IDC_DISCARD = 1060, IDC_INFO = 1064, IDC_SETUP_FILTER = 1071, IDC_STOP = 1087,
    ID_SHOW_REAL = 32772, ID_SHOW_IMAG = 32774,
  };

  CDlgFourierTransform();
  ~CDlgFourierTransform() override;

  int initFromSelection() override;
  int loadFromAnalyser() override;
  int applyControls() override;
  int checkBeforeRun() override;
  int refreshFrequencyRange();

  CWnd* viewerWnd = nullptr;
  int ftMethod = 0, ftVariant = 0;
  INT64 fftSize = 0;
  CString infoText;
  double lowFreq = 0, highFreq = 0;
  INT64 bands = 0;
  int dcOffset = 0, filterOn = 0;
  CComboBox methodCombo, variantCombo, modalityCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  int beginRun() override;
  const char* preparingCaption() const override { return "Preparing for the Fourier transform..."; }
  int stopId() const override { return IDC_STOP; }
  int checkKernelId() const override { return IDC_CHECK_KERNEL; }

  void onActivePointEdited(bool start) override;
  void onControlPointEdited(bool start) override;
  void onMatch() override;
  void onTakeActive() override;
  void onTakeControl() override;
  void onSelectAll() override;
  void onCheckWindows() override;

  afx_msg void OnSelectForFft();
  afx_msg void OnSetupFilter();
  afx_msg void OnFrequencyEdited();
  afx_msg void OnMethodChosen();
  afx_msg void OnCheckKernel();
  afx_msg void OnMenuCoefficients();
  afx_msg void OnReadOnly();
  DECLARE_MESSAGE_MAP()

  void derivedValues();
};

class CDlgHilbertTransform : public CDlgTimFreqRunOf<CMEGHilbertTransformqv> {
  DECLARE_DYNAMIC(CDlgHilbertTransform)
 public:
  enum { IDD = 1133 };
  enum {
    IDC_BANDS = 1009, IDC_LOW = 1011, IDC_HIGH = 1012, IDC_DC_OFFSET = 1018, IDC_FILTER = 1021,
    IDC_GOOD_CHANNEL = 1037, IDC_CHECK = 1039, IDC_ALGORITHM = 1042, IDC_SELECT_ALL = 1043, IDC_WINDOW = 1044,
    IDC_MODALITY = 1048, IDC_CHECK_KERNEL = 1052, IDC_DISCARD = 1060, IDC_INFO = 1064, IDC_SETUP_FILTER = 1071,
    IDC_STOP = 1087, ID_SHOW_REAL = 32772, ID_SHOW_IMAG = 32774,
  };

  CDlgHilbertTransform();
  ~CDlgHilbertTransform() override;

  int initFromSelection() override;
  int loadFromAnalyser() override;
  int applyControls() override;
  int checkBeforeRun() override;
  int refreshFrequencyRange();

  CWnd* viewerWnd = nullptr;
  CString infoText;
  double lowFreq = 0, highFreq = 0;
  INT64 bands = 0;
  int dcOffset = 0, filterOn = 0;
  CComboBox algorithmCombo, windowCombo, modalityCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  int beginRun() override;
  const char* preparingCaption() const override { return "Preparing for the Hilbert transform..."; }
  int stopId() const override { return IDC_STOP; }
  int checkKernelId() const override { return IDC_CHECK_KERNEL; }

  void onActivePointEdited(bool start) override;
  void onTakeActive() override;
  void onSelectAll() override;
  void onCheckWindows() override;

  afx_msg void OnSetupFilter();
  afx_msg void OnLowChanged();
  afx_msg void OnHighChanged();
  afx_msg void OnCheckKernel();
  afx_msg void OnMenuCoefficients();
  afx_msg void OnReadOnly();
  DECLARE_MESSAGE_MAP()
};
