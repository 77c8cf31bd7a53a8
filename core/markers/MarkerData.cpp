// Marker class data: marked points, their backup, range updates, statistics and reports.
#include "core/markers/MarkerData.h"

#include "afx/MessageBox.h"
#include "core/markers/QuickSortMkClTrg.h"

#include <cstdlib>
#include <new>

namespace {

// Least, greatest and mean of one begin field over the non-null points (all 0 without any);
// the mean is summed in double and then cast to the field's type.
template <class T>
void beginSpread(const CPtrArray& points, T MarkTrigClass::*field, T& min, T& max, T& mean) {
  // The n == 0 tests below let the first point set both limits, so these zeros never count as
  // values. For an integer field the mean is cut towards zero: begins 1 and 2 give 1.
  min = max = mean = 0;
  double sum = 0;
  __int64 n = 0;
  for (void* v : points) {
    auto* p = static_cast<MarkTrigClass*>(v);
    if (!p) continue;
    const T value = p->*field;
    if (n == 0 || value < min) min = value;
    if (n == 0 || value > max) max = value;
    sum += static_cast<double>(value);
    ++n;
  }
  if (n > 0) mean = static_cast<T>(sum / static_cast<double>(n));
}

// CPtrArray holds bare pointers and frees nothing itself, so the points must be deleted before
// RemoveAll drops them.
void freePoints(CPtrArray& points) {
  for (void* p : points) delete static_cast<MarkTrigClass*>(p);
  points.RemoveAll();
}

// Appends copies of the non-null points of from to to; false (after the message) when memory
// runs out, with the copies made so far kept.
bool appendCopies(const CPtrArray& from, CPtrArray& to) {
  for (void* v : from) {
    if (!v) continue;
    auto* copy = new (std::nothrow) MarkTrigClass(*static_cast<const MarkTrigClass*>(v));
    if (!copy) {
      AfxMessageBox("Is Memory enough?!");
      return false;
    }
    to.Add(copy);
  }
  return true;
}

// Int32 arithmetic as the stored ranges use it, without signed overflow.
int wrap32(__int64 v) { return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(v))); }

}  // namespace

// The texts that reset leaves alone, such as the comments and source name, get their "Non" only
// here.
CMarkerData::CMarkerData()
    : m_strName("Non"),
      m_strComments("Non"),
      m_strExtraText1("Non"),
      m_strExtraText2("Non"),
      m_strThreshold("Non"),
      m_strSourceName("Non"),
      m_strDiseaseNames("Non"),
      m_strDiseaseInfo("Non") {
  reset();
}

CMarkerData::~CMarkerData() { cleanMarkedPts(); }

// Restores the descriptive fields only. The marked points, their backup, the current index and the
// sample rate stay, so emptying the class also takes cleanMarkedPts.
int CMarkerData::reset() {
  m_strName = "Non";
  m_nTrigValue = 0;
  m_nValueTolerance = 0;
  m_nAuxIndex = 0;
  m_nPreRangeCentre = 0;
  m_nPreRangeDeviation = 0;
  m_nPostRangeCentre = 0;
  m_nPostRangeWidth = 0;
  m_strExtraText1 = "Non";
  m_strExtraText2 = "Non";
  m_strThreshold = "Non";
  m_nColour = 0;
  m_nAiModelID = -1;
  m_strDiseaseNames = "Non";
  m_strDiseaseInfo = "Non";
  m_dAiThreshold = 0.5;
  return 1;
}

// Besides comparing, a match stores the full width as the tolerance that the two range updates
// test against. With trigger value 10, value 12 and half width 3 the distance is 2, so the result
// is true and the tolerance becomes 6; a mismatch leaves the old tolerance.
bool CMarkerData::isSameTrigValue(int value, int halfWidth) {
  const __int64 d = m_nTrigValue - value;
  if ((d < 0 ? -d : d) > halfWidth) return false;
  m_nValueTolerance = 2 * static_cast<__int64>(halfWidth);
  return true;
}

int CMarkerData::updatePrePtRange(int point, int value) {
  if (m_nTrigValue - value > m_nValueTolerance) return 0;
  // The centre stays fixed and only the deviation can grow. With centre 100 and deviation 5, point
  // 90 raises the deviation to 10, and point 103 then changes nothing.
  const __int64 d = std::llabs(static_cast<__int64>(wrap32(static_cast<__int64>(point) - wrap32(m_nPreRangeCentre))));
  if (d > m_nPreRangeDeviation) m_nPreRangeDeviation = d;
  return 1;
}

int CMarkerData::updatePostPtRange(int point, int value) {
  if (m_nTrigValue - value > m_nValueTolerance) return 0;
  // Widens the range just enough to take in the point, then stores it again as centre and width.
  // Centre 100 and width 20 span 90 to 110; point 130 gives 90 to 130, stored as centre 110 and
  // width 40.
  const __int64 c = wrap32(m_nPostRangeCentre);
  const __int64 h = wrap32(m_nPostRangeWidth) / 2;
  const __int64 lo = c - h < point ? c - h : point;
  const __int64 hi = c + h > point ? c + h : point;
  m_nPostRangeCentre = (lo + hi) / 2;
  m_nPostRangeWidth = hi - lo;
  return 1;
}

__int64 CMarkerData::getTotalTrgMrkPts4Trial(int trial) const {
  if (trial < 0) return 0;
  __int64 n = 0;
  for (void* p : m_arrMarkPts) {
    if (p && static_cast<MarkTrigClass*>(p)->trial == trial) ++n;
  }
  return n;
}

int CMarkerData::findTrial(int trial) const {
  for (void* p : m_arrMarkPts) {
    if (p && static_cast<MarkTrigClass*>(p)->trial == trial) return 1;
  }
  return 0;
}

// An index of -1 means the current point, and anything outside the list is clamped to its first or
// last entry. Null comes back for an empty list or a null entry.
MarkTrigClass* CMarkerData::getMarkPt(int index) const {
  const INT_PTR n = m_arrMarkPts.GetSize();
  if (n == 0) return nullptr;
  __int64 i = index == -1 ? static_cast<int>(m_nCurrentPt) : index;
  if (i < 0) i = 0;
  if (i >= n) i = n - 1;
  return pointAt(static_cast<INT_PTR>(i));
}

// Takes -1 as the current point like getMarkPt, but does not clamp: an index outside the list
// gives -1 instead of a neighbour's trial.
int CMarkerData::getTrgMrkTrial(int index) const {
  const INT_PTR n = m_arrMarkPts.GetSize();
  if (n == 0) return -1;
  const __int64 i = index == -1 ? static_cast<int>(m_nCurrentPt) : index;
  if (i < 0 || i >= n) return -1;
  const MarkTrigClass* p = pointAt(static_cast<INT_PTR>(i));
  return p ? p->trial : -1;
}

MarkTrigClass* CMarkerData::getMarkPt4Trl(int trial) const { return getMarkPt4TrlMid(trial, 0); }

// k counts from 0 among the points of this trial in list order, so k = 1 is the trial's second
// point.
MarkTrigClass* CMarkerData::getMarkPt4TrlMid(int trial, __int64 k) const {
  if (trial < 0 || k < 0) return nullptr;
  __int64 seen = 0;
  for (void* v : m_arrMarkPts) {
    auto* p = static_cast<MarkTrigClass*>(v);
    // The counter advances only for points of the wanted trial, because && stops before seen++ on
    // the others.
    if (p && p->trial == trial && seen++ == k) return p;
  }
  return nullptr;
}

// The identifiers are rows written by the list when it was last filled, so they are valid only
// until the points change. A point that was never shown still has 0, and the first match wins.
MarkTrigClass* CMarkerData::findMarkPt4PtListID(int id) const {
  if (id < 0) return nullptr;
  for (void* v : m_arrMarkPts) {
    auto* p = static_cast<MarkTrigClass*>(v);
    if (p && p->listId == id) return p;
  }
  return nullptr;
}

// Appends the point, makes it current and returns its index, or -1 when memory runs out. The
// backup is not extended, so its count may then differ from the list's, and the delete methods
// leave it alone in that case.
int CMarkerData::addClassifyTrial(int trial, int channel, __int64 begin, __int64 end, double rate, double offset) {
  // Written as a negated comparison so that NaN also falls back to the stored rate.
  if (!(rate > 0)) {
    rate = m_dSampleRate;
  } else {
    const double change = rate - m_dSampleRate;
    if (m_arrMarkPts.GetSize() > 1 && (change > 1e-7 || change < -1e-7)) {
      CString text;
      text.Format("Sampling rate has been changed %f->%f", m_dSampleRate, rate);
      AfxMessageBox(text);
    }
    m_dSampleRate = rate;
  }
  // The stored rate can itself be 0, as in a new class; 1.0 keeps the divisions below finite.
  if (!(rate > 0)) rate = 1.0;
  auto* p = new (std::nothrow) MarkTrigClass;
  if (!p) return -1;
  p->trial = trial;
  p->channel = channel;
  p->ptBegin = begin;
  p->ptEnd = end;
  // The product is taken as a 64-bit integer first, as stored times always were.
  const auto ms = [](__int64 v) {
    return static_cast<double>(static_cast<__int64>(static_cast<unsigned long long>(v) * 1000ull));
  };
  // Samples become milliseconds counted from the synchronisation point: begin 500 at rate 1000
  // with offset 100 gives 500000 / 1000 - 100 = 400.
  p->timeBegin = ms(begin) / rate - offset;
  p->timeEnd = ms(end) / rate - offset;
  m_nCurrentPt = m_arrMarkPts.Add(p);
  return static_cast<int>(m_nCurrentPt);
}

// Pulls a current index that ran off the end back to the last point, or sets -1 when no point is
// left. With current index 4 of five points, a deletion leaves four and the index becomes 3.
__int64 CMarkerData::fixCurrentAfterDelete() {
  const INT_PTR n = m_arrMarkPts.GetSize();
  if (n == 0) {
    m_nCurrentPt = -1;
  } else if (m_nCurrentPt >= n) {
    m_nCurrentPt = n - 1;
  }
  return m_nCurrentPt;
}

// Deletes one point and returns the new current index; -1 as argument means the current point, and
// other indexes outside the list are clamped. An already empty list returns 0, while deleting the
// last remaining point returns -1.
__int64 CMarkerData::deleteMarker(__int64 index) {
  const INT_PTR n = m_arrMarkPts.GetSize();
  if (n == 0) return 0;
  __int64 i = index == -1 ? static_cast<int>(m_nCurrentPt) : index;
  if (i < 0) i = 0;
  if (i >= n) i = n - 1;
  // Equal counts are taken to mean that both lists match index by index. The test must come before
  // the removal, which changes one of the counts.
  const bool backupAlike = m_arrBkMarkPts.GetSize() == n;
  delete pointAt(static_cast<INT_PTR>(i));
  m_arrMarkPts.RemoveAt(static_cast<INT_PTR>(i));
  m_arrMarkPts.FreeExtra();
  if (backupAlike) {
    delete static_cast<MarkTrigClass*>(m_arrBkMarkPts.GetAt(static_cast<INT_PTR>(i)));
    m_arrBkMarkPts.RemoveAt(static_cast<INT_PTR>(i));
    m_arrBkMarkPts.FreeExtra();
  }
  return fixCurrentAfterDelete();
}

namespace {
// Frees and removes the non-null points whose begin sample lies in first..last.
void removeRange(CPtrArray& points, __int64 first, __int64 last) {
  // Compacts in place: keep never passes i, so no unread entry is overwritten. Begins 10, 20, 30
  // with range 15..25 leave 10 and 30. Null entries are kept.
  INT_PTR keep = 0;
  for (INT_PTR i = 0; i < points.GetSize(); ++i) {
    auto* p = static_cast<MarkTrigClass*>(points.GetAt(i));
    if (p && p->ptBegin >= first && p->ptBegin <= last) {
      delete p;
    } else {
      points.SetAt(keep++, p);
    }
  }
  // The tail holds only pointers already moved forward or freed, so it is cut off without
  // deleting.
  points.SetSize(keep);
  points.FreeExtra();
}
}  // namespace

__int64 CMarkerData::deleteMarker4TrgPtRng(__int64 first, __int64 last) {
  if (m_arrMarkPts.GetSize() == 0) return 0;
  // Compared before the first removal, since that changes the count. The backup is then filtered
  // by its own begin samples, not by the indexes removed from the list.
  const bool backupAlike = m_arrBkMarkPts.GetSize() == m_arrMarkPts.GetSize();
  removeRange(m_arrMarkPts, first, last);
  if (backupAlike) removeRange(m_arrBkMarkPts, first, last);
  return fixCurrentAfterDelete();
}

// Frees both lists, so no backup is left to reload afterwards. The current index is not changed.
int CMarkerData::cleanMarkedPts() {
  freePoints(m_arrMarkPts);
  freePoints(m_arrBkMarkPts);
  return 1;
}

int CMarkerData::setMarkPts2Bk() {
  // An empty list does not overwrite an existing backup, so points can still be reloaded after all
  // were deleted by range only if the backup was not filtered with them.
  if (m_arrMarkPts.GetSize() == 0) return 0;
  freePoints(m_arrBkMarkPts);
  return appendCopies(m_arrMarkPts, m_arrBkMarkPts) ? 1 : 0;
}

int CMarkerData::reloadBkMarkPts() {
  if (m_arrBkMarkPts.GetSize() == 0) {
    AfxMessageBox("No backup Trig/Mark/segment data to reload");
    return 0;
  }
  // The current points are dropped before copying. The backup keeps its own objects, so it can be
  // reloaded again.
  freePoints(m_arrMarkPts);
  return appendCopies(m_arrBkMarkPts, m_arrMarkPts) ? 1 : 0;
}

int CMarkerData::setCurrentTrig(int index) {
  m_nCurrentPt = -1;
  const INT_PTR n = m_arrMarkPts.GetSize();
  if (n == 0) return 0;
  // Here a negative index selects the first point; -1 does not mean the current one as it does in
  // getMarkPt. With five points, index 9 selects 4.
  m_nCurrentPt = index < 0 ? 0 : (index >= n ? n - 1 : index);
  return 1;
}

int CMarkerData::correctIndexE() {
  for (void* v : m_arrMarkPts) {
    auto* p = static_cast<MarkTrigClass*>(v);
    // Only an end before its begin is moved, to one sample after the begin; an equal end stays,
    // and timeEnd is not recalculated.
    if (p && p->ptEnd < p->ptBegin) p->ptEnd = p->ptBegin + 1;
  }
  return m_arrMarkPts.GetSize() > 0 ? 1 : 0;
}

int CMarkerData::getTrgPtsShft2Syn(__int64& min, __int64& max, __int64& mean) const {
  beginSpread(m_arrMarkPts, &MarkTrigClass::ptBegin, min, max, mean);
  return 0;
}

int CMarkerData::getTrgPtsShft2SynTims(double& min, double& max, double& mean) const {
  beginSpread(m_arrMarkPts, &MarkTrigClass::timeBegin, min, max, mean);
  return 0;
}

// Sums and divides in 64-bit integers, unlike getTrgPtsShft2Syn, which sums in double.
__int64 CMarkerData::getMeanTrgShft2Syn() const {
  __int64 sum = 0;
  __int64 n = 0;
  for (void* v : m_arrMarkPts) {
    auto* p = static_cast<MarkTrigClass*>(v);
    if (!p) continue;
    sum += p->ptBegin;
    ++n;
  }
  return n > 0 ? sum / n : 0;
}

// Builds the text and the statistics in one pass. Without entries it returns "None" with all
// results 0; pro adds the trigger value and threshold to the heading and the channel, end and
// previous value to each row.
CString CMarkerData::shiftReport(bool pro, double& minTime, double& maxTime, double& meanTime, __int64& minPt,
                                 __int64& maxPt, __int64& meanPt) const {
  minTime = maxTime = meanTime = 0;
  minPt = maxPt = meanPt = 0;
  CString text("None");
  if (m_arrMarkPts.GetSize() == 0) return text;
  text.Format("Name:%s comments:%s Others:%s \n", m_strName, m_strComments, m_strOthers);
  if (pro) {
    text.AppendFormat("Trl:%I64d MainClass:%d,SubType:%d Value:%I64d Threshold:%s \n", m_nTrialCount, m_nMainClass,
                      m_nSubType, m_nTrigValue, m_strThreshold);
  } else {
    text.AppendFormat("Trl:%I64d MainClass:%d,SubType:%d \n", m_nTrialCount, m_nMainClass, m_nSubType);
  }
  text += "Trial ID    Time to Synch Trigger (ms) Points to Sync Trigger\n";
  double sumTime = 0, sumPt = 0;
  __int64 n = 0;
  for (void* v : m_arrMarkPts) {
    auto* p = static_cast<MarkTrigClass*>(v);
    if (!p) continue;
    if (pro) {
      text.AppendFormat("Trl:%d Chnl:%d Time2SpBC:%f Time2SpE:%f Pt2SpBC:%I64d,Pt2SpE:%I64d VpreSp:%I64d \n", p->trial,
                        p->channel, p->timeBegin, p->timeEnd, p->ptBegin, p->ptEnd, p->preValue);
    } else {
      text.AppendFormat(" %d    %f   %I64d \n", p->trial, p->timeBegin, p->ptBegin);
    }
    if (n == 0 || p->timeBegin < minTime) minTime = p->timeBegin;
    if (n == 0 || p->timeBegin > maxTime) maxTime = p->timeBegin;
    if (n == 0 || p->ptBegin < minPt) minPt = p->ptBegin;
    if (n == 0 || p->ptBegin > maxPt) maxPt = p->ptBegin;
    sumTime += p->timeBegin;
    sumPt += static_cast<double>(p->ptBegin);
    ++n;
  }
  if (n > 0) {
    meanTime = sumTime / static_cast<double>(n);
    meanPt = static_cast<__int64>(sumPt / static_cast<double>(n));
  }
  return text;
}

CString CMarkerData::getTrgPtsShiftTimeInfoPro(double& minTime, double& maxTime, double& meanTime, __int64& minPt,
                                               __int64& maxPt, __int64& meanPt) const {
  return shiftReport(true, minTime, maxTime, meanTime, minPt, maxPt, meanPt);
}

CString CMarkerData::getTrgPtsShiftTimeInfoStd(double& minTime, double& maxTime, double& meanTime, __int64& minPt,
                                               __int64& maxPt, __int64& meanPt) const {
  return shiftReport(false, minTime, maxTime, meanTime, minPt, maxPt, meanPt);
}

// The complete class.

CMarkerDataqv::CMarkerDataqv() {
  // Runs after the base constructor's reset and so replaces its colour 0 and name "Non"; a later
  // reset brings those back. The colour is magenta.
  m_nColour = 0xFF00FF;
  m_strName = "Mark1";
}

CMarkerDataqv& CMarkerDataqv::operator=(const CMarkerDataqv& other) {
  // Without this test, self-assignment would free the very points it is about to copy.
  if (this == &other) return *this;
  cleanMarkedPts();
  m_nMainClass = other.m_nMainClass;
  m_nSubType = other.m_nSubType;
  m_nTrigValue = other.m_nTrigValue;
  m_nSourceValue = other.m_nSourceValue;
  m_nValueTolerance = other.m_nValueTolerance;
  m_nTrialCount = other.m_nTrialCount;
  m_strName = other.m_strName;
  m_strComments = other.m_strComments;
  m_nColour = other.m_nColour;
  m_strExtraText1 = other.m_strExtraText1;
  m_strExtraText2 = other.m_strExtraText2;
  m_strThreshold = other.m_strThreshold;
  m_strSourceName = other.m_strSourceName;
  m_bEditable = other.m_bEditable;
  m_bCreated = other.m_bCreated;
  m_nAuxIndex = other.m_nAuxIndex;
  m_dSampleRate = other.m_dSampleRate;
  m_nPreRangeCentre = other.m_nPreRangeCentre;
  m_nPreRangeDeviation = other.m_nPreRangeDeviation;
  m_nPostRangeCentre = other.m_nPostRangeCentre;
  m_nPostRangeWidth = other.m_nPostRangeWidth;
  m_nCurrentPt = other.m_nCurrentPt;
  // The other text, the AI fields and the sort key stay this class's own. A copy that runs out
  // of memory stops where it is.
  if (!appendCopies(other.m_arrMarkPts, m_arrMarkPts)) return *this;
  for (int i = 0; i < 4; ++i) m_nExtraValue[i] = other.m_nExtraValue[i];
  appendCopies(other.m_arrBkMarkPts, m_arrBkMarkPts);
  return *this;
}

namespace {
// Any kind outside 1 to 3 reads match value 0, which keeps the index inside the array.
double matchOf(const MarkTrigClass* p, int kind) { return p->matchValue[kind >= 1 && kind <= 3 ? kind : 0]; }
}  // namespace

// Returns the count of all entries, including the first one that the range ignores, so a single
// point gives 1 with lo and hi both 0.
__int64 CMarkerDataqv::getAiPatternMatchRange(int kind, double& lo, double& hi) const {
  lo = hi = 0;
  const INT_PTR n = m_arrMarkPts.GetSize();
  if (n == 0) return 0;
  // From the second point on, as findSmallMk: the first point is not considered.
  bool first = true;
  for (INT_PTR i = 1; i < n; ++i) {
    const MarkTrigClass* p = pointAt(i);
    if (!p) continue;
    // Kind 3 spans match values 3 and 0 together; the first point considered sets the range
    // from its value 0 alone.
    const double a = kind == 3 ? p->matchValue[0] : matchOf(p, kind);
    if (first) {
      lo = hi = a;
      first = false;
      continue;
    }
    // For kinds other than 3 both values are the same and the second pass changes nothing. For
    // kind 3, a range of 0.5 to 0.5 meeting values 0.4 and 0.9 becomes 0.4 to 0.9.
    for (double v : {kind == 3 ? p->matchValue[3] : a, a}) {
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  return n;
}

MarkTrigClass* CMarkerDataqv::findSmallMk(int kind, double limit) const {
  // From the second point on: the first point is never a candidate.
  MarkTrigClass* best = nullptr;
  for (INT_PTR i = 1; i < m_arrMarkPts.GetSize(); ++i) {
    auto* p = static_cast<MarkTrigClass*>(m_arrMarkPts.GetAt(i));
    if (!p) continue;
    const double value = matchOf(p, kind);
    // The limit itself is excluded, and among equal values the earliest point wins. Null means
    // that no candidate lies below the limit.
    if (value < limit && (!best || value < matchOf(best, kind))) best = p;
  }
  return best;
}

int CMarkerDataqv::sort(int key) {
  CQuickSortMkClTrg::sort(this, key);
  return 1;
}
