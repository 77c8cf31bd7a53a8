// Not built yet: no volume is made.
#include "readers/dicom/DicomImageVolumes.h"

int convertDicomImageToVolumes(CAnaDatProcessqv*, CFaceAnaDataqv*, const nifti_1_header&, const unsigned char*, size_t) {
  return 0;
}
int convertDicomImageVolumeByVolume(CAnaDatProcessqv*, CFaceAnaDataqv*, const nifti_1_header&, const unsigned char*,
                                    size_t, const DicomImportOptions&) {
  return 0;
}
int convertNiftiBricksToVolumes(CAnaDatProcessqv*, const nifti_image*, const nifti_brick_list*, CFaceAnaDataqv*) {
  return 0;
}
