// A wave format in a sound record, field by field at fixed widths (16-bit words, 32-bit
// double words), in one of the two orders the records use.
#pragma once

#include "afx/Archive.h"
#include "dsound/DSound.h"

#include <cstdint>
#include <type_traits>

namespace wave_format_archive {

enum class Order {
  kDeclared,  // the structure's own order: format tag first (the 3D buffer's record)
  kDevice,    // size of the extra bytes first (the device's record)
};

template <class W, class F>
void eachField(W& w, Order order, F&& f) {
  if (order == Order::kDeclared) {
    f(w.wFormatTag), f(w.nChannels), f(w.nSamplesPerSec), f(w.nAvgBytesPerSec), f(w.nBlockAlign),
        f(w.wBitsPerSample), f(w.cbSize);
  } else {
    f(w.cbSize), f(w.nAvgBytesPerSec), f(w.nBlockAlign), f(w.nChannels), f(w.nSamplesPerSec),
        f(w.wBitsPerSample), f(w.wFormatTag);
  }
}

template <class V>
using Stored = std::conditional_t<sizeof(V) == 2, uint16_t, uint32_t>;

inline void store(CArchive& ar, const WAVEFORMATEX& w, Order order) {
  eachField(w, order, [&ar](const auto& v) { ar << static_cast<Stored<std::decay_t<decltype(v)>>>(v); });
}

inline void load(CArchive& ar, WAVEFORMATEX& w, Order order) {
  eachField(w, order, [&ar](auto& v) {
    Stored<std::decay_t<decltype(v)>> read{};
    ar >> read;
    v = static_cast<std::decay_t<decltype(v)>>(read);
  });
}

}  // namespace wave_format_archive
