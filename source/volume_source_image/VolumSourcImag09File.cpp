// The image record "SAM3DDATA": the version 20180804 layout in both directions and the older
// layouts on reading.
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/SrcImagArchive.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <new>

namespace {

// Product of sizes read from a file; false when one is negative or the product overflows.
bool countOf(std::initializer_list<int64_t> sizes, uint64_t& count) {
  int64_t n = 1;
  for (int64_t s : sizes) {
    if (s < 0 || __builtin_mul_overflow(n, s, &n)) return false;
  }
  count = static_cast<uint64_t>(n);
  return true;
}

// The layout keeps a block's byte count in 32 bits: larger blocks cannot be stored.
constexpr uint64_t kMaxBlockDoubles = (uint64_t{1} << 32) / sizeof(double);

void skipBytes(CArchive& ar, size_t n) {
  BYTE buffer[512];
  while (n > 0) {
    const size_t part = std::min(n, sizeof(buffer));
    ar.ReadExact(buffer, part);
    n -= part;
  }
}

using srcimgarchive::transfer;

int64_t sampleCount(const CVolumSourcImag& image) {
  uint64_t n = 0;
  if (!countOf({image.sliceTotal, image.dimX, image.dimY, image.dimZ, image.ptsPerVoxel}, n)) return 0;
  return static_cast<int64_t>(n);
}

}  // namespace

int CVolumSourcImag09File::serializeSam3D(CArchive& ar) {
  if (ar.IsStoring()) {
    const int64_t samples = timeVoxelData != nullptr ? sampleCount(*this) : 0;
    if (static_cast<uint64_t>(samples) >= kMaxBlockDoubles ||
        (_00bkHasData() && bkData.size() >= kMaxBlockDoubles)) {
      AfxMessageBox(CString("The source image ") + samName + CString(" is too large to be stored (4 GB or more)!"));
      return 0;
    }
    ar << CString("SAM3DDATA") << kVersion;
    return serialize20180807(ar);
  }
  CString tag;
  ar >> tag;
  if (tag != "SAM3DDATA") {
    AfxMessageBox("Source Imaging File format error");
    return 0;
  }
  int version = 0;
  ar >> version;
  return readVersion(ar, version);
}

using Section = int (CVolumSourcImag09File::*)(CArchive&);

// Runs the sections in order, stopping at the first that fails.
int CVolumSourcImag09File::runSections(CArchive& ar, std::initializer_list<Section> sections) {
  for (Section section : sections) {
    if (!(this->*section)(ar)) return 0;
  }
  return 1;
}

int CVolumSourcImag09File::serialize20110412(CArchive& ar) {
  using C = CVolumSourcImag09File;
  return runSections(ar, {&C::_00serializeSamHdr_obsolete, &C::_01serializeSamVoxel, &C::_02serializePeaks_obsolete,
                          &C::_03serializeSamBackup_obsolete, &C::_04serializeOthers, &C::_05serializeOrigDataInfo,
                          &C::_06serializeShowParameters, &C::_07serializeCoordinates});
}

int CVolumSourcImag09File::serialize20130126(CArchive& ar) {
  using C = CVolumSourcImag09File;
  return runSections(ar, {&C::_01serializeSamVoxel, &C::_02serializePeaks_obsolete, &C::_03serializeSamBackup_obsolete,
                          &C::_04serializeOthers, &C::_05serializeOrigDataInfo, &C::_06serializeShowParameters,
                          &C::_07serializeCoordinates});
}

int CVolumSourcImag09File::serialize20131003(CArchive& ar) {
  return serialize20130126(ar) && _08serializeInfoNotes(ar) ? 1 : 0;
}

int CVolumSourcImag09File::serialize20140117(CArchive& ar) {
  using C = CVolumSourcImag09File;
  return runSections(ar, {&C::_01serializeSamVoxel, &C::_02serializePeaks, &C::_03serializeSamBackup_obsolete,
                          &C::_04serializeOthers, &C::_05serializeOrigDataInfo, &C::_06serializeShowParameters,
                          &C::_07serializeCoordinates, &C::_08serializeInfoNotes});
}

int CVolumSourcImag09File::serialize20180807(CArchive& ar) {
  using C = CVolumSourcImag09File;
  return runSections(ar, {&C::_01serializeSamVoxel, &C::_02serializePeaks, &C::_03serializeBkVlmSrcImg,
                          &C::_04serializeOthers, &C::_05serializeOrigDataInfo, &C::_06serializeShowParameters,
                          &C::_07serializeCoordinates, &C::_08serializeInfoNotes});
}

// The stored numbers 20130117 and 20180804 name the layouts of 20140117 and 20180807; those two
// numbers themselves were never written and are refused.
int CVolumSourcImag09File::readVersion(CArchive& ar, int version) {
  int result = 0;
  switch (version) {
    case 20110412: result = serialize20110412(ar); break;
    case 20130126: result = serialize20130126(ar); break;
    case 20131003: result = serialize20131003(ar); break;
    case 20130117: result = serialize20140117(ar); break;
    case kVersion: result = serialize20180807(ar); break;
    default:
      AfxMessageBox("CVolumSourcImag09File: Wrong file format!");
      return 0;
  }
  if (!result) return 0;
  // Display indexes from a file must stay inside the image's values; the count of values is
  // clamped in 64 bits, before any narrowing, whatever the file holds.
  const int values = static_cast<int>(std::clamp<int64_t>(ptsPerVoxel, 1, 3));
  viewMode = std::clamp(viewMode, 0, values - 1);
  const int64_t lastComponent = std::max<int64_t>(ptsPerVoxel, 1) - 1;
  for (int& c : showComp) c = static_cast<int>(std::clamp<int64_t>(c, 0, lastComponent));
  return 1;
}

// 1176 bytes of an old header that no field takes anything from.
int CVolumSourcImag09File::_00serializeSamHdr_obsolete(CArchive& ar) {
  skipBytes(ar, 4 * 4 + 9 * 4 + 256 * 4 + 11 * 8 + 3 * 4);
  return 1;
}

int CVolumSourcImag09File::_01serializeSamVoxel(CArchive& ar) {
  if (ar.IsStoring()) {
    const int64_t count = sampleCount(*this);
    const int has = timeVoxelData != nullptr && count > 0 ? 1 : 0;
    ar << sliceTotal << sliceCurrent << dimZ << dimY << dimX << ptsPerVoxel << has;
    if (has) ar.Write(timeVoxelData, static_cast<size_t>(count) * sizeof(double));
    return 1;
  }
  delete[] timeVoxelData;
  timeVoxelData = nullptr;
  sliceData = nullptr;
  sliceTotal = sliceCurrent = dimX = dimY = dimZ = ptsPerVoxel = 0;
  int64_t slices = 0, current = 0, nz = 0, ny = 0, nx = 0, values = 0;
  int has = 0;
  ar >> slices >> current >> nz >> ny >> nx >> values >> has;
  sliceTotal = slices;
  sliceCurrent = current;
  dimZ = nz;
  dimY = ny;
  dimX = nx;
  ptsPerVoxel = values;
  uint64_t count = 0;
  const bool sizesOk = countOf({slices, nx, ny, nz, values}, count);
  if (has != 1 || (sizesOk && count == 0)) {
    if (!sizesOk) {
      sliceTotal = dimX = dimY = dimZ = ptsPerVoxel = 0;
    }
    sliceCurrent = 0;
    return 1;
  }
  // Sizes from the file: refuse a block that cannot be in the bytes left before allocating it.
  if (!sizesOk || count >= kMaxBlockDoubles || !ar.CanHold(count, sizeof(double))) {
    sliceTotal = sliceCurrent = dimX = dimY = dimZ = ptsPerVoxel = 0;
    AfxMessageBox("Source image sizes do not fit the file!");
    return 0;
  }
  double* block = new (std::nothrow) double[static_cast<size_t>(count)];
  if (block == nullptr) {
    sliceTotal = sliceCurrent = dimX = dimY = dimZ = ptsPerVoxel = 0;
    AfxMessageBox("Not enough memory?!");
    return 0;
  }
  try {
    ar.ReadExact(block, static_cast<size_t>(count) * sizeof(double));
  } catch (...) {
    delete[] block;
    sliceTotal = sliceCurrent = dimX = dimY = dimZ = ptsPerVoxel = 0;
    throw;
  }
  timeVoxelData = block;
  // The current slice indexes the block: keep it inside.
  sliceCurrent = std::clamp<int64_t>(sliceCurrent, 0, sliceTotal - 1);
  pointSliceDataAtCurrent();
  return 1;
}

int CVolumSourcImag09File::_02serializePeaks(CArchive& ar) { return peaks.serialize(ar); }

// 380 bytes of an old peak block, dropped: the peak package stays empty.
int CVolumSourcImag09File::_02serializePeaks_obsolete(CArchive& ar) {
  skipBytes(ar, 12 * (4 + 3 * 8) + 3 * 8 + 3 * 4 + 8);
  return 1;
}

int CVolumSourcImag09File::_03serializeBkVlmSrcImg(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << bkSliceTotal << bkDimX << bkDimY << bkDimZ << bkPtsPerVoxel << bkStepX << bkStepY << bkStepZ;
    if (!bkOriginSphere.serialize(ar) || !bkFiducials.serialize(ar)) return 0;
    const int has = _00bkHasData();
    ar << has;
    if (has) ar.Write(bkData.data(), bkData.size() * sizeof(double));
    return 1;
  }
  bkData.clear();
  bkSliceTotal = bkDimX = bkDimY = bkDimZ = bkPtsPerVoxel = 0;
  bkStepX = bkStepY = bkStepZ = 1.0;
  int64_t slices = 0, nx = 0, ny = 0, nz = 0, values = 0;
  ar >> slices >> nx >> ny >> nz >> values >> bkStepX >> bkStepY >> bkStepZ;
  bkSliceTotal = slices;
  bkDimX = nx;
  bkDimY = ny;
  bkDimZ = nz;
  bkPtsPerVoxel = values;
  if (!bkOriginSphere.serialize(ar) || !bkFiducials.serialize(ar)) return 0;
  int has = 0;
  ar >> has;
  if (has != 1) return 1;
  // A backup flagged present with a size below 1 has no samples in the record: nothing follows.
  if (std::min({slices, nx, ny, nz, values}) < 1) {
    AfxMessageBox("open backup data size  <0???");
    return 1;
  }
  uint64_t count = 0;
  if (!countOf({slices, nx, ny, nz, values}, count) || count >= kMaxBlockDoubles ||
      !ar.CanHold(count, sizeof(double))) {
    bkSliceTotal = bkDimX = bkDimY = bkDimZ = bkPtsPerVoxel = 0;
    AfxMessageBox("Source image backup sizes do not fit the file!");
    return 0;
  }
  std::vector<double> block(static_cast<size_t>(count));
  ar.ReadExact(block.data(), block.size() * sizeof(double));
  bkData = std::move(block);
  return 1;
}

// Old backups are read into the image's own backup (they were once sent to a side file).
int CVolumSourcImag09File::_03serializeSamBackup_obsolete(CArchive& ar) {
  // The record says what backup the image has: none, or the one it carries.
  _00bkCleanData();
  int has = 0;
  ar >> has;
  if (has == 0) return 1;
  CString name;
  int64_t counts[5] = {};
  int64_t spare = 0;
  CFiducialqv fiducials;
  ar >> name;
  for (int64_t& c : counts) ar >> c;
  ar >> spare;
  if (!fiducials.serialize(ar)) return 0;
  uint64_t count = 0;
  if (!countOf({counts[0], counts[1], counts[2], counts[3], counts[4]}, count) || count >= kMaxBlockDoubles ||
      !ar.CanHold(count, sizeof(double))) {
    AfxMessageBox("Source image backup sizes do not fit the file!");
    return 0;
  }
  std::vector<double> block(static_cast<size_t>(count));
  if (count > 0) ar.ReadExact(block.data(), block.size() * sizeof(double));
  // The five counts of the old descriptor are those of the image it was taken from: slices,
  // then X, Y, Z and values as the image's own backup keeps them.
  bkSliceTotal = counts[0];
  bkDimX = counts[1];
  bkDimY = counts[2];
  bkDimZ = counts[3];
  bkPtsPerVoxel = counts[4];
  bkData = std::move(block);
  bkFiducials = fiducials;
  return 1;
}

int CVolumSourcImag09File::_04serializeOthers(CArchive& ar) {
  int sectionVersion = 2;
  transfer(ar, sectionVersion, meanHalfExtent, samName, nmlNegScale, nmlPosScale, nmlRangeDone);
  return 1;
}

int CVolumSourcImag09File::_05serializeOrigDataInfo(CArchive& ar) {
  transfer(ar, valueKind, origDataCount, srcMoments);
  for (int i = 0; i < 3; ++i)
    transfer(ar, ctlPoints[i], actPoints[i], ctlLatencyMs[i], actLatencyMs[i], actFreqHz[i], ctlFreqHz[i]);
  if (ar.IsStoring()) {
    ar << static_cast<int64_t>(freqBands.size());
    for (const auto& band : freqBands) {
      ar << (band ? 1 : 0);
      if (band) ar << band->low << band->high << band->width;
    }
    return 1;
  }
  freqBands.clear();
  int64_t count = 0;
  ar >> count;
  // Every entry takes at least its presence flag.
  if (count < 0 || !ar.CanHold(static_cast<ULONGLONG>(count), sizeof(int))) {
    AfxMessageBox("Source image band count does not fit the file!");
    return 0;
  }
  for (int64_t i = 0; i < count; ++i) {
    int present = 0;
    ar >> present;
    if (present != 1) continue;
    auto band = std::make_unique<CSrcFreqBand>();
    ar >> band->low >> band->high >> band->width;
    freqBands.push_back(std::move(band));
  }
  return 1;
}

int CVolumSourcImag09File::_06serializeShowParameters(CArchive& ar) {
  transfer(ar, viewMode);
  for (int i = 0; i < 3; ++i)
    transfer(ar, showComp[i], compMax[i], compMin[i], cutPos[i], cutNeg[i], showLow[i], showHigh[i],
             colorScaleRatio[i], absThreshold[i]);
  transfer(ar, shown, colorMode, colorOne, colorSuppressive, colorActive, showDataID);
  transfer(ar, mousePtVoxel[0], mousePtVoxel[1], mousePtVoxel[2]);
  transfer(ar, dispSpareA, showFiducialPt, hideSelectRegion, dispSpareB, showDataID);
  return 1;
}

int CVolumSourcImag09File::_07serializeCoordinates(CArchive& ar) {
  for (int i = 0; i < 3; ++i) transfer(ar, rangeX[i], rangeY[i], rangeZ[i]);
  transfer(ar, stepX, stepY, stepZ);
  return fidMegSns.serialize(ar) && fidMriVoxel.serialize(ar) && fidSamWork.serialize(ar) &&
                 originSphere.serialize(ar) && rotationSphere.serialize(ar)
             ? 1
             : 0;
}

int CVolumSourcImag09File::_08serializeInfoNotes(CArchive& ar) {
  transfer(ar, notes, notesExtra, mriName, clinicalNotes, analysisNotes, acquisitionNotes);
  return 1;
}
