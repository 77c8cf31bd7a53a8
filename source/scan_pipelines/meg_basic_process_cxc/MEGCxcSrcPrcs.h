// The channel-by-channel source-processing pipeline as far as the beamformers it hosts use it:
// its matrix operations, dataset, forward and time-inverse data, the active and control
// windows, the scan settings, result images on the scan grid and its information line.
#pragma once

#include "afx/String.h"
#include "dsp/algebra/FaceSVD.h"
#include "outside/matrix_work/SFFMatri.h"

#include <cstdint>

class CFISrcSnsLf;
class CMDataForwardqv;
class CMDataTimeInverseqv;
class CMEGDataqv;
class CMMatrix2Dqv;
class CSnsCohFaceqv;
class CVolumSourcImagqv;

class CMEGCxcSrcPrcs00GetSet : public CSFFMatriqv {
 public:
  CMEGCxcSrcPrcs00GetSet() = default;
  // The pipeline refers to data it does not own; a copy would alias them.
  CMEGCxcSrcPrcs00GetSet(const CMEGCxcSrcPrcs00GetSet&) = delete;
  CMEGCxcSrcPrcs00GetSet& operator=(const CMEGCxcSrcPrcs00GetSet&) = delete;

  // L (at least the record's sensors x components, kept in its shape) takes the record's lead
  // field, one row per sensor entry; 0 for a null argument or an L too small.
  int getMtxSnsVxgn(const CFISrcSnsLf* voxel, CMMatrix2Dqv* L) const;

  CFaceSVD svdFace;                             // the decompositions of its beamformers
  CMEGDataqv* megData = nullptr;                // not owned
  CMDataForwardqv* fwdData = nullptr;           // not owned
  CMDataTimeInverseqv* timeInverse = nullptr;   // not owned
  CSnsCohFaceqv* snsCohFace = nullptr;          // the trial's coherence, not owned
  int64_t activeStart = 0, activeEnd = -1, activeCount = 0;
  int64_t controlStart = 0, controlEnd = -1, controlCount = 0;
  int useControl = 0;
  int64_t stepValue = 1;
  int64_t scanStep = 1;
  int scanMethod = 1;    // selects the beamformer variants
  int normalizeCxc = 1;
  int64_t pointsPerVoxel = 1;
  CString progressCaption = CString("Volumetrically estimating sources for Cxc data");
};

class CMEGCxcSrcPrcs01ResultImag : public CMEGCxcSrcPrcs00GetSet {
 public:
  // A new zero-filled image owned by the caller: on the grid of the time-inverse data (or, with
  // no grid of that size, one row of its voxels), values per voxel and slices (-1: the host's
  // values and the active count). Null after a message when the size is refused or memory
  // runs out.
  CVolumSourcImagqv* _91getSam4Default(int64_t values, int64_t slices);
};

class CMEGCxcSrcPrcs06TrlCxc : public CMEGCxcSrcPrcs01ResultImag {
 public:
  // Active count from the window, step clamped into 1 .. active count; 0 with a message when
  // the window is empty. Unequal active and control counts clear the use-control flag.
  int checkdata4srcscan();
};

class CMEGCxcSrcPrcs : public CMEGCxcSrcPrcs06TrlCxc {
 public:
  // The information line: the text is kept (infoText) and shown through message 32777 when
  // an information window is attached; 1 when shown, else 0.
  int setDlgInfo(const CString& text);
  int updateProgressInf(int64_t total, int64_t current);

  CString infoText;
  bool infoWindowVisible = false;  // no information window is attached yet
};

class CMEGCxcSrcPrcsqv : public CMEGCxcSrcPrcs {};
