#include "outside/ph_digital_data/DigitData.h"

#include "afx/Exception.h"
#include "outside/ph_digital_data/DigitTrackFace.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

CLxyzRxyz pointAt(double x) {
  CLxyzRxyz p;
  p.x = x;
  p.status = 1;
  return p;
}

}  // namespace

// Six fiducials fill slots 0 ... 5 after the current index and walk the stage from 3 to 9; a
// seventh has no slot.
TEST(DigitData, FiducialsAdvanceStageAndStopAtSix) {
  CDigitDataqv ds;
  ds.stage = DIGIT_STAGE_LEFT;
  CPhRxxFloatSet raw;
  for (int k = 0; k < 6; ++k) {
    CLxyzRxyz p = pointAt(k);
    ASSERT_EQ(ds.addInputRawData2FiducialPoints(p, raw), 1);
    EXPECT_EQ(ds.currentFiducial, k);
    EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_LEFT + k + 1);
  }
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_FIDUCIAL_DONE);
  CLxyzRxyz p = pointAt(9);
  EXPECT_EQ(ds.addInputRawData2FiducialPoints(p, raw), 0);
  EXPECT_EQ(ds.fiducials.entries[5].point.x, 5.0);
  EXPECT_EQ(ds.fiducialNames.GetSize(), 6);
}

// The name list and the list's last index follow the current fiducial: one name per slot up to
// it, also when the index was set back to take a fiducial again.
TEST(DigitData, FiducialNamesFollowTheCurrentIndex) {
  CDigitDataqv ds;
  ds.stage = DIGIT_STAGE_LEFT;
  CPhRxxFloatSet raw;
  auto names = [&] {
    std::vector<CString> v;
    for (INT_PTR i = 0; i < ds.fiducialNames.GetSize(); ++i) v.push_back(ds.fiducialNames[i]);
    return v;
  };
  for (int k = 0; k < 3; ++k) {
    CLxyzRxyz p = pointAt(k);
    ASSERT_EQ(ds.addInputRawData2FiducialPoints(p, raw), 1);
  }
  EXPECT_EQ(names(), (std::vector<CString>{CString("Left"), CString("Right"), CString("Front")}));
  ds.currentFiducial = 0;  // take the second fiducial again
  CLxyzRxyz p = pointAt(7);
  ASSERT_EQ(ds.addInputRawData2FiducialPoints(p, raw), 1);
  EXPECT_EQ(names(), (std::vector<CString>{CString("Left"), CString("Right")}));
  EXPECT_EQ(ds.fiducials.lastIndex, 1);
  ds.currentFiducial = 3;  // a slot after a gap: the names before it are filled in too
  ds.fiducialNames.RemoveAll();
  ASSERT_EQ(ds.addInputRawData2FiducialPoints(p, raw), 1);
  EXPECT_EQ(names(), (std::vector<CString>{CString("Left"), CString("Right"), CString("Front"), CString("Top"),
                                           CString("Back")}));
}

// Each list takes points up to its capacity (720 sensors, or the limit's index when in use;
// 9,000 shape and track points) and then refuses without changing anything.
TEST(DigitData, ListsStopAtTheirCapacity) {
  struct Case {
    const char* what;
    int limitInUse, limit;
    int capacity;
  };
  const Case cases[] = {{"sensors", 0, 0, 720}, {"sensors limited", 1, 100, 101}, {"shape", 0, 0, 9000},
                        {"track", 0, 0, 9000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDigitDataqv ds;
    ds.sensorLimitInUse = c.limitInUse;
    ds.sensorLimit = c.limit;
    CPhRxxFloatSet raw;
    const std::string what = c.what;
    auto add = [&](CLxyzRxyz& p) {
      if (what == "shape") return ds.addInputRawData2ShapePoints(p, raw);
      if (what == "track") return ds.addInputRawData2TrackPoints(p, raw);
      return ds.addInputRawData2SensorPoints(p, raw);
    };
    CDigitPtList& list = what == "shape" ? ds.shapes : what == "track" ? ds.tracks : ds.sensors;
    for (int k = 0; k < c.capacity; ++k) {
      CLxyzRxyz p = pointAt(k);
      ASSERT_EQ(add(p), 1) << k;
    }
    EXPECT_EQ(list.lastIndex, c.capacity - 1);
    CLxyzRxyz extra = pointAt(-1);
    EXPECT_EQ(add(extra), 0);
    EXPECT_EQ(list.lastIndex, c.capacity - 1);
    EXPECT_EQ(list.entries[size_t(c.capacity - 1)].point.x, double(c.capacity - 1));
  }
}

// The transform record: tag, version, 16 doubles, byte for byte; a wrong tag is refused with
// the message and a cut record throws; neither changes the matrix.
TEST(DigitData, TransformRecordBytes) {
  CDigitDataqv ds;
  for (int i = 0; i < 16; ++i) ds.transform[i] = i * 0.5 - 2;
  testsupport::Bytes expect;
  expect.str("DIGITTRANSFORMPARM").i32(20270101);
  for (int i = 0; i < 16; ++i) expect.f64(i * 0.5 - 2);
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return ds._00serializeTransformParm(ar); });
  EXPECT_EQ(bytes, expect.b);

  CDigitDataqv back;
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back._00serializeTransformParm(ar); }), 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(back.transform[i], ds.transform[i]);

  testsupport::MessageBoxRecorder boxes;
  testsupport::Bytes wrong;
  wrong.str("DIGITTRANSFORMPARX").i32(20270101);
  for (int i = 0; i < 16; ++i) wrong.f64(9);
  CDigitDataqv fresh;
  EXPECT_EQ(testsupport::loadWith(wrong.b, [&](CArchive& ar) { return fresh._00serializeTransformParm(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("CDigitData9File:: wrong file format!"));
  EXPECT_EQ(fresh.transform[0], 1.0);

  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    CDigitDataqv target;
    std::vector<BYTE> part(bytes.begin(), bytes.begin() + long(cut));
    int result = -1;
    try {
      result = testsupport::loadWith(part, [&](CArchive& ar) { return target._00serializeTransformParm(ar); });
    } catch (CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0) << cut;
    EXPECT_EQ(target.transform[0], 1.0) << cut;
    EXPECT_EQ(target.transform[15], 1.0) << cut;
  }
}

// Records: a new one becomes current and its dataset is found with (−1, true), marked in use;
// setting all off line clears the marks.
TEST(DigitTrackFace, RecordsAndCurrentDataset) {
  CDigitTrackFaceqv face;
  EXPECT_FALSE(face.isRecordOpen());
  EXPECT_EQ(face.getCurrentDataset(-1, true), nullptr);
  EXPECT_EQ(face.addNewDigitTrackRecords(), 0);
  EXPECT_EQ(face.addNewDigitTrackRecords(), 1);
  CDigitDataqv* ds = face.getCurrentDataset(-1, true);
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(ds->inUse, 1);
  EXPECT_EQ(face.getCurrentDataset(1, false), ds);
  EXPECT_EQ(face.getCurrentDataset(2, false), nullptr);
  EXPECT_EQ(face.setAllDigitDataSetOffLine(), 1);
  EXPECT_EQ(ds->inUse, 0);
  double v[6] = {7, 7, 7, 7, 7, 7};
  EXPECT_EQ(face.getSnsPosition(v), 0);
  EXPECT_EQ(v[0], 7.0);
}

// The display records of a list: the stored point as location 0, the point under the
// transform (a 4 x 4 row-major matrix: rotation about z by 90 degrees, then a shift) as
// location 1; the direction turns but does not move.
TEST(DigitData, DisplayRecordsCarryTheStoredAndTheTransformedPoint) {
  CDigitDataqv ds;
  int count = -5;
  EXPECT_EQ(ds.getShapePts(count), nullptr);
  EXPECT_EQ(count, 0);
  const double turn[16] = {0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
  std::copy(turn, turn + 16, ds.transform);
  CPhRxxFloatSet raw;
  for (int k = 0; k < 3; ++k) {
    CLxyzRxyz p = pointAt(1 + k);
    p.y = 2, p.z = 3, p.dirX = 1, p.dirY = 0, p.dirZ = 0;
    p.name = "pt";
    ASSERT_EQ(ds.addInputRawData2ShapePoints(p, raw), 1);
  }
  CDigitPtqv* pts = ds.getShapePts(count);
  ASSERT_NE(pts, nullptr);
  ASSERT_EQ(count, 3);
  const CLxyzRxyz& stored = pts[2].location[0];
  EXPECT_EQ(stored.x, 3.0);
  EXPECT_EQ(stored.y, 2.0);
  const CLxyzRxyz& head = pts[2].location[1];
  EXPECT_DOUBLE_EQ(head.x, 10 - 2.0);
  EXPECT_DOUBLE_EQ(head.y, 20 + 3.0);
  EXPECT_DOUBLE_EQ(head.z, 30 + 3.0);
  EXPECT_DOUBLE_EQ(head.dirX, 0);
  EXPECT_DOUBLE_EQ(head.dirY, 1);
  EXPECT_DOUBLE_EQ(head.dirZ, 0);
  EXPECT_EQ(head.status, 1);
  EXPECT_EQ(head.name, CString("pt"));
  // The other lists stay empty and are told apart.
  EXPECT_EQ(ds.getSensorPts(count), nullptr);
  EXPECT_EQ(count, 0);
  CLxyzRxyz s = pointAt(7);
  ASSERT_EQ(ds.addInputRawData2SensorPoints(s, raw), 1);
  ASSERT_NE(ds.getSensorPts(count), nullptr);
  EXPECT_EQ(count, 1);
}

// The count follows the list's last index: fiducials taken so far, and a last index that was
// set out of range counts only the entries that exist.
TEST(DigitData, DisplayCountFollowsTheLastIndex) {
  CDigitDataqv ds;
  ds.stage = DIGIT_STAGE_LEFT;
  CPhRxxFloatSet raw;
  for (int k = 0; k < 4; ++k) {
    CLxyzRxyz p = pointAt(k);
    ASSERT_EQ(ds.addInputRawData2FiducialPoints(p, raw), 1);
  }
  int count = 0;
  CDigitPtqv* pts = ds.getFiducialPts(count);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(pts[3].location[1].x, 3.0);
  struct Case {
    int lastIndex, count;
  };
  for (const Case c : {Case{-1, 0}, Case{-7, 0}, Case{5, 6}, Case{6, 6}, Case{1 << 30, 6}}) {
    ds.fiducials.lastIndex = c.lastIndex;
    const CDigitPtqv* got = ds.getFiducialPts(count);
    EXPECT_EQ(count, c.count) << c.lastIndex;
    EXPECT_EQ(got == nullptr, c.count == 0) << c.lastIndex;
  }
}
