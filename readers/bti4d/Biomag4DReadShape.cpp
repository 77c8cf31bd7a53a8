// The head-shape file and the dataset's fiducials from it or from the configuration's coil points.
#include "readers/bti4d/Biomag4DRead.h"

#include "afx/File.h"
#include "core/geometry/CoordinateProcess.h"
#include "core/geometry/Fiducial.h"
#include "dataset/megdata/MEGDataqv.h"

#include <algorithm>

// Reads the head-shape file into headShape and an optional second block into headShapeExtra, and
// fills the dataset's three fiducials from either of two sources. One source is the first three
// header points of that file, the other the averaged coil points of the configuration's user
// blocks. Each needs a dataset and the flag of its own parse, headShapeRead or configRead, so the
// parse comes first. Both end in placeFiducials, in the order left ear, right ear, nasion.
int CBiomag4DRead02ShapeFileA::readHeadShapeFile(const CString& path) {
  clearHeadShape();
  CFile file;
  if (!openFileRead(path, file)) return 0;
  const int ok = readHeadShapePoints(file);
  // An unreadable second block does not change ok, since the head shape is already complete. With
  // 100 points the block would start at 136 + 24 * 100 = 2536.
  if (ok) {
    // A second block may follow; it is held and nothing uses it.
    const uint64_t first =
        kHeadShapeHeaderSize + 24 * static_cast<uint64_t>(headShape.pointCount > 0 ? headShape.pointCount : 0);
    std::vector<uint8_t> h;
    if (file.GetLength() > first && readAt(file, first, kHeadShapeExtraHeaderSize, h)) {
      BTI_HEAD_SHAPE_EXTRA x;
      x.version = beI32(h.data());
      x.timeStamp = beI32(h.data() + 4);
      x.checksum = beI32(h.data() + 8);
      x.pointCount = beI32(h.data() + 12);
      for (int i = 0; i < 7; ++i)
        for (int k = 0; k < 3; ++k) x.header[i][k] = beF64(h.data() + 16 + 24 * i + 8 * k) * positionScale;
      std::vector<uint8_t> pts;
      // If the announced points cannot be read, the block is still held, with pointCount as read
      // and points empty.
      if (x.pointCount > 0 &&
          readAt(file, first + kHeadShapeExtraHeaderSize, 24 * static_cast<uint64_t>(x.pointCount), pts)) {
        x.points.resize(static_cast<size_t>(x.pointCount) * 3);
        for (size_t i = 0; i < x.points.size(); ++i) x.points[i] = beF64(pts.data() + 8 * i) * positionScale;
      }
      headShapeExtra = std::move(x);
      headShapeExtraRead = true;
    }
  }
  file.Abort();
  return ok;
}

int CBiomag4DRead02ShapeFileA::readHeadShapePoints(CFile& file) {
  clearHeadShape();
  std::vector<uint8_t> h;
  if (!readAt(file, 0, kHeadShapeHeaderSize, h)) return 0;
  BTI_HEAD_SHAPE s;
  s.version = beI32(h.data());
  // s is local until the end, so an early return leaves the head shape cleared.
  if (s.version != 1) return 0;
  s.timeStamp = beI32(h.data() + 4);
  s.checksum = beI32(h.data() + 8);
  s.pointCount = beI32(h.data() + 12);
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 3; ++k) s.fiducials[i][k] = beF64(h.data() + 16 + 24 * i + 8 * k) * positionScale;
  std::vector<uint8_t> pts;
  // readAt refuses a count the file cannot hold before anything is allocated.
  if (s.pointCount > 0 && readAt(file, kHeadShapeHeaderSize, 24 * static_cast<uint64_t>(s.pointCount), pts)) {
    s.points.resize(static_cast<size_t>(s.pointCount) * 3);
    for (size_t i = 0; i < s.points.size(); ++i) s.points[i] = beF64(pts.data() + 8 * i) * positionScale;
  }
  headShape = std::move(s);
  // Set even when points stays empty: the fiducials come from the header alone.
  headShapeRead = true;
  return 1;
}

void CBiomag4DRead02ShapeFileB::placeFiducials(const double left[3], const double right[3], const double nasion[3]) {
  CFiducialqv* sets[3] = {dataset->getFidHeadMsr(), dataset->getFidDewarStd(), dataset->getFidDewarMsr()};
  for (CFiducialqv* f : sets) {
    // Fresh copies for each set, because the conversion works in place and a shared copy would be
    // converted again on the second pass.
    double r[3] = {right[0], right[1], right[2]};
    double l[3] = {left[0], left[1], left[2]};
    double n[3] = {nasion[0], nasion[1], nasion[2]};
    CCoordinateProcess::cvtCtf_D3Dqv(r[0], r[1], r[2]);
    CCoordinateProcess::cvtCtf_D3Dqv(l[0], l[1], l[2]);
    CCoordinateProcess::cvtCtf_D3Dqv(n[0], n[1], n[2]);
    f->setRightEarf(r[0], r[1], r[2]);
    f->setLeftEarf(l[0], l[1], l[2]);
    f->setNasionf(n[0], n[1], n[2]);
  }
  dataset->setFidHeadMeasure2work();
  CHeadLocalizationqv* loc = dataset->getHeadLocationDataset();
  loc->headLocalType = 1;
  loc->fidCoilCount = 3;
}

int CBiomag4DRead02ShapeFileB::setFiducialsFromHeadShape() {
  if (!dataset || !headShapeRead) return 0;
  placeFiducials(headShape.fiducials[0], headShape.fiducials[1], headShape.fiducials[2]);
  return 1;
}

int CBiomag4DRead02ShapeFileB::setFiducialsFromCoilPoints() {
  if (!dataset || !configRead) return 0;
  double mean[6][3] = {};
  int blocks = 0;
  for (const BTI_USER_BLOCK& b : userBlocks) {
    if (b.kind != "B_COH_Points" || b.cohCount < 3 || b.cohPoints.size() < 3) continue;
    // n runs from 3 to 6, so every counted block adds to the first three means and one divisor
    // serves them all.
    const size_t n = std::min<size_t>({6, static_cast<size_t>(b.cohCount), b.cohPoints.size()});
    for (size_t i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k) mean[i][k] += b.cohPoints[i].pos[k];
    ++blocks;
  }
  if (blocks == 0 || transforms.empty()) return 0;
  double moved[3][3];
  for (int i = 0; i < 3; ++i) {
    for (double& v : mean[i]) v /= blocks;
    // The result goes to a separate array because apply reads all of in for each element of out.
    transforms[0].apply(mean[i], moved[i]);
  }
  placeFiducials(moved[0], moved[1], moved[2]);
  cohBlocksUsed = blocks;
  return 1;
}
