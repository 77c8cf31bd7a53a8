// The NI setup dialog ("Setup NI9205-cDAQ9171 for Data Acquisition"): sampling rate, input
// voltage range, samples per read, the task and its pin list, the NI settings file and the
// channel geometry of the single-chassis NI driver. Modeless; the driver creates it once.
#pragma once

#include "afxui/afxui.h"

class CMeNicDaq9171Driverqv;

class CDlgNiSetupqv : public CDialogEx {
  DECLARE_DYNAMIC(CDlgNiSetupqv)

 public:
  enum { IDD = 8003 };
  enum : int {
    kIdRate = 8001,
    kIdDevice = 8002,
    kIdSampsPerRead = 8003,
    kIdPin = 8004,
    kIdPicture = 8005,
    kIdDeviceType = 8006,
    kIdUpdate = 8007,
    kIdApply = 8008,
    kIdMinValue = 8009,
    kIdMaxValue = 8010,
    kIdCreateTask = 8011,
    kIdCleanTask = 8012,
    kIdOpenSetting = 8013,
    kIdSaveSetting = 8014,
    kIdChnlGeom = 8015,
    kIdTotalChannels = 8016,
  };
  static constexpr int kBitmapId = 8000;

  explicit CDlgNiSetupqv(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  // Refills the lists and fields from the driver and shows them; 1.
  int refresh();
  // The name of the link type in the device-model table, "Device type?!" without a device
  // record.
  static CString deviceTypeName(CMeNicDaq9171Driverqv* driver);

  CMeNicDaq9171Driverqv* m_pDriver = nullptr;  // not owned
  CComboBox m_cmbRate;
  CComboBox m_cmbDevice;
  CComboBox m_cmbPin;
  CString m_sDeviceType;
  int m_nSampsPerRead = 1;
  double m_dMinValue = 0.0;
  double m_dMaxValue = 0.0;
  int m_nTotalChannels = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override { ShowWindow(SW_HIDE); }
  void OnCancel() override { ShowWindow(SW_HIDE); }

  afx_msg void OnSelchangeRate();
  afx_msg void OnChangeSampsPerRead();
  afx_msg void OnUpdate() { refresh(); }
  afx_msg void OnApply();
  afx_msg void OnCreateTask();
  afx_msg void OnCleanTask();
  afx_msg void OnOpenSetting();
  afx_msg void OnSaveSetting();
  afx_msg void OnChnlGeom();
  DECLARE_MESSAGE_MAP()

 private:
  // Reads the fields; false (after the refusal message) while the driver acquires.
  bool takeFieldsUnlessAcquiring();
  // Set while refresh writes the controls, so that their change notices do not read the
  // half-written controls back into the fields.
  bool m_bRefreshing = false;
};
