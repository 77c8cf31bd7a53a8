// Virtual-channel spectrum facade: the tag and version check of its archive.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

int CFaceVirtChnlSpctm9File::serializeSpctmC(CArchive& ar) {
  if (ar.IsStoring()) return 0;
  CString tag;
  ar >> tag;
  if (tag != "VIRTSPCTMCHNLQV") {
    AfxMessageBox("This is error in opening channel spectral data!");
    return 0;
  }
  int version = 0;
  ar >> version;
  // Not even version 20120228 has a body reader yet, so every version is refused: the result 0
  // stops the enclosing reader at this section instead of reading on from the wrong place.
  AfxMessageBox("There is error in opening virtual channel spectral data!!!?");
  return 0;
}
