/*
 * Checks how a parsed DICOM record becomes a NIfTI-1 header: data type, sizes, spacings,
 * description text and the matrix from voxels to millimetres. Most tests take one plain axial
 * record, change the few fields they are about and pass it to buildNiftiHeaderFromDicom. Slice
 * direction and mosaic origin are settled in a second step, setNiftiGeometryFromDicom, which works
 * on the header the first step filled, so the order matters. The matrix helpers are also called
 * directly with hand-made input. Vectors in the record count from 1, and their element 0 is
 * unused.
 */
#include "readers/dicom/DicomNiftiHeader.h"

#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// A valid starting point with rows along x and columns along y. Columns and rows differ, 64 and
// 48, so that exchanging them shows in the sizes.
DicomFileHeader axialRecord() {
  DicomFileHeader r;
  r.columns = 64;
  r.rows = 48;
  r.bitsAllocated = 16;
  r.bitsStored = 16;
  r.isSigned = true;
  const float o[7] = {0, 1, 0, 0, 0, 1, 0};
  std::memcpy(r.imageOrientation, o, sizeof o);
  r.imagePositionPatient[1] = -10;
  r.imagePositionPatient[2] = 20;
  r.imagePositionPatient[3] = 30;
  return r;
}

// Position in mm of voxel (i, j, k) under the header's sform.
void voxelToMm(const nifti_1_header& h, double i, double j, double k, double out[3]) {
  const float* rows[3] = {h.srow_x, h.srow_y, h.srow_z};
  for (int a = 0; a < 3; ++a) out[a] = rows[a][0] * i + rows[a][1] * j + rows[a][2] * k + rows[a][3];
}

TEST(DicomNiftiHeader, DataTypeFollowsBitsSamplesAndSign) {
  // Unsigned data with 12 stored bits becomes DT_INT16, because its largest value, 4095, fits
  // there; with all 16 bits stored it needs DT_UINT16. Stored bits of 0 are treated like the full
  // width. At 32 bits integers become DT_INT32 even when unsigned, 64 bits are accepted only as
  // floating point, and three samples only with 8 bits each.
  struct Case {
    int bits, stored, samples;
    bool isSigned, isFloat;
    int result, datatype, bitpix;
  } cases[] = {
      {8, 8, 1, false, false, 0, DT_UINT8, 8},       {8, 8, 3, false, false, 0, DT_RGB24, 24},
      {12, 12, 1, false, false, 0, DT_INT16, 16},    {16, 16, 1, true, false, 0, DT_INT16, 16},
      {16, 12, 1, false, false, 0, DT_INT16, 16},    {16, 16, 1, false, false, 0, DT_UINT16, 16},
      {16, 0, 1, false, false, 0, DT_UINT16, 16},    {32, 32, 1, false, true, 0, DT_FLOAT32, 32},
      {32, 32, 1, false, false, 0, DT_INT32, 32},    {64, 64, 1, false, true, 0, DT_FLOAT64, 64},
      {24, 24, 1, false, false, 1, 0, 0},            {1, 1, 1, false, false, 1, 0, 0},
      {16, 16, 3, false, false, 1, 0, 0},            {64, 64, 1, false, false, 1, 0, 0},
  };
  for (const Case& c : cases) {
    DicomFileHeader r = axialRecord();
    r.bitsAllocated = c.bits;
    r.bitsStored = c.stored;
    r.samplesPerPixel = c.samples;
    r.isSigned = c.isSigned;
    r.isFloat = c.isFloat;
    nifti_1_header h;
    SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.stored) + " stored, " +
                 std::to_string(c.samples) + " samples");
    ASSERT_EQ(buildNiftiHeaderFromDicom(r, h), c.result);
    // After a refusal the header is not looked at, as h was never initialised here.
    if (c.result != 0) continue;
    EXPECT_EQ(h.datatype, c.datatype);
    EXPECT_EQ(h.bitpix, c.bitpix);
    // The header size 348 and the magic of a single-file image are fixed by the NIfTI-1 format.
    EXPECT_EQ(h.sizeof_hdr, 348);
    EXPECT_STREQ(h.magic, "n+1");
  }
}

TEST(DicomNiftiHeader, SizesSpacingsAndTimesFromTheRecord) {
  DicomFileHeader r = axialRecord();
  // Frames become the third dimension and volumes the fourth; more than one volume makes dim[0] 4.
  r.numberOfFrames = 5;
  r.volumeCount = 3;
  r.pixelSpacing[1] = 0.5f;  // between rows
  r.pixelSpacing[2] = 0.8f;  // between columns
  r.pixelSpacing[3] = 2.5f;
  r.repetitionTime = 2000;
  r.rescaleSlope = 2;
  r.rescaleIntercept = -100;
  r.imageStart = 1234;
  nifti_1_header h;
  ASSERT_EQ(buildNiftiHeaderFromDicom(r, h), 0);
  EXPECT_EQ(h.dim[0], 4);
  EXPECT_EQ(h.dim[1], 64);
  EXPECT_EQ(h.dim[2], 48);
  EXPECT_EQ(h.dim[3], 5);
  EXPECT_EQ(h.dim[4], 3);
  // Along a row the step is the distance between columns.
  EXPECT_FLOAT_EQ(h.pixdim[1], 0.8f);
  EXPECT_FLOAT_EQ(h.pixdim[2], 0.5f);
  EXPECT_FLOAT_EQ(h.pixdim[3], 2.5f);
  // The repetition time is in milliseconds in the record and in seconds in the header, 2000
  // becoming 2.0, which agrees with the units checked below.
  EXPECT_FLOAT_EQ(h.pixdim[4], 2.0f);
  EXPECT_FLOAT_EQ(h.scl_slope, 2);
  EXPECT_FLOAT_EQ(h.scl_inter, -100);
  EXPECT_FLOAT_EQ(h.vox_offset, 1234);
  EXPECT_EQ(h.xyzt_units, NIFTI_UNITS_MM | NIFTI_UNITS_SEC);
  // The sform steps are the same spacings, crosswise as above.
  EXPECT_FLOAT_EQ(h.srow_x[0], 0.8f);
  EXPECT_FLOAT_EQ(h.srow_y[1], 0.5f);
  EXPECT_FLOAT_EQ(h.srow_z[2], 2.5f);
  EXPECT_FLOAT_EQ(h.srow_x[3], -10);
  EXPECT_FLOAT_EQ(h.srow_y[3], 20);
  EXPECT_FLOAT_EQ(h.srow_z[3], 30);
  // The qform says the same as the sform.
  mat44 q = nifti_quatern_to_mat44(h.quatern_b, h.quatern_c, h.quatern_d, h.qoffset_x, h.qoffset_y, h.qoffset_z,
                                   h.pixdim[1], h.pixdim[2], h.pixdim[3], h.pixdim[0]);
  // The matrix rebuilt from the quaternion passes through single-precision roots and products, so
  // it is compared with a tolerance and not for equality.
  const float* rows[3] = {h.srow_x, h.srow_y, h.srow_z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(q.m[i][j], rows[i][j], 1e-5) << i << "," << j;
}

// The dwell time is 1000 / (20 * 64) = 0.78125 ms, printed as 0.781. Rows are set to 64 like the
// columns, so it is the same for both phase directions.
TEST(DicomNiftiHeader, DescriptionCarriesEchoPhaseAndDwell) {
  DicomFileHeader r = axialRecord();
  r.rows = 64;
  r.echoTime = 30;
  r.acquisitionTime = 101010.5;
  r.csa.phaseEncodingDirectionPositive = 1;
  r.csa.bandwidthPerPixelPhaseEncode = 20;
  r.phaseEncodingRC = 'C';
  std::strcpy(r.imageComments, "a comment that is longer than twenty-three");
  nifti_1_header h;
  ASSERT_EQ(buildNiftiHeaderFromDicom(r, h), 0);
  EXPECT_STREQ(h.descrip, "TE=30;Time=101010.500;phase=1;dwell=0.781");
  // The format packs the axes in two bits each, frequency lowest and phase next. With 'C' phase is
  // axis 2 and frequency axis 1: 1 + 2 * 4 = 9. With 'R' they change places: 2 + 1 * 4 = 6.
  EXPECT_EQ(h.dim_info, 9);
  // aux_file has 24 bytes, so 23 characters and the terminator fit.
  EXPECT_EQ(std::string(h.aux_file), std::string(r.imageComments).substr(0, 23));
  r.phaseEncodingRC = 'R';
  // A direction that is not positive leaves the phase entry out of the text altogether.
  r.csa.phaseEncodingDirectionPositive = -1;
  ASSERT_EQ(buildNiftiHeaderFromDicom(r, h), 0);
  EXPECT_STREQ(h.descrip, "TE=30;Time=101010.500;dwell=0.781");
  EXPECT_EQ(h.dim_info, 6);
}

TEST(DicomNiftiHeader, DicomToMatrixNormalisesAndKeepsRightHanded) {
  // The directions have lengths 2 and 3 on purpose: they must be brought to length 1 before the
  // spacing is applied, or the steps would come out as 1.4 and -1.5 in place of 0.7 and -0.5.
  const float orientation[7] = {0, 2, 0, 0, 0, 0, -3};  // rows along x, columns toward the feet
  const float position[4] = {0, 1, 2, 3};
  const float spacing[4] = {0, 0.5f, 0.7f, 4};
  const mat44 R = dicomToMatrix(orientation, position, spacing);
  EXPECT_FLOAT_EQ(R.m[0][0], 0.7f);
  EXPECT_FLOAT_EQ(R.m[2][1], -0.5f);
  // r x c = (1,0,0) x (0,0,-1) = (0,1,0)
  EXPECT_FLOAT_EQ(R.m[1][2], 4);
  EXPECT_FLOAT_EQ(R.m[0][3], 1);
  EXPECT_FLOAT_EQ(R.m[2][3], 3);
  EXPECT_FLOAT_EQ(R.m[3][3], 1);
  // Without an orientation there is nothing to normalise, and the plain x, y and z axes are used
  // with the same spacings.
  const float none[7] = {0, 0, 0, 0, 0, 0, 0};
  const mat44 D = dicomToMatrix(none, position, spacing);
  EXPECT_FLOAT_EQ(D.m[0][0], 0.7f);
  EXPECT_FLOAT_EQ(D.m[1][1], 0.5f);
  EXPECT_FLOAT_EQ(D.m[2][2], 4);
}

// Each case lets one source speak. The first slice is at z = 30, so a last file also at 30 says
// nothing, and NAN marks the other sources as unknown. With no source at all the direction stays
// that of the row and column cross product, toward the head.
TEST(DicomNiftiHeader, SliceDirectionFromTheLastSlicePosition) {
  struct Case {
    const char* name;
    float lastPosition, positionLast, offCentre, location;
    int direction;
  } cases[] = {
      {"last file toward the head", 60, NAN, NAN, NAN, 3},
      {"last file toward the feet", 0, NAN, NAN, NAN, -3},
      {"own last position toward the feet", 30, -10, NAN, NAN, -3},
      {"Philips off-centre toward the head", 30, NAN, 90, NAN, 3},
      {"slice location toward the feet", 30, NAN, NAN, 5, -3},
      {"nothing known", 30, NAN, NAN, NAN, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DicomFileHeader first = axialRecord();
    first.numberOfFrames = 10;
    first.pixelSpacing[3] = 3;
    first.imagePositionPatientLast[3] = c.positionLast;
    first.philipsOffCentre[3] = c.offCentre;
    first.lastSliceLocation = c.location;
    // A copy of the first record, so that the two differ in position only.
    DicomFileHeader last = first;
    last.imagePositionPatient[3] = c.lastPosition;
    nifti_1_header h;
    ASSERT_EQ(buildNiftiHeaderFromDicom(first, h), 0);
    EXPECT_EQ(setNiftiGeometryFromDicom(first, last, h), c.direction);
    // The sign of the result must agree with the matrix: a negative direction turns the slice step
    // from 3 to -3.
    EXPECT_FLOAT_EQ(h.srow_z[2], c.direction < 0 ? -3.0f : 3.0f);
  }
}

// An orientation of zeros gives no direction, so the stack falls back to unrotated axes; the two
// zero checks at the end rule out a matrix with rows and columns exchanged.
TEST(DicomNiftiHeader, StackWithoutOrientationIsAxial) {
  DicomFileHeader r = axialRecord();
  std::memset(r.imageOrientation, 0, sizeof r.imageOrientation);
  r.numberOfFrames = 4;
  nifti_1_header h;
  ASSERT_EQ(buildNiftiHeaderFromDicom(r, h), 0);
  EXPECT_FLOAT_EQ(h.srow_x[0], 1);
  EXPECT_FLOAT_EQ(h.srow_y[1], 1);
  EXPECT_FLOAT_EQ(h.srow_z[2], 1);
  EXPECT_FLOAT_EQ(h.srow_x[1], 0);
  EXPECT_FLOAT_EQ(h.srow_y[0], 0);
}

// Eight slices sit in a 3 x 3 grid of tiles, each 192 / 3 = 64 voxels wide. The recorded position
// belongs to the whole mosaic, so the origin moves inward by half the difference: x becomes -10 +
// 192 = 182 and y 20 + 128 = 148. Along x the step is the column spacing, 3.
TEST(DicomNiftiHeader, MosaicOriginMovesToTheFirstTile) {
  DicomFileHeader r = axialRecord();
  r.columns = 192;
  r.rows = 192;
  r.csa.mosaicSlices = 8;
  r.pixelSpacing[1] = 2;
  r.pixelSpacing[2] = 3;
  nifti_1_header h;
  ASSERT_EQ(buildNiftiHeaderFromDicom(r, h), 0);
  EXPECT_EQ(setNiftiGeometryFromDicom(r, r, h), 0);
  // (192 - 64) / 2 = 64 voxels on each axis.
  EXPECT_FLOAT_EQ(h.srow_x[3], -10 + 64 * 3);
  EXPECT_FLOAT_EQ(h.srow_y[3], 20 + 64 * 2);
  r.csa.sliceNormV[3] = -1;  // (0,0,-1): the normal against r x c
  r.csa.sliceNormV[2] = 0;
  // A slice normal opposite to the cross product (0, 0, 1) is reported as 4 and turns the slice
  // step downward.
  EXPECT_EQ(setNiftiGeometryFromDicom(r, r, h), 4);
  EXPECT_LT(h.srow_z[2], 0);
}

// A single NaN is enough to drop the whole matrix. The replacement runs along x, against y and
// along z, with its origin at 0. This header has no voxel sizes, so the steps are 1.
TEST(DicomNiftiHeader, MatrixThatIsNotANumberIsReplaced) {
  nifti_1_header h{};
  mat44 R{};
  R.m[0][0] = NAN;
  setNiftiTransforms(h, R);
  EXPECT_EQ(h.sform_code, 1);
  EXPECT_EQ(h.qform_code, 1);
  EXPECT_FLOAT_EQ(h.srow_x[0], 1);
  EXPECT_FLOAT_EQ(h.srow_y[1], -1);
  EXPECT_FLOAT_EQ(h.srow_z[2], 1);
  double mm[3];
  voxelToMm(h, 1, 1, 1, mm);
  EXPECT_DOUBLE_EQ(mm[1], -1);

  // An image without a position keeps the voxel sizes of its header on the fallback axes.
  nifti_1_header sized{};
  sized.pixdim[1] = 2.26f, sized.pixdim[2] = 1.5f, sized.pixdim[3] = 3;
  // Only the position is unknown here, yet the valid orientation goes too: the y step becomes -1.5
  // although the columns ran along +y. The temporary arrays live until the end of this statement,
  // which is enough because the matrix is returned by value.
  mat44 unplaced = dicomToMatrix(std::array<float, 7>{0, 1, 0, 0, 0, 1, 0}.data(),
                                 std::array<float, 4>{NAN, NAN, NAN, NAN}.data(),
                                 std::array<float, 4>{1, 1.5f, 2.26f, 3}.data());
  setNiftiTransforms(sized, unplaced);
  EXPECT_FLOAT_EQ(sized.srow_x[0], 2.26f);
  EXPECT_FLOAT_EQ(sized.srow_y[1], -1.5f);
  EXPECT_FLOAT_EQ(sized.srow_z[2], 3);
  for (const float* row : {sized.srow_x, sized.srow_y, sized.srow_z}) EXPECT_EQ(row[3], 0.0f);
  // The voxel sizes in the header must survive the replacement, since the fallback steps are taken
  // from them.
  EXPECT_FLOAT_EQ(sized.pixdim[1], 2.26f);
  EXPECT_FLOAT_EQ(sized.pixdim[2], 1.5f);
}

}  // namespace
