// CDlgVcShowSettings, CDlgVirtSnsSelect and CDlgVsMontageSet: the modal dialogs of the wave
// viewer that set what the drawer draws, choose the shown virtual channels and set the montage
// weight with a re-reference to a channel pair. Each works directly on the drawer or the wave
// set handed to it and tells the wave window to draw again.
#pragma once

#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"

#include <vector>

class CArrayMEDataSetqv;
class CDrawVirtSnsWaveqv;
class CFaceVirtChnlWaveqv;
class CMDTrialqv;
class CMEGDataqv;
class CStatVirtSnsWaveqv;

class CDlgVcShowSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgVcShowSettings)
 public:
  enum { IDD = 5109 };
  enum : int { IDC_ANIMATE_STEP = 1007, IDC_DRAW_BASELINE = 1008, IDC_DRAW_NAME = 1009, IDC_DRAW_VALUE = 1010,
               IDC_DRAW_TIME = 1011, IDC_HIGHLIGHT = 1012, IDC_MAX_WAVES = 1013 };

  explicit CDlgVcShowSettings(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  CStatVirtSnsWaveqv* waveWindow = nullptr;
  CDrawVirtSnsWaveqv* drawer = nullptr;
  INT32 animateStep = 10;
  int drawBaseLine = 1;
  int drawChannelName = 1;
  int drawDataValue = 1;
  int drawTimeGrid = 0;
  int highlightCurrent = 1;
  int maxShownWaves = 300;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnChangeAnimateStep();
  // Any of the five checks: the flags and the wave count into the drawer, and a full redraw.
  afx_msg void OnDrawFlag();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_ready = false;
};

class CDlgVirtSnsSelect : public CDialogEx {
  DECLARE_DYNAMIC(CDlgVirtSnsSelect)
 public:
  enum { IDD = 5107 };
  enum : int { IDC_EXCLUDED = 3052, IDC_GROUP = 3053, IDC_INCLUDED = 3054, IDC_ADD = 3007, IDC_APPLY = 3010,
               IDC_APPLY_ALL = 3011, IDC_UPDATE = 3013 };
  enum : UINT { IDI_ADD_TO_INCLUDED = 3082, IDI_ADD_TO_EXCLUDED = 3081 };

  explicit CDlgVirtSnsSelect(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  // Binds as the drawer binds: the list's current dataset, its current trial, wave set
  // waveSetIndex of that trial. 1 when a wave set was found.
  int bindData(CArrayMEDataSetqv* list, int index);
  // Both lists from the wave set's shown flags, the group box with "All".
  int fillLists();
  // The shown flags from the lists: 1 for the included channels, 0 for the excluded ones; then
  // a full redraw when the wave window is visible.
  int applySelection();

  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* dataSet = nullptr;
  CMDTrialqv* trial = nullptr;
  CFaceVirtChnlWaveqv* waveSet = nullptr;
  int waveSetIndex = 0;
  CStatVirtSnsWaveqv* waveWindow = nullptr;
  std::vector<int> selectedItems;  // positions read from the source list by "Add"
  int addToIncluded = 1;           // 1: "Add" moves excluded to included; 0: the other way
  CComboBox groupCombo;
  CListBox excludedList, includedList;
  CButton addButton;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnDblclkExcluded();
  afx_msg void OnDblclkIncluded();
  afx_msg void OnSetfocusExcluded();
  afx_msg void OnSetfocusIncluded();
  afx_msg void OnAdd();
  afx_msg void OnApply();
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  // Moves entry `position` of `from` with its channel index to `to`.
  static void moveItem(CListBox& from, CListBox& to, int position);
};

class CDlgVsMontageSet : public CDialogEx {
  DECLARE_DYNAMIC(CDlgVsMontageSet)
 public:
  enum { IDD = 1003 };
  enum : int { IDC_WEIGHT = 1002, IDC_FIRST = 1003, IDC_SECOND = 1004, IDC_PAIR = 1005, IDC_RANGE = 1006 };

  explicit CDlgVsMontageSet(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  CFaceVirtChnlWaveqv* waveSet = nullptr;
  double weight = 1.0;
  CString rangeText;
  int firstChannel = 0;
  int secondChannel = 0;
  CStatVirtSnsWaveqv* waveWindow = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnReferencePair();
  DECLARE_MESSAGE_MAP()
};
