// Layers 7 to 9 of the MEG scan pipeline: the window checks and trial search, the host's
// current data filter, and the builders that cut a trial's window samples into matrices of
// one voxel's sensors.
//
// Every builder divides the copied samples by the trial normalisation's factor when the trial
// is the normalised one (the trial's own data stay as recorded).
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanTimeLayers.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocal09ResultImg.h"

class CMEGFilterqv;
class CMMatrixPermut1Dqv;

class CMEGVolumLocalqvTime : public CScanTimeLayer<CMEGVolumLocalqv> {
 public:
  static constexpr int64_t kRealTimeLimit = 12000;

  int checkdata4srcscan(int autoConfirm);
};

class CMEGVolumLocalqvTime00Filter : public CScanFilterLayer<CMEGVolumLocalqvTime> {
 public:
  int checkSelectBE4ScanStor(int autoConfirm);
};

extern template class CScanTimeLayer<CMEGVolumLocalqv>;
extern template class CScanFilterLayer<CMEGVolumLocalqvTime>;

class CMEGVolumLocalqvTime02SrcSnsTrlSelect : public CMEGVolumLocalqvTime00Filter {
 public:
  enum class Shape { timeSensors, sensorsTime };

  int _36getPSVL_TrlDataSI2MtTimSns(const CFISrcSnsLf* record, CMDTrialqv* trial, int window, CMMatrix2Dqv* out) const;
  int _36getSrcTrlDataSI2MtSnsTim(int64_t voxel, CMDTrialqv* trial, int window, CMMatrix2Dqv* out);
  int _36getSrcTrlDataSI2MtxSnsTimCiSi(const CFISrcSnsLf* record, CMDTrialqv* trial, int window, CMMatrix2Dqv* out,
                                       CMMatrixPermut1Dqv* channels, CMMatrixPermut1Dqv* sensors) const;
  int _37getSrcTrlData2MtxSnsTim(int64_t voxel, CMDTrialqv* trial, int64_t first, int64_t last, CMMatrix2Dqv* out);
  int _37getSrcTrlData2MtxSnsTimCiSi(const CFISrcSnsLf* record, CMDTrialqv* trial, int64_t first, int64_t last,
                                     CMMatrix2Dqv* out, CMMatrixPermut1Dqv* channels,
                                     CMMatrixPermut1Dqv* sensors) const;
  int _37getSrcTrlData2MtxTimSns(int64_t voxel, CMDTrialqv* trial, int64_t first, int64_t last, CMMatrix2Dqv* out);

 protected:
  int _36getSrcTrlDataSI2MtTimSns(int64_t voxel, CMDTrialqv* trial, int window, CMMatrix2Dqv* out);
  // Time x sensors of a record's gradiometer pairs: (channel - partner) / 2 and (channel +
  // partner) / 2, the partner being the sensor record's second channel. A sensor without a
  // partner builds nothing (0, the sensor named).
  int _36getPSVL_TrlDataSI2MtTimSnsGrdMinus(const CFISrcSnsLf* record, CMDTrialqv* trial, int window,
                                            CMMatrix2Dqv* out);
  int _36getPSVL_TrlDataSI2MtTimSnsGrdPlus(const CFISrcSnsLf* record, CMDTrialqv* trial, int window,
                                           CMMatrix2Dqv* out);

  // The shared builder: ranges [first, last] (one or two), moved by the trial's shift unless
  // shift is false. pair -1 or +1 takes half the difference or half the sum with each
  // sensor's partner channel.
  int buildTrialMatrix(const CFISrcSnsLf* record, int64_t sensors, CMDTrialqv* trial, const int64_t* first,
                       const int64_t* last, int ranges, Shape shape, CMMatrix2Dqv* out, bool refuseLastZero,
                       int pair = 0, bool shift = true) const;
  // The inverse record of a voxel (-1 the current one) and the sensors to use; null when absent.
  const CFISrcSnsLf* inverseRecord(int64_t voxel, int64_t& sensors) const;
};
