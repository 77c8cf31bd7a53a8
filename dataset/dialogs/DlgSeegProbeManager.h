// CDlgSeegProbeManager: the modeless manager of the SEEG probes of a dataset's current trial:
// list, new, edit, delete, rename and show, contact checks and channel assignment.
#pragma once

#include "afxui/afxui.h"

#include "dataset/dialogs/ListSeegProbes.h"

class CDlgSeegProbeSetup;

class CDlgSeegProbeManager : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSeegProbeManager)
 public:
  enum { IDD = 16062, IDR_SEEG_MENU = 16017, IDI_SEEG = 16002 };
  enum : int {
    IDC_NAME = 16002,
    IDC_APPLY = 16053,
    IDC_NEW = 16054,
    IDC_UPDATE = 16055,
    IDC_EDIT = 16056,
    IDC_DELETE = 16057,
    IDC_SHOW_PROBE = 16073,
    IDC_CHECK = 16074,
    IDC_PROBE_LIST = 16075,
    IDC_SET_CHANNELS = 16076,
    IDC_SET_ALL_TRIALS = 16077,
    ID_SAVE_SEEG = 16096,
    ID_OPEN_SEEG = 16097,
  };

  explicit CDlgSeegProbeManager(CWnd* parent = nullptr);
  // Deletes the setup dialog it made.
  ~CDlgSeegProbeManager() override;

  // The list and fields from the current trial's current probe; 1. Run on every show.
  int updateCurrentProbe();
  // Opens the setup dialog on the current probe ("No SEEG?!, try to make one!" without one).
  void onEditProbe();

  CString m_strName;
  int m_nShowProbe = 0;
  CListSeegProbesqv m_listProbes;
  CWnd* m_pParent = nullptr;  // not owned; the window the dataset showed it for
  CDlgSeegProbeSetup* m_pDlgSetup = nullptr;  // owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnItemchangedProbeList(NMHDR* header, LRESULT* result);
  afx_msg void OnDblclkProbeList(NMHDR* header, LRESULT* result);
  afx_msg void OnApply();
  afx_msg void OnUpdate();
  afx_msg void OnShowProbe();
  afx_msg void OnDelete();
  afx_msg void OnEdit();
  afx_msg void OnNew();
  afx_msg void OnCheck();
  afx_msg void OnSetChannels();
  afx_msg void OnSetAllTrials();
  afx_msg void OnOpenSeeg();
  afx_msg void OnSaveSeeg();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The setup dialog, made hidden on first use; null when it cannot be made.
  CDlgSeegProbeSetup* setupDialog();
};
