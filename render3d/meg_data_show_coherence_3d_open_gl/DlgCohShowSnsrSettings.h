// The "Sensor Settings" dialog of the coherence window: the map's sensor flags, thresholds and
// steps, its range and centre checks.
#pragma once

#include "afxui/Dialog.h"

class CShowCoh3DMap01Sensor;

class CDlgCohShowSnsrSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgCohShowSnsrSettings)
 public:
  enum { IDD = 9900 };
  CDlgCohShowSnsrSettings();

  // The eight sensor settings of the map into the members and the controls. 1.
  int loadFromMap();

  int sensors = 0;           // "Sensors"
  int sensorColor = 0;       // "Sensor Color"
  int contourmap = 0;        // "Contourmap"
  int contourmapColor = 0;   // "Contourmap Color"
  double minimum = -50.0;    // "Minimum"
  double maximum = 50.0;     // "Maximum"
  double negative = 1.0;     // "Negative"
  double positive = 1.0;     // "Positive"
  CShowCoh3DMap01Sensor* map = nullptr;  // not owned
  CWnd* viewWindow = nullptr;            // not owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnCheckDataRange();
  afx_msg void OnCheckSensorPosition();
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()
};
