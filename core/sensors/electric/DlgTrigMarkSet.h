// CDlgTrigMarkSet: the modal dialog that edits the trigger mark sets of a stimulus/trigger
// channel definition, with its report list CListTrigMark ... CListTrigMarkqv.
#pragma once

#include "afxui/afxui.h"

class CStimTrigqv;
struct ACQ_TRIG_MARK_SETS;

class CListTrigMark : public CListCtrl {
 public:
  CListTrigMark() = default;
  ~CListTrigMark() override;

  // Makes the 32 x 32 (normal) and 16 x 16 (small) image lists of 4-bit colour, each holding
  // one icon, and gives them to the list.
  void createImageLists(UINT iconId);

  CStimTrigqv* trigDef = nullptr;  // not owned
  CImageList normalImages;
  CImageList smallImages;
};

class CListTrigMarkqv : public CListTrigMark {
 public:
  CListTrigMarkqv() = default;

  // Refills the list from trigDef and clamps its current index; 0 when the old rows cannot
  // be removed or no row was written.
  int refreshTrigMarkList();
  // Writes the set into row `row`; 1 when all ten cells were set.
  int showTrigMarkRow(int row, ACQ_TRIG_MARK_SETS* set);
  // The text of the "Source Type" cell of a source code.
  static CString sourceTypeLabel(int sourceType);
};

class CDlgTrigMarkSet : public CDialogEx {
  DECLARE_DYNAMIC(CDlgTrigMarkSet)
 public:
  enum { IDD = 4000 };
  enum : int {
    IDI_TRIG = 4001,
    IDC_SETS = 4002,
    IDC_SET_NAME = 4003,
    IDC_SOURCE = 4004,
    IDC_PATTERN = 4005,
    IDC_MASK = 4006,
    IDC_OFFSET = 4007,
    IDC_SYNCHRONIZE = 4008,
    IDC_AVERAGE = 4009,
    IDC_AVG_NAME = 4010,
    IDC_ADD = 4011,
    IDC_APPLY = 4012,
    IDC_DELETE = 4013,
    IDC_TOTAL_EXPECT = 4014,
  };

  explicit CDlgTrigMarkSet(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  CListTrigMarkqv trigMarkList;  // its trigDef is the definition being edited
  CString editSetName = "Trigger";
  CComboBox sourceCombo;
  int editSourceType = 0;
  UINT editPattern = 1;
  UINT editMask = 0xFFFFFFFF;
  UINT editOffset = 0;
  int editSynchronize = 0;
  int editAverage = 0;
  CString editAvgName = "TrigAverage";
  int editTotalExpect = 100;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnApply();
  afx_msg void OnItemchangedSets(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnChangeSetName();
  afx_msg void OnSelchangeSource();
  DECLARE_MESSAGE_MAP()

 private:
  // The set's nine values into the working values and the controls.
  void loadSet(const ACQ_TRIG_MARK_SETS& set);
  // The nine working values into a set.
  void storeSet(ACQ_TRIG_MARK_SETS& set) const;
  // Writes the working values into the controls without taking the name change for typing.
  void showValues();

  bool m_initialised = false;
};
