// The beam-pick helpers of the spectral scan: from a voxel's moments at one time point, the
// field at every forward sensor per frequency point, the N sensors of largest field (the
// beam), their measured spectra and computed fields, and the fit or spatial filter of those;
// the CxC helper scores the differences of every pair of beam sensors instead.
//
// A magnitude scan (data type 2) computes the field magnitude from the real and imaginary
// moments (|L m_re + i L m_im|): a magnitude is not linear in the source.
#pragma once

#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmCube.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmPatternFit.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmSpatioFilter.h"
#include "source/solver_core/basic/MDataInvBasic.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFISrcSnsLf;
class CMDTrialqv;

class CSpctmBcmSrcPrcs {
 public:
  enum { kCompRe = 0, kCompIm = 1, kCompMag = 2, kMeaRe = 3, kMeaIm = 4, kMeaMag = 5 };

  // Buffers for T x F points, C forward sensors and N beam sensors (rebuilt when a size
  // changes). 0 for a size below 1, a data type outside 0..4, or a beam wider than the
  // forward sensors; "Is memory enough?!" when they cannot be made.
  int checkInitFrSnBcmBuf(int dataType, int64_t T, int64_t F, int64_t C, int64_t N);
  int cleanFrSnBcmBuf();
  // The sort records of the type-4 pick: a pool of n (rebuilt for another n; 0 for n below 1
  // or no memory) with one candidate and one swap record.
  int checkInitSortData(int64_t n);
  int cleanSortData();
  int64_t getSortDataCount() const { return m_sortData.count; }
  // The field of every forward sensor per frequency point from the moments at `time` (real for
  // data type 0 and 4, imaginary for 1 and 4, both for the magnitude of type 2). 0 for another
  // data type, missing moments, a forward entry with fewer sensors or components than needed,
  // or more frequency points than the buffers hold.
  int getMom_AllFwdSnsBcm(const CFISrcSnsLf* forward, int64_t time, const CSpctmCube* momRe, const CSpctmCube* momIm,
                          const CSpctmCube* momMag);
  // Per frequency point the N sensors of largest |field| (|re| + |im| for type 4) in one pass:
  // each later sensor displaces the first weaker place and carries the displaced one on; of
  // equal magnitudes the earlier sensor stays.
  int findAllSns2BcmPickBeam(int64_t time);
  // Row `time` of the measured and computed matrices of the picked sensors: measured from the
  // trial's spectra of the kind over the working selection (divided by the scale when set),
  // computed from the field buffers; SP also the measured magnitude.
  int setPickSnsBcmBmea2MtxS(CMDTrialqv* trial, int kind, int64_t time, int64_t voxel);
  int setPickSnsBcmBmea2MtxSP(CMDTrialqv* trial, int kind, int64_t time, int64_t voxel);
  // The forward sensor at beam place k of frequency f of a table; -1 outside.
  int64_t pickAt(int table, int64_t f, int64_t k) const;
  double fieldAt(int buffer, int64_t f, int64_t sensor) const;

  CSpctmPatternFit patternFit;
  CSpctmSpatioFilterqv spatialFilter;
  int64_t T = 0, F = 0, C = 0, invSns = 0, N = 0;
  int32_t dataType = 0;
  int64_t workSelect[4] = {0, 0, 0, 0};
  int32_t sourcePhaseMatch = 0;
  const std::vector<double>* scale = nullptr;  // not owned: per-frequency divisors of the spectra
  CSpctmCube work[6];

 protected:
  struct Field {
    int64_t chnlID = -1;
    int64_t snsID = -1;
    double value = 0.0;
  };
  int fill(CMDTrialqv* trial, int kind, int64_t time, bool withMagnitude);
  int64_t m_key[4] = {0, 0, 0, 0};
  // The set-up of both helpers; `pairs` runs the CxC helper's clean on a size change (buffers
  // freed, sizes unpublished, key and matrices kept) and needs at least two sensors.
  int initBuffers(int dataType, int64_t T, int64_t F, int64_t C, int64_t N, bool pairs);
  void freeFieldsAndPicks();
  std::vector<Field> m_field[3];     // F x C
  std::vector<int64_t> m_pick[3];    // F x N forward sensor indices
  // Type 4: each record holds |re| + |im| and, in m_nIndex and m_nPayload[0], the sensor's
  // record in field buffers 0 and 1.
  CSortDataArray m_sortData;
  std::unique_ptr<CSortDataqv> m_sortCandidate, m_sortSwap;
  int64_t m_voxel = -1;
};

class CSpctmBcmSrcPrcsqv : public CSpctmBcmSrcPrcs {
 public:
  // The fit of row `time` of the picked matrices (measured first); 1 for data types 0, 1, 2
  // and 4 whatever the fit answers, else 0.
  int bcmPickSnsGof(int64_t time, int64_t& count, double* values);
  // The spatial filter of row `time` (measured first); count is not changed.
  int bcmPickSnsBsf(int64_t time, int64_t& count, double* values);
};

class CSpctmBcmCxCSrcPrcsqv : public CSpctmBcmSrcPrcs {
 public:
  // As the sensor helper's, also sizing the pair matrices for N(N-1)/2 pairs; N must be 2 or
  // more.
  int checkInitFrSnBcmBuf(int dataType, int64_t T, int64_t F, int64_t C, int64_t N);
  // Frees the field buffers and pick tables and sets the published T, F, C and N to 0; the
  // buffer sizes and the sensor and pair matrices stay (the next set-up of the same sizes
  // makes the buffers again).
  int cleanFrSnBcmBuf();
  int setPickSnsCxcmCxmea2MtxS(CMDTrialqv* trial, int kind, int64_t time, int64_t voxel) {
    return setPickSnsBcmBmea2MtxS(trial, kind, time, voxel);
  }
  int setPickSnsCxcmCxmea2MtxSP(CMDTrialqv* trial, int kind, int64_t time, int64_t voxel) {
    return setPickSnsBcmBmea2MtxSP(trial, kind, time, voxel);
  }
  // Row `time` of the pair matrices: value at a minus value at b for pairs (0,1), (0,2), ...,
  // (N-2, N-1) of beam places; SP also | |mag a| - |mag b| | into the spread pairs.
  int doPickSnsCxcS(int64_t time);
  int doPickSnsCxcSP(int64_t time);
  // The fit (computed pairs first) or spatial filter of row `time` of the pair matrices.
  int bcmPickSnsGof(int64_t time, int64_t& count, double* values);
  int bcmPickSnsBsf(int64_t time, int64_t& count, double* values);

  int64_t P = 0;
  CSpctmCube meaPair[3], compPair[3], spread;

 private:
  int pairs(int64_t time, bool withSpread);
};
