// The small montage dialogs: the name and author of a montage (CDlgMtgDatabaseSet) and the
// channel operator dialog (CDlgChnlOperatorSetup) in which a weighted reference is composed.
#pragma once

#include "afxui/afxui.h"

class CMEGDataqv;
class CMontageqv;

class CDlgMtgDatabaseSet : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMtgDatabaseSet)
 public:
  enum { IDD = 2233, IDC_MTG_NAME = 2015, IDC_MTG_AUTHOR = 2016 };
  explicit CDlgMtgDatabaseSet(CWnd* parent = nullptr);

  CMontageqv* montage = nullptr;  // not owned
  CString mtgName;
  CString mtgAuthor;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()
};

class CDlgChnlOperatorSetup : public CDialogEx {
  DECLARE_DYNAMIC(CDlgChnlOperatorSetup)
 public:
  enum {
    IDD = 2232,
    IDC_CHANNELS = 2005,
    IDC_SELECT_CHANNEL = 2006,
    IDC_TERM_NAME = 2007,
    IDC_TERM_ID = 2008,
    IDC_TERM_WEIGHT = 2009,
    IDC_ADD = 2011,
    IDC_REF_TEXT = 2012,
    IDC_CLEAN = 2013,
    IDC_DIVIDE = 2014,
    IDC_REFRESH = 2015,
    IDC_APPLY = 2016,
    IDC_ACTIVE_NAME = 2017,
    IDC_ACTIVE_ID = 2018,
  };
  explicit CDlgChnlOperatorSetup(CWnd* parent = nullptr);

  // Fills the channel list, selects the term's channel, rebuilds the reference text from the
  // terms and the divisor and shows the fields; 1.
  int updateControls();

  CMEGDataqv* dataSet = nullptr;
  CComboBox channels;
  CString activeName = CString("ActiveChannel");
  int activeId = 0;
  CString termName = CString("Channel");
  int termId = -1;
  double termWeight = 1.0;
  CString refText = CString("RefChannel");
  CPtrArray* terms = nullptr;  // CMtgChnlOperatorqv*, owned by the montage
  double divide = 1.0;
  CMontageqv* montage = nullptr;

 protected:
  // Shows the fields (the exchange sends the dialog no change notifications).
  void showFields();
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSelchangeChannels();
  afx_msg void OnSelectChannel();
  afx_msg void OnAdd();
  afx_msg void OnClean();
  afx_msg void OnRefresh();
  afx_msg void OnApply();
  afx_msg void OnChangeField();
  DECLARE_MESSAGE_MAP()
};
