// The magnetic-sensor setup ("MEG Sensor Setup"): names, kind and coil count of the current
// channel's MEG sensor and the position and direction of the coil chosen in the coil list.
#pragma once

#include "afxui/afxui.h"

class CMeAcgChannelqv;
class CMeAcqData06Classify;
class CMeAcqTrialqv;

class CDlgAcqMagsensorSetup : public CDialogEx {
  DECLARE_DYNAMIC(CDlgAcqMagsensorSetup)

 public:
  enum { IDD = 16003 };
  enum : int {
    kIdSensorType = 16003,
    kIdRunNumber = 16004,
    kIdRawName = 16031,
    kIdShowName = 16032,
    kIdProperGain = 16033,
    kIdQGain = 16034,
    kIdIoGain = 16035,
    kIdIoOffset = 16036,
    kIdTotalCoils = 16037,
    kIdGradNumber = 16038,
    kIdStimPolarity = 16039,
    kIdImpedance = 16007,
    kIdCoilType = 16025,
    kIdCoil = 16026,
    kIdWorkTurns = 16027,
    kIdWorkArea = 16028,
    kIdPosX = 16014,
    kIdPosY = 16015,
    kIdPosZ = 16016,
    kIdDirX = 16010,
    kIdDirY = 16012,
    kIdDirZ = 16013,
    kIdHeadTurns = 16029,
    kIdHeadArea = 16030,
    kIdHeadPosX = 16018,
    kIdHeadPosY = 16017,
    kIdHeadPosZ = 16019,
    kIdHeadDirX = 16020,
    kIdHeadDirY = 16021,
    kIdHeadDirZ = 16022,
  };
  static constexpr int kCoilEntries = 8;

  explicit CDlgAcqMagsensorSetup(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  // Shows the current channel of the data set's current trial and its sensor's chosen coil.
  void load();
  // Writes the names and the chosen coil's position and direction back; 1, or 0 when nothing
  // was written.
  int apply();

  CMeAcqData06Classify* acqData = nullptr;  // not owned
  CMeAcqTrialqv* trial = nullptr;
  CMeAcgChannelqv* channel = nullptr;
  CWnd* ownerWindow = nullptr;
  int coilIndex = 0;
  CString rawName, showName, sensorTypeName, coilTypeName;
  int totalCoils = 0;
  double posX = 0, posY = 0, posZ = 0;
  double dirX = 0, dirY = 0, dirZ = 0;
  // Shown as edit fields only: neither filled nor applied.
  int runNumber = 0;
  double properGain = 0, qGain = 0, ioGain = 0, ioOffset = 0;
  int gradNumber = 0, stimPolarity = 0;
  double impedance = 0;
  int workTurns = 0;
  double workArea = 0;
  int headTurns = 0;
  double headArea = 0;
  double headPos[3] = {0, 0, 0};
  double headDir[3] = {0, 0, 0};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnSelchangeCoil();
  DECLARE_MESSAGE_MAP()

 private:
  // The current channel of the data set's current trial; null outside the list.
  CMeAcgChannelqv* findChannel();
};
