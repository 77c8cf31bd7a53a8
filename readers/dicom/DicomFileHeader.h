// DicomFileHeader: the values of one parsed DICOM file that the import's later steps read
// (sorting, the NIfTI-1 description, the pixel loader and the series conversion), with its
// Siemens CSA part; DicomVolumeTable: the per-volume diffusion values, slice times and Philips
// slice numbers of the same file. Plain values, copied by value, owning no memory.
#pragma once

#include <cstdint>
#include <limits>

// Text fields hold at most 39 characters and a NUL, filled through cleanDicomText.
inline constexpr int kDicomTextSize = 40;
// Rows of a DicomVolumeTable.
inline constexpr int kDicomVolumeRows = 4000;

// UIDs hold at most 64 characters and a NUL.
inline constexpr int kDicomUidSize = 65;

// Pixel encodings chosen from the transfer syntax (DicomFileHeader::compression). RLE and JPEG-LS
// are decoded through DCMTK's codecs; a deflated data set is inflated before it is walked, and
// its positions are those of the inflated bytes.
enum DicomCompression : int32_t {
  kDicomUncompressed = 0,
  kDicomJpeg2000 = 1,
  kDicomLosslessJpeg = 2,
  kDicomBaselineJpeg = 3,
  kDicomRle = 4,
  kDicomJpegLs = 5,
  kDicomDeflated = 6,
};

struct CsaHeaderInfo {
  bool isPhaseMap = false;
  float dtiV[4] = {0, 0, 0, 0};  // b-value, then the gradient direction
  float sliceNormV[4] = {0, 1, 0, 0};
  float bandwidthPerPixelPhaseEncode = 0;
  int32_t numDti = 0;
  int32_t sliceOrder = 0;
  int32_t mosaicSlices = 0;
  int32_t protocolSliceNumber1 = 0;
  int32_t phaseEncodingDirectionPositive = -1;
};

struct DicomVolumeEntry {
  float bValue = 0;
  float gradientX = 0, gradientY = 0, gradientZ = 0;
  float sliceTime = 0;
  int32_t philipsSliceNumber = 0;
};

struct DicomVolumeTable {
  DicomVolumeEntry rows[kDicomVolumeRows];
};

struct DicomFileHeader {
  static constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

  int32_t seriesNumber = 1;
  int32_t columns = 1;
  int32_t rows = 1;
  int32_t numberOfFrames = 1;
  int32_t volumeCount = 1;
  int32_t philipsSliceCount = 0;
  int32_t coilNumber = 1;
  int32_t echoNumber = 1;
  int32_t philipsSliceOrientation = 0;
  int32_t philipsDynamicScans = 0;
  int32_t manufacturer = 0;  // 1 Siemens, 2 GE, 3 Philips, 4 Toshiba, 0 other
  int32_t convertedAlone = 0;
  int32_t acquisitionNumber = 0;
  int32_t instanceNumber = 1;
  // Byte positions are 64-bit: files over 2 GB (large multi-frame series) are read.
  int64_t imageStart = 0;  // first pixel byte; 1 when the file holds no usable image
  int64_t imageBytes = 0;
  int64_t pixelDataStart = 0;  // the pixel data element's value (its offset table when encapsulated)
  int32_t bitsStored = 0;
  int32_t bitsAllocated = 16;
  int32_t samplesPerPixel = 1;
  int32_t positionRepeats = 0;
  int32_t locationsInAcquisition = 0;
  int32_t compression = kDicomUncompressed;
  float flipAngle = 0;
  float fieldStrength = 0;
  float echoTime = 0;
  float repetitionTime = 0;
  float rescaleSlope = 1;
  float rescaleIntercept = 0;
  float philipsScaleSlope = 0;
  float gantryTilt = 0;
  float lastSliceLocation = kNaN;
  float imageOrientation[7] = {0, 0, 0, 0, 0, 0, 0};  // entries 1..6
  float imagePositionPatient[4] = {kNaN, kNaN, kNaN, kNaN};
  float imagePositionPatientLast[4] = {kNaN, kNaN, kNaN, kNaN};
  float pixelSpacing[4] = {1, 1, 1, 1};  // 1 along the row, 2 along the column, 3 slice distance
  float philipsOffCentre[4] = {kNaN, kNaN, kNaN, kNaN};
  double dateTime = 19770703150928.0;
  double acquisitionTime = 0;
  double acquisitionDate = 0;
  bool isXRay = false;
  bool philipsSlicesSequential = true;
  bool isDerived = false;
  bool isValid = false;
  bool is3DAcquisition = false;
  bool isExplicitVR = true;
  bool isLittleEndian = true;
  bool isPlanarRGB = false;
  bool isSigned = false;
  bool isPhase = false;
  bool isMagnitude = false;
  bool isFloat = false;
  bool isResampled = false;
  // Whether Slice Thickness or Spacing Between Slices gave pixelSpacing[3] (else it is the 1 of
  // the defaults).
  bool sliceDistanceGiven = false;
  char phaseEncodingRC = '?';
  char procedureStepDescription[kDicomTextSize] = "";
  char imageType[kDicomTextSize] = "ORIGINAL";
  char manufacturersModelName[kDicomTextSize] = "N/A";
  char patientID[kDicomTextSize] = "ID123";
  char patientPosition[kDicomTextSize] = "";
  char patientName[kDicomTextSize] = "John_Doe";
  char seriesDescription[kDicomTextSize] = "";
  char sequenceName[kDicomTextSize] = "";
  char protocolName[kDicomTextSize] = "";
  char scanningSequence[kDicomTextSize] = "tfl3d1_ns";
  char studyDate[kDicomTextSize] = "1/1/1977";
  char studyTime[kDicomTextSize] = "11:11:11";
  char imageComments[kDicomTextSize] = "imgComments";
  CsaHeaderInfo csa;
  // Beside the values the steps read: the identities that group a series and drop a file
  // selected twice, and the transfer syntax as written (trailing NUL and blanks stripped), which
  // names a refused encoding to the user.
  char seriesInstanceUid[kDicomUidSize] = "";
  char sopInstanceUid[kDicomUidSize] = "";
  char transferSyntaxUid[kDicomUidSize] = "";

  // Back to the defaults above (the parser calls it before each file).
  void reset() { *this = DicomFileHeader(); }
};

// The settings of one DICOM import (the facade fills them; the series conversion works on a
// copy). The standard import sets flipStackRows, correctGantryTilt and allowJpeg2000.
struct DicomImportOptions {
  bool flipStackRows = true;
  bool ignoreDerivedAnd2D = false;
  bool correctGantryTilt = true;
  bool keepRgbPlanar = false;
  bool forceStackSameSeries = false;
  bool cropNeck = false;
  int32_t losslessOption = 0;
  int32_t allowJpeg2000 = 1;
};
