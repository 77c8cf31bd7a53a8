// The "Basic" (moving-average) spectral filter's settings for the current dataset, and filtering
// of the current or all trials' spectra on the interface thread.
#pragma once

#include "afxui/afxui.h"

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmFilterqv;
class CSpctmTrialqv;

class CDlgMEGSpctmFilterMovAvrgSet : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMEGSpctmFilterMovAvrgSet)
 public:
  enum { IDD = 3646 };
  enum {
    IDC_VIREL = 3149,
    IDC_KAISER = 3147,
    IDC_FOURIER = 3140,
    IDC_LOW_PASS = 3179,
    IDC_LOW_HZ = 3182,
    IDC_LOW_STATIC = 3220,
    IDC_HIGH_PASS = 3184,
    IDC_HIGH_HZ = 3190,
    IDC_HIGH_STATIC = 3221,
    IDC_BAND_PASS = 3333,
    IDC_BAND_LOW = 3225,
    IDC_BAND_HIGH = 3226,
    IDC_NOTCH = 3200,
    IDC_NOTCH_LOW = 3222,
    IDC_NOTCH_HIGH = 3223,
    IDC_POWER = 3325,
    IDC_POWER_CENTRE = 3142,
    IDC_POWER_WIDTH = 3188,
    IDC_HARMONICS = 3153,
    IDC_60HZ = 3327,
    IDC_50HZ = 3329,
    IDC_OTHER = 3336,
    IDC_REPETITION = 3159,
    IDC_ORDER = 3145,
    IDC_TRANSITION = 3143,
    IDC_DC = 7000,
    IDC_WHOLE_TRIAL = 3212,
    IDC_RANGE = 3214,
    IDC_RANGE_BEGIN = 3216,
    IDC_RANGE_END = 3218,
    IDC_ALL_TRIALS = 3366,
    IDC_LOAD_RAW = 3316,
    IDC_GET_DATA = 3391,
    IDC_DEFAULT = 3319,
    IDC_DESIGN = 3146,
    IDC_START = 3219
  };
  explicit CDlgMEGSpctmFilterMovAvrgSet(CWnd* parent = nullptr);
  ~CDlgMEGSpctmFilterMovAvrgSet() override = default;

  // The moving-average defaults for the current spectra into the filter and the controls; 0
  // (with a message) without spectral data.
  int refresh();
  // Filters the current or all trials with the controls' settings; 1 when the pass succeeded.
  int start();
  // The controls into the filter; false when a control does not validate.
  bool applyToFilter();

  CArrayMEDataSetqv* m_pDataSetList = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CSpctmTrialqv* m_pSpctmTrial = nullptr;
  CMEGSpctmFilterqv* m_pFilter = nullptr;
  CWnd* m_pView = nullptr;
  int m_method = 0;
  int m_lowOn = 1, m_highOn = 1, m_bandOn = 0, m_notchOn = 0, m_powerOn = 0;
  double m_lowHz = 100, m_highHz = 1, m_bandLow = 1.25, m_bandHigh = 100, m_notchLow = 60, m_notchHigh = 10;
  double m_powerCentre = 60, m_powerWidth = 5;
  int m_harmonics = 3;
  int m_powerChoice = 0;
  int m_repetition = 2;
  int m_order = 40;
  double m_transition = 10;
  int m_dc = 0, m_rangeMode = 0;
  INT64 m_rangeBegin = 0, m_rangeEnd = 0;
  int m_allTrials = 0, m_loadRaw = 1;
  double m_rate = 0;
  INT64 m_points = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnStart() { start(); }
  afx_msg void OnDesign();
  afx_msg void OnDefault();
  afx_msg void OnGetData();
  afx_msg void OnStageSwitched();
  afx_msg void On60Hz();
  afx_msg void On50Hz();
  afx_msg void OnRedisplay();
  // A numeric edit other than the cut-offs changed: the controls are read.
  afx_msg void OnReadControls() { read(); }
  // Typing in the range edits: the range corrected against the time points and itself, with its
  // messages; the corrections are shown with the next update.
  afx_msg void OnRangeBeginTyped();
  afx_msg void OnRangeEndTyped();
  afx_msg void OnLowPassLeft() { cutOffLeft(true); }
  afx_msg void OnHighPassLeft() { cutOffLeft(false); }
  DECLARE_MESSAGE_MAP()

 private:
  bool takeData();
  bool read();
  void write();
  void enableStages();
  void setStatics();
  // The cut-off rules when an edit is left: both within the data's limits, the pass band kept
  // open (the edit left keeps its value, the other one moves).
  void cutOffLeft(bool lowPass);
  // The baseline range held within the time points and in order, each correction said.
  bool m_writing = false;
};
