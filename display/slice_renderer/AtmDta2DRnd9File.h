// CAtmDta2DRnd9File: reads and writes the renderer's settings in the archive "ANARENDDATA":
// display switches and modes, pens, fonts and colours, zooms and image positions of the three
// planes, the image notes of the slices, and (in the older layouts) 2D values of the volume.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd6Setting.h"
#include "display/slice_renderer/AtmDta2DRndSettings.h"

class CArchive;

class CAtmDta2DRnd9File : public CAtmDta2DRnd6Setting {
 public:
  CAtmDta2DRnd9File() = default;
  ~CAtmDta2DRnd9File() override = default;

  // Storing: the tag, version 20160909 and its body, then a flush; 1. Loading: 1 when a file of
  // a known version was read whole; 0 for a wrong tag ("ANARENDDATA file format error!"), an
  // unknown version (no message), an older layout without a volume, or a damaged or cut-short
  // body (the format message again). The renderer and its volume change only when the whole
  // body was read.
  int serializeAtmDta2DRndqvx(CArchive& ar);
  // Blocks 1 to 8 of the current layout in the archive's direction; 1, or 0 for a damaged body
  // (nothing changed).
  int serialize20160909(CArchive& ar);

  // The renderer's settings as the archive holds them; the note maps are copied only when
  // asked for.
  CAtmDta2DRndSettings captureSettings(bool withNotes) const;
  // Takes over the values that a read gave (see CAtmDta2DRndSettings's read flags).
  void applySettings(CAtmDta2DRndSettings& s);

 private:
  int loadBody(CArchive& ar, INT32 version);
};
