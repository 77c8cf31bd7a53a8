// CMeBoardqvSynthetic: rows from a sine table and uniform noise, paced at the sampling rate.
#include "MeBoardqvSynthetic.h"

#include "DataBuffer.h"
#include "MeBoardqvStream.h"
#include "WallClock.h"

#include "afx/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

// Generates noisy rows on a thread of its own and puts them into a ring buffer at a steady rate.
// start_stream makes the buffer and starts readThread, which builds the sine table once and then
// calls makeRow for each row as it falls due. stop_stream clears keep-alive, wakes the thread and
// joins it; until then the buffer must stay in place, because the thread uses it without a lock.
CMeBoardqvSynthetic::CMeBoardqvSynthetic() = default;

CMeBoardqvSynthetic::CMeBoardqvSynthetic(BrainFlowInputParams) { m_sHardwareName = u"synthetic"; }

CMeBoardqvSynthetic::~CMeBoardqvSynthetic() { release_session(); }

int CMeBoardqvSynthetic::prepare_session() {
  m_bInitialized.store(true);
  return boardOk;
}

int CMeBoardqvSynthetic::config_board(char* command) {
  if (command == nullptr || command[0] == 'b' || command[0] == 's') return boardInvalidArguments;
  return boardOk;
}

int CMeBoardqvSynthetic::start_stream(int bufferSize, char*) {
  if (m_bStreaming.load()) return boardStreamRunning;
  // The rows of the previous stream go here, even when the new size is then refused.
  m_pDataBuffer.reset();
  if (m_nChannels < 1 || (m_pDataBuffer = openbci::makeRowBuffer(rowWidth(), bufferSize)) == nullptr)
    return boardInvalidBufferSize;
  m_nRowsStored.store(0);
  // The rate is read here, on the caller's thread: the board's rate members are not shared.
  const double rate = getSampleRate() > 0 ? getSampleRate() : 500.0;
  m_bKeepAlive.store(true);
  m_thread = std::thread([this, rate] { readThread(rate); });
  m_bStreaming.store(true);
  return boardOk;
}

int CMeBoardqvSynthetic::stop_stream() {
  if (!m_bStreaming.load()) return boardNoStream;
  {
    // Taken so that the generator cannot test the flag, miss the notification and then sleep on
    // until its next row is due.
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    m_bKeepAlive.store(false);
  }
  m_wake.notify_all();
  m_bStreaming.store(false);
  if (m_thread.joinable()) m_thread.join();
  return boardOk;
}

int CMeBoardqvSynthetic::release_session() {
  if (m_bInitialized.load()) {
    if (m_bStreaming.load()) stop_stream();
    m_bInitialized.store(false);
  }
  // A stream may run without a prepared session; it ends with the board all the same.
  if (m_bStreaming.load()) stop_stream();
  return boardOk;
}

// Entries are 1.8 degrees apart, so 200 make a full turn and the 256 cover 1.28 turns.
std::vector<float> CMeBoardqvSynthetic::sineTable() const {
  std::vector<float> table(256);
  for (int i = 0; i < 256; ++i)
    table[static_cast<size_t>(i)] =
        m_fAmplitude * std::sin(static_cast<float>(i) * 1.8f * 0.017453292f + m_fPhase);
  return table;
}

// With the defaults this is 0.75 x 1000 x 0.5 = 375. A factor of 0 still leaves a half-width of
// 0.5.
float CMeBoardqvSynthetic::noiseHalfWidth() const {
  return std::max(m_fNoiseFactor, 0.001f) * m_fAmplitude * 0.5f;
}

float CMeBoardqvSynthetic::uniform15(std::mt19937& random) {
  // The shift leaves 0 to 32767, so the largest result is 32767 / 32768, about 0.99997.
  return static_cast<float>(random() >> 17) / 32768.0f;
}

// Each channel is table[0] plus noise, by default about 295.5 plus a value from -375 up to 375. A
// row takes one draw per channel and then three more, so changing the order or number of draws
// changes the rows that a fixed seed gives.
void CMeBoardqvSynthetic::makeRow(std::mt19937& random, const std::vector<float>& table, double* row) const {
  const float w = noiseHalfWidth();
  row[0] = 0.0;
  for (int c = 1; c <= m_nChannels; ++c) row[c] = (uniform15(random) * 2.0f - 1.0f) * w + table[0];
  for (int k = 0; k < 3; ++k) row[m_nChannels + 1 + k] = (uniform15(random) * 2.0f - 1.0f) * w;
}

void CMeBoardqvSynthetic::readThread(double rate) {
  const std::vector<float> table = sineTable();
  // A nonzero seed repeats the same noise in each stream.
  const uint32_t seed =
      m_nSeed != 0 ? m_nSeed
                   : static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  std::mt19937 random(seed);
  std::vector<double> row(static_cast<size_t>(rowWidth()));
  afx::Clock& clock = afx::clock();
  const uint64_t startUs = clock.nowUs();
  uint64_t made = 0;
  while (m_bKeepAlive.load(std::memory_order_acquire)) {
    // Row k is due k / rate seconds after the start: pacing on absolute deadlines keeps the
    // rate exact however late a wake-up comes.
    const uint64_t dueUs = startUs + static_cast<uint64_t>(std::llround(static_cast<double>(made) * 1e6 / rate));
    // At 500 rows a second, row 3 is due 6000 us after the start. Rows that are overdue are made
    // one after another without a wait until the count has caught up.
    if (clock.nowUs() < dueUs) {
      std::unique_lock<std::mutex> lock(m_wakeMutex);
      clock.waitUntil(lock, m_wake, dueUs, [this] { return !m_bKeepAlive.load(std::memory_order_acquire); });
      // Goes back to test keep-alive first, since a stop ends the wait as well.
      continue;
    }
    makeRow(random, table, row.data());
    m_pDataBuffer->add_data(wallClockSeconds(), row.data());
    ++made;
    // A plain store is enough, as only this thread counts while the stream runs; it follows
    // add_data so that a counted row is already in the buffer.
    m_nRowsStored.store(made, std::memory_order_release);
  }
}
