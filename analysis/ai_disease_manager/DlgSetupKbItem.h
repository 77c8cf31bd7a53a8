// The setup dialogs of the three kinds of knowledge item (wave sample, statistic, criteria) for
// one record: the record's diseases, its name and the item's channel, rate and filter values,
// with the epilepsy presets of the "Epilepsy" menu in the ...Cns classes, which are the ones
// created.
#pragma once

#include "StatOneWaveDisease.h"

#include "afxui/afxui.h"

class COneWaveDiseaseqv;
class CKbMeBase;
class CKbMeWaveSampleqv;
class CKbMeStatisticqv;
class CKbMeWaveCriteriaqv;

// What the three dialogs share: the record, the disease list and its commands.
class CDlgSetupKbItem : public CDialogEx {
 public:
  enum : UINT {
    IDC_DISEASES = 28008,
    IDC_DIAG = 28009,
    IDC_SYMP = 28010,
    IDC_DISEASE = 28012,
    IDM_EPILEPSY = 28013,
    IDC_CHNL_TYPE = 28014,
    IDC_CHNL = 28016,
    IDC_SR = 28018,
    IDC_LP = 28020,
    IDC_HP = 28022,
    IDC_ADD = 28024,
    IDC_DELETE = 28025,
    IDC_UPDATE = 28026,
    IDC_NAME = 28027,
    IDC_APPLY = 28028,
    ID_PRESET_FIRST = 28048,  // "Common Type"
    ID_PRESET_LAST = 28058,   // "Epilepticus Repeat Confuse"
  };
  explicit CDlgSetupKbItem(UINT idd);
  ~CDlgSetupKbItem() override;

  // Shows the dialog for record (the item's owner), with the manager's list to refill (may be
  // null), and refreshes it; 0 without a record.
  int showFor(COneWaveDiseaseqv* record, CListCtrl* list, CWnd* parent, CString title);
  // The record and item into the dialog's values and its controls; 0 without a record.
  virtual int updateDlg() = 0;
  // A new epilepsy disease filled with the preset of menu command id, appended and made current,
  // then its dialog opened; 0 without a record or for an unknown id.
  int addPresetDisease(UINT id);

  COneWaveDiseaseqv* record = nullptr;  // not owned
  CListCtrl* managerList = nullptr;     // not owned
  CWnd* parentWnd = nullptr;
  CString title;

  CString recordName;
  CString diag;
  CString symp;
  double lowPass = 0;
  double highPass = 0;

 protected:
  UINT templateId;
  // The record's name and diseases into the values and the list (the shared part of updateDlg).
  void loadRecord();
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // Opens the current disease's dialog with this dialog as parent and notified window.
  void openCurrentDisease();
  void registerWithDiseases();
  void refillManagerList();

  afx_msg void OnDisease();
  afx_msg void OnAddDisease();
  afx_msg void OnDeleteDisease();
  afx_msg void OnSelectDisease();
  afx_msg void OnUpdateFields();
  afx_msg LRESULT OnDiseaseNotice(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

// The channel class, channel name, rate and band of the wave sample and statistic dialogs.
class CDlgSetupKbChannel : public CDlgSetupKbItem {
 public:
  explicit CDlgSetupKbChannel(UINT idd) : CDlgSetupKbItem(idd) {}

  int chnlType = 0;  // "None" at first
  CString chnlName;
  double sampleRate = 0;

 protected:
  virtual CKbMeBase* channelItem() const = 0;
  void DoDataExchange(CDataExchange* pDX) override;
  // The item's channel values and band into the dialog's values.
  void loadChannel();
  // The record's name and the channel name, rate and band into the record and item.
  void applyChannel();
  afx_msg void OnChnlType();
  DECLARE_MESSAGE_MAP()
};

// "Setup Waveform-Disease": a wave sample, plotted in the plot area.
class CDlgSetupOneWaveDisease : public CDlgSetupKbChannel {
 public:
  enum : UINT { IDD = 28002, IDC_PLOT = 28007 };
  CDlgSetupOneWaveDisease();
  CKbMeWaveSampleqv* item() const;
  // Also shows the record's item in the plot, laid out for the plot's client area.
  int updateDlg() override;

  CStatOneWaveDiseaseqv plot;  // bound to the plot area when the dialog is created

 protected:
  CKbMeBase* channelItem() const override;
  BOOL OnInitDialog() override;
  afx_msg void OnApply();
  afx_msg void OnSize(UINT type, int cx, int cy);
  // A press over the plot starts its selection; the plot then holds the mouse and follows the
  // drag itself until the release.
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

class CDlgSetupOneWaveDiseaseCns : public CDlgSetupOneWaveDisease {
 protected:
  afx_msg void OnPreset(UINT id);
  DECLARE_MESSAGE_MAP()
};

// "Setup Statistic Parameters-Disease": a statistic.
class CDlgWaveStat2Diseas : public CDlgSetupKbChannel {
 public:
  enum : UINT {
    IDD = 28003,
    IDC_SD_FACTOR = 28029,
    IDC_THRESHOLD = 28030,
    IDC_SD_PEAK = 28031,
    IDC_SAMPLE = 28032,
    IDC_KURTOSIS = 28033,
    IDC_KURTOSIS_VALUE = 28035,
    IDC_SKEWNESS = 28037,
    IDC_SKEWNESS_VALUE = 28039,
    IDC_DUAL = 28040,
  };
  CDlgWaveStat2Diseas();
  CKbMeStatisticqv* item() const;
  int updateDlg() override;

  long long nValues = 0;
  int useSdPeak = 0;
  int useKurtosis = 0;
  int useSkewness = 0;
  int dualWindow = 0;
  int sdChoice = 2;  // "Mean+3SD"
  double threshold = 0;
  double kurtosisValue = 0;
  double skewnessValue = 0;

 protected:
  CKbMeBase* channelItem() const override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnApply();
  afx_msg void OnSdFactor();
  afx_msg void OnCheckBox();
  DECLARE_MESSAGE_MAP()
};

class CDlgWaveStat2DiseasCns : public CDlgWaveStat2Diseas {
 protected:
  afx_msg void OnPreset(UINT id);
  DECLARE_MESSAGE_MAP()
};

// "Setup Amplitude Frequency Cycle Analyses": criteria. Only OK, the presets and the disease
// dialogs' notices act; the thresholds of amplitude and frequency and the window size are shown
// with their starting values only.
class CDlgWaveCriteria2Disease : public CDlgSetupKbItem {
 public:
  enum : UINT {
    IDD = 28004,
    IDC_AMP_THRESHOLD = 28034,
    IDC_FREQ_THRESHOLD = 28036,
    IDC_PROD_THRESHOLD = 28038,
    IDC_WND_SIZE = 28041,
    IDC_CYCLES = 28042,
  };
  CDlgWaveCriteria2Disease();
  CKbMeWaveCriteriaqv* item() const;
  int updateDlg() override;

  double minSampleRate = 0;
  double ampThreshold = 0.5;
  double freqThreshold = 0.5;
  double prodThreshold = 0.5;
  int wndCycles = 4;
  CString wndSize;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg LRESULT OnNoticeOnly(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

class CDlgWaveCriteria2DiseaseCns : public CDlgWaveCriteria2Disease {
 protected:
  afx_msg void OnPreset(UINT id);
  DECLARE_MESSAGE_MAP()
};
