// CMEGSpctmDraw9File: the drawer's display settings in the archive "MEGSPCTMDRAW", version
// 20080120: the tag, the version and a record of 270 bytes.
#pragma once

#include "display/spectrum/MEGSpctmDraw8ContourMap.h"

class CArchive;

class CMEGSpctmDraw9File : public CMEGSpctmDraw8ContourMap01Std {
 public:
  static constexpr int kVersion = 20080120;

  CMEGSpctmDraw9File() = default;

  // Storing writes the tag, the version and the record, flushes and returns 1. Loading reads
  // the whole record first and takes it over only when every field can be drawn with (counts
  // and steps positive, sizes within a million pixels, zoom and ranges finite); a wrong tag
  // ("MEG spectral draw file is corrupted!"), a version without a reader ("Wrong spectral draw
  // wave file format!!?") or such a field give 0 with the drawer as it was. A short archive
  // throws the archive's end-of-file exception, also with the drawer as it was.
  int serializeqv(CArchive& ar);

 private:
  int serialize20080120(CArchive& ar);
};
