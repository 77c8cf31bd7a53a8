// CDlgSeegProbeSetup: the modeless dialog that edits one SEEG probe: name, base and tip, sizes,
// colours, probe type, user-defined contacts and the current contact's name, place and channel.
#pragma once

#include "afxui/afxui.h"

#include "dataset/dialogs/ListSeegContact.h"

class CListSeegProbes;
class CSeegProbeqv;

class CDlgSeegProbeSetup : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSeegProbeSetup)
 public:
  enum { IDD = 16061, IDI_SEEG = 16002 };
  enum : int {
    IDC_BASE_SIZE = 16017,
    IDC_TIP_X = 16018,
    IDC_TIP_Y = 16019,
    IDC_TIP_Z = 16020,
    IDC_TIP_SIZE = 16021,
    IDC_PROBE_TYPE = 16050,
    IDC_PROBE_NAME = 16051,
    IDC_BASE_X = 16065,
    IDC_BASE_Y = 16066,
    IDC_BASE_Z = 16067,
    IDC_POINT_X = 16068,
    IDC_POINT_Y = 16069,
    IDC_POINT_Z = 16070,
    IDC_EXTENSION = 16071,
    IDC_PROBE_COLOR = 16072,
    IDC_BASE_FROM_MSI = 16073,
    IDC_TIP_FROM_MSI = 16074,
    IDC_CONTACT_SIZE_2D = 16075,
    IDC_APPLY = 16076,
    IDC_UPDATE = 16077,
    IDC_VISIBLE = 16078,
    IDC_CONTACT_LIST = 16079,
    IDC_CALCULATE = 16080,
    IDC_CONTACT_SIZE_3D = 16081,
    IDC_CHANNEL_RANGE = 16082,
    IDC_MSI_TO_CONTACT = 16083,
    IDC_CONTACT_TO_CHANNEL = 16084,
    IDC_CHANNEL_ID = 16085,
    IDC_SHOW_CONTACTS = 16086,
    IDC_CONTACT_COLOR = 16087,
    IDC_PROBE_SIZE_2D = 16088,
    IDC_CONTACT_NAME = 16089,
    IDC_SET_USER_SEEG = 16090,
    IDC_UNUSED_LIST = 16091,
    IDC_USER_COUNT = 16092,
    IDC_PEN_SIZE = 16093,
    IDC_USER_DISTANCE = 16094,
  };

  explicit CDlgSeegProbeSetup(CWnd* parent = nullptr);
  ~CDlgSeegProbeSetup() override = default;

  // The contact list's current probe into the fields, the contact list and the title; 1, or 0
  // without a probe.
  int loadCurrentProbe();
  // The fields into the current probe (pointing point recomputed); 1, or 0 without a probe or
  // when a field does not validate (the probe is then untouched).
  int applyProbeEdits();

  CSeegProbeqv* m_pProbe = nullptr;  // not owned
  CString m_strProbeName;
  double m_dBaseX = 30.0, m_dBaseY = 30.0, m_dBaseZ = 30.0;
  double m_dBaseSize3D = 9.0;
  double m_dTipX = 0.0, m_dTipY = 0.0, m_dTipZ = 0.0;
  double m_dTipSize3D = 6.0;
  double m_dPointX = 0.0, m_dPointY = 0.0, m_dPointZ = 0.0;
  double m_dExtension = 10.0;
  int m_nProbeSize2D = 0;
  CListSeegProbes* m_pManagerList = nullptr;  // not owned
  CListSeegContactqv m_listContacts;
  CComboBox m_comboProbeType;
  int m_nProbeType = 1;
  CString m_strChannelRange;
  int m_nChannelID = 0;
  CString m_strContactName = CString("None");
  int m_nVisible = 0;
  int m_nShowContacts = 0;
  int m_nPenSize = 2;
  int m_nContactSize2D = 3;
  double m_dContactSize3D = 8.0;
  CString m_strTitle;
  int m_nUserContacts = 2;
  double m_dUserDistance = 3.5;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnApply();
  afx_msg void OnUpdate();
  afx_msg void OnBaseFromMsi();
  afx_msg void OnTipFromMsi();
  afx_msg void OnMsiToContact();
  afx_msg void OnCalculate();
  afx_msg void OnSetUserSeeg();
  afx_msg void OnProbeColor();
  afx_msg void OnContactColor();
  afx_msg void OnSelchangeProbeType();
  afx_msg void OnContactToChannel();
  afx_msg void OnItemchangedContactList(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The fields into the members (MFC's message and 0 when one does not validate).
  BOOL takeFields() { return UpdateData(TRUE); }
  void showFields() { UpdateData(FALSE); }
  void refillManagerList();
  void takeMsiPoint(bool base);
};
