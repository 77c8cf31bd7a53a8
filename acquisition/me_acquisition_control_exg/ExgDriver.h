// CExgDriver: the members of the radio-dongle EEG board driver: its two device records (Cyton,
// Cyton with Daisy), the dongle's port, the radio settings found, the sensor-status buffer and
// thread, the per-channel settings texts and the last dongle kept in the application profile.
#pragma once

#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/common_hardware_measure/AcqDriver.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FtdiDeviceList.h"
#include "afx/String.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class CAcqChnlGeomqv;
class CExgDeviceBci;
class CExgDeviceBciOpenCyton;
class CExgDeviceBciOpenDaisy;
class CFaceFtdiCdmqv;
class CMeAcqDataqv;
class CMeAcqTrialqv;
class CStimTrigqv;
class CUsbComBscqv;
class CHdwrConfigqv;

class CExgDriver : public CAcqDriverqv {
 public:
  static constexpr unsigned kTypeCyton = 2;
  static constexpr unsigned kTypeDaisy = 3;
  static constexpr int kChannels = 16;
  static constexpr size_t kSnsBufferSize = 330000;
  static constexpr size_t kReplyBufferSize = 330000;
  // The sensor-status text keeps at most this many bytes; older whole lines are dropped first.
  static constexpr int kSnsStatusTextCap = 64 * 1024;

  static constexpr const char* kProfileSection = "OPENBCI_DRIVER";
  static constexpr const char* kKeySerial = "FT_SERIALNUM";
  static constexpr const char* kKeyDescription = "FT_DESCRIPTION";
  static constexpr const char* kKeyLocation = "FT_LOCATIONID";
  static constexpr const char* kKeyFindIndex = "FT_FINDHDWIDX";

  CExgDriver();
  ~CExgDriver();
  CExgDriver(const CExgDriver&) = delete;
  CExgDriver& operator=(const CExgDriver&) = delete;

  // Replaces both records by a new one of the type (2 Cyton 250 Hz, 3 Daisy 125 Hz), which
  // becomes the current device; null for other types.
  CExgDeviceBci* CreateDevice(unsigned int type);
  // The record of the configured type (made first when `create` and missing); null for other types.
  CExgDeviceBci* getDevice(int create);
  int cleanDevice();
  int setAcqIntvlTimer();
  int loadDefaultChnlSet();
  // The channel-settings record of geometry `index` of the current device's selected list.
  OPENBCIPARAMV1* getChnlParam(int index);
  // save 0 loads the last dongle from the profile into the static members; otherwise stores the
  // port's identity there.
  int registDriverInfo(int save);
  double getCmbSampleRate();

  // The configured hardware type (user configuration), -1 without one.
  int configuredType() const;
  // Writes back the record that getChnlParam(index) gave (its parameter block); 0 without one.
  int storeChnlParam(int index);
  // The found and connected flags of a configuration (its last two integer words).
  static int32_t& foundFlag(CHdwrConfigqv& config);
  static int32_t& connectedFlag(CHdwrConfigqv& config);

  // The sensor-status text: appended by the sensor-status thread, taken by the UI thread.
  void appendSnsStatus(const char* bytes, size_t count);
  CStringA takeSnsStatus();
  CStringA peekSnsStatus() const;

  CExgDeviceBci* m_pDevice = nullptr;            // one of the two records below
  CExgDeviceBciOpenCyton* m_pDeviceCyton = nullptr;  // owned
  CExgDeviceBciOpenDaisy* m_pDeviceDaisy = nullptr;  // owned
  CUsbComBscqv* m_pPort = nullptr;               // the dongle's port (the FTDI list's record)
  UsbComRecord m_holdPort;                       // keeps that record alive across a new search
  double m_dSampleRate = 250.0;
  uint8_t m_ucRadioChannel = 20;
  uint8_t m_ucPollTime = 80;
  CFaceFtdiCdmqv* m_pFtdi = nullptr;
  CMeAcqDataqv* m_pData = nullptr;
  CMeAcqTrialqv* m_pTrial = nullptr;
  CStimTrigqv* m_pStartTrig = nullptr;
  // 1 searching, 2 connected, 3 while the sensor-status thread reads (4 is tested like 3).
  std::atomic<int32_t> m_nLinkState{0};
  // 4 searching, 5 found, 19/20 monitoring, 21/22 recording.
  std::atomic<int32_t> m_nAcqStep{-1};
  std::atomic<int32_t> m_nSnsDelay{0};
  std::atomic<int32_t> m_nSnsStop{0};
  uint32_t m_nSnsWritePos = 0;  // sensor-status thread only
  uint32_t m_nSnsConsumed = 0;
  std::vector<unsigned char> m_snsBuffer;
  std::thread m_thrSnsStatus;
  std::atomic<bool> m_bSnsThreadNoted{false};
  std::thread m_thrAcq;
  std::atomic<bool> m_bAcqThreadNoted{false};
  std::atomic<int32_t> m_nAcqStop{0};
  std::vector<char> m_replyBuffer;
  CDadodavozArray<unsigned int> m_arrGains;
  // The records getChnlParam read from the geometries' parameter blocks, one per geometry (a
  // deque: a record handed out stays in place when a longer list is read later).
  std::deque<OPENBCIPARAMV1> m_chnlParams;
  char m_szChnlSet[kChannels][7] = {};
  char m_szImpedance[kChannels][3] = {};
  std::atomic<int32_t> m_nBusy{0};
  int32_t m_nSinglePort = 0;
  int32_t m_nReadAttempts = 10;
  // Set to end a search, scan or identification early (a worker's caller cancels with it).
  std::atomic<int32_t> m_nSearchStop{0};

  static CString s_sOpenBciSnLast;
  static CString s_sOpenBciDscLast;
  static unsigned int s_uOpenBciLocIDLast;
  static int s_nOpenBciFindIdxLast;

 protected:
  // Ends and joins the sensor-status thread (used before the records go).
  void stopJoinSnsStatus();

 private:
  mutable std::mutex m_snsTextMutex;
  CStringA m_sSnsStatus;
};
