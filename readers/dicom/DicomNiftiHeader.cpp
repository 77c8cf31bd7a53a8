// Not built yet: every pixel format is taken as unsupported.
#include "readers/dicom/DicomNiftiHeader.h"

int buildNiftiHeaderFromDicom(const DicomFileHeader&, nifti_1_header&) { return 1; }
int describeDicomInNifti(const DicomFileHeader&, const DicomFileHeader&, nifti_1_header&) { return 0; }
int setNiftiGeometryFromDicom(const DicomFileHeader&, const DicomFileHeader&, nifti_1_header&) { return 0; }
mat44 dicomToMatrix(const float*, const float*, const float*) { return mat44{}; }
int sliceDirectionFromDicom(const DicomFileHeader&, const DicomFileHeader&, const nifti_1_header&, mat44&) { return 0; }
void setNiftiTransforms(nifti_1_header&, mat44) {}
