// CMeBoardqvStream: the receiving side of the multicast streamer. It joins a multicast group
// and stores every row datagram that arrives in its ring buffer, so that one program acquires
// and another watches. Also the base of the serial boards, which take its parameters, ring
// buffer, streamer, flags and reader thread.
#pragma once

#include "acquisition/openbci_board_core/BrainFlowInputParams.h"
#include "acquisition/openbci_board_core/MeBoard.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class CDataBuffer;
class CMeMultiCastClient;
class CStreamer;

// Result codes of the stream, synthetic and serial boards.
enum BOARD_RESULT : int {
  boardOk = 0,
  boardPortOpenFailed = 2,
  boardPortSettingsFailed = 3,
  boardWriteFailed = 4,
  boardNotReady = 7,
  boardStreamRunning = 8,
  boardInvalidBufferSize = 9,
  boardNoStream = 11,
  boardInvalidArguments = 13,
  boardNotSupported = 14,
  boardNetworkFailed = 17,
};

namespace openbci {
// Largest ring buffer of a board, in rows.
inline constexpr int kMaxBoardBufferRows = 21600000;
// Values of one row of the serial boards.
inline constexpr int kCytonRowWidth = 22;
inline constexpr int kDaisyRowWidth = 30;
// A ring buffer that holds `rows` rows of `rowWidth` values; null unless
// 1 <= rows <= kMaxBoardBufferRows and its storage was allocated.
std::unique_ptr<CDataBuffer> makeRowBuffer(int rowWidth, int rows);
}  // namespace openbci

class CMeBoardqvStream : public CMeBoardqv {
 public:
  CMeBoardqvStream();
  explicit CMeBoardqvStream(BrainFlowInputParams params);
  ~CMeBoardqvStream() override;

  // 0 when already prepared; 13 for an empty ip_address or other_info, a port 0, an other_info
  // that is not a decimal integer (it becomes the link type) or a row width that is not known;
  // 17 when the group cannot be joined.
  int prepare_session();
  int config_board(char* command);  // 14: a stream board takes no commands
  // 8 streaming; 7 not prepared; 9 unless 1 <= bufferSize <= 21600000 (or no storage); else
  // the previous ring buffer and streamer are deleted and the reader runs, 0.
  int start_stream(int bufferSize, char* streamerParams);
  // 11 when not streaming; else the reader is joined and the streamer deleted, 0.
  int stop_stream();
  // Stops a running stream and leaves the group; 0.
  int release_session();

  // The values of one row: m_nRowWidth when set, else 22 for link type 2 and 30 for 3; 0 when
  // not known.
  int rowWidth() const;
  // Rows stored since the start of the stream; datagrams refused for their length.
  uint64_t rowsStored() const { return m_nRowsStored.load(std::memory_order_acquire); }
  uint64_t datagramsRefused() const { return m_nDatagramsRefused.load(std::memory_order_acquire); }
  // Attaches a streamer to the running stream (the start deletes the one before), safely against
  // the reader: its init_streamer result, the streamer kept only when that is 0.
  int attachStreamer(std::unique_ptr<CStreamer> streamer);

  BrainFlowInputParams m_params;
  std::string m_strBoardName;
  std::unique_ptr<CDataBuffer> m_pDataBuffer;
  // Receives every row while attached; start_stream and stop_stream delete it.
  std::unique_ptr<CStreamer> m_pStreamer;
  std::mutex m_streamerMutex;  // the reader's use of m_pStreamer against attach and delete
  std::atomic<bool> m_bKeepAlive{false};
  std::atomic<bool> m_bInitialized{false};
  std::atomic<bool> m_bStreaming{false};
  std::thread m_thread;
  std::unique_ptr<CMeMultiCastClient> m_pMultiCastClient;
  // Values per row (the datagram holds them and the time stamp); 0: by the link type.
  int m_nRowWidth = 0;
  // How long one receive of the reader waits, so that a stop is seen soon.
  int m_nRecvSliceMs = 100;

 protected:
  // Hands the row on to the streamer and appends it to the ring buffer; counts it.
  void storeRow(double timestamp, double* row, int count);
  // 9 for a size outside 1 to kMaxBoardBufferRows, nothing deleted; else deletes the previous
  // ring buffer and streamer and makes the ring buffer: 0 or 9 (no storage).
  int prepareStream(int rowWidth, int bufferSize);
  // Runs `reader` on the reader thread with keep-alive and streaming set.
  void startReader(std::function<void()> reader);
  // Clears keep-alive and streaming, wakes a reader waiting in waitOrStop, joins it.
  void joinReader();
  // Waits on the clock in use until `deadlineUs` or a stop; false once keep-alive is cleared.
  bool waitOrStop(uint64_t deadlineUs);

  std::atomic<uint64_t> m_nRowsStored{0};
  std::atomic<uint64_t> m_nDatagramsRefused{0};
  std::mutex m_wakeMutex;
  std::condition_variable m_wake;

 private:
  void readMultiCast();
};
