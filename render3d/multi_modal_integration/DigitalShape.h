// A digitised head shape: the scalp points of a digitiser pen with the landmarks, voxel size
// and coordinate system of the MRI it belongs to, and the readers of its ".shape" point file
// and ".shape_info" information file. Points are kept in millimetres (the point file is in
// centimetres); landmarks are kept as the information file gives them (MRI voxels).
#pragma once

#include "afx/String.h"
#include "core/geometry/Fiducial.h"
#include "core/geometry/Point3Du.h"

#include <vector>

class CAnsiLineSource;

class CDigitalShape {
 public:
  CDigitalShape() = default;
  CDigitalShape(const CDigitalShape&) = default;
  CDigitalShape& operator=(const CDigitalShape&) = default;
  virtual ~CDigitalShape() = default;

  // Empties the points (capacity kept); state words and shape kind to their defaults.
  int initDefaults();

  int version = 0;
  CString fileName;
  CString coordinateSystem;
  int stateWord1 = 1;
  std::vector<CPoint3Du> points;  // millimetres, file order
  int stateWord2 = 0;
  int shapeKind = 1;  // 2 and 3: small local-sphere search radius
  double voxelSize[3] = {1.0, 1.0, 1.0};  // mm per voxel: sagittal, coronal, axial
  CFiducialqv landmarks;                  // points 0, 1, 2: nasion, left ear, right ear
  int stateWord3 = 0;
};

class CDigitalShape01Info : public CDigitalShape {
 public:
  // 1 when the landmark set counts any set point.
  int hasFidPoints() const;
};

class CDigitalShape09File : public CDigitalShape01Info {
 public:
  // Appends the points of a ".shape" file, converted from cm to mm. 1 when read (also when
  // the file holds fewer points than it announces, which the read note says); 0 for a wrong
  // extension, a missing or unreadable file or a malformed count or point line.
  int findReadHeadshape(CString& path);
  // Reads a ".shape_info" file into version, file name, landmarks, voxel size and
  // coordinate system; 0 for a malformed landmark or voxel-size value.
  int findReadHeadshapeInfo(CString& path);

  // What the last read left out or could not read; empty when it took everything.
  const CString& getReadNote() const { return m_readNote; }

 private:
  // Checks extension and existence, opens (message on failure); false when the read ends here.
  // With keepPartial a read failure keeps what was read before it (source.readFailed()).
  bool openSource(const CString& path, const char* extension, CAnsiLineSource& source, bool keepPartial);
  // "Reading trigger error!" for a point file whose reading failed; 0.
  int readError(const CAnsiLineSource& source);
  int readHeadshape(CAnsiLineSource& source);
  int readHeadshapeInfo(CAnsiLineSource& source);

  CString m_readNote;
};

class CDigitalShapeqv : public CDigitalShape09File {
 public:
  CDigitalShapeqv() { initDefaults(); }
  CDigitalShapeqv(const CDigitalShapeqv&) = default;
  CDigitalShapeqv& operator=(const CDigitalShapeqv&) = default;
  ~CDigitalShapeqv() override = default;
};
