// CAnaDatProcess4GrayV: the processor layer for grey values: the DICOM value-of-interest window
// and the modality rescale onto 8-bit display values, repairs of raw imports (byte order,
// polarity), the grey range over whole words and rescaling the grey values to N levels.
#pragma once

#include "anatomy/analysis_data_process/AnaDatProcess3Scale.h"

class CAnaDatProcess4GrayV : public CAnaDatProcess3Scale {
 public:
  CAnaDatProcess4GrayV() = default;
  ~CAnaDatProcess4GrayV() override = default;

  // The linear window of centre c and width w onto 0 ... 255, in double as the DICOM rule
  // states it, rounded to the nearest level; a width below 1 counts as 1.
  static void apply_center_width(int* values, int columns, int rows, double centre, double width);
  // v * slope + intercept, rounded and kept within 0 ... 255; slope 1 with intercept 0 leaves
  // the values as they are.
  static void apply_slope_intercept(int* values, int columns, int rows, double slope, double intercept);

  // Data and display range over whole voxel words; 0 without voxels.
  int checkDataRangeUnmarked();
  // Swaps the two bytes of every word, then the range over whole words; 0 without voxels.
  int flipImportUnmarkImages();
  // Complements every word, then the range over whole words; 0 without voxels.
  int reverseImportUnmarkImages();

 protected:
  // Grey values (low 12 bits) spread onto 0 ... N - 1 from the data range, marks kept; the data
  // and display ranges then follow the new values. 1.
  int scaleGrayTo256() { return scaleGrayTo(256); }
  int scaleGrayTo512() { return scaleGrayTo(512); }
  int scaleGrayTo768() { return scaleGrayTo(768); }
  int scaleGrayTo1024() { return scaleGrayTo(1024); }
  // N from the renderer's focus scale code 0 ... 3; nothing for other codes or no renderer. 1.
  int scaleGrayDefault();

 private:
  int scaleGrayTo(int levels);
};
