// CMEGDraw9File and CMEGDrawqv: the waveform drawer's settings archive ("MEGSHOWDRAW"), written
// in its newest layout and read in all five, and the complete drawer.
#pragma once

#include "display/wave2d/MEGDraw8Show.h"

class CArchive;

class CMEGDraw9File : public CMEGDraw8ShowOptimSlct {
 public:
  static constexpr int versionNewest = 20190509;

  CMEGDraw9File() = default;
  ~CMEGDraw9File() override = default;

  // Storing writes the tag, 20190509 and its body, then flushes; 1. Loading gives 1 when a known
  // version was read; 0 with a message for a wrong tag or an unknown version. Archive errors
  // pass as the archive's exceptions; a body cut short leaves the drawer unchanged.
  int serializeqv(CArchive& ar);
  // One body each; 1.
  int serialize20080120(CArchive& ar);
  int serialize20091007(CArchive& ar);
  int serialize20130330(CArchive& ar);
  int serialize20170619(CArchive& ar);
  int serialize20190509(CArchive& ar);
  // One pen record (colour, style, width x and y).
  static void _01BaseSerialPen(CArchive& ar, CPen& pen);
  // One font record; the flag read or written (0: no font follows, the font stays).
  static int _02serializeFont(CArchive& ar, CFont& font);

 private:
  int serializeBody(CArchive& ar, int version);
};

class CMEGDrawqv : public CMEGDraw9File {
 public:
  CMEGDrawqv() = default;
  ~CMEGDrawqv() override = default;
};
