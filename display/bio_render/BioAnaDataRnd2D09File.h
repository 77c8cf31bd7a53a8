// CBioAnaDataRnd2D09File: the bio-image renderer's settings in the archive "BIOANARENDDATA":
// flags, pens, polygon, zooms, fonts and colours, plane rectangles, the image notes of every
// slice and the mosaic layout. The image itself is archived by its owner.
#pragma once

#include "display/bio_render/BioAnaDataRnd2D06Stim.h"

class CArchive;
class CAtmDta2DRndSettings;

class CBioAnaDataRnd2D09File : public CBioAnaDataRnd2D07Settings {
 public:
  static constexpr const char* kTag = "BIOANARENDDATA";
  static constexpr INT32 kVersion = 20140730;

  // Storing: the tag, the version, the body, a flush; 1. Loading: 1 when the whole body was
  // read; 0 for a wrong tag ("CBioAnaDataRnd2D09File file format error!"), another version (no
  // message) or a body that is damaged or cut short (the format message). The renderer changes
  // only when the whole body was read.
  int serializeAtmDta2DRndqvx(CArchive& ar);

 protected:
  // The body, fields 3 to 67, in the archive's direction; loading reads into a record first.
  int serialize20140730(CArchive& ar);

 private:
  // The archived fields into the shared settings record of the 2D renderers and back.
  void captureBody(CAtmDta2DRndSettings& s) const;
  void applyBody(CAtmDta2DRndSettings& s);
  static int bodyBlocks(CAtmDta2DRndSettings& s, CArchive& ar);
};
