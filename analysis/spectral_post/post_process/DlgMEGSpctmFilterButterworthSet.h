// "Butterworth Filter  Settings": the Butterworth filter's settings for the current dataset, and
// filtering of the current or all trials' spectra on the interface thread.
#pragma once

#include "afxui/afxui.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMEGSpctmFilterqv;
class CSpctmTrialqv;

class CDlgMEGSpctmFilterButterworthSet : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMEGSpctmFilterButterworthSet)
 public:
  enum { IDD = 3647 };
  enum {
    IDC_LOW_HZ = 3182,
    IDC_HIGH_PASS = 3184,
    IDC_HIGH_HZ = 3190,
    IDC_BAND_PASS = 3203,
    IDC_NOTCH_LOW = 3222,
    IDC_NOTCH_HIGH = 3223,
    IDC_BAND_LOW = 3225,
    IDC_BAND_HIGH = 3226,
    IDC_LOW_PASS = 3321,
    IDC_NOTCH = 3323,
    IDC_POWER = 3325,
    IDC_POWER_CENTRE = 3192,
    IDC_POWER_WIDTH = 3188,
    IDC_HARMONICS = 3199,
    IDC_DC = 7000,
    IDC_RANGE_BEGIN = 3216,
    IDC_RANGE_END = 3218,
    IDC_ALL_TRIALS = 3365,
    IDC_LOAD_RAW = 3316,
    IDC_START = 3219,
    IDC_CLASSIC = 3149,
    IDC_HIGH_PERFORMANCE = 3147,
    IDC_HIGH_QUALITY = 3140,
    IDC_LOW_STATIC = 3220,
    IDC_HIGH_STATIC = 3221,
    IDC_60HZ = 3327,
    IDC_50HZ = 3329,
    IDC_OTHER = 3334,
    IDC_WHOLE_TRIAL = 3212,
    IDC_RANGE = 3214,
    IDC_BEGIN_STATIC = 3330,
    IDC_END_STATIC = 3332,
    IDC_GET_DATA = 3335,
    IDC_DEFAULT = 3319,
    IDC_DESIGN = 3146
  };
  explicit CDlgMEGSpctmFilterButterworthSet(CWnd* parent = nullptr);
  ~CDlgMEGSpctmFilterButterworthSet() override = default;

  // The filter's settings into the controls; 1 when there are spectra.
  int refresh();
  int start();

  CArrayMEDataSetqv* m_pDataSetList = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CSpctmTrialqv* m_pSpctmTrial = nullptr;
  CMEGSpctmFilterqv* m_pFilter = nullptr;
  CWnd* m_pView = nullptr;
  int m_lowOn = 0, m_highOn = 0, m_bandOn = 0, m_notchOn = 0, m_powerOn = 0;
  double m_lowHz = 0, m_highHz = 0, m_bandLow = 0, m_bandHigh = 0, m_notchLow = 0, m_notchHigh = 0;
  double m_powerCentre = 60, m_powerWidth = 4;
  int m_harmonics = 1;
  int m_powerChoice = 0;
  int m_quality = 0;
  int m_rangeMode = 0;
  int m_dc = 0, m_allTrials = 0, m_loadRaw = 0;
  double m_rate = 0;
  INT64 m_rangeBegin = 0, m_rangeEnd = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnStart() { start(); }
  afx_msg void OnDesign();
  afx_msg void OnGetData();
  afx_msg void On60Hz();
  afx_msg void On50Hz();
  afx_msg void OnRedisplay();
  DECLARE_MESSAGE_MAP()

 private:
  bool takeData();
  void applyToFilter();
  // The designer's limits for the rows' rate, the frequencies and widths held within them, and
  // the limit statics; notchHighAsWidth: the notch's high edge is held as a width.
  void holdInLimits(bool notchHighAsWidth);
  // The range statics; a negative begin becomes 0 and a positive end the last time point.
  void holdRange();
};
