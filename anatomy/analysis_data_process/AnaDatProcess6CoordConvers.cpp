// The processor's orientation letters and slice-direction codes.
#include "anatomy/analysis_data_process/AnaDatProcess6CoordConvers.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <cmath>
#include <cstring>

namespace {

// 0 x, 1 y, 2 z: x when it is strictly the largest, else y when it beats z, else z.
int dominantAxis(const CPoint3Du& v) {
  const double x = std::fabs(v.x), y = std::fabs(v.y), z = std::fabs(v.z);
  if (x > y && x > z) return 0;
  // A tie between x and y goes to y when both beat z, so (0.7, 0.7, 0) gives 1. A zero vector ends
  // as 2, which makes extractImageOrientation refuse a zero row as if it ran head-foot.
  return y > z ? 1 : 2;
}

}  // namespace

char* CAnaDatProcess6CoordConvers::_getDicomOrientation(const float* direction) {
  // The zero fill supplies the terminator: at most three of the four characters are written below,
  // and a null direction yields an empty text that the caller still has to release.
  char* text = new char[4]();
  if (!direction) return text;
  float c[3] = {direction[0], direction[1], direction[2]};
  const char negative[3] = {'R', 'A', 'F'}, positive[3] = {'L', 'P', 'H'};
  int length = 0;
  for (int round = 0; round < 3; ++round) {
    int best = -1;
    for (int a = 0; a < 3; ++a) {
      const float m = std::fabs(c[a]);
      // Written as a negated comparison so that a NaN component is skipped as well as a tiny one.
      if (!(m > 1e-4f)) continue;
      // The winner must be strictly larger than both others, so two equal leaders leave best at -1
      // and end the text: (0.7, 0.7, 0) gives an empty text.
      if (m > std::fabs(c[(a + 1) % 3]) && m > std::fabs(c[(a + 2) % 3])) best = a;
    }
    if (best < 0) break;
    text[length++] = c[best] < 0 ? negative[best] : positive[best];
    // Clearing the component just written lets the next round find the next strongest. (0.8, -0.6,
    // 0) writes L, then A, and the third round finds nothing above the limit: "LA".
    c[best] = 0;
  }
  return text;
}

bool CAnaDatProcess6CoordConvers::extractImageOrientation(const CPoint3Du* row, const CPoint3Du* column,
                                                          int* sliceDir, bool* colFlag, bool* rFlag) const {
  if (!row || !column || !sliceDir || !colFlag || !rFlag) return false;
  *sliceDir = 0;
  // This value holds for coronal and sagittal images; the axial case replaces it, since its
  // columns have no dominant z part. A row (1, 0, 0) with a column (0, 1, 0) ends as direction 3,
  // column flag false, row flag true.
  bool col = column->z > 0;  // columns toward the head
  switch (dominantAxis(*row)) {
    case 0:  // rows left-right
      switch (dominantAxis(*column)) {
        case 2: *sliceDir = 2; break;  // columns head-foot: coronal
        case 1:                        // columns anterior-posterior: axial
          *sliceDir = 3;
          col = column->y < 0;
          break;
        // Returns true with direction 0 and leaves both flags as the caller set them, so they need
        // a value before the call.
        default: return true;  // both along x: nothing decided
      }
      *rFlag = row->x > 0;
      break;
    // The column's own axis is not looked at here: a row mainly along y is enough to decide on
    // sagittal.
    case 1:  // rows anterior-posterior: sagittal
      *sliceDir = 1;
      *rFlag = row->y < 0;
      break;
    default: return false;  // rows head-foot
  }
  *colFlag = col;
  return true;
}

bool CAnaDatProcess6CoordConvers::extractPatientOrientation(const char* text, int* sliceDir, bool* colFlag,
                                                            bool* rFlag) const {
  if (!text || !sliceDir || !colFlag || !rFlag) return false;
  const char* letters = "RLHFAP";
  // The search skips separators and any other character outside the set, and the column letter is
  // the next listed one after the row letter. "L\P" gives L and P, hence direction 3, column flag
  // false and row flag true, the same as the vectors (1, 0, 0) and (0, 1, 0) give. Lower case
  // letters do not count.
  const char* r = std::strpbrk(text, letters);
  const char* c = r ? std::strpbrk(r + 1, letters) : nullptr;
  if (!r || !c) return false;
  *sliceDir = 0;
  switch (*r) {
    case 'A':
    case 'P':
      *sliceDir = 1;
      *rFlag = *r != 'P';
      *colFlag = *c != 'F';
      return true;
    case 'L':
    // With a second L or R neither branch applies: the direction stays 0 and the column flag keeps
    // the caller's value, yet the result is true.
    case 'R':
      *rFlag = *r == 'L';
      if (*c == 'F' || *c == 'H') {
        *sliceDir = 2;
        *colFlag = *c != 'F';
      } else if (*c == 'A' || *c == 'P') {
        *sliceDir = 3;
        *colFlag = *c != 'P';
      }
      return true;
    default: return false;  // rows head-foot
  }
}

// The vectors take precedence; the text is read only when useImageOrientation is 0. With neither
// source, direction 0 and cleared flags are still recorded, while infoWord5 and infoWord6 keep
// their earlier values.
int CAnaDatProcess6CoordConvers::checkImageOrientation(const char* text, CPoint3Du row, CPoint3Du column,
                                                       int useImageOrientation, int usePatientOrientation) {
  int dir = 0;
  bool col = false, r = false;
  if (useImageOrientation) {
    // Oblique and known are judged independently: a tilted image still gets the slice direction of
    // its dominant axes, with infoWord5 telling that the fit is not exact.
    const int oblique = isOrientationVectorRotated(row) || isOrientationVectorRotated(column) ? 1 : 0;
    const int known = extractImageOrientation(&row, &column, &dir, &col, &r) ? 1 : 0;
    if (anaData) {
      anaData->infoWord5 = oblique;
      anaData->infoWord6 = known;
    }
  } else if (usePatientOrientation && text && *text) {
    const int known = extractPatientOrientation(text, &dir, &col, &r) ? 1 : 0;
    if (anaData) anaData->infoWord6 = known;
  }
  if (anaData) {
    anaData->infoWord4 = dir;
    anaData->infoFlag1 = col ? 1 : 0;
    anaData->infoFlag2 = r ? 1 : 0;
  }
  return 1;
}

// Reads back the fields that checkImageOrientation writes, so the two must change together.
CAnaDatProcess6CoordConvers::VolumeOrientation CAnaDatProcess6CoordConvers::orientationOf(const CAnaDataqv& v) {
  VolumeOrientation o;
  o.sliceDirection = v.infoWord4;
  o.columnFlag = v.infoFlag1 != 0;
  o.rowFlag = v.infoFlag2 != 0;
  o.obliqueFlag = v.infoWord5;
  o.orientationKnown = v.infoWord6;
  return o;
}

int CAnaDatProcess6CoordConvers::scanMoveDir2coordinate(double dx, double dy, double dz) {
  const double x = std::fabs(dx), y = std::fabs(dy), z = std::fabs(dz);
  // Signs are ignored and ties fail: (-3, 1, 1) passes, while (5, 5, 0) and (0, 0, 0) bring up the
  // message.
  if ((x > y && x > z) || (y > x && y > z) || (z > x && z > y)) return 1;
  AfxMessageBox("Please use the Coordinate Transformation Dialog to correct the data coordinates!");
  return 0;
}

int CAnaDatProcess6CoordConvers::scanSliceDir(char*, int*) { return 0; }
