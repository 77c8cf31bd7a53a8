// The virtual-sensor twin of the time-domain MEG scan pipeline. Its sources, lead fields,
// operators, moments, match values and result images are those of the MEG pipeline; only the
// window checks and the work-matrix sizing differ: every window is scanned whole, one slice
// per sample, with no switch to accumulation or sequence (the scan mode is not read). A window
// above 36000 samples asks whether to go on (unless autoConfirm), and the work matrices are
// sized only after the memory they need has been checked against the memory available.
//
// The layers whose behaviour is the MEG one carry the MEG classes under their own names; the
// complete class holds the three operations that differ.
#pragma once

#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include <cstdint>

using CMEGBscPrcs4VirtSns = CMEGVolumLocal;
using CMEGBscPrcs4VirtSns00Bsc = CMEGVolumLocal00Bsc;
using CMEGBscPrcs4VirtSns01Fwd = CMEGVolumLocal01Fwd;
using CMEGBscPrcs4VirtSns02Inv = CMEGVolumLocal02Inv;
using CMEGBscPrcs4VirtSns03SrcSnsLfd = CMEGVolumLocal03SrcSnsLfd;
using CMEGBscPrcs4VirtSns09ResultImg = CMEGVolumLocal09ResultImg;
using CMEGBscPrcs4VirtSnsqv = CMEGVolumLocalqv;
using CMEGBscPrcs4VirtSnsqvTime02SrcSnsTrlSelect = CMEGVolumLocalqvTime02SrcSnsTrlSelect;
using CMEGBscPrcs4VirtSnsqvTime08SrcImaging = CMEGVolumLocalqvTime08SrcImaging;
using CMEGBscPrcs4VirtSnsqvTime09ScanInfo = CMEGVolumLocalqvTime09ScanInfo;

class CMEGBscPrcs4VirtSnsqvTimeqv : public CMEGVolumLocalqvTimeqv {
 public:
  static constexpr int64_t kLargeWindow = 36000;

  CMEGBscPrcs4VirtSnsqvTimeqv() = default;

  // Every enabled window whole: sliceCount[w] = windowSize[w]. 0 for a window that ends before
  // it starts ("Too few selections for source scan!", the window switched off) or when the
  // question for a window above 36000 samples is answered No.
  int checkdata4srcscan(int autoConfirm);
  // The same check for storing (its question in the plural); accumSliceCount stays.
  int checkSelectBE4ScanStor(int autoConfirm);
  // The four work matrices of every enabled window, windowSize[w] rows each, once
  // checkdata4srcscan(1) passed and the memory they need is available; 0 otherwise.
  int _60bInitWavMtx4MomBcmp();
  int setSettings(const CMEGBscPrcs4VirtSnsqvTimeqv* other) { return CMEGVolumLocalqvTimeqv::setSettings(other); }

 private:
  int checkWindows(int autoConfirm, const char* question, bool setAccum);
};
