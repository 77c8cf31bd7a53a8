// CAnaDatProcess6CoordConvers: the processor layer that reads image orientations. Directions are
// taken in the volume frame (x toward the patient's left, y superior, z posterior), the frame
// every imported volume is brought into; letters are "L"/"R" on x, "H"/"F" on y, "P"/"A" on z.
#pragma once

#include "anatomy/analysis_data_process/AnaDatProcess5Ctf.h"

class CAnaDatProcess6CoordConvers : public CAnaDatProcess5Ctf {
 public:
  CAnaDatProcess6CoordConvers() = default;
  ~CAnaDatProcess6CoordConvers() override = default;

  // Up to three letters of a direction, strongest component first (components above 1e-4, a
  // tie ends the text); a new zero-terminated array of 4 that the caller releases with delete[].
  static char* _getDicomOrientation(const float* direction);
  // Slice direction (1 sagittal, 2 coronal, 3 axial, 0 not decided) and the two direction
  // flags from the row and column vectors; false when the row runs superior-inferior.
  bool extractImageOrientation(const CPoint3Du* row, const CPoint3Du* column, int* sliceDirection, bool* columnFlag,
                               bool* rowFlag) const;
  // The same from a patient-orientation text ("L", "R", "A", "P", "H", "F").
  bool extractPatientOrientation(const char* orientation, int* sliceDirection, bool* columnFlag, bool* rowFlag) const;
  // Records the slice direction, the flags, the oblique flag and whether the orientation is
  // known, from the vectors or else from the text. 1.
  int checkImageOrientation(const char* orientation, CPoint3Du row, CPoint3Du column, int useImageOrientation,
                            int usePatientOrientation);
  // 1 when one of the three moves is strictly the largest; otherwise asks for the coordinate
  // dialog and returns 0.
  int scanMoveDir2coordinate(double dx, double dy, double dz);
  // Does nothing; 0.
  int scanSliceDir(char* text, int* value);

  // The orientation last recorded by checkImageOrientation.
  int sliceDirection = 0;
  bool columnFlag = false;
  bool rowFlag = false;
  int obliqueFlag = 0;
  int orientationKnown = 0;
};
