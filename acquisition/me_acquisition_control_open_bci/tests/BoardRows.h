// For the board tests: waiting (real time) until a streaming board has stored some rows.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

template <class Board>
bool waitRows(const Board& board, uint64_t rows, int ms = 15000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (board.rowsStored() < rows) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
