// Image values to anatomical volumes: an image in NIfTI terms (the DICOM form: a NIfTI-1 header
// with one buffer of one or more volumes; the NIfTI form: the NIfTI library's image with a brick
// list) spread over 12-bit grey words, turned into the volume frame by its voxel-to-patient
// matrix and appended to the document's volume list.
#pragma once

#include "readers/dicom/DicomFileHeader.h"

#include <nifti1_io.h>

#include <cstddef>

class CAnaDatProcessqv;
class CFaceAnaDataqv;

// 1 when every volume was made, 0 on a failure (volumes made before stay in the list).
int convertDicomImageToVolumes(CAnaDatProcessqv* process, CFaceAnaDataqv* volumes, const nifti_1_header& h,
                               const unsigned char* buffer, size_t bytes);
// Each volume of the image with its own value range; the first failing volume ends the loop.
int convertDicomImageVolumeByVolume(CAnaDatProcessqv* process, CFaceAnaDataqv* volumes, const nifti_1_header& h,
                                    const unsigned char* buffer, size_t bytes, const DicomImportOptions& options);
// One brick after the other, each with its own range.
int convertNiftiBricksToVolumes(CAnaDatProcessqv* process, const nifti_image* image, const nifti_brick_list* bricks,
                                CFaceAnaDataqv* volumes);
