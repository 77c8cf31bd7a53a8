// The group of waveform coherence datasets: the list, its extremes, the average and summary of
// all datasets, display support and the archive "GROUPCXCDATAFACE".
#include "analysis/channel_coherence/GroupMeegCxcFace.h"

#include "outside/matrix/Matrix2D.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <memory>
#include <new>

// Holds an ordered list of coherence datasets that it owns, and combines, shows and archives them.
// Most entry points reach a dataset through strictAt, which gives null outside the list, or
// through clamped, which moves the position inside it. They share currentPosition, which appending
// a dataset does not move and emptying the list sets to -1. averageAll and summaryAll both run
// combineAll, which sizes its results by the largest extents and appends them to the same list.
// Loading checks the tag and version before the present list is replaced.
CGroupMeegCxcFace::CGroupMeegCxcFace() : packageName("SnsCohFace"), remark("Unknown") {}

CGroupMeegCxcFace::~CGroupMeegCxcFace() { cleanSnsCohPkg(); }

// The list must not be empty: the upper bound would be -1, below the lower bound, which std::clamp
// does not allow. Callers test for an empty list first.
int CGroupMeegCxcFace::clamped(int position) const {
  return std::clamp(position, 0, static_cast<int>(datasets.size()) - 1);
}

// The bounds are tested after -1 has been replaced, because currentPosition may itself be -1 or
// lie past the end. The result is then null.
CSnsCohDataqv* CGroupMeegCxcFace::strictAt(int position) const {
  if (position == -1) position = currentPosition;
  if (position < 0 || position >= static_cast<int>(datasets.size())) return nullptr;
  return datasets[static_cast<size_t>(position)];
}

// Here -1 is not read as the current position but clamped to 0. With 3 datasets, 7 gives 2.
int CGroupMeegCxcFace::getCohDatasetListID(int position) const { return datasets.empty() ? -1 : clamped(position); }

// An empty list also resets the position to 0, whereas setCurntCohDataSetID leaves it untouched.
int CGroupMeegCxcFace::setCurrentCohDataset(int position) {
  if (datasets.empty()) {
    currentPosition = 0;
    return 0;
  }
  currentPosition = clamped(position);
  return 1;
}

// Returns the position taken, so 0 can mean either the first dataset or an empty list.
int CGroupMeegCxcFace::setCurntCohDataSetID(int position) {
  if (datasets.empty()) return 0;
  currentPosition = clamped(position);
  return currentPosition;
}

int CGroupMeegCxcFace::setCohData(CSnsCohDataqv* data, int position) {
  if (position == -1) position = currentPosition;
  const int n = static_cast<int>(datasets.size());
  // A position equal to the size is allowed, since inserting there appends. With 3 datasets, 8
  // becomes 3, and a current position of -1 becomes 0.
  const int at = position < 0 ? 0 : std::min(position, n);
  datasets.insert(datasets.begin() + at, data);
  return 1;
}

CSnsCohDataqv* CGroupMeegCxcFace::getCoherenceData(int position) const { return strictAt(position); }

// Clamping lets this find the first dataset while currentPosition is still -1, where
// getCoherenceData(-1) gives null.
CSnsCohDataqv* CGroupMeegCxcFace::getTrlCohDataAny() const {
  if (datasets.empty()) return nullptr;
  return datasets[static_cast<size_t>(clamped(currentPosition))];
}

int CGroupMeegCxcFace::deleteCohDataset(int position) {
  if (datasets.empty()) return 0;
  if (position == -1) position = currentPosition;
  // A position past the end deletes the last dataset: with 3 datasets, 9 becomes 2.
  // currentPosition is not changed by the deletion.
  const size_t at = static_cast<size_t>(clamped(position));
  delete datasets[at];
  datasets.erase(datasets.begin() + static_cast<long>(at));
  return 1;
}

int CGroupMeegCxcFace::checkInitSnsCohPkg(int channels, INT64 times, bool clear) {
  if (channels <= 1 || times <= 0) return 0;
  // The pointer owns the dataset until it is appended, so a failed sizing frees it and leaves the
  // list as it was.
  std::unique_ptr<CSnsCohDataqv> d(new (std::nothrow) CSnsCohDataqv);
  if (!d) return 0;
  // The number is the list size before appending, so the first dataset in an empty list is
  // CxcData0. A name can recur after deletions.
  d->name.Format("CxcData%d", static_cast<int>(datasets.size()));
  if (!d->checkInitSnsCohData(channels, channels, times, clear)) return 0;
  datasets.push_back(d.release());
  return 1;
}

int CGroupMeegCxcFace::cleanSnsCohPkg() {
  for (CSnsCohDataqv* d : datasets) delete d;
  datasets.clear();
  currentPosition = -1;
  return 1;
}

INT64 CGroupMeegCxcFace::getTimeSliceMax() const {
  INT64 v = 0;
  bool first = true;
  for (const CSnsCohDataqv* d : datasets) {
    if (!d) continue;
    v = first ? d->timeTotal : std::max(v, d->timeTotal);
    first = false;
  }
  return v;
}

// The first dataset supplies the starting value, because a start of 0 would win against every
// positive length. An empty list gives 0.
INT64 CGroupMeegCxcFace::getTimeSliceMin() const {
  INT64 v = 0;
  bool first = true;
  for (const CSnsCohDataqv* d : datasets) {
    if (!d) continue;
    v = first ? d->timeTotal : std::min(v, d->timeTotal);
    first = false;
  }
  return v;
}

// Rows and columns are maximised separately: datasets of 3 x 5 and 4 x 2 give 4 x 5, a size
// neither has. Returns how many datasets were counted, and a count of 0 marks the first one.
INT64 CGroupMeegCxcFace::getCxcSizeMax(INT64& rows, INT64& columns) const {
  rows = columns = 0;
  INT64 n = 0;
  for (const CSnsCohDataqv* d : datasets) {
    if (!d) continue;
    rows = n ? std::max(rows, d->rowTotal) : d->rowTotal;
    columns = n ? std::max(columns, d->columnTotal) : d->columnTotal;
    ++n;
  }
  return n;
}

INT64 CGroupMeegCxcFace::getCxcSizeMin(INT64& rows, INT64& columns) const {
  rows = columns = 0;
  INT64 n = 0;
  for (const CSnsCohDataqv* d : datasets) {
    if (!d) continue;
    rows = n ? std::min(rows, d->rowTotal) : d->rowTotal;
    columns = n ? std::min(columns, d->columnTotal) : d->columnTotal;
    ++n;
  }
  return n;
}

// -------------------------------------------------------------------------------------------
// Processing

INT64 CGroupMeegCxcFace02Prcs::getCohTimSlcMax() const {
  const CSnsCohDataqv* d = getTrlCohDataAny();
  return d ? d->windowPoints : 1;
}

int CGroupMeegCxcFace02Prcs::getSnsCohRange(int position, double& minimum, double& maximum, bool selectionOnly,
                                            int withoutDiagonal) {
  minimum = maximum = 0.0;
  CSnsCohDataqv* d = strictAt(position);
  if (!d) return 0;
  return d->getSnsCohRange(minimum, maximum, selectionOnly, d->selectStart, d->selectEnd, withoutDiagonal);
}

int CGroupMeegCxcFace02Prcs::checkSelect4Class(INT64 first, INT64 last, int position) const {
  const CSnsCohDataqv* d = strictAt(position);
  return d && d->checkSelect(first, last) ? 1 : 0;
}

int CGroupMeegCxcFace02Prcs::accumulateTrlCoh(CSnsCohDataqv* data) {
  if (!data || data->timeTotal <= 1) return 0;
  return data->accumulateTime1();
}

int CGroupMeegCxcFace02Prcs::averageAll() { return combineAll(false); }

int CGroupMeegCxcFace02Prcs::summaryAll() { return combineAll(true); }

// Works in four passes: add up the values of each cell, divide by the contributions, copy the
// channel labels, then append. The results stay in local owners until the end, so an earlier
// return leaves the list unchanged.
int CGroupMeegCxcFace02Prcs::combineAll(bool summary) {
  if (datasets.empty()) return 0;
  INT64 T = 0, R = 0, C = 0;
  getCxcSizeMax(R, C);
  T = getTimeSliceMax();
  if (R * C <= 0 || T <= 0) return 0;
  const CSnsCohDataqv* templ = getTrlCohDataAny();
  if (!templ) return 0;
  // A summary fills out[0], out[1] and out[2] with minimum, mean and maximum; an average makes
  // only out[0].
  const int made = summary ? 3 : 1;
  std::unique_ptr<CSnsCohDataqv> out[3];
  for (int k = 0; k < made; ++k) {
    out[k].reset(new (std::nothrow) CSnsCohDataqv);
    if (!out[k] || !out[k]->checkInitSnsCohData(R, C, T, true)) return 0;
  }
  CSnsCohDataqv* mean = summary ? out[1].get() : out[0].get();
  // Each dataset covers a run of leading slices of a cell. Every slice is divided by the
  // datasets that reached it, and its minimum and maximum start from the first of them:
  // dividing by all datasets, and starting at 0, would give wrong means and extremes where
  // smaller datasets do not reach.
  const size_t cells = static_cast<size_t>(R * C);
  std::vector<INT64> covered, lengths;
  try {
    covered.assign(cells, 0);
    // Each dataset adds at most one run per cell, so this capacity covers every push_back below,
    // and no allocation can fail outside the try block.
    lengths.reserve(cells * datasets.size());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  int visited = 0;
  for (const CSnsCohDataqv* d : datasets) {
    if (!d) continue;
    ++visited;
    for (INT64 r = 0; d->matrices && r < std::min(d->rowTotal, R); ++r) {
      for (INT64 c = 0; c < std::min(d->columnTotal, C); ++c) {
        const CWavChnlChnlDataqv& cell = d->matrices[r][c];
        if (!cell.data) break;  // the rest of the row holds nothing either
        const INT64 n = std::min({d->timeTotal, T, cell.count});
        INT64& reached = covered[static_cast<size_t>(r * C + c)];
        double* sum = mean->matrices[r][c].data;
        for (INT64 t = 0; t < n; ++t) sum[t] += cell.data[t];
        if (summary) {
          double* lo = out[0]->matrices[r][c].data;
          double* hi = out[2]->matrices[r][c].data;
          for (INT64 t = 0; t < n; ++t) {
            const double v = cell.data[t];
            // With 3 slices reached and a run of 5, slices 0 to 2 are compared and slices 3 and 4
            // take the new value.
            lo[t] = t < reached ? std::min(lo[t], v) : v;
            hi[t] = t < reached ? std::max(hi[t], v) : v;
          }
        }
        // Raised only after the loop above, which needs the extent reached by the earlier
        // datasets.
        reached = std::max(reached, n);
        // Packs the cell index above the run length, so that sorting groups runs by cell and
        // orders them by length. With C = 4, row 1 and column 2 give cell 6, which the next pass
        // turns back into 6 / 4 = 1 and 6 % 4 = 2.
        lengths.push_back(static_cast<INT64>(r * C + c) << 32 | n);
      }
    }
  }
  // Contributions per slice of each cell: how many runs are longer than the slice.
  std::sort(lengths.begin(), lengths.end());
  for (size_t i = 0; i < lengths.size();) {
    const INT64 cell = lengths[i] >> 32;
    size_t j = i;
    while (j < lengths.size() && (lengths[j] >> 32) == cell) ++j;
    double* sum = mean->matrices[cell / C][cell % C].data;
    // Marks the first run that still covers slice t, and only moves forward because the runs are
    // sorted. Runs of 3 and 5 give 2 contributions for slices 0 to 2, 1 for slices 3 and 4, and 0
    // after that, where the sum stays 0.
    size_t shorter = i;
    for (INT64 t = 0; t < T; ++t) {
      while (shorter < j && (lengths[shorter] & 0xFFFFFFFF) <= t) ++shorter;
      const INT64 contributions = static_cast<INT64>(j - shorter);
      if (contributions > 1) sum[t] /= static_cast<double>(contributions);
    }
    i = j;
  }
  for (int k = 0; k < made; ++k) {
    for (INT64 r = 0; templ->matrices && r < std::min(R, templ->rowTotal); ++r) {
      for (INT64 c = 0; c < std::min(C, templ->columnTotal); ++c) {
        // The labels come from the clamped current dataset, so cells beyond its rows or columns
        // get none copied from it.
        out[k]->matrices[r][c].rowChannel = templ->matrices[r][c].rowChannel;
        out[k]->matrices[r][c].colChannel = templ->matrices[r][c].colChannel;
      }
    }
  }
  if (summary) {
    out[0]->name.Format("Cxc%d Minimum", visited);
    out[1]->name.Format("Cxc%d Mean", visited);
    out[2]->name.Format("Cxc%d Max", visited);
  } else {
    out[0]->name.Format("Average%d Result", visited);
  }
  // Ownership passes to the list only here, after the pass over datasets has ended.
  for (int k = 0; k < made; ++k) datasets.push_back(out[k].release());
  return static_cast<int>(datasets.size());
}

// -------------------------------------------------------------------------------------------
// Display support

CMMatrix2Dqv* CGroupMeegCxcFace08Show::getSnsCohMtx4class(int) {
  const CSnsCohDataqv* d = strictAt(-1);
  if (!d) return nullptr;
  CMMatrix2Dqv* mats = nullptr;
  INT64 n = 0;
  return d->getData2MCohTimSnsSns(mats, n) ? mats : nullptr;
}

CString CGroupMeegCxcFace08Show::getCxcDataName4Id(int) const {
  const CSnsCohDataqv* d = strictAt(-1);
  return d ? d->name : CString("None");
}

int CGroupMeegCxcFace08Show::setShowAllCxc(int show) {
  for (CSnsCohDataqv* d : datasets)
    if (d) d->shown = show != 0;
  return static_cast<int>(datasets.size());
}

// -------------------------------------------------------------------------------------------
// Archive

int CGroupMeegCxcFace09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("GROUPCXCDATAFACE") << int(kVersion);
    const int written = serialize20180725(ar);
    if (written) ar.Flush();
    return written;
  }
  CString tag;
  ar >> tag;
  // Tag and version are checked before _01SerializeCohDataPA empties the list, so a file that
  // fails either check leaves the present datasets in place.
  if (tag != "GROUPCXCDATAFACE") {
    AfxMessageBox("Unknown Coherence file!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox("Group Cxc data format error!");
    return 0;
  }
  return serialize20180725(ar);
}

int CGroupMeegCxcFace09File::serialize20180725(CArchive& ar) {
  // The datasets come before the other fields in the archive, and a failure in them skips the
  // rest.
  return _01SerializeCohDataPA(ar) && _03SerializeOthers(ar) ? 1 : 0;
}

int CGroupMeegCxcFace09File::_01SerializeCohDataPA(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << currentPosition << static_cast<int>(datasets.size());
    for (CSnsCohDataqv* d : datasets)
      if (!snscoh::serializeFlagged(ar, d)) return 0;
    return 1;
  }
  cleanSnsCohPkg();
  int n = 0;
  ar >> currentPosition >> n;
  // Every entry takes at least its presence flag.
  if (n < 0 || !ar.CanHold(static_cast<ULONGLONG>(n), sizeof(int))) {
    AfxMessageBox("Group Cxc data format error!");
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    CSnsCohDataqv* d = nullptr;
    if (!snscoh::serializeFlagged(ar, d)) return 0;
    // Absent entries are dropped, so the list can be shorter than the stored count.
    if (d) datasets.push_back(d);
  }
  return 1;
}

int CGroupMeegCxcFace09File::_03SerializeOthers(CArchive& ar) {
  // The same statements serve storing and loading, so their order is the file layout and must not
  // change within this version.
  exchange(ar, reserved);
  exchange(ar, packageName);
  exchange(ar, remark);
  exchange(ar, packageShown);
  exchange(ar, operation);
  return 1;
}

int CGroupMeegCxcFaceqv::sumPkg(const CSnsCohDataqv& data, int position) {
  CSnsCohDataqv* d = strictAt(position);
  return d ? d->sumDatSetSns(data) : 0;
}

