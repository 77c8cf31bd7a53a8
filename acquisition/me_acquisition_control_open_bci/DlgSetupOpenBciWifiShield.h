// The modeless window "Setup Wifi Shield for Wireless EEG": joining the computer to the
// shield's network, address look-ups, finding the shield and running its session by hand.
#pragma once

#include "afx/String.h"
#include "afxui/afxui.h"

#include <cstdint>

class CFaceBoardShimqv;
class CMeBoardqvWifiOBqv;
class CWifiUtilityqv;

class CDlgSetupOpenBciWifiShield : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSetupOpenBciWifiShield)

 public:
  enum { IDD = 16600 };
  enum : int {
    kIdFindWifi = 16601,
    kIdAdaptor = 16602,
    kIdNetwork = 16603,
    kIdFindTcp = 16604,
    kIdTcpList = 16605,
    kIdFindUdp = 16606,
    kIdUdpList = 16607,
    kIdBox1 = 16608,
    kIdBox2 = 16609,
    kIdFindAll = 16610,
    kIdNode = 16611,
    kIdHintFlag = 16612,
    kIdHintFamily = 16613,
    kIdAddressList = 16614,
    kIdListIp = 16615,
    kIdInfo = 16616,
    kIdResetInfo = 16617,
    kIdLocalIp = 16618,
    kIdService = 16619,
    kIdHintSocketType = 16620,
    kIdHintProtocol = 16621,
    kIdFindShield = 16622,
    kIdPrepare = 16623,
    kIdStartStream = 16624,
    kIdStopStream = 16625,
    kIdRelease = 16626,
    kIdSendConfig = 16627,
    kIdCommand = 16628,
    kIdBufferSize = 16629,
    kIdSetupElectrodes = 16630,
  };
  static constexpr UINT_PTR kTimerId = 200;
  // The activity states in which a reader streams (monitor, record).
  static constexpr int kActMonitoring = 19;
  static constexpr int kActRecording = 22;

  CDlgSetupOpenBciWifiShield(CFaceBoardShimqv* facade, CWifiUtilityqv* utility, CWnd* parent = nullptr);
  ~CDlgSetupOpenBciWifiShield() override;

  // Selects the first entries of the two spare boxes when the board exists; writes the fields.
  int refresh();
  // Find Wifi (button 16601): lists adapters and networks and joins the shield's network when
  // the user agrees.
  void findWifi() { OnFindWifi(); }
  // The board of the configured type (4 or 5) when it exists; null otherwise.
  CMeBoardqvWifiOBqv* board() const;

  CComboBox m_cmbAdaptor;
  CComboBox m_cmbNetwork;
  CComboBox m_cmbTcp;
  CComboBox m_cmbUdp;
  CComboBox m_cmbHintFlag;
  CComboBox m_cmbHintFamily;
  CComboBox m_cmbAddress;
  CComboBox m_cmbHintSocketType;
  CComboBox m_cmbHintProtocol;
  CComboBox m_cmbBox1;
  CComboBox m_cmbBox2;

  CFaceBoardShimqv* m_pFacade = nullptr;  // not owned
  CWifiUtilityqv* m_pUtility = nullptr;            // not owned
  CString m_strNode;
  CString m_strService = CString("HTTP");
  int m_nHintFlag = 4;
  int m_nHintFamily = 2;
  int m_nHintSocketType = 0;
  int m_nHintProtocol = 6;
  CString m_strInfo;
  int64_t m_llBufferSize = 21600000;
  int m_nTimerMs = 1000;
  UINT_PTR m_uTimer = 0;
  // 1 until the facade has run Find Wifi on the first showing and cleared it.
  int m_nAutoConnect = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnTimer(UINT_PTR id);

  afx_msg void OnFindWifi();
  afx_msg void OnSelAdaptor();
  afx_msg void OnSelNetwork();
  afx_msg void OnFindTcp();
  afx_msg void OnFindUdp();
  afx_msg void OnFindAll();
  afx_msg void OnSelHint();
  afx_msg void OnSelAddress();
  afx_msg void OnListIp();
  afx_msg void OnResetInfo();
  afx_msg void OnLocalIp();
  afx_msg void OnFieldChanged();
  afx_msg void OnFindShield();
  afx_msg void OnPrepare();
  afx_msg void OnStartStream();
  afx_msg void OnStopStream();
  afx_msg void OnRelease();
  afx_msg void OnSetupElectrodes();
  DECLARE_MESSAGE_MAP()

 private:
  // Widens the address list's drop-down to its widest entry and selects the first entry.
  void widenAddressList();
  void stopTimer();
  // Selects the hint indexes in the four hint lists.
  void showHints();
  // Enables start, stop and release while the board's session is prepared.
  void enableSessionButtons();
  // True while the data exchange writes the fields into the controls.
  bool m_bWritingFields = false;
};
