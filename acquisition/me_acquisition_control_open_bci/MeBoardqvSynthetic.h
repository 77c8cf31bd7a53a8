// CMeBoardqvSynthetic: a board that makes rows without hardware: each EEG value is one level
// of a sine table plus uniform noise, followed by three noise values. Rows go into the board's
// ring buffer at its sampling rate, paced on the clock in use.
#pragma once

#include "acquisition/openbci_board_core/BrainFlowInputParams.h"
#include "acquisition/openbci_board_core/MeBoard.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

class CDataBuffer;

class CMeBoardqvSynthetic : public CMeBoardqv {
 public:
  CMeBoardqvSynthetic();
  explicit CMeBoardqvSynthetic(BrainFlowInputParams params);
  ~CMeBoardqvSynthetic() override;

  int prepare_session();  // 0
  // 13 for a null command or one starting with 'b' or 's', else 0 (nothing is sent).
  int config_board(char* command);
  // 8 streaming; 9 unless 1 <= bufferSize <= 21600000 (or no storage); else the generator
  // runs, 0.
  int start_stream(int bufferSize, char* streamerParams);
  int stop_stream();  // 11 when not streaming, else 0
  int release_session();  // 0

  // Values of one row: the channels and four more.
  int rowWidth() const { return m_nChannels + 4; }
  // The 256-entry sine table of the generator.
  std::vector<float> sineTable() const;
  // Half-width of the noise: max(noise factor, 0.001) x amplitude x 0.5.
  float noiseHalfWidth() const;
  // Fills one row (rowWidth() values) with the next draws of `random`.
  void makeRow(std::mt19937& random, const std::vector<float>& table, double* row) const;
  // A uniform value in [0, 1) from the top 15 bits of one draw: exact in single precision
  // and below 1.
  static float uniform15(std::mt19937& random);
  uint64_t rowsStored() const { return m_nRowsStored.load(std::memory_order_acquire); }

  std::atomic<bool> m_bKeepAlive{false};
  std::atomic<bool> m_bInitialized{false};
  std::atomic<bool> m_bStreaming{false};
  std::thread m_thread;
  int m_nChannels = 8;
  float m_fAmplitude = 1000.0f;
  float m_fPhase = 0.3f;
  float m_fNoiseFactor = 0.75f;
  // Seed of the generator; 0: the high-resolution clock's nanoseconds at the start.
  uint32_t m_nSeed = 0;
  std::unique_ptr<CDataBuffer> m_pDataBuffer;

 private:
  void readThread(double rate);

  std::mutex m_wakeMutex;
  std::condition_variable m_wake;  // a stop wakes the paced generator

  std::atomic<uint64_t> m_nRowsStored{0};
};
