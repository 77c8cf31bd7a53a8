// CM3DReaderFaceqv: the reader of medical image files into a new anatomical volume (NIfTI-1,
// NIfTI-2, Analyze 7.5, DICOM series and 2D pictures), and the DICOM file inspectors.
#pragma once

#include "afx/String.h"

class CAnaDatProcessqv;
class CAnaDataqv;

class CM3DReaderFaceqv {
 public:
  CM3DReaderFaceqv() = default;
  CM3DReaderFaceqv(const CM3DReaderFaceqv&) = delete;
  CM3DReaderFaceqv& operator=(const CM3DReaderFaceqv&) = delete;
  virtual ~CM3DReaderFaceqv() = default;

  // Fills the given new volume from the file: sizes, spacings, grey words (the value range
  // spread over 0..4094), orientation and position, in the volume frame (x toward the patient's
  // left, y toward superior, z toward posterior); `orientation` holds the directions of the x
  // and y axes and `position` the place of voxel (0, 0, 0) in mm, each as (left, head,
  // posterior) components of the patient's axes. 1 on success; 0 after telling the user why,
  // with the volume untouched. A processor given is bound to the volume; imageFlag and flag are
  // accepted as the callers pass them.
  int import3DDataX(CString path, CAnaDataqv* volume, CAnaDatProcessqv* processing, int imageFlag, int flag);
  // The same after the reader's own open dialog; 0 when it is cancelled (the volume untouched).
  int import3DDataStd(CAnaDataqv* volume, CAnaDatProcessqv* processing, int flag);
  int import3DDataPro(CAnaDataqv* volume, CAnaDatProcessqv* processing, int flag);
  // Ask for a DICOM file and show its tags in a read-only window: the first inspector the data
  // set, the second also the file meta information. 0 when cancelled or not DICOM.
  int showDicomFileInspector1();
  int showDicomFileInspector2();

 private:
  int importWithDialog(CAnaDataqv* volume, CAnaDatProcessqv* processing, int flag, const char* title);
  int showInspector(bool withMeta);
};
