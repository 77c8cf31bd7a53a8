// The MEG sensor setup dialog: shows the current channel's MEG sensor (type, coil type, coil
// count, raw name, channel name) and edits the names and one coil's position and direction.
#pragma once

#include "afxui/afxui.h"

class CMEGDataqv;
class CMDTrialqv;

class CDlgMEGSensorSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgMEGSensorSetup)
 public:
  enum { IDD = 16003 };
  enum : int {
    IDC_SENSOR_TYPE = 16003,
    IDC_RUN_NUMBER = 16004,
    IDC_IMPEDANCE = 16007,
    IDC_WORK_DIR_X = 16010,
    IDC_WORK_DIR_Y = 16012,
    IDC_WORK_DIR_Z = 16013,
    IDC_WORK_POS_X = 16014,
    IDC_WORK_POS_Y = 16015,
    IDC_WORK_POS_Z = 16016,
    IDC_HEAD_POS_Y = 16017,
    IDC_HEAD_POS_X = 16018,
    IDC_HEAD_POS_Z = 16019,
    IDC_HEAD_DIR_X = 16020,
    IDC_HEAD_DIR_Y = 16021,
    IDC_HEAD_DIR_Z = 16022,
    IDC_COIL_TYPE = 16025,
    IDC_COIL = 16026,
    IDC_WORK_TURNS = 16027,
    IDC_WORK_AREA = 16028,
    IDC_HEAD_TURNS = 16029,
    IDC_HEAD_AREA = 16030,
    IDC_RAW_NAME = 16031,
    IDC_SHOW_NAME = 16032,
    IDC_PROPER_GAIN = 16033,
    IDC_Q_GAIN = 16034,
    IDC_IO_GAIN = 16035,
    IDC_IO_OFFSET = 16036,
    IDC_TOTAL_COILS = 16037,
    IDC_GRAD_NUMBER = 16038,
    IDC_STIM_POLARITY = 16039,
  };

  explicit CDlgMEGSensorSetup(CWnd* parent = nullptr);
  ~CDlgMEGSensorSetup() override = default;

  // Fetches the current trial and loads its current channel's sensor into the fields; 0
  // without dataset, trial or current channel.
  int loadCurrentSensor();
  // Takes in the fields and writes the names and the chosen coil's position and direction to
  // the current channel's sensor; 0 without dataset, trial or current channel, or when a field
  // does not validate (nothing is written then).
  int applySensorEdits();

  CMDTrialqv* m_pTrial = nullptr;    // not owned
  CMEGDataqv* m_pMEGData = nullptr;  // not owned
  CWnd* m_pParent = nullptr;  // not owned; the window the dataset showed it for
  int m_nRunNumber = 0;
  CComboBox m_comboCoil;
  CString m_strRawName;
  CString m_strShowName;
  double m_dProperGain = 0;
  double m_dQGain = 0;
  double m_dIOGain = 0;
  double m_dIOOffset = 0;
  int m_nTotalCoils = 0;
  int m_nGradNumber = 0;
  int m_nStimPolarity = 0;
  double m_dImpedance = 0;
  int m_nWorkTurns = 0;
  double m_dWorkArea = 0;
  double m_dWorkPosX = 0, m_dWorkPosY = 0, m_dWorkPosZ = 0;
  double m_dWorkDirX = 0, m_dWorkDirY = 0, m_dWorkDirZ = 0;
  int m_nHeadTurns = 0;
  double m_dHeadArea = 0;
  double m_dHeadPosX = 0, m_dHeadPosY = 0, m_dHeadPosZ = 0;
  double m_dHeadDirX = 0, m_dHeadDirY = 0, m_dHeadDirZ = 0;
  int m_nCoilIndex = 0;
  CString m_strSensorType;
  CString m_strCoilType;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Applies, then ends the dialog (hides it when modeless); stays open on a bad field.
  void OnOK() override;
  afx_msg void OnSelchangeCoil();
  afx_msg void OnChangeHeadPosX();
  DECLARE_MESSAGE_MAP()
};
