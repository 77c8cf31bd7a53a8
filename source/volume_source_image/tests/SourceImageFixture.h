// A volume source image with every stored field set to its own value, and the bytes of its
// image record built item by item from the record's layout (nested fiducial, sphere and
// selection records come from their own classes, whose layouts their own tests check).
#pragma once

#include "source/volume_source_image/VolumSourcImag.h"

#include "testsupport/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace srcimgtest {

using testsupport::Bytes;

// Serializes a copy, which lets a const object be passed and keeps the caller's object unchanged
// whatever serialize does to its own.
template <class T>
std::vector<BYTE> nestedBytes(const T& object) {
  T copy = object;
  return testsupport::storeWith([&](CArchive& ar) { return copy.serialize(ar); });
}

// 2 slices of 3 x 4 x 5 voxels with 2 values each, a peak package of 1 x 2 peaks, a backup
// of 2 samples and two bands of which the second entry is empty.
inline void fillImage(CVolumSourcImagqv& m, double seed = 0.0) {
  // 240 = 2 x 3 x 4 x 5 x 2. The array is handed over to the image and not freed here.
  double* samples = new double[240];
  // With seed 0 the samples run from -60.0 to 59.5 in steps of 0.5, so no two are equal, both
  // signs occur and a misplaced sample shows. Another seed shifts them all.
  for (int i = 0; i < 240; ++i) samples[i] = seed + i * 0.5 - 60.0;
  m.setSamTimVxlData(2, 3, 4, 5, 2, samples);
  m.sliceCurrent = 1;
  // The records exist only after checkInitPeaks, and the reset comes before the fields are set so
  // that it cannot overwrite them.
  m.peaks.checkInitPeaks(1, 2);
  m.peaks.resetPeaks();
  m.peaks.peakCurrent = 1;
  // Only the second peak is filled in; the first stays as the reset left it, so a record holds one
  // peak of each sort.
  SAM_PEAK& p = m.peaks.records[0][1];
  p.flag = 1;
  p.gridX = 2;
  p.gridY = 3;
  p.gridZ = 4;
  p.locX = -1.5;
  p.locY = 2.5;
  p.locZ = 3.5;
  p.value = 42.0;
  p.latency = 125.0;
  p.name = "Peak A";
  p.listID = 7;
  m.peaks.peakType = 1;
  m.peaks.separation = 3.5;
  m.peaks.mergePeak = 1;
  m.peaks.mergeAll = 1;
  m.peaks.mergeRadius = 12.0;
  m.peaks.sliceFrom = 0;
  m.peaks.sliceTo = 1;
  m.bkSliceTotal = 1;
  m.bkDimX = 2;
  m.bkDimY = 1;
  m.bkDimZ = 1;
  m.bkPtsPerVoxel = 1;
  // Two values, as the backup sizes 1 x 2 x 1 x 1 x 1 demand. The record gives the sizes but no
  // separate length for the samples, so the two must agree.
  m.bkData = {7.5, -7.5};
  m.bkStepX = 2.0;
  m.bkStepY = 3.0;
  m.bkStepZ = 4.0;
  m.bkOriginSphere.setSphere(1, 2, 3, 4);
  m.bkFiducials.setNasionf(0, 90, 0);
  m.meanHalfExtent = 33.25;
  // The character outside ASCII checks that names keep their UTF-16 form in the record.
  m.samName = "Scan \u00e4 1";
  m.nmlNegScale = 0.5;
  m.nmlPosScale = 0.25;
  m.nmlRangeDone = 1;
  m.valueKind = 1;
  m.origDataCount = 6;
  m.srcMoments = 2;
  // Values differ by array and by index, so two swapped arrays or a wrong index change the bytes.
  for (int i = 0; i < 3; ++i) {
    m.ctlPoints[i] = 10 + i;
    m.actPoints[i] = 20 + i;
    m.ctlLatencyMs[i] = -100.0 + i;
    m.actLatencyMs[i] = 100.0 + i;
    m.actFreqHz[i] = 8.0 + i;
    m.ctlFreqHz[i] = 1.0 + i;
  }
  m.freqBands.push_back(std::make_unique<CSrcFreqBand>(CSrcFreqBand{8.0, 12.0, 4.0}));
  // An empty entry still counts in freqBands.size() but is stored as a zero flag without numbers.
  m.freqBands.push_back(nullptr);
  m.viewMode = 1;
  for (int i = 0; i < 3; ++i) {
    m.showComp[i] = i % 2;
    m.compMax[i] = 10.0 + i;
    m.compMin[i] = -10.0 - i;
    m.cutPos[i] = 1.0 + i;
    m.cutNeg[i] = -1.0 - i;
    m.showLow[i] = -5.0 - i;
    m.showHigh[i] = 5.0 + i;
    m.colorScaleRatio[i] = 0.5 + i;
    m.absThreshold[i] = 0.2 + i;
    m.mousePtVoxel[i] = 1 + i;
  }
  m.shown = 0;
  m.colorMode = 4;
  m.colorOne = 0x112233;
  m.colorSuppressive = 0x445566;
  m.colorActive = 0x778899;
  m.showDataID = 9;
  m.dispSpareA = 3;
  m.showFiducialPt = 0;
  m.hideSelectRegion = 1;
  m.dispSpareB = 4;
  m.setSAMstartPoint(-60, -40, -50);
  m.setSAMendPoint(60, 40, 50);
  // Entry 2 of each range is written directly, after the start and end point calls, so that they
  // cannot replace it.
  m.rangeX[2] = 1;
  m.rangeY[2] = 2;
  m.rangeZ[2] = 3;
  m.stepX = 5;
  m.stepY = 6;
  m.stepZ = 7;
  m.fidMegSns.setLeftEarf(-70, 0, 0);
  m.fidMriVoxel.setRightEarf(70, 0, 0);
  m.fidSamWork.setNasionf(0, 95, 0);
  m.originSphere.setSphere(-60, -40, -50, 0);
  m.rotationSphere.setSphere(0.1, 0.2, 0.3, 0);
  m.notes = "None";
  m.notesExtra = "extra";
  m.mriName = "subject01";
  m.clinicalNotes = "clinic";
  m.analysisNotes = "analysis";
  m.acquisitionNotes = "acquired";
}

// The sizes are stored in the order Z, Y, X, the reverse of the setter's arguments. For fillImage
// the block takes 48 bytes of counts, 4 of flag and 240 x 8 = 1920 of samples, 1972 in all.
inline Bytes voxelBytes(const CVolumSourcImag& m) {
  Bytes b;
  b.i64(m.sliceTotal).i64(m.sliceCurrent).i64(m.dimZ).i64(m.dimY).i64(m.dimX).i64(m.ptsPerVoxel);
  const int64_t n = m.sliceTotal * m.dimX * m.dimY * m.dimZ * m.ptsPerVoxel;
  // The flag is 0 for a null pointer and also for a product of zero; in the second case the raw
  // call below adds no bytes, so flag and data stay in step.
  b.i32(m.timeVoxelData != nullptr && n > 0 ? 1 : 0);
  if (m.timeVoxelData != nullptr) b.raw(m.timeVoxelData, static_cast<size_t>(n) * 8);
  return b;
}

// The counts come from the fields and not from the records, so they are stored even when the flag
// says that no records follow. Peaks are written item by item.
inline Bytes peakBytes(const CSrcPeakPkg& k) {
  Bytes b;
  b.str("SRC_PEAKS").i32(20140117).i64(k.itemTotal).i64(k.itemCurrent).i64(k.peakTotal).i64(k.peakCurrent);
  b.i32(k.records.empty() ? 0 : 1);
  for (const auto& item : k.records)
    for (const SAM_PEAK& p : item)
      b.i32(p.flag).i64(p.gridX).i64(p.gridY).i64(p.gridZ).f64s({p.locX, p.locY, p.locZ, p.value, p.latency})
          .str(p.name.toUtf16())
          .i32(p.listID);
  b.i32(k.peakType).f64(k.separation).i32(k.mergePeak).i32(k.mergeAll).f64(k.mergeRadius).i64(k.sliceFrom).i64(k.sliceTo);
  return b;
}

// The nested sphere and fiducial records stand between the steps and the flag; the samples close
// the block, and an empty backup ends at a zero flag.
inline Bytes backupBytes(const CVolumSourcImag& m) {
  Bytes b;
  b.i64(m.bkSliceTotal).i64(m.bkDimX).i64(m.bkDimY).i64(m.bkDimZ).i64(m.bkPtsPerVoxel);
  b.f64s({m.bkStepX, m.bkStepY, m.bkStepZ});
  b.append(nestedBytes(m.bkOriginSphere)).append(nestedBytes(m.bkFiducials));
  b.i32(m.bkData.empty() ? 0 : 1);
  b.raw(m.bkData.data(), m.bkData.size() * 8);
  return b;
}

// The leading 2 is a constant of the layout, not a value of the image.
inline Bytes othersBytes(const CVolumSourcImag& m) {
  return Bytes().i32(2).f64(m.meanHalfExtent).str(m.samName.toUtf16()).f64(m.nmlNegScale).f64(m.nmlPosScale).i32(m.nmlRangeDone);
}

// The band count includes empty entries. For fillImage the bands take 40 bytes: count 2 (8), flag
// 1 with three doubles (4 + 24), then flag 0 alone (4).
inline Bytes scanWindowBytes(const CVolumSourcImag& m) {
  Bytes b;
  b.i32(m.valueKind).i64(m.origDataCount).i32(m.srcMoments);
  for (int i = 0; i < 3; ++i)
    b.i64(m.ctlPoints[i]).i64(m.actPoints[i]).f64s({m.ctlLatencyMs[i], m.actLatencyMs[i], m.actFreqHz[i], m.ctlFreqHz[i]});
  b.i64(static_cast<int64_t>(m.freqBands.size()));
  for (const auto& band : m.freqBands) {
    b.i32(band ? 1 : 0);
    if (band) b.f64s({band->low, band->high, band->width});
  }
  return b;
}

// The display number occurs twice: the first copy comes from the parameter, the last item from
// m.showDataID. This lets a test expect a first copy that differs from the image's present value.
inline Bytes showBytes(const CVolumSourcImag& m, int firstShowDataID) {
  Bytes b;
  b.i32(m.viewMode);
  // Components are interleaved: one int and eight doubles, 68 bytes, for component 0, then the
  // same for 1 and 2. Writing array after array would give other bytes.
  for (int i = 0; i < 3; ++i)
    b.i32(m.showComp[i]).f64s({m.compMax[i], m.compMin[i], m.cutPos[i], m.cutNeg[i], m.showLow[i], m.showHigh[i],
                               m.colorScaleRatio[i], m.absThreshold[i]});
  b.i32(m.shown).i32(m.colorMode).i32(m.colorOne).i32(m.colorSuppressive).i32(m.colorActive).i32(firstShowDataID);
  b.i64(m.mousePtVoxel[0]).i64(m.mousePtVoxel[1]).i64(m.mousePtVoxel[2]);
  b.i32(m.dispSpareA).i32(m.showFiducialPt).i32(m.hideSelectRegion).i32(m.dispSpareB).i32(m.showDataID);
  return b;
}

// The ranges go by index first, so entry 0 of X, Y and Z comes before entry 1 of X.
inline Bytes coordinateBytes(const CVolumSourcImag& m) {
  Bytes b;
  for (int i = 0; i < 3; ++i) b.f64s({m.rangeX[i], m.rangeY[i], m.rangeZ[i]});
  b.f64s({m.stepX, m.stepY, m.stepZ});
  b.append(nestedBytes(m.fidMegSns)).append(nestedBytes(m.fidMriVoxel)).append(nestedBytes(m.fidSamWork));
  b.append(nestedBytes(m.originSphere)).append(nestedBytes(m.rotationSphere));
  return b;
}

// Loops over pointers so that no string is copied; the order in the list is the order in the
// record.
inline Bytes notesBytes(const CVolumSourcImag& m) {
  Bytes b;
  for (const CString* s : {&m.notes, &m.notesExtra, &m.mriName, &m.clinicalNotes, &m.analysisNotes, &m.acquisitionNotes})
    b.str(s->toUtf16());
  return b;
}

// The whole version 20180804 record of m.
inline Bytes imageRecord(const CVolumSourcImag& m, int firstShowDataID) {
  // The blocks follow each other without lengths between them, so one extra or missing item shifts
  // everything after it. The order of the calls below is therefore part of the layout.
  Bytes b;
  b.str("SAM3DDATA").i32(20180804);
  b.append(voxelBytes(m)).append(peakBytes(m.peaks)).append(backupBytes(m)).append(othersBytes(m));
  b.append(scanWindowBytes(m)).append(showBytes(m, firstShowDataID)).append(coordinateBytes(m)).append(notesBytes(m));
  return b;
}
// The usual case, in which both stored copies of the display number agree.
inline Bytes imageRecord(const CVolumSourcImag& m) { return imageRecord(m, m.showDataID); }

// Compares what would be stored, so a difference in a field that serialize does not write goes
// unnoticed.
template <class T>
bool sameFiducials(const T& a, const T& b) {
  return nestedBytes(a) == nestedBytes(b);
}

// Every stored field of a and b (bands compared without their empty entries).
inline void expectSameStoredFields(const CVolumSourcImag& a, const CVolumSourcImag& b) {
  // The sizes use ASSERT because the memcmp below takes its length from a alone; with unequal
  // sizes it could read past the end of b's samples. A failed ASSERT leaves only this function,
  // and the calling test goes on.
  ASSERT_EQ(a.sliceTotal, b.sliceTotal);
  EXPECT_EQ(a.sliceCurrent, b.sliceCurrent);
  ASSERT_EQ(a.dimX, b.dimX);
  ASSERT_EQ(a.dimY, b.dimY);
  ASSERT_EQ(a.dimZ, b.dimZ);
  ASSERT_EQ(a.ptsPerVoxel, b.ptsPerVoxel);
  ASSERT_EQ(a.timeVoxelData == nullptr, b.timeVoxelData == nullptr);
  if (a.timeVoxelData) {
    // Compares bits, not numbers: equal NaN patterns match, while 0.0 and -0.0 differ.
    EXPECT_EQ(std::memcmp(a.timeVoxelData, b.timeVoxelData, a.sliceTotal * a.dimX * a.dimY * a.dimZ * a.ptsPerVoxel * 8), 0);
  }
  EXPECT_EQ(peakBytes(a.peaks).b, peakBytes(b.peaks).b);
  EXPECT_EQ(backupBytes(a).b, backupBytes(b).b);
  EXPECT_EQ(othersBytes(a).b, othersBytes(b).b);
  EXPECT_EQ(showBytes(a, a.showDataID).b, showBytes(b, b.showDataID).b);
  EXPECT_EQ(coordinateBytes(a).b, coordinateBytes(b).b);
  EXPECT_EQ(notesBytes(a).b, notesBytes(b).b);
  // These fields are compared one by one, not through scanWindowBytes, because that counts empty
  // bands: the lists {band, null} and {band} are equal here but give different bytes.
  EXPECT_EQ(a.valueKind, b.valueKind);
  EXPECT_EQ(a.origDataCount, b.origDataCount);
  EXPECT_EQ(a.srcMoments, b.srcMoments);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.ctlPoints[i], b.ctlPoints[i]);
    EXPECT_EQ(a.actPoints[i], b.actPoints[i]);
    EXPECT_EQ(a.ctlLatencyMs[i], b.ctlLatencyMs[i]);
    EXPECT_EQ(a.actLatencyMs[i], b.actLatencyMs[i]);
    EXPECT_EQ(a.actFreqHz[i], b.actFreqHz[i]);
    EXPECT_EQ(a.ctlFreqHz[i], b.ctlFreqHz[i]);
  }
  // Each band becomes three numbers in list order, so a missing, extra or reordered band makes the
  // vectors differ.
  std::vector<double> bandsA, bandsB;
  for (const auto& x : a.freqBands)
    if (x) bandsA.insert(bandsA.end(), {x->low, x->high, x->width});
  for (const auto& x : b.freqBands)
    if (x) bandsB.insert(bandsB.end(), {x->low, x->high, x->width});
  EXPECT_EQ(bandsA, bandsB);
}

}  // namespace srcimgtest
