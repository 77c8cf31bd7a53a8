/*
 * Checks the electrode set that a CManageEelectrodesqv holds as soon as it is constructed, reached
 * by index or by label. Both routes lead to the same object for a known label, so the tests tie
 * list and label map together by comparing pointers. The last test covers the label hash on its
 * own.
 */
#include "core/sensors/electric/ManageEelectrodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

TEST(CManageEelectrodes, BuiltInSetOf341) {
  CManageEelectrodesqv m;
  ASSERT_EQ(m.GetNumElectrodes(), 341u);
  struct Case {
    UINT index;
    const char* label;
    double azimuth, elevation;
  };
  const Case cases[] = {{0, "Electrode", 0, 90},     {1, "Fpz", 90, 0},         {13, "Cz", 0, 90},
                        {197, "CP3", -151.481, 40.847}, {274, "AFF1h", 98.854, 32.973},
                        {334, "A1", 180, -22.5},     {340, "Nose", 90, -22.5}};
  for (const auto& c : cases) {
    const CEEGelectrodeqv* e = m.GetElectrode(c.index);
    ASSERT_NE(e, nullptr) << c.index;
    EXPECT_EQ(e->electrodeName, c.label) << c.index;
    EXPECT_EQ(e->givenName, c.label) << c.index;
    EXPECT_EQ(e->azimuthDeg, c.azimuth) << c.index;
    EXPECT_EQ(e->elevationDeg, c.elevation) << c.index;
    EXPECT_EQ(e->chnlGeomType, 2);
    EXPECT_EQ(e->channelType, 302);
  }
  // Every label of the table is distinct, so the map holds one entry per electrode.
  EXPECT_EQ(m.labelMap.size(), 341u);
  // Collects addresses, not labels: two indexes that shared one electrode object would make the
  // set smaller than the count.
  std::set<const CEEGelectrodeqv*> distinct;
  for (UINT i = 0; i < m.GetNumElectrodes(); ++i) distinct.insert(m.GetElectrode(i));
  EXPECT_EQ(distinct.size(), 341u);
}

TEST(CManageEelectrodes, AnIndexPastTheCountRaisesTheInvalidArgumentException) {
  CManageEelectrodesqv m;
  EXPECT_THROW(m.GetElectrode(341), CInvalidArgException);
  // This is what -1 becomes when converted to UINT, so a negative index is refused by the same
  // upper bound.
  EXPECT_THROW(m.GetElectrode(0xFFFFFFFFu), CInvalidArgException);
  EXPECT_NE(m.GetElectrode(340), nullptr);
  EXPECT_EQ(m.GetNumElectrodes(), 341u);
}

TEST(CManageEelectrodes, LabelsMatchExactly) {
  CManageEelectrodesqv m;
  for (const char* label : {"Cz", "AFF1h", "Nose", "Electrode", "T3", "LPA"}) {
    EXPECT_TRUE(m.IsValidElectrodeID(CString(label))) << label;
  }
  // Lookup neither trims blanks nor folds case, and the empty label is not an entry.
  for (const char* label : {"cz", "Cz ", " Cz", "", "CZ"}) {
    EXPECT_FALSE(m.IsValidElectrodeID(CString(label))) << "[" << label << "]";
  }
}

TEST(CManageEelectrodes, ElectrodeByLabel) {
  CManageEelectrodesqv m;
  CEEGelectrodeqv* cz = m.GetElectrodeByID("Cz");
  EXPECT_EQ(cz, m.GetElectrodeByID("Cz"));
  EXPECT_EQ(cz, m.GetElectrode(13));

  // An unknown label yields a new electrode on each call, at azimuth 0 and elevation 90. The
  // manager does not keep it, so the caller must delete it; a known label returns the manager's
  // own object, which the caller must not delete.
  std::unique_ptr<CEEGelectrodeqv> a(m.GetElectrodeByID("X1"));
  std::unique_ptr<CEEGelectrodeqv> b(m.GetElectrodeByID("X1"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a.get(), b.get());
  for (const auto* e : {a.get(), b.get()}) {
    EXPECT_EQ(e->electrodeName, "X1");
    EXPECT_EQ(e->givenName, "X1");
    EXPECT_EQ(e->azimuthDeg, 0.0);
    EXPECT_EQ(e->elevationDeg, 90.0);
  }
  EXPECT_FALSE(m.IsValidElectrodeID("X1"));
  EXPECT_EQ(m.GetNumElectrodes(), 341u);
}

TEST(CManageEelectrodes, SecondInitAppendsAndTheLaterSetWins) {
  CManageEelectrodesqv m;
  m.Init();
  EXPECT_EQ(m.GetNumElectrodes(), 682u);
  // The second set starts at index 341, so Fpz, row 1 of the table, is found again at 341 + 1 =
  // 342.
  EXPECT_EQ(m.GetElectrodeByID("Fpz"), m.GetElectrode(342));
  EXPECT_NE(m.GetElectrodeByID("Fpz"), m.GetElectrode(1));
  EXPECT_EQ(m.labelMap.size(), 341u);
}

TEST(CManageEelectrodes, ElfHashOfLabels) {
  EXPECT_EQ(CElectrodeLabelHash::hashLabel(""), 0u);
  EXPECT_EQ(CElectrodeLabelHash::hashLabel("A"), 0x41u);
  // The hash shifts by four bits before adding a character: 0x430 + 0x7A = 0x4AA. AFFz runs
  // through 0x41, 0x456, 0x45A6 and 0x45ADA.
  EXPECT_EQ(CElectrodeLabelHash::hashLabel("Cz"), (0x43u << 4) + 0x7Au);
  // Long enough for the top bits to fold back into the low ones.
  EXPECT_EQ(CElectrodeLabelHash::hashLabel("AFFz"), 0x45ADAu);
  // Seventeen characters: from the seventh on, the sum reaches the top four bits, which are folded
  // in and cleared.
  EXPECT_EQ(CElectrodeLabelHash::hashLabel("FFT10h-long-label"), 0xD8DBACu);
}
