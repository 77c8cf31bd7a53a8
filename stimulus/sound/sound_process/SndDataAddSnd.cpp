// Noise, sounds and tones added to a sound's samples, with the sums limited to the sample range.
#include "stimulus/sound/sound_process/SndDataAddSnd.h"

#include "afx/MessageBox.h"
#include "stimulus/sound/sound_process/DlgAddSnd.h"
#include "stimulus/sound/sound_process/SndGenerateWave.h"

#include <cmath>
#include <cstring>

namespace {

// Mixes noise, another sound or a generated tone into the sample buffer of a sound, writing the
// results back in place. Each operation checks its sounds, lets a dialog collect the settings and
// then walks the samples; the two that combine sounds share askFactor() for checks and divisor. A
// return of 0 means refusal or Cancel, while 1 can also mean that there was nothing to change.
// get16 and put16 index by sample, not by byte, and copy through memcpy so that alignment doesn't
// matter.
int16_t get16(const char* p, size_t i) {
  int16_t v;
  std::memcpy(&v, p + 2 * i, 2);
  return v;
}

void put16(char* p, size_t i, int16_t v) { std::memcpy(p + 2 * i, &v, 2); }

// The samples of the two sounds and the target's channel count (1 for a format without one).
struct AddOperands {
  char* target;
  const char* added;
  size_t channels;
};

AddOperands operandsOf(CSoundBankx* target, CSoundBankx* added) {
  const WAVEFORMATEX wfx = target->getAudioWaveDataWfx();
  // The callers divide by channels, so it must never be 0.
  return {target->getDataPointer(), added->getDataPointer(), wfx.nChannels ? wfx.nChannels : size_t{1}};
}

}  // namespace

int CSndDataAddSndqv::isSameWfx(WAVEFORMATEX a, WAVEFORMATEX b) { return sndgen::sameFormat(a, b) ? 1 : 0; }

int CSndDataAddSndqv::addNoise(CSoundBankx* sound) {
  // A sound without samples goes on: the noise is added to none of them.
  if (!sound) {
    AfxMessageBox("No sound for add noise");
    return 0;
  }
  const WAVEFORMATEX wfx = sound->getAudioWaveDataWfx();
  CDlgAddNoiseqv dlg;
  dlg.m_nChannel = wfx.nChannels;
  dlg.m_nSampleRate = static_cast<int>(wfx.nSamplesPerSec);
  dlg.m_nBitsPerSample = wfx.wBitsPerSample;
  dlg.m_nLevel = 100;
  if (dlg.DoModal() != IDOK) return 0;
  const int level = dlg.m_nLevel;
  char* p = sound->getDataPointer();
  const uint32_t size = sound->getDataSize();
  if (wfx.wBitsPerSample == 8) {
    // 8-bit wave samples are unsigned with silence at 128, so they can't be read through plain
    // char, which may be signed.
    auto* b = reinterpret_cast<unsigned char*>(p);
    for (uint32_t i = 0; i < size; ++i) {
      // The sum is formed in int so that it can leave the byte range before it is limited: 250 +
      // 20 becomes 255 rather than wrapping to 14.
      const int v = b[i] + sndgen::noiseOffset(level, 256);
      b[i] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  } else if (wfx.wBitsPerSample == 16) {
    // At most the span of the C generator's draws (0..32767), as before, but about zero.
    for (uint32_t i = 0; i < size / 2; ++i) put16(p, i, sndgen::add16(get16(p, i), sndgen::noiseOffset(level, 32768)));
  }
  return 1;
}

int CSndDataAddSndqv::askFactor(CSoundBankx* target, CSoundBankx* added) {
  const WAVEFORMATEX wfx = target->getAudioWaveDataWfx();
  // Both callers read and write the data as int16_t, so other widths stop here.
  if (wfx.wBitsPerSample != 16) {
    AfxMessageBox("This programm only support 16 bits sound");
    return 0;
  }
  if (!isSameWfx(wfx, added->getAudioWaveDataWfx())) {
    AfxMessageBox("Different sound data file format can't be add together");
    return 0;
  }
  CDlgAddSndSettingqv dlg;
  dlg.m_nBitsPerSample = wfx.wBitsPerSample;
  dlg.m_nChannel = wfx.nChannels;
  dlg.m_nSampleRate = static_cast<int>(wfx.nSamplesPerSec);
  dlg.m_nAttenuatingFactor = 2;
  if (dlg.DoModal() != IDOK) return 0;
  // A factor of 0 must not get through: the callers divide by it and take 0 as a refusal.
  return dlg.m_nAttenuatingFactor == 0 ? 1 : dlg.m_nAttenuatingFactor;
}

int CSndDataAddSndqv::addSnd(CSoundBankx* target, CSoundBankx* added) {
  if (!target || !added || !target->hasAudioWaveData() || !added->hasAudioWaveData()) {
    AfxMessageBox("No sound for add noise");
    return 0;
  }
  const int f = askFactor(target, added);
  if (!f) return 0;
  const auto [t, a, channels] = operandsOf(target, added);
  // Counts single samples over all channels, not frames.
  const size_t count = target->getDataSize() / 2;
  // The added sound repeats in whole frames, so its channels line up with the target's.
  const size_t addedFrames = added->getDataSize() / 2 / channels;
  // Without a whole frame to repeat, the remainder below would divide by zero.
  if (addedFrames == 0) return 1;
  for (size_t i = 0; i < count; ++i) {
    // In stereo with 3 added frames, target sample 7 is frame 3, channel 1; the frame wraps to 0,
    // so added sample 1 is used.
    const size_t j = (i / channels) % addedFrames * channels + i % channels;
    put16(t, i, sndgen::add16(get16(t, i), get16(a, j) / f));
  }
  return 1;
}

int CSndDataAddSndqv::mergeSnd(CSoundBankx* target, DWORD offset, CSoundBankx* added) {
  if (!target || !added) {
    AfxMessageBox("No sound for add noise");
    return 0;
  }
  const int f = askFactor(target, added);
  if (!f) return 0;
  const auto [t, a, channels] = operandsOf(target, added);
  if (!t || !a) return 1;
  const size_t targetFrames = target->getDataSize() / 2 / channels;
  const size_t addedFrames = added->getDataSize() / 2 / channels;
  // Whatever runs past the target's end is dropped: at offset 90 in a target of 100 frames, only
  // 10 frames of a 30-frame sound are mixed in.
  for (size_t j = 0; j < addedFrames && offset + j < targetFrames; ++j)
    for (size_t c = 0; c < channels; ++c) {
      const size_t i = (offset + j) * channels + c;
      put16(t, i, sndgen::add16(get16(t, i), get16(a, j * channels + c) / f));
    }
  return 1;
}

int CSndDataAddSndqv::addWaveSnd(CSoundBankx* sound) {
  if (!sound) {
    AfxMessageBox("No sound for add noise");
    return 0;
  }
  const WAVEFORMATEX wfx = sound->getAudioWaveDataWfx();
  if (wfx.wBitsPerSample != 16) {
    AfxMessageBox("This programm only support 16 bits sound");
    return 0;
  }
  CDlgAddSndqv dlg;
  dlg.m_nSampleRate = static_cast<int>(wfx.nSamplesPerSec);
  dlg.m_nBitsPerSample = wfx.wBitsPerSample;
  dlg.m_nChannel = wfx.nChannels;
  dlg.m_nFrequency = 300;
  dlg.m_nLevel = 100;
  if (dlg.DoModal() != IDOK) return 0;
  const int type = dlg.m_nWaveType;
  // A rate of 0 must leave here, since both the angle step and the square wave divide by it.
  if (type > 2 || wfx.nSamplesPerSec == 0) return 1;
  const size_t channels = wfx.nChannels ? wfx.nChannels : 1;
  const double level = dlg.m_nLevel;
  const int64_t freq = dlg.m_nFrequency;
  // Radians per frame: 300 Hz at a rate of 44100 gives about 0.0427.
  const double w = freq * sndgen::kTwoPi / wfx.nSamplesPerSec;
  char* p = sound->getDataPointer();
  const size_t frames = sound->getDataSize() / 2 / channels;
  for (size_t k = 0; k < frames; ++k) {
    double v;
    // Every value is computed from k directly, so no error builds up over a long sound. For the
    // square wave at 500 Hz and a rate of 8000, frames 0 to 7 get +level and 8 to 15 get -level.
    if (type == 0)
      v = std::sin(k * w) * level;
    else if (type == 1)
      v = std::cos(k * w) * level;
    else  // the half-period index k x 2f / rate, in whole numbers
      v = (static_cast<int64_t>(k) * 2 * freq / static_cast<int64_t>(wfx.nSamplesPerSec)) % 2 == 0 ? level : -level;
    // The tone is limited on its own first, as a large level may not fit 16 bits; add16 then
    // handles the sum.
    const int16_t add = sndgen::limit16(v);
    for (size_t c = 0; c < channels; ++c) put16(p, k * channels + c, sndgen::add16(get16(p, k * channels + c), add));
  }
  return 1;
}
