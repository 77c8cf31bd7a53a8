// The voxel store of the source scans: it writes the values a scan computes for one voxel and
// one time slice into a volume source image, raw, as best and accumulated values (optionally
// with running statistics of up to three values) or as the radial best and accumulated sums,
// and divides the accumulated sums afterwards.
//
// A record is the values of one voxel in one slice, at an offset (in doubles) into the image's
// samples; the store writes inside that record only, refuses a write that would run past the
// record (into the next voxel), and never clears it (the image comes zero-filled).
#pragma once

#include "afx/String.h"
#include "dsp/math/basic/RunMeanSdSkwKts.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class CDlgVoxelMakeStore;
class CMMatrix1Dqv;
class CVolumSourcImagqv;

// The three accumulators of every record fed since the last reset, in columns of slices: the
// records of one slice position (index modulo the slice stride) are kept side by side, slice
// after slice, in blocks made when first fed. While no statistic needs more than three values an
// accumulator keeps the (at most two) values it has taken since it was cleared, and its moments
// are those values pushed again in order; a larger statistic size turns every record into its
// running moments.
class CVoxelStatRecords {
 public:
  CVoxelStatRecords();
  CVoxelStatRecords(const CVoxelStatRecords& other);
  CVoxelStatRecords& operator=(const CVoxelStatRecords& other);
  ~CVoxelStatRecords();

  void clear();
  // Makes record (an offset of 0 or more) present with empty accumulators when it is new, then
  // pushes x[i] into its accumulator i for i = 0..count-1 (count at most 3), in order. Each
  // accumulator whose count reaches size gives its moments with x[i] to full[i] and bit i of
  // the result, and the record's three accumulators are emptied before the next value.
  // stride: the image's distance between the same voxel in consecutive slices, taken from the
  // first record after a clear (0 when unknown); any value gives the same accumulators.
  unsigned push(int64_t record, int64_t stride, int count, const double* x, int64_t size, CRunMeanSdSkwKts* full);
  // Accumulator i of record as running moments; false when the record is not present.
  bool find(int64_t record, int i, CRunMeanSdSkwKts& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

// Running statistics of up to three values per call. The accumulators are kept per record (the
// image offset a call writes), so voxels and slices never mix their values.
class CVoxelSdSkewKurt {
 public:
  enum { kKurtosis = 0, kSkewness = 1, kStandardDeviation = 2 };

  int reset();
  // The statistic of accumulator i (0..2) of the record last fed; 0 for another i or type.
  double getSdSkewKurtV(int i) const;
  double getSdSkewKurtV(int64_t record, int i) const;
  CString getSdSkewKurtInfo() const;
  // Feeds values[m_nSrcID + i] (i = 0..2, while inside n) into the accumulators of record and
  // writes each completed statistic to stats[i]. A negative source index feeds nothing. stride:
  // the distance between the same voxel in consecutive slices of the image written, which lays
  // the records out side by side (any value keeps the results; 0 when unknown).
  void push(int64_t record, int64_t n, const double* values, double* stats, int64_t stride = 0);

  int32_t m_nStatType = kKurtosis;
  int32_t m_nSrcID = 0;
  int64_t m_nStatSize = 3;
  int64_t m_nRsv0 = -1;
  int64_t m_nRsv1 = 0;

 private:
  double statistic(const CRunMeanSdSkwKts& s) const;

  CVoxelStatRecords m_runStats;
  int64_t m_lastRecord = -1;
};

class CVoxelSdSkewKurtqv : public CVoxelSdSkewKurt {};

class CVoxelProduceStore {
 public:
  CVoxelProduceStore() = default;
  CVoxelProduceStore(const CVoxelProduceStore&) = default;
  CVoxelProduceStore& operator=(const CVoxelProduceStore&) = default;
  ~CVoxelProduceStore() = default;

  // record[0..n-1] = values. 0 for a null image or values, or n values that do not fit into the
  // record at index.
  int srcImgStorRaw(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values);
  // record[k] keeps the larger of it and values[k]; a negative value becomes 0 in the caller's
  // array, then is added to record[n + k] and to record[2n + k]. 0 like srcImgStorRaw (3n values).
  int srcRadImgStor(int64_t index, CVolumSourcImagqv* image, int64_t n, double* values);
  // For every slice s, positions n..3n-1 of the voxel's record (voxel x values per voxel +
  // s x sliceStride) divided by divisors[s]; a divisor of 0 (a slice that no sample reached)
  // leaves its sums at 0 instead of filling them with not-a-number. 0 for missing arguments,
  // fewer divisors than slices or records outside the samples.
  int srcRadAcumDivid(CVolumSourcImagqv* image, int64_t voxel, int64_t sliceStride, int64_t n,
                      const CMMatrix1Dqv* divisors);
  // The same with one divisor for every slice; 0 also for count < 1.
  int srcRadAvrg(CVolumSourcImagqv* image, int64_t voxel, int64_t sliceStride, int64_t n, int64_t count);

  // Whether the best/accumulate routines also write the running statistics. Process-wide, as
  // the settings dialog sets it for every store; a scan reads it once per call.
  static std::atomic<int32_t> m_bCmpSrcSdSkewKurt;

  int32_t m_nAcumType = 0;  // 0 raw, 1 absolute accumulation
  CString m_strAcumInfo;
  CVoxelSdSkewKurtqv m_sdSkewKurt;
};

class CVoxelProduceStoreqv : public CVoxelProduceStore {
 public:
  CVoxelProduceStoreqv() = default;
  // A copy takes the settings; the settings dialog stays with the store that opened it.
  CVoxelProduceStoreqv(const CVoxelProduceStoreqv& other);
  CVoxelProduceStoreqv& operator=(const CVoxelProduceStoreqv& other);
  ~CVoxelProduceStoreqv();

  // Opens (the first time creates) the modeless settings dialog on this store; 1.
  int showDlgSetVoxelMakeStor();
  CDlgVoxelMakeStore* getDlgSet() const { return m_pDlgSet; }

  // The best/accumulate routine of m_nAcumType and its text; 0 (nothing changed) for a type
  // other than 0 and 1.
  int accumulateSelect();
  // Best value in record[0..n-1], running sum in record[n..2n-1], with the statistics switch
  // on the statistics in record[2n..2n+2]. Returns the positions covered (2n or 2n+3), 0 when
  // they do not fit into the record (nothing is written then).
  int srcImgStorBestAcm(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values);

  // The raw and absolute best/accumulate routines.
  int srcImgStorBestAcmRaw(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values);
  int srcImgStorBestAcmAbs(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values);

 private:
  int storBestAcm(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values, bool absolute);

 public:
  // The routine srcImgStorBestAcm calls: srcImgStorBestAcmRaw, or srcImgStorBestAcmAbs after
  // accumulateSelect of type 1.
  int (CVoxelProduceStoreqv::*m_pfnStorBestAcm)(int64_t, CVolumSourcImagqv*, int64_t, const double*) =
      &CVoxelProduceStoreqv::srcImgStorBestAcmRaw;

 private:
  CDlgVoxelMakeStore* m_pDlgSet = nullptr;  // owned
};
