// The two-trial operator: trial A and trial B combined channel by channel into a new virtual
// trial of the result dataset (A - B, A + B or A x B), with its facade and its dialog, whose
// "Process..." runs the operation on a worker thread.
//
// A and B are copies of the chosen trials: their datasets keep them (renting them would take
// them out of their datasets for as long as they are chosen). The questions an operation can
// ask are asked before the worker starts; the worker only combines, the dialog hands the result
// over when it reports.
#pragma once

#include "afxui/afxui.h"

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <atomic>
#include <memory>

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;

class CMEGDataTrialOperator {
 public:
  using RefreshViews = int (*)(CPtrArray* datasets);

  CMEGDataTrialOperator() = default;
  // Not copied: a copy holding the same owned trials would delete them a second time.
  CMEGDataTrialOperator(const CMEGDataTrialOperator&) = delete;
  CMEGDataTrialOperator& operator=(const CMEGDataTrialOperator&) = delete;
  ~CMEGDataTrialOperator();

  // The current dataset of each list; 1 only when all three are set.
  int updateMEGData();
  // The lists, datasets and both trials there; asks when A and B are one object. 0 otherwise.
  int checkParameters();
  // Every channel of A and B of the same length, both with channels and samples; 0 otherwise.
  int checkTrials() const;
  // The result trial made and filled: 1, or 0 with nothing added to the result dataset. Runs
  // on any thread after checkParameters and checkTrials; finishOperate completes it.
  int combine();
  // The result trial into its dataset, the views refreshed and the document marked; on the
  // user-interface thread. 1, or 0 when the dataset did not take it.
  int finishOperate();
  // checkParameters, checkTrials, combine and finishOperate in one, with the result dataset's
  // processing flag held.
  int operate();
  // A copy of trial `index` of the dataset that the operator owns; null when it cannot be had.
  static CMDTrialqv* copyOfTrial(CMEGDataqv* data, int index);
  void setTrialA(CMDTrialqv* trial);
  void setTrialB(CMDTrialqv* trial);

  CArrayMEDataSetqv* listA = nullptr;
  CArrayMEDataSetqv* listB = nullptr;
  CArrayMEDataSetqv* listResult = nullptr;
  CMEGDataqv* datasetA = nullptr;
  CMEGDataqv* datasetB = nullptr;
  CMEGDataqv* datasetResult = nullptr;
  CMDTrialqv* trialA = nullptr;  // owned
  CMDTrialqv* trialB = nullptr;  // owned
  CMDTrialqv* trialResult = nullptr;
  int operationCode = 0;  // 0 subtract, 1 add, 2 times
  CString resultName = "TrlTrlOperator";
  RefreshViews refreshViews = nullptr;
};

class CMEGDataTrialOperatorqv : public CMEGDataTrialOperator {
 public:
  CMEGDataTrialOperatorqv() = default;
};

class CDlgDataTrialOperator : public CDialogEx {
  DECLARE_DYNAMIC(CDlgDataTrialOperator)
 public:
  enum { IDD = 18000 };
  enum : int {
    IDC_DATASET_A = 18000,
    IDC_TRIAL_A = 18001,
    IDC_DATASET_B = 18002,
    IDC_TRIAL_B = 18003,
    IDC_OPERATOR = 18004,
    IDC_PROCESS = 18005,
    IDC_RESULT_NAME = 18006,
    IDC_DATASET_RESULT = 18007,
    IDC_WEIGHT_A = 1508,
    IDC_WEIGHT_B = 1509,
  };

  explicit CDlgDataTrialOperator(CWnd* parent = nullptr);
  // Waits for a worker of this dialog that still runs.
  ~CDlgDataTrialOperator() override;

  int fillControls();
  int makeResultName();
  bool isOperating() const { return m_running.load() != 0; }

  CComboBox datasetACombo, trialACombo, operatorCombo, datasetBCombo, trialBCombo, resultCombo;
  CString resultName;
  CButton processButton;
  CButton exitButton;
  double weightA = 100;
  double weightB = 100;
  CMEGDataTrialOperatorqv* operation = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnTrialAChange();
  afx_msg void OnTrialBChange();
  afx_msg void OnOperatorChange();
  afx_msg void OnResultNameChange();
  afx_msg void OnWeightAChange();
  afx_msg void OnProcess();
  afx_msg LRESULT OnWorkDone(WPARAM done, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  static UINT trialOperateProc(LPVOID dialog);
  void takeTrial(bool a);
  BOOL exchange(BOOL save);
  std::atomic<int> m_running{0};
  std::unique_ptr<CWaitCursor> m_runCursor;
  bool m_exchanging = false;
  double m_lastWeightA = 100;
};

class CMEGDatasetTrialOperatorFaceqv {
 public:
  CMEGDatasetTrialOperatorFaceqv() = default;
  CMEGDatasetTrialOperatorFaceqv(const CMEGDatasetTrialOperatorFaceqv&) = delete;
  CMEGDatasetTrialOperatorFaceqv& operator=(const CMEGDatasetTrialOperatorFaceqv&) = delete;
  ~CMEGDatasetTrialOperatorFaceqv();

  int operatorSettings(CArrayMEDataSetqv* listA, CArrayMEDataSetqv* listB, CArrayMEDataSetqv* resultList,
                       int (*refresh)(CPtrArray*), CWnd* parent);

  CDlgDataTrialOperator* dialog = nullptr;
  CMEGDataTrialOperatorqv* operation = nullptr;
};
