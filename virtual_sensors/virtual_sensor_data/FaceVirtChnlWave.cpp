// Virtual-channel wave set: the tag and version check of its archive.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

int CFaceVirtChnlWave9File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) return 0;
  CString tag;
  ar >> tag;
  if (tag != "VIRTCHNLWAVEQV") {
    AfxMessageBox("The opened file is not MEG dataset file or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  // None of the versions 20120207 to 20190827 has a body reader yet, so every version is
  // refused: the result 0 stops the enclosing reader at this section instead of reading on from
  // the wrong place.
  AfxMessageBox("Wrong Face of virtual-sensor-wave file format!!?");
  return 0;
}
