// CNiftiReadFaceqv: the reader of NIfTI-1 images (.nii files, .hdr/.img pairs) into anatomical
// volumes of the document's volume list, through the NIfTI library's brick reader and the
// conversion of image values to volumes; CVAduzaReadWriteNiftiqv: a small reading class with the
// datatype names and a plain float reader.
#pragma once

#include "afx/String.h"

class CAnaDatProcessqv;
class CFaceAnaDataqv;
class CFaceVolumSourceImageqv;

class CNiftiReadFace {
 public:
  CNiftiReadFace() = default;
  CNiftiReadFace(const CNiftiReadFace&) = delete;
  CNiftiReadFace& operator=(const CNiftiReadFace&) = delete;
  virtual ~CNiftiReadFace() = default;

  // 1 when the path ends in a NIfTI ending (.nii, .hdr, .img, .nia, any case); otherwise asks
  // "The file does not like NIfTI file format! Would you like to continue?": 1 on Yes, 0 on No.
  int checkEdfFileFormat(CString path);
};

class CNiftiReadFaceqv : public CNiftiReadFace {
 public:
  CNiftiReadFaceqv() = default;
  ~CNiftiReadFaceqv() override = default;

  // The open dialog, then readNIfTIfile with the chosen path; 0 when the dialog is cancelled.
  int openReadNIfTi2FaceVlmSrc(CFaceVolumSourceImageqv* images, CFaceAnaDataqv* volumes, CAnaDatProcessqv* processing);
  // Every volume of the file into the list (the source images are not used): 1 when the file
  // was read, 0 when it was not (the user declined the ending, empty path, no list, which is said
  // when source images were asked for, or a file the library cannot read, which is said). A read that makes no volume still
  // answers 1, after one message saying why.
  int readNIfTIfile(CString path, CFaceVolumSourceImageqv* images, CFaceAnaDataqv* volumes,
                    CAnaDatProcessqv* processing);
  // readNIfTIfile without the question about the ending, for a path already known to name a
  // NIfTI file (the program's open dispatcher takes ".nii.gz" by its ending too).
  int readNIfTIimage(CString path, CFaceVolumSourceImageqv* images, CFaceAnaDataqv* volumes,
                     CAnaDatProcessqv* processing);
};

// The plain float read: three arrays of three values each (z, y, x order), owned by the caller
// with the record (free them with freeNiftiReadRecord or delete[] each and delete the record).
struct CNiftiReadRecord {
  float* origin = nullptr;
  float* voxelSize = nullptr;
  int* size = nullptr;
};
void freeNiftiReadRecord(CNiftiReadRecord* record);

class CVAduzaReadWriteNifti {
 public:
  virtual ~CVAduzaReadWriteNifti() = default;
  // The name of a NIfTI-1 datatype code ("UINT8", "FLOAT32" ...; "REALLY UNKNOWN" for others).
  static const char* get_datatype(int code);
};

class CVAduzaReadWriteNifti02Read : public CVAduzaReadWriteNifti {
 public:
  // Reads the image's voxels as floats (stored value times scl_slope plus scl_inter; a slope of
  // 0 means none) into a new[] buffer handed out through values, x fastest; size receives nz,
  // ny, nx. Null when the file cannot be read or holds no scalar voxels.
  CNiftiReadRecord* read_nifti(CString path, float** values, int* size);
};

class CVAduzaReadWriteNifti04Write : public CVAduzaReadWriteNifti02Read {};

class CVAduzaReadWriteNiftiqv : public CVAduzaReadWriteNifti04Write {};
