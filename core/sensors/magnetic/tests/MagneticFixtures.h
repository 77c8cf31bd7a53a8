// Hand-built archive bytes for the magnetic element and model tests, written value by value
// from the record tables (not by the archive writer under test), and small load/store helpers.
#pragma once

#include "testsupport/ArchiveBytes.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "core/sensors/magnetic/MagCoil.h"
#include "core/sensors/magnetic/MagVapor.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace magtest {

using Bytes = testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;




// Distinct value for component k of the 4-vector number vec of an element with a seed, so
// that a swapped vector or component shows.
inline double vecValue(int seed, int vec, int k) { return seed * 1000.0 + (vec + 1) * 10.0 + k + 0.25; }
// Distinct values for row r, component k of a point table.
inline double fieldValue(int seed, int r, int k) { return seed * 1000.0 + 500 + r * 10 + k + 0.5; }
inline double posValue(int seed, int r, int k) { return seed * 1000.0 + 700 + r * 10 + k + 0.75; }

// The nine 4-vectors of the current element bodies, by number: 0 posP4, 1 oriP4,
// 2 nmlDirXYZW, 3 rotAxis, 4 vctXYRD, 5 auxP4a, 6 auxP4b, 7 auxP4c, 8 auxP4d.
inline void addVectors(Bytes& b, int seed, const std::vector<int>& order) {
  for (int k = 0; k < 4; ++k)
    for (int vec : order) b.f64(vecValue(seed, vec, k));
}

inline void addPointTable(Bytes& b, int seed) {
  for (int r = 0; r < 12; ++r)
    for (int k = 0; k < 3; ++k) b.f64(fieldValue(seed, r, k)).f64(posValue(seed, r, k));
}

const std::vector<int> kNineVectors = {0, 1, 2, 3, 4, 5, 6, 7, 8};
// Older bodies lack rotAxis.
const std::vector<int> kEightVectors = {0, 1, 2, 4, 5, 6, 7, 8};
const std::vector<int> kFiveVectors = {0, 1, 2, 4, 5};

// Scalars of a coil record made from a seed.
inline int coilAuxInt(int seed) { return 40 + seed; }
inline double coilRadiusOf(int seed) { return 0.5 + seed; }
inline double coilAreaOf(int seed) { return 1.25 + seed; }
inline int coilTurnsOf(int seed) { return 3 + seed; }
inline double coilMagAphaOf(int seed) { return 7.5 + seed; }
inline double coilUnitScaleOf(int seed) { return 10.0 + seed; }
inline int coilShapeOf(int seed) { return 2 + seed; }
inline std::string coilNameOf(int seed) { return "C" + std::to_string(seed); }
inline double coilAuxReal1Of(int seed) { return 0.125 + seed; }
inline double coilAuxReal2Of(int seed) { return 0.375 + seed; }
inline double coilAngleRadOf(int seed) { return 0.0625 + seed; }
inline double coilAngleDegOf(int seed) { return 3.5 + seed; }

// A complete "MEGCOILQV" record of version 20211230, from its field table.
inline Bytes coilRecord20211230(int seed) {
  Bytes b;
  b.str("MEGCOILQV").i32(20211230);
  b.i32(coilAuxInt(seed)).f64(coilRadiusOf(seed)).f64(coilAreaOf(seed)).i32(coilTurnsOf(seed));
  b.f64(coilMagAphaOf(seed)).f64(coilUnitScaleOf(seed)).i32(coilShapeOf(seed)).str(coilNameOf(seed));
  b.i32(1).f64(coilAuxReal1Of(seed)).f64(coilAuxReal2Of(seed));
  b.f64(coilAngleRadOf(seed)).f64(coilAngleDegOf(seed));
  addVectors(b, seed, kNineVectors);
  addPointTable(b, seed);
  return b;
}

// Scalars of a vapour cell record made from a seed.
inline int cellAux1Of(int seed) { return 60 + seed; }
inline int cellAux2Of(int seed) { return 80 + seed; }
inline std::string cellNameOf(int seed) { return "V" + std::to_string(seed); }
inline double cellAngleRadOf(int seed) { return 0.875 + seed; }
inline double cellAngleDegOf(int seed) { return 50.5 + seed; }

// A complete "AMOPMQV" record of version 20211230, from its field table.
inline Bytes cellRecord20211230(int seed) {
  Bytes b;
  b.str("AMOPMQV").i32(20211230);
  b.i32(cellAux1Of(seed)).str(cellNameOf(seed)).i32(cellAux2Of(seed));
  b.f64(cellAngleRadOf(seed)).f64(cellAngleDegOf(seed));
  addVectors(b, seed, kNineVectors);
  addPointTable(b, seed);
  return b;
}

// The nine 4-vectors of an element, in the numbering above.
template <class Element>
std::vector<double*> vectorsOf(Element& e) {
  return {e.posP4, e.oriP4, e.nmlDirXYZW, e.rotAxis, e.vctXYRD, e.auxP4a, e.auxP4b, e.auxP4c, e.auxP4d};
}

// The coil that coilRecord20211230(seed) describes.
inline void fillCoilLikeRecord(CMagCoilqv& c, int seed) {
  c.auxInt1 = coilAuxInt(seed);
  c.coilRadius = coilRadiusOf(seed);
  c.coilArea = coilAreaOf(seed);
  c.coilTurns = coilTurnsOf(seed);
  c.magApha = coilMagAphaOf(seed);
  c.unitScale = coilUnitScaleOf(seed);
  c.coilShape = coilShapeOf(seed);
  c.coilName = CString(coilNameOf(seed));
  c.ptsReady = 1;
  c.auxReal1 = coilAuxReal1Of(seed);
  c.auxReal2 = coilAuxReal2Of(seed);
  c.rotAngleRad = coilAngleRadOf(seed);
  c.rotAngleDeg = coilAngleDegOf(seed);
  auto vectors = vectorsOf(c);
  for (int vec = 0; vec < 9; ++vec)
    for (int k = 0; k < 4; ++k) vectors[vec][k] = vecValue(seed, vec, k);
  for (int r = 0; r < 12; ++r)
    for (int k = 0; k < 3; ++k) {
      c.coilB12Pts[r].ptField[k] = fieldValue(seed, r, k);
      c.coilB12Pts[r].ptPos[k] = posValue(seed, r, k);
    }
}

// The stored fields of the cell that cellRecord20211230(seed) describes.
inline void fillCellLikeRecord(CMagVaporqv& c, int seed) {
  c.vaporAux1 = cellAux1Of(seed);
  c.coilName = CString(cellNameOf(seed));
  c.vaporAux2 = cellAux2Of(seed);
  c.rotAngleRad = cellAngleRadOf(seed);
  c.rotAngleDeg = cellAngleDegOf(seed);
  auto vectors = vectorsOf(c);
  for (int vec = 0; vec < 9; ++vec)
    for (int k = 0; k < 4; ++k) vectors[vec][k] = vecValue(seed, vec, k);
  for (int r = 0; r < 12; ++r)
    for (int k = 0; k < 3; ++k) {
      c.vaporPointTable[r].ptField[k] = fieldValue(seed, r, k);
      c.vaporPointTable[r].ptPos[k] = posValue(seed, r, k);
    }
}

// Seed of element i of bank b (0 dewar, 1 head, 2 working) in the model fixtures.
inline int elementSeed(int bank, int i) { return 10 * (bank + 1) + i; }

}  // namespace magtest
