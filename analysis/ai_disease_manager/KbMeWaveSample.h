// CKbMeWaveSample to CKbMeWaveSampleqv: a stretch of one channel's samples kept as taken and at a
// working rate, with its Pearson parameters and the "KBMECHNL" archive.
#pragma once

#include "ChnlAiParam.h"
#include "KbMeBase.h"

class CDlgSetupOneWaveDiseaseCns;

class CKbMeWaveSample : public CKbMeBaseqv {
 public:
  CKbMeWaveSample();
  ~CKbMeWaveSample() override;

  double* rawData = nullptr;  // the samples as taken
  INT64 rawCount = 0;
  double rawSampleRate = 0.0;
  double* data = nullptr;  // the working samples, at sampleRate
  INT64 dataCount = 0;
  INT64 samplePos = 0;
  CChnlAiParamqv* pearson = nullptr;  // owned until a caller takes it
};

class CKbMeWaveSample02Prcs : public CKbMeWaveSample {
 public:
  // Takes wave[first] .. wave[last]; 0 when last < first. filter and copy are for setFilterParam.
  int setdOneWave(const double* wave, INT64 first, INT64 last, double sampleRate, CFilterDcLtSettingqv* filter,
                  int copy, CString chnlTypeName, CString chnlName, int chnlType, int chnlIndex);
  int initData(INT64 count, bool clear);
  int _cleanData(bool withRaw);
  int reset();
  int backup2RawData();
  int reverseRawData();
  // Resamples the raw samples to newRate into the working ones; 1 also when nothing changes.
  int matchSamplingRate(double newRate);
  double getLatencyMs4TimePt(INT64 sample);
  double getPeakAb() const;
  int getScanTimeWnd(double& ms, INT64& samples) const;
  // The Pearson parameters of the working samples (computed when compute != 0, else as they are);
  // null when they cannot be computed. A caller that takes the object over sets pearson to null.
  CChnlAiParamqv* getPearsonParam(int compute);
};

class CKbMeWaveSample09File : public CKbMeWaveSample02Prcs {
 public:
  // The "KBMECHNL" archive; 1 on success, 0 on failure.
  int serialize(CArchive& ar);
  int serialize_20170609(CArchive& ar);
};

class CKbMeWaveSampleqv : public CKbMeWaveSample09File {
 public:
  CKbMeWaveSampleqv() = default;
  ~CKbMeWaveSampleqv() override;

  int showDlgSetup1WD(CWnd* parent, CString title, CListCtrl* list, void* oneWaveDisease) override;

  CDlgSetupOneWaveDiseaseCns* dlgSetup = nullptr;  // the setup dialog, owned; made on the first showDlgSetup1WD
};
