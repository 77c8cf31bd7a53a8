// The EEG electrode setup dialog: the current channel's electrode in full (type, name, position,
// direction, visibility, SEEG probe and contact) and the channel's place in the channel order.
#pragma once

#include "afxui/afxui.h"

class CEEGelectrodeqv;
class CListElectrode;
class CMDTrialqv;
class CMEGDataqv;

class CDlgEegElectrodeSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgEegElectrodeSetup)
 public:
  enum { IDD = 16058 };
  enum {
    IDC_DIR_X = 16010,
    IDC_DIR_Y = 16012,
    IDC_DIR_Z = 16013,
    IDC_POS_X = 16014,
    IDC_POS_Y = 16015,
    IDC_POS_Z = 16016,
    IDC_CURRENT_ORDER = 16017,
    IDC_NEW_ID = 16018,
    IDC_SEEG_PROBE = 16019,
    IDC_SEEG_CONTACT = 16020,
    IDC_UPDATE = 16040,
    IDC_TYPE = 16050,
    IDC_ELECTRODE_NAME = 16051,
    IDC_GET_MSI_SELECT = 16076,
    IDC_VISIBLE = 16077,
    IDC_APPLY = 16078,
    IDC_ALL_TRIALS = 16079,
    IDC_EXCHANGE_IDS = 16080,
    IDC_SET_NEW_ID = 16081,
    IDC_GET_SEEG_CONTACT = 16082,
  };

  // The opener sets the dataset, trial and manager list before showing it.
  explicit CDlgEegElectrodeSetup(CWnd* parent = nullptr);
  ~CDlgEegElectrodeSetup() override = default;

  // Shows the electrode of the current channel of the dataset's current trial; 0 without
  // dataset, trial or current channel.
  int loadCurrentElectrode();
  // Writes the fields into the current channel and its electrode, creating the electrode when
  // the channel has none and the user agrees; 0 when nothing could be written.
  int applyElectrodeEdits();

  CMEGDataqv* m_pDataset = nullptr;     // not owned
  CWnd* m_pParent = nullptr;  // not owned; the window the dataset showed it for
  CMDTrialqv* m_pTrial = nullptr;       // not owned
  CEEGelectrodeqv* m_pElectrode = nullptr;  // not owned
  CComboBox m_comboType;
  int m_nElectrodeType = 0;
  CString m_strElectrodeName;
  double m_dPosX = 0.0;
  double m_dPosY = 0.0;
  double m_dPosZ = 0.0;
  double m_dDirX = 0.0;
  double m_dDirY = 0.0;
  double m_dDirZ = 0.0;
  int m_nVisible = 0;
  int m_nSeegProbeId = -1;
  int m_nSeegContactId = -1;
  int m_nCurrentOrder = 0;
  int m_nNewId = 0;
  int m_nAllTrials = 1;
  CListElectrode* m_pManagerList = nullptr;  // not owned; null for the dataset's own instance

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangeType();
  afx_msg void OnApply();
  afx_msg void OnUpdate();
  afx_msg void OnGetMsiSelect();
  afx_msg void OnGetSeegContact();
  afx_msg void OnExchangeIds();
  afx_msg void OnSetNewId();
  DECLARE_MESSAGE_MAP()

 private:
  // The loaded electrode while a channel of the dataset's current trial still holds it; null
  // otherwise (the trial may have been written back and released since the load).
  CEEGelectrodeqv* loadedElectrode() const;
  void refillManagerList();
  // "Exchange IDs" (move 0) and "Set New ID" (move 1).
  void reorderChannel(int move);
};
