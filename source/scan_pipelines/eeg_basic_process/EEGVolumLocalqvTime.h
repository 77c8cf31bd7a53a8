// The time layers and the complete class of the EEG scan pipeline: window checks (real-time
// or accumulation; the sequence mode is refused), the trial search, the trial data matrices
// of a voxel's electrodes with the average reference of that voxel's lead fields, the
// per-voxel operators and work matrices, moments, match values and the complete class.
//
// A scan engine runs: fwdVoxSnsLf2InvsVoxSnsLf, checkdata4srcscan(1), _60aInitSrcSnsLfd4MomBcmp,
// _60bInitWavMtx4MomBcmp, checkPatternMatchParam; then per trial, window, voxel and row:
// _61a..., _62..., _81... Match types: 1 amplitude, 2 gradient, 3 electrode pick, 0 and 4
// cross-channel electrode pick by the amplitude matcher's pair type.
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanMatchLayer.h"
#include "source/cai_engines/source_scan_basic_process/ScanMomentLayer.h"
#include "source/cai_engines/source_scan_basic_process/ScanTimeLayers.h"
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocal04ResultImg.h"

#include <cstdint>

class CMEGFilterqv;
class CMMatrixPermut1Dqv;

class CEEGVolumLocalqvTime : public CScanTimeLayer<CEEGVolumLocalqv> {
 public:
  static constexpr int64_t kRealTimeLimit = 12000;

  // Window sizes and slice counts; a window above 12000 samples in real-time mode switches
  // to accumulation (asked unless autoConfirm). 0 for an empty window or the sequence mode.
  int checkdata4srcscan(int autoConfirm);
};

class CEEGVolumLocalqvTime00Filter : public CScanFilterLayer<CEEGVolumLocalqvTime> {};

extern template class CScanTimeLayer<CEEGVolumLocalqv>;
extern template class CScanFilterLayer<CEEGVolumLocalqvTime>;

class CEEGVolumLocalqvTime02SrcEldTrlSelect : public CEEGVolumLocalqvTime00Filter {
 public:
  // Rows = samples of window w (2: windows 0 then 1), columns = the record's electrodes, each
  // sample minus its mean over them when the inverse lead fields carry the average reference
  // (the same projector on both sides). The trial itself is not changed.
  int _36getPSVL_TrlDataSI2MtTimSns(const CFISrcElectrodeLf* record, CMDTrialqv* trial, int window,
                                    CMMatrix2Dqv* out) const;
  // The same samples of an inverse voxel (-1 the current one): time x electrodes or
  // electrodes x time.
  int _36getSrcTrlDataSI2MtTimSns(int64_t voxel, CMDTrialqv* trial, int window, CMMatrix2Dqv* out);
  int _36getSrcTrlDataSI2MtSnsTim(int64_t voxel, CMDTrialqv* trial, int window, CMMatrix2Dqv* out);
  // Samples first..last (inclusive) of an inverse voxel's electrodes.
  int _37getSrcTrlData2MtxTimSns(int64_t voxel, CMDTrialqv* trial, int64_t first, int64_t last, CMMatrix2Dqv* out);
  // Refuses last = 0.
  int _37getSrcTrlData2MtxSnsTim(int64_t voxel, CMDTrialqv* trial, int64_t first, int64_t last, CMMatrix2Dqv* out);
  // Electrodes x time of a record, with its channel and electrode indices.
  int _36getSrcTrlDataSI2MtxSnsTimCiSi(const CFISrcElectrodeLf* record, CMDTrialqv* trial, int window,
                                       CMMatrix2Dqv* out, CMMatrixPermut1Dqv* channels,
                                       CMMatrixPermut1Dqv* sensors) const;
  int _37getSrcTrlData2MtxSnsTimCiSi(const CFISrcElectrodeLf* record, CMDTrialqv* trial, int64_t first,
                                     int64_t last, CMMatrix2Dqv* out, CMMatrixPermut1Dqv* channels,
                                     CMMatrixPermut1Dqv* sensors) const;

 protected:
  // Time x electrodes of a record's electrode pairs: (channel - partner) / 2 and (channel +
  // partner) / 2, the partner being the record's second channel, from the samples as recorded
  // (a difference does not depend on the reference). An electrode without a partner builds
  // nothing (0, the electrode named).
  int _36getPSVL_TrlDataSI2MtTimSnsGrdMinus(const CFISrcElectrodeLf* record, CMDTrialqv* trial, int window,
                                            CMMatrix2Dqv* out);
  int _36getPSVL_TrlDataSI2MtTimSnsGrdPlus(const CFISrcElectrodeLf* record, CMDTrialqv* trial, int window,
                                           CMMatrix2Dqv* out);

  // pair -1 or +1: half the difference or half the sum with each electrode's partner channel.
  int buildTrialMatrix(const CFISrcElectrodeLf* record, CMDTrialqv* trial, const int64_t* first,
                       const int64_t* last, int ranges, bool timeRows, CMMatrix2Dqv* out,
                       bool refuseLastZero = false, int pair = 0) const;
};

class CEEGVolumLocalqvTime06MomPcmp : public CScanMomentLayer<CEEGVolumLocalqvTime02SrcEldTrlSelect> {
 public:
  // Work matrices for real-time (every enabled window) or accumulation (window 0 only);
  // 0 in any other mode.
  int _60bInitWavMtx4MomBcmp();
};

extern template class CScanMomentLayer<CEEGVolumLocalqvTime02SrcEldTrlSelect>;

class CEEGVolumLocalqvTime08SrcImaging : public CEEGVolumLocalqvTime06MomPcmp {
 public:
  // count: the room in out on entry, the values written on return; returns that number, 0 on
  // failure. Match type 1: the amplitude matcher's values, then the moment values.
  int64_t _81GetMatchCgcMn4BmeaBcmp(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count,
                                    double* out);

 private:
  // The match of a unit-moment field: not defined; does nothing and returns 0.
  int64_t _81GetMatchCgcMn4BmeaBcmpBunit(int64_t, int, int64_t, int64_t&, double*) { return 0; }
};

class CEEGVolumLocalqvTime09ScanInfo : public CScanMatchLayer<CEEGVolumLocalqvTime08SrcImaging> {
 public:
  // Lowers the beam count to the inverse electrodes and the key count below them (stored
  // back, no question), then prepares the matcher of matchType.
  int checkPatternMatchParam();
};

class CEEGVolumLocalqvTimeqv : public CEEGVolumLocalqvTime09ScanInfo {
 public:
  using SrcModelingCallback = int (*)(intptr_t, CEEGVolumLocalqvTimeqv*);

  CEEGVolumLocalqvTimeqv() = default;

  // The settings of other (a snapshot): matrix work and SVD objects, windows, modes, flags,
  // dataset, trial, dialog, stop flag and the forward data pointer; the settings image as a
  // copy of its own; the inverse data shared without ownership. 0 for null.
  int setSettings(const CEEGVolumLocalqvTimeqv* other);
  int cbfshowDlgSrcModeling();

  intptr_t hostContext = 0;
  SrcModelingCallback srcModelingCallback = nullptr;
};

extern template class CScanMatchLayer<CEEGVolumLocalqvTime08SrcImaging>;
