/*
 * Checks the simulated device record: its MEG and EEG layouts, the choice between them by link
 * type, and what copying, resetting and emptying do to them. Each layout holds 31 channels, 21 of
 * its own followed by the same ten-channel tail. The selected set is a pointer to one of the
 * record's own two arrays, so the tests compare addresses as well as names. Most cases start from
 * a fresh record, which has MEG selected.
 */
#include "acquisition/me_acquisition_control_simulate/DeviceVirtual.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CString nameAt(const CDadodavozArray<CAcqChnlGeomqv*>& set, uint32_t i) { return set[i]->getGeom2ChnlName(); }

TEST(DeviceVirtual, NewDeviceHasBothLayoutsAndSelectsMeg) {
  CDeviceVirtualqv d;
  ASSERT_EQ(d.m_arrGeomMeg.Size(), 31u);
  ASSERT_EQ(d.m_arrGeomEeg.Size(), 31u);
  EXPECT_EQ(d.m_pChnlGeom, &d.m_arrGeomMeg);
  EXPECT_EQ(d.m_sSystemName, CString("Virtual 21 MEG System"));
  EXPECT_EQ(d.m_nCurGeom, 30);
  EXPECT_EQ(d.m_nLinkType, 0);
  // First and last are inclusive: 0..24 gives 25 channels, the 21 sensors plus four EKG and EOG
  // electrodes, and 25..30 gives the 6 extra ones, 31 together.
  EXPECT_EQ(d.m_rangeSns.nFirst, 0);
  EXPECT_EQ(d.m_rangeSns.nLast, 24);
  EXPECT_EQ(d.m_rangeSns.nCount, 25);
  EXPECT_EQ(d.m_rangeTsrex.nFirst, 25);
  EXPECT_EQ(d.m_rangeTsrex.nLast, 30);
  EXPECT_EQ(d.m_rangeTsrex.nCount, 6);
  EXPECT_EQ(d.checkHardwareGeom(), 31);
}

TEST(DeviceVirtual, LayoutPlaces) {
  const char* meg[] = {"MLFP1", "MRFP2", "MLF7", "MLF3", "MZF0", "MRF4", "MRF8", "MLC3", "MZC0", "MRC4", "MLT3",
                       "MRT4", "MLT5", "MRT6", "MLP3", "MZP0", "MRP4", "MLO1", "MRO2", "MGL0", "MGR0"};
  const char* eeg[] = {"FP1", "FP2", "F7", "F3", "FZ", "F4", "F8", "C3", "CZ", "C4", "T3",
                       "T4", "T5", "T6", "P3", "PZ", "P4", "O1", "O2", "A1", "A2"};
  // Entry i - 21 belongs to channel i of both layouts: channel 26, for example, is tail[5],
  // "StimTrig".
  const char* tail[] = {"EKG", "EKG", "EOG", "EOG", "Timer", "StimTrig", "Response", "Future Use1", "Future Use2",
                        "Future Use3"};
  CDeviceVirtualqv d;
  for (uint32_t i = 0; i < 21; ++i) {
    SCOPED_TRACE(i);
    const CAcqChnlGeomqv* m = d.m_arrGeomMeg[i];
    const CAcqChnlGeomqv* e = d.m_arrGeomEeg[i];
    EXPECT_EQ(nameAt(d.m_arrGeomMeg, i), CString(meg[i]));
    EXPECT_EQ(nameAt(d.m_arrGeomEeg, i), CString(eeg[i]));
    // The kind is asserted before sensorAs is used, so a wrong kind ends the test instead of being
    // read as another sensor type.
    ASSERT_EQ(m->m_nGeomType, CAcqChnlGeom::kindMagSensor);
    ASSERT_EQ(e->m_nGeomType, CAcqChnlGeom::kindElectrode);
    EXPECT_EQ(m->sensorAs<CMEGSensorqv>()->channelType, 100);
    EXPECT_EQ(e->sensorAs<CEEGelectrodeqv>()->channelType, 302);
  }
  const int tailTypes[] = {330, 330, 310, 310};
  for (uint32_t i = 21; i < 31; ++i) {
    SCOPED_TRACE(i);
    for (const auto* set : {&d.m_arrGeomMeg, &d.m_arrGeomEeg}) {
      EXPECT_EQ(nameAt(*set, i), CString(tail[i - 21]));
      if (i < 25) {
        ASSERT_EQ((*set)[i]->m_nGeomType, CAcqChnlGeom::kindElectrode);
        EXPECT_EQ((*set)[i]->sensorAs<CEEGelectrodeqv>()->channelType, tailTypes[i - 21]);
      } else {
        // The extra channels are copies, hidden in the data set.
        EXPECT_EQ((*set)[i]->m_nUsed, 0);
        EXPECT_NE((*set)[i], d.m_arrTsrex[i - 25]);
      }
    }
  }
  // Positions come from the tables: FP1 on the left (+x), FP2 on the right.
  double v[6] = {};
  d.m_arrGeomEeg[0]->getPosOrn(v);
  EXPECT_GT(v[0], 0.0);
  d.m_arrGeomEeg[1]->getPosOrn(v);
  EXPECT_LT(v[0], 0.0);
}

TEST(DeviceVirtual, SelectByLinkType) {
  struct Case {
    int link;
    int wantLink;
    bool eeg;
    const char* name;
  } cases[] = {{1, 1, true, "Virtual 21 EEG System"},
               {0, 0, false, "Virtual 21 MEG System"},
               {-1, 0, false, "Virtual 21 MEG System"},
               // Another type is stored and keeps the set selected before.
               {5, 5, false, "Virtual 21 MEG System"}};
  // A new record per case keeps one selection from influencing the next. Link -1 is stored as 0,
  // while 5 is stored unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    CDeviceVirtualqv d;
    EXPECT_EQ(d.selectChnGeom2Link(c.link), 31);
    EXPECT_EQ(d.m_nLinkType, c.wantLink);
    EXPECT_EQ(d.m_pChnlGeom, c.eeg ? &d.m_arrGeomEeg : &d.m_arrGeomMeg);
    EXPECT_EQ(d.m_sSystemName, CString(c.name));
  }
  // The loop cannot tell a kept set from a fallback to MEG, because a new record already has MEG
  // selected. Choosing EEG first and then type 7 shows that the set is really kept.
  CDeviceVirtualqv d;
  d.selectChnGeom2Link(1);
  EXPECT_EQ(d.selectChnGeom2Link(7), 31);
  EXPECT_EQ(d.m_pChnlGeom, &d.m_arrGeomEeg);
}

// Copies share the geometries; they stay valid while any copy lives and go with the last.
TEST(DeviceVirtual, CopiesShareGeometriesSafely) {
  auto a = std::make_unique<CDeviceVirtualqv>();
  a->selectChnGeom2Link(1);
  CDeviceVirtualqv b(*a);
  // Assignment is tested on a record that already has layouts of its own, which the copy has to
  // replace.
  CDeviceVirtualqv c;
  c = *a;
  EXPECT_EQ(b.m_arrGeomEeg[3], a->m_arrGeomEeg[3]);
  // The selection must point into the copy's own array; a pointer copied as it stands would refer
  // to the source's array and dangle once the source is destroyed below.
  EXPECT_EQ(b.m_pChnlGeom, &b.m_arrGeomEeg);
  EXPECT_EQ(c.m_pChnlGeom, &c.m_arrGeomEeg);
  a.reset();
  EXPECT_EQ(nameAt(b.m_arrGeomEeg, 3), CString("F3"));
  EXPECT_EQ(nameAt(c.m_arrGeomMeg, 20), CString("MGR0"));
  // A reset rebuilds this record's own layouts; the copy keeps the old ones.
  const CAcqChnlGeomqv* old = b.m_arrGeomMeg[0];
  EXPECT_EQ(c.resetChnGeom2Link(), 31);
  // The other copy still holds the old geometry, so its address cannot have been reused and a
  // different pointer proves a rebuild.
  EXPECT_NE(c.m_arrGeomMeg[0], old);
  EXPECT_EQ(nameAt(b.m_arrGeomMeg, 0), CString("MLFP1"));
}

TEST(DeviceVirtual, CleanEmptiesBothSets) {
  CDeviceVirtualqv d;
  EXPECT_EQ(d.cleanVirtGeom(), 1);
  EXPECT_EQ(d.m_arrGeomMeg.Size(), 0u);
  EXPECT_EQ(d.m_arrGeomEeg.Size(), 0u);
  EXPECT_EQ(d.m_pChnlGeom, nullptr);
  // With no set selected the check reports -1 rather than a count of 0; a reset then builds the
  // full 31 channels again, so an emptied record remains usable.
  EXPECT_EQ(d.checkHardwareGeom(), -1);
  EXPECT_EQ(d.resetChnGeom2Link(), 31);
}

}  // namespace
