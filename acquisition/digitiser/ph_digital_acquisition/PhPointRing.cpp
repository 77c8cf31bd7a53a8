// The single-producer, single-consumer point ring.
#include "acquisition/digitiser/ph_digital_acquisition/PhPointRing.h"

// Hands points from one producer thread to one consumer thread without a lock. Each side stores
// only its own index, with release order after it has finished with the slot, and the other side
// loads it with acquire order, so a half-written slot is not read.
CPhPointRing::CPhPointRing(size_t capacity) : m_slots((capacity ? capacity : 1) + 1) {}

bool CPhPointRing::push(const CLxyzRxyz& point, const CPhRxxFloatSet& raw) {
  const size_t head = m_head.load(std::memory_order_relaxed);
  const size_t next = (head + 1) % m_slots.size();
  // Capacity 3 makes 4 slots: head 3 and tail 0 give next 0, which means full.
  if (next == m_tail.load(std::memory_order_acquire)) {
    m_dropped.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  m_slots[head].point = point;
  m_slots[head].raw = raw;
  m_head.store(next, std::memory_order_release);
  return true;
}

bool CPhPointRing::pop(CPhPointEntry& out) {
  const size_t tail = m_tail.load(std::memory_order_relaxed);
  if (tail == m_head.load(std::memory_order_acquire)) return false;
  out.point = m_slots[tail].point;
  out.raw = m_slots[tail].raw;
  m_tail.store((tail + 1) % m_slots.size(), std::memory_order_release);
  return true;
}

size_t CPhPointRing::size() const {
  const size_t head = m_head.load(std::memory_order_acquire);
  const size_t tail = m_tail.load(std::memory_order_acquire);
  // Adding the slot count first keeps the unsigned difference from wrapping: 4 slots, head 1, tail
  // 3 give 2.
  return (head + m_slots.size() - tail) % m_slots.size();
}
