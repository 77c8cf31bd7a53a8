// Amplitude, DC, inversion and polarity changes of a sound's samples in place.
#include "stimulus/sound/sound_process/SndDataProcessAB.h"

#include "afx/MessageBox.h"
#include "stimulus/sound/sound_process/DlgAmplitudeEdit.h"

#include <algorithm>
#include <cstring>

namespace {

// Applies f to every 16-bit sample, computed in int so that nothing overflows, then limited:
// above 32766 is stored as 32766, below -32767 as -32766.
template <typename F>
int each16(CSoundBankx* sound, F f) {
  char* p = sound->getDataPointer();
  // Without data the count is 0 and the call still returns 1. An odd last byte is left as it is: 7
  // bytes give 3 samples.
  const uint32_t count = p ? sound->getDataSize() / 2 : 0;
  for (uint32_t i = 0; i < count; ++i) {
    int16_t s;
    std::memcpy(&s, p + 2 * i, 2);
    int r = f(static_cast<int>(s));
    if (r > 32766) r = 32766;
    if (r < -32767) r = -32766;
    const auto out = static_cast<int16_t>(r);
    std::memcpy(p + 2 * i, &out, 2);
  }
  return 1;
}

// Applies f to every 8-bit sample taken about its zero line (the unsigned byte less 128), in
// single precision, limited to -128..127, truncated toward zero and stored unsigned again.
template <typename F>
int each8(CSoundBankx* sound, F f) {
  auto* p = reinterpret_cast<unsigned char*>(sound->getDataPointer());
  const uint32_t count = p ? sound->getDataSize() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    // Limiting before the cast keeps the sum with 128 in 0..255. Halving byte 131 gives 1.5, cut
    // to 1 and stored as 129; byte 125 gives -1.5, then -1, stored as 127.
    const float r = std::clamp(f(static_cast<float>(p[i]) - 128.0f), -128.0f, 127.0f);
    p[i] = static_cast<unsigned char>(static_cast<int>(r) + 128);
  }
  return 1;
}

}  // namespace

// The public operations pass a pair of member pointers, and the chosen one is called on this
// object with the same arguments. The format is read on every call, so a sound converted between
// two calls gets the worker for its present width.
template <typename F16, typename F8, typename... Args>
int CSndDataProcessAB::dispatch(F16 f16, F8 f8, Args... args) {
  // No target sound yet (setSoundBank not called): nothing to change.
  if (!m_pSoundBank) return 0;
  const WORD bits = m_pSoundBank->getAudioWaveDataWfx().wBitsPerSample;
  if (bits == 16) return (this->*f16)(args...);
  if (bits == 8) return (this->*f8)(args...);
  AfxMessageBox("Unsupported sound data format");
  return 0;
}

int CSndDataProcessAB::sndDataAmplitudeDouble() {
  return dispatch(&CSndDataProcessAB::sndDataAmplitudeDouble16b, &CSndDataProcessAB::sndDataAmplitudeDouble8b);
}
int CSndDataProcessAB::sndDataAmplitudeHalf() {
  return dispatch(&CSndDataProcessAB::sndDataAmplitudeHalf16, &CSndDataProcessAB::sndDataAmplitudeHalf8);
}
int CSndDataProcessAB::sndDataInverse() {
  return dispatch(&CSndDataProcessAB::sndDataInverse16, &CSndDataProcessAB::sndDataInverse8);
}
int CSndDataProcessAB::sndDataReverse() {
  return dispatch(&CSndDataProcessAB::sndDataReverse16, &CSndDataProcessAB::sndDataReverse8);
}

int CSndDataProcessAB::sndDataDCup(short amount) {
  return dispatch(&CSndDataProcessAB::sndDataDCup16, &CSndDataProcessAB::sndDataDCup8, amount);
}
int CSndDataProcessAB::sndDataDCdown(short amount) {
  return dispatch(&CSndDataProcessAB::sndDataDCdown16, &CSndDataProcessAB::sndDataDCdown8, amount);
}

int CSndDataProcessAB::sndDataDCedit() {
  if (!m_pSoundBank) return 0;  // nothing to raise or lower: no question asked
  CDlgAmplitudeEdit dlg;
  if (dlg.DoModal() != IDOK) return 0;
  const auto amount = static_cast<short>(dlg.m_amount);
  return dlg.m_raise ? sndDataDCup(amount) : sndDataDCdown(amount);
}

// 20000 doubles to 40000 in int and is stored as 32766, so peaks flatten instead of wrapping to
// the other sign.
int CSndDataProcessAB::sndDataAmplitudeDouble16b() {
  return each16(m_pSoundBank, [](int s) { return 2 * s; });
}
// Division truncates toward zero: -3 becomes -1, and doubling afterwards gives -2.
int CSndDataProcessAB::sndDataAmplitudeHalf16() {
  return each16(m_pSoundBank, [](int s) { return s / 2; });
}
int CSndDataProcessAB::sndDataDCup16(short d) {
  return each16(m_pSoundBank, [d](int s) { return s + d; });
}
int CSndDataProcessAB::sndDataDCdown16(short d) {
  return each16(m_pSoundBank, [d](int s) { return s - d; });
}
// Keeps the sign and mirrors the magnitude within 32766: 100 becomes 32666 and -100 becomes
// -32666. Zero is a case of its own, so silence does not jump to full scale.
int CSndDataProcessAB::sndDataInverse16() {
  return each16(m_pSoundBank, [](int s) { return s > 0 ? 32766 - s : s < 0 ? -32766 - s : 0; });
}
int CSndDataProcessAB::sndDataReverse16() {
  return each16(m_pSoundBank, [](int s) { return -s; });
}

int CSndDataProcessAB::sndDataAmplitudeDouble8b() {
  return each8(m_pSoundBank, [](float x) { return 2.0f * x; });
}
int CSndDataProcessAB::sndDataAmplitudeHalf8() {
  return each8(m_pSoundBank, [](float x) { return 0.5f * x; });
}
// The amount counts 8-bit steps, so the same number moves the level 256 times as far, relative to
// full scale, as in the 16-bit worker.
int CSndDataProcessAB::sndDataDCup8(short d) {
  return each8(m_pSoundBank, [d](float x) { return x + d; });
}
int CSndDataProcessAB::sndDataDCdown8(short d) {
  return each8(m_pSoundBank, [d](float x) { return x - d; });
}
int CSndDataProcessAB::sndDataInverse8() {
  return each8(m_pSoundBank, [](float x) { return x > 0 ? 127.0f - x : x < 0 ? -128.0f - x : 0.0f; });
}
// Byte 0 stands for -128; its negation 128 is limited to 127 and stored as 255, so a second
// reversal gives 1, not 0.
int CSndDataProcessAB::sndDataReverse8() {
  return each8(m_pSoundBank, [](float x) { return -x; });
}
