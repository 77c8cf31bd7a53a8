// CMeNicDaq9171Driver ... CMeNicDaq9171Driverqv: the driver of a cDAQ-9171 chassis with an
// NI 9205 module through the DAQmx calls: hardware search, one analog-input task with its
// sample clock, the rate lists of the setup dialog, the block reader that fills the dataset's
// trials, the driver-interface steps, the settings file and the setup dialog.
#pragma once

#include "acquisition/common_hardware_measure/AcqDriver.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "afx/Collections.h"
#include "afx/String.h"
#include "core/text/SplitStdString.h"
#include "nidaqmx/NiDaqmx.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CAcqChnlGeomqv;
class CArchive;
class CComboBox;
class CDialog;
class CDlgNiSetupqv;
class CMeAcqDataqv;
class CMeAcqTrialqv;
class CMeDeviceNI9205qv;
class CWnd;

// Acquisition states of the NI drivers.
enum NiAcqState : int32_t {
  kNiAcqIdle = 0,
  kNiAcqConnected = 5,
  kNiAcqMonitoring = 19,
  kNiAcqRecordEnded = 20,
  kNiAcqRecording = 21,
  kNiAcqMonitEnded = 22,
};

class CMeNicDaq9171Driver : public CAcqDriverqv {
 public:
  static constexpr const char* kChassisType = "cDAQ-9171";
  static constexpr const char* kModuleType = "NI 9205 (DSUB)";
  // The module name used when the search found none.
  static constexpr const char* kDefaultModule = "cDAQ1Mod1";
  static constexpr int kRateCount = 10;
  static constexpr int kDefaultRateIndex = 7;  // 250 Hz
  static constexpr uInt32 kNameBuffer = 1024;

  CMeNicDaq9171Driver();
  // Stops a running reader, clears the task and deletes the device record.
  ~CMeNicDaq9171Driver();
  CMeNicDaq9171Driver(const CMeNicDaq9171Driver&) = delete;
  CMeNicDaq9171Driver& operator=(const CMeNicDaq9171Driver&) = delete;

  int cleanDevice();
  CMeDeviceNI9205qv* getDevice(int create);
  // 1 for status 0, else 0 (warnings included). Nothing is shown: DAQmx's texts of a
  // non-zero status go to the debug trace only (daqmxTrace).
  int daqMxErrChk(int status);
  // Stops and clears the task, asking whether to keep waiting while DAQmx reports it busy.
  int stopCheckCleanTask();
  int loadLastTask();
  int resetDevice();
  int resetDeviceB(std::string name);
  int read01();
  int write01();

  // Shared with the multi-chassis driver: the rate table of a layout (16-channel layouts 10
  // and 12, else the 32-channel one), null outside 9..20; the physical channel ranges and
  // terminal configuration of a layout on module `module`.
  static const int* sampleRateTable(int linkType);
  static bool isDiffLayout(int linkType) { return linkType == 10 || linkType == 12; }
  static std::vector<std::string> physicalChannels(int linkType, const std::string& module);
  // Samples per channel in one read at `rate`: about 50 ms of samples, at least 1.
  static int32_t samplesPerBlock(double rate);
  // The status texts DAQmx gives for `status` ("" for 0).
  static std::string daqmxErrorText(int32 status);
  // The error check both NI drivers share: 1 for status 0, else 0; a non-zero status is
  // written with its texts to standard error when SORAVEX_DAQMX_TRACE is set.
  static int daqmxStatusOk(int32 status);

  // Fields, in the order of the driver.
  CMeAcqDataqv* m_pAcqData = nullptr;      // not owned
  CMeAcqTrialqv* m_pCurTrial = nullptr;    // not owned
  CMeDeviceNI9205qv* m_pDevice = nullptr;  // owned
  CStringArray m_arrDeviceType;
  CStringArray m_arrProduct;
  CStringArray m_arrPin2Chnl;
  int32_t m_nChassisFound = 0;
  int32_t m_nModuleFound = 0;
  double m_dMinVoltage = -10.0;
  double m_dMaxVoltage = 10.0;
  int32_t m_nRateIndex = kDefaultRateIndex;
  double m_dSampleRate = 250.0;
  double m_dSamplePeriod = 0.004;
  int32_t m_nSampsPerRead = 1;
  TaskHandle m_hTask = nullptr;
  std::string m_sTaskKind = "Unset";
  std::string m_sTaskName;
  std::string m_sLastTaskName;
  int32_t m_nChnlsInTask = 0;
  std::atomic<int32_t> m_nStop{0};
  std::atomic<int32_t> m_nStopSnsStatus{0};
  std::atomic<int32_t> m_nAcqState{kNiAcqIdle};
  std::atomic<int32_t> m_nLinkState{0};
  CSplitStdStringqv m_split;
  CDialog* m_pDlgHostAcq = nullptr;     // not owned; set by the facade
  CWnd* m_pWndChnlGeomParent = nullptr; // not owned; no step sets it
  void* m_pThreadSnsStatus = nullptr;   // the NI driver starts no sensor-status reading
  std::thread m_threadReader;
  std::atomic<bool> m_bReaderRunning{false};

  // Found by the search: the device names in DAQmx's order and the name of the module whose
  // product type is the NI 9205 (the task's channels are on it).
  std::vector<std::string> m_arrDeviceName;
  std::string m_sModuleName;
  // The rate the task's clock was set to (0 without a task).
  double m_dTaskRate = 0.0;
  // Set once AcqStart has started the task for the reader.
  bool m_bTaskStarted = false;

  // The text of the last error that ended a reading ("" after a clean run); any thread.
  std::string lastReaderError() const;

 protected:
  // Stops and clears the task; with `ask` 0 (reader thread) waits at most ten seconds and
  // asks nothing.
  int stopCleanTask(int ask);
  // Reads the comma-separated DAQmx list and appends its trimmed names.
  void splitNames(const char* list, std::vector<std::string>& out);
  // Lists the system's device names into `out`, the list sized first: 1 when listed, 0 after
  // the "Please check if NI Card is connected" box, -1 when the list could not be allocated.
  int listSysDevNames(std::vector<std::string>& out);
  // Joins a reader thread that has ended.
  void joinEndedReader();
  // Ends a running reader: its stop flag, then a stop of the task, which ends a waiting read
  // at once; joins it.
  void stopJoinReader();
  // Posts `text` to the error box and keeps it as the last reader error.
  void noteReaderError(const std::string& text);
  void clearReaderError();

 private:
  mutable std::mutex m_lockReaderError;
  std::string m_sReaderError;
};

class CMeNicDaq9171Driver02FindHdwr : public CMeNicDaq9171Driver {
 public:
  int detectDevice();
  int creatTask4PinChnlTimeClock(int linkType);
  int checkDaqLinkChnl();
  std::string getTaskName();
  int configTimeClock();
  int configTrig();

 protected:
  // Reads each name's product type with the attribute call (step 2) or the product-type call
  // (second pass) into `types`, setting the found flags; names that fail are skipped.
  void readProductTypes(const std::vector<std::string>& names, bool attributeCall, CStringArray& types);
};

class CMeNicDaq9171Driver03Setup : public CMeNicDaq9171Driver02FindHdwr {
 public:
  int setupSampRate(CComboBox& combo);
  double getSampRate(CComboBox& combo);
  int updateDeviceLIst(CComboBox& combo);
  int updatePin2ChnlList(CComboBox& combo);
  // True (after showing "Monitoring/Recording in progress..., No change!") while the reader runs.
  bool refuseWhileAcquiring();
};

class CMeNicDaq9171Driver06Record : public CMeNicDaq9171Driver03Setup {
 public:
  // The reader body; 0 when the task could not be started.
  int s0ReadNi32SC1();
  int findSetStimTrigTrlData(int trialIndex, CMeAcqTrialqv* trial, int firstChannel);
};

class CMeNicDaq9171Driver09Acq : public CMeNicDaq9171Driver06Record {
 public:
  int manageAcqInitInfo(int save);
  int _01findConnectHdwr(CHdwrConfigqv* config, CMeAcqDataqv* data);
  int _02connectCom2Device(CHdwrConfigqv* config, CMeAcqDataqv* data);
  int _03makeAcgSns();
  int _09CheckInitTrlChn(CMeAcqDataqv* data, int record);
  CDadodavozArray<CAcqChnlGeomqv*>* getHdwrAcg();
  int AcqStart(CMeAcqDataqv* data, CWnd* wnd);
  int AcqStop();

 protected:
  // Copies hardware type, UID and name of the configuration into the device record.
  void copyConfig2Device(CHdwrConfigqv* config);
};

class CMeNicDaq9171Driver09File : public CMeNicDaq9171Driver09Acq {
 public:
  CMeNicDaq9171Driver09File() = default;
  virtual ~CMeNicDaq9171Driver09File();

  int serializeNi(CArchive& ar);
  int openChnlDataStd();
  int saveChnlDataStd();
};

class CMeNicDaq9171Driverqv : public CMeNicDaq9171Driver09File {
 public:
  CMeNicDaq9171Driverqv() = default;
  ~CMeNicDaq9171Driverqv() override;

  int setupAcg(CWnd* parent, CDialog* owner);
  int setCombSamplingRate(CComboBox& combo);
  int showDlgNiDaqSetting(CHdwrConfigqv* config, CMeAcqDataqv* data);

  CDlgNiSetupqv* m_pDlgSetup = nullptr;  // owned

 protected:
  // Creates the modeless setup dialog (resource 8003) on first use, shows it and lets it
  // refill its controls; 0 when it cannot be created.
  int showSetupDialog();
};
