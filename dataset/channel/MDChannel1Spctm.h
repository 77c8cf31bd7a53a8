// CMDChannel1Spctm to CMDChannel7ProcessX: the channel layers for spectra and frequency data,
// wave-analysis results, the display summary with its work event, and value range, scaling and
// type conversions.
#pragma once

#include "dataset/channel/MDChannel0SensorInfo.h"

// Spectra (A, C, R) and frequency data (A, C, X), made on demand.
class CMDChannel1Spctm : public CMDChannel0SensorInfo {
 public:
  CMDChannel1Spctm() = default;
  ~CMDChannel1Spctm() override = default;

  // Kind 0 A, 1 C, 2 R; null for other kinds.
  CSpctmChnlqv* getSpctmChnl(bool create, int kind);
  CSpctmChnlqv* getSpctmChnlA(bool create);
  CSpctmChnlqv* getSpctmChnlC(bool create);
  CSpctmChnlqv* getSpctmChnlR(bool create);
  // Kind 0 A, 1 C, 2 X as an untyped pointer to a CFreqDataChnlqv; null for other kinds.
  void* getFreqChnl(bool create, int kind);
  void* getFreqDataA(int create);
  void* getFreqDataC(int create);
  void* getFreqDataX(int create);
  int hasSpctmData() const;
  // R becomes the mean of A and C (added to R without overwrite); 0 when A and C are missing or
  // differ in size, or when R cannot be made or sized.
  int spctmAC2X_average(int create, int overwrite, int backup);

 private:
  CSpctmChnlqv* spectrumOfKind(int kind, bool create);
  void* freqDataOfKind(int kind, bool create);
};

// Wave-analysis results (A, C, X), made on demand.
class CMDChannel2WaveAnalyz : public CMDChannel1Spctm {
 public:
  CMDChannel2WaveAnalyz() = default;
  ~CMDChannel2WaveAnalyz() override = default;

  CChnlWaveAnalyzedResultqv* getWaveAnalyzeResult(int create, int kind);
  CChnlWaveAnalyzedResultqv* getWaveAnalyzeResultA(int create);
  CChnlWaveAnalyzedResultqv* getWaveAnalyzeResultC(int create);
  CChnlWaveAnalyzedResultqv* getWaveAnalyzeResultX(int create);

 private:
  CChnlWaveAnalyzedResultqv* resultOfKind(int kind, int create);
};

// The per-column minima and maxima the waveform display draws from when at least five samples
// fall on one pixel column, and the event by which a drawing worker reports it is done.
class CMDChannel3Show : public CMDChannel2WaveAnalyz {
 public:
  CMDChannel3Show() = default;
  ~CMDChannel3Show() override = default;

  SHOW_SHRINK_DATAF* getShowShrinkData(int create);
  // 1 when the summary is ready for `scale` afterwards (rebuilt when stale or forced).
  int checkInitBuf4FastDraw(double scale, int force);
  // checkInitBuf4FastDraw at the summary's requested scale; 0 without a summary.
  int initSetBuf4FastDraw(int force);
  int isReady4FastBufDraw(double scale) const;
  // Makes the work event on first use (with create), else resets it to non-signalled.
  int event4WorkBegin(int create);
  // Signals the work event; 0 without one.
  int event4WorkEnd();
};

// Value range, physical scaling, amplitude scaling, stimulus channel conversion and the
// conversion between channel type codes and EEG type indices.
class CMDChannel7ProcessX : public CMDChannel3Show {
 public:
  CMDChannel7ProcessX() = default;
  ~CMDChannel7ProcessX() override = default;

  // Data minimum, mean, maximum and largest magnitude of the samples; 0 without samples.
  int computeDataRange();
  // Physical value = (data value + offset) * bit value.
  double getBitValue() const;
  double getOffset() const;
  double getCoilBaseLine() const;
  int hasSyntheticGradiometer() const;
  int isAxialGrad() const;
  int scaleWaveData(double factor, int backupToo);
  // Removes the mean of a stimulus channel.
  int stimTrgChnl_Dc(int backupToo);
  // Absolute values of a trigger channel, less their minimum (AbsDc) or mean (AbsDcM) with
  // remove, negative results becoming 0.
  int stimTrigChnl_AbsDc(int remove, int backupToo);
  int stimTrigChnl_AbsDcM(int remove, int backupToo);

  static int chnlType2eegType(int channelType);
  static int eegType2ChnlType(int eegType);
  // Stretches m points of source to n points of target by linear interpolation (0 < m < n).
  static int expandDataPoints(INT64 m, const int* source, INT64 n, int* target);

 private:
  int absTrigger(int remove, int backupToo, bool byMean);
};
