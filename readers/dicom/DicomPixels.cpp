// Not built yet: no image is loaded.
#include "readers/dicom/DicomPixels.h"

std::vector<unsigned char> loadDicomImage(const std::string&, nifti_1_header&, const DicomFileHeader&, bool, bool, int,
                                          std::string* why) {
  if (why) *why = "The DICOM pixel loader is not built yet.";
  return {};
}
void flipSlices(std::vector<unsigned char>&, nifti_1_header&) {}
void flipRows(std::vector<unsigned char>&, nifti_1_header&) {}
void reorderPhilipsSlices(std::vector<unsigned char>&, const nifti_1_header&, const DicomVolumeTable&) {}
void makeCanonicalDicomImage(std::vector<unsigned char>&, nifti_1_header&) {}
