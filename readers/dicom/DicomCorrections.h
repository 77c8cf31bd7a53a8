// Slice corrections of a stacked DICOM series: the shear of CT slices taken with a tilted
// gantry, the resampling of unevenly spaced slices to one step, and the crop of a tall 3D
// acquisition to the head. Each result becomes one more volume of the volume list.
#pragma once

#include "readers/dicom/DicomFileHeader.h"

#include <nifti1_io.h>

#include <vector>

class CAnaDatProcessqv;
class CFaceAnaDataqv;

// The corrected images alone (the header and buffer are replaced only when true is returned).
bool shearDicomGantryTilt(nifti_1_header& h, std::vector<unsigned char>& buffer, const std::vector<float>* positions,
                          float tilt, int manufacturer);
bool resampleDicomEquidistant(nifti_1_header& h, std::vector<unsigned char>& buffer,
                              const std::vector<float>& positions);
bool cropDicomNeck(nifti_1_header& h, std::vector<unsigned char>& buffer);
// Inner elements become 0.25, 0.5, 0.25 of their neighbourhood (from the unsmoothed values).
void smoothSliceProfile(int count, double* values);

// The corrections with their volumes. The tilt correction shears `buffer` in place (the
// header follows) and, without a slice-position array, converts the sheared image into a
// volume; the equidistant one returns 0 after making a volume and 1 otherwise; the neck crop
// returns 1.
void correctDicomGantryTilt(CAnaDatProcessqv* process, CFaceAnaDataqv* volumes, nifti_1_header& h,
                            std::vector<unsigned char>& buffer, const DicomImportOptions& options,
                            const std::vector<float>* positions, float tilt, int manufacturer);
int makeEquidistantDicomVolume(CAnaDatProcessqv* process, CFaceAnaDataqv* volumes, const nifti_1_header& h,
                               const std::vector<unsigned char>& buffer, const DicomImportOptions& options,
                               const std::vector<float>& positions);
int cropDicomNeckVolume(CAnaDatProcessqv* process, CFaceAnaDataqv* volumes, const nifti_1_header& h,
                        const std::vector<unsigned char>& buffer, const DicomImportOptions& options);
