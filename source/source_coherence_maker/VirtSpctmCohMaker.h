// CVirtSpctmCohMaker ... CVirtSpctmCohMaker04Dataset: the maker of source coherence between the
// virtual spectra of a trial, one item per pair of spectra and frequency band.
#pragma once

#include "source/source_coherence_maker/VirtCohMaker.h"

class CFaceVirtChnlSpctmqv;

class CVirtSpctmCohMaker : public CVirtCohMakerState {
 public:
  // The list's current dataset, its current trial and the trial's virtual spectra; 1 when all
  // exist.
  int updateMEGData();

  int dataType = 0;   // spectrum component read: 0 real, 1 imaginary, 2 derived
  int crossFreq = 0;  // shown by the dialog only
  CFaceVirtChnlSpctmqv* virtFace = nullptr;
  INT64 reserved2 = 0;
};

class CVirtSpctmCohMaker01Prcs : public CVirtSpctmCohMaker {
 public:
  // Code 8 covariance, 9 Pearson correlation of the n samples; 0 for any other code.
  double virtWavCoh(const double* x, const double* y, INT64 n);
};

class CVirtSpctmCohMaker02DataSgmt : public CVirtSpctmCohMaker01Prcs {
 public:
  // The items of one trial added to the set (window and step -1: the maker's). 1 when every
  // item was made; otherwise 0 and nothing is added.
  int doSrcCohSet(CFaceVirtChnlSpctmqv* face, CSrcCohFaceqv* set, INT64 window, INT64 step, INT64 delay);
  // The items of one trial, numbered from 1: "SrcCoh_virtspctm<n>". 0 (and no items) when a
  // pair's data cannot be read, an item cannot get its values or a stop was asked for.
  int makeSrcCohItems(CFaceVirtChnlSpctmqv* face, INT64 window, INT64 step, INT64 delay, SrcCohItems& items);
};

class CVirtSpctmCohMaker03TrlSns : public CVirtSpctmCohMaker02DataSgmt {
 public:
  // The trial's virtual spectra to items in its source coherence set; 0 without spectra or set.
  int cmpSrcCoh4Trial(CMDTrialqv* target);
};

class CVirtSpctmCohMaker04Dataset : public CVirtSpctmCohMaker03TrlSns {
 public:
  // The trial choice (current, all, marker class); 0 on failure, after a stop, or when the
  // dataset is being processed elsewhere.
  int cmpSrcCoh4Dataset();
};
