// The modeless colour-scale dialogs of waveform contour maps on the sensor surfaces:
// CDlgWaveContourMapSetMeg (dialog 2895) and CDlgWaveContourMapSetEeg (dialog 2896). They edit
// the current dataset's standard minimum and maximum of the kind and the colour-scale
// resolution, offer the range of the channel means over the selection, and repaint up to 12
// registered windows after every change.
#pragma once

#include "afx/String.h"
#include "afxui/Dialog.h"

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CScrollBar;

inline constexpr UINT IDD_DLG_WAVE_CNTMAP_MEG = 2895;
inline constexpr UINT IDD_DLG_WAVE_CNTMAP_EEG = 2896;

class CDlgWaveContourMapSet : public CDialog {
 public:
  static constexpr int kMaxWindows = 12;
  static constexpr int kScrollMax = 1024, kScrollPage = 102;
  enum : int { IDC_SCROLL_LOW = 2124, IDC_SCROLL_HIGH = 2128, IDC_LABEL_LOW = 2080, IDC_LABEL_HIGH = 2082 };
  enum : int { IDC_SELECT_LOW = 2057, IDC_SELECT_HIGH = 2058, IDC_TRIAL_MIN = 2059, IDC_TRIAL_MAX = 2060 };
  enum : int { IDC_RES_256 = 2063, IDC_RES_512 = 2065, IDC_RES_768 = 2064, IDC_RES_1024 = 2062 };
  enum : int { IDC_GET_RANGE = 2118, IDC_SET_TRIAL_RANGE = 2121, IDC_AUTOFIT = 2129, IDC_REFRESH = 2125 };
  enum : int { IDC_UPDATE = 2068, IDC_APPLY = 2066, IDC_RAW_DATA = 2126, IDC_SELECT_RANGE = 3004 };

  // kind 0 MEG, 1 EEG.
  CDlgWaveContourMapSet(UINT id, int kind);

  // The window is added at the first free place: 1; 0 for a null window, one already there, or
  // with every place taken ("Spectral settings control maximum 12 windows!").
  int registerWindow(CWnd* window);
  // The list's current dataset and its current trial become the dialog's; 0 without a trial.
  int refreshDataset();
  // Opening and "Update": on the first load the range of the means sets the scale; later loads
  // read the dataset's scale. 0 without a trial or when the user declines hidden channels.
  int loadValues();
  // Radio buttons and "Apply": the edits' scale and the resolution into the dataset; repaints.
  int applyValues();
  int getRange();
  int autofit();
  int setTrialRange();
  // Every registered window that is shown, repainted without erasing.
  int repaintWindows();

  // The smallest and largest channel mean of the kind over the selection; false without a
  // trial or channels.
  bool rangeOfMeans(bool shownOnly, double& min, double& max);

  const int m_iKind;
  CArrayMEDataSetqv* m_pArrayMEData = nullptr;  // none owned
  CMEGDataqv* m_pMEGData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  double m_dSelectLow = 0.0, m_dSelectHigh = 1.0;
  double m_dTrialMin = 0.0, m_dTrialMax = 0.0;
  CString m_strLow, m_strHigh;
  int m_iResolution = 0;  // 0 to 3: 256, 512, 768, 1024
  CWnd* m_pWnds[kMaxWindows] = {};
  CDialog* m_pOwner = nullptr;
  int m_bFirstLoad = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnRadio();
  afx_msg void OnBnClickedApply();
  afx_msg void OnBnClickedUpdate();
  afx_msg void OnBnClickedGetRange();
  afx_msg void OnBnClickedSetTrialRange();
  afx_msg void OnBnClickedAutofit();
  afx_msg void OnBnClickedRefresh();
  afx_msg void OnBnClickedRawData();
  DECLARE_MESSAGE_MAP()

  // The shown-channels-only flag of the first load, kept per dialog kind.
  virtual int& shownOnlyFlag() = 0;

 private:
  void writeScale();
  // The range of the shown channels' means as the trial's minimum and maximum; false without a
  // trial, or (checked) for an empty range, which is reported.
  bool takeRange(bool checked);
  // Low: a positive minimum, else 0; high: the larger magnitude, halved when asked; both into
  // the dataset.
  void fitScale(bool halveHigh);
  void setScrollPositions();
  void refreshOwner();
  double scrollStep() const;
};

// Dialog 2895, "Parameters for MEG Waveform Contourmap". The flag is shared by every instance.
class CDlgWaveContourMapSetMeg : public CDlgWaveContourMapSet {
 public:
  enum { IDD = IDD_DLG_WAVE_CNTMAP_MEG };
  CDlgWaveContourMapSetMeg() : CDlgWaveContourMapSet(IDD, 0) {}
  static int s_bShownOnly;

 protected:
  int& shownOnlyFlag() override { return s_bShownOnly; }
};

// Dialog 2896, "Parameters for EEG Waveform Contourmap".
class CDlgWaveContourMapSetEeg : public CDlgWaveContourMapSet {
 public:
  enum { IDD = IDD_DLG_WAVE_CNTMAP_EEG };
  CDlgWaveContourMapSetEeg() : CDlgWaveContourMapSet(IDD, 1) {}
  static int s_bShownOnly;

 protected:
  int& shownOnlyFlag() override { return s_bShownOnly; }
};
