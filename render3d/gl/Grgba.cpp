// The colour and point records.
#include "render3d/gl/Grgba.h"

#include "afx/Archive.h"
#include "render3d/gl/GLRecordFile.h"

// Fills colour and point values and moves them to and from an archive. Both loads read into locals
// and assign only after the last value has arrived, so a read that throws midway changes nothing.
// The colour record and setRGBA run alpha first, the reverse of the constructor's order.
int CGrgba::setBlack() {
  red = green = blue = alpha = 0;
  return 1;
}

int CGrgba::setRGBA(double* values) {
  if (!values) return 0;
  alpha = values[0];
  blue = values[1];
  green = values[2];
  red = values[3];
  return 1;
}

int CGrgba::Serialize(CArchive& ar) {
  return glrecord::catchFileErrors([&] {
    if (ar.IsStoring()) {
      ar << alpha << blue << green << red;
      return 1;
    }
    double a = 0, b = 0, g = 0, r = 0;
    ar >> a >> b >> g >> r;
    alpha = a;
    blue = b;
    green = g;
    red = r;
    return 1;
  });
}

int CGxyz::zero() {
  x = y = z = 0;
  return 1;
}

int CGxyz::serialize(CArchive& ar) {
  return glrecord::catchFileErrors([&] {
    if (ar.IsStoring()) {
      ar << x << y << z;
      return 1;
    }
    double px = 0, py = 0, pz = 0;
    ar >> px >> py >> pz;
    x = px;
    y = py;
    z = pz;
    return 1;
  });
}
