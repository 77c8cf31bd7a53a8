// Prepared copies of a transform object, one for every thread but the first, so that the
// channels of a trial can be transformed side by side: each copy has its own kernels and buffers.
#pragma once

#include <memory>
#include <new>
#include <vector>

template <class T>
class CTimFreqClones {
 public:
  // The transform of a thread: the analyser's own one for slot 0, a copy for the others.
  T* slot(T* main, int k) const { return k <= 0 ? main : m_clones[static_cast<size_t>(k - 1)].get(); }

  // Keeps count - 1 copies of main made with prepare(copy); they are made again when key (the
  // values that shape the transform) differs from the last one. False when a copy fails, and
  // then none is kept.
  template <class Prepare>
  bool ensure(const T& main, int count, const std::vector<double>& key, Prepare prepare) {
    const size_t wanted = count > 1 ? static_cast<size_t>(count - 1) : 0;
    if (key != m_key) m_clones.clear();
    m_key = key;
    while (m_clones.size() < wanted) {
      std::unique_ptr<T> copy(new (std::nothrow) T(main));
      if (!copy || !prepare(*copy)) {
        m_clones.clear();
        m_key.clear();
        return false;
      }
      m_clones.push_back(std::move(copy));
    }
    return true;
  }
  void clear() {
    m_clones.clear();
    m_key.clear();
  }

 private:
  std::vector<std::unique_ptr<T>> m_clones;
  std::vector<double> m_key;
};
