// CDicomWrit to CDicomWriterFaceqv: the export of an anatomical volume as a DICOM series, one
// MR image file per slice along Z (explicit VR little endian, with file meta information, UIDs
// and the slice's place in the patient), and the two empty classes CDicomWritCtf and
// CDicomWritCtfqv. Each file is written beside its name and renamed when it is complete.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <string>
#include <vector>

class CAnaDataqv;
class CFile;

// Owns the file being written and writes the raw parts of DICOM elements (little-endian).
class CDicomWrit {
 public:
  CDicomWrit() = default;
  CDicomWrit(const CDicomWrit&) = delete;
  CDicomWrit& operator=(const CDicomWrit&) = delete;
  // A file still open is unfinished: it is removed, its target left as it was.
  ~CDicomWrit();

  // Finishes a file that is still open, then starts path: its bytes go to a temporary file
  // beside it. 1 on success; else "Create file: %s failed" and 0.
  int openDicomFile(LPCTSTR path);
  // Finishes the open file: flushed, closed and renamed over its target. Returns 0.
  int closeDicomFile();
  // The same, telling whether the file is now in place (1) or was removed (0).
  int finishDicomFile();
  // Removes the open file unfinished; its target stays as it was.
  void discardDicomFile();

  int _write16(unsigned short value);
  int _write32(unsigned int value);
  int _write4chars(const unsigned char* bytes);
  // Group, element, the two characters of the value representation and the 2-byte length:
  // the short header of an explicit-VR element.
  int _writeDicmExplicit01(unsigned short group, unsigned short element, const unsigned char* vr,
                           unsigned short length);
  // A text value in ISO 8859-1 (a character outside it as '?'), padded with a blank to an even
  // length; nothing for an empty text.
  int _writeString(CString text);
  // The bytes _writeString writes.
  static std::vector<unsigned char> latin1Value(const CString& text);

  CFile* outFile = nullptr;

 protected:
  // Starts path as openDicomFile does, without the message; false when it cannot be created.
  bool createDicomFile(LPCTSTR path);
  int writeBytes(const void* bytes, size_t count);

 private:
  // Group, element and the four bytes given (value representation and length or reserved bytes).
  int _writeDicmExplicit00(unsigned short group, unsigned short element, const unsigned char* vrAndLength);
};

// The parts of one slice file: preamble, meta information and image attributes, pixel data.
class CDicomWrit9qv : public CDicomWrit {
 public:
  // 128 zero bytes and "DICM" at the start of file; 1.
  int writeDicom01MagicChars(CFile* file);
  // The pixel data element of slice z: dimY rows of dimX words, the row of y = dimY - 1 first,
  // each word the voxel's low 12 bits. 0 without a volume or file, or after "Not enough
  // memory!".
  int writeDicomPixelData(CAnaDataqv* volume, int slice);
  // The file meta information (MR Image Storage, explicit VR little endian) and the image's
  // attributes up to the pixel data, for slice z of the series begun last. 0 without a volume,
  // for a slice outside it or a slice too large for DICOM's sizes.
  int writeDicomTagInfo(CAnaDataqv* volume, int slice);
  // One slice as a complete file at path; 1 when it is in place, 0 (no file left) otherwise.
  int writeAnaData2DICOMFile(LPCTSTR path, CAnaDataqv* volume, int slice);

  // New Study, Series and Frame of Reference UIDs for the files written next (one series per
  // export; writeDicomTagInfo begins one when none has been begun).
  void beginDicomSeries();
  // The slice's place: the patient position of its first pixel (row 0, column 0), the row and
  // column directions, in DICOM patient coordinates (x toward the patient's left, y toward
  // posterior, z toward the head), from the volume's orientation, position and spacings.
  static void sliceGeometry(const CAnaDataqv& volume, int slice, double position[3], double orientation[6]);

  std::string studyUid, seriesUid, frameOfReferenceUid;
  std::string lastSopInstanceUid;

 protected:
  // Writes slice z into the open file and finishes it; 1 when the file is in place, 0 when it
  // failed (the file removed).
  int writeOpenSlice(CAnaDataqv* volume, int slice);
};

class CDicomWriterFace : public CDicomWrit9qv {
 public:
  // Asks for a file name and writes every slice as "<base>%04d.dcm" (a ".dcm" ending of the
  // chosen name, in any case, is dropped from the base). The number of files written; 0 when
  // the dialog was cancelled or nothing could be written (then with a message).
  int write2DicomFiles(CAnaDataqv* volume);
  // The same for a chosen name, without the dialog.
  int write2DicomFilesTo(CAnaDataqv* volume, const CString& chosen);
  // The name of slice z for a base.
  static CString sliceFileName(const CString& base, int slice);
};

class CDicomWriterFaceqv : public CDicomWriterFace {};

class CDicomWritCtf {
 public:
  CDicomWritCtf() = default;
  ~CDicomWritCtf() = default;
  CDicomWritCtf& operator=(const CDicomWritCtf&) = default;
};

class CDicomWritCtfqv : public CDicomWritCtf {
 public:
  CDicomWritCtfqv() = default;
  ~CDicomWritCtfqv() = default;
  CDicomWritCtfqv& operator=(const CDicomWritCtfqv&) = default;
};
