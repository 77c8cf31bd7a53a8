// CAnaDatProcess6CoordConvers: the processor layer that reads the orientation of a DICOM image.
// Its directions are DICOM patient axes, as the image orientation gives them: +x toward the
// patient's left ("L", negative "R"), +y toward posterior ("P", negative "A"), +z toward the
// head ("H", negative "F"). The volume frame that imports reach (y superior, z posterior) is
// another frame; _transferDicom2qvCoordinates turns a DICOM volume into it.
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
  // flags from the row and column vectors; false when the row runs head-foot.
  bool extractImageOrientation(const CPoint3Du* row, const CPoint3Du* column, int* sliceDirection, bool* columnFlag,
                               bool* rowFlag) const;
  // The same from a patient-orientation text ("L", "R", "A", "P", "H", "F").
  bool extractPatientOrientation(const char* orientation, int* sliceDirection, bool* columnFlag, bool* rowFlag) const;
  // Records in the volume the slice direction, the flags, the oblique flag and whether the
  // orientation is known, from the vectors or else from the text (see VolumeOrientation). 1.
  int checkImageOrientation(const char* orientation, CPoint3Du row, CPoint3Du column, int useImageOrientation,
                            int usePatientOrientation);
  // 1 when one of the three moves is strictly the largest; otherwise asks for the coordinate
  // dialog and returns 0.
  int scanMoveDir2coordinate(double dx, double dy, double dz);
  // Does nothing; 0.
  int scanSliceDir(char* text, int* value);

  // The volume's orientation record, held in the reader fields of its information layer:
  // slice direction infoWord4, column flag infoFlag1, row flag infoFlag2, oblique flag
  // infoWord5, orientation known infoWord6.
  struct VolumeOrientation {
    int sliceDirection = 0;
    bool columnFlag = false;
    bool rowFlag = false;
    int obliqueFlag = 0;
    int orientationKnown = 0;
  };
  static VolumeOrientation orientationOf(const CAnaDataqv& volume);
};
