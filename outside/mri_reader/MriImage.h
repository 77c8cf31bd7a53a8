// MriImage: one image as read from a file (voxel values after the file's scaling and the
// voxel-to-world matrix), the readers that make it from NIfTI, Analyze, DICOM and 2D picture
// files, and its hand-over into an anatomical volume.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAnaDataqv;

namespace mri {

// The largest image the readers take: the volume's word block and the values read stay well
// inside a workstation's memory (a 512 x 512 x 512 cube).
inline constexpr int64_t kMaxVoxels = int64_t(1) << 27;

struct MriImage {
  int64_t nx = 0, ny = 0, nz = 0;
  std::vector<double> values;  // value of (i, j, k) at i + j*nx + k*nx*ny
  // Voxel (i, j, k) to DICOM patient coordinates in mm (x toward the patient's left, y toward
  // posterior, z toward superior): p = A * (i, j, k, 1).
  double affine[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  bool hasWorld = false;       // false: a picture without a place in the patient
  int volumes = 1;             // volumes in the file; the first is read
  double sliceThickness = 0;   // from DICOM, else 0
  std::string modality;        // DICOM modality, "MR" / "CT" ...; empty when unknown
  std::string description;
};

// The outcome of a read: empty `error` on success, else the message for the user.
struct ReadResult {
  bool ok = false;
  std::string error;
  std::string note;  // said to the user after a good read (a 4-D file's first volume)
};

// NIfTI-1 and NIfTI-2 (.nii, .nii.gz, .hdr/.img pairs) and Analyze 7.5 (.hdr/.img).
ReadResult readNifti(const std::string& path, MriImage& image);
// The checks of readNifti without the read: the header's sizes, datatype, scaling, spacings
// and voxel offset, and a voxel file that holds every volume the header counts (in the
// datatype's own voxel size, so that any datatype the library knows passes). Empty `error`
// when a library read of the whole image may go ahead.
ReadResult checkNiftiFile(const std::string& path);
// Every volume's stored voxel bytes, in native byte order and unscaled (non-finite floats stay
// as stored), after the checks of checkNiftiFile; volume v begins at v * voxels * voxelBytes.
struct NiftiBricks {
  int datatype = 0;
  int64_t voxels = 0;  // per volume
  int voxelBytes = 0;
  int64_t volumes = 0;
  std::vector<unsigned char> bytes;
};
ReadResult readNiftiBricks(const std::string& path, NiftiBricks& bricks);
// A DICOM file with the other files of its series in the same folder.
ReadResult readDicomSeries(const std::string& path, MriImage& image);
// A 2D picture that Qt reads, as one slice of grey values.
ReadResult readPicture(const std::string& path, MriImage& image);
// Chooses the reader by the final extension (case-insensitive); vendor formats without a
// public layout are refused by name.
ReadResult readImageFile(const std::string& path, MriImage& image);

// The image in the volume frame (x toward the patient's left, y toward superior, z toward
// posterior): the voxel axes are permuted and mirrored to the nearest frame axes of the matrix;
// `image` is changed in place (values, sizes, matrix). A picture without a place keeps its axes.
void turnToVolumeFrame(MriImage& image);

// Fills a new volume from an image already in the volume frame: sizes, spacings, grey words
// (the value range spread linearly over 0..4094, truncated), orientation and position. A
// constant image is refused; the volume is not touched on failure.
ReadResult fillVolume(const MriImage& image, CAnaDataqv& volume);

// The final extension of a path, lower-cased, with the dot (".gz" gives ".nii.gz" when the
// name ends so); empty without one.
std::string finalExtension(const std::string& path);

}  // namespace mri
