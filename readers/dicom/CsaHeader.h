// The Siemens CSA image header (element (0029,1010)): the "SV10" tag list that carries the
// mosaic size, the diffusion values, the slice normal, the phase-encoding details and the slice
// acquisition times.
#pragma once

#include "readers/dicom/DicomFileHeader.h"

// Reads the block into `csa` and the slice times of `table` (may be null). 1 when the block was
// not read (too short, not "SV10" or without the 'M' marker; `csa` is then unchanged), else 0.
// Every tag and item is bounded by `length`: a tag or item that runs past it ends the reading,
// keeping what was read before.
int readCsaImageHeader(const unsigned char* bytes, int length, CsaHeaderInfo& csa, DicomVolumeTable* table);

// The slice acquisition order (a NIfTI-1 slice code) of times[0..n-1], several slices at time 0
// giving 0 (simultaneous multi-slice acquisition).
int csaSliceOrder(const float* times, int n);
