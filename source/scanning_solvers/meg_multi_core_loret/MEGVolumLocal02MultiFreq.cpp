// The spatial-filter records, the multi-frequency accumulation and the undefined scans.
#include "source/scanning_solvers/meg_multi_core_loret/MEGVolumLocal02MultiFreq.h"

#include "source/scanning_solvers/meg_multi_core_loret/MEGVolumLocal02GOF.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// The count is set only after the allocation succeeds, so a nonzero sortCount always comes with
// records to index. A failed call leaves null and 0.
int64_t CMEGVolumLocal02SpatialFilter::initSpatialFilter(int64_t n) {
  cleanSpatialFilter();
  if (n < 1) return 0;
  sortRecords = new (std::nothrow) CSortDataqv[static_cast<size_t>(n)];
  if (sortRecords == nullptr) return 0;
  sortCount = n;
  return 1;
}

void CMEGVolumLocal02SpatialFilter::cleanSpatialFilter() {
  delete[] sortRecords;
  sortRecords = nullptr;
  sortCount = 0;
}

int64_t CMEGVolumLocal02SpatialFilter::notAvailable() {
  setDlgInfo(CString("The spatial-filter scan is not available."));
  return 0;
}

int64_t CMEGVolumLocal02Deviation::notAvailable() {
  setDlgInfo(CString("The deviation scan is not available."));
  return 0;
}

// The set-up is the same as for the goodness-of-fit scan, so a temporary object runs it on this
// pipeline. The results stay in the pipeline, and a null pipeline gives 0.
int CMEGVolumLocal02MultiFreqAnalyses::gridSrcScanInit() {
  CMEGVolumLocal02GOF gof;
  gof.pipeline = pipeline;
  return gof.gridSrcScanInit();
}

// Adds one frequency's fit to the image, so it is meant to be called once per frequency on the
// same image, which must start zeroed. A failure partway leaves the contributions already added.
int CMEGVolumLocal02MultiFreqAnalyses::gridSrcScanMP5(CMDTrialqv* trial, int selection, CVolumSourcImagqv* image,
                                                      double frequency) {
  if (pipeline == nullptr || trial == nullptr || image == nullptr || selection < 0 || selection > 2) return 0;
  const CMDataTimeInverseqv* inv = pipeline->getSelectDatTimInv();
  if (inv == nullptr || image->getTimeVoxelPt() == nullptr) return 0;
  const int64_t V = inv->getNumVxl(), M = inv->getNumLfMnt(), P = image->getDataPts4Voxel();
  // With M = 3 a voxel needs 7 values: best fit, its frequency, three moment sums, the magnitude
  // sum and the field-to-residual sum.
  if (V < 1 || M < 1 || P < M + 4 || image->getSizeWHD() < V) return 0;
  const int64_t perSlice = image->getSizeWHD() * P, Ts = image->getTimeSliceTotal();
  std::vector<double> field;
  for (int64_t v = 0; v < V; ++v) {
    const CFISrcSnsLf* record = inv->getVxlSnsLf4VxlID(v);
    if (record == nullptr || pipeline->_61aGetTimSnsMtx4SrcTrlSlc(v, trial, selection) != 1) return 0;
    const CMMatrix2Dqv& data = pipeline->dataMtx[selection];
    const int64_t S = record->numSns;
    field.assign(static_cast<size_t>(S), 0.0);
    // Samples past the image's slices are not written anywhere.
    const int64_t T = std::min(data.m_nRows, Ts);
    for (int64_t t = 0; t < T; ++t) {
      if (pipeline->_62GetMom4LfdTimData(v, selection, t) != 1) return 0;
      const double* m = pipeline->momMtx[selection][t];
      if (pipeline->momToBcmp.getBcmp4MomLfd01(record, m, field.data()) != 1) return 0;
      double d2 = 0.0, f2 = 0.0, n2 = 0.0;
      for (int64_t j = 0; j < S; ++j) {
        const double b = data[t][j];
        d2 += (b - field[static_cast<size_t>(j)]) * (b - field[static_cast<size_t>(j)]);
        f2 += b * b;
      }
      for (int64_t k = 0; k < M; ++k) n2 += m[k] * m[k];
      double* out = image->getTimeVoxelPt() + t * perSlice + v * P;
      if (f2 > 0.0) {
        const double gof = (1.0 - d2 / f2) * 100.0;
        // The strict comparison keeps the earlier frequency on a tie: 80 at 10 stays when 20 also
        // gives 80, while 85 replaces it. Starting from zero, a negative fit is never recorded.
        if (gof > out[0]) {
          out[0] = gof;
          out[1] = frequency;
        }
      }
      // An exact fit, with d2 = 0, can still set the best fit above but adds nothing to the sums,
      // which divide by d2.
      if (d2 > 0.0 && n2 > 0.0) {
        const double n = std::sqrt(n2);
        // The moment is normalised before weighting. For m = (3, 4, 0), d2 = 4 and f2 = 100 the
        // additions are 0.15, 0.2 and 0, then 1.25 for the magnitude and 5 for the last value.
        for (int64_t k = 0; k < M; ++k) out[k + 2] += m[k] / n / d2;
        out[M + 2] += n / d2;
        out[M + 3] += std::sqrt(f2 / d2);
      }
    }
    pipeline->updateProgressInf(V, v);
  }
  CString text;
  text.Format("%d Moment;Nml/dif; Mag/dif;Gof; Best Gof &freq", static_cast<int>(M));
  image->setSamName(text);
  return 1;
}
