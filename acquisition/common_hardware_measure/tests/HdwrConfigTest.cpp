/*
 * Checks how CHdwrConfigqv judges driver and hardware pairs, how it copies, and how manageInitInfo
 * moves its values to and from the application's profile. An argument of 1 stores and gives 2, an
 * argument of 0 loads and gives 1, and either gives 0 when nothing can be done. Both directions
 * need a section name in the object and a live CWinApp, so one profile test builds an application
 * and the other insists that there is none.
 */
#include "acquisition/common_hardware_measure/HdwrConfig.h"

#include "afxui/WinApp.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(HdwrConfig, NewConfigurationIsInvalidAndInitResetsIt) {
  CHdwrConfigqv c;
  EXPECT_EQ(c.isDriverValide(), 0);
  EXPECT_EQ(c.isDeviceValide(), 0);
  EXPECT_EQ(c.isDriverDeviceValide(), 0);
  c.m_sSection = "S";
  c.m_nDriverType = 3;
  c.m_nHardwareUid = 9;
  c.m_nReserved1 = 7;
  EXPECT_EQ(c.init(), 1);
  EXPECT_TRUE(c.m_sSection.IsEmpty());
  EXPECT_EQ(c.m_nDriverType, -1);
  EXPECT_EQ(c.m_nHardwareUid, 0);
  EXPECT_EQ(c.m_nReserved1, 1);
}

TEST(HdwrConfig, ValidDriverAndHardwareCombinations) {
  struct Case {
    int driver, hardware, valid;
  } cases[] = {
      {0, 0, 1},  {0, 1, 1},  {0, 2, 0},  {1, 2, 1}, {1, 3, 1},  {1, 4, 0}, {4, 8, 1},  {4, 9, 0},
      {2, 4, 1},  {2, 5, 1},  {2, 2, 0},  {5, 9, 0}, {5, 10, 0}, {3, 6, 0}, {6, 21, 0}, {7, 33, 0},
      {8, 0, 0},  {-1, 0, 0}, {0, 33, 0}, {0, -1, 0},
  };
  // The pair is judged as a whole: driver 5 with hardware 9 is refused here, although the profile
  // test below stores those same two types, each being acceptable by itself.
  for (const Case& c : cases) {
    CHdwrConfigqv config;
    config.m_nDriverType = c.driver;
    config.m_nHardwareType = c.hardware;
    EXPECT_EQ(config.isDriverDeviceValide(), c.valid) << c.driver << "/" << c.hardware;
  }
  CHdwrConfigqv v;
  v.m_nDriverUid = 12;
  v.m_sDriverName = "x";
  // The uid is set beforehand to show that virtualDevice keeps it while it clears the driver name
  // and leaves a valid pair.
  EXPECT_EQ(v.virtualDevice(), 1);
  EXPECT_EQ(v.isDriverDeviceValide(), 1);
  EXPECT_EQ(v.m_nDriverUid, 12);
  EXPECT_TRUE(v.m_sDriverName.IsEmpty());
}

TEST(HdwrConfig, CopyKeepsEveryField) {
  CHdwrConfigqv a;
  a.m_sSection = "Sec";
  a.m_sDriverName = "Drv";
  a.m_nDriverType = 5;
  a.m_nDriverUid = 6;
  a.m_sHardwareName = "Hw";
  a.m_nHardwareType = 12;
  a.m_nHardwareUid = 13;
  std::memcpy(a.m_szDeviceId, "cDAQ1Mod1", 10);
  // Index 64 is the last of the 65 bytes compared below, so a copy that stopped at the terminator
  // after "cDAQ1Mod1" would fail.
  a.m_szDeviceId[64] = 'z';
  a.m_nReserved3 = 4;
  CHdwrConfigqv b(a);
  CHdwrConfigqv c;
  c = a;
  for (const CHdwrConfigqv* x : {&b, &c}) {
    EXPECT_EQ(x->m_sSection, CString("Sec"));
    EXPECT_EQ(x->m_sDriverName, CString("Drv"));
    EXPECT_EQ(x->m_nDriverType, 5);
    EXPECT_EQ(x->m_nDriverUid, 6);
    EXPECT_EQ(x->m_sHardwareName, CString("Hw"));
    EXPECT_EQ(x->m_nHardwareType, 12);
    EXPECT_EQ(x->m_nHardwareUid, 13);
    EXPECT_EQ(std::memcmp(x->m_szDeviceId, a.m_szDeviceId, 65), 0);
    EXPECT_EQ(x->m_nReserved3, 4);
  }
}

TEST(HdwrConfigProfile, StoreWritesOnlyValidValuesAndLoadReadsDefaults) {
  CWinApp app(u"HdwrConfigTest");
  CHdwrConfigqv c;
  EXPECT_EQ(c.manageInitInfo(1), 0);  // no section: nothing happens
  EXPECT_EQ(c.manageInitInfo(0), 0);
  EXPECT_EQ(c.m_nDriverType, -1);

  c.m_sSection = "MeAcqDriverNI9205DAQ9171ConfigSection";
  c.m_sDriverName = "NI";
  c.m_nDriverType = 5;
  c.m_nDriverUid = 51;
  c.m_sHardwareName = "cDAQ";
  c.m_nHardwareType = 9;
  c.m_nHardwareUid = 91;
  EXPECT_EQ(c.manageInitInfo(1), 2);
  // Invalid types are not written: the stored ones stay.
  CHdwrConfigqv d;
  d.m_sSection = c.m_sSection;
  d.m_nDriverType = -1;
  // Uids 99 and 98 are dropped along with their invalid types, as the later load still finds 51
  // and 91.
  d.m_nDriverUid = 99;
  d.m_nHardwareType = 40;
  d.m_nHardwareUid = 98;
  EXPECT_EQ(d.manageInitInfo(1), 2);
  CHdwrConfigqv e;
  e.m_sSection = c.m_sSection;
  EXPECT_EQ(e.manageInitInfo(0), 1);
  EXPECT_EQ(e.m_sDriverName, CString("NI"));
  EXPECT_EQ(e.m_nDriverType, 5);
  EXPECT_EQ(e.m_nDriverUid, 51);
  EXPECT_EQ(e.m_sHardwareName, CString("cDAQ"));
  EXPECT_EQ(e.m_nHardwareType, 9);
  EXPECT_EQ(e.m_nHardwareUid, 91);

  CHdwrConfigqv empty;
  empty.m_sSection = "NothingStoredHere";
  // Stale values go in first, to show that loading an absent entry overwrites them with defaults.
  empty.m_nDriverType = 3;
  empty.m_sHardwareName = "old";
  EXPECT_EQ(empty.manageInitInfo(0), 1);
  EXPECT_EQ(empty.m_nDriverType, -1);
  EXPECT_EQ(empty.m_nHardwareType, -1);
  EXPECT_EQ(empty.m_nDriverUid, 0);
  EXPECT_EQ(empty.m_nHardwareUid, 0);
  EXPECT_TRUE(empty.m_sHardwareName.IsEmpty());
  EXPECT_TRUE(empty.m_sDriverName.IsEmpty());
}

TEST(HdwrConfigProfile, WithoutAnApplicationObjectItSaysSo) {
  ASSERT_EQ(AfxGetApp(), nullptr);
  testsupport::MessageBoxRecorder boxes;
  CHdwrConfigqv c;
  c.m_sSection = "S";
  EXPECT_EQ(c.manageInitInfo(0), 0);
  EXPECT_EQ(boxes.last(), CString("Get App error!?"));
}

}  // namespace
