// CDlgPatternTemplateMatch: the modeless "Settings for Pattern-Template Match" dialog. It owns
// the template-match controller, captures templates from the selection, checks the settings,
// runs the search on a worker (the worker only searches; the marks are filed on the
// user-interface thread) and opens and saves ".ptm" files.
#pragma once

#include "afxui/afxui.h"
#include "afxui/DialogWorker.h"

#include "afx/Types.h"

#include <memory>

class CMarkerDataqv;
class CPatternTemplateMatchCrlqv;

class CDlgPatternTemplateMatch : public CDialog {
  DECLARE_DYNAMIC(CDlgPatternTemplateMatch)
 public:
  enum { IDD = 24027 };
  enum : int {
    IDC_CHANNEL_KIND = 24000,
    IDC_NAME = 24001,
    IDC_EEG_WEIGHT = 24002,
    IDC_MAX_PATTERNS = 24003,
    IDC_GET_SELECT = 24008,
    IDC_SCAN_MS = 24009,
    IDC_SCAN_POINTS = 24010,
    IDC_TRIAL_RANGE = 24011,
    IDC_START = 24012,
    IDC_THRESHOLD = 24013,
    IDC_STOP = 24014,
    IDC_CHECK = 24015,
    IDC_ACTIVE_ONLY = 24016,
    IDC_ABSOLUTE = 24017,
    IDC_GROUP = 24018,
    IDC_VISIBLE = 24019,
    IDC_RESULTS = 24020,
    IDC_WOODY = 24021,
    IDC_MEG_WEIGHT = 24022,
  };
  enum : UINT { IDR_MENU = 24001, ID_OPEN_PTM = 32771, ID_SAVE_PTM = 32772, ID_EXIT_MENU = 32773 };
  static constexpr UINT WM_PTM_IGNORED = 32777;
  static constexpr UINT WM_PTM_DONE = 32778;

  explicit CDlgPatternTemplateMatch(CWnd* parent = nullptr);
  ~CDlgPatternTemplateMatch() override;

  int loadFromSettings();
  int storeToSettings();
  bool isRunning() const { return m_worker.busy(); }

  CPatternTemplateMatchCrlqv* m_pCrl = nullptr;
  CComboBox m_comboChannelKind;
  CComboBox m_comboTrialRange;
  int m_nAbsolute = 1;
  int m_nWoody = 0;
  int m_nActiveOnly = 0;
  int m_nVisibleOnly = 0;
  int m_nGroupMatch = 0;
  double m_dThreshold = 0.5;
  double m_dScanMs = 10.0;
  INT64 m_nScanPoints = 10;
  CString m_strName = "Spikes";
  double m_dMegWeight = 1.0;
  double m_dEegWeight = 1.0;
  int m_nMaxPatterns = 100;
  CButton m_btnStart;
  CButton m_btnStop;
  int (*cbfDatasetTrialSample)(int, int, INT64, bool) = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnChannelKind();
  afx_msg void OnTrialRange();
  afx_msg void OnSettingChanged();
  afx_msg void OnNameChanged();
  afx_msg void OnGetSelect();
  afx_msg void OnCheck();
  afx_msg void OnStart();
  afx_msg void OnStop();
  // The worker thread's body: the search with the controller; its marks are filed on the
  // dialog's thread when the done message arrives.
  void patternTemplateMatchThread(CPatternTemplateMatchCrlqv* crl);
  afx_msg void OnResults();
  afx_msg void OnOpenPtm();
  afx_msg void OnSavePtm();
  afx_msg LRESULT OnIgnored(WPARAM, LPARAM);
  afx_msg LRESULT OnDone(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL exchange(BOOL save);
  void enableInputs(bool enable);

  bool m_bExchanging = false;
  CDialogWorker m_worker;
  // Written by the worker, read by OnDone after the worker has returned.
  std::unique_ptr<CMarkerDataqv> m_found;
  CString m_runMessage;
  int m_runResult = 0;
};
