// Reading and writing the contour map settings record.
#include "core/sensors/electric/ContourMap2DInfo.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

namespace {
constexpr int kVersion = 20151216;
}

int CContourMap2DInfoqv::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("CONTOURMAP2DPARAMETERS") << kVersion;
    serialize20151216(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag.Compare(CString("CONTOURMAP2DPARAMETERS")) != 0) {
    AfxMessageBox("The opened file is not contour map parameters or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) return 0;
  return serialize20151216(ar);
}

int CContourMap2DInfoqv::serialize20151216(CArchive& ar) {
  double* values[] = {&xMin3D, &xMax3D, &yMin3D, &yMax3D, &zMin3D, &zMax3D,
                      &xMin2D, &xMax2D, &yMin2D, &yMax2D, &projScale};
  if (ar.IsStoring()) {
    for (double* v : values) ar << *v;
    ar << reservedValue;
    return 1;
  }
  // Read into a copy first, so that a record cut short leaves the object as it was.
  double read[11];
  int reserved = 0;
  for (double& v : read) ar >> v;
  ar >> reserved;
  for (int i = 0; i < 11; ++i) *values[i] = read[i];
  reservedValue = reserved;
  return 1;
}
