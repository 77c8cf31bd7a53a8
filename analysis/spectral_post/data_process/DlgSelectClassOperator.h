// "Spectral Class Operator": the result spectrum of every channel as active (op) control.
#pragma once

#include "afxui/afxui.h"

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmPrcsFaceqv;

class CDlgSelectClassOperator : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSelectClassOperator)
 public:
  enum { IDD = 4666 };
  enum {
    IDC_ALL_TRIALS = 3011,
    IDC_POLARITY = 3012,
    IDC_CONTROL_LABEL = 3348,
    IDC_ACTIVE_LABEL = 3349,
    IDC_GO = 3350,
    IDC_RESULT_LABEL = 3351,
    IDC_OPERATOR = 3352,
    IDC_WEIGHT_A = 3367,
    IDC_WEIGHT_C = 3368,
    IDC_WEIGHT_R = 3370
  };
  explicit CDlgSelectClassOperator(CWnd* parent = nullptr);
  ~CDlgSelectClassOperator() override = default;

  // The run of "Go To"; 1 when every chosen trial was processed.
  int runOperator();

  CArrayMEDataSetqv* m_pDataSetList = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  CMEGSpctmPrcsFaceqv* m_pProcess = nullptr;
  int m_allTrials = 0;
  double m_weightA = 1.0;
  double m_weightC = 1.0;
  double m_weightR = 1.0;
  int m_operator = 1;  // 0 add, 1 subtract, 2 multiply, 3 divide
  int m_polarity = 0;
  CComboBox m_operatorCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnOperatorChosen();
  afx_msg void OnReadControls();
  afx_msg void OnGo();
  DECLARE_MESSAGE_MAP()

 private:
  // 0 when the run stopped at a channel.
  int processTrial(CMDTrialqv* trial);
};
