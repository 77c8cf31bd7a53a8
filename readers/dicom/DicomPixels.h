// The pixels of one DICOM file in the layout of its NIfTI-1 header (native byte order, colour
// planes separated, mosaics cut into slices, optionally scaled to reals, volumes separated),
// and the reshaping the series conversion applies to whole series.
#pragma once

#include "readers/dicom/DicomFileHeader.h"

#include <nifti1_io.h>

#include <string>
#include <vector>

// The image of the file as the header `h` (filled here) describes it; empty on failure, with the
// reason in `why` when given.
std::vector<unsigned char> loadDicomImage(const std::string& path, nifti_1_header& h, const DicomFileHeader& record,
                                          bool toReal, bool allowJpeg2000, int losslessOption,
                                          std::string* why = nullptr);
// In place; the header's transforms follow.
void flipSlices(std::vector<unsigned char>& buffer, nifti_1_header& h);
void flipRows(std::vector<unsigned char>& buffer, nifti_1_header& h);
void reorderPhilipsSlices(std::vector<unsigned char>& buffer, const nifti_1_header& h, const DicomVolumeTable& table);
// A 3D acquisition turned so that its voxel axes follow +x, +y, +z of its sform; the sform is
// kept consistent with the turned voxels.
void makeCanonicalDicomImage(std::vector<unsigned char>& buffer, nifti_1_header& h);
