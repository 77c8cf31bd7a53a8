// The single-window ("micro") time-frequency analysers that the source-scan pipelines drive one
// channel at a time: the Morlet wavelet and the Gabor transform of one selected window of one
// channel into the channel's active spectrum, with the memory checks and the run check of their
// settings dialogs.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "analysis/time_frequency/TimFreqCommon.h"
#include "dsp/transforms/SignalProcessBasic.h"
#include "ui/system/SMemeory.h"

class CCwtData01CMorletqv;
class CDlgMicroCwtSettings;
class CDlgMicroGaborSettings;
class CGaborTransformqv;
class CMDChannelqv;
class CWnd;

class CMicroTimeFreqAnalyz : public CSignalProcessBasicqv {
 public:
  static constexpr UINT kProgressMessage = 32777;

  CMicroTimeFreqAnalyz();
  virtual ~CMicroTimeFreqAnalyz();
  // A copy takes every setting; the buffers of the original stay its own.
  CMicroTimeFreqAnalyz(const CMicroTimeFreqAnalyz& other);
  CMicroTimeFreqAnalyz& operator=(const CMicroTimeFreqAnalyz& other);

  // progressText := "%s:Trial::%d->%d(Channel::%d->%d)..." and message 32777 posted to
  // progressWnd when it exists and is visible; 0.
  int updateProInfo(int a, int b, int c, int d);
  int setProInfo(CString text);
  int updateViewer();
  int checkInitTimeRIBuff4Acum(INT64 first, INT64 second);
  int checkInitMixActCtlBuff(INT64 n);

  CWnd* progressWnd = nullptr;
  CString progressTitle = CString("Time-frequency analysis in progress");
  CString progressText;
  CWnd* viewerWnd = nullptr;
  int dcOffset = 0;
  // Grown by each successful per-channel run; the owner resets it before a loop.
  int channelsComputed = 0;
  int crossChannelRun = 0;
  INT64 acumLength = 0, acumWidth = 0;
  double* acumBuf = nullptr;
  double** acumReal = nullptr;
  double** acumImag = nullptr;
  INT64 mixLength = 1;
  double* mixReal = nullptr;
  double* mixImag = nullptr;
  int computeMode = 0;
  CSMemeoryqv memory;
  // Run parameters, read by checkParameters.
  int spectrumMode = 0;
  double sampleRate = 0;
  double freqLow = 0, freqHigh = 0;
  double freqBands = 0;
  double stepPower = 0;
  double borderLowFreq = 0;
  INT64 dataPoints = 0;
  INT64 acumTimePts = 0;
  INT64 kernelBorder = 0;
  // The size of the spectrum computed last.
  INT64 resultRows = 0, resultCols = 0;

 protected:
  virtual double availableMemoryMB();
  // Asks the available memory about a need of `need` MB: 1 (with the message) when it is more
  // than is there, 2 when the user declines a tight fit, else 3.
  int memoryAnswer(double need, bool strictlyMore, const char* question);
  CTimFreqRunLog log;

 private:
  void freeBuffers();
};

class CMicroTimeFreqAnalyz00Prcs : public CMicroTimeFreqAnalyz {
 public:
  // Clamps [begin, end] into the channel's samples; the number of samples, 0 on error.
  INT64 checkSelection(CMDChannelqv* channel, INT64& begin, INT64& end, bool whole);
  int matchAtiveControl(CMDChannelqv* channel, INT64& actBegin, INT64& actEnd, INT64& ctlBegin, INT64& ctlEnd);
  int padData4wavelet(INT64 begin, INT64 end, double* samples, double* buffer, INT64 length, bool removeMean) {
    return tfa::padData4wavelet(begin, end, samples, buffer, length, removeMean);
  }

 protected:
  // The window [begin, end] of the channel's samples into buffer (length values, zeros before
  // sample 0, past the window and past the channel's last sample).
  int copyWindow(const CMDChannelqv* channel, INT64 begin, INT64 end, double* buffer, INT64 length);
};

class CMicroTimeFreqAnalyzCwt01Basic : public CMicroTimeFreqAnalyz00Prcs {
 public:
  CMicroTimeFreqAnalyzCwt01Basic() = default;
  ~CMicroTimeFreqAnalyzCwt01Basic() override;
  // A copy gets a transform with the same settings (its kernels are made at the next run check).
  CMicroTimeFreqAnalyzCwt01Basic(const CMicroTimeFreqAnalyzCwt01Basic& other);
  CMicroTimeFreqAnalyzCwt01Basic& operator=(const CMicroTimeFreqAnalyzCwt01Basic& other);

  CCwtData01CMorletqv* getUsedCwtData() { return cwt; }
  CCwtData01CMorletqv* cwtInit(bool compute);
  int checkInitTimeSgBuff4WaveCross(INT64 n);
  // 0 for no channels or no transform, 1 without room, 2 declined, 3 go on.
  int checkMemoryCwt(INT64 channels, bool twice);
  int checkMemoryCwtCCD(INT64 sizeMB);
  int checkSetAdvSet2Cwt();
  INT64 getCwtKFreq() const;
  INT64 getCwtKTime() const;
  INT64 getCwtKBorder() const;
  int updateDataPoints() { return cwt ? 1 : 0; }
  // Prepares a run from the run parameters: output kind, kernel and data-size checks (with
  // their messages when final), kernels and buffers. 0 without a transform.
  int checkParameters(bool final);

  CCwtData01CMorletqv* cwt = nullptr;
  INT64 waveXLength = 0;
  double* waveXA = nullptr;
  double* waveXC = nullptr;

 private:
  void copyTransform(const CMicroTimeFreqAnalyzCwt01Basic& other);
};

class CMicroTimeFreqAnalyzCwt02Cmp : public CMicroTimeFreqAnalyzCwt01Basic {
 public:
  // The real-time transform of the window [begin, end] of the channel into its active
  // spectrum (overwritten); 1/0.
  int cwt01RealTime(CMDChannelqv* channel, INT64 begin, INT64 end);

 protected:
  // The same transform, with the three result matrices copied into real[row][col][index],
  // imag[..] and measure[..] instead of the channel's spectrum.
  int cwt01RealTimeSI(CMDChannelqv* channel, INT64 begin, INT64 end, double*** real, double*** imag,
                      double*** measure, INT64 index);
  int transformChannel(CMDChannelqv* channel, INT64 begin, INT64 end);
};

class CMicroTimeFreqAnalyzCwtqv : public CMicroTimeFreqAnalyzCwt02Cmp {
 public:
  CMicroTimeFreqAnalyzCwtqv() = default;
  ~CMicroTimeFreqAnalyzCwtqv() override;
  // A copy has no dialog of its own until its first setup.
  CMicroTimeFreqAnalyzCwtqv(const CMicroTimeFreqAnalyzCwtqv& other);
  CMicroTimeFreqAnalyzCwtqv& operator=(const CMicroTimeFreqAnalyzCwtqv& other);

  // Shows the settings dialog for the sample rate and window size (made on first use).
  int setupCWT(double rate, INT64 points);
  // The dialog's run check; 0 with a message when there is no dialog or the check fails.
  int check4run(int);

  int firstSetup = 1;
  CDlgMicroCwtSettings* dialog = nullptr;
};

class CMicroTimeFreqAnalyzGabor01Basic : public CMicroTimeFreqAnalyz00Prcs {
 public:
  CMicroTimeFreqAnalyzGabor01Basic() = default;
  ~CMicroTimeFreqAnalyzGabor01Basic() override;
  CMicroTimeFreqAnalyzGabor01Basic(const CMicroTimeFreqAnalyzGabor01Basic& other);
  CMicroTimeFreqAnalyzGabor01Basic& operator=(const CMicroTimeFreqAnalyzGabor01Basic& other);

  CGaborTransformqv* getGaborT(bool create);
  int checkMemoryGB(INT64 sizeMB);
  int checkMemoryGBccd(INT64 sizeMB);
  int checkSetAdvSet2Gb();
  INT64 getGaborKFreq() const;
  INT64 getGaborKTime() const;
  INT64 getGaborKBorder() const;
  int checkParameters(bool final);

  CGaborTransformqv* gabor = nullptr;

 private:
  void copyTransform(const CMicroTimeFreqAnalyzGabor01Basic& other);
};

class CMicroTimeFreqAnalyzGabor02Cmp : public CMicroTimeFreqAnalyzGabor01Basic {
 public:
  int gb01RealTime(CMDChannelqv* channel, INT64 begin, INT64 end);

 protected:
  int gb01RealTimeSI(CMDChannelqv* channel, INT64 begin, INT64 end, double*** real, double*** imag,
                     double*** measure, INT64 index);
  int transformChannel(CMDChannelqv* channel, INT64 begin, INT64 end);
};

class CMicroTimeFreqAnalyzGaborqv : public CMicroTimeFreqAnalyzGabor02Cmp {
 public:
  CMicroTimeFreqAnalyzGaborqv() = default;
  ~CMicroTimeFreqAnalyzGaborqv() override;
  CMicroTimeFreqAnalyzGaborqv(const CMicroTimeFreqAnalyzGaborqv& other);
  CMicroTimeFreqAnalyzGaborqv& operator=(const CMicroTimeFreqAnalyzGaborqv& other);

  int setupGabor(double rate, INT64 points);
  int check4run(int);

  CDlgMicroGaborSettings* dialog = nullptr;
  int firstSetup = 0;
};
