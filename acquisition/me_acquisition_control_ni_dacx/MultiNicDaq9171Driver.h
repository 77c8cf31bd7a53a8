// CMultiNicDaq9171Driver ... CMultiNicDaq9171Driverqv: the NI driver for host programs that
// keeps one analog-input task per NI 9205 module found, two analog-output tasks started by
// hardware triggers, and a probe of the NI System Configuration. It starts no thread.
#pragma once

#include "acquisition/common_hardware_measure/AcqDriver.h"
#include "afx/String.h"
#include "core/text/SplitStdString.h"
#include "nidaqmx/NiDaqmx.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CComboBox;
class CMeAcqDataqv;
class CMeAcqTrialqv;
class CMeDeviceNI9205qv;

// One device of the DAQmx device list.
struct NiDeviceInfo {
  std::string deviceName;
  std::string productType;
  int32_t chassis = 0;  // product type "cDAQ-9171"
  int32_t module = 0;   // product type "NI 9205 (DSUB)"
};

// One analog-input task and its channels.
struct NiTaskInfo {
  TaskHandle task = nullptr;
  std::string kind = "Unset";
  std::string name;
  int32_t channels = 0;
  std::vector<std::string> pins;  // physical channel names as DAQmx reports them
  int32_t selectedPin = 0;
  double minVoltage = -10.0;
  double maxVoltage = 10.0;
};

class CMultiNicDaq9171Driver : public CAcqDriverqv {
 public:
  CMultiNicDaq9171Driver();
  // Clears every task and deletes the device record and every record of the two lists.
  virtual ~CMultiNicDaq9171Driver();
  CMultiNicDaq9171Driver(const CMultiNicDaq9171Driver&) = delete;
  CMultiNicDaq9171Driver& operator=(const CMultiNicDaq9171Driver&) = delete;

  int cleanDevice();
  CMeDeviceNI9205qv* getDevice(int create);
  // 1 for status 0, else 0; nothing is shown (the single driver's daqmxStatusOk).
  int daqMxErrChk(int status);
  // The check applied to the last status.
  int daqErrCheckd();
  int stopCheckCleanTask();
  int loadLastTask();
  int cleanNiDevice4task();
  int cleanFoundDvcInfo();
  int resetAllDevice();
  int resetDeviceB(std::string name);
  int read01() { return 0; }
  int write01() { return 1; }
  // The task's DAQmx name ("" for null).
  std::string getTaskName(TaskHandle task);
  // Continuous sample clock at `rate`; 1, or 0 for a null task or a failed call.
  int configTimeClock(TaskHandle task, double rate, uint64_t samples);
  // Digital start trigger on the rising edge of "PFI0".
  int configTrig(TaskHandle task);
  // Reads DAQmx's device list and product types, keeps nothing; 0.
  int getDeviceType(std::string unused);
  // Connects to the local System Configuration, finds its hardware, reads one property of the
  // first resource and finds the systems; releases every handle it got; 0.
  int cfgsession();
  // Appends the description of *status to the status text; the System Configuration result,
  // 0 for a null pointer.
  int checkCfgStatusDscrip(void** session, int* status);

  CMeAcqDataqv* m_pAcqData = nullptr;    // not owned
  CMeAcqTrialqv* m_pCurTrial = nullptr;  // not owned
  CMeDeviceNI9205qv* m_pDevice = nullptr;  // owned
  std::vector<NiDeviceInfo*> m_arrFoundDvc;  // owned records
  std::vector<NiTaskInfo*> m_arrTask;        // owned records
  int32_t m_nSelectDevice = 0;
  int32_t m_nSelectTask = 0;
  int32_t m_nTotalChannels = 0;
  std::string m_sLastTaskName;
  int32_t m_nRateIndex = 7;
  double m_dSampleRate = 250.0;
  double m_dSamplePeriod = 0.004;
  int32_t m_nSampsPerRead = 1;
  // Samples per channel of the two analog-output tasks, a setting of the host.
  int32_t m_nOutSampsPerChnl = 1000;
  // Set from another thread to end s0ReadNi32SC1.
  std::atomic<int32_t> m_nStop{0};
  int32_t m_nAcqState = 0;  // no step sets it
  CSplitStdStringqv m_split;
  std::string m_sStatusText;
  int32_t m_nLastStatus = 0;
  int64_t m_nReserved0 = 0;
  int64_t m_nReserved1 = 0;
  int64_t m_nReserved2 = 0;
  int64_t m_nReserved3 = 0;

 protected:
  // Stops the task, waits for it (asking while DAQmx reports it busy when `ask`) and clears it.
  void stopWaitClear(NiTaskInfo& t, bool ask);
  // The device names DAQmx lists (the three ways of the single driver); false with nothing.
  bool listDeviceNames(std::vector<std::string>& names);
};

class CMultiNicDaq9171Driver02FindHdwr : public CMultiNicDaq9171Driver {
 public:
  int detectDevice();
  // One task per NI 9205 module found, on that module's channels (-1: the device record's
  // link type); 1 when at least one task was built.
  int creatTask4PinChnlTimeClock(int linkType);
  int checkDaqLinkChnl();
};

class CMultiNicDaq9171Driver03Setup : public CMultiNicDaq9171Driver02FindHdwr {
 public:
  int setupSampRate(CComboBox& combo);
  double getSampRate(CComboBox& combo);
  int updateDeviceLIst(CComboBox& combo);
  int updatePin2ChnlList(CComboBox& combo);
  // The two analog-output tasks "IndexTapper" and "MiddleTapper"; 0.
  int setupMutiTasks4SyncTrig();
};

class CMultiNicDaq9171Driver06Record : public CMultiNicDaq9171Driver03Setup {
 public:
  // Reads every task into the current trial on the caller's thread until the stop flag is
  // set or the recording ends; 0 without tasks, when no task could be started or when a read
  // failed (the reading then ends, its text in the error box).
  int s0ReadNi32SC1();
  int findSetStimTrigTrlData(int trialIndex, CMeAcqTrialqv* trial, int firstChannel);
};

class CMultiNicDaq9171Driver09Acq : public CMultiNicDaq9171Driver06Record {
 public:
  CMultiNicDaq9171Driver09Acq() = default;
};

class CMultiNicDaq9171Driver09File : public CMultiNicDaq9171Driver09Acq {
 public:
  CMultiNicDaq9171Driver09File() = default;
};

class CMultiNicDaq9171Driverqv : public CMultiNicDaq9171Driver09File {
 public:
  CMultiNicDaq9171Driverqv() = default;
};
