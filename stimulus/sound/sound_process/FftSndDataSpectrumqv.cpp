// Segmentation, per-segment spectra and colour scaling of the short-time spectrum.
#include "stimulus/sound/sound_process/FftSndDataSpectrumqv.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Turns a block of wave data into a row of CFFTqvx segments. Both public entry points go through
// compute(), which fixes the segment size and step, counts the segments that fit, transforms each
// one and then colours them in a second pass. The segment array belongs to the object and is
// replaced by the next computation that gets past the input check. The row and time getters work
// from the sizes that computation stored.
CFftSndDataSpectrumqv::~CFftSndDataSpectrumqv() { freeSegments(); }

void CFftSndDataSpectrumqv::freeSegments() {
  delete[] segments;
  segments = nullptr;
  segmentCount = 0;
}

int CFftSndDataSpectrumqv::computeSpectrum(uint32_t bytes, const char* data, WAVEFORMATEX fmt, int size,
                                           uint32_t stepFrames) {
  return compute(bytes, data, fmt, size, stepFrames, false);
}

int CFftSndDataSpectrumqv::computeSpectrumFit(uint32_t bytes, const char* data, WAVEFORMATEX fmt, int size,
                                              uint32_t stepFrames) {
  return compute(bytes, data, fmt, size, stepFrames, true);
}

int CFftSndDataSpectrumqv::compute(uint32_t bytes, const char* data, WAVEFORMATEX fmt, int size, uint32_t stepFrames,
                                   bool fit) {
  // Refused input returns before anything is stored, so an earlier result stays intact.
  if (!data || bytes == 0 || fmt.nBlockAlign == 0) return 0;
  format = fmt;
  byteCount = bytes;
  if (size == -1) size = static_cast<int>(fmt.nSamplesPerSec / 30);
  sampleSize = static_cast<int32_t>(CFFTqv1Double::findBestFftSampleNumber(size < 0 ? 0u : static_cast<uint32_t>(size)));
  if (stepFrames == 0xFFFFFFFFu) stepFrames = static_cast<uint32_t>(sampleSize / 2);
  // The remainder is cut off, so a step smaller than nBlockAlign becomes 0 and ends in the return
  // 0 below.
  stepFrames -= stepFrames % fmt.nBlockAlign;
  step = static_cast<int32_t>(std::min<uint32_t>(stepFrames, std::numeric_limits<int32_t>::max()));
  freeSegments();
  // A segment needs two frames to have a spectrum.
  if (step == 0 || sampleSize < 2 * static_cast<int32_t>(fmt.nBlockAlign)) return 0;
  const int64_t align = fmt.nBlockAlign;
  const int64_t usable = static_cast<int64_t>(bytes) - bytes % align - step;
  const int64_t stride = align * step;
  // Segments whose sampleSize bytes would pass the end of the data are left out.
  int64_t count = usable > 0 ? usable / stride : 0;
  // With 10240 bytes, nBlockAlign 2, step 512 and sampleSize 4096, the stride is 1024 and the
  // first count 9; the last segment would end at 12288, so the count drops to 7, ending exactly at
  // 10240.
  if (count > 0 && (count - 1) * stride + sampleSize > static_cast<int64_t>(bytes))
    count = (static_cast<int64_t>(bytes) - sampleSize) / stride + 1;
  // Division truncates toward zero: 4000 bytes against a sampleSize of 4096 would leave a count of
  // 1 above.
  if (static_cast<int64_t>(bytes) < sampleSize) count = 0;
  // Success with no segments: segments stays null and segmentCount 0.
  if (count == 0) return 1;
  segments = new CFFTqvx[static_cast<size_t>(count)];
  segmentCount = static_cast<int32_t>(count);
  // Starting at 0 keeps 0 inside the shared range.
  double globalMin = 0, globalMax = 0;
  for (int32_t k = 0; k < segmentCount; ++k) {
    segments[k].doSndDataMagnitude(static_cast<uint32_t>(sampleSize), data + k * stride, fmt);
    double lo = 0, hi = 0;
    if (segments[k].getLeftMagnitudeRange(&lo, &hi, nullptr)) {
      globalMin = std::min(globalMin, lo);
      globalMax = std::max(globalMax, hi);
    }
  }
  // This needs its own pass, because the shared range is known only after the last segment is
  // transformed.
  for (int32_t k = 0; k < segmentCount; ++k) {
    if (fit)
      segments[k].makeColourRows(nullptr, nullptr, colourRange);
    else
      segments[k].makeColourRows(&globalMin, &globalMax, colourRange);
  }
  return 1;
}

int CFftSndDataSpectrumqv::getRowFrequency(int row) const {
  if (row < 1 || sampleSize == 0) return 0;
  return static_cast<int>(static_cast<double>(format.nSamplesPerSec) / sampleSize * row);
}

int CFftSndDataSpectrumqv::getSegmentTime(int segment) const {
  if (segment < 1 || segmentCount == 0 || format.nAvgBytesPerSec == 0) return 0;
  // Spreads the total duration evenly over the segments: 2000 ms in 8 segments puts segment 3 at
  // 750.
  return static_cast<int>(static_cast<double>(byteCount) / format.nAvgBytesPerSec * 1000 / segmentCount * segment);
}
