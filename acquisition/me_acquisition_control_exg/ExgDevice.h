// CExgDevice ... CExgDeviceBciOpenCyton / CExgDeviceBciOpenDaisy: the device records of the
// EEG board on its radio dongle: the board's two channel-geometry sets (8-channel Cyton,
// 16-channel Cyton with Daisy), one of which is linked, and the state of a streaming biosensor
// (connection, owner lock, battery and wireless indicators, time-out watch).
#pragma once

#include "acquisition/common_hardware_measure/HardWareInfo.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "afx/String.h"
#include "outside/common_tool/DadodavozTime.h"

#include <cstdint>
#include <memory>

class CMeAcqDataqv;
class CMeAcqTrialqv;

class CExgDevice : public CHardWareInfoqv {
 public:
  enum EState : int { stateNotConnected = 0, stateConnected = 1, stateStreaming = 2, stateConnected3 = 3,
                      stateTimeout = 4 };
  enum EPowerSupplyType : int { powerBattery = 0, powerMains = 1, powerUnknown = 2 };

  CExgDevice();
  ~CExgDevice() override;
  // Copies every member; the two sets are copied as lists of the same geometry pointers, which
  // stay owned by the record they were built in.
  CExgDevice(const CExgDevice& other);
  CExgDevice& operator=(const CExgDevice& other);

  // 2: the Cyton set ("Ble 8 EEG System", 250 Hz), 3: the Daisy set ("Ble 16 EEG System",
  // 125 Hz), -1 the own device type; other values change nothing. Returns 1.
  int selectChnGeom2Link(DEVICE_LINK_TYPE linkType) override;
  virtual CExgDevice* Clone() = 0;
  virtual void Configure(CHdwrConfigqv* config);
  virtual unsigned int GetBaseType() const;
  virtual const char* GetUuid() const = 0;
  virtual unsigned int GetType() const = 0;
  virtual const char* GetHardwareName() const = 0;
  virtual const char* GetTypeName() const = 0;
  virtual double GetLatency() const { return 0.0; }
  virtual double GetExpectedJitter() const { return 0.0; }
  virtual double GetTimeoutLimit() const { return 5.0; }
  virtual void Init() {}
  virtual void Reset();
  virtual void Update(const CDadodavozTime& now, const CDadodavozTime& elapsed);
  virtual void Sync(const CDadodavozTime&, bool) {}
  virtual bool Connect();
  virtual bool Disconnect();
  virtual double GetCriticalBatteryLevel() const { return 0.25; }
  virtual bool IsWireless() const { return false; }
  virtual bool HasWirelessIndicator() const { return m_bHasWirelessIndicator != 0; }
  virtual bool HasTestMode() const { return false; }
  virtual void StartTest() {}
  virtual void StopTest() {}
  virtual bool IsTestRunning() { return false; }

  bool IsConfigured() const;
  CHdwrConfigqv* GetConfig() const { return m_pConfig; }
  bool HasDeviceDriver() const { return m_pDeviceDriver != nullptr; }
  void* GetDeviceDriver() const { return m_pDeviceDriver; }
  unsigned int GetDeviceID() const { return static_cast<unsigned int>(m_nHardwareUid); }
  const CString& GetName() const { return m_sHardwareName; }
  void SetName(CString name) { m_sHardwareName = name; }
  // True while no owner holds the lock.
  bool IsLocked() const { return m_pLockOwner == nullptr; }
  EState GetState() const { return static_cast<EState>(m_eState); }
  bool IsConnected() const { return m_eState >= stateConnected && m_eState <= stateConnected3; }
  bool IsStreaming() const { return m_eState == stateStreaming; }
  bool IsTimeoutReached() const { return m_eState == stateTimeout; }
  void KeepAlive() { m_timeLastAlive = CDadodavozTime(0.0); }
  unsigned int GetNumSensors() const;
  unsigned int GetNumNeuroSensors() const { return GetNumSensors(); }
  EPowerSupplyType GetPowerSupplyType() const { return static_cast<EPowerSupplyType>(m_ePowerSupplyType); }
  void SetPowerSupplyType(EPowerSupplyType type) { m_ePowerSupplyType = type; }
  bool HasBatteryIndicator() const { return m_bHasBatteryIndicator != 0; }
  bool IsEnabled() const { return m_pDeviceDriver != nullptr && m_bEnabled != 0; }
  unsigned int CalculateSensorMemoryUsage() { return 0; }
  void SetDriftCorrectionEnabled(bool) {}
  bool AcquireLock(void* owner);
  bool ReleaseLock(void* owner);
  void SetDeviceId(unsigned int id);
  void SetBatteryChargeLevel(double level);
  double GetBatteryChargeLevel() const;
  bool IsBatteryCritical() const;
  double GetWirelessSignalQuality() const;
  void SetWirelessSignalQuality(double quality);
  double FindMaxLatency();
  CAcqChnlGeomqv* GetElectrodePosition(unsigned int i) const;
  void SetElectrodePosition(unsigned int i, CAcqChnlGeomqv* geom);
  int resetChnGeomCyton8();
  int resetChnGeomDaisy16();
  // Empties both sets (their storage freed); the geometries go with the last record that
  // shares them. Returns 1.
  int cleanExgGeom();

  // Device words after the hardware information.
  void* m_pLockOwner = nullptr;
  int32_t m_bEnabled = 0;
  void* m_pDeviceDriver = nullptr;
  int32_t m_eState = stateNotConnected;
  CDadodavozTime m_timeLastAlive{0.0};
  int32_t m_ePowerSupplyType = powerUnknown;
  double m_dBatteryChargeLevel = 0.0;
  int32_t m_bHasBatteryIndicator = 0;
  double m_dWirelessSignalQuality = 0.0;
  int32_t m_bHasWirelessIndicator = 0;
  int32_t m_nBoardWord = 0;  // 2 in every board record

  CString m_sDevicePath;
  CHdwrConfigqv* m_pConfig = nullptr;  // not owned
  ACQ_CHNL_GEOM_LIST m_arrChnGeomCyton8;
  ACQ_CHNL_GEOM_LIST m_arrChnGeomDaisy16;

 private:
  struct GeomPool;
  void takeOwnSets(const CExgDevice& other);
  int rebuildSet(ACQ_CHNL_GEOM_LIST& set, bool daisy);
  // The geometries this record and its copies built; deleted with the last of them.
  std::shared_ptr<GeomPool> m_pGeomPool;
};

class CExgDeviceBci : public CExgDevice {
 public:
  CExgDeviceBci();
  CExgDeviceBci(const CExgDeviceBci&) = default;
  CExgDeviceBci& operator=(const CExgDeviceBci&) = default;

  CExgDevice* Clone() override = 0;
  void Configure(CHdwrConfigqv* config) override;

  // Builds the dataset's trials and channels from the linked geometry list (recording: with the
  // dataset's two path texts; monitoring: one trial). 1 when the build succeeds.
  virtual int acgSns2chnl(CMeAcqDataqv* data, int trials, int64_t samples, int record);
  virtual bool ShowNeuroChannels() const;
  virtual bool HasEegContactQualityIndicator() { return false; }
  virtual bool HasImpedanceTestMode() const { return false; }
  virtual double GetImpedance(unsigned int) { return 0.0; }

  // The per-trial set-up of both builds: every accelerometer channel that is not an EEG channel
  // gets the range -2000.0 .. 1996.1 and the unit "mm/s^2".
  static int initAccelChnl4Trl(CMeAcqTrialqv* trial);
};

class CExgDeviceBciOpenCyton : public CExgDeviceBci {
 public:
  CExgDeviceBciOpenCyton();
  CExgDevice* Clone() override { return new CExgDeviceBciOpenCyton(); }
  const char* GetUuid() const override { return "5108993a-fe1b-11e4-a322-1697f925ec7b"; }
  unsigned int GetType() const override { return GetBaseType(); }
  const char* GetHardwareName() const override { return "OpenBCI"; }
  const char* GetTypeName() const override { return "openbci"; }
  double GetLatency() const override { return 0.1; }
  double GetExpectedJitter() const override { return 0.1; }
  double GetTimeoutLimit() const override { return 60.0; }
  bool IsWireless() const override { return true; }
  double GetSampleRate() const { return 250.0; }
  static const char* GetRuleName() { return "DEVICE_OpenBCI"; }
};

class CExgDeviceBciOpenDaisy : public CExgDeviceBci {
 public:
  CExgDeviceBciOpenDaisy();
  CExgDevice* Clone() override { return new CExgDeviceBciOpenDaisy(); }
  const char* GetUuid() const override { return "23893c38-8ecd-11e5-8994-feff819cdc9f"; }
  unsigned int GetType() const override { return GetBaseType(); }
  const char* GetHardwareName() const override { return "OpenBCI + Daisy"; }
  const char* GetTypeName() const override { return "openbci16"; }
  double GetLatency() const override { return 0.1; }
  double GetExpectedJitter() const override { return 0.1; }
  bool IsWireless() const override { return true; }
  double GetSampleRate() const { return 125.0; }
  static const char* GetRuleName() { return "DEVICE_OpenBCIDaisy"; }
};

// One decoded packet of the board's ADS1299 amplifier.
class CDataPacketADS1299 {
 public:
  CDataPacketADS1299();

  int copyTo(CDataPacketADS1299& target);
  int copyTo(CDataPacketADS1299& target, int channelOffset, int auxOffset);
  // Writes this packet's values at channelOffset.. and auxiliary values at auxOffset.. of the
  // target (the target's counts stay). Returns 0 (nothing copied) when the values would not fit
  // (channelOffset + value count above 16, auxOffset + auxiliary count above 3, or a negative
  // offset or count), else 1.
  int copyValuesAndAuxTo(CDataPacketADS1299& target, int channelOffset, int auxOffset);

  uint32_t m_nPacketNumber;
  int32_t m_nValueCount;
  int32_t m_nValues[16];
  uint8_t m_rawValues[16][3];
  int32_t m_nAuxCount;
  int32_t m_nAuxValues[3];
  uint8_t m_rawAux[3][2];
  uint16_t m_nWord;
  uint8_t m_nByte;
};
