// Raw, best/accumulated and radial voxel records, their statistics and their averaging.
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"

#include "outside/matrix/Matrix1D.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

// Writes the values of one voxel and slice into an image record, with the sums and statistics that
// grow there. The store routines first check that the write fits, then update the best values at
// the front and the sums behind them. With the switch below on, the best/accumulate path also
// feeds the statistics object, which finds its accumulators by the record's offset and writes back
// only completed statistics. Sums stay undivided until a divide routine runs, so that step belongs
// once, after the last store.
std::atomic<int32_t> CVoxelProduceStore::m_bCmpSrcSdSkewKurt{0};

namespace {

int64_t sampleCount(const CVolumSourcImagqv& image) {
  return image.getTimeSliceTotal() * image.getSizeWHD() * image.getDataPts4Voxel();
}

bool inside(const CVolumSourcImagqv* image, int64_t first, int64_t count) {
  return image != nullptr && image->getTimeVoxelPt() != nullptr && first >= 0 && count >= 0 &&
         first + count <= sampleCount(*image);
}

// count values from index stay inside the one voxel record that index lies in.
bool insideRecord(const CVolumSourcImagqv* image, int64_t index, int64_t count) {
  // For records of 9 values, index 24 is position 6 of its record: 3 values fit, 4 would reach the
  // next voxel and are refused.
  if (!inside(image, index, count)) return false;
  const int64_t p = image->getDataPts4Voxel();
  return p > 0 && index % p + count <= p;
}

}  // namespace

struct CVoxelStatRecords::Impl {
  static constexpr int64_t kBlock = 64;  // slices of one column per block
  // While no statistic needs more than three values: the values an accumulator has taken since
  // it was cleared (at most two), pushed again when its moments are asked for.
  struct Raw {
    double v[3][2];
    uint8_t n[3];
    uint8_t present;
  };
  struct Full {
    CRunMeanSdSkwKts a[3];
    bool present;
  };
  // Column: the records of one slice position; block b holds its slices b * kBlock onwards (an
  // empty block is not made yet).
  template <class Entry>
  struct Columns {
    std::unordered_map<int64_t, std::vector<std::vector<Entry>>> columns;

    // Looks up without creating anything, so asking for a record that was never fed leaves the
    // storage unchanged.
    Entry* find(int64_t column, int64_t slice) {
      const auto it = columns.find(column);
      if (it == columns.end() || slice / kBlock >= static_cast<int64_t>(it->second.size())) return nullptr;
      std::vector<Entry>& block = it->second[static_cast<size_t>(slice / kBlock)];
      return block.empty() ? nullptr : block.data() + slice % kBlock;
    }
    Entry& get(int64_t column, int64_t slice) {
      auto& blocks = columns[column];
      const size_t b = static_cast<size_t>(slice / kBlock);
      if (b >= blocks.size()) blocks.resize(b + 1);
      // New entries are value-initialised, so their counts and present marks start at zero. Slice
      // 130 lies in block 2 at entry 2.
      if (blocks[b].empty()) blocks[b].resize(kBlock);
      return blocks[b][static_cast<size_t>(slice % kBlock)];
    }
  };

  int64_t stride = 0;
  bool moments = false;
  Columns<Raw> raw;
  Columns<Full> full;

  // With a stride of 900, record 2718 is column 18 of slice 3. The stride must not be 0 here.
  void place(int64_t record, int64_t& column, int64_t& slice) const {
    column = record % stride;
    slice = record / stride;
  }
  static CRunMeanSdSkwKts replay(const Raw& e, int i) {
    CRunMeanSdSkwKts a;
    for (int j = 0; j < std::min<int>(e.n[i], 2); ++j) a.Push(e.v[i][j]);
    return a;
  }
  // Every record as running moments, for statistics of more than three values.
  void toMoments() {
    for (const auto& [column, blocks] : raw.columns)
      for (size_t b = 0; b < blocks.size(); ++b) {
        if (blocks[b].empty()) continue;
        for (int64_t k = 0; k < kBlock; ++k) {
          const Raw& e = blocks[b][static_cast<size_t>(k)];
          // Entries that only share a block with a fed record are skipped, so find still reports
          // them as not present.
          if (!e.present) continue;
          Full& f = full.get(column, static_cast<int64_t>(b) * kBlock + k);
          f.present = true;
          for (int i = 0; i < 3; ++i) f.a[i] = replay(e, i);
        }
      }
    // The kept values now live on as moments. The change holds until clear, even if a later
    // statistic size is small again.
    raw.columns.clear();
    moments = true;
  }
};

CVoxelStatRecords::CVoxelStatRecords() : m(std::make_unique<Impl>()) {}
// Copies the accumulators themselves, so the two objects do not share later pushes.
CVoxelStatRecords::CVoxelStatRecords(const CVoxelStatRecords& other) : m(std::make_unique<Impl>(*other.m)) {}
CVoxelStatRecords& CVoxelStatRecords::operator=(const CVoxelStatRecords& other) {
  if (this != &other) *m = *other.m;
  return *this;
}
CVoxelStatRecords::~CVoxelStatRecords() = default;

// Also drops the stride and the moments mode, so the next image may have another layout.
void CVoxelStatRecords::clear() { *m = Impl(); }

unsigned CVoxelStatRecords::push(int64_t record, int64_t stride, int count, const double* x, int64_t size,
                                 CRunMeanSdSkwKts* full) {
  // Fixed by the first push after a clear: a stride that changed later would map a known record to
  // another entry and lose its accumulators. An unknown stride becomes 1, which puts every record
  // in column 0.
  if (m->stride == 0) m->stride = stride > 0 ? stride : 1;
  // Must come before the entry is looked up, since it moves the records from one container to the
  // other.
  if (!m->moments && size > 3 && count > 0) m->toMoments();
  int64_t column = 0, slice = 0;
  m->place(record, column, slice);
  unsigned due = 0;
  if (m->moments) {
    Impl::Full& f = m->full.get(column, slice);
    f.present = true;
    for (int i = 0; i < count; ++i) {
      CRunMeanSdSkwKts& a = f.a[i];
      a.Push(x[i]);
      // At or above size, not only equal, so a size lowered between calls completes with the next
      // value.
      if (a.NumDataValues() < size) continue;
      full[i] = a;
      due |= 1u << i;
      // Empties all three, not just the one completed. With size 3 and three values a call, the
      // third call completes accumulator 0 only; accumulators 1 and 2 then restart with that
      // call's values.
      for (CRunMeanSdSkwKts& c : f.a) c.Clear();
    }
    return due;
  }
  Impl::Raw& e = m->raw.get(column, slice);
  e.present = 1;
  for (int i = 0; i < count; ++i) {
    const int k = e.n[i];
    // In this mode size is at most 3, so k is 0 or 1 when a value is stored and stays inside the
    // two places kept. The value that completes the statistic is never stored.
    if (k + 1 < size) {
      e.v[i][k] = x[i];
      e.n[i] = static_cast<uint8_t>(k + 1);
      continue;
    }
    // The statistic is due: the kept values and x, pushed in their order.
    full[i] = Impl::replay(e, i);
    full[i].Push(x[i]);
    due |= 1u << i;
    e.n[0] = e.n[1] = e.n[2] = 0;
  }
  return due;
}

bool CVoxelStatRecords::find(int64_t record, int i, CRunMeanSdSkwKts& out) const {
  // A stride of 0 means nothing was pushed since the last clear, and place would divide by it.
  if (m->stride == 0 || record < 0 || i < 0 || i > 2) return false;
  int64_t column = 0, slice = 0;
  m->place(record, column, slice);
  if (m->moments) {
    const Impl::Full* f = m->full.find(column, slice);
    if (f == nullptr || !f->present) return false;
    out = f->a[i];
    return true;
  }
  const Impl::Raw* e = m->raw.find(column, slice);
  if (e == nullptr || !e->present) return false;
  out = Impl::replay(*e, i);
  return true;
}

int CVoxelSdSkewKurt::reset() {
  m_nRsv0 = -1;
  m_nRsv1 = 0;
  m_runStats.clear();
  // A record of -1 is refused by find, so the statistics read as 0 until the next push.
  m_lastRecord = -1;
  return 1;
}

double CVoxelSdSkewKurt::statistic(const CRunMeanSdSkwKts& s) const {
  switch (m_nStatType) {
    case kKurtosis:
      return s.Kurtosis();
    case kSkewness:
      return s.Skewness();
    case kStandardDeviation:
      return s.StandardDeviation();
    default:
      return 0.0;
  }
}

double CVoxelSdSkewKurt::getSdSkewKurtV(int64_t record, int i) const {
  CRunMeanSdSkwKts a;
  return m_runStats.find(record, i, a) ? statistic(a) : 0.0;
}

double CVoxelSdSkewKurt::getSdSkewKurtV(int i) const { return getSdSkewKurtV(m_lastRecord, i); }

CString CVoxelSdSkewKurt::getSdSkewKurtInfo() const {
  const char* form = "Unknow statistic for ID%d-%d with size of %d ";
  if (m_nStatType == kKurtosis) form = "Kurtosis for ID%d-%d with size of %d ";
  if (m_nStatType == kSkewness) form = "Skewness for ID%d-%d with size of %d ";
  if (m_nStatType == kStandardDeviation) form = "Standard deviation for ID%d-%d with size of %d ";
  CString text;
  text.Format(form, m_nSrcID, m_nSrcID + 3, static_cast<int>(m_nStatSize));
  return text;
}

void CVoxelSdSkewKurt::push(int64_t record, int64_t n, const double* values, double* stats, int64_t stride) {
  // Records are offsets into an image's samples, never negative.
  if (m_nSrcID < 0 || values == nullptr || stats == nullptr || record < 0) return;
  m_lastRecord = record;
  // With n = 5 and a source index of 3 only two values are fed. A count of 0 still marks the
  // record as present.
  const int count = static_cast<int>(std::clamp<int64_t>(n - m_nSrcID, 0, 3));
  CRunMeanSdSkwKts full[3];
  const unsigned due = m_runStats.push(record, stride, count, count > 0 ? values + m_nSrcID : values, m_nStatSize, full);
  // Positions whose statistic is not due keep the one written earlier.
  for (int i = 0; i < count; ++i)
    if (due & (1u << i)) stats[i] = statistic(full[i]);
  if (due != 0) {
    m_nRsv0 = -1;
    m_nRsv1 = 0;
  }
}

int CVoxelProduceStore::srcImgStorRaw(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values) {
  if (values == nullptr || n < 1 || !insideRecord(image, index, n)) return 0;
  double* record = image->getTimeVoxelPt() + index;
  for (int64_t k = 0; k < n; ++k) record[k] = values[k];
  return 1;
}

int CVoxelProduceStore::srcRadImgStor(int64_t index, CVolumSourcImagqv* image, int64_t n, double* values) {
  if (values == nullptr || n < 1 || !insideRecord(image, index, 3 * n)) return 0;
  double* record = image->getTimeVoxelPt() + index;
  for (int64_t k = 0; k < n; ++k) {
    // The best is taken before the loop below sets negative values to 0 in the caller's array.
    if (values[k] > record[k]) record[k] = values[k];
  }
  for (int64_t k = 0; k < n; ++k) {
    if (values[k] < 0.0) values[k] = 0.0;
    record[n + k] += std::fabs(values[k]);
    record[2 * n + k] += values[k];
  }
  return 1;
}

int CVoxelProduceStore::srcRadAcumDivid(CVolumSourcImagqv* image, int64_t voxel, int64_t sliceStride, int64_t n,
                                        const CMMatrix1Dqv* divisors) {
  if (image == nullptr || divisors == nullptr || n < 1 || voxel < 0) return 0;
  const int64_t slices = image->getTimeSliceTotal();
  // Checked before any division, so too few divisors leave the image untouched.
  if (divisors->getSize() < slices) return 0;
  for (int64_t s = 0; s < slices; ++s) {
    const int64_t first = voxel * image->getDataPts4Voxel() + s * sliceStride;
    if (!insideRecord(image, first, 3 * n)) return 0;
    const double d = (*divisors)[s];
    if (d == 0.0) continue;
    double* record = image->getTimeVoxelPt() + first;
    // Divides in place, so a second call would divide the sums again.
    for (int64_t k = n; k < 3 * n; ++k) record[k] /= d;
  }
  return 1;
}

int CVoxelProduceStore::srcRadAvrg(CVolumSourcImagqv* image, int64_t voxel, int64_t sliceStride, int64_t n,
                                   int64_t count) {
  if (image == nullptr || n < 1 || voxel < 0 || count < 1) return 0;
  for (int64_t s = 0; s < image->getTimeSliceTotal(); ++s) {
    const int64_t first = voxel * image->getDataPts4Voxel() + s * sliceStride;
    if (!insideRecord(image, first, 3 * n)) return 0;
    double* record = image->getTimeVoxelPt() + first;
    for (int64_t k = n; k < 3 * n; ++k) record[k] /= static_cast<double>(count);
  }
  return 1;
}

// Setting m_nAcumType alone does not change the routine in use; this call must follow it.
int CVoxelProduceStoreqv::accumulateSelect() {
  if (m_nAcumType == 0) {
    m_pfnStorBestAcm = &CVoxelProduceStoreqv::srcImgStorBestAcmRaw;
    m_strAcumInfo = CString("Best Crl Gof Gov; Acum raw Grl Gof Gov 01 \n");
    return 1;
  }
  if (m_nAcumType == 1) {
    m_pfnStorBestAcm = &CVoxelProduceStoreqv::srcImgStorBestAcmAbs;
    m_strAcumInfo = CString("Best Crl Gof Gov; Acum absolute Grl Gof Gov 02 \n");
    return 1;
  }
  return 0;
}

int CVoxelProduceStoreqv::srcImgStorBestAcm(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values) {
  return (this->*m_pfnStorBestAcm)(index, image, n, values);
}

int CVoxelProduceStoreqv::srcImgStorBestAcmRaw(int64_t index, CVolumSourcImagqv* image, int64_t n,
                                               const double* values) {
  return storBestAcm(index, image, n, values, false);
}

int CVoxelProduceStoreqv::srcImgStorBestAcmAbs(int64_t index, CVolumSourcImagqv* image, int64_t n,
                                               const double* values) {
  return storBestAcm(index, image, n, values, true);
}

int CVoxelProduceStoreqv::storBestAcm(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values,
                                      bool absolute) {
  // Read once into a local, so the size checked and the statistics written agree even if the
  // switch changes meanwhile.
  const bool stats = m_bCmpSrcSdSkewKurt.load(std::memory_order_relaxed) != 0;
  const int64_t covered = 2 * n + (stats ? 3 : 0);
  if (values == nullptr || n < 1 || !insideRecord(image, index, covered)) return 0;
  double* record = image->getTimeVoxelPt() + index;
  for (int64_t k = 0; k < n; ++k) {
    // The absolute form compares magnitudes but keeps the sign: -3 stays against 2 and gives way
    // to -4. In the raw form a zero-filled record keeps 0 when no value is positive.
    if (absolute ? std::fabs(values[k]) > std::fabs(record[k]) : values[k] > record[k]) record[k] = values[k];
  }
  for (int64_t k = 0; k < n; ++k) record[n + k] += absolute ? std::fabs(values[k]) : values[k];
  // The record's offset is the key of its accumulators, and the stride is one whole slice of
  // values. The statistics go right behind the sums, at 2n.
  if (stats) m_sdSkewKurt.push(index, n, values, record + 2 * n, image->getSizeWHD() * image->getDataPts4Voxel());
  return static_cast<int>(covered);
}
