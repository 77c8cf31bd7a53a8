// The marker-class twin of the time-domain MEG scan pipeline: instead of the fixed active and
// control windows of every trial it scans slices cut out of a trial at the marked points of one
// trigger, marker, segment or classifier class. A slice is the marked range itself (slice mode
// 0) or samplesBefore .. samplesAfter around the point's first sample (slice mode 1). Lead
// fields, operators, moments, match values and result images are the MEG pipeline's; one set of
// work matrices (those of window 0) serves every slice, and no trigger shift applies.
//
// The window machinery of the MEG chain (window checks, control window, control state) is not
// part of this chain and cannot be called on it.
#pragma once

#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include <cstdint>

struct MarkTrigClass;

using CMEGVolumLocalTrgClsMks = CMEGVolumLocal;
using CMEGVolumLocalTrgClsMks00Bsc = CMEGVolumLocal00Bsc;
using CMEGVolumLocalTrgClsMks01Fwd = CMEGVolumLocal01Fwd;
using CMEGVolumLocalTrgClsMks02Inv = CMEGVolumLocal02Inv;
using CMEGVolumLocalTrgClsMks03SrcSnsLfd = CMEGVolumLocal03SrcSnsLfd;
using CMEGVolumLocalTrgClsMks09ResultImg = CMEGVolumLocal09ResultImg;
using CMEGVolumLocalTrgClsMksqv = CMEGVolumLocalqv;

class CMEGVolumLocalTrgClsMksqvTimeqv : public CMEGVolumLocalqvTimeqv {
 public:
  enum { kSliceMarkedRange = 0, kSliceAroundPoint = 1 };

  CMEGVolumLocalTrgClsMksqvTimeqv() = default;

  // sliceTotal, sliceMean and sliceMax over every marked point of markerData; 1 when the
  // longest slice is above 0, 0 without marks.
  int checkMkdata4srcscan();
  // The number of samples of the point's slice inside the trial (clipped at its first and last
  // sample in slice mode 1); 0 when the slice cannot be cut.
  int64_t checkDataSlices(CMDTrialqv* trial, const MarkTrigClass* point);
  // begin and end of the point's slice clamped into the trial; x, y, z stay -1.
  int getTrlSelectID2DataBES(CMDTrialqv* trial, const MarkTrigClass* point, int64_t& begin, int64_t& end,
                             int64_t& x, int64_t& y, int64_t& z);

  // The slice of a marked point cut into a matrix of one voxel's sensors (null out: snsTimMtx
  // or dataMtx of the single set).
  int _36getSrcTrlDataSI2MtSnsTim(int64_t voxel, CMDTrialqv* trial, const MarkTrigClass* point, CMMatrix2Dqv* out);
  int _36getSrcTrlDataSI2MtTimSns(int64_t voxel, CMDTrialqv* trial, const MarkTrigClass* point, CMMatrix2Dqv* out);
  int _36getSrcTrlDataSI2MtxSnsTimCiSi(const CFISrcSnsLf* record, CMDTrialqv* trial, const MarkTrigClass* point,
                                       CMMatrix2Dqv* out, CMMatrixPermut1Dqv* channels, CMMatrixPermut1Dqv* sensors);
  // Also records the point and the slice it cut (curMarkPt, curSliceSize/Start/End).
  int _36getPSVL_TrlDataSI2MtTimSns(const CFISrcSnsLf* record, CMDTrialqv* trial, const MarkTrigClass* point,
                                    CMMatrix2Dqv* out);
  // Explicit ranges as the MEG builders take them, without their trigger shift.
  int _37getSrcTrlData2MtxSnsTim(int64_t voxel, CMDTrialqv* trial, int64_t first, int64_t last, CMMatrix2Dqv* out);
  int _37getSrcTrlData2MtxTimSns(int64_t voxel, CMDTrialqv* trial, int64_t first, int64_t last, CMMatrix2Dqv* out);
  int _37getSrcTrlData2MtxSnsTimCiSi(const CFISrcSnsLf* record, CMDTrialqv* trial, int64_t first, int64_t last,
                                     CMMatrix2Dqv* out, CMMatrixPermut1Dqv* channels, CMMatrixPermut1Dqv* sensors);

  // The work matrices sized for the point's slice (null: the longest slice), after the memory
  // they need has been checked; curSliceSize is that length.
  int _60bInitWavMtx4MomBcmp(const MarkTrigClass* point);
  int _60cInitSelectTrl4SrcScan(const MarkTrigClass* point, CMDTrialqv* trial);
  int _61aGetTimSnsMtx4SrcTrlSlc(int64_t voxel, CMDTrialqv* trial, const MarkTrigClass* point);
  int _62GetMom4LfdTimData(int64_t voxel, const MarkTrigClass* point, int64_t row);
  int64_t _81GetMatchCgcMn4BmeaBcmp(int64_t voxel, const MarkTrigClass* point, int64_t sample, int64_t row,
                                    int64_t& count, double* out);
  int getSrcMomTimC(const MarkTrigClass* point, int64_t row, int& components, double*& moments);

  // -1 takes pointsPerVoxel and defaultSliceCount.
  CVolumSourcImagqv* _91getSam4Default(int64_t points, int64_t slices);
  int cleanTimDataB();
  // The settings of other as the MEG chain copies them, plus defaultSliceCount; the marker
  // class, the slice settings and the trial selection stay this object's own.
  int setSettings(const CMEGVolumLocalTrgClsMksqvTimeqv* other);

  // Not part of this chain. (The window forms of the gradiometer builders stay hidden under
  // the slice forms below.)
  int checkdata4srcscan(int) = delete;
  int setControlWindow(int, int) = delete;
  int checkSelectBE4ScanStor(int) = delete;
  int getControlStateID() const = delete;
  CVirtSnsPOXlistqv* getVirtSnsPOXlistqv(int) = delete;
  int _11setVirtSnsPos() = delete;
  int posVirtDewar2VxlSnsLfd() = delete;

  int32_t sliceMode = kSliceAroundPoint;
  int64_t samplesBefore = 1;
  int64_t samplesAfter = 1;
  int64_t sliceTotal = 0;
  int64_t sliceMean = 0;
  int64_t sliceMax = 0;
  int32_t allMarksOneImage = 1;
  int64_t defaultSliceCount = 10;
  const MarkTrigClass* curMarkPt = nullptr;  // not owned
  int64_t curSliceSize = 0;
  int64_t curSliceStart = 0;
  int64_t curSliceEnd = 0;

 protected:
  // Time x sensors of the point's slice from a record's gradiometer pairs: (channel - partner) /
  // 2 and (channel + partner) / 2, the partner being the sensor record's second channel; a
  // sensor without a partner builds nothing (0, the sensor named). An unknown slice mode gives
  // 0 without a message.
  int _36getPSVL_TrlDataSI2MtTimSnsGrdMinus(const CFISrcSnsLf* record, CMDTrialqv* trial, const MarkTrigClass* point,
                                            CMMatrix2Dqv* out);
  int _36getPSVL_TrlDataSI2MtTimSnsGrdPlus(const CFISrcSnsLf* record, CMDTrialqv* trial, const MarkTrigClass* point,
                                           CMMatrix2Dqv* out);

 private:
  // The slice [begin, end] of a point in a trial of n samples, with the messages of the
  // builders; 0 when it cannot be cut. modeZeroSelectedText picks the second text for an
  // inverted range in slice mode 0; quietMode refuses an unknown slice mode without a message.
  int cutRange(CMDTrialqv* trial, const MarkTrigClass* point, int64_t& begin, int64_t& end,
               bool modeZeroSelectedText, bool quietMode = false);
  // The samples [begin, end] of the record's first `sensors` sensors as they are recorded
  // (pair -1 or +1: half the difference or sum with the partner channel).
  int copySlice(const CFISrcSnsLf* record, int64_t sensors, CMDTrialqv* trial, int64_t begin, int64_t end,
                Shape shape, CMMatrix2Dqv* out, bool refuseLastZero = false, int pair = 0) const;
  // The slice length of a point in the current slice mode (saturating; 0 or less when empty).
  int64_t markLength(const MarkTrigClass* point) const;
};
