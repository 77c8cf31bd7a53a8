/*
 * Writes voxel results into the flat value array of a volume image, either overwriting them or
 * merging them with what is stored. Each store obtains its target from record, which checks the
 * range, so a refused call changes nothing. The merging store goes through a member pointer that
 * accumulateSelect sets from the accumulation type, so that selection has to come before storing.
 */
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmVoxelProduceStore.h"

#include "source/volume_source_image/VolumSourcImag.h"

#include <cmath>

double* CSpctmVoxelProduceStore::record(int64_t index, CVolumSourcImagqv* image, int64_t n) {
  if (image == nullptr || image->getTimeVoxelPt() == nullptr || index < 0 || n < 1) return nullptr;
  const int64_t P = image->getDataPts4Voxel();
  const int64_t total = image->getSizeWHD() * P * image->getTimeSliceTotal();
  // The run must stay inside one voxel's P values. With P = 18 and n = 18, index 36 passes, but
  // index 20 fails because 2 + 18 exceeds 18. P is tested first, as the remainder needs a non-zero
  // divisor.
  if (P < 1 || index % P + n > P || index + n > total) return nullptr;
  return image->getTimeVoxelPt() + index;
}

int CSpctmVoxelProduceStore::srcImgSetRaw(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values) {
  double* r = values != nullptr ? record(index, image, n) : nullptr;
  if (r == nullptr) return 0;
  for (int64_t k = 0; k < n; ++k) r[k] = values[k];
  return 1;
}

int CSpctmVoxelProduceStoreqv::accumulateSelect() {
  if (m_nAcumType == 0) {
    m_pfnStorBestAcm = &CSpctmVoxelProduceStoreqv::srcImgStorBestAcmRaw;
    m_strAcumInfo = CString("Best Crl Gof Gov nmlCrl nmlGof nmlCov Mmt FrqID Phase, Acum 9 Item (Raw) \n");
    return 1;
  }
  if (m_nAcumType == 1) {
    m_pfnStorBestAcm = &CSpctmVoxelProduceStoreqv::srcImgStorBestAcmAbs;
    m_strAcumInfo = CString("Best Crl Gof Gov nmlCrl nmlGof nmlCov Mmt FrqID Phase, Acum 9 Item (Abs) \n");
    return 1;
  }
  // An unknown type leaves the earlier store and text in place.
  return 0;
}

int CSpctmVoxelProduceStoreqv::srcImgStorBestAcm(int64_t index, CVolumSourcImagqv* image, int64_t n, int64_t best,
                                                 const double* values) {
  return (this->*m_pfnStorBestAcm)(index, image, n, best, values);
}

int CSpctmVoxelProduceStoreqv::srcImgStorBestAcmRaw(int64_t index, CVolumSourcImagqv* image, int64_t n,
                                                    int64_t best, const double* values) {
  // A best of 0 accumulates all n values, and a best of n accumulates none.
  double* r = values != nullptr && best >= 0 && best <= n ? record(index, image, n) : nullptr;
  if (r == nullptr) return 0;
  for (int64_t k = 0; k < best; ++k)
    if (values[k] > r[k]) r[k] = values[k];
  // Storing the same values twice leaves the bests alone but counts them twice in these sums.
  for (int64_t k = best; k < n; ++k) r[k] += values[k];
  return 1;
}

int CSpctmVoxelProduceStoreqv::srcImgStorBestAcmAbs(int64_t index, CVolumSourcImagqv* image, int64_t n,
                                                    int64_t best, const double* values) {
  double* r = values != nullptr && best >= 0 && best <= n ? record(index, image, n) : nullptr;
  if (r == nullptr) return 0;
  for (int64_t k = 0; k < best; ++k)
    if (std::fabs(values[k]) > std::fabs(r[k])) r[k] = values[k];
  for (int64_t k = best; k < n; ++k) r[k] += std::fabs(values[k]);
  return 1;
}
