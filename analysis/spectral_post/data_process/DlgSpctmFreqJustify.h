// "Trial Spectral Data Process": frequency justification, the spatial (Dewar) offset removal, the
// across-channel RMS normalisation and reloading of the spectra of the current or all trials.
#pragma once

#include "afxui/afxui.h"

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmPrcsFaceqv;

class CDlgSpctmFreqJustify : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSpctmFreqJustify)
 public:
  enum { IDD = 4669 };
  enum {
    IDC_FREQ_WEIGHT = 3127,
    IDC_POWER = 3132,
    IDC_SQRT = 3133,
    IDC_ALL_TRIALS = 3134,
    IDC_NORM_FREQ = 3135,
    IDC_BASELINE = 3137,
    IDC_NORM_FREQ_SR = 3140,
    IDC_RELOAD = 3142,
    IDC_SSP = 3143,
    IDC_RMS = 3144
  };
  explicit CDlgSpctmFreqJustify(CWnd* parent = nullptr);
  ~CDlgSpctmFreqJustify() override = default;

  // The five commands; 1 when they ran on every chosen trial.
  int normFreq();
  int normFreqSR();
  int signalSpaceProject();
  int normRms();
  int reloadData();

  CMEGSpctmPrcsFaceqv* m_pProcess = nullptr;
  double m_freqWeight = 9.0;
  int m_allTrials = 0;
  int m_sqrt = 0;
  int m_power = 1;
  CArrayMEDataSetqv* m_pDataSetList = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  int m_baseline = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnNormFreq() { normFreq(); }
  afx_msg void OnNormFreqSR() { normFreqSR(); }
  afx_msg void OnSsp() { signalSpaceProject(); }
  afx_msg void OnRms() { normRms(); }
  afx_msg void OnReload() { reloadData(); }
  DECLARE_MESSAGE_MAP()

 private:
  // Reads the controls and the list's current dataset and trial; false when there is none or the
  // dataset is being processed (with a message).
  bool begin();
  // Runs `step` on the chosen trials under the dataset's processing flag, each trial's summed
  // spectra recomputed after it; progress captions with `progress` when walking all trials, or
  // for every trial with alwaysProgress.
  template <class Step>
  int forTrials(const char* progress, bool alwaysProgress, Step step);
};
