// The ring between a tracker's reading thread and the one thread that stores its points: one
// producer and one consumer, no lock; a full ring refuses the new point and counts it.
#pragma once

#include "core/geometry/LxyzRxyz.h"

#include <atomic>
#include <cstddef>
#include <vector>

struct CPhPointEntry {
  CLxyzRxyz point;
  CPhRxxFloatSet raw;
};

class CPhPointRing {
 public:
  // Holds up to `capacity` points (at least 1).
  explicit CPhPointRing(size_t capacity);
  CPhPointRing(const CPhPointRing&) = delete;
  CPhPointRing& operator=(const CPhPointRing&) = delete;

  // Producer thread only. False (and one more dropped) when the ring is full.
  bool push(const CLxyzRxyz& point, const CPhRxxFloatSet& raw);
  // Consumer thread only. False when the ring is empty.
  bool pop(CPhPointEntry& out);
  size_t size() const;
  size_t capacity() const { return m_slots.size() - 1; }
  size_t dropped() const { return m_dropped.load(std::memory_order_relaxed); }

 private:
  std::vector<CPhPointEntry> m_slots;  // one slot stays free to tell full from empty
  alignas(64) std::atomic<size_t> m_head{0};  // next slot to write (producer)
  alignas(64) std::atomic<size_t> m_tail{0};  // next slot to read (consumer)
  std::atomic<size_t> m_dropped{0};
};
