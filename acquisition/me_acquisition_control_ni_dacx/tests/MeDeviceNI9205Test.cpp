// The NI device record: the twelve layouts with their names, counts, shown sensors and scales;
// the selection, copies, the scale modes and the dataset set-up.
#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_control_ni_dacx/tests/NiDevTestUtil.h"

namespace {

using MessageRecorder = testsupport::MessageBoxRecorder;
using nidev_testing::textsOf;

// A missing geometry becomes the text "<null>", so a name check fails with a readable message
// instead of dereferencing null.
std::string nameOf(const CAcqChnlGeomqv* g) { return g ? g->getGeom2ChnlName().toUtf8() : std::string("<null>"); }

// Each layout ends with this many extra geometries, so the size of a set is its sensor count plus
// kExtra.
constexpr int kExtra = CHardWareInfo::kExtraCount;

}  // namespace

TEST(MeDeviceNI9205, NewRecordSelectsTheMeg32Layout) {
  CMeDeviceNI9205qv d;
  EXPECT_EQ(d.m_nLinkType, 11);
  EXPECT_EQ(d.m_sSystemName, CString("NIsc 32 MEG System"));
  EXPECT_EQ(d.m_dScale, 2696969697.0);
  EXPECT_EQ(d.m_nEEG, 0);
  // The selection points at a list inside the record itself. A copy therefore has to aim its
  // pointer at its own list, which CopyOutlivesTheOriginal checks.
  EXPECT_EQ(d.m_pChnlGeom, &d.m_arrGeomMeg32);
  // The current geometry is the last index of the set, extras included, not the last sensor.
  EXPECT_EQ(d.m_nCurGeom, 32 + kExtra - 1);
}

TEST(MeDeviceNI9205, TwelveLayouts) {
  // One expected row per link type. A null last name means that the name of the last sensor is not
  // compared. For types 13 to 20 the set always holds 32 sensors and only the number shown
  // differs.
  struct Case {
    int link;
    const char* systemName;
    int sensors;  // before the extra geometries
    int shown;    // sensors with m_nUsed 1
    const char* first;
    const char* last;
    int eeg;
    double scale;
    int kind;
    int channelType;
  };
  const Case cases[] = {
      {9, "NI Unipolor 32 EEG System", 32, 32, "FP1", "A2", 1, 1000000.0, CAcqChnlGeom::kindElectrode, 302},
      {10, "NI Bipolr 16 EEG System", 16, 16, "FP1", "O2", 1, 1000000.0, CAcqChnlGeom::kindElectrode, 302},
      {11, "NIsc 32 MEG System", 32, 32, "MLFP1", "MRA2", 0, 2696969697.0, CAcqChnlGeom::kindMagSensor, 100},
      {12, "NIpd 16 MEG System", 16, 16, "MLFP1", nullptr, 0, 2696969697.0, CAcqChnlGeom::kindMagSensor, 100},
      {13, "NIsc 6 Mag4Animal", 32, 6, "M11x", nullptr, 0, 2696969697.0, CAcqChnlGeom::kindMagSensor, 100},
      {14, "NIsc 9 Mag4Animal", 32, 9, "M11x", nullptr, 0, 2696969697.0, CAcqChnlGeom::kindMagSensor, 100},
      {15, "NIsc 12 Mag4Animal", 32, 12, "M11x", nullptr, 0, 2696969697.0, CAcqChnlGeom::kindMagSensor, 100},
      {16, "NIsc 15 Mag4Animal", 32, 15, "M11x", nullptr, 0, 2696969697.0, CAcqChnlGeom::kindMagSensor, 100},
      {17, "NIsc 18 Mag4Animal", 32, 18, "M11x", nullptr, 0, 2696969697.0, CAcqChnlGeom::kindMagSensor, 100},
      {18, "NIsc 21 Mag4Animal", 32, 21, "M11x", nullptr, 0, 2696969697.0, CAcqChnlGeom::kindMagSensor, 100},
      {19, "NIsc 24 Mag4Animal", 32, 24, "M11x", nullptr, 0, 2696969697.0, CAcqChnlGeom::kindMagSensor, 100},
      {20, "NIsc 27 Mag4Animal", 32, 27, "M11x", nullptr, 0, 2696969697.0, CAcqChnlGeom::kindMagSensor, 100},
  };
  // One record serves all cases, so each selection must replace what the one before left. From
  // type 10 to 11, for example, m_nEEG has to go from 1 back to 0 and the scale has to change.
  CMeDeviceNI9205qv d;
  for (const Case& c : cases) {
    SCOPED_TRACE("link type " + std::to_string(c.link));
    const int n = c.sensors + kExtra;
    ASSERT_EQ(d.selectChnGeom2Link(c.link), n);
    ASSERT_EQ(d.m_pChnlGeom, d.getLinkSet(c.link));
    EXPECT_EQ(d.m_sSystemName, CString(c.systemName));
    EXPECT_EQ(d.m_nCurGeom, n - 1);
    EXPECT_EQ(d.m_rangeSns.nFirst, 0);
    // Both ends of a range are inclusive. Type 10 has sensors 0 to 15 with count 16, and its
    // extras start at 16. Sensors that are not shown count too: type 13 gives 32, not 6.
    EXPECT_EQ(d.m_rangeSns.nLast, c.sensors - 1);
    EXPECT_EQ(d.m_rangeSns.nCount, c.sensors);
    EXPECT_EQ(d.m_rangeTsrex.nFirst, c.sensors);
    EXPECT_EQ(d.m_rangeTsrex.nLast, n - 1);
    EXPECT_EQ(d.m_rangeTsrex.nCount, kExtra);
    EXPECT_EQ(d.m_nEEG, c.eeg);
    EXPECT_EQ(d.m_dScale, c.scale);
    // Mode -1 picks the scale from m_nEEG, so this confirms that the selection left the flag and
    // the scale in agreement.
    EXPECT_EQ(d.setLinkSns(-1), c.scale);
    const ACQ_CHNL_GEOM_LIST& set = *d.m_pChnlGeom;
    EXPECT_EQ(nameOf(set[0]), c.first);
    if (c.last) {
      EXPECT_EQ(nameOf(set[c.sensors - 1]), c.last);
    }
    int shown = 0;
    for (int k = 0; k < c.sensors; ++k) {
      const CAcqChnlGeomqv* g = set[k];
      ASSERT_NE(g, nullptr);
      // Asserted, not just expected, because the branch below chooses the sensor class for
      // sensorAs from the expected kind.
      ASSERT_EQ(g->m_nGeomType, c.kind) << k;
      ASSERT_NE(g->m_pSensor, nullptr) << k;
      EXPECT_EQ(g->m_pBlock, nullptr);
      // The shown sensors are the first ones.
      EXPECT_EQ(g->m_nUsed, k < c.shown ? 1 : 0) << k;
      shown += g->m_nUsed;
      if (c.kind == CAcqChnlGeom::kindElectrode) {
        EXPECT_EQ(g->m_nLink, 5);
        // The ear references A1 and A2 keep the table's reference code.
        const int expected = (c.link == 9 && k >= 30) ? 301 : c.channelType;
        EXPECT_EQ(g->sensorAs<CEEGelectrodeqv>()->channelType, expected) << k;
      } else {
        const auto* s = g->sensorAs<CMEGSensorqv>();
        EXPECT_EQ(s->channelType, c.channelType);
      }
    }
    EXPECT_EQ(shown, c.shown);
    // The extra geometries end every set, in the base's order.
    EXPECT_EQ(nameOf(set[c.sensors]), "Timer");
    EXPECT_EQ(nameOf(set[c.sensors + 1]), "StimTrig");
    EXPECT_EQ(nameOf(set[n - 1]), "Future Use3");
  }
  // Every set holds its own geometries: no pointer appears twice across the twelve sets.
  std::vector<const CAcqChnlGeomqv*> all;
  // Gathers the pointers of all twelve sets, extras included, after every layout has been selected
  // once.
  for (const Case& c : cases) {
    const ACQ_CHNL_GEOM_LIST& set = *d.getLinkSet(c.link);
    for (uint32_t k = 0; k < set.Size(); ++k) all.push_back(set[k]);
  }
  // Sorting brings equal pointers next to each other, so adjacent_find needs one pass to find a
  // geometry shared by two sets. Two null entries would be reported as well.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(MeDeviceNI9205, SelectionOutsideTheNiLinkTypesChangesNothing) {
  CMeDeviceNI9205qv d;
  // Starts from a valid selection other than the default, so that a silent fall back to the
  // default layout would be noticed.
  ASSERT_EQ(d.selectChnGeom2Link(9), 32 + kExtra);
  // 8 and 21 lie just outside the range 9 to 20, and -2 lies next to -1, which has a meaning of
  // its own.
  for (int link : {21, 8, 0, 33, -2}) {
    SCOPED_TRACE(link);
    EXPECT_EQ(d.selectChnGeom2Link(link), 0);
    EXPECT_EQ(d.m_pChnlGeom, &d.m_arrGeomEeg32);
    EXPECT_EQ(d.m_sSystemName, CString("NI Unipolor 32 EEG System"));
    EXPECT_EQ(d.m_dScale, 1000000.0);
    EXPECT_EQ(d.m_nEEG, 1);
  }
  // -1 is the configured link type.
  d.m_nLinkType = 14;
  // The return value counts the whole set, so it is 32 + kExtra although layout 14 shows just 9
  // sensors.
  EXPECT_EQ(d.selectChnGeom2Link(-1), 32 + kExtra);
  EXPECT_EQ(d.m_sSystemName, CString("NIsc 9 Mag4Animal"));
}

TEST(MeDeviceNI9205, ScaleModes) {
  struct Case {
    int eeg;
    int mode;
    double scale;
  };
  // Modes 0 and 1 name the magnetic and the EEG scale outright, whatever the flag says: with
  // m_nEEG 1, mode 0 still gives 2696969697. Mode -1 follows the flag. The other modes tried, 7
  // and -2, give a scale of 1.
  const Case cases[] = {{0, 0, 2696969697.0}, {1, 0, 2696969697.0}, {0, 1, 1000000.0}, {0, 7, 1.0},
                        {1, -2, 1.0},         {1, -1, 1000000.0},   {0, -1, 2696969697.0}};
  CMeDeviceNI9205qv d;
  for (const Case& c : cases) {
    d.m_nEEG = c.eeg;
    EXPECT_EQ(d.setLinkSns(c.mode), c.scale) << c.mode;
    EXPECT_EQ(d.m_dScale, c.scale) << c.mode;
  }
}

TEST(MeDeviceNI9205, ConfigureTakesTypeIdentifierAndName) {
  CMeDeviceNI9205qv d;
  EXPECT_EQ(d.configure(nullptr), 0);
  CHdwrConfigqv config;
  config.m_nHardwareType = 10;
  config.m_nHardwareUid = 77;
  config.m_sHardwareName = "NI9205cDAQ9171 EEG16 Bipolar";
  EXPECT_EQ(d.configure(&config), 1);
  EXPECT_EQ(d.m_nLinkType, 10);
  EXPECT_EQ(d.m_nHardwareUid, 77);
  EXPECT_EQ(d.m_sHardwareName, CString("NI9205cDAQ9171 EEG16 Bipolar"));
  // The configuration supplies the link type, and this call selects the layout that belongs to it:
  // type 10 gives 16 sensors and the extras.
  EXPECT_EQ(d.resetChnGeom2Link(), 16 + kExtra);
  EXPECT_EQ(d.m_sSystemName, CString("NI Bipolr 16 EEG System"));
}

TEST(MeDeviceNI9205, CopyOutlivesTheOriginal) {
  auto original = std::make_unique<CMeDeviceNI9205qv>();
  original->selectChnGeom2Link(10);
  CMeDeviceNI9205qv copy(*original);
  CMeDeviceNI9205qv assigned;
  // Assigns over a record that already holds its own default layouts, a different path from the
  // copy constructor above.
  assigned = *original;
  // The original goes before anything is checked, so a copy still pointing into its lists would be
  // reading freed memory.
  original.reset();
  for (CMeDeviceNI9205qv* d : {&copy, &assigned}) {
    // A plain copy of the pointer would still name the original's list; each record has to select
    // its own.
    EXPECT_EQ(d->m_pChnlGeom, &d->m_arrGeomEeg16);
    EXPECT_EQ(d->m_nEEG, 1);
    EXPECT_EQ(d->m_dScale, 1000000.0);
    // Asserted because the next line indexes entry 15.
    ASSERT_EQ(d->m_pChnlGeom->Size(), 16u + kExtra);
    EXPECT_EQ(nameOf((*d->m_pChnlGeom)[15]), "O2");
  }
  // A rebuild of one copy leaves the other's geometries in place.
  copy.resetChnGeom2Link();
  EXPECT_EQ(nameOf(assigned.m_arrGeomEeg16[0]), "FP1");
}

TEST(MeDeviceNI9205, CleanEmptiesEverySet) {
  CMeDeviceNI9205qv d;
  EXPECT_EQ(d.cleanNiGeom(), 1);
  for (int link = 9; link <= 20; ++link) {
    EXPECT_EQ(d.getLinkSet(link)->Size(), 0u);
    // Zero capacity shows that the storage is released too, not just that the size is reset.
    EXPECT_EQ(d.getLinkSet(link)->Capacity(), 0u);
  }
  // An emptied set is still a valid list, whereas a link type outside 9 to 20 has no list and
  // gives null.
  EXPECT_EQ(d.getLinkSet(21), nullptr);
  // Selecting an emptied set gives empty ranges, never negative counts.
  EXPECT_EQ(d.selectChnGeom2Link(9), 0);
  // Taking kExtra from a size of 0 would give a negative sensor count, so the empty set needs its
  // own handling. The current index still follows size minus one, which is -1 here.
  EXPECT_EQ(d.m_rangeSns.nCount, 0);
  EXPECT_EQ(d.m_rangeTsrex.nCount, 0);
  EXPECT_EQ(d.m_nCurGeom, -1);
}

TEST(MeDeviceNI9205, DatasetNeedsASelectedLayout) {
  MessageRecorder box;
  CMeDeviceNI9205qv d;
  CMeAcqDataqv data;
  d.cleanNiGeom();
  // The refusal is checked twice, first with the sets emptied and then after
  // removePointer2ChnlGeom. Both give the same message and return 0.
  EXPECT_EQ(d.acgSns2chnl(&data, 1, 100, 0), 0);
  d.removePointer2ChnlGeom();
  EXPECT_EQ(d.acgSns2chnl(&data, 1, 100, 0), 0);
  EXPECT_EQ(textsOf(box), (std::vector<std::string>{"Initialize hardware sensors first!?",
                                                 "Initialize hardware sensors first!?"}));
  box.clear();
  d.resetChnGeom2Link();
  // With a layout in place a null dataset is also refused, but without a message box.
  EXPECT_EQ(d.acgSns2chnl(nullptr, 1, 100, 0), 0);
  EXPECT_TRUE(textsOf(box).empty());
}

TEST(MeDeviceNI9205, MonitoringDatasetFromTheSelectedLayout) {
  CMeDeviceNI9205qv d;
  d.selectChnGeom2Link(9);
  d.m_dSampleRate = 4460.0;
  CMeAcqDataqv data;
  data.getMEGRecordInfoqv()->samplesPerTrial = 250;
  // Five trials are asked for on purpose: monitoring must still set up just one, the trial it
  // overwrites again and again.
  data.getMEGRecordInfoqv()->trials = 5;
  ASSERT_EQ(d.acgSns2chnl(&data, 0, 0, 0), 1);
  EXPECT_EQ(data.recordMode, 0);
  EXPECT_EQ(data.getMEGRecordInfoqv()->sampleRate, 4460.0);
  EXPECT_EQ(data.getMEGRecordInfoqv()->orgSampleRate, 4460.0);
  ASSERT_EQ(data.getTotalTrial(), 1);
  CMeAcqTrialqv* t = data.trials[0];
  ASSERT_NE(t, nullptr);
  // The trial gets one channel per geometry of the set, extras included and in the same order, so
  // channel 31 is the last sensor, A2.
  EXPECT_EQ(t->getTotalChannel(), 32 + kExtra);
  EXPECT_EQ(t->getChannelName(0), CString("FP1"));
  EXPECT_EQ(t->getChannelName(31), CString("A2"));
}

TEST(MeDeviceNI9205, AccelerationChannelsGetTheirRangeAndUnit) {
  CMeAcqTrialqv trial;
  struct Case {
    int channelType;
    bool changed;
  };
  // Types 900 and 903 are changed and 904 is not, so the upper limit is tested on both sides.
  const Case cases[] = {{900, true}, {903, true}, {302, false}, {100, false}, {904, false}};
  for (const Case& c : cases) {
    auto* ch = new CMeAcgChannelqv;
    ch->channelType = c.channelType;
    // The channels have to stay in the order they are added, because the loop below matches
    // channel i with cases[i].
    trial._addChnl(ch, -1);
  }
  // Called on the class, without a device record; a null trial is refused with 0.
  EXPECT_EQ(CMeDeviceNI9205::initAccelChnl4Trl(nullptr), 0);
  EXPECT_EQ(CMeDeviceNI9205::initAccelChnl4Trl(&trial), 1);
  for (int i = 0; i < 5; ++i) {
    const CMeAcgChannelqv* ch = trial.getChannel(i);
    SCOPED_TRACE(cases[i].channelType);
    // Channels of other types must keep their initial zeros and an empty unit text.
    EXPECT_EQ(ch->digitalMin, cases[i].changed ? -2000.0 : 0.0);
    EXPECT_EQ(ch->digitalMax, cases[i].changed ? 1996.1 : 0.0);
    EXPECT_EQ(ch->rangeText1, CString(cases[i].changed ? "mm/s^2" : ""));
  }
}
