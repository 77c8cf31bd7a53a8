// The NIfTI-1 header of a DICOM image: data type, sizes, spacings, scaling, description and
// the voxel-to-patient transforms, which stay in DICOM patient coordinates (x toward the
// patient's left, y toward posterior, z toward the head).
#include "readers/dicom/DicomNiftiHeader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool isNumber(float v) { return std::isfinite(v); }

// The same coordinate within 2^-23 (positions of one slice written twice).
bool samePlace(float a, float b) { return std::fabs(a - b) <= 1.0f / 8388608.0f; }

void copyText(char* destination, size_t size, const std::string& text) {
  std::memset(destination, 0, size);
  std::memcpy(destination, text.data(), std::min(text.size(), size - 1));
}

}  // namespace

int buildNiftiHeaderFromDicom(const DicomFileHeader& record, nifti_1_header& h) {
  std::memset(&h, 0, sizeof h);
  const int bits = record.bitsAllocated;
  const int samples = record.samplesPerPixel;
  int datatype = 0;
  if (bits == 8 && samples == 1)
    datatype = DT_UINT8;
  else if (bits == 8 && samples == 3)
    datatype = DT_RGB24;
  else if (bits == 12 && samples == 1)
    datatype = DT_INT16;
  else if (bits == 16 && samples == 1)
    datatype = (record.isSigned || (record.bitsStored >= 1 && record.bitsStored <= 15)) ? DT_INT16 : DT_UINT16;
  else if (bits == 32 && samples == 1)
    datatype = record.isFloat ? DT_FLOAT32 : DT_INT32;
  else if (bits == 64 && samples == 1 && record.isFloat)
    datatype = DT_FLOAT64;
  if (datatype == 0) return 1;
  h.datatype = static_cast<short>(datatype);
  h.bitpix = static_cast<short>(bits == 12 ? 16 * samples : bits * samples);

  h.dim[1] = static_cast<short>(record.columns);
  h.dim[2] = static_cast<short>(record.rows);
  h.dim[3] = static_cast<short>(record.numberOfFrames);
  h.dim[4] = static_cast<short>(record.volumeCount);
  h.dim[0] = h.dim[4] < 2 ? 3 : 4;
  // Pixel Spacing holds the distance between rows first, then the distance between columns;
  // the first voxel axis runs along a row, so it takes the second value (as nibabel does).
  h.pixdim[1] = record.pixelSpacing[2];
  h.pixdim[2] = record.pixelSpacing[1];
  h.pixdim[3] = record.pixelSpacing[3];
  h.pixdim[4] = record.repetitionTime / 1000.0f;
  h.pixdim[0] = 1;

  h.vox_offset = static_cast<float>(record.imageStart);
  h.scl_slope = record.rescaleSlope;
  h.scl_inter = record.rescaleIntercept;
  h.slice_code = static_cast<char>(record.csa.sliceOrder);
  h.xyzt_units = NIFTI_UNITS_MM | NIFTI_UNITS_SEC;
  h.regular = 'r';
  h.sizeof_hdr = 348;
  std::memcpy(h.magic, "n+1", 4);
  describeDicomInNifti(record, record, h);
  return 0;
}

int describeDicomInNifti(const DicomFileHeader& first, const DicomFileHeader& last, nifti_1_header& h) {
  if (h.slice_code == 0) {
    h.slice_code = static_cast<char>(first.csa.sliceOrder);
    if (h.slice_code == 0) h.slice_code = static_cast<char>(last.csa.sliceOrder);
  }
  char part[96];
  std::snprintf(part, sizeof part, "TE=%.2g;Time=%.3f", first.echoTime, first.acquisitionTime);
  std::string text = part;
  if (first.csa.phaseEncodingDirectionPositive >= 0) {
    std::snprintf(part, sizeof part, ";phase=%d", first.csa.phaseEncodingDirectionPositive);
    text += part;
  }
  const float bandwidth = first.csa.bandwidthPerPixelPhaseEncode;
  if (bandwidth > 0 && (first.phaseEncodingRC == 'C' || first.phaseEncodingRC == 'R')) {
    const int n = first.phaseEncodingRC == 'C' ? h.dim[2] : h.dim[1];
    if (n > 0) {
      std::snprintf(part, sizeof part, ";dwell=%.3f", 1000.0 / bandwidth / n);
      text += part;
    }
  }
  if (first.phaseEncodingRC == 'R') h.dim_info = 6;
  if (first.phaseEncodingRC == 'C') h.dim_info = 9;
  copyText(h.descrip, sizeof h.descrip, text);
  if (first.imageComments[0] != '\0') copyText(h.aux_file, sizeof h.aux_file, first.imageComments);
  return setNiftiGeometryFromDicom(first, last, h);
}

int setNiftiGeometryFromDicom(const DicomFileHeader& first, const DicomFileHeader& last, nifti_1_header& h) {
  float orientation[7];
  std::memcpy(orientation, first.imageOrientation, sizeof orientation);
  if (h.dim[3] >= 2) {
    h.qform_code = 0;
    h.sform_code = 0;
    bool none = true;
    for (int i = 1; i <= 6; ++i) none = none && orientation[i] == 0;
    // A stack without any orientation is taken as axial: rows along x, columns along y.
    if (none) {
      const float axial[7] = {0, 1, 0, 0, 0, 1, 0};
      std::memcpy(orientation, axial, sizeof orientation);
    }
  }
  mat44 R = dicomToMatrix(orientation, first.imagePositionPatient, first.pixelSpacing);
  int direction = 0;
  if (first.csa.mosaicSlices > 1) {
    // The position names the corner of the whole mosaic; the image starts at the corner of
    // its first tile.
    const int g = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(first.csa.mosaicSlices))));
    const float dc = (first.columns - static_cast<float>(first.columns / g)) / 2.0f;
    const float dr = (first.rows - static_cast<float>(first.rows / g)) / 2.0f;
    // In double: the shift is hundreds of millimetres, and float sums would lose 0.2 mm.
    for (int i = 0; i < 3; ++i)
      R.m[i][3] = static_cast<float>(double(first.imagePositionPatient[1 + i]) + double(dc) * R.m[i][0] +
                                     double(dr) * R.m[i][1]);
    mat33 Q;
    for (int j = 0; j < 3; ++j) {
      Q.m[0][j] = orientation[1 + j];
      Q.m[1][j] = orientation[4 + j];
      Q.m[2][j] = first.csa.sliceNormV[1 + j];
    }
    if (nifti_mat33_determ(Q) < 0) {
      for (int i = 0; i < 3; ++i) R.m[i][2] = -R.m[i][2];
      direction = 4;
    }
  } else {
    direction = sliceDirectionFromDicom(first, last, h, R);
  }
  setNiftiTransforms(h, R);
  return direction;
}

mat44 dicomToMatrix(const float orientation[7], const float position[4], const float spacing[4]) {
  auto unit = [](float x, float y, float z, const float fallback[3], float out[3]) {
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    if (!(length > 0)) {
      std::memcpy(out, fallback, 3 * sizeof(float));
      return;
    }
    out[0] = static_cast<float>(x / length);
    out[1] = static_cast<float>(y / length);
    out[2] = static_cast<float>(z / length);
  };
  const float alongX[3] = {1, 0, 0}, alongY[3] = {0, 1, 0};
  float r[3], c[3];
  unit(orientation[1], orientation[2], orientation[3], alongX, r);
  unit(orientation[4], orientation[5], orientation[6], alongY, c);
  float n[3] = {r[1] * c[2] - r[2] * c[1], r[2] * c[0] - r[0] * c[2], r[0] * c[1] - r[1] * c[0]};
  mat33 Q;
  for (int i = 0; i < 3; ++i) {
    Q.m[i][0] = r[i];
    Q.m[i][1] = c[i];
    Q.m[i][2] = n[i];
  }
  if (nifti_mat33_determ(Q) < 0)
    for (float& v : n) v = -v;
  // The first voxel axis runs along a row: its step is the column spacing (the second Pixel
  // Spacing value); the second axis takes the row spacing (the first value).
  mat44 R{};
  for (int i = 0; i < 3; ++i) {
    R.m[i][0] = r[i] * spacing[2];
    R.m[i][1] = c[i] * spacing[1];
    R.m[i][2] = n[i] * spacing[3];
    R.m[i][3] = position[1 + i];
  }
  R.m[3][3] = 1;
  return R;
}

int sliceDirectionFromDicom(const DicomFileHeader& first, const DicomFileHeader& last, const nifti_1_header& h,
                            mat44& R) {
  if (h.dim[3] < 2) return 0;
  const float x = std::fabs(R.m[0][2]), y = std::fabs(R.m[1][2]), z = std::fabs(R.m[2][2]);
  int axis = 1;
  if (z >= x && z >= y)
    axis = 3;
  else if (y >= x && y >= z)
    axis = 2;
  const int a = axis;  // 1-based, as the records' arrays
  float found = DicomFileHeader::kNaN;
  if (isNumber(last.imagePositionPatient[a]) && !samePlace(last.imagePositionPatient[a], first.imagePositionPatient[a]))
    found = last.imagePositionPatient[a];
  else if (isNumber(first.imagePositionPatientLast[a]) &&
           !samePlace(first.imagePositionPatientLast[a], first.imagePositionPatient[a]))
    found = first.imagePositionPatientLast[a];
  else if (isNumber(first.philipsOffCentre[a]))
    found = first.philipsOffCentre[a];
  else if (isNumber(first.lastSliceLocation))
    found = first.lastSliceLocation;
  if (!isNumber(found)) return axis;
  const float origin = R.m[a - 1][3];
  const float predicted = R.m[a - 1][2] * static_cast<float>(h.dim[3] - 1) + origin;
  if ((predicted > origin) != (found > origin)) {
    for (int i = 0; i < 4; ++i) R.m[i][2] = -R.m[i][2];
    return -axis;
  }
  return axis;
}

void setNiftiTransforms(nifti_1_header& h, mat44 R) {
  bool numbers = true;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) numbers = numbers && isNumber(R.m[i][j]);
  if (!numbers) {
    // An image without a position (a gamma-camera frame) has no place in the patient: it gets
    // the fallback axes, but with its own voxel sizes, so that it is not shown at 1 mm.
    const auto size = [&](int k) { return isNumber(h.pixdim[k]) && h.pixdim[k] > 0 ? h.pixdim[k] : 1.0f; };
    R = mat44{};
    R.m[0][0] = size(1);
    R.m[1][1] = -size(2);
    R.m[2][2] = size(3);
    R.m[3][3] = 1;
  }
  h.sform_code = NIFTI_XFORM_SCANNER_ANAT;
  for (int j = 0; j < 4; ++j) {
    h.srow_x[j] = R.m[0][j];
    h.srow_y[j] = R.m[1][j];
    h.srow_z[j] = R.m[2][j];
  }
  float dx = 0, dy = 0, dz = 0, qfac = 1;
  nifti_mat44_to_quatern(R, &h.quatern_b, &h.quatern_c, &h.quatern_d, &h.qoffset_x, &h.qoffset_y, &h.qoffset_z, &dx,
                         &dy, &dz, &qfac);
  h.pixdim[0] = qfac;
  h.qform_code = NIFTI_XFORM_SCANNER_ANAT;
}
