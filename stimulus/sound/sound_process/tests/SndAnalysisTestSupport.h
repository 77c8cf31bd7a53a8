// Small helpers of the spectrum and filter tests: formats, sounds from sample vectors, the
// generator the fixture script uses for its test signal.
#pragma once

#include "stimulus/sound/SoundBank/SoundBank.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sndtest {

inline WAVEFORMATEX pcm(WORD ch, WORD bits, DWORD rate) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = ch;
  w.nSamplesPerSec = rate;
  w.nBlockAlign = static_cast<WORD>(ch * bits / 8);
  w.nAvgBytesPerSec = rate * w.nBlockAlign;
  w.wBitsPerSample = bits;
  return w;
}

inline void setSamples(CSoundBankx& s, const void* data, size_t size, WAVEFORMATEX wfx) {
  char* p = static_cast<char*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(p, data, size);
  s.setNewSndData(p, static_cast<uint32_t>(size), wfx);
}

inline std::vector<int16_t> words(const CSoundBankx& s) {
  std::vector<int16_t> v(s.getDataSize() / 2);
  if (!v.empty()) std::memcpy(v.data(), s.getDataPointer(), v.size() * 2);
  return v;
}

inline std::vector<unsigned char> bytes(const CSoundBankx& s) {
  const char* p = s.getDataPointer();
  return p ? std::vector<unsigned char>(p, p + s.getDataSize()) : std::vector<unsigned char>();
}

// The fixture script's signal: (s >> 33) mod 65536 - 32768 of a 64-bit LCG.
inline std::vector<double> lcg(size_t count, uint64_t& state) {
  std::vector<double> v(count);
  for (auto& x : v) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    x = static_cast<double>(static_cast<int64_t>((state >> 33) % 65536) - 32768);
  }
  return v;
}
inline std::vector<double> lcg(size_t count) {
  uint64_t s = 1;
  return lcg(count, s);
}

}  // namespace sndtest
