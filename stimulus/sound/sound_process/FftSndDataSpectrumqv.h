// CFftSndDataSpectrumqv, CFftSndDataSpectrumqvx: the short-time spectrum of a sound. The sound
// is cut into overlapping segments; each gets a magnitude spectrum turned into a column of
// colours, on one scale for the whole sound or on its own.
#pragma once

#include "stimulus/sound/SoundBank/SoundBank.h"
#include "stimulus/sound/sound_process/FFTqv.h"

#include <cstdint>

class CFftSndDataSpectrumqv {
 public:
  CFftSndDataSpectrumqv() = default;
  CFftSndDataSpectrumqv(const CFftSndDataSpectrumqv&) = delete;
  CFftSndDataSpectrumqv& operator=(const CFftSndDataSpectrumqv&) = delete;
  virtual ~CFftSndDataSpectrumqv();

  // sampleSize: bytes per segment (-1: a thirtieth of a second of frames), made a power of two;
  // step: frames between segment starts (all bits set: half the sample size). A segment that
  // would read past the end of the data is left out. 1, or 0 without data.
  int computeSpectrum(uint32_t byteCount, const char* data, WAVEFORMATEX format, int sampleSize, uint32_t step);
  int computeSpectrumFit(uint32_t byteCount, const char* data, WAVEFORMATEX format, int sampleSize, uint32_t step);

  int getSampleSize() const { return sampleSize; }
  int getStep() const { return step; }
  CFFTqvx* getSegments() const { return segments; }
  int getSegmentCount() const { return segmentCount; }
  int isStereo() const { return format.nChannels == 2 ? 1 : 0; }
  int getColourRange() const { return colourRange; }
  int setColourRange(int range) {
    colourRange = range;
    return 1;
  }
  WAVEFORMATEX getFormat() const { return format; }
  int getRowFrequency(int row) const;
  int getSegmentTime(int segment) const;

 protected:
  int compute(uint32_t byteCount, const char* data, WAVEFORMATEX format, int sampleSize, uint32_t step, bool fit);
  void freeSegments();

  int32_t step = 0;
  int32_t sampleSize = 0;
  int32_t colourRange = 1020;
  CFFTqvx* segments = nullptr;
  WAVEFORMATEX format{};
  uint32_t byteCount = 0;
  int32_t segmentCount = 0;
};

class CFftSndDataSpectrumqvx : public CFftSndDataSpectrumqv {
 public:
  ~CFftSndDataSpectrumqvx() override = default;
};
