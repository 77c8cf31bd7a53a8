// The voxel store of the source scans: it writes the values a scan computes for one voxel and
// one time slice into a volume source image, raw or as the radial best and accumulated sums,
// and divides the accumulated sums afterwards.
//
// A record is the values of one voxel in one slice, at an offset (in doubles) into the image's
// samples; the store writes inside that record only and never clears it (the image comes
// zero-filled).
#pragma once

#include <cstdint>

class CMMatrix1Dqv;
class CVolumSourcImagqv;

class CVoxelProduceStore {
 public:
  CVoxelProduceStore() = default;
  CVoxelProduceStore(const CVoxelProduceStore&) = default;
  CVoxelProduceStore& operator=(const CVoxelProduceStore&) = default;
  ~CVoxelProduceStore() = default;

  // record[0..n-1] = values. 0 for a null image or values, or a record outside the samples.
  int srcImgStorRaw(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values);
  // record[k] keeps the larger of it and values[k]; a negative value becomes 0 in the caller's
  // array, then is added to record[n + k] and to record[2n + k]. 0 like srcImgStorRaw.
  int srcRadImgStor(int64_t index, CVolumSourcImagqv* image, int64_t n, double* values);
  // For every slice s, positions n..3n-1 of the voxel's record (voxel x values per voxel +
  // s x sliceStride) divided by divisors[s]; a divisor of 0 (a slice that no sample reached)
  // leaves its sums at 0 instead of filling them with not-a-number. 0 for missing arguments,
  // fewer divisors than slices or records outside the samples.
  int srcRadAcumDivid(CVolumSourcImagqv* image, int64_t voxel, int64_t sliceStride, int64_t n,
                      const CMMatrix1Dqv* divisors);
  // The same with one divisor for every slice; 0 also for count < 1.
  int srcRadAvrg(CVolumSourcImagqv* image, int64_t voxel, int64_t sliceStride, int64_t n, int64_t count);

  int32_t m_nAcumType = 0;  // 0 raw, 1 absolute accumulation
};

class CVoxelProduceStoreqv : public CVoxelProduceStore {};
