// CVirtChnlWave...: one virtual channel wave (working samples with a raw copy, sensor record,
// montage record, pen, analysis results, measures, fast-draw bins) with its archive
// "VIRTCHNLDATA" and its line of the text export.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"
#include "virtual_sensors/virtual_sensor_data/ShowShrinkData.h"
#include "virtual_sensors/virtual_sensor_data/WaveParamX.h"

class CArchive;
class CEvent;
class CFile;
class CChnlWaveAnalyzedResultqv;
class CVirtSnsParamqv;

// The montage record of an average channel: the indexes of the channels it was made from.
struct ChnlMontage {
  CUIntArray indices;
  int code = 0;
  bool flag = false;
};

class CVirtChnlWave {
 public:
  CVirtChnlWave();
  CVirtChnlWave(const CVirtChnlWave&) = delete;
  CVirtChnlWave& operator=(const CVirtChnlWave&) = delete;
  ~CVirtChnlWave();

  INT64 getTotalSample() const { return totalSamples; }
  double* getDataWave() const { return samples; }

  // Both arrays become copies of values (n samples); currentSample 0. 0 on bad arguments or
  // when memory runs out (then nothing changes).
  INT64 addData(INT64 n, const double* values);
  INT64 addDataL(INT64 n, const int* values);
  // Both arrays replaced by n zeros; returns the working array, null on failure.
  double* initData(INT64 n);
  // Takes values (n samples allocated with new[]) as the working array and makes the raw copy.
  // On failure the wave is unchanged and the caller keeps values.
  INT64 setSizeData(INT64 n, double* values);
  int _cleanTimeDataC(bool withBackup);
  // Overwrites the working samples (not the raw copy); n must equal totalSamples.
  int updateHDTrialDataL(INT64 n, const int* values);
  // Sample i (-1 = currentSample, others clamped); 0.0 without samples.
  double getCurrentV(INT64 i) const;
  // Mean of the working samples from..to (-1 = currentSample, bounds clamped); 0.0 without
  // samples or when from > to.
  double getSelectV(INT64 from, INT64 to) const;
  int checkSelect(INT64& start, INT64& end, bool fix) const;
  int reverseRawData();
  int backupData();
  // The wave gets its own copy of *p; 0 when p is null or it has a record already.
  int setVirtSnsParamqv(const CVirtSnsParamqv* p);
  int setNameRawShow(CString name);
  CChnlWaveAnalyzedResultqv* getWaveAnalyzeResult(int create, int kind);
  double* getLocation() const;
  int _cleanVirtSnsParam();
  int _cleanAnalyzResult();
  int _cleanShowShrinkData();
  int _cleanMontage();

  double* backupSamples = nullptr;
  INT64 backupCount = 0;
  double* samples = nullptr;
  INT64 totalSamples = 0;
  INT64 currentSample = 0;
  CVirtSnsParamqv* sensorParam = nullptr;  // owned
  ChnlMontage* montage = nullptr;          // owned
  int listRow = 0;
  double auxRealA = 0;
  double auxRealB = 0;
  double filterParam1 = 0;
  double filterParam2 = 0;
  INT64 sampleOffset = 0;
  INT64 sampleOffset2 = 0;
  CString rawName;
  CString showName;
  int auxFlag = 0;
  int shown = 1;
  int good = 1;
  INT64 auxWord = 0;
  CPen pen;
  CChnlWaveAnalyzedResultqv* analyzResult[3] = {nullptr, nullptr, nullptr};  // owned
  WAVE_PARAMX waveParam;
  SHOW_SHRINK_DATAF* showShrink = nullptr;  // owned, with its bins
  CEvent* workEvent = nullptr;              // owned

 protected:
  static void releaseShowShrink(SHOW_SHRINK_DATAF*& record);
};

class CVirtChnlWave3Show : public CVirtChnlWave {
 public:
  // Builds (or keeps) the min/max bins of the working samples for ratio bins per sample;
  // 1 when they are built, 0 when they cannot be (short wave, ratio, geometry, memory).
  int checkInitBuf4FastDraw(double ratio, int force);
  int initSetBuf4FastDraw(int force);
  SHOW_SHRINK_DATAF* getShowShrinkData(int create);
  int isReady4FastBufDraw(double ratio) const;
  int event4WorkBegin(int create);
  int event4WorkEnd();
};

class CVirtChnlWave6Measure : public CVirtChnlWave3Show {
 public:
  // Measures of the working samples from..to (-1 = currentSample, bounds clamped); null
  // outputs are skipped; the number of samples measured, 0 without samples; a range that ends
  // before it begins measures the one sample at from.
  INT64 getSelectMinMeaMaxV(INT64 from, INT64 to, double* min, double* mean, double* max, double* meanSquare) const;
  INT64 getSelectMinMeaMaxSdV(INT64 from, INT64 to, double* min, double* mean, double* max, double* meanSquare,
                              double* sd, double* meanPlus2Sd) const;
  // Head groups 0..5 (halves and quarters) on location x (left > 0) and z (front < 0).
  int isInGrp(int group) const;
};

class CVirtChnlWave9File : public CVirtChnlWave6Measure {
 public:
  static constexpr int kVersion = 20190730;

  // Stores version 20190730 (sections 1 to 8) and flushes; loads 20120209, 20180718 and
  // 20190730. 1 done, 0 failed (the wave keeps what was read so far).
  int serializeqv(CArchive& ar);
  // One text line: name, sample count, location, the samples (all, or from..to within the
  // wave when useRange is set) in "%.9g", as UTF-16 followed by one zero code unit. 1 done, 0
  // when the file refuses the write.
  int exportVsData2TxtFile(CFile& file, INT64 from, INT64 to, int useRange);

  int _01serializeChnlInfo(CArchive& ar);
  int _02serializeVirtSnsParam(CArchive& ar);
  int _03serializeTimeData(CArchive& ar);
  int _04BaseSerialPen(CArchive& ar, CPen& thePen);
  int _05SerializeMontage(CArchive& ar);
  int _06SerializeAnalyzResult(CArchive& ar);
  int _07SerializeShowShrinkData(CArchive& ar);
  int _08SerializeWaveParam(CArchive& ar);

 private:
  int serialize20120209(CArchive& ar);
  int serialize20180718(CArchive& ar);
  int serialize20190730(CArchive& ar);
};

class CVirtChnlWaveqv : public CVirtChnlWave9File {
 public:
  int isPrimary() const;
  int isMirror() const;
  int isSurround() const;
  // 1 when other shares this channel's linkID and is a mirror (7, 8) / surround (9) sensor.
  int isMirrorVsc(const CVirtChnlWaveqv* other) const;
  int isSurroundVsc(const CVirtChnlWaveqv* other) const;
  // The one of a and b nearer to this channel's location (b on a tie); null when any of the
  // three lacks a sensor record.
  CVirtChnlWaveqv* getCloseVirtSns(CVirtChnlWaveqv* a, CVirtChnlWaveqv* b) const;
};
