// CMEGHighOrderGradientsFaceqv, CDlgHighOrderGradient and CListCoefficientsDataqv: the dialog
// through which the synthetic-gradient order and coefficient kind of a dataset's MEG channels
// are switched, showing the coefficient records the recording carries.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"

#include <memory>

class CCoefficientData;
class CMEGDataqv;

class CListCoefficientsDataqv : public CListCtrl {
  DECLARE_DYNAMIC(CListCoefficientsDataqv)
 protected:
  DECLARE_MESSAGE_MAP()
};

class CDlgHighOrderGradient : public CDialog {
  DECLARE_DYNAMIC(CDlgHighOrderGradient)
 public:
  enum { IDD = 6111 };
  enum : int {
    IDC_ORDER0 = 1000,
    IDC_ORDER1 = 1001,
    IDC_ORDER2 = 1002,
    IDC_ORDER3 = 1003,
    IDC_SENSORS = 1004,
    IDC_TYPE = 1005,
    IDC_COEFFICIENTS = 1006,
    IDC_REFERENCES = 1007,
    IDC_RECORDS = 1008,
    IDC_PRESENT_ORDER = 1009,
    IDC_APPLY = 1010,
    IDC_REAL = 1011,
    IDC_ADAPTIVE = 1012,
  };

  explicit CDlgHighOrderGradient(CWnd* parent = nullptr);
  ~CDlgHighOrderGradient() override;

  // The sensor list and the current record's fields from the dataset; 0 without records.
  int fillFromDataset();
  // The order and modes chosen applied to the dataset; the dataset's result.
  int applyOrder();

  CMEGDataqv* dataset = nullptr;
  CWnd* viewWnd = nullptr;
  CComboBox sensorList;
  CString coefficientType;
  int referenceCount = 0;
  int recordCount = 0;
  CListCoefficientsDataqv coefficientList;
  int orderChoice = 0;
  int presentOrder = 0;
  int realCoefficients = 1;
  int adaptiveBalance = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSensorChange();
  afx_msg void OnApply();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void showRecord(int index, bool withOrder);
  void fillCoefficients(const CCoefficientData* record);
};

class CMEGHighOrderGradientsFace {
 public:
  virtual ~CMEGHighOrderGradientsFace() = default;
};

// The dialog is shared by the facade and its copies and lives as long as the last of them: a
// dialog left alive after its document's facade would keep a dataset pointer that is gone.
class CMEGHighOrderGradientsFaceqv : public CMEGHighOrderGradientsFace {
 public:
  CMEGHighOrderGradientsFaceqv() = default;
  CMEGHighOrderGradientsFaceqv(const CMEGHighOrderGradientsFaceqv&) = default;
  CMEGHighOrderGradientsFaceqv& operator=(const CMEGHighOrderGradientsFaceqv&) = default;
  ~CMEGHighOrderGradientsFaceqv() override = default;

  // The dialog for the dataset, made on the first call; 1, or 0 when it cannot be made.
  int showHighOrderGradientDlg(CMEGDataqv* data, CWnd* view);
  CDlgHighOrderGradient* getDialog() const { return dialog.get(); }

 private:
  std::shared_ptr<CDlgHighOrderGradient> dialog;
};
