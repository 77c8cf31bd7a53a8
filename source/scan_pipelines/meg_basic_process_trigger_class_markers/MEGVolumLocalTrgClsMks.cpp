// Slices at marked points, their trial data matrices, work matrices, moments and match values.
#include "source/scan_pipelines/meg_basic_process_trigger_class_markers/MEGVolumLocalTrgClsMks.h"

#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/matrix/MatrixPermut1D.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <algorithm>
#include <limits>

namespace {

// a + b and a - b without wrapping: marked points come from files and may hold any value.
int64_t addSat(int64_t a, int64_t b) {
  // The builtin leaves the true sum in r when it fits and reports overflow otherwise, so nothing
  // depends on signed wraparound.
  int64_t r = 0;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  // A sum overflows only when both operands share a sign, so the sign of b alone tells the side:
  // max + 1 stays max, min + (-1) stays min.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t subSat(int64_t a, int64_t b) {
  int64_t r = 0;
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  // The sides are swapped against addSat, since taking away a negative b moves up: 5 - min
  // overflows and gives max.
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

const char* const kSliceModeError = "Select Data Points for Trigger/Marker/Classifier error!";
const char* const kNotInitialised = " data sample has not been initialized correctly!";
const char* const kSelectedNotInitialised =
    " selected data points in Marker/Trigger/Classifier have not been initialized correctly!";

}  // namespace

// The nominal length, before any clipping to a trial. Around a point it does not depend on the
// point, so null is accepted there: 1 before and 1 after give 3. Every other mode takes the marked
// range: 4..8 gives 5, and the inverted 8..4 gives -3, which callers must treat as empty.
int64_t CMEGVolumLocalTrgClsMksqvTimeqv::markLength(const MarkTrigClass* point) const {
  if (sliceMode == kSliceAroundPoint) return addSat(addSat(samplesBefore, samplesAfter), 1);
  if (point == nullptr) return 0;
  return addSat(subSat(point->ptEnd, point->ptBegin), 1);
}

int CMEGVolumLocalTrgClsMksqvTimeqv::checkMkdata4srcscan() {
  // Cleared before the first early return, so a class without marks leaves zeros and not the
  // figures of an earlier run.
  sliceTotal = sliceMean = sliceMax = 0;
  if (markerData == nullptr) return 0;
  const int64_t count = markerData->getTotalTrgMrkPts();
  if (count <= 0) return 0;
  for (int64_t i = 0; i < count; ++i) {
    const MarkTrigClass* point = markerData->getMarkPt(static_cast<int>(i));
    if (point == nullptr) continue;
    if (sliceMode == kSliceMarkedRange || sliceMode == kSliceAroundPoint) {
      const int64_t length = markLength(point);
      sliceTotal = addSat(sliceTotal, length);
      // sliceMax starts at 0, so an inverted range lowers sliceTotal but cannot lower the maximum:
      // a single 12..10 gives total -1 and max 0, and the result is 0.
      sliceMax = std::max(sliceMax, length);
    } else {
      // An unknown mode still counts towards the total and the mean but leaves sliceMax at 0, and
      // that is what makes the return value 0.
      sliceTotal = addSat(sliceTotal, addSat(subSat(point->ptEnd, point->ptBegin), 1));
    }
  }
  // Integer division drops the fraction; count is above 0 here because of the early return.
  sliceMean = sliceTotal / count;
  return sliceMax > 0 ? 1 : 0;
}

int64_t CMEGVolumLocalTrgClsMksqvTimeqv::checkDataSlices(CMDTrialqv* trial, const MarkTrigClass* point) {
  if (trial == nullptr || point == nullptr) return 0;
  const int64_t n = trial->getTotalSample(-1);
  if (n <= 0) {
    showMessage(CString(" data sample <= 0?!"));
    return 0;
  }
  int64_t length = 0;
  switch (sliceMode) {
    case kSliceMarkedRange:
      // A range with either end outside the trial is refused without a message. Past this line
      // both ends lie in 0..n-1, so the plain subtraction below cannot wrap.
      if (point->ptBegin < 0 || point->ptBegin >= n || point->ptEnd < 0 || point->ptEnd >= n) return 0;
      length = point->ptEnd - point->ptBegin + 1;
      break;
    case kSliceAroundPoint: {
      // Both ends are clamped separately, so a point outside the trial still counts one sample:
      // point 25 with 1 before and 1 after in 20 samples gives 19..19. cutRange refuses that same
      // point, so a positive length here does not promise that a builder will cut the slice.
      const int64_t begin = std::min(std::max<int64_t>(0, subSat(point->ptBegin, samplesBefore)), n - 1);
      const int64_t end = std::min(std::max<int64_t>(0, addSat(point->ptBegin, samplesAfter)), n - 1);
      length = end - begin + 1;
      break;
    }
    default:
      showMessage(CString(kSliceModeError));
      return 0;
  }
  // Reached by an inverted marked range, such as 8..4 with length -3, or by negative margins that
  // cross over.
  if (length <= 0) {
    showMessage(CString(kNotInitialised));
    return 0;
  }
  return length;
}

int CMEGVolumLocalTrgClsMksqvTimeqv::getTrlSelectID2DataBES(CMDTrialqv* trial, const MarkTrigClass* point,
                                                            int64_t& begin, int64_t& end, int64_t& x, int64_t& y,
                                                            int64_t& z) {
  // All five outputs are set before any check, so each refusal leaves them at -1 whatever the
  // caller had in them.
  begin = end = x = y = z = -1;
  if (trial == nullptr || point == nullptr) return 0;
  const int64_t n = trial->getTotalSample(-1);
  if (n <= 0) {
    showMessage(CString("Trial data sample <= 0!"));
    return 0;
  }
  auto clamp = [n](int64_t v) { return std::min(std::max<int64_t>(0, v), n - 1); };
  int64_t b = 0, e = 0;
  switch (sliceMode) {
    case kSliceAroundPoint:
      b = clamp(subSat(point->ptBegin, samplesBefore));
      e = clamp(addSat(point->ptBegin, samplesAfter));
      if (e < b) {
        showMessage(CString(kNotInitialised));
        return 0;
      }
      break;
    case kSliceMarkedRange:
      // Here a marked range is clipped and not refused: 15..25 in 20 samples becomes 15..19. The
      // order is compared after clamping, so a range wholly past the end, 25..30, collapses to
      // 19..19 and is accepted.
      b = clamp(point->ptBegin);
      e = clamp(point->ptEnd);
      if (e < b) {
        showMessage(CString(kSelectedNotInitialised));
        return 0;
      }
      break;
    default:
      return 0;
  }
  // Written only now, through b and e, so an inverted range does not leak half a result to the
  // caller.
  begin = b;
  end = e;
  return 1;
}

// The common gate of the builders that take a marked point: it turns the point into sample indices
// that lie inside the trial. begin and end may already have been changed when it returns 0, so
// callers use them only after a 1.
int CMEGVolumLocalTrgClsMksqvTimeqv::cutRange(CMDTrialqv* trial, const MarkTrigClass* point, int64_t& begin,
                                              int64_t& end, bool modeZeroSelectedText, bool quietMode) {
  if (trial == nullptr || point == nullptr) return 0;
  const int64_t n = trial->getTotalSample(-1);
  if (trial->getTotalChannel() < 1 || n < 1) {
    showMessage(CString("The forward and inverse data must have the same number of channels!"));
    return 0;
  }
  switch (sliceMode) {
    case kSliceMarkedRange:
      if (point->ptBegin < 0 || point->ptBegin >= n || point->ptEnd < 0 || point->ptEnd >= n) return 0;
      begin = point->ptBegin;
      end = point->ptEnd;
      break;
    case kSliceAroundPoint: {
      begin = std::max<int64_t>(0, subSat(point->ptBegin, samplesBefore));
      const int64_t after = addSat(point->ptBegin, samplesAfter);
      // A window that misses the trial is refused without a message; one that touches it is
      // clipped. In 20 samples with margins of 1, point 25 starts at 24 and is refused, point -5
      // ends at -4 and is refused, while point 20 starts at 19 and gives the single sample 19.
      if (begin >= n || after < 0) return 0;
      // Only the upper end needs limiting, as after is known to be 0 or more.
      end = std::min(after, n - 1);
      break;
    }
    default:
      if (!quietMode) showMessage(CString(kSliceModeError));
      return 0;
  }
  if (end < begin) {
    // The second text needs both the caller's flag and the marked range mode; an inverted window
    // around a point gets the first one either way.
    showMessage(CString(modeZeroSelectedText && sliceMode == kSliceMarkedRange ? kSelectedNotInitialised
                                                                                : kNotInitialised));
    return 0;
  }
  return 1;
}

int CMEGVolumLocalTrgClsMksqvTimeqv::copySlice(const CFISrcSnsLf* record, int64_t sensors, CMDTrialqv* trial,
                                               int64_t begin, int64_t end, Shape shape, CMMatrix2Dqv* out,
                                               bool refuseLastZero, int pair) const {
  // The MEG builder with the range as given: a slice is never moved by a trigger shift.
  return buildTrialMatrix(record, sensors, trial, &begin, &end, 1, shape, out, refuseLastZero, pair, false);
}

int CMEGVolumLocalTrgClsMksqvTimeqv::_36getSrcTrlDataSI2MtSnsTim(int64_t voxel, CMDTrialqv* trial,
                                                                const MarkTrigClass* point, CMMatrix2Dqv* out) {
  if (out == nullptr) out = &snsTimMtx[0];
  int64_t begin = 0, end = 0, sensors = 0;
  // The range is settled before the record is looked up, so a refused slice leaves the output
  // matrix as it was.
  if (!cutRange(trial, point, begin, end, true)) return 0;
  const CFISrcSnsLf* record = inverseRecord(voxel, sensors);
  return copySlice(record, sensors, trial, begin, end, Shape::sensorsTime, out);
}

int CMEGVolumLocalTrgClsMksqvTimeqv::_36getSrcTrlDataSI2MtTimSns(int64_t voxel, CMDTrialqv* trial,
                                                                const MarkTrigClass* point, CMMatrix2Dqv* out) {
  // The default differs from the sensors x time builder: samples as rows go to dataMtx, the matrix
  // that _61aGetTimSnsMtx4SrcTrlSlc fills too.
  if (out == nullptr) out = &dataMtx[0];
  int64_t begin = 0, end = 0, sensors = 0;
  if (!cutRange(trial, point, begin, end, false)) return 0;
  const CFISrcSnsLf* record = inverseRecord(voxel, sensors);
  return copySlice(record, sensors, trial, begin, end, Shape::timeSensors, out);
}

namespace {

// The channel and sensor ids of the record's sensors into the lists given (null: not wanted);
// 0 when a list cannot be sized.
int recordIds(const CFISrcSnsLf* record, CMMatrixPermut1Dqv* channels, CMMatrixPermut1Dqv* sensors) {
  if (channels != nullptr) {
    // The list must have room for numSns entries before the raw writes below. The channels come
    // first, so they may already be filled when sizing the sensor list fails.
    if (!channels->checkInit(record->numSns, true)) return 0;
    for (int64_t s = 0; s < record->numSns; ++s) channels->getData()[s] = record->snsLf[s].chnlID;
  }
  if (sensors != nullptr) {
    if (!sensors->checkInit(record->numSns, true)) return 0;
    for (int64_t s = 0; s < record->numSns; ++s) sensors->getData()[s] = record->snsLf[s].snsID;
  }
  return 1;
}

}  // namespace

int CMEGVolumLocalTrgClsMksqvTimeqv::_36getSrcTrlDataSI2MtxSnsTimCiSi(const CFISrcSnsLf* record, CMDTrialqv* trial,
                                                                     const MarkTrigClass* point, CMMatrix2Dqv* out,
                                                                     CMMatrixPermut1Dqv* channels,
                                                                     CMMatrixPermut1Dqv* sensors) {
  int64_t begin = 0, end = 0;
  if (record == nullptr || record->numSns < 1 || !cutRange(trial, point, begin, end, false)) return 0;
  // The matrix is built before the id lists, so a 0 from recordIds leaves out already filled.
  // Entry s of either list belongs to sensor s of the record.
  if (!copySlice(record, record->numSns, trial, begin, end, Shape::sensorsTime, out)) return 0;
  return recordIds(record, channels, sensors);
}

int CMEGVolumLocalTrgClsMksqvTimeqv::_36getPSVL_TrlDataSI2MtTimSns(const CFISrcSnsLf* record, CMDTrialqv* trial,
                                                                  const MarkTrigClass* point, CMMatrix2Dqv* out) {
  int64_t begin = 0, end = 0;
  if (record == nullptr || !cutRange(trial, point, begin, end, false)) return 0;
  if (!copySlice(record, record->numSns, trial, begin, end, Shape::timeSensors, out)) return 0;
  // The point and its slice are recorded only after the copy has succeeded; a failed call keeps
  // the values that were there before. For a slice 19..21 the size becomes 3.
  curMarkPt = point;
  curSliceStart = begin;
  curSliceEnd = end;
  curSliceSize = end - begin + 1;
  return 1;
}

int CMEGVolumLocalTrgClsMksqvTimeqv::_36getPSVL_TrlDataSI2MtTimSnsGrdMinus(const CFISrcSnsLf* record,
                                                                          CMDTrialqv* trial,
                                                                          const MarkTrigClass* point,
                                                                          CMMatrix2Dqv* out) {
  int64_t begin = 0, end = 0;
  if (record == nullptr || !cutRange(trial, point, begin, end, false, true)) return 0;
  // The last argument, -1, asks for half the difference with the partner channel. The cut above
  // runs quiet, which silences only the unknown slice mode; an inverted range still reports.
  return copySlice(record, record->numSns, trial, begin, end, Shape::timeSensors, out, false, -1);
}

int CMEGVolumLocalTrgClsMksqvTimeqv::_36getPSVL_TrlDataSI2MtTimSnsGrdPlus(const CFISrcSnsLf* record,
                                                                         CMDTrialqv* trial,
                                                                         const MarkTrigClass* point,
                                                                         CMMatrix2Dqv* out) {
  int64_t begin = 0, end = 0;
  if (record == nullptr || !cutRange(trial, point, begin, end, true, true)) return 0;
  // Same path as the difference, with +1 for half the sum; an inverted marked range uses the other
  // message text.
  return copySlice(record, record->numSns, trial, begin, end, Shape::timeSensors, out, false, 1);
}

int CMEGVolumLocalTrgClsMksqvTimeqv::_37getSrcTrlData2MtxSnsTim(int64_t voxel, CMDTrialqv* trial, int64_t first,
                                                               int64_t last, CMMatrix2Dqv* out) {
  int64_t sensors = 0;
  const CFISrcSnsLf* record = inverseRecord(voxel, sensors);
  // As the MEG builder: a range ending at sample 0 is refused.
  return copySlice(record, sensors, trial, first, last, Shape::sensorsTime, out, true);
}

int CMEGVolumLocalTrgClsMksqvTimeqv::_37getSrcTrlData2MtxTimSns(int64_t voxel, CMDTrialqv* trial, int64_t first,
                                                               int64_t last, CMMatrix2Dqv* out) {
  int64_t sensors = 0;
  const CFISrcSnsLf* record = inverseRecord(voxel, sensors);
  // refuseLastZero keeps its default here, so 0..0 builds one row, while the sensors x time form
  // refuses the same range.
  return copySlice(record, sensors, trial, first, last, Shape::timeSensors, out);
}

int CMEGVolumLocalTrgClsMksqvTimeqv::_37getSrcTrlData2MtxSnsTimCiSi(const CFISrcSnsLf* record, CMDTrialqv* trial,
                                                                   int64_t first, int64_t last, CMMatrix2Dqv* out,
                                                                   CMMatrixPermut1Dqv* channels,
                                                                   CMMatrixPermut1Dqv* sensors) {
  if (record == nullptr || !copySlice(record, record->numSns, trial, first, last, Shape::sensorsTime, out, true))
    return 0;
  return recordIds(record, channels, sensors);
}

int CMEGVolumLocalTrgClsMksqvTimeqv::_60bInitWavMtx4MomBcmp(const MarkTrigClass* point) {
  // Refreshes sliceMax for the null case below. It also means that a class without any usable
  // slice is refused even when a point is given.
  if (!checkMkdata4srcscan() || timInvData == nullptr) return 0;
  const int64_t s = timInvData->getNumSns(), l = timInvData->getNumLfMnt();
  if (s <= 0 || l <= 0) return 0;
  // For marked ranges 10..10 and 30..34, null takes the longest, 5, and the first point takes 1.
  // Around a point the length is the same for every point.
  const int64_t length = sliceMode == kSliceAroundPoint || point != nullptr ? markLength(point) : sliceMax;
  // Set before the checks that follow, so it changes even when the call is refused.
  curSliceSize = length;
  if (length <= 0) return 0;
  // Three matrices have s columns and one has l. Doubles are used because a saturated length times
  // the columns would overflow an integer. With length 6, s 10 and l 3 this is 6 * 33 * 8 = 1584
  // bytes.
  const double bytes = static_cast<double>(length) * static_cast<double>(3 * s + l) * sizeof(double);
  if (!checkMemory(bytes, "the scan's work matrices")) return 0;
  // The chain stops at the first matrix that cannot be sized; those before it keep their new size.
  return dataMtx[0].checkInit(length, s, true) != nullptr && bcmpMtx[0].checkInit(length, s, true) != nullptr &&
                 auxMtx[0].checkInit(length, s, true) != nullptr && momMtx[0].checkInit(length, l, true) != nullptr
             ? 1
             : 0;
}

int CMEGVolumLocalTrgClsMksqvTimeqv::_60cInitSelectTrl4SrcScan(const MarkTrigClass* point, CMDTrialqv* trial) {
  curMarkPt = point;
  // The inherited steps take a window index; this class always passes 0 and keeps the point in
  // curMarkPt, which stays set even if the inherited step fails.
  return CMEGVolumLocalqvTimeqv::_60cInitSelectTrl4SrcScan(0, trial);
}

int CMEGVolumLocalTrgClsMksqvTimeqv::_61aGetTimSnsMtx4SrcTrlSlc(int64_t voxel, CMDTrialqv* trial,
                                                               const MarkTrigClass* point) {
  if (timInvData == nullptr) return 0;
  const CFISrcSnsLf* record = timInvData->getVxlSnsLf4VxlID(voxel);
  if (record == nullptr) return 0;
  // Loads one voxel's slice into work set 0, the set the moment and match steps below address with
  // index 0. It therefore runs once for each voxel, before them.
  return _36getPSVL_TrlDataSI2MtTimSns(record, trial, point, &dataMtx[0]);
}

int CMEGVolumLocalTrgClsMksqvTimeqv::_62GetMom4LfdTimData(int64_t voxel, const MarkTrigClass*, int64_t row) {
  // row counts from the start of the slice, not of the trial; the point itself is not needed.
  return CMEGVolumLocalqvTimeqv::_62GetMom4LfdTimData(voxel, 0, row);
}

int64_t CMEGVolumLocalTrgClsMksqvTimeqv::_81GetMatchCgcMn4BmeaBcmp(int64_t voxel, const MarkTrigClass* point,
                                                                  int64_t sample, int64_t row, int64_t& count,
                                                                  double* out) {
  // sample is the index in the trial and row the index in the slice, and the two must agree: in a
  // slice 19..21, row 1 goes with sample 20.
  return matchValues(voxel, 0, sample, row, count, out, point);
}

int CMEGVolumLocalTrgClsMksqvTimeqv::getSrcMomTimC(const MarkTrigClass*, int64_t row, int& components,
                                                   double*& moments) {
  return CMEGVolumLocalqvTimeqv::getSrcMomTimC(0, row, components, moments);
}

CVolumSourcImagqv* CMEGVolumLocalTrgClsMksqvTimeqv::_91getSam4Default(int64_t points, int64_t slices) {
  if (points == -1) points = pointsPerVoxel;
  if (slices == -1) slices = defaultSliceCount;
  // Checked after the defaults are filled in, so a negative default is refused as well as any
  // negative argument other than -1. The caller owns the image returned.
  if (points < 0 || slices < 0 || fwdData == nullptr) return nullptr;
  return _91getSam4DataFwd(fwdData, points, slices);
}

int CMEGVolumLocalTrgClsMksqvTimeqv::cleanTimDataB() {
  // Only the two data matrices are cleaned; bcmpMtx, auxMtx and momMtx are left alone.
  dataMtx[0].cleanMatrixData();
  snsTimMtx[0].cleanMatrixData();
  return 1;
}

int CMEGVolumLocalTrgClsMksqvTimeqv::setSettings(const CMEGVolumLocalTrgClsMksqvTimeqv* other) {
  if (other == nullptr) return 0;
  if (other == this) return 1;
  // Held across the inherited copy and put back afterwards, so that it cannot replace this
  // object's marker class or trial selection.
  CMarkerData* const keepMarkers = markerData;
  const int32_t keepSelect = trialSelectMode;
  const int ok = CMEGVolumLocalqvTimeqv::setSettings(other);
  markerData = keepMarkers;
  trialSelectMode = keepSelect;
  // Copied whatever the inherited copy returned; the caller gets that result in ok.
  defaultSliceCount = other->defaultSliceCount;
  return ok;
}
