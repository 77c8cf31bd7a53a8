// WAVE_PARAMX: the descriptive measures of a waveform or of a group of waveforms, and its
// 120-byte archive form shared by the wave and wave set archives.
#pragma once

class CArchive;

struct WAVE_PARAMX {
  int count = 0;  // values (per channel) or member channels (per group) summarised
  int reserved = 0;
  double kurtosis = 0;
  double skewness = 0;
  double variance = 0;
  double standardDeviation = 0;
  double rms = 0;
  double reservedTriple[3] = {0, 0, 0};
  double valueTriple[3] = {0, 0, 0};  // min, mean, max
  double absTriple[3] = {0, 0, 0};    // absMin, absMean, absMax
};

// Stores or loads the record by the archive's direction: count, reserved, the five moments,
// then per i = 0..2 reservedTriple[i], valueTriple[i], absTriple[i]. Returns 1.
int serializeWaveParamX(CArchive& ar, WAVE_PARAMX& record);
