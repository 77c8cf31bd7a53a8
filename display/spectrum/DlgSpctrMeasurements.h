// CDlgSpctrMeasurements: the one window "Spectral Measurement" of the library that collects
// measurements of time-frequency windows of a trial's spectra as rows of text in an editable
// log, and saves the log as a file of a 64-bit count and UTF-16 text.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/RichEdit.h"

#include <vector>

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CStaticSpctm1C;

class CDlgSpctrMeasurements : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSpctrMeasurements)
 public:
  enum { IDD = 2144 };
  enum : int {
    IDC_MODE = 2002, IDC_TIME_BEGIN = 2004, IDC_TIME_BEGIN_MS = 2005, IDC_TIME_END = 2006, IDC_TIME_END_MS = 2007,
    IDC_FREQ_BEGIN = 2008, IDC_FREQ_END = 2009, IDC_SET_SELECT = 2010, IDC_FREQ_BEGIN_HZ = 2011,
    IDC_FREQ_END_HZ = 2012, IDC_DATA_INFO = 2013, IDC_SPECTRAL_CHANNEL = 2014, IDC_PRECISE = 2015,
    IDC_UPDATE = 2147, IDC_SAVE = 2148, IDC_RESET = 2149, IDC_LOG = 2150, IDC_ALL_SENSORS = 2151,
  };

  explicit CDlgSpctrMeasurements(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}
  ~CDlgSpctrMeasurements() override = default;

  // The library's measurement window: made (and its window created) on the first call with
  // create set; null when it cannot be made. It lives until the process ends.
  static CDlgSpctrMeasurements* shared(bool create);

  // Each takes the data pointers, the group mode, data kind and data type, appends the rows of
  // its measurement and refreshes the dialog; 1 when something was appended.
  int measureGivenWindow(CArrayMEDataSetqv* dataSets, CMEGDataqv* data, CMDTrialqv* trial, int groupMode, int kind,
                         int type, const CString& label);
  int measureSelection(CArrayMEDataSetqv* dataSets, CMEGDataqv* data, CMDTrialqv* trial, int groupMode, int kind,
                       int type, const CString& label);
  int measureAllChannels(CArrayMEDataSetqv* dataSets, CMEGDataqv* data, CMDTrialqv* trial, int groupMode, int kind,
                         int type, const CString& label);
  int listAllValues(CArrayMEDataSetqv* dataSets, CMEGDataqv* data, CMDTrialqv* trial, int groupMode, int kind,
                    int type, const CString& label);
  // Forgets the control (and every data pointer it handed over) when it is the attached one; 1
  // then, else 0.
  int detachControl(CStaticSpctm1C* control);
  // The log as "Save" writes it: N = code units + 1 (int64, little-endian), the UTF-16 text and
  // a 0 unit, through a temporary file renamed over the target when the whole write succeeded.
  // A path whose last extension is neither ".doc" nor ".txt" (any case) gets ".doc". 1 when
  // written; 0 with "Save spectral measurement file error!" otherwise, the old file untouched.
  int saveLog(CString path);

  // The header a mode's choice, the initialisation and "Data Info..." write.
  static CString modeHeader(int mode);
  static CString initialHeader(int mode);
  static CString infoHeader(int mode);

  CComboBox m_modeCombo;
  int m_mode = 0;
  INT64 m_timeBegin = 0, m_timeEnd = 1;
  INT64 m_freqBegin = 0, m_freqEnd = 1;
  double m_timeBeginMs = 0, m_timeEndMs = 1.0;
  double m_freqBeginHz = 0, m_freqEndHz = 1.0;
  CRichEditCtrl m_logControl;
  CString m_log;
  std::vector<double> m_values;
  CArrayMEDataSetqv* m_dataSets = nullptr;
  CMEGDataqv* m_dataset = nullptr;
  CMDTrialqv* m_trial = nullptr;
  int m_channel = -1;
  int m_groupMode = 0;
  int m_kind = 0;
  int m_type = 0;
  CStaticSpctm1C* m_attached = nullptr;
  int m_spectralChannelsOnly = 1;
  int m_precise = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangeMode();
  afx_msg void OnChangeTime();
  afx_msg void OnChangeFreq();
  afx_msg void OnSetSelect();
  afx_msg void OnDataInfo();
  afx_msg void OnAllSensors();
  afx_msg void OnUpdate();
  afx_msg void OnSave();
  afx_msg void OnReset();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The data pointers as the attached control finds them now; without an attached control
  // there are none (a closed window's dataset is never used).
  bool resolveData();
  // A worker is changing the dataset: nothing is measured or set.
  bool dataBusy() const;
  void take(CArrayMEDataSetqv* dataSets, CMEGDataqv* data, CMDTrialqv* trial, int groupMode, int kind, int type);
  void updateLatencies();
  void updateFrequencies();
  // The value buffer for the frequency window, held within the spectrum's frequency points;
  // false (nothing measured) for an empty window.
  bool prepareValues();
  void appendValuesRow(const CString& label, INT64 points, bool wholeGrid);
  void appendMmmrRow(const CString& label);
  void showMembers();
  int measureWindow(const CString& label, bool selection);
};
