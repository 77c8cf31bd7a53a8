// The 4D/BTi reader's facade: the name check, the read of a chosen path and the open dialog.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

class CDocument;
class CMarkerDataqv;

class CMEGReadFaceBiomag4D {
 public:
  CMEGReadFaceBiomag4D() = default;
  virtual ~CMEGReadFaceBiomag4D() = default;

  // 1 for a configuration, head-shape or data-file name; otherwise asks whether to go on.
  int checkBiomag4Dformat(CString path);
};

class CMEGReadFaceBiomag4Dqv : public CMEGReadFaceBiomag4D {
 public:
  CMEGReadFaceBiomag4Dqv() = default;
  ~CMEGReadFaceBiomag4Dqv() override = default;

  // Reads the recording that the path belongs to into a new dataset appended to the array;
  // on failure the array is left as it was. The marker is not used.
  int readData2PA(CString path, CPtrArray* datasets, CDocument* doc, CMarkerDataqv* marker);
  // The same for a file chosen in the open dialog; 0 on Cancel.
  int openReadData2PA(CPtrArray* datasets, CDocument* doc, CMarkerDataqv* marker);
};
