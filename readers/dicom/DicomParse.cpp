// Not built yet: every file is taken as unusable.
#include "readers/dicom/DicomParse.h"

DicomFileHeader parseDicomHeader(const std::string&, DicomVolumeTable*, std::string* why) {
  if (why) *why = "The DICOM reader is not built yet.";
  return DicomFileHeader();
}
bool readDicomDataBytes(const std::string&, const DicomFileHeader&, std::vector<unsigned char>&, std::string* why) {
  if (why) *why = "The DICOM reader is not built yet.";
  return false;
}
void cleanDicomText(int, const unsigned char*, char*) {}
int readDicomNumbers(int, const unsigned char*, int, float*) { return 0; }
double readDicomDouble(int, const unsigned char*, bool) { return 0; }
