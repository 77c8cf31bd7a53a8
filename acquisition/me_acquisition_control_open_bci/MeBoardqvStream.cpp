// CMeBoardqvStream: joins the group of a multicast streamer and stores its rows.
#include "MeBoardqvStream.h"

#include "DataBuffer.h"
#include "MeMultiCast.h"
#include "Streamer.h"

#include "afx/Clock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

// Receives rows from a multicast group into a ring buffer and supplies the buffer, streamer and
// reader-thread handling that the serial boards build on. A start goes through prepareStream and
// then startReader; the reader passes each row to storeRow until joinReader clears keep-alive. The
// ring buffer is replaced only while no reader runs, whereas the streamer may change during a
// stream and is therefore guarded by m_streamerMutex.
CMeBoardqvStream::CMeBoardqvStream() : CMeBoardqvStream(BrainFlowInputParams{}) {}

CMeBoardqvStream::CMeBoardqvStream(BrainFlowInputParams params) : m_params(std::move(params)) {}

CMeBoardqvStream::~CMeBoardqvStream() { release_session(); }

int CMeBoardqvStream::rowWidth() const {
  if (m_nRowWidth > 0) return m_nRowWidth;
  switch (m_nLinkType) {
    case boardLinkSerialCyton: return openbci::kCytonRowWidth;
    case boardLinkSerialDaisy: return openbci::kDaisyRowWidth;
    default: return 0;
  }
}

int CMeBoardqvStream::prepare_session() {
  if (m_bInitialized.load()) return boardOk;
  if (m_params.ip_address.empty() || m_params.other_info.empty() || m_params.ip_port == 0)
    return boardInvalidArguments;
  // other_info names the link type of the rows that the group carries.
  const char* text = m_params.other_info.c_str();
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good number.
  errno = 0;
  const long linkType = std::strtol(text, &end, 10);
  // Refuses text without digits, trailing characters and values beyond int: "2" passes, "2x" does
  // not.
  if (end == text || *end != 0 || errno == ERANGE || linkType < INT_MIN || linkType > INT_MAX)
    return boardInvalidArguments;
  m_nLinkType = static_cast<int>(linkType);
  // Can only be asked once the link type is stored. With m_nRowWidth set, any link type passes.
  if (rowWidth() <= 0) return boardInvalidArguments;
  auto client = std::make_unique<CMeMultiCastClient>(m_params.ip_address.c_str(), m_params.ip_port);
  if (client->init() != 0) return boardNetworkFailed;
  m_pMultiCastClient = std::move(client);
  m_bInitialized.store(true);
  return boardOk;
}

int CMeBoardqvStream::config_board(char*) { return boardNotSupported; }

int CMeBoardqvStream::start_stream(int bufferSize, char*) {
  if (m_bStreaming.load()) return boardStreamRunning;
  if (!m_bInitialized.load() || m_pMultiCastClient == nullptr) return boardNotReady;
  const int r = prepareStream(rowWidth(), bufferSize);
  if (r != 0) return r;
  m_nDatagramsRefused.store(0);
  startReader([this] { readMultiCast(); });
  return boardOk;
}

int CMeBoardqvStream::stop_stream() {
  if (!m_bStreaming.load()) return boardNoStream;
  // Joined before the lock is taken: the reader locks m_streamerMutex in storeRow, so joining with
  // it held could block for ever.
  joinReader();
  std::lock_guard<std::mutex> lock(m_streamerMutex);
  m_pStreamer.reset();
  return boardOk;
}

int CMeBoardqvStream::attachStreamer(std::unique_ptr<CStreamer> streamer) {
  if (streamer == nullptr) return boardInvalidArguments;
  // Initialised outside the lock, so that a slow start does not hold up the reader's rows.
  const int r = streamer->init_streamer();
  if (r != 0) return r;
  std::lock_guard<std::mutex> lock(m_streamerMutex);
  m_pStreamer = std::move(streamer);
  return boardOk;
}

int CMeBoardqvStream::release_session() {
  if (!m_bInitialized.load()) return boardOk;
  if (m_bStreaming.load()) stop_stream();
  m_bInitialized.store(false);
  // The reader uses the client without a lock, so the client is closed only after stop_stream has
  // joined that thread.
  if (m_pMultiCastClient != nullptr) m_pMultiCastClient->close();
  m_pMultiCastClient.reset();
  return boardOk;
}

std::unique_ptr<CDataBuffer> openbci::makeRowBuffer(int rowWidth, int rows) {
  // Checked before the cast below, which would turn a negative count into a huge size.
  if (rows < 1 || rows > kMaxBoardBufferRows) return nullptr;
  // One slot of the ring stays free, so that it holds `rows` rows.
  auto buffer = std::make_unique<CDataBuffer>(rowWidth, static_cast<size_t>(rows) + 1);
  return buffer->is_ready() ? std::move(buffer) : nullptr;
}

// Call only with no reader running, as both start_stream methods ensure through m_bStreaming: the
// reader uses the ring buffer without a lock.
int CMeBoardqvStream::prepareStream(int width, int bufferSize) {
  // A size outside the limits is refused before the old buffer and streamer go.
  if (bufferSize < 1 || bufferSize > openbci::kMaxBoardBufferRows) return boardInvalidBufferSize;
  m_pDataBuffer.reset();
  {
    std::lock_guard<std::mutex> lock(m_streamerMutex);
    m_pStreamer.reset();
  }
  m_pDataBuffer = openbci::makeRowBuffer(width, bufferSize);
  if (m_pDataBuffer == nullptr) return boardInvalidBufferSize;
  m_nRowsStored.store(0);
  return 0;
}

void CMeBoardqvStream::startReader(std::function<void()> reader) {
  // Set before the thread starts, or its loop could see false and end at once. The previous thread
  // must have been joined, since assigning to a joinable std::thread ends the program.
  m_bKeepAlive.store(true);
  m_thread = std::thread(std::move(reader));
  m_bStreaming.store(true);
}

// Must not be called on the reader thread, which cannot join itself.
void CMeBoardqvStream::joinReader() {
  {
    // Clearing the flag under the mutex keeps a stop from falling between the waiter's test and
    // its sleep, where the notification would be lost.
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    m_bKeepAlive.store(false);
  }
  m_wake.notify_all();
  m_bStreaming.store(false);
  if (m_thread.joinable()) m_thread.join();
}

// The deadline is a point in time on afx::clock(), not a duration.
bool CMeBoardqvStream::waitOrStop(uint64_t deadlineUs) {
  std::unique_lock<std::mutex> lock(m_wakeMutex);
  afx::clock().waitUntil(lock, m_wake, deadlineUs, [this] { return !m_bKeepAlive.load(std::memory_order_acquire); });
  return m_bKeepAlive.load(std::memory_order_acquire);
}

void CMeBoardqvStream::storeRow(double timestamp, double* row, int count) {
  if (m_pDataBuffer != nullptr) m_pDataBuffer->add_data(timestamp, row);
  {
    std::lock_guard<std::mutex> lock(m_streamerMutex);
    if (m_pStreamer != nullptr) m_pStreamer->stream_data(row, count, timestamp);
  }
  // Counted last, so that whoever sees the new count through rowsStored finds the row already
  // added.
  m_nRowsStored.fetch_add(1, std::memory_order_release);
}

void CMeBoardqvStream::readMultiCast() {
  const int width = rowWidth();
  // A row datagram is the row's values and then its time stamp. The buffer takes any UDP
  // datagram, so that one of another length is seen and counted, never cut to a row.
  std::vector<double> datagram(std::max<size_t>(static_cast<size_t>(width) + 2, 65536 / sizeof(double)));
  // For a width of 22 this is 23 x 8 = 184 bytes, for 30 it is 248.
  const int rowBytes = (width + 1) * static_cast<int>(sizeof(double));
  // joinReader's notification does not reach a receive, so this time-out bounds how long a stop
  // waits for one.
  m_pMultiCastClient->m_nRecvTimeOutMs = m_nRecvSliceMs;
  while (m_bKeepAlive.load(std::memory_order_acquire)) {
    const int n = m_pMultiCastClient->recv(datagram.data(), static_cast<int>(datagram.size() * sizeof(double)));
    if (n < 0) continue;  // nothing within the slice, or a receive error: look at the stop again
    if (n != rowBytes) {
      m_nDatagramsRefused.fetch_add(1, std::memory_order_release);
      continue;
    }
    // The value after the row is the time stamp that came with it; local time is not used.
    storeRow(datagram[static_cast<size_t>(width)], datagram.data(), width);
  }
}
