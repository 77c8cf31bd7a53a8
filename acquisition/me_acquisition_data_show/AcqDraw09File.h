// CAcqDraw09File: the settings block of the trace display in an archive ("MEGSHOWDRAW", version
// 20170619); and CAcqDrawqv, the complete trace display.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw08Show.h"

class CArchive;

class CAcqDraw09File : public CAcqDraw08ShowOptimize {
 public:
  static constexpr INT32 kVersion = 20170619;

  // Storing writes the tag, the version and the body, then flushes; 1. Loading takes the block
  // whole or not at all: a wrong tag or version, or a damaged field, gives its message and 0, a
  // block that ends early throws the archive's end-of-file error; in every such case the display
  // keeps its settings as they were.
  int serializeqv(CArchive& ar);

 protected:
  // One pen record: colour, style, width x, width y.
  int _01BaseSerialPen(CArchive& ar, CPen& pen);
  // One font record: the presence word, then the LOGFONT when present. 1 when a font was written
  // or read; 0 when there was none (loading then keeps the font).
  int _02serializeFont(CArchive& ar, CFont& font);

 private:
  int serialize20170619(CArchive& ar);
};

class CAcqDrawqv : public CAcqDraw09File {};
