// The series import: grouping, ordering, stacking and the conversion into volumes.
#include "readers/dicom/DicomSeries.h"

#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "readers/dicom/DicomCorrections.h"
#include "readers/dicom/DicomImageVolumes.h"
#include "readers/dicom/DicomNiftiHeader.h"
#include "readers/dicom/DicomParse.h"
#include "readers/dicom/DicomPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <numeric>
#include <set>
#include <system_error>

namespace {

// Turns parsed DICOM records into stacked NIfTI images and appends the volumes made from them to a
// list. Grouping marks each record it takes and orders its files, stacking loads them one by one
// into one buffer behind the first file's header, and conversion hands that image to the volume
// makers and slice corrections. The records are shared state: grouping sets convertedAlone, and
// stacking rewrites the first record's slice spacing and diffusion count, which later steps read.
// A second entry builds the series around one chosen file from its folder and stops at the stacked
// image.
constexpr float kEpsilon = 1.1920929e-7f;

std::string baseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Elements 1 to 3 hold the position and element 0 is not looked at; a NaN or infinite coordinate
// counts as no position.
bool hasPosition(const DicomFileHeader& r) {
  return std::isfinite(r.imagePositionPatient[1]) && std::isfinite(r.imagePositionPatient[2]) &&
         std::isfinite(r.imagePositionPatient[3]);
}

// The slice normal (row cosines x column cosines).
void sliceNormal(const DicomFileHeader& r, double n[3]) {
  const float* o = r.imageOrientation;
  n[0] = double(o[2]) * o[6] - double(o[3]) * o[5];
  n[1] = double(o[3]) * o[4] - double(o[1]) * o[6];
  n[2] = double(o[1]) * o[5] - double(o[2]) * o[4];
}

// An index outside the list gives a reference to a static empty string, so a record without a
// matching path can still be logged or passed on.
const std::string& pathOf(const std::vector<std::string>& files, int64_t i) {
  static const std::string none;
  return i >= 0 && i < int64_t(files.size()) ? files[size_t(i)] : none;
}

// The series number decides only when neither record has a UID. A record with a UID and one
// without never match, even if their numbers agree.
bool sameSeries(const DicomFileHeader& a, const DicomFileHeader& b) {
  if (a.seriesInstanceUid[0] && b.seriesInstanceUid[0])
    return std::strncmp(a.seriesInstanceUid, b.seriesInstanceUid, kDicomUidSize) == 0;
  if (a.seriesInstanceUid[0] || b.seriesInstanceUid[0]) return false;
  return a.seriesNumber == b.seriesNumber;
}

// Puts slice-major runs (every volume of slice 1, then of slice 2 ...) into volume-major order
// when each position repeats the same number of times.
void volumesOneAfterTheOther(std::vector<int64_t>& list, const std::vector<DicomFileHeader>& records) {
  // The run of files at the first position gives the repeat count. One repeat, a single position
  // for all files, or a count that does not divide evenly leaves the list as it is.
  const size_t count = list.size();
  size_t repeats = 1;
  while (repeats < count && dicomSamePosition(records[size_t(list[0])], records[size_t(list[repeats])])) ++repeats;
  if (repeats < 2 || repeats == count || count % repeats != 0) return;
  const size_t slices = count / repeats;
  // Every block must stay at one position before anything moves; a single mismatch keeps the whole
  // list unchanged.
  for (size_t s = 0; s < slices; ++s)
    for (size_t v = 1; v < repeats; ++v)
      if (!dicomSamePosition(records[size_t(list[s * repeats])], records[size_t(list[s * repeats + v])])) return;
  // With three positions and two repeats, A1 A2 B1 B2 C1 C2 becomes A1 B1 C1 A2 B2 C2: B2 goes
  // from index 1*2+1 = 3 to 1*3+1 = 4.
  std::vector<int64_t> ordered(count);
  for (size_t v = 0; v < repeats; ++v)
    for (size_t s = 0; s < slices; ++s) ordered[v * slices + s] = list[s * repeats + v];
  list.swap(ordered);
}

// Dimensions of 0 or 1 count as 1 and dim[0] is not consulted, so 16 bits at 256 x 256 x 20 give
// 2,621,440 bytes. A bitpix of 0 or less gives 0, which the stacking treats as a failed load.
int64_t imageBytes(const nifti_1_header& h) {
  if (h.bitpix <= 0) return 0;
  int64_t bytes = h.bitpix / 8;
  for (int i = 1; i <= 7; ++i)
    if (h.dim[i] > 1) bytes *= h.dim[i];
  return bytes;
}

// Number of trailing diffusion volumes with a b-value but no gradient (derived trace images).
int trailingDerivedDiffusion(const std::vector<int64_t>& slices, std::vector<DicomFileHeader>& records,
                             const DicomVolumeTable& table) {
  DicomFileHeader& first = records[size_t(slices[0])];
  int n = first.csa.numDti;
  const int count = int(slices.size());
  if (n <= 0 || (n < 3 && count < 3)) return 0;
  std::vector<DicomVolumeEntry> entries;
  // With fewer than three entries in the first record, the values are gathered from the files
  // instead: one from each file of a mosaic series, otherwise one from each file at the first
  // slice's position, so that each volume is counted once.
  if (n < 3) {
    for (int64_t i : slices) {
      const DicomFileHeader& r = records[size_t(i)];
      if (first.csa.mosaicSlices > 1 || dicomSamePosition(first, r))
        entries.push_back({r.csa.dtiV[0], r.csa.dtiV[1], r.csa.dtiV[2], r.csa.dtiV[3], 0, 0});
    }
    // This new count stays in the record even when the checks below return 0.
    first.csa.numDti = int(entries.size());
  } else {
    // The count from the record may exceed the table, so the copy is limited to the rows that
    // exist.
    n = std::min(n, kDicomVolumeRows);
    entries.assign(table.rows, table.rows + n);
  }
  if (entries.size() < 2 || first.manufacturer != 3) return 0;
  // With one b-value throughout, a missing gradient does not set the last volumes apart, so none
  // is counted as derived.
  bool varies = false;
  for (const DicomVolumeEntry& e : entries) varies = varies || e.bValue != entries[0].bValue;
  if (!varies) return 0;
  int trailing = 0;
  // Counts from the end and stops at the first volume with b = 0 or a real gradient. For b-values
  // 0, 1000, 1000, 1000 with a zero gradient only in the last, the result is 1 and numDti drops
  // from 4 to 3.
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    const bool noGradient =
        std::fabs(e->gradientX) <= kEpsilon && std::fabs(e->gradientY) <= kEpsilon && std::fabs(e->gradientZ) <= kEpsilon;
    if (e->bValue == 0 || !noGradient) break;
    ++trailing;
  }
  first.csa.numDti -= trailing;
  return trailing;
}

// Planar colour (all red, all green, all blue of a slice) into red-green-blue per voxel.
void interleaveRgb(std::vector<unsigned char>& buffer, const nifti_1_header& h) {
  const int64_t voxels = int64_t(h.dim[1]) * h.dim[2];
  if (voxels <= 0) return;
  const int64_t sliceBytes = voxels * 3;
  // Source and target overlap, so each slice is built in a scratch copy first. Two voxels stored
  // as R1 R2 G1 G2 B1 B2 become R1 G1 B1 R2 G2 B2; an incomplete slice at the end of the buffer is
  // left alone.
  std::vector<unsigned char> slice(static_cast<size_t>(sliceBytes));
  for (int64_t start = 0; start + sliceBytes <= int64_t(buffer.size()); start += sliceBytes) {
    unsigned char* s = buffer.data() + start;
    for (int64_t k = 0; k < voxels; ++k) {
      slice[size_t(3 * k)] = s[k];
      slice[size_t(3 * k + 1)] = s[voxels + k];
      slice[size_t(3 * k + 2)] = s[2 * voxels + k];
    }
    std::memcpy(s, slice.data(), size_t(sliceBytes));
  }
}

int volumeCount(const CFaceAnaDataqv* volumes) { return volumes ? volumes->getTotalVolumeItem() : 0; }

}  // namespace

void DicomImportLog::skipFile(const std::string& path, const std::string& why) {
  ++filesSkipped;
  lines.push_back(baseName(path) + ": " + (why.empty() ? std::string("not imported") : why));
}

// Adds all files of the series to the file count but writes a single line, so the number of lines
// can be smaller than filesSkipped.
void DicomImportLog::skipSeries(const std::string& firstPath, int files, const std::string& why) {
  ++seriesSkipped;
  filesSkipped += files;
  lines.push_back("series of " + baseName(firstPath) + " (" + std::to_string(files) +
                  (files == 1 ? " file): " : " files): ") + (why.empty() ? std::string("not imported") : why));
}

std::string DicomImportLog::message() const {
  if (lines.empty()) return {};
  std::string text = std::to_string(filesSkipped) + (filesSkipped == 1 ? " file was" : " files were") +
                     " not imported";
  if (seriesSkipped > 0)
    text += " (" + std::to_string(seriesSkipped) + (seriesSkipped == 1 ? " series)" : " series)");
  text += ":";
  // Limits the length of the message: with 35 lines the first 30 are shown, followed by "... and 5
  // more". The totals at the top still cover everything.
  constexpr size_t kShown = 30;
  for (size_t i = 0; i < lines.size() && i < kShown; ++i) text += "\n" + lines[i];
  if (lines.size() > kShown) text += "\n... and " + std::to_string(lines.size() - kShown) + " more";
  return text;
}

// One differing file is enough. The stacking then asks the loader for real values in every file,
// because a single header slope and intercept could not describe them all.
bool dicomScaleVaries(const std::vector<int64_t>& slices, const std::vector<DicomFileHeader>& records) {
  if (slices.size() < 2) return false;
  const DicomFileHeader& first = records[size_t(slices[0])];
  for (int64_t i : slices) {
    const DicomFileHeader& r = records[size_t(i)];
    if (std::fabs(r.rescaleSlope - first.rescaleSlope) > kEpsilon ||
        std::fabs(r.rescaleIntercept - first.rescaleIntercept) > kEpsilon)
      return true;
  }
  return false;
}

// A missing position matches nothing, not even the same record, so counting repeats in a series
// without positions gives 0.
bool dicomSamePosition(const DicomFileHeader& a, const DicomFileHeader& b) {
  if (!hasPosition(a) || !hasPosition(b)) return false;
  for (int k = 1; k <= 3; ++k)
    if (std::fabs(a.imagePositionPatient[k] - b.imagePositionPatient[k]) > kEpsilon) return false;
  return true;
}

float dicomSliceDistance(const DicomFileHeader& a, const DicomFileHeader& b) {
  // Without both positions the nominal slice spacing of the first argument stands in for the
  // distance, whatever the two slices are.
  if (!hasPosition(a) || !hasPosition(b)) return a.pixelSpacing[3];
  double d2 = 0;
  for (int k = 1; k <= 3; ++k) {
    const double d = double(a.imagePositionPatient[k]) - b.imagePositionPatient[k];
    d2 += d * d;
  }
  double d = std::sqrt(d2);
  // Under a tilted gantry the positions shift sideways as well, so the straight distance is
  // reduced to the part across the slices: 5 mm at 20 degrees gives about 4.70 mm.
  if (a.gantryTilt != 0) d *= std::cos(a.gantryTilt * M_PI / 180.0);
  return float(d);
}

bool isSameDicomSet(const DicomFileHeader& a, const DicomFileHeader& b, const DicomImportOptions& options) {
  if (!a.isValid || !b.isValid || !sameSeries(a, b)) return false;
  // These hold even with forceStackSameSeries, since the stack gives every file the same number of
  // bytes. Rescale values are not compared here; the stacking handles their differences by loading
  // reals.
  if (a.bitsAllocated != b.bitsAllocated || a.columns != b.columns || a.rows != b.rows ||
      a.numberOfFrames != b.numberOfFrames)
    return false;
  if (options.forceStackSameSeries) return true;
  if (std::fabs(a.dateTime - b.dateTime) > 0.0001) return false;
  if (a.echoTime != b.echoTime || a.echoNumber != b.echoNumber || a.coilNumber != b.coilNumber) return false;
  if (std::strncmp(a.protocolName, b.protocolName, kDicomTextSize) != 0) return false;
  for (int k = 1; k <= 6; ++k)
    if (std::fabs(a.imageOrientation[k] - b.imageOrientation[k]) > 0.0001) return false;
  return true;
}

std::vector<std::vector<int64_t>> groupDicomSeries(std::vector<DicomFileHeader>& records,
                                                   const std::vector<std::string>& files,
                                                   const DicomImportOptions& options, DicomImportLog* log) {
  std::vector<std::vector<int64_t>> series;
  const int64_t n = int64_t(records.size());
  for (int64_t j = 0; j < n; ++j) {
    DicomFileHeader& start = records[size_t(j)];
    if (start.convertedAlone || !start.isValid) continue;
    std::vector<int64_t> list;
    for (int64_t k = j; k < n; ++k) {
      DicomFileHeader& r = records[size_t(k)];
      // The starting record is accepted without comparison. All others are compared with it and
      // not with each other, so it alone defines the set.
      if (r.convertedAlone || (k != j && !isSameDicomSet(start, r, options))) continue;
      // Marked before the duplicate check, so a dropped copy cannot start a series of its own
      // later.
      r.convertedAlone = 1;
      list.push_back(k);
    }
    // A file selected twice: the same instance UID, or without one the same path.
    std::vector<int64_t> kept;
    std::set<std::string> seen;
    for (int64_t k : list) {
      const DicomFileHeader& r = records[size_t(k)];
      // The prefixes keep a UID from ever matching a path. Normalising makes "a/./b" and "a/b" the
      // same key.
      const std::string key = r.sopInstanceUid[0] ? std::string("uid:") + r.sopInstanceUid
                                                  : "path:" + std::filesystem::path(pathOf(files, k)).lexically_normal().string();
      if (!seen.insert(key).second) {
        if (log) log->skipFile(pathOf(files, k), "the same image was selected twice");
        continue;
      }
      kept.push_back(k);
    }
    // Along the slice normal when every slice has a position, else by instance number; equal
    // places keep instance (then file) order.
    bool positions = true;
    // One file without a position switches the whole series to instance numbers, because places
    // and numbers cannot be mixed in one order.
    for (int64_t k : kept) positions = positions && hasPosition(records[size_t(k)]);
    double normal[3];
    sliceNormal(start, normal);
    // A unit normal has absolute components adding up to at least 1, while a missing orientation
    // gives 0; 0.5 separates the two.
    const bool hasNormal = std::fabs(normal[0]) + std::fabs(normal[1]) + std::fabs(normal[2]) > 0.5;
    auto along = [&](int64_t k) {
      const float* p = records[size_t(k)].imagePositionPatient;
      return normal[0] * p[1] + normal[1] * p[2] + normal[2] * p[3];
    };
    // Places within 1e-4 along the normal count as equal and fall back to the instance number.
    // Repeated volumes therefore come out as runs at each position, the form that
    // volumesOneAfterTheOther expects.
    std::stable_sort(kept.begin(), kept.end(), [&](int64_t a, int64_t b) {
      const DicomFileHeader& ra = records[size_t(a)];
      const DicomFileHeader& rb = records[size_t(b)];
      if (positions && hasNormal) {
        const double pa = along(a), pb = along(b);
        if (std::fabs(pa - pb) > 1e-4) return pa < pb;
      }
      return ra.instanceNumber < rb.instanceNumber;
    });
    if (positions) volumesOneAfterTheOther(kept, records);
    if (!kept.empty()) series.push_back(std::move(kept));
  }
  return series;
}

int stackDicomSeries(const std::vector<int64_t>& slicesIn, std::vector<DicomFileHeader>& records,
                     const std::vector<std::string>& files, const DicomImportOptions& options,
                     const DicomVolumeTable& table, DicomSeriesImage& image, std::string* why,
                     const DicomImageLoader& loaderIn) {
  const DicomImageLoader loader = loaderIn ? loaderIn : DicomImageLoader(loadDicomImage);
  // Leaves no partial pixels or positions behind on failure; the header may already be filled.
  // Code 1 means a failure, -1 a series that the options leave out.
  auto fail = [&](int code, const std::string& text) {
    if (why) *why = text;
    image.buffer.clear();
    image.slicePositions.clear();
    return code;
  };
  if (slicesIn.empty()) return fail(1, "no file");
  for (int64_t i : slicesIn)
    if (i < 0 || i >= int64_t(records.size())) return fail(1, "no such file");
  // A working copy, since the list may be shortened or reordered below while the caller's stays as
  // it was. The record behind `first` is the caller's own and is changed.
  std::vector<int64_t> slices = slicesIn;
  DicomFileHeader& first = records[size_t(slices[0])];
  image = DicomSeriesImage();

  const bool scaleVaries = dicomScaleVaries(slices, records);
  if (options.ignoreDerivedAnd2D) {
    if (std::strlen(first.imageType) >= 7 && std::strstr(first.imageType, "DERIVED"))
      return fail(-1, "a derived image");
    if (slices.size() < 2 && first.numberOfFrames < 2) return fail(-1, "a single 2D image");
  }

  // A single slice whose data set gives no slice distance has none to keep: it takes its smaller
  // pixel spacing, so that the default of 1 mm never rescales the image when the volume is made
  // of cubic voxels.
  if (slices.size() == 1 && first.numberOfFrames <= 1 && !first.sliceDistanceGiven)
    first.pixelSpacing[3] = std::min(first.pixelSpacing[1], first.pixelSpacing[2]);

  nifti_1_header& h = image.header;
  std::string reason;
  // The first file's header becomes the template for the stack, and the later files are checked
  // against it.
  std::vector<unsigned char> one = loader(pathOf(files, slices[0]), h, first, scaleVaries, options.allowJpeg2000 != 0,
                                          options.losslessOption, &reason);
  const int64_t sliceBytes = imageBytes(h);
  if (one.empty() || sliceBytes <= 0 || int64_t(one.size()) < sliceBytes)
    return fail(1, baseName(pathOf(files, slices[0])) + ": " + (reason.empty() ? "cannot be read" : reason));

  int count = int(slices.size());
  if (count > 1) {
    // Each file already holds a volume, so the files become the 4th dimension, or the 5th when one
    // file holds several volumes.
    if (h.dim[3] > 1) {
      if (h.dim[4] > 1) {
        h.dim[5] = count;
        h.dim[0] = 5;
      } else {
        h.dim[4] = count;
        h.dim[0] = 4;
      }
    } else {
      // Distances from the first slice should grow; the first drop ends the stack. Distances 0, 5,
      // 10, 5 keep three files. A return to exactly 0 does not cut, so whole repeated volumes
      // stay.
      if (first.manufacturer == 1 && first.repetitionTime == 0) {
        float previous = 0;
        for (int i = 1; i < count; ++i) {
          const float d = dicomSliceDistance(first, records[size_t(slices[size_t(i)])]);
          if (d != 0 && d < previous) {
            count = i;
            slices.resize(size_t(count));
            break;
          }
          previous = d;
        }
      }
      int volumes = 0;
      // 60 files with 30 locations give 2 volumes. Otherwise the number of files at the first
      // position, the first included, is taken as the number of volumes.
      if (first.locationsInAcquisition >= 1 && count / first.locationsInAcquisition >= 2) {
        volumes = count / first.locationsInAcquisition;
      } else {
        for (int64_t i : slices) volumes += dicomSamePosition(first, records[size_t(i)]) ? 1 : 0;
      }
      // A split must come out even and leave at least two slices a volume. 61 files with 30
      // locations also give 2, but 61 is odd, so all become slices of one volume for now.
      if (volumes < 2 || count / volumes < 2 || count % volumes != 0) {
        h.dim[3] = count;
        volumes = 1;
      } else {
        h.dim[3] = count / volumes;
        h.dim[4] = volumes;
        h.dim[0] = 4;
      }
      if (h.dim[0] < 3) h.dim[0] = 3;
      auto rec = [&](int i) -> DicomFileHeader& { return records[size_t(slices[size_t(i)])]; };
      float d = count > 1 ? dicomSliceDistance(rec(0), rec(1)) : 0;
      // Only the gaps inside the first volume are compared, since the step from the last slice of
      // one volume to the first of the next is a jump back.
      const int perVolume = volumes > 1 ? h.dim[3] : count;
      bool varies = false;
      for (int i = 0; i + 1 < perVolume; ++i)
        if (std::fabs(dicomSliceDistance(rec(i), rec(i + 1)) - d) > 0.2f) varies = true;
      // Distances are measured from the first slice, not summed from gap to gap. They are kept for
      // one volume only, as the equidistant correction takes a single set of places.
      if (volumes <= 1 && varies) {
        image.slicePositions.resize(size_t(count));
        for (int i = 0; i < count; ++i) image.slicePositions[size_t(i)] = i == 0 ? 0.f : dicomSliceDistance(rec(0), rec(i));
      }
      // A zero first gap with other gaps present means the files run through all volumes of one
      // slice before the next slice. They are put into volume order, and the spacing is then
      // measured again between true neighbours.
      if (varies && d == 0 && (first.manufacturer == 2 || first.manufacturer == 3) && volumes > 1) {
        const int sliceCount = h.dim[3];
        std::vector<int64_t> ordered(slices.size());
        for (int i = 0; i < sliceCount; ++i)
          for (int j = 0; j < volumes; ++j) ordered[size_t(i + j * sliceCount)] = slices[size_t(i * volumes + j)];
        slices.swap(ordered);
        d = dicomSliceDistance(rec(0), rec(1));
      }
      // All compared files lie at one place, so each file becomes a one-slice volume of a 4D image
      // instead of a slice.
      if (d == 0 && !varies) {
        h.dim[4] = count;
        h.dim[3] = 1;
        h.dim[0] = 4;
      }
      // Must come before describeDicomInNifti, which is given this record. A zero distance leaves
      // the header's own spacing in place.
      first.pixelSpacing[3] = d;
      if (d > 0) h.pixdim[3] = d;
    }
  }

  // sliceBytes is the size of one file's image, which can be a whole volume. The product is formed
  // in size_t so that a large stack does not overflow an int.
  image.buffer.resize(size_t(sliceBytes) * size_t(count));
  std::memcpy(image.buffer.data(), one.data(), size_t(sliceBytes));
  for (int i = 1; i < count; ++i) {
    nifti_1_header other{};
    const int64_t k = slices[size_t(i)];
    reason.clear();
    // Each file fills a header of its own, so the template with its stacked dimensions is not
    // overwritten.
    std::vector<unsigned char> next = loader(pathOf(files, k), other, records[size_t(k)], scaleVaries,
                                             options.allowJpeg2000 != 0, options.losslessOption, &reason);
    const std::string name = baseName(pathOf(files, k));
    if (next.empty()) return fail(1, name + ": " + (reason.empty() ? "cannot be read" : reason));
    if (other.dim[1] != h.dim[1] || other.dim[2] != h.dim[2] || other.bitpix != h.bitpix ||
        imageBytes(other) != sliceBytes || int64_t(next.size()) < sliceBytes)
      return fail(1, name + ": its image size differs from the first file of the series");
    std::memcpy(image.buffer.data() + size_t(sliceBytes) * size_t(i), next.data(), size_t(sliceBytes));
  }
  // The header now describes the whole stack.
  if (h.dim[0] >= 4 && h.dim[3] <= 0) h.dim[3] = 1;

  if (h.dim[3] >= 2) {
    // The last slice of the first volume: index 29 for 60 files in volumes of 30, and 0 when a
    // single file holds all slices.
    const int last = std::min(count, int(h.dim[3])) - 1;
    int direction = describeDicomInNifti(first, records[size_t(slices[size_t(last)])], h);
    // A first protocol slice number above 1 forces the flip whatever direction was returned;
    // otherwise a negative direction does.
    if (first.csa.protocolSliceNumber1 > 1) {
      flipSlices(image.buffer, h);
      direction = 1;
    } else if (direction < 0) {
      flipSlices(image.buffer, h);
      direction = -direction;
    }
  }
  std::vector<int64_t> sortedSlices = slices;
  image.trailingDerivedVolumes = trailingDerivedDiffusion(sortedSlices, records, table);

  if (h.datatype == DT_UINT16 && !first.isSigned) {
    const size_t words = image.buffer.size() / 2;
    uint16_t largest = 0;
    for (size_t k = 0; k < words; ++k) {
      uint16_t v;
      std::memcpy(&v, image.buffer.data() + 2 * k, 2);
      largest = std::max(largest, v);
    }
    // Values below 32768 have the same bits in both types, so only the label changes: a maximum of
    // 4095 becomes signed, one of 40000 stays unsigned.
    if (largest < 32768) h.datatype = DT_INT16;
  }
  if (!first.philipsSlicesSequential) reorderPhilipsSlices(image.buffer, h, table);
  if (h.dim[3] > 1) {
    // Every single-volume stack is turned to the axes of its sform (not only 3D acquisitions),
    // so that coronal and sagittal stacks reach the volume frame as axial ones do.
    if (h.dim[0] < 4) makeCanonicalDicomImage(image.buffer, h);
    else if (options.flipStackRows) flipRows(image.buffer, h);
  }
  // Comes last, so the flips and reorderings above work on the separated colour planes that the
  // loader delivers.
  if (h.datatype == DT_RGB24 && !options.keepRgbPlanar) interleaveRgb(image.buffer, h);
  return 0;
}

int convertDicomSeries(CAnaDatProcessqv* process, CFaceAnaDataqv* volumes, const std::vector<int64_t>& slices,
                       std::vector<DicomFileHeader>& records, const std::vector<std::string>& files,
                       DicomImportOptions options, const DicomVolumeTable& table, DicomImportLog* log,
                       const DicomImageLoader& loader) {
  if (slices.empty()) return 0;
  const std::string firstPath = pathOf(files, slices[0]);
  DicomSeriesImage image;
  std::string why;
  // Starts as a failure, so running out of memory is logged and returned like a file that failed
  // to load.
  int stacked = 1;
  try {
    stacked = stackDicomSeries(slices, records, files, options, table, image, &why, loader);
  } catch (const std::bad_alloc&) {
    image = DicomSeriesImage();
    why = "there is not enough memory to stack its images";
  }
  if (stacked != 0) {
    if (log) log->skipSeries(firstPath, int(slices.size()), why);
    // A series left out by the options is logged too but returns 0, because nothing went wrong.
    return stacked == 1 ? 1 : 0;
  }
  const int before = volumeCount(volumes);
  const DicomFileHeader& first = records[size_t(slices[0])];
  nifti_1_header& h = image.header;
  const int trailing = image.trailingDerivedVolumes;
  if (h.dim[4] > 1 && first.isPhase) {
    convertDicomImageVolumeByVolume(process, volumes, h, image.buffer.data(), image.buffer.size(), options);
  } else if (trailing > 0 && trailing + 1 < h.dim[4]) {
    convertDicomImageToVolumes(process, volumes, h, image.buffer.data(), image.buffer.size());
    nifti_1_header fewer = h;
    fewer.dim[4] -= trailing;
    // Volumes lie one after the other, so the smaller set is simply the start of the same buffer.
    const size_t bytes = size_t(imageBytes(fewer));
    convertDicomImageToVolumes(process, volumes, fewer, image.buffer.data(), std::min(bytes, image.buffer.size()));
  } else {
    convertDicomImageToVolumes(process, volumes, h, image.buffer.data(), image.buffer.size());
  }
  // Null for an evenly spaced stack; the tilt correction is given it as it is, while the
  // equidistant step runs only when it is set.
  const std::vector<float>* positions = image.slicePositions.empty() ? nullptr : &image.slicePositions;
  if (first.gantryTilt != 0 && !first.isResampled && options.correctGantryTilt)
    correctDicomGantryTilt(process, volumes, h, image.buffer, options, positions, first.gantryTilt, first.manufacturer);
  if (positions && !first.isResampled) makeEquidistantDicomVolume(process, volumes, h, image.buffer, options, *positions);
  if (options.cropNeck && first.is3DAcquisition && h.dim[3] > 1 && h.dim[0] < 4)
    cropDicomNeckVolume(process, volumes, h, image.buffer, options);
  // Success is judged by the growth of the list. A null list counts as 0 both times and is logged
  // as no volume made.
  const int made = volumeCount(volumes) - before;
  if (log) {
    if (made > 0) log->volumesMade += made;
    else log->skipSeries(firstPath, int(slices.size()), "no volume was made from its image");
  }
  return 0;
}

int importDicomSeries(CAnaDatProcessqv* process, std::vector<DicomFileHeader>& records, const DicomImportOptions& options,
                      const std::vector<std::string>& files, CFaceAnaDataqv* volumes, DicomImportLog* log,
                      const DicomImageLoader& loader) {
  // The series import passes an empty volume table; one is enough for every series.
  auto table = std::make_unique<DicomVolumeTable>();
  // The result of each conversion is not used, so a failed series does not stop the next; its
  // reason is found in the log. The return value is 1 in either case.
  for (const std::vector<int64_t>& series : groupDicomSeries(records, files, options, log))
    convertDicomSeries(process, volumes, series, records, files, options, *table, log, loader);
  return 1;
}

namespace {

bool readSeriesImage(const std::string& path, DicomSeriesImage& image, std::string* why) {
  std::error_code error;
  // A bare file name has an empty parent path; the absolute form gives a folder that can be
  // listed.
  const std::filesystem::path target = std::filesystem::absolute(path, error);
  if (error || !std::filesystem::is_regular_file(target, error)) {
    if (why) *why = "cannot open " + path;
    return false;
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error))
    if (entry.is_regular_file(error)) files.push_back(entry.path().string());
  // Directory order is unspecified, so sorting keeps the grouping the same from run to run.
  std::sort(files.begin(), files.end());
  // The chosen file first: of two copies of one image in the folder, the grouping keeps the
  // first, and the one the user chose is the one to read.
  const auto chosen = std::find_if(files.begin(), files.end(), [&](const std::string& f) {
    std::error_code same;
    return std::filesystem::equivalent(f, target, same);
  });
  // Moves the chosen file to the front and keeps the sorted order of the others.
  if (chosen != files.end()) std::rotate(files.begin(), chosen, chosen + 1);
  auto table = std::make_unique<DicomVolumeTable>();
  std::vector<DicomFileHeader> records(files.size());
  int64_t mine = -1;
  std::string myWhy;
  for (size_t i = 0; i < files.size(); ++i) {
    std::string reason;
    // A file that cannot be parsed keeps its slot as an invalid record, so records and files share
    // their indexes; the grouping passes over it.
    records[i] = parseDicomHeader(files[i], table.get(), &reason);
    if (std::filesystem::equivalent(files[i], target, error)) {
      mine = int64_t(i);
      myWhy = reason;
    }
  }
  if (mine < 0 || !records[size_t(mine)].isValid) {
    if (why) *why = myWhy.empty() ? "not a DICOM file" : myWhy;
    return false;
  }
  DicomImportOptions options;
  for (const std::vector<int64_t>& series : groupDicomSeries(records, files, options)) {
    if (std::find(series.begin(), series.end(), mine) == series.end()) continue;
    // A file that holds a whole series brings its own volume table; a stack of files has none.
    *table = DicomVolumeTable();
    if (series.size() == 1) records[size_t(series[0])] = parseDicomHeader(files[size_t(series[0])], table.get());
    // The second parse replaced the record and with it the mark set by the grouping, so the mark
    // is set again.
    records[size_t(series[0])].convertedAlone = 1;
    // A series skipped by the options and a failed load both end as false here, with the reason in
    // `why`.
    return stackDicomSeries(series, records, files, options, *table, image, why) == 0;
  }
  if (why) *why = "its series was not found";
  return false;
}

}  // namespace

bool readDicomSeriesImage(const std::string& path, DicomSeriesImage& image, std::string* why) {
  try {
    return readSeriesImage(path, image, why);
  } catch (const std::bad_alloc&) {
    // Drops whatever was partly built, so that the caller does not see half an image next to a
    // false result.
    image = DicomSeriesImage();
    if (why) *why = "there is not enough memory to read its series";
    return false;
  }
}
