// CVirtWaveSrcCohMaker ... CVirtWaveSrcCohMaker04Dataset: the maker of source coherence between
// the virtual waves of one virtual-sensor package of a trial, one item per pair of waves.
#pragma once

#include "source/source_coherence_maker/VirtCohMaker.h"

class CFaceVirtChnlWaveqv;

class CVirtChnlWaveqv;

class CVirtWaveSrcCohMaker : public CVirtCohMakerState {
 public:
  // The list's current dataset, its current trial and the waves of package vsPkgID (clamped
  // into the trial's packages); 1 when all exist.
  int updateMEGData();

  CFaceVirtChnlWaveqv* virtFace = nullptr;
  INT64 reserved2 = 0;

 protected:
  // vsPkgID clamped into the trial's packages and that package's waves; null when it has none.
  CFaceVirtChnlWaveqv* packageOf(CMDTrialqv* target);
};

class CVirtWaveSrcCohMaker01Prcs : public CVirtWaveSrcCohMaker {
 public:
  // Code 0 Pearson correlation, 1 covariance of the n samples; 0 for any other code.
  double virtWavCoh(const double* x, const double* y, INT64 n);
};

class CVirtWaveSrcCohMaker02DataSgmt : public CVirtWaveSrcCohMaker01Prcs {
 public:
  // As the spectral maker's: 1 with every item added, else 0 with none added.
  int doSrcCohSet(CFaceVirtChnlWaveqv* face, CSrcCohFaceqv* set, INT64 window, INT64 step, INT64 delay);
  // The items of one trial, "SrcCoh_virtwave<n>"; 0 (and no items) when a wave of a pair is
  // missing or holds fewer samples than the shortest wave said, an item cannot get its values
  // or a stop was asked for.
  int makeSrcCohItems(CFaceVirtChnlWaveqv* face, INT64 window, INT64 step, INT64 delay, SrcCohItems& items);
};

class CVirtWaveSrcCohMaker03TrlSns : public CVirtWaveSrcCohMaker02DataSgmt {
 public:
  // The waves of package vsPkgID of the trial to items in its set; 0 without waves or set.
  int cmpSrcCoh4Trial(CMDTrialqv* target);
};

class CVirtWaveSrcCohMaker04Dataset : public CVirtWaveSrcCohMaker03TrlSns {
 public:
  int cmpSrcCoh4Dataset();

  // 0 or 1 is stored (1); any other code stores 0 and gives 0.
  int setCohType(int type);
  // Samples from .. to (inclusive) of the wave into out; 0 without data, without out, or for a
  // range that does not lie inside the wave.
  int getSnsTimeData(const CVirtChnlWaveqv* wave, INT64 from, INT64 to, double* out) const;
  // For package vsPkgID of the trial: per wave an array of to - from + 1 samples, filled from the
  // wave's samples within its own range (zeros beyond); a wave without data gets a null entry.
  // Empty when from > to, the package index is outside the trial's packages, the package has no
  // waves, a slot is empty or memory runs out ("Is memory enough?!" for the outer array).
  std::vector<std::unique_ptr<double[]>> copySelectData(INT64 from, INT64 to, CMDTrialqv* target);
  // The number of waves with data of the current package after a refresh; 0 after "There is
  // error in channel number or sample!?" when it has no waves or no samples.
  INT64 getWorkChnl(CMDTrialqv* target);
  // When infoWnd is shown: the caption "<methodName> a->b (c->d)..."; 1, else 0.
  int updateProgress(int a, int b, int c, int d);
};
