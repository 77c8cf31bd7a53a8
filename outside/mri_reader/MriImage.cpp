// The choice of reader by extension, the turn into the volume frame and the hand-over of an
// image into an anatomical volume.
#include "outside/mri_reader/MriImage.h"

#include "anatomy/analysis_data/FaceAnaData.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "readers/dicom/VolumeFrame.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>

namespace mri {

namespace {

std::string lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The image's sizes, matrix and values are those a volume can hold.
ReadResult checkImage(const MriImage& image) {
  // Runs twice on an import: after the reader, and again in fillVolume, which can be called with
  // an image from elsewhere or one turned since.
  ReadResult r;
  if (image.nx < 1 || image.ny < 1 || image.nz < 1) {
    r.error = "The image has no voxels.";
    return r;
  }
  if (image.values.size() != static_cast<size_t>(image.nx * image.ny * image.nz)) {
    r.error = "The image's voxel values do not match its sizes.";
    return r;
  }
  for (int c = 0; c < 3; ++c) {
    for (int row = 0; row < 3; ++row) {
      if (!std::isfinite(image.affine[row][c]) || !std::isfinite(image.affine[row][3])) {
        r.error = "The image's voxel-to-world matrix is not finite.";
        return r;
      }
    }
    // Written as a negated "greater than" so that a NaN length is refused as well; a plain "less
    // than" would let it pass.
    if (!(volframe::columnLength(image.affine, c) > 1e-6)) {
      r.error = "The image's voxel spacing is zero.";
      return r;
    }
  }
  const auto& a = image.affine;
  // Each column can be long enough while two of them are parallel. Perpendicular axes of 1, 1 and
  // 3 mm give a determinant of size 3; two equal columns give 0 and are refused below.
  const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                     a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  if (!(std::fabs(det) > 1e-12)) {
    r.error = "The image's voxel axes do not span a volume.";
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace

// Returns the extension in lower case with its dot, or an empty string. "Scan.NII.GZ" gives
// ".nii.gz", "a.b/scan" gives nothing because the folder is cut off first, and ".dcm" alone counts
// as a name without extension.
std::string finalExtension(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string name = lower(slash == std::string::npos ? path : path.substr(slash + 1));
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::string();
  std::string ext = name.substr(dot);
  if (ext == ".gz" && name.size() > 7 && name.compare(name.size() - 7, 7, ".nii.gz") == 0) return ".nii.gz";
  return ext;
}

ReadResult readImageFile(const std::string& path, MriImage& image) {
  std::error_code ec;
  // Asked before the extension, so that a folder named "study.nii" is read as a DICOM series. With
  // the error code overload a path that does not exist gives false instead of throwing.
  const bool folder = std::filesystem::is_directory(std::filesystem::path(path), ec);
  const std::string ext = folder ? std::string() : finalExtension(path);
  ReadResult r;
  if (folder) {
    r = readDicomSeries(path, image);
  } else if (ext == ".nii" || ext == ".nii.gz" || ext == ".hdr" || ext == ".img") {
    r = readNifti(path, image);
  } else if (ext == ".dcm" || ext == ".dic" || ext == ".ima" || ext.empty()) {
    r = readDicomSeries(path, image);
  } else if (ext == ".bmp" || ext == ".gif" || ext == ".jpg" || ext == ".jpeg" || ext == ".tif" || ext == ".tiff" ||
             ext == ".tga" || ext == ".pcx" || ext == ".png") {
    r = readPicture(path, image);
  } else if (ext == ".mri" || ext == ".sur" || ext == ".hig") {
    r.error = "The vendor image format \"" + ext + "\" has no public layout and cannot be read.";
    return r;
  } else {
    r.error = "The image format \"" + ext + "\" is not known.";
    return r;
  }
  if (!r.ok) return r;
  const ReadResult checked = checkImage(image);
  if (!checked.ok) return checked;
  // The reader's own result is returned, not the check's, because it may carry a note for the
  // user.
  return r;
}

void turnToVolumeFrame(MriImage& image) {
  // Without a world matrix there is no direction to turn by, so the voxels stay in stored order.
  if (!image.hasWorld) return;
  const volframe::AxisMap map = volframe::axisMapOf(image.affine);
  if (map.identity()) return;
  // The sizes before the turn, which all three volframe calls below need; image.nx, ny and nz are
  // therefore overwritten last.
  const int64_t n[3] = {image.nx, image.ny, image.nz};
  std::vector<double> out(image.values.size());
  volframe::turnBlock(map, n, image.values.data(), out.data());
  image.values.swap(out);
  double turned[3][4];
  volframe::turnedMatrix(map, n, image.affine, turned);
  std::copy(&turned[0][0], &turned[0][0] + 12, &image.affine[0][0]);
  int64_t m[3];
  volframe::turnedSizes(map, n, m);
  image.nx = m[0];
  image.ny = m[1];
  image.nz = m[2];
}

ReadResult fillVolume(const MriImage& image, CAnaDataqv& volume) {
  ReadResult r;
  const ReadResult checked = checkImage(image);
  if (!checked.ok) return checked;
  // Starting from infinities lets one test below catch two cases: a constant image gives a range
  // of 0, and an image with no finite voxel gives minus infinity.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (double v : image.values) {
    if (!std::isfinite(v)) continue;  // masked voxels (NaN) become the lowest grey
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (!(hi - lo > 0)) {
    r.error = "Data range error!";
    return r;
  }
  const int64_t nx = image.nx, ny = image.ny, nz = image.nz;
  // The last step that can fail. The volume is first written at setVoxels, so every error return
  // leaves it as it was.
  WORD* words = CAnaData::_initLoccalHeapData(nx * ny * nz);
  if (!words) {
    r.error = "Not enough memory for the image.";
    return r;
  }
  // The grey rule of the DICOM import, so that both roads give one file the same words (a
  // factor taken first made the brightest voxel 4093).
  const double range = hi - lo;
  for (int64_t z = 0; z < nz; ++z)
    for (int64_t y = 0; y < ny; ++y)
      for (int64_t x = 0; x < nx; ++x) {
        const double v = image.values[static_cast<size_t>(x + y * nx + z * nx * ny)];
        // The storage order changes here: x runs fastest in the image, z in the volume. With sizes
        // 4, 3, 2, voxel (1, 2, 1) is read at 1 + 8 + 12 = 21 and written at 6 + 4 + 1 = 11.
        words[x * ny * nz + y * nz + z] = std::isfinite(v) ? volframe::greyWord(v, lo, range) : 0;
      }
  volume.setVoxels(words, nx, ny, nz);
  // Spacings come from the matrix columns, which were turned along with the voxels, so they match
  // the new axis order.
  volume.spaceX = volframe::columnLength(image.affine, 0);
  volume.spaceY = volframe::columnLength(image.affine, 1);
  volume.spaceZ = volframe::columnLength(image.affine, 2);
  volume.planeX = nx / 2;
  volume.planeY = ny / 2;
  volume.planeZ = nz / 2;
  // Cleared first, so that an image without a world matrix ends with zeros and not with values the
  // volume held before.
  for (int k = 0; k < 6; ++k) volume.orientation[k] = 0;
  for (int k = 0; k < 3; ++k) volume.position[k] = 0;
  // The volume keeps directions as (left, head, posterior) components, the order of its
  // frame's axes, from which the slice views take their orientation letters.
  if (image.hasWorld) volframe::frameFields(image.affine, volume.orientation, volume.position);
  // Kept as the reader gave it: the turn does not change it, so it can differ from spaceZ when the
  // slices were stacked along another axis.
  volume.sliceThickness = image.sliceThickness;
  volume.checkDataRange();
  volume.autoFocusView();
  volume.autfit3DVisibleRange();
  volume.set3DRenderStep(1, 2);
  volume.setXYZoMm2SizeCenter();
  r.ok = true;
  return r;
}

}  // namespace mri
