// CDlgGroupSelection: the modeless "Channel Selection" dialog. The channels of the current trial
// stand in an excluded and an included list; the user moves them across by type, by button or
// by double click, and applying shows exactly the included channels in the waveform view.
#pragma once

#include "afxui/afxui.h"

#include <vector>

class CArrayMEDataSetqv;
class CMEGDataqv;

class CDlgGroupSelection : public CDialog {
  DECLARE_DYNAMIC(CDlgGroupSelection)
 public:
  enum { IDD = 3145, IDR_MENU = 3164 };
  explicit CDlgGroupSelection(CWnd* parent = nullptr);
  ~CDlgGroupSelection() override = default;

  // Bindings, none owned.
  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CWnd* view = nullptr;

  CComboBox groupCombo;
  CListBox excludedList;
  CListBox includedList;
  CButton addButton;
  // 1: "Add" moves from the excluded to the included list; 0 the other way.
  int moveDirection = 1;

  void fillGroupTypeCombo();
  // Both lists from the dataset's display switches; 0 (lists untouched) without dataset, trial or
  // channels.
  int fillChannelLists();
  // Both lists by the channel type of a "Current Group" entry; 0 as fillChannelLists.
  int fillListsByType(int type);
  // The included list becomes the dataset's shown channels.
  void onApply();
  // The selected entries of the list the direction names go to the other list.
  void onAdd();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangeGroup();
  afx_msg void OnAddButton();
  afx_msg void OnApplyButton();
  afx_msg void OnUpdateButton();
  afx_msg void OnExcludedFocus();
  afx_msg void OnIncludedFocus();
  afx_msg void OnExcludedDoubleClick();
  afx_msg void OnIncludedDoubleClick();
  afx_msg void OnShowMagnetometers();
  afx_msg void OnShowGradiometers();
  DECLARE_MESSAGE_MAP()

 private:
  // The common start of every fill: binds the dataset and empties both lists; false without
  // dataset, trial or channels.
  bool beginFill();
  // Sorts every channel into the included list when in(channel, name) holds; tells `none` when no
  // channel went there (nothing for an empty text).
  template <class In>
  int sortChannels(In&& in, const char* none);
  void moveCaret(CListBox& from, CListBox& to);

  int m_channelCount = 0;            // channels of the last fill
  std::vector<int> m_selection;      // room for the selected entries of a list
};
