// CopyableAtomic: an atomic value, such as a stop flag written from the interface thread while a
// worker polls it, in a class that copies member-wise: a copy takes the value held at that moment.
#pragma once

#include <atomic>

template <class T>
struct CopyableAtomic : std::atomic<T> {
  CopyableAtomic(T value = T()) : std::atomic<T>(value) {}
  CopyableAtomic(const CopyableAtomic& other) : std::atomic<T>(other.load()) {}
  CopyableAtomic& operator=(const CopyableAtomic& other) {
    this->store(other.load());
    return *this;
  }
  using std::atomic<T>::operator=;
};
