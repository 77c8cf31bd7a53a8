// "Spectral Processor": cuts, invalid-value correction, 16-bit rescaling, frequency and global
// normalisation, and magnitude and phase of the spectra of the current trial.
#pragma once

#include "afxui/afxui.h"

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmPrcsFaceqv;

class CDlgSpctmDataPrcs : public CDialog {
  DECLARE_DYNAMIC(CDlgSpctmDataPrcs)
 public:
  enum { IDD = 4667, IDR_MENU = 3437 };
  enum {
    IDC_RANGE_TEXT = 3000,
    IDC_TIME_TEXT = 3001,
    IDC_FREQ_TEXT = 3002,
    IDC_ALL_CLASS = 3009,
    IDC_FILL = 3124,
    IDC_MINIMUM = 3125,
    IDC_TIME_FIRST = 3126,
    IDC_TIME_LAST = 3128,
    IDC_MAXIMUM = 3129,
    IDC_FREQ_FIRST = 3130,
    IDC_FREQ_LAST = 3131,
    IDC_GET_LIMITS = 3134,
    IDM_FREQ_NORMALIZE = 3135,
    IDC_CUT_EXTRA = 3136,
    IDC_CUT_TIME = 3137,
    IDC_CUT_FREQ = 3138,
    IDC_ALL_TYPES = 3139,
    IDC_SELECT_RANGE = 3371,
    IDC_TRIAL_RANGE = 3372,
    IDC_CHANNEL_RANGE = 3373,
    IDM_MAGNITUDE = 3381,
    IDM_PHASE = 3383,
    IDM_POLARITY_REAL = 3384,
    IDM_POLARITY_IMAG = 3386,
    IDM_GLOBAL_NORMALIZE = 3398,
    IDC_LAYER = 3421,
    IDC_SCOPE = 3422,
    IDC_PART = 3426,
    IDC_CORRECT = 3440,
    IDM_REVERSE_NORMALIZE = 3448
  };
  explicit CDlgSpctmDataPrcs(CWnd* parent = nullptr);
  ~CDlgSpctmDataPrcs() override = default;

  // Runs the command of a button or menu item; 1 when it ran.
  int runCommand(UINT id);
  // Caption, value range and blocks from the current trial's spectrum of the layer.
  int updateDataInfo();

  CArrayMEDataSetqv* m_pDataSetList = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  CMEGSpctmPrcsFaceqv* m_pProcess = nullptr;
  int m_busy = 0;
  int m_layer = 0;
  int m_part = 0;
  double m_fill = 0;
  double m_minimum = 0;
  double m_maximum = 0;
  INT64 m_timeFirst = 0;
  INT64 m_timeLast = 0;
  INT64 m_freqFirst = 0;
  INT64 m_freqLast = 0;
  CString m_rangeText = "Range:?";
  CString m_timeText = "Time:?";
  CString m_freqText = "Freq:?";
  int m_scope = 0;
  int m_allLayers = 0;
  int m_allParts = 0;
  CComboBox m_layerCombo;
  CComboBox m_partCombo;
  CComboBox m_scopeCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnCommandId(UINT id) { runCommand(id); }
  afx_msg void OnLayerChosen();
  afx_msg void OnPartChosen();
  afx_msg void OnScopeChosen();
  afx_msg LRESULT OnWorkerDone(WPARAM, LPARAM);
  afx_msg LRESULT OnWorkerNote(WPARAM, LPARAM) { return 0; }
  DECLARE_MESSAGE_MAP()

 private:
  bool refresh();
  // Calls op(layer, part) for the selected layer and part, or for all three of each as ticked.
  template <class Op>
  void forLayersAndParts(Op op);
  int showRange(bool oneChannel);
};
