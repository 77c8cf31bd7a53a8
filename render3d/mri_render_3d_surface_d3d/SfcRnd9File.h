// CSfcRnd9File: the "SRFCRNDSETTINGS" archive of a surface renderer: its thirteen settings and
// the archives of its two data sets. Grids, vertex buffers and merge results are not stored;
// the first show after a load rebuilds them.
#pragma once

#include "render3d/mri_render_3d_surface_d3d/SfcRnd8cShow.h"

class CArchive;

class CSfcRnd9File : public CSfcRnd8cShow {
 public:
  // Stores or loads by the archive's mode. A load reads the whole record, the data sets'
  // included, before anything changes: a wrong tag or a setting out of its range (step 1 to 8,
  // smoothing degree 0 to 9, merge mode 0 to 3, average mode 0 to 2, colour table 0 to 9) shows
  // "Surface rendering file format error"; these, another version, a failing data set or a cut
  // record (CArchiveException) leave the renderer as it was. 1 on success, else 0.
  int serialize(CArchive& ar);

 private:
  int serialize20130327(CArchive& ar);
};
