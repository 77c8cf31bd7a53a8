// The NIfTI-1 header that describes every image the DICOM import loads: data type, sizes,
// spacings, scaling, description and the voxel-to-patient transforms (sform and qform, in DICOM
// patient coordinates), made from the records of a file or of a series.
#pragma once

#include "readers/dicom/DicomFileHeader.h"

#include <nifti1_io.h>

// 0 on success; 1 when the pixel format is not supported (the header partly filled).
int buildNiftiHeaderFromDicom(const DicomFileHeader& record, nifti_1_header& h);
// Description fields, then the geometry; returns the slice direction.
int describeDicomInNifti(const DicomFileHeader& first, const DicomFileHeader& last, nifti_1_header& h);
// The transforms; returns the slice direction (0 single slice; +-1..3 patient axis; 4 mosaic
// with the normal turned).
int setNiftiGeometryFromDicom(const DicomFileHeader& first, const DicomFileHeader& last, nifti_1_header& h);
mat44 dicomToMatrix(const float orientation[7], const float position[4], const float spacing[4]);
int sliceDirectionFromDicom(const DicomFileHeader& first, const DicomFileHeader& last, const nifti_1_header& h,
                            mat44& R);
void setNiftiTransforms(nifti_1_header& h, mat44 R);
