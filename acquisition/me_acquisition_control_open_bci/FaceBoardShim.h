// CFaceBoardShim: the members of the board controller of the EEG board on the Wi-Fi shield: the
// two board objects (Cyton, Cyton with Daisy), the network utility, the data set and trial being
// filled, the connection and activity states and the reader's stop flag.
#pragma once

#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/common_hardware_measure/AcqDriver.h"
#include "acquisition/openbci_board_core/BrainFlowInputParams.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "afx/String.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class CAcqChnlGeomqv;
class CHdwrConfigqv;
class CMeAcqDataqv;
class CMeAcqTrialqv;
class CMeBoardqvWifiOBqv;
class CMeBoardqvWifiOBqvCyton;
class CMeBoardqvWifiOBqvCytonDaisy;
class CStimTrigqv;
class CWifiUtilityqv;

// The board's last answer to a command: written by whichever thread sends a command, read and
// taken by the electrode dialog's timer on the user-interface thread.
class CBoardResponseText {
 public:
  void set(const CStringA& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_text = text;
  }
  CStringA get() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text;
  }
  // The text, leaving it empty.
  CStringA take() {
    std::lock_guard<std::mutex> lock(m_mutex);
    CStringA text = m_text;
    m_text.Empty();
    return text;
  }
  bool IsEmpty() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_text.IsEmpty();
  }

 private:
  mutable std::mutex m_mutex;
  CStringA m_text;
};

class CFaceBoardShim : public CAcqDriverqv {
 public:
  // The hardware types this driver serves.
  static constexpr int kTypeCyton = 4;
  static constexpr int kTypeDaisy = 5;
  // While the connection state is kLinkQuiet the command operations post no status text.
  static constexpr int kLinkQuiet = 4;

  CFaceBoardShim();
  // Stores the type into an attached configuration and creates its board.
  explicit CFaceBoardShim(int hardwareType);
  ~CFaceBoardShim();
  CFaceBoardShim(const CFaceBoardShim&) = delete;
  CFaceBoardShim& operator=(const CFaceBoardShim&) = delete;

  // The board of the configured hardware type (made when `create` and missing); null for other types.
  CMeBoardqvWifiOBqv* getDevice(int create);
  int cleanDevice();
  int clean();
  int setDriverDevice2BoardId(CHdwrConfigqv* config);
  double get_sampling_rate(int hardwareType);
  // The shield's result (0 accepted); 17 when there is no board to send to.
  int config_board(std::string command);
  int setParams2string(BrainFlowInputParams params);
  // The channel-settings record of geometry `index` of the board's selected list; null when out
  // of range or absent. The record is a copy read from the geometry; storeChnlParam writes it back.
  OPENBCIPARAMV1* getChnlParam(int index);
  int storeChnlParam(int index);
  int traceWifiError();

  // The configured hardware type (user configuration), -1 without one.
  int configuredType() const;
  // The found and connected flags of a configuration (its last two integer words), and the word
  // after the device identifier that receives the shield's port.
  static int32_t& foundFlag(CHdwrConfigqv& config);
  static int32_t& connectedFlag(CHdwrConfigqv& config);
  static int32_t& portWord(CHdwrConfigqv& config);

  // Sets the stop flag and joins a running monitor or record reader.
  void stopJoinReaders();

  std::string m_sParams;
  CMeBoardqvWifiOBqvCytonDaisy* m_pBoardDaisy = nullptr;  // owned
  CMeBoardqvWifiOBqvCyton* m_pBoardCyton = nullptr;       // owned
  // Owned; made and deleted by the complete class, with the dialogs it serves.
  CWifiUtilityqv* m_pWifi = nullptr;
  CMeAcqDataqv* m_pAcqData = nullptr;                     // not owned
  CMeAcqTrialqv* m_pAcqTrial = nullptr;                   // not owned
  CStimTrigqv* m_pStartTrig = nullptr;                    // not owned
  // Shared between the user-interface thread and the reader.
  std::atomic<int32_t> m_nLinkState{0};
  std::atomic<int32_t> m_nAcqStep{-1};
  std::atomic<int32_t> m_nSnsStop{0};
  std::atomic<int32_t> m_nAcqStop{0};
  std::atomic<int32_t> m_nSnsBusy{0};
  std::thread m_thrMonit;
  std::thread m_thrRecord;
  // Set from the shield's reply to every board command.
  CBoardResponseText m_sLastResponse;
  // 1 while a search or a session preparation runs.
  std::atomic<int32_t> m_nBusy{0};
  // The text of the last socket error (traceWifiError).
  CString m_sLastWifiError;

 protected:
  // The board of `type` (4 or 5), made when missing, owned by this controller; null for other types.
  CMeBoardqvWifiOBqv* createBoard(int type);
  // Sends one command text and keeps the board's reply as the last response; 17 without a board.
  int sendCommand(CMeBoardqvWifiOBqv* board, const std::string& command);

 private:
  // The records getChnlParam read, one per geometry index (a deque: a record handed out stays
  // in place when a later index is read).
  std::deque<OPENBCIPARAMV1> m_chnlParams;
};
