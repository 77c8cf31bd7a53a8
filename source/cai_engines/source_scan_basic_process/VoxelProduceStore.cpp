// Raw, best/accumulated and radial voxel records, their statistics and their averaging.
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"

#include "outside/matrix/Matrix1D.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cmath>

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
  if (!inside(image, index, count)) return false;
  const int64_t p = image->getDataPts4Voxel();
  return p > 0 && index % p + count <= p;
}

}  // namespace

int CVoxelSdSkewKurt::reset() {
  m_nRsv0 = -1;
  m_nRsv1 = 0;
  m_runStats.clear();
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
  if (i < 0 || i > 2) return 0.0;
  const auto it = m_runStats.find(record);
  return it == m_runStats.end() ? 0.0 : statistic(it->second[static_cast<size_t>(i)]);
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

void CVoxelSdSkewKurt::push(int64_t record, int64_t n, const double* values, double* stats) {
  if (m_nSrcID < 0 || values == nullptr || stats == nullptr) return;
  auto& acc = m_runStats[record];
  m_lastRecord = record;
  for (int64_t i = 0; i < 3 && m_nSrcID + i < n; ++i) {
    acc[static_cast<size_t>(i)].Push(values[m_nSrcID + i]);
    if (acc[static_cast<size_t>(i)].NumDataValues() >= m_nStatSize) {
      stats[i] = statistic(acc[static_cast<size_t>(i)]);
      m_nRsv0 = -1;
      m_nRsv1 = 0;
      for (auto& a : acc) a.Clear();
    }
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
  if (divisors->getSize() < slices) return 0;
  for (int64_t s = 0; s < slices; ++s) {
    const int64_t first = voxel * image->getDataPts4Voxel() + s * sliceStride;
    if (!insideRecord(image, first, 3 * n)) return 0;
    const double d = (*divisors)[s];
    if (d == 0.0) continue;
    double* record = image->getTimeVoxelPt() + first;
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
  const bool stats = m_bCmpSrcSdSkewKurt.load(std::memory_order_relaxed) != 0;
  const int64_t covered = 2 * n + (stats ? 3 : 0);
  if (values == nullptr || n < 1 || !insideRecord(image, index, covered)) return 0;
  double* record = image->getTimeVoxelPt() + index;
  for (int64_t k = 0; k < n; ++k) {
    if (absolute ? std::fabs(values[k]) > std::fabs(record[k]) : values[k] > record[k]) record[k] = values[k];
  }
  for (int64_t k = 0; k < n; ++k) record[n + k] += absolute ? std::fabs(values[k]) : values[k];
  if (stats) m_sdSkewKurt.push(index, n, values, record + 2 * n);
  return static_cast<int>(covered);
}
