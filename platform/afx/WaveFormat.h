// A PCM sound format as Win32 lays it out: the record the sound device layer, the sound banks and
// the response packages share (and store in their archives field by field).
#pragma once

#include "afx/Types.h"

struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};

#ifndef WAVE_FORMAT_PCM
#define WAVE_FORMAT_PCM 1
#endif
