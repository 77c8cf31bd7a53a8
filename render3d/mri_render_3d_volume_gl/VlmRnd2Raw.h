// The raw-colour drawing layers: every voxel as a point in its own grey level (or its dipole or
// source-image colour), with the raw normal or its position as normal. CVlmRnd2RMkMk draws the
// volume whole, by mark or marked/unmarked; CVlmRnd3RSelect draws it with the selection box cut
// out. Each procedure draws one GL_POINTS batch into the current context: 1 drawn, 0 not drawn
// (no batch left open).
#pragma once

#include "render3d/mri_render_3d_volume_gl/VlmRnd1Rnd.h"

class CVlmRnd2RBasic : public CVlmRnd1Rnd {
 public:
  CVlmRnd2RBasic() = default;
  CVlmRnd2RBasic(const CVlmRnd2RBasic&) = default;
  CVlmRnd2RBasic& operator=(const CVlmRnd2RBasic&) = default;
  ~CVlmRnd2RBasic() override = default;
};

class CVlmRnd2RMkMk : public CVlmRnd2RBasic {
 public:
  CVlmRnd2RMkMk() = default;
  CVlmRnd2RMkMk(const CVlmRnd2RMkMk&) = default;
  CVlmRnd2RMkMk& operator=(const CVlmRnd2RMkMk&) = default;
  ~CVlmRnd2RMkMk() override = default;

 protected:
  // Full range: every sampled voxel; inner range: the sampled voxels from index 1 up to n - 2
  // included on each axis. Only voxels in the grey window are drawn.
  int drawRRawColorAll();
  // As drawRRawColorAll, with the voxel's mark colour set before each point.
  int drawRRawColorAllLightMks();
  // Inner range; the voxels whose word is above 0x0FFF (marked) or not.
  int drawRRawColorMKsAll(int marked);
  // Full range; the voxels whose mark code is (inside) or is not `mark`.
  int drawRRawColorMkMk(unsigned short mark, bool inside);
  int drawRDipoleRawAll();
  int drawRDipoleRawMarksAll(bool marked);
  int drawRDipoleRawMkMk(unsigned short mark, bool inside);
  // Inner range; "No SAM data available" and 0 without a source image.
  int drawRSamRawAll();
  int drawRSamRawMarksAll(int marked);
  int drawRSamRawMkMk(unsigned short mark, bool inside);

  enum class RawPoint { Grey, Dipole, Sam };
  // Which voxels a pass keeps, by their word.
  struct RawFilter {
    enum Kind { All, AboveGrey, MarkCode, AnyMark } kind = All;
    unsigned short mark = 0;
    bool keep = true;  // the sense of the test
  };
  struct RawPass {
    COLORREF colour = 0;
    bool inner = false;
    RawPoint point = RawPoint::Grey;
    RawFilter filter;
    bool cutBox = false;      // the voxels inside the selection box, bounds included, skipped
    bool lightMarks = false;  // the mark colour set before each point
    bool needsSam = false;
  };
  int rawPass(const RawPass& pass);
  // The volume's colour of mark code `mark`; `basicColor` for any other code.
  COLORREF markColour(unsigned short mark) const;
};

class CVlmRnd3RSelect : public CVlmRnd2RMkMk {
 public:
  CVlmRnd3RSelect() = default;
  CVlmRnd3RSelect(const CVlmRnd3RSelect&) = default;
  CVlmRnd3RSelect& operator=(const CVlmRnd3RSelect&) = default;
  ~CVlmRnd3RSelect() override = default;

 protected:
  // Full range outside the selection box (bounds included in the box), in the selection's
  // second colour, or `basicColor` with the mark colours; 0 without a box.
  int drawRawCubeHide();
  int drawRawCubeHideDipoleMerge();
  int drawRawCubeHideSamMerge();
  int drawRawCubeHideLightMks();
};
