// What the two ICA settings dialogs share: the data choice (trials, channels, window, filter),
// the algorithm and name of the result, validation, and Start/Stop of a run on a worker thread
// that reports through messages. The dialog's settings reach the controller only through
// storeToSettings; a run works on the copy the controller takes when it starts.
#pragma once

#include "afxui/DialogWorker.h"
#include "afxui/afxui.h"

#include "afx/MessageBox.h"
#include "afx/Types.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CMeIcaRun;
class CMEGFilterqv;

class CDlgIcaSettingsBase : public CDialog {
 public:
  enum : int {
    IDC_MODALITY_BOX = 1048,
    IDC_DISABLED_EDIT = 1020,
    IDC_TRIAL_KIND = 1003,
    IDC_GOOD_TRIALS = 1046,
    IDC_RECORDED_TRIALS = 1073,
    IDC_SELECTED_TRIALS = 1019,
    IDC_GOOD_CHANNELS = 1037,
    IDC_VISIBLE_CHANNELS = 1035,
    IDC_CHANNEL_MODALITY = 1007,
    IDC_FIRST = 1027,
    IDC_LAST = 1028,
    IDC_FIRST_MS = 1029,
    IDC_LAST_MS = 1030,
    IDC_COUNT = 1014,
    IDC_DURATION = 1016,
    IDC_DC_OFFSET = 1018,
    IDC_FILTER = 1021,
    IDC_SETUP_FILTER = 1071,
    IDC_MULTI_TRIAL = 1022,
    IDC_TARGET_TRIAL = 1004,
    IDC_DISCARD_WORK = 1060,
    IDC_ICA_NUMBER = 1041,
    IDC_CHANNEL_NUMBER = 1045,
    IDC_ICA_NAME = 1047,
    IDC_ALGORITHM = 1042,
    IDC_ALGORITHM_TYPE = 1044,
    IDC_OPTION = 1023,
    IDC_LAGS = 1049,
    IDC_CHECK_SELECT = 1039,
    IDC_SELECT_ALL = 1043,
    IDC_GET_ACTIVE = 1040,
    IDC_CHECK_KERNEL = 1052,
    IDC_START = 1005,
    IDC_STOP = 1087,
  };
  // The group icon both settings dialogs show as their big icon.
  static constexpr UINT IDI_ICA = 24001;
  static constexpr UINT WM_ICA_STATUS = WM_APP + 9;
  static constexpr UINT WM_ICA_DONE = WM_APP + 10;

  CDlgIcaSettingsBase(UINT id, const char* title);
  // The template both dialogs are built from: its id, caption, the option check box's text and
  // whether the lag count is shown.
  static bool registerTemplate(UINT id, const char* caption, const char* optionText, bool lags);
  ~CDlgIcaSettingsBase() override;

  void bindRun(CMeIcaRun* run, CArrayMEDataSetqv* list);
  // The controller's settings into the dialog, then the dataset's selection.
  virtual int loadFromSettings();
  // Validates and stores the dialog's settings into the controller; 1 when a run may start.
  virtual int storeToSettings();
  // Takes the dataset's selection as the window; with toController also into the controller.
  int takeSelection(bool toController);
  bool isRunning() const { return worker.busy(); }
  // Waits for a run to end (the tests, and closing).
  void waitForRun() { worker.wait(); }

  int m_nTrialKind = 0;
  int m_nGoodTrials = 1;
  int m_nRecordedTrials = 1;
  int m_nSelectedTrials = 0;
  int m_nGoodChannels = 1;
  int m_nVisibleChannels = 1;
  int m_nModality = 0;
  INT64 m_nFirst = 0, m_nLast = 0, m_nCount = 0;
  double m_dFirstMs = 0, m_dLastMs = 0, m_dDuration = 0;
  int m_nDcOffset = 0;
  int m_nFilter = 0;
  int m_nMultiTrial = 0;
  int m_nTargetTrial = 0;
  int m_nIcaNumber = 1;
  int m_nChannelNumber = 0;
  CString m_strIcaName = CString("ICA Name");
  int m_nAlgorithm = 0;
  int m_nAlgorithmType = 0;
  int m_nOption = 0;  // extended Infomax, or components with the trained data
  int m_nLagCount = 40;
  CString m_strTitle;
  std::atomic<int> stop{1};

  CComboBox m_comboTrialKind, m_comboModality, m_comboTarget, m_comboAlgorithm, m_comboType;
  CButton m_btnStart, m_btnStop, m_btnExit;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnModality();
  afx_msg void OnTrialKind();
  afx_msg void OnTargetTrial();
  afx_msg void OnAlgorithm();
  afx_msg void OnAlgorithmType();
  afx_msg void OnSetupFilter();
  afx_msg void OnCheckSelect();
  afx_msg void OnSelectAll();
  afx_msg void OnGetActive();
  afx_msg void OnCheckKernel();
  afx_msg void OnStart();
  afx_msg void OnStop();
  // The worker thread's body: the run over the trials, then the dataset is free again and the
  // outcome kept for the dialog's thread.
  void icaWorker(CMeIcaRun* run, CMEGDataqv* busyData);
  afx_msg LRESULT OnStatus(WPARAM, LPARAM);
  afx_msg LRESULT OnDone(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  // The two dialogs' own lists and checks.
  virtual const char* const* algorithmNames(int& count) const = 0;
  virtual const char* typeFormat() const = 0;
  // 0 stops storeToSettings (its message shown); n is the number of ICA channels.
  virtual int checkCounts(int n) = 0;
  virtual void storeOwn() = 0;
  virtual void loadOwn() = 0;
  // Fewest samples a run accepts.
  virtual INT64 fewestSamples() const = 0;

  bool refreshData();
  int fillTrialKinds();
  int applyTrialKind();
  void enableRunControls(bool running);
  void postStatus(const CString& text);

  CMeIcaRun* m_pRun = nullptr;
  CArrayMEDataSetqv* m_pList = nullptr;
  CMEGDataqv* m_pData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  CDialogWorker worker;
  std::mutex statusLock;
  CString pendingStatus;
  CString outcome;
};

// What the two ICA facades do to show their settings: the dialog and the controller made on
// first use (initError shown when the controller cannot be made), the controller bound to the
// list and the filter and the dialog to both; a dialog made now is created, takes the list's
// selection and then gets firstShow(dialog, controller). 1; 0 when either could not be made.
template <class Dialog, class Controller, class FirstShow>
int showIcaSettings(std::unique_ptr<Dialog>& dialog, std::unique_ptr<Controller>& controller, CArrayMEDataSetqv* list,
                    CMEGFilterqv* filter, const char* initError, FirstShow firstShow) {
  const bool fresh = !dialog;
  if (fresh) {
    dialog.reset(new (std::nothrow) Dialog());
    if (!dialog) return 0;
  }
  if (!controller) {
    controller.reset(new (std::nothrow) Controller());
    if (!controller) {
      AfxMessageBox(initError);
      return 0;
    }
  }
  controller->filter = filter;
  controller->datasetList = list;
  dialog->bind(controller.get(), list);
  controller->refreshSelection();
  if (fresh) {
    if (!dialog->GetSafeHwnd()) dialog->Create(Dialog::IDD, nullptr);
    dialog->takeSelection(true);
    firstShow(*dialog, *controller);
  }
  dialog->ShowWindow(SW_SHOW);
  dialog->loadFromSettings();
  dialog->SetForegroundWindow();
  return 1;
}
