/*
 * Checks one channel's spectrum from plane storage through computed planes, selections and cuts to
 * the archive record. A spectrum has up to four working planes on one grid and up to four backup
 * planes on a grid of their own; value (t, f) sits at t * nf + f. Helpers put small planes
 * straight into the public members and copy them out as vectors, so that tests can compare whole
 * planes. A message box recorder must exist before the call whose message it is to catch. Archive
 * tests compare with records built by hand and read them into spectra that are already filled.
 */
#include "dataset/spectrum/SpctmChnl.h"

#include "afx/Archive.h"
#include "dataset/spectrum/tests/SpectrumBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using spectrumtest::Bytes;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Gives the spectrum a working plane of kind with these time-major values.
void setPlane(CSpctmChnl& s, int kind, INT64 nt, INT64 nf, const std::vector<double>& v) {
  // The counts belong to all working planes together, while only the plane of this kind is
  // replaced. Setting planes of different sizes one after another leaves the earlier ones with a
  // size that no longer fits the counts, so a test that changes the grid must set again each plane
  // it goes on to read.
  s.m_timePt = nt;
  s.m_freqPt = nf;
  delete[] s.m_pSpctm[kind];
  s.m_pSpctm[kind] = CSpctmChnl::newPlane(nt, nf, false);
  // The copy goes by the length of v, not by the grid, so v must hold exactly nt * nf values. A
  // longer list would write past the plane, and a shorter one would leave its tail unset.
  std::copy(v.begin(), v.end(), s.m_pSpctm[kind]);
}

void setBkPlane(CSpctmChnl& s, int kind, INT64 nt, INT64 nf, const std::vector<double>& v) {
  s.m_bkTimePt = nt;
  s.m_bkFreqPt = nf;
  delete[] s.m_pBkSpctm[kind];
  s.m_pBkSpctm[kind] = CSpctmChnl::newPlane(nt, nf, false);
  std::copy(v.begin(), v.end(), s.m_pBkSpctm[kind]);
}

// Returns a copy sized by the current counts, or an empty vector for a missing plane, so a
// comparison with expected values fails cleanly instead of reading through null. Vector equality
// compares doubles with ==, which means that -0. matches 0.
std::vector<double> plane(const CSpctmChnl& s, int kind) {
  INT64 nt = 0, nf = 0;
  const double* p = s.getSpctmDataPtr(kind, &nt, &nf);
  if (!p) return {};
  return std::vector<double>(p, p + nt * nf);
}

std::vector<double> bkPlane(const CSpctmChnl& s, int kind) {
  const double* p = s.m_pBkSpctm[kind];
  if (!p) return {};
  // The backup has its own counts, which may differ from the working ones, so the length must not
  // be taken from m_timePt and m_freqPt.
  return std::vector<double>(p, p + s.m_bkTimePt * s.m_bkFreqPt);
}

// Row pointers over a time-major block.
struct Rows {
  // The row pointers point into this block, at offsets 0 and 3 for a 2 x 3 grid. A copied Rows
  // would still point into the block of its source, so keep the object in place and alive while
  // the pointers are in use.
  std::vector<double> data;
  std::vector<const double*> rows;
  Rows(INT64 nt, INT64 nf, std::vector<double> v) : data(std::move(v)) {
    for (INT64 t = 0; t < nt; ++t) rows.push_back(data.data() + t * nf);
  }
  const double* const* get() const { return rows.data(); }
};

int load(CSpctmChnlqv& s, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return spectrumtest::loadWith(bytes, [&](CArchive& ar) {
    const int r = s.serializeSpctmCqv(ar);
    // Read inside the callback, while the archive is still at hand. If the reader throws, this
    // line is skipped and the caller's variable keeps its preset value.
    if (remaining) *remaining = ar.GetRemaining();
    return r;
  });
}

// A 1 x 1 spectrum with every plane and backup plane, to show what a reader replaces.
void fillEverything(CSpctmChnlqv& s) {
  // The values tell where a leftover came from: 103 can only be working plane 3 and 200 only
  // backup plane 0. All are nonzero, so a plane that was merely cleared also differs from one that
  // was kept.
  for (int k = 0; k < 4; ++k) {
    setPlane(s, k, 1, 1, {100.0 + k});
    setBkPlane(s, k, 1, 1, {200.0 + k});
  }
  s.m_rangeMax = 11;
  s.m_rangeMin = 12;
  s.m_rangeMean = 13;
}

}  // namespace

// Data layer.

TEST(CSpctmChnl, NewObjectIsEmpty) {
  CSpctmChnlqv s;
  EXPECT_EQ(s.m_timePt, 0);
  EXPECT_EQ(s.m_freqPt, 0);
  EXPECT_EQ(s.m_bkTimePt, 0);
  EXPECT_EQ(s.m_bkFreqPt, 0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(s.m_pSpctm[k], nullptr);
    EXPECT_EQ(s.m_pBkSpctm[k], nullptr);
  }
  EXPECT_EQ(s.m_rangeMax, 0);
  EXPECT_EQ(s.m_rangeMin, 0);
  EXPECT_EQ(s.m_rangeMean, 0);
}

TEST(CSpctmChnl, RowInputsLandTimeMajor) {
  CSpctmChnlqv s;
  // Row t holds frequency points f: value 10 t + f for R, negated for I.
  Rows r(2, 3, {0, 1, 2, 10, 11, 12});
  Rows i(2, 3, {-0., -1, -2, -10, -11, -12});
  // The last three arguments work as switches, as the following tests show: the first drops old
  // planes and backup, the second replaces the values when 1 and adds to them when 0, and the
  // third also fills the backup.
  ASSERT_EQ(s.addSpctmDataRI(r.get(), i.get(), 2, 3, 0, 1, 0), 1);
  INT64 nt = 0, nf = 0;
  const double* p = s.getSpctmDataPtr(0, &nt, &nf);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(nt, 2);
  EXPECT_EQ(nf, 3);
  EXPECT_EQ(p[1 * 3 + 2], 12);  // time point 1, frequency point 2
  // Comparing the whole plane fixes the order of the elements. Index 1 must be -1 (time 0,
  // frequency 1); a frequency-major plane would have -10 there.
  EXPECT_EQ(plane(s, 1), (std::vector<double>{-0., -1, -2, -10, -11, -12}));
  EXPECT_EQ(s.m_pSpctm[2], nullptr);
  EXPECT_EQ(s.m_pSpctm[3], nullptr);
}

TEST(CSpctmChnl, AccumulatesUntilTheGridChanges) {
  CSpctmChnlqv s;
  Rows r1(2, 2, {1, 2, 3, 4}), i1(2, 2, {10, 20, 30, 40});
  Rows r2(2, 2, {0.5, 0.25, 0.125, 2}), i2(2, 2, {5, 6, 7, 8});
  ASSERT_EQ(s.addSpctmDataRI(r1.get(), i1.get(), 2, 2, 0, 0, 0), 1);
  ASSERT_EQ(s.addSpctmDataRI(r2.get(), i2.get(), 2, 2, 0, 0, 0), 1);
  // Element by element: 1 + 0.5, 2 + 0.25, 3 + 0.125 and 4 + 2. These numbers are exact in binary,
  // so exact comparison is justified.
  EXPECT_EQ(plane(s, 0), (std::vector<double>{1.5, 2.25, 3.125, 6}));
  EXPECT_EQ(plane(s, 1), (std::vector<double>{15, 26, 37, 48}));
  // Another frequency count starts afresh with only this call's values.
  Rows r3(2, 1, {-1, -2}), i3(2, 1, {-3, -4});
  // The call still asks to add, but a 2 x 2 plane cannot take a 2 x 1 input. The result is -1 and
  // -2 alone, with nothing carried over from the earlier sums.
  ASSERT_EQ(s.addSpctmDataRI(r3.get(), i3.get(), 2, 1, 0, 0, 0), 1);
  EXPECT_EQ(s.m_freqPt, 1);
  EXPECT_EQ(plane(s, 0), (std::vector<double>{-1, -2}));
  EXPECT_EQ(plane(s, 1), (std::vector<double>{-3, -4}));
}

TEST(CSpctmChnl, VariantsFreeThePlanesTheyDoNotCarry) {
  CSpctmChnlqv s;
  std::vector<double> r{1, 2}, i{3, 4}, m{5, 6}, a{7, 8};
  ASSERT_EQ(s.addSpctmDataRIMA1d(r.data(), i.data(), m.data(), a.data(), 1, 2, 0, 1, 0), 1);
  // Adds to the planes it shares with the previous call, so the magnitudes become 5 + 5 and 6 + 6.
  // It brings no angle, and the old angle plane is freed, since it would no longer belong to the
  // other three.
  ASSERT_EQ(s.addSpctmDataRIM1d(r.data(), i.data(), m.data(), 1, 2, 0, 0, 0), 1);
  EXPECT_EQ(s.m_pSpctm[3], nullptr);
  EXPECT_EQ(plane(s, 2), (std::vector<double>{10, 12}));
  Rows rr(1, 2, {9, 9});
  // By now plane 0 holds 2 and 4. With the replace switch set the result is 9 and 9, not 11 and
  // 13, and the planes that R alone does not bring are freed.
  ASSERT_EQ(s.addSpctmDataR(rr.get(), 1, 2, 0, 1, 0), 1);
  EXPECT_EQ(plane(s, 0), (std::vector<double>{9, 9}));
  EXPECT_EQ(s.m_pSpctm[1], nullptr);
  EXPECT_EQ(s.m_pSpctm[2], nullptr);
}

TEST(CSpctmChnl, ResetDropsPlanesAndBackup) {
  CSpctmChnlqv s;
  std::vector<double> r{1, 2}, i{3, 4}, m{5, 6};
  ASSERT_EQ(s.addSpctmDataRIM1d(r.data(), i.data(), m.data(), 1, 2, 0, 1, 1), 1);
  EXPECT_EQ(bkPlane(s, 2), (std::vector<double>{5, 6}));
  // Reset and add together: had the old planes survived, plane 0 would now be 2 and 4. The backup
  // made by the first call has to go as well, even though this call does not make a new one.
  ASSERT_EQ(s.addSpctmDataRIM1d(r.data(), i.data(), m.data(), 1, 2, 1, 0, 0), 1);
  EXPECT_EQ(plane(s, 0), (std::vector<double>{1, 2}));  // accumulated onto fresh zeros
  EXPECT_EQ(s.m_bkTimePt, 0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(s.m_pBkSpctm[k], nullptr);
}

TEST(CSpctmChnl, BadAddsReturnZero) {
  std::vector<double> r{1, 2}, i{3, 4}, m{5, 6};
  {
    // A count below 1 frees everything.
    CSpctmChnlqv s;
    fillEverything(s);
    EXPECT_EQ(s.addSpctmDataRIM1d(r.data(), i.data(), m.data(), 0, 2, 0, 1, 0), 0);
    EXPECT_EQ(s.m_timePt, 0);
    EXPECT_EQ(s.m_pSpctm[0], nullptr);
    EXPECT_EQ(s.m_pBkSpctm[0], nullptr);
  }
  {
    // A missing input is refused before anything changes.
    CSpctmChnlqv s;
    fillEverything(s);
    // The reset switch is 1 here, so the check for a missing input must come before the reset;
    // otherwise the old planes would be lost on a refused call.
    EXPECT_EQ(s.addSpctmDataRIM1d(r.data(), nullptr, m.data(), 1, 2, 1, 1, 0), 0);
    Rows rows(2, 1, {1, 2});
    // The first row is valid and the second is null. The row pointers must therefore all be
    // checked before any plane is touched, not one by one while copying.
    std::vector<const double*> broken{rows.rows[0], nullptr};
    EXPECT_EQ(s.addSpctmDataR(broken.data(), 2, 1, 1, 1, 0), 0);
    EXPECT_EQ(plane(s, 3), (std::vector<double>{103}));
    EXPECT_EQ(bkPlane(s, 0), (std::vector<double>{200}));
  }
  {
    // A grid too large to allocate returns 0 and leaves an empty spectrum.
    CSpctmChnlqv s;
    // The grid has 2^60 elements, which fits an INT64, but at 8 bytes each it needs 2^63 bytes,
    // one more than a signed 64-bit size can hold. The inputs have just two values, so the call
    // must give up before reading them.
    const INT64 huge = INT64(1) << 30;
    EXPECT_EQ(s.addSpctmDataRIM1d(r.data(), i.data(), m.data(), huge, huge, 0, 1, 0), 0);
    EXPECT_EQ(s.m_timePt, 0);
    EXPECT_EQ(s.m_pSpctm[0], nullptr);
    // Here the element count itself, 2^80, overflows and would wrap to 0 in 64 bits. A check made
    // on the product alone would take this for an empty grid.
    EXPECT_EQ(s.initSpctmSpace(INT64(1) << 40, INT64(1) << 40, 1, 1, 1), 0);
    EXPECT_EQ(s.m_pSpctm[0], nullptr);
  }
}

TEST(CSpctmChnl, KindOutsideThePlanesGivesNullButCounts) {
  CSpctmChnlqv s;
  setPlane(s, 0, 3, 4, std::vector<double>(12, 1.0));
  // Starting at -1 shows that the counts are really delivered, even though the kind is out of
  // range and the returned pointer is null.
  INT64 nt = -1, nf = -1;
  EXPECT_EQ(s.getSpctmDataPtr(4, &nt, &nf), nullptr);
  EXPECT_EQ(nt, 3);
  EXPECT_EQ(nf, 4);
  EXPECT_EQ(s.getSpctmDataPtr(-1), nullptr);
  EXPECT_EQ(s.getSpctmDataPtr(1), nullptr);
}

TEST(CSpctmChnl, InitSpctmSpacePreparesTheRequestedPlanes) {
  CSpctmChnlqv s;
  ASSERT_EQ(s.initSpctmSpace(2, 2, 1, 0, 0), 1);
  EXPECT_EQ(plane(s, 0), (std::vector<double>(4, 0.0)));
  EXPECT_EQ(s.m_pSpctm[1], nullptr);
  // Plane 0 is not requested this time, yet it is written to just below: on an unchanged grid, a
  // plane that is not asked for stays in place.
  ASSERT_EQ(s.initSpctmSpace(2, 2, 0, 1, 1), 1);
  ASSERT_NE(s.m_pSpctm[3], nullptr);
  // Marks both planes so that the next call, which requests them on the same grid, has to clear
  // existing planes and not merely find them present.
  s.m_pSpctm[0][0] = 5;
  s.m_pSpctm[1][0] = 6;
  ASSERT_EQ(s.initSpctmSpace(2, 2, 1, 1, 0), 1);
  EXPECT_EQ(s.m_pSpctm[0][0], 0);
  EXPECT_EQ(s.m_pSpctm[1][0], 0);
  ASSERT_EQ(s.initSpctmSpace(3, 1, 0, 0, 0), 1);  // another size frees the old planes
  EXPECT_EQ(s.m_pSpctm[1], nullptr);
  EXPECT_EQ(s.m_timePt, 3);
  // A negative count returns 0 and also empties the spectrum: planes are freed and the counts go
  // back to 0, so nothing of the 3 x 1 grid remains.
  EXPECT_EQ(s.initSpctmSpace(-1, 1, 1, 1, 1), 0);
  EXPECT_EQ(s.m_pSpctm[0], nullptr);
  EXPECT_EQ(s.m_timePt, 0);
}

TEST(CSpctmChnl, BackupAndRestore) {
  CSpctmChnlqv s;
  setPlane(s, 0, 1, 2, {1, 2});
  // The natural logarithm of these values is 1 and 2. After the transform the test allows for
  // rounding; after the restore it compares exactly, because the backup holds the original values
  // unchanged.
  setPlane(s, 2, 1, 2, {std::exp(1.0), std::exp(2.0)});
  ASSERT_EQ(s.storeData2Backupfile(), 1);
  ASSERT_EQ(s.transformSpctm2log(2), 1);
  EXPECT_DOUBLE_EQ(plane(s, 2)[1], 2.0);
  ASSERT_EQ(s.reloadRawSpctmDataRIX(), 1);
  EXPECT_EQ(plane(s, 2), (std::vector<double>{std::exp(1.0), std::exp(2.0)}));
  EXPECT_EQ(plane(s, 0), (std::vector<double>{1, 2}));
}

TEST(CSpctmChnl, ResultBackupCopiesOnlyMagnitudeAndAngleOnTheSameGrid) {
  CSpctmChnlqv s;
  setPlane(s, 0, 1, 2, {1, 2});
  setPlane(s, 2, 1, 2, {3, 4});
  ASSERT_EQ(s.storeData2Backupfile(), 1);
  // Changes R and M after the backup. On an unchanged grid the result backup takes over the new -3
  // but leaves the backed up R at 1, so the raw component can still be restored.
  s.m_pSpctm[0][0] = -1;
  s.m_pSpctm[2][0] = -3;
  // The first backup had no angle, so storing the result must create that backup plane, not just
  // overwrite an existing one.
  setPlane(s, 3, 1, 2, {7, 8});
  ASSERT_EQ(s.storeSpctmResult(), 1);
  EXPECT_EQ(bkPlane(s, 0), (std::vector<double>{1, 2}));
  EXPECT_EQ(bkPlane(s, 2), (std::vector<double>{-3, 4}));
  EXPECT_EQ(bkPlane(s, 3), (std::vector<double>{7, 8}));

  // After the grid changed it is a full backup.
  CSpctmChnlqv t;
  setPlane(t, 0, 1, 1, {5});
  ASSERT_EQ(t.storeData2Backupfile(), 1);
  setPlane(t, 0, 2, 1, {6, 7});
  setPlane(t, 1, 2, 1, {8, 9});
  ASSERT_EQ(t.storeSpctmResult(), 1);
  EXPECT_EQ(t.m_bkTimePt, 2);
  EXPECT_EQ(bkPlane(t, 0), (std::vector<double>{6, 7}));
  EXPECT_EQ(bkPlane(t, 1), (std::vector<double>{8, 9}));
}

TEST(CSpctmChnl, RestoreWithoutBackupSaysSo) {
  testsupport::MessageBoxRecorder boxes;
  CSpctmChnlqv s;
  setPlane(s, 0, 1, 1, {4});
  EXPECT_EQ(s.reloadRawSpctmDataRIX(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "No backup sepctral data?!");
  EXPECT_EQ(plane(s, 0), (std::vector<double>{4}));
  EXPECT_EQ(s.storeData2Backupfile(), 1);
  CSpctmChnlqv empty;
  EXPECT_EQ(empty.storeData2Backupfile(), 0);
}

TEST(CSpctmChnl, RowBuffers) {
  double** b = CSpctmChnl::newBufferF2d(3, 2, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b[2][1], 0.0);
  EXPECT_EQ(CSpctmChnl::freeBufferF2d(3, 2, b), 1);
  // The function takes the pointer by reference and sets it to null, which makes a second call
  // harmless: it returns 0 instead of freeing the rows twice.
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(CSpctmChnl::freeBufferF2d(3, 2, b), 0);
  EXPECT_EQ(CSpctmChnl::newBufferF2d(0, 2, 1), nullptr);
  testsupport::MessageBoxRecorder boxes;
  // A row of 2^62 doubles would need 2^65 bytes, which wraps to 0 in 64 bits. The request must end
  // in null and a message, not in rows that are too small.
  EXPECT_EQ(CSpctmChnl::newBufferF2d(2, INT64(1) << 62, 0), nullptr);
  EXPECT_EQ(boxes.last(), "Has enough memory?");
}

// Function layer.

TEST(CSpctmChnl01Function, MagnitudeAndPhase) {
  CSpctmChnlqv s;
  setPlane(s, 0, 1, 2, {3, -1});
  EXPECT_EQ(s.computeMagnitude(), 1);
  EXPECT_EQ(plane(s, 2), (std::vector<double>{3, 1}));
  EXPECT_EQ(s.computePhase(), 1);
  EXPECT_DOUBLE_EQ(plane(s, 3)[1], -kPi / 4);
  setPlane(s, 1, 1, 2, {4, 1});
  EXPECT_EQ(s.computeMagnitude(), 2);
  // The sum of squares is halved before the root: (9 + 16) / 2 = 12.5, so the result is about
  // 3.54.
  EXPECT_DOUBLE_EQ(plane(s, 2)[0], std::sqrt(12.5));  // not 5
  EXPECT_EQ(s.computePhase(), 2);
  EXPECT_DOUBLE_EQ(plane(s, 3)[0], std::atan2(4.0, 3.0));
  // R = -1 and I = 1 lie in the second quadrant. The quotient I / R alone would give -pi / 4, so
  // the signs of both parts must take part.
  EXPECT_DOUBLE_EQ(plane(s, 3)[1], 3 * kPi / 4);
  CSpctmChnlqv empty;
  EXPECT_EQ(empty.computeMagnitude(), 0);
  EXPECT_EQ(empty.computePhase(), 0);
}

TEST(CSpctmChnl01Function, PolarityFollowsTheChosenComponent) {
  struct Case {
    int mode;
    double r, i;
    int result;
    double sign;  // of the magnitude afterwards
  } cases[] = {
      {3, -2, 1, 1, -1}, {3, 1, -1, 1, 1}, {3, -1, 1, 1, -1}, {1, 2, -5, 1, 1},
      {1, -2, 5, 1, -1}, {2, 2, -5, 1, -1}, {2, -2, 0, 1, 1}, {4, -2, 1, 0, 1},
  };
  for (const Case& c : cases) {
    CSpctmChnlqv s;
    setPlane(s, 0, 1, 1, {c.r});
    setPlane(s, 1, 1, 1, {c.i});
    EXPECT_EQ(s.setPolarity2Magnitude(c.mode), c.result) << c.mode << " " << c.r << " " << c.i;
    const double mag = std::sqrt(0.5 * (c.r * c.r + c.i * c.i));
    EXPECT_DOUBLE_EQ(plane(s, 2)[0], c.sign * mag) << c.mode << " " << c.r << " " << c.i;
  }
  CSpctmChnlqv onlyR;
  setPlane(onlyR, 0, 1, 1, {-3});
  EXPECT_EQ(onlyR.setPolarity2Magnitude(2), 0);
  EXPECT_EQ(onlyR.setPolarity2Magnitude(1), 1);
  EXPECT_EQ(plane(onlyR, 2)[0], -3);
}

TEST(CSpctmChnl01Function, StandardDeviationOverTime) {
  CSpctmChnlqv s;
  // Frequency 0: 1, 3 (sd 1); frequency 1: 2, 2 (sd 0); frequency 2: 0, 4 (sd 2).
  setPlane(s, 0, 2, 3, {1, 2, 0, 3, 2, 4});
  // A request of -1 means all frequencies, and the call writes the number delivered back into n.
  // The deviation divides by the number of time points: for 1 and 3 it is sqrt((1 + 1) / 2) = 1.
  INT64 n = -1;
  double* sd = s.getStdR_T1Fn(n);
  ASSERT_NE(sd, nullptr);
  EXPECT_EQ(n, 3);
  EXPECT_DOUBLE_EQ(sd[0], 1);
  EXPECT_DOUBLE_EQ(sd[1], 0);
  EXPECT_DOUBLE_EQ(sd[2], 2);
  // The caller owns the returned array and must release it with delete[].
  delete[] sd;
  // Frequency f goes to output f modulo n. Output 0 gets frequency 0 (deviation 1) and then
  // frequency 2 (deviation 2), and the later value stands.
  n = 2;  // frequency 2 wraps onto output 0
  sd = s.getStdR_T1Fn(n);
  ASSERT_NE(sd, nullptr);
  EXPECT_DOUBLE_EQ(sd[0], 2);
  EXPECT_DOUBLE_EQ(sd[1], 0);
  delete[] sd;
  n = 99;
  sd = s.getStdR_T1Fn(n);
  EXPECT_EQ(n, 3);
  delete[] sd;
  n = -1;
  EXPECT_EQ(s.getStdI_T1Fn(n), nullptr);
}

TEST(CSpctmChnl01Function, FrequencyBandsStayInsideThePlane) {
  CSpctmChnlqv s;
  setPlane(s, 2, 3, 2, {1, 2, 3, 4, 5, 6});
  struct Case {
    // Asks for n time points of one frequency on a 3 x 2 plane. Reading 0 points succeeds, while 4
    // points or frequency 2 would run outside the plane and are refused.
    INT64 freq, n;
    int result;
  } cases[] = {{1, 3, 1}, {1, 4, 0}, {2, 1, 0}, {-1, 1, 0}, {0, -1, 0}, {0, 0, 1}};
  for (const Case& c : cases) {
    double out[3] = {-9, -9, -9};
    EXPECT_EQ(s.getOneFreqBandData(2, out, c.freq, c.n), c.result) << c.freq << " " << c.n;
  }
  double out[3] = {-9, -9, -9};
  ASSERT_EQ(s.getOneFreqBandData(2, out, 1, 3), 1);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[2], 6);

  struct TbeCase {
    // The range runs from tb up to but not including te. An empty range such as 1 to 1 succeeds, a
    // reversed one is refused, and so is an end of 3, the number of time points.
    INT64 freq, tb, te;
    int result;
  } tbe[] = {{0, 0, 2, 1}, {0, 1, 1, 1}, {0, 2, 1, 0}, {0, 0, 3, 0}, {0, -1, 1, 0}, {2, 0, 1, 0}};
  for (const TbeCase& c : tbe) {
    double o[3] = {-9, -9, -9};
    EXPECT_EQ(s.getOneFreqBandDataTbe(2, o, c.freq, c.tb, c.te), c.result) << c.tb << " " << c.te;
  }
  double o[3] = {-9, -9, -9};
  ASSERT_EQ(s.getOneFreqBandDataTbe(2, o, 0, 1, 2), 1);
  EXPECT_EQ(o[0], 3);
  EXPECT_EQ(o[1], -9);  // the end is excluded
}

// Processing layer.

TEST(CSpctmChnl03Process, SelectionTextHighestFrequencyFirst) {
  CSpctmChnlqv s;
  setPlane(s, 0, 3, 4, {0.5, 1.5, 2.5, 3.5, 10.5, 11.5, 12.5, 13.5, 20.5, 21.5, 22.5, 23.5});
  // Time 1 to 7 is cut to 1 to 2, which gives two columns; frequencies 0 to 2 give three lines.
  // The first line holds frequency 2: 12.5 at time 1 and 22.5 at time 2.
  EXPECT_EQ(s.getSelectSpctmValue2Txt(0, 1, 7, 0, 2),
            "X->Time 2   Y-Frequency 3 \n"
            "12.500000 22.500000 \n"
            "11.500000 21.500000 \n"
            "10.500000 20.500000 \n");
  // A reversed frequency range is not rejected. Its length is printed as 1 - 3 + 1 = -1, and no
  // value lines follow.
  EXPECT_EQ(s.getSelectSpctmValue2Txt(0, 0, 0, 3, 1), "X->Time 1   Y-Frequency -1 \n");
  EXPECT_EQ(s.getSelectSpctmValue2Txt(1, 0, 0, 0, 0), "No data");
}

TEST(CSpctmChnl03Process, SelectionStatistics) {
  CSpctmChnlqv s;
  setPlane(s, 0, 2, 3, {1, -2, 3, 4, 5, -6});
  double mn = 0, mean = 0, mx = 0, rms = 0;
  // Time 0 to 5 is cut to 0 to 1, which leaves -2, 3, 5 and -6. They add up to 0, and the return
  // value is the number of elements used.
  EXPECT_EQ(s.getSelectSpctmValueMMMR(0, 0, 5, 1, 2, mn, mean, mx, rms), 4);
  EXPECT_EQ(mn, -6);
  EXPECT_EQ(mx, 5);
  EXPECT_DOUBLE_EQ(mean, 0);
  EXPECT_DOUBLE_EQ(rms, std::sqrt((4 + 9 + 25 + 36) / 4.0));
  // One element: its own value and magnitude.
  EXPECT_EQ(s.getSelectSpctmValueMMMR(0, 0, 0, 1, 1, mn, mean, mx, rms), 1);
  EXPECT_EQ(mean, -2);
  EXPECT_EQ(rms, 2);
  // With a reversed time range the call returns 0 and must not write its outputs; the 77s make any
  // write visible.
  mn = mean = mx = rms = 77;
  EXPECT_EQ(s.getSelectSpctmValueMMMR(0, 1, 0, 0, 2, mn, mean, mx, rms), 0);
  EXPECT_EQ(mn, 77);
  EXPECT_EQ(rms, 77);

  double sum = -1;
  INT64 count = -1;
  // Here the kind is the last argument, whereas the statistics call above takes it first. Time is
  // cut to 0 to 1, so the sum at frequency 2 is 3 - 6 = -3.
  EXPECT_EQ(s.getSelectSpctmValueX(-5, 9, 2, 2, sum, count, 0), 2);
  EXPECT_EQ(sum, -3);
  EXPECT_EQ(count, 2);
  EXPECT_DOUBLE_EQ(s.getSelectSpctmValue(0, 1, 0, 0, 0), 2.5);
  EXPECT_EQ(s.getSelectSpctmValue(1, 0, 0, 2, 0), 0);
  EXPECT_EQ(s.getSelectSpctmValue(0, 1, 2, 1, 0), 0);  // empty frequency range
  EXPECT_EQ(s.getSelectSpctmValue(0, 1, 0, 2, 3), 0);
}

TEST(CSpctmChnl03Process, CutsAreClampedToThePlane) {
  CSpctmChnlqv s;
  setPlane(s, 1, 2, 3, {1, 2, 3, 4, 5, 6});
  // Values below 2 or above 5 become 0, and the limits themselves stay. The next calls build on
  // this plane, so the order of the cuts matters to the expected values.
  EXPECT_EQ(s.cutSpctmDataExtrama(2, 5, 0, 1), 1);
  EXPECT_EQ(plane(s, 1), (std::vector<double>{0, 2, 3, 4, 5, 0}));
  // The frequency range 2 to 99 is cut to the last column, which in a time-major 2 x 3 plane means
  // elements 2 and 5.
  EXPECT_EQ(s.cutSpctmFreqBlock(2, 99, -1, 1), 1);
  EXPECT_EQ(plane(s, 1), (std::vector<double>{0, 2, -1, 4, 5, -1}));
  EXPECT_EQ(s.cutSpctmTimeBlock(-4, 0, 9, 1), 1);
  EXPECT_EQ(plane(s, 1), (std::vector<double>{9, 9, 9, 4, 5, -1}));
  EXPECT_EQ(s.cutSpctmSelect(1, 1, 0, 1, 7, 1), 1);
  EXPECT_EQ(plane(s, 1), (std::vector<double>{9, 9, 9, 7, 7, -1}));
  EXPECT_EQ(s.cutSpctmSelect(0, 1, 0, 1, 7, 0), 0);
}

TEST(CSpctmChnl03Process, PerFrequencyValues) {
  CSpctmChnlqv s;
  setPlane(s, 0, 2, 2, {1, -4, 3, 2});
  s.m_rangeMean = 42;
  EXPECT_EQ(s.getSpctmFreqAbsMax(1, 0), 4);
  EXPECT_EQ(s.getSpctmFreqAbsMax(2, 0), 0);
  EXPECT_EQ(s.getSpctmFreqAverage(0, 1, 0), 2);
  // With 0 as the second argument nothing is averaged: the stored m_rangeMean comes back, whatever
  // the plane holds.
  EXPECT_EQ(s.getSpctmFreqAverage(0, 0, 0), 42);
  EXPECT_EQ(s.getSpctmFreqAverage(-1, 1, 0), 0);
  EXPECT_EQ(s.getSpctmFreqRootMean(1, 0), 10);  // (16 + 4) / 2, no root
  // A 0 in the first element of the plane makes the average return 0 for both frequencies.
  // Computed averages would be 1.5 and -1.
  s.m_pSpctm[0][0] = 0;
  EXPECT_EQ(s.getSpctmFreqAverage(0, 1, 0), 0);
  EXPECT_EQ(s.getSpctmFreqAverage(1, 1, 0), 0);
}

TEST(CSpctmChnl03Process, RangeIsCachedOnlyWhenComputed) {
  CSpctmChnlqv s;
  setPlane(s, 2, 2, 2, {2, -8, 5, 1});
  double mn = 0, mx = 0, mean = 0;
  // Planted so the next call, which does not ask for a computation, shows its source: it returns
  // the stored 100, not the real maximum 5.
  s.m_rangeMax = 100;
  ASSERT_EQ(s.getSpctmRange(mn, mx, mean, 0, 2), 1);
  EXPECT_EQ(mx, 100);
  ASSERT_EQ(s.getSpctmRange(mn, mx, mean, 1, 2), 1);
  EXPECT_EQ(mn, -8);
  EXPECT_EQ(mx, 5);
  EXPECT_DOUBLE_EQ(mean, 0);
  EXPECT_EQ(s.m_rangeMin, -8);
  EXPECT_EQ(s.m_rangeMax, 5);
  // The absolute values 2, 8, 5 and 1 have a mean of 4. This result goes to the caller alone, and
  // the stored range stays as the signed call left it.
  ASSERT_EQ(s.getSpctmRangeAbs(mn, mx, mean, 1, 2), 1);
  EXPECT_EQ(mn, 1);
  EXPECT_EQ(mx, 8);
  EXPECT_DOUBLE_EQ(mean, 4);
  EXPECT_EQ(s.m_rangeMax, 5);
  EXPECT_EQ(s.getSpctmRange(mn, mx, mean, 1, 0), 0);
}

TEST(CSpctmChnl03Process, NormalisationAndScaling) {
  CSpctmChnlqv s;
  setPlane(s, 0, 2, 2, {2, 0, 6, 0});
  // Divides each frequency by its own mean. Frequency 0 has mean 4, so 2 and 6 become 0.5 and 1.5;
  // frequency 1 has mean 0 and is left alone, which avoids a division by zero.
  ASSERT_EQ(s.normalizeSpctm4FreqX(0, 0), 1);
  EXPECT_EQ(plane(s, 0), (std::vector<double>{0.5, 0, 1.5, 0}));  // mean 0 stays
  ASSERT_EQ(s.globaleNormalSpctmFreq(0, 0.5, 0), 1);
  EXPECT_EQ(plane(s, 0), (std::vector<double>{1, 0, 3, 0}));
  EXPECT_EQ(s.globaleNormalSpctmFreq(0, 0, 0), 0);
  EXPECT_EQ(s.globaleNormalSpctmFreq(2, 1, 0), 0);
  // Each value becomes (x - 1) * 2: 1 gives 0, 0 gives -2 and 3 gives 4.
  ASSERT_EQ(s.normSpctmValue2Shrt(2, 1, 0), 1);
  EXPECT_EQ(plane(s, 0), (std::vector<double>{0, -2, 4, -2}));
  EXPECT_EQ(s.globaleNormalSpctmFreq(1, 2, 0), 0);  // first element is 0
  ASSERT_EQ(s.scaleSpctm(-0.5, 0), 1);
  EXPECT_EQ(plane(s, 0), (std::vector<double>{-0., 1, -2, 1}));
  s.m_pSpctm[0][1] = std::numeric_limits<double>::quiet_NaN();
  s.m_pSpctm[0][2] = -std::numeric_limits<double>::infinity();
  ASSERT_EQ(s.setSpctmNAN2zero(0), 1);
  EXPECT_EQ(plane(s, 0), (std::vector<double>{0, 0, 0, 1}));
  EXPECT_EQ(s.transformSpctm2log(3), 0);
}

TEST(CSpctmChnl03Process, BaselineWindow) {
  // Six time points, one frequency: values 1..6.
  auto make = [](CSpctmChnlqv& s) { setPlane(s, 2, 6, 1, {1, 2, 3, 4, 5, 6}); };
  CSpctmChnlqv s;
  make(s);
  // The end is excluded, so begin 4 and end 5 cover one row. With 2 as the third argument the
  // results are twice the quotient: 1 / 5 * 2 = 0.4.
  ASSERT_EQ(s.rootStrip(7, 5, 2, 2), 1);  // begin moves to 4: one row (value 5) as baseline
  EXPECT_EQ(plane(s, 2), (std::vector<double>{0.4, 0.8, 1.2, 1.6, 2.0, 2.4}));
  CSpctmChnlqv t;
  make(t);
  // Begin 5 lies inside the plane but leaves no row before end 5. It is not moved like the 7
  // above; the call returns 0 and the plane keeps its values.
  EXPECT_EQ(t.rootStrip(5, 5, 2, 2), 0);
  EXPECT_EQ(plane(t, 2), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(t.rootStrip(-3, 99, 1, 2), 1);  // whole plane, mean 3.5
  EXPECT_DOUBLE_EQ(plane(t, 2)[6 - 1], 6 / 3.5);
}

// Complete class.

TEST(CSpctmChnlqv, AddsWholeSpectra) {
  CSpctmChnlqv a, b;
  setPlane(b, 0, 1, 2, {1, 2});
  setPlane(b, 3, 1, 2, {3, 4});
  // The flag allows an empty target to be set up from the source. Without it the first addition is
  // refused; once the planes exist, the second addition works with false.
  EXPECT_EQ(a.addSpctmChnlqv(&b, false), 0);
  ASSERT_EQ(a.addSpctmChnlqv(&b, true), 1);
  ASSERT_EQ(a.addSpctmChnlqv(&b, false), 1);
  EXPECT_EQ(plane(a, 0), (std::vector<double>{2, 4}));
  EXPECT_EQ(plane(a, 3), (std::vector<double>{6, 8}));
  EXPECT_EQ(a.m_pSpctm[1], nullptr);
  EXPECT_EQ(a.m_pBkSpctm[0], nullptr);
  CSpctmChnlqv other;
  // A 2 x 1 grid has as many elements as the 1 x 2 target. The refusal shows that both counts are
  // compared, not just their product.
  setPlane(other, 0, 2, 1, {1, 1});
  EXPECT_EQ(a.addSpctmChnlqv(&other, true), 0);
  EXPECT_EQ(a.addSpctmChnlqv(nullptr, true), 0);
  CSpctmChnlqv empty;
  EXPECT_EQ(a.addSpctmChnlqv(&empty, true), 0);
}

TEST(CSpctmChnlqv, CombinesTwoSpectra) {
  CSpctmChnlqv a, b;
  setPlane(a, 0, 1, 2, {5, 6});
  setPlane(a, 1, 1, 2, {7, 8});
  setPlane(b, 0, 1, 2, {1, 2});
  setPlane(b, 2, 1, 2, {3, 4});
  struct Case {
    int op;
    // Operation 0 subtracts, 1 adds and 2 multiplies, as in 6 * 2 = 12. The unassigned operation 7
    // gives a plane of zeros and still returns 1.
    std::vector<double> r;
  } cases[] = {{0, {4, 4}}, {1, {6, 8}}, {2, {5, 12}}, {7, {0, 0}}};
  for (const Case& c : cases) {
    CSpctmChnlqv out;
    setPlane(out, 3, 3, 3, std::vector<double>(9, 1.0));  // another grid: dropped
    EXPECT_EQ(out.operateSpctmChnlAB2C(&a, &b, false, c.op), 0) << c.op;
    ASSERT_EQ(out.operateSpctmChnlAB2C(&a, &b, true, c.op), 1) << c.op;
    EXPECT_EQ(plane(out, 0), c.r) << c.op;
    // Only R is present in both inputs: a has R and I, b has R and M. The result has no other
    // plane, and R is also copied into its backup.
    EXPECT_EQ(out.m_pSpctm[1], nullptr);
    EXPECT_EQ(out.m_pSpctm[2], nullptr);
    EXPECT_EQ(out.m_pSpctm[3], nullptr);
    EXPECT_EQ(bkPlane(out, 0), c.r) << c.op;
  }
  CSpctmChnlqv c;
  setPlane(c, 0, 2, 1, {1, 2});
  CSpctmChnlqv out;
  EXPECT_EQ(out.operateSpctmChnlAB2C(&a, &c, true, 0), 0);
  EXPECT_EQ(out.operateSpctmChnlAB2C(&a, nullptr, true, 0), 0);
}

TEST(CSpctmChnlqv, DataChecksAndParameters) {
  CSpctmChnlqv s;
  for (int k = 0; k < 3; ++k) setPlane(s, k, 2, 2, {1, 2, 3, 4});
  EXPECT_EQ(s.has3Data(), 1);
  EXPECT_EQ(s.has4Data(), 0);
  setPlane(s, 3, 2, 2, {1, 2, 3, 4});
  EXPECT_EQ(s.has4Data(), 1);
  CSpctmChnlqv other;
  other.m_timePt = 5;
  other.m_freqPt = 7;
  EXPECT_EQ(s.setParameters(nullptr), 0);
  // Copies the counts from a spectrum without planes. The old planes hold 4 values, while the new
  // 5 x 7 grid stands for 35, so they have to go.
  ASSERT_EQ(s.setParameters(&other), 1);
  EXPECT_EQ(s.m_timePt, 5);
  EXPECT_EQ(s.m_freqPt, 7);
  // Planes of the old grid would not fit the new counts.
  EXPECT_EQ(s.m_pSpctm[0], nullptr);
  EXPECT_EQ(s.has3Data(), 0);
}

// Archive.

namespace {

// R and M on a 2 x 3 grid; backup R and A on 1 x 2.
void fillForArchive(CSpctmChnlqv& s) {
  setPlane(s, 0, 2, 3, {1, 2, 3, 4, 5, 6});
  setPlane(s, 2, 2, 3, {10, 11, 12, 13, 14, 15});
  setBkPlane(s, 0, 1, 2, {-7, -8});
  setBkPlane(s, 3, 1, 2, {0.5, 0.25});
  s.m_rangeMax = 9.5;
  s.m_rangeMin = -1.25;
  s.m_rangeMean = 3.5;
}

// Written by hand so that a change made to writer and reader alike still fails. After tag and
// version come range maximum, minimum and mean, two 64-bit counts, then for each of four planes a
// flag, followed by its values if it is 1. The backup repeats counts and planes.
std::vector<BYTE> currentFixture() {
  Bytes f;
  f.str("SPCTMCHNLQV").i32(20190609);
  f.f64(9.5).f64(-1.25).f64(3.5).i64(2).i64(3);
  f.i32(1).f64s({1, 2, 3, 4, 5, 6}).i32(0).i32(1).f64s({10, 11, 12, 13, 14, 15}).i32(0);
  f.i64(1).i64(2);
  f.i32(1).f64s({-7, -8}).i32(0).i32(0).i32(1).f64s({0.5, 0.25});
  return f.b;
}

}  // namespace

TEST(CSpctmChnl09File, CurrentRecordMatchesTheFixture) {
  CSpctmChnlqv s;
  fillForArchive(s);
  int result = 0;
  const auto bytes =
      spectrumtest::storeWith([&](CArchive& ar) { return s.serializeSpctmCqv(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bytes, currentFixture());

  CSpctmChnlqv back;
  // Reading into a filled spectrum shows that a flag of 0 frees the plane that was there; with an
  // empty target, planes 1 and 3 would be null anyway.
  fillEverything(back);
  ULONGLONG remaining = 99;
  ASSERT_EQ(load(back, currentFixture(), &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(back.m_rangeMax, 9.5);
  EXPECT_EQ(back.m_rangeMin, -1.25);
  EXPECT_EQ(back.m_rangeMean, 3.5);
  EXPECT_EQ(back.m_timePt, 2);
  EXPECT_EQ(back.m_freqPt, 3);
  EXPECT_EQ(plane(back, 0), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(back.m_pSpctm[1], nullptr);
  EXPECT_EQ(plane(back, 2), (std::vector<double>{10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(back.m_pSpctm[3], nullptr);
  EXPECT_EQ(back.m_bkTimePt, 1);
  EXPECT_EQ(back.m_bkFreqPt, 2);
  EXPECT_EQ(bkPlane(back, 0), (std::vector<double>{-7, -8}));
  EXPECT_EQ(back.m_pBkSpctm[1], nullptr);
  EXPECT_EQ(back.m_pBkSpctm[2], nullptr);
  EXPECT_EQ(bkPlane(back, 3), (std::vector<double>{0.5, 0.25}));
}

TEST(CSpctmChnl09File, EmptySpectrumWritesCountsAndZeroFlags) {
  CSpctmChnlqv s;
  s.m_rangeMean = 0.75;
  const auto bytes = spectrumtest::storeWith([&](CArchive& ar) { return s.serializeSpctmCqv(ar); });
  Bytes f;
  f.str("SPCTMCHNLQV").i32(20190609).f64(0).f64(0).f64(0.75).i64(0).i64(0);
  f.i32(0).i32(0).i32(0).i32(0).i64(0).i64(0).i32(0).i32(0).i32(0).i32(0);
  EXPECT_EQ(bytes, f.b);
  CSpctmChnlqv back;
  // A record of an empty spectrum must remove all eight planes from the target. The range mean
  // 0.75 is still carried over, since it is stored independently of the planes.
  fillEverything(back);
  ASSERT_EQ(load(back, bytes), 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(back.m_pSpctm[k], nullptr);
    EXPECT_EQ(back.m_pBkSpctm[k], nullptr);
  }
  EXPECT_EQ(back.m_rangeMean, 0.75);
}

TEST(CSpctmChnl09File, OlderVersions) {
  // Each record: range 7, -2, 1.5; a 2 x 2 grid with R and M stored; a 1 x 2 backup with R.
  auto rowForm = [] {
    Bytes f;
    f.f64(7).f64(-2).f64(1.5).i64(2).i64(2);
    f.i32(1).i32(1).f64s({1, 2}).i32(0);            // R: row 0 stored, row 1 not
    f.i32(0);                                        // I
    f.i32(1).i32(0).i32(1).f64s({3, 4});            // M: row 1 stored
    f.i64(1).i64(2).i32(1).i32(1).f64s({5, 6}).i32(0).i32(0);
    return f;
  };
  auto blockForm = [] {
    Bytes f;
    f.f64(7).f64(-2).f64(1.5).i64(2).i64(2);
    f.i32(1).f64s({1, 2, 3, 4}).i32(0).i32(1).f64s({5, 6, 7, 8});
    f.i64(1).i64(2).i32(1).f64s({9, 10}).i32(0).i32(0);
    return f;
  };
  struct Case {
    int version;
    Bytes body;
    // The last two versions carry identical bytes, and only 20131219 keeps the planes. For the
    // others the values are read and dropped, while range and counts are still taken over; the
    // check that no bytes remain proves that the dropped planes were consumed in full.
    bool planesKept;
  } cases[] = {
      {20090726, rowForm(), false},
      {20120725, blockForm(), false},
      {20131218, blockForm(), false},
      {20131219, blockForm(), true},
  };
  for (const Case& c : cases) {
    Bytes rec;
    rec.str("SPCTMCHNLQV").i32(c.version).append(c.body);
    CSpctmChnlqv s;
    fillEverything(s);
    ULONGLONG remaining = 99;
    ASSERT_EQ(load(s, rec.b, &remaining), 1) << c.version;
    EXPECT_EQ(remaining, 0u) << c.version;
    EXPECT_EQ(s.m_rangeMax, 7) << c.version;
    EXPECT_EQ(s.m_rangeMin, -2) << c.version;
    EXPECT_EQ(s.m_rangeMean, 1.5) << c.version;
    EXPECT_EQ(s.m_timePt, 2) << c.version;
    EXPECT_EQ(s.m_freqPt, 2) << c.version;
    EXPECT_EQ(s.m_bkTimePt, 1) << c.version;
    EXPECT_EQ(s.m_bkFreqPt, 2) << c.version;
    EXPECT_EQ(s.m_pSpctm[1], nullptr) << c.version;
    EXPECT_EQ(s.m_pSpctm[3], nullptr) << c.version;
    EXPECT_EQ(s.m_pBkSpctm[3], nullptr) << c.version;
    if (c.planesKept) {
      EXPECT_EQ(plane(s, 0), (std::vector<double>{1, 2, 3, 4}));
      EXPECT_EQ(plane(s, 2), (std::vector<double>{5, 6, 7, 8}));
      EXPECT_EQ(bkPlane(s, 0), (std::vector<double>{9, 10}));
    } else {
      EXPECT_EQ(s.m_pSpctm[0], nullptr) << c.version;
      EXPECT_EQ(s.m_pSpctm[2], nullptr) << c.version;
      EXPECT_EQ(s.m_pBkSpctm[0], nullptr) << c.version;
    }
  }
}

// A scratch row that cannot be made while an old form's plane is dropped: "Not enough memory!",
// once, and the read ends with 0.
TEST(CSpctmChnl09File, AScratchRowOfAnOldFormThatCannotBeMadeSaysNotEnoughMemory) {
  const INT64 freqPt = 37;  // a row of 296 bytes, a size nothing else here asks for
  auto row = [&](Bytes& b) -> Bytes& {
    for (INT64 f = 0; f < freqPt; ++f) b.f64(1.5);
    return b;
  };
  Bytes rows;
  rows.str("SPCTMCHNLQV").i32(20090726).f64s({0, 0, 0}).i64(2).i64(freqPt).i32(1).i32(1);
  row(rows).i32(0);
  Bytes block;
  block.str("SPCTMCHNLQV").i32(20120725).f64s({0, 0, 0}).i64(2).i64(freqPt).i32(1);
  // The helper returns the record it appended to, so nesting it writes both rows: 2 x 37 values
  // without row flags.
  row(row(block));
  for (const Bytes* rec : {&rows, &block}) {
    testsupport::MessageBoxRecorder boxes;
    CSpctmChnlqv s;
    // Fails allocations of 37 * 8 = 296 bytes. Row length and failing size must change together,
    // or the failure never reaches the scratch row.
    testsupport::ThrowingAllocation fails(static_cast<size_t>(freqPt) * sizeof(double));
    EXPECT_EQ(load(s, rec->b), 0);
    // Confirms that the planned failure took place, so the result 0 cannot come from some other
    // refusal of the record.
    EXPECT_TRUE(fails.happened());
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Not enough memory!"}));
  }
}

TEST(CSpctmChnl09File, RefusedRecords) {
  struct Case {
    // The tag is compared with case, and an unknown version is refused even if it is newer. The
    // grids fail for different reasons: 2^40 x 2^40 overflows 64 bits, and -2 is no valid count.
    Bytes rec;
    const char* message;
  } cases[] = {
      {Bytes().str("SPCTMTRIALQV").i32(20190609), "This is error in opening channel spectral data!"},
      {Bytes().str("spctmchnlqv").i32(20190609), "This is error in opening channel spectral data!"},
      {Bytes().str("SPCTMCHNLQV").i32(20190610), "Channel spectral fileformat error !!!?"},
      // A stored plane on a grid no plane can have.
      {Bytes().str("SPCTMCHNLQV").i32(20190609).f64s({0, 0, 0}).i64(INT64(1) << 40).i64(INT64(1) << 40).i32(1),
       "Channel spectral fileformat error !!!?"},
      {Bytes().str("SPCTMCHNLQV").i32(20131218).f64s({0, 0, 0}).i64(-2).i64(3).i32(1),
       "Channel spectral fileformat error !!!?"},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CSpctmChnlqv s;
    EXPECT_EQ(load(s, c.rec.b), 0) << c.message;
    ASSERT_EQ(boxes.count(), 1u) << c.message;
    EXPECT_EQ(boxes.last(), c.message);
    EXPECT_EQ(s.m_pSpctm[0], nullptr);
  }
}

TEST(CSpctmChnl09File, ShortRecordsThrowBeforeAllocating) {
  // The plane would take 2^43 bytes. The reader must compare this need with what the archive still
  // holds before it allocates, so that a cut record gives an archive exception and not a memory
  // failure.
  const INT64 big = INT64(1) << 20;  // a 2^40-element plane the record cannot hold
  const std::vector<Bytes> cases = {
      Bytes().str("SPCTMCHNLQV").i32(20190609).f64s({0, 0, 0}).i64(big).i64(big).i32(1).f64(1),
      Bytes().str("SPCTMCHNLQV").i32(20190609).f64s({0, 0, 0}).i64(2).i64(3).i32(1).f64s({1, 2}),
      Bytes().str("SPCTMCHNLQV").i32(20120725).f64s({0, 0, 0}).i64(big).i64(big).i32(1),
      Bytes().str("SPCTMCHNLQV").i32(20090726).f64s({0, 0, 0}).i64(big).i64(big).i32(1),
      Bytes().str("SPCTMCHNLQV").i32(20090726).f64s({0, 0, 0}).i64(1).i64(big).i32(1).i32(1),
      Bytes().str("SPCTMCHNLQV").i32(20190609).f64s({0, 0, 0}).i64(1),
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    CSpctmChnlqv s;
    // A record that ends too early throws, unlike a wrong tag or version, which shows a message
    // and returns 0.
    EXPECT_THROW(load(s, cases[k].b), CArchiveException) << k;
  }
}
