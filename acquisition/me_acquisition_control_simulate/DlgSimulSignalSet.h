// CDlgSimulSignalSet: the modeless dialog in which the user sets the simulated waveform, its
// frequency, the amplitudes and the two randomisation switches of the simulated driver.
#pragma once

#include "afxui/afxui.h"

class CDriverVirtualqv;

class CDlgSimulSignalSet : public CDialog {
  DECLARE_DYNAMIC(CDlgSimulSignalSet)
 public:
  enum { IDD = 27002 };
  enum : int {
    kIdSignalType = 27005,
    kIdFrequency = 27010,
    kIdAmpMeg = 27006,
    kIdAmpEeg = 27007,
    kIdAmpTrig = 27008,
    kIdAmpOther = 27009,
    kIdRdmAmpSns = 27012,
    kIdRdmAmpSpatiotemporal = 27013,
    kIdUpdate = 16040,
    kIdApply = 27004,
  };
  explicit CDlgSimulSignalSet(CWnd* parent = nullptr);

  // "Update": the driver's values into the dialog and its controls; 0 without a driver.
  int loadFromDriver();
  // "Apply": the controls into the driver, the factors drawn again when it has a trial ("No data
  // trial!" without), then the view repainted; 0 when a field does not parse.
  int applyToDriver();

  CDriverVirtualqv* m_pDriver = nullptr;  // not owned
  CWnd* m_pView = nullptr;                // repainted after "Apply"; not owned
  int m_nSignalType = 0;
  double m_dFrequency = 12.0;
  double m_dAmpMeg = 30.0;
  double m_dAmpEeg = 60.0;
  double m_dAmpTrig = 8.0;
  double m_dAmpOther = 60.0;
  int m_nRdmAmpSns = 1;
  int m_nRdmAmpSpatiotemporal = 1;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnUpdate();
  afx_msg void OnApply();
  afx_msg void OnSelchangeSignalType();
  DECLARE_MESSAGE_MAP()
};
