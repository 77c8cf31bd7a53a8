// Results of the montages and amplifications, applied only once every channel is done.
#include "virtual_sensors/virtual_sensor_data/VirtWavePending.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vswave {

// A negative totalSamples counts as 0, so the result can bound a loop or size an array as it is.
INT64 lengthOf(const CVirtChnlWaveqv* w) { return w && w->samples ? std::max<INT64>(w->totalSamples, 0) : 0; }

std::unique_ptr<double[]> zeros(INT64 n) {
  if (n < 1) return nullptr;
  // The nothrow form turns a failed allocation into null, which make reports to the user.
  std::unique_ptr<double[]> v(new (std::nothrow) double[static_cast<size_t>(n)]);
  if (v) std::fill(v.get(), v.get() + n, 0.0);
  return v;
}

bool PendingWaves::make(INT_PTR index, INT64 n, double*& out) {
  out = nullptr;
  if (n < 1) return true;
  bool kept = false;
  if (std::unique_ptr<double[]> v = zeros(n)) {
    try {
      // Growing the vector can throw as well, so it ends in the same message as a null array.
      m_results.push_back(Result{index, n, std::move(v)});
      kept = true;
    } catch (const std::bad_alloc&) {
    }
  }
  if (!kept) {
    AfxMessageBox("No enough memory?");
    return false;
  }
  // This pointer survives later calls of make: when the vector grows, the unique_ptr moves but its
  // array stays in place.
  out = m_results.back().values.get();
  return true;
}

void PendingWaves::apply(CFaceVirtChnlWave& set) {
  for (Result& r : m_results) {
    CVirtChnlWaveqv* w = set.channelAt(r.index);
    // The length must still match, or the copy would run past the channel's samples.
    if (w && w->samples && w->totalSamples == r.n)
      std::memcpy(w->samples, r.values.get(), static_cast<size_t>(r.n) * sizeof(double));
  }
  m_results.clear();
}

}  // namespace vswave
