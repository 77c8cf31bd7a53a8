// CFaceMeAcq ... CFaceMeAcqqv: the acquisition-controller facade. It owns one instrument driver
// per device type (0 to 7), creates it on first need and forwards every entry point to the
// driver of the selected type. What a type forwards to lives in one place per type
// (FaceMeAcqTypes.h).
#pragma once

#include <cstdint>

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "afx/String.h"

class CAcqDriverqv;
class CComboBox;
class CDialog;
class CDriveOpnBciMutiBoardqv;
class CDriverBrnFlwOpnBciqv;
class CDriverVirtualqv;
class CExgDriverBciOpenqv;
class CFaceBoardShimqv;
class CFaceFtdiCdmqv;
class CFaceMegSerialPortqv;
class CHardWareInfoqv;
class CHdwrConfigqv;
class CMeAcqDataqv;
class CMeNicDaq9171Driverqv;
class CQuSpinDriverqv;
class CWnd;

class CFaceMeAcq {
 public:
  // Device types.
  enum DeviceType : int32_t {
    kVirtual = 0,
    kExgDongle = 1,
    kBoardShim = 2,
    kMultiBoard = 3,
    kQuSpin = 4,
    kNi = 5,
    kBrainFlow = 6,
    kZidore = 7,
  };
  static constexpr int kLastDeviceType = 7;

  CFaceMeAcq() = default;
  ~CFaceMeAcq();
  CFaceMeAcq(const CFaceMeAcq&) = delete;
  CFaceMeAcq& operator=(const CFaceMeAcq&) = delete;

  // The current driver's selected geometry list; null without a driver and for type 7.
  CDadodavozArray<CAcqChnlGeomqv*>* getHdwrAcg();
  // Loads (0) or stores the driver's profile settings: the multi-board driver's result for type
  // 3 (1 without that driver), 1 for every other type.
  int manageAcqInitInfo(int save);
  CAcqDriverqv* getDeviceDriver();
  CHardWareInfoqv* getHdwrDevice();
  // The FTDI port facade of the dongle (1) or QuSpin (4) driver; null otherwise.
  CFaceFtdiCdmqv* getComFaceFtdi();
  // The serial port facade of the brain-flow driver (6); null otherwise.
  CFaceMegSerialPortqv* getComFaceMe();
  // cleanDevice() of the current driver; 1.
  int clearDevices();
  // clearDevices, then every driver deleted and the device type back to 0; 1.
  int cleanHdwr();

  int32_t m_nDeviceType = 0;
  CDriverVirtualqv* m_pDrvVirtual = nullptr;
  CExgDriverBciOpenqv* m_pDrvExg = nullptr;
  CFaceBoardShimqv* m_pDrvBoardShim = nullptr;
  CQuSpinDriverqv* m_pDrvQuSpin = nullptr;
  CMeNicDaq9171Driverqv* m_pDrvNi = nullptr;
  CDriverBrnFlwOpnBciqv* m_pDrvBrnFlw = nullptr;
  CDriveOpnBciMutiBoardqv* m_pDrvMultiBoard = nullptr;
  // The FTDI port facade handed to the dongle driver, which creates none of its own; owned,
  // created and deleted with that driver.
  CFaceFtdiCdmqv* m_pFtdiExg = nullptr;
};

class CFaceMeAcq01InitCheck : public CFaceMeAcq {
 public:
  ~CFaceMeAcq01InitCheck();
  // A configuration whose driver type, read as unsigned, is at most 7 selects that type; then
  // the driver of types 0 to 6 is created when missing. 1, or 0 when the creation failed.
  int _00checkInitHdwr(CHdwrConfigqv* config);
  int _01findConnectHdwr(CHdwrConfigqv* config, CMeAcqDataqv* data);
  int _02connectCom2Device(CHdwrConfigqv* config, CMeAcqDataqv* data);
  // Without a driver of the current type: "Please select hardware system first!" and 0.
  int _03makeAcqSns();
  int _09CheckInitTrlChn(CMeAcqDataqv* data, int record);
};

class CFaceMeAcq02setup : public CFaceMeAcq01InitCheck {
 public:
  ~CFaceMeAcq02setup();
  // All return 1; the impedance operations reach only the EEG board drivers (types 1, 2, 3, 6).
  int setupChnl(CWnd* parent, CDialog* owner);
  int impedanceMeasureStart(int channel, int inputs, int report);
  int impedanceMeasureStop(int channel, int report);
  int impedanceMeasureAllChnl(int dwellMs, int inputs, int report);
  int impedanceCheckToggle(int index);
};

class CFaceMeAcq06Acq : public CFaceMeAcq02setup {
 public:
  ~CFaceMeAcq06Acq();
  int acqMonitor(CMeAcqDataqv* data, CWnd* view, CDialog* acqDialog);
  int acqStart(CMeAcqDataqv* data, CWnd* view, CDialog* acqDialog);
  // 0 without a driver.
  int acqStop();
};

class CFaceMeAcq09File : public CFaceMeAcq06Acq {
 public:
  ~CFaceMeAcq09File();
};

class CFaceMeAcqqv : public CFaceMeAcq09File {
 public:
  // Installs the dialogs of the serial-port and USB-serial libraries as their facades' openers,
  // so that the drivers' port set-ups and managers can show them.
  CFaceMeAcqqv();
  ~CFaceMeAcqqv();
  // Creates the driver of types 0 to 6 when missing (0 when that fails) and lets it fill the
  // box; 1 (also for type 7).
  int setCombSamplingRate(CComboBox& box);
  // The sampling rate of the current type's driver; 1.0 for type 7 and without a driver.
  double getSmpRate4scale(int& index, CComboBox* box);
  // Takes the type from config, creates its driver when missing (0 when that fails) and
  // returns the result of the driver's setting dialog; 0 for type 7.
  int setupDevices(CHdwrConfigqv* config, CMeAcqDataqv* data);
};
