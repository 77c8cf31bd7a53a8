// CDlgAnaVlmOperator: the modeless "Multiple Anatomical Data (MRI)  Opertor" dialog of the
// volume processor: a volume of list A and one of list B are combined by weight into a new
// volume that list A receives.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "anatomy/analysis_data/LinkedWindows.h"

class CAnaDataqv;
class CAnaDatProcessqv;
class CFaceAnaDataqv;

class CDlgAnaVlmOperator : public CDialogEx {
  DECLARE_DYNAMIC(CDlgAnaVlmOperator)
 public:
  enum {
    IDD = 18008,
    IDI_OPERATOR = 1702,
    IDC_LIST_A = 18000,
    IDC_LIST_B = 18002,
    IDC_LIST_RESULT = 18007,
    IDC_VOLUME_A = 18001,
    IDC_VOLUME_B = 18003,
    IDC_OPERATION = 18004,
    IDC_PROCESS = 18005,
    IDC_RESULT_NAME = 18006,
    IDC_WEIGHT_A = 1508,
    IDC_WEIGHT_B = 1509,
    IDC_CUT_LOW = 1510,
    IDC_CUT_HIGH = 1511,
  };

  CDlgAnaVlmOperator() : CDialogEx(IDD, nullptr) {}

  // Refills the list and volume entries from the processor's two lists: volume A is list A's
  // current volume, volume B list B's (another one when both lists are the same and hold more
  // than one volume). The entries remember the slot of their volume.
  int fillVolumeLists();
  // The result name the operation and the two lists suggest; also names a list whose name is
  // blank ("AnaVolumeA", "AnaVolumeB").
  CString makeDefaultName();
  // Selects the processor's operation code in the operation list (0 without a processor).
  void selectOperation();
  // UpdateData(FALSE) without the edits' change notifications reading half-written values.
  void pushValues();

  CComboBox listACombo, listBCombo, resultListCombo, volumeACombo, volumeBCombo, operationCombo;
  CString resultName;
  CButton processButton, exitButton;
  double weightA = 100.0;
  double weightB = 100.0;
  int cutLow = 1;
  int cutHigh = 0;
  CWeakWnd parentWnd;
  int volumeA = 0;  // slots of the two volumes in their lists
  int volumeB = 0;
  CAnaDatProcessqv* processor = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSelchangeVolumeA();
  afx_msg void OnSelchangeVolumeB();
  afx_msg void OnSelchangeOperation();
  afx_msg void OnChangeResultName();
  afx_msg void OnChangeWeightA();
  afx_msg void OnProcess();
  DECLARE_MESSAGE_MAP()

 private:
  // UpdateData(TRUE) when the dialog is shown.
  void readIfVisible();
  // The slot of a volume list's selected entry, -1 without one.
  static int selectedSlot(CComboBox& combo);
  static void selectSlot(CComboBox& combo, int slot);
  static void fillVolumes(CComboBox& combo, CFaceAnaDataqv& list);
  void enableButtons(BOOL enable);

  bool m_ready = false;  // set once the dialog is initialised
  bool m_pushing = false;
};
