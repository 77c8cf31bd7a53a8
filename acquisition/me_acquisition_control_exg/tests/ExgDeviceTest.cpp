/*
 * Checks the device records for the 8- and 16-channel boards, the packet merge and the building of
 * a monitor trial, with no port or driver running. A record starts with both geometry sets filled
 * but none linked; selectChnGeom2Link picks one, and sensor counts, sample rate, latency and the
 * trial then follow that choice. Channel settings travel through OPENBCIPARAMV1, which is read
 * from and written to a geometry.
 */
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"

#include "acquisition/me_acquisition_control_exg/ExgCommandOpenBci.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/openbci_board_core/OpenBciParamV1.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// Both boards run through the same checks, so the table holds just what differs between them. The
// last column is the silence limit that the timeout test brackets.
TEST(ExgDevice, NewBoardRecords) {
  CExgDeviceBciOpenCyton cyton;
  CExgDeviceBciOpenDaisy daisy;
  const struct {
    CExgDeviceBci* device;
    unsigned type;
    double rate;
    const char* name;
    const char* typeName;
    const char* uuid;
    double timeout;
  } cases[] = {
      {&cyton, 2, 250, "OpenBCI", "openbci", "5108993a-fe1b-11e4-a322-1697f925ec7b", 60},
      {&daisy, 3, 125, "OpenBCI + Daisy", "openbci16", "23893c38-8ecd-11e5-8994-feff819cdc9f", 5},
  };
  for (const auto& c : cases) {
    CExgDeviceBci& d = *c.device;
    EXPECT_EQ(d.GetType(), c.type);
    EXPECT_EQ(d.GetBaseType(), c.type);
    EXPECT_EQ(d.m_dSampleRate, c.rate);
    EXPECT_EQ(d.GetState(), CExgDevice::stateConnected);
    EXPECT_TRUE(d.IsConnected());
    EXPECT_STREQ(d.GetHardwareName(), c.name);
    EXPECT_STREQ(d.GetTypeName(), c.typeName);
    EXPECT_STREQ(d.GetUuid(), c.uuid);
    EXPECT_EQ(d.GetTimeoutLimit(), c.timeout);
    EXPECT_EQ(d.GetName(), CString("OpenBci"));
    EXPECT_EQ(d.GetDeviceID(), unsigned(-1));
    EXPECT_EQ(d.m_nBoardWord, 2);
    EXPECT_TRUE(d.IsWireless());
    EXPECT_EQ(d.m_arrChnGeomCyton8.Size(), 20u);
    EXPECT_EQ(d.m_arrChnGeomDaisy16.Size(), 28u);
    EXPECT_EQ(d.m_pChnlGeom, nullptr) << "nothing linked before selectChnGeom2Link";
    EXPECT_EQ(d.GetNumSensors(), 0u);
    // Connect reports a change of state, not the state itself: it is false on a record that is
    // already connected and true again after Disconnect.
    EXPECT_FALSE(d.Connect()) << "already connected";
    EXPECT_TRUE(d.Disconnect());
    EXPECT_TRUE(d.Connect());
  }
  EXPECT_EQ(cyton.GetSampleRate(), 250.0);
  EXPECT_EQ(daisy.GetSampleRate(), 125.0);
  EXPECT_STREQ(CExgDeviceBciOpenCyton::GetRuleName(), "DEVICE_OpenBCI");
  EXPECT_STREQ(CExgDeviceBciOpenDaisy::GetRuleName(), "DEVICE_OpenBCIDaisy");
  // Clone hands over ownership, hence the unique_ptr. Type 3 seen through the base pointer shows
  // that the copy kept its derived class.
  std::unique_ptr<CExgDevice> clone(daisy.Clone());
  EXPECT_EQ(clone->GetType(), 3u);
  CExgCommandOpenBci a, b;
  a = b;
}

// The return value does not tell whether a set was linked: the unsupported type 7 returns 1 as
// well and leaves m_pChnlGeom null. Callers have to look at the pointer.
TEST(ExgDevice, LinkingSelectsASet) {
  CExgDeviceBciOpenCyton d;
  EXPECT_EQ(d.selectChnGeom2Link(7), 1);
  EXPECT_EQ(d.m_pChnlGeom, nullptr);
  // A Cyton record can link the 16-channel set, and its rate and system name change with it.
  EXPECT_EQ(d.selectChnGeom2Link(3), 1);
  EXPECT_EQ(d.m_pChnlGeom, &d.m_arrChnGeomDaisy16);
  EXPECT_EQ(d.m_sSystemName, CString("Ble 16 EEG System"));
  EXPECT_EQ(d.m_dSampleRate, 125.0);
  // The index of the last of the 28 entries.
  EXPECT_EQ(d.m_nCurGeom, 27);
  EXPECT_EQ(d.GetNumSensors(), 28u);
  EXPECT_TRUE(d.ShowNeuroChannels());
  // With -1 the Cyton record goes back to the 8-channel set, even though the 16-channel set was
  // linked just before.
  EXPECT_EQ(d.selectChnGeom2Link(-1), 1);
  EXPECT_EQ(d.m_pChnlGeom, &d.m_arrChnGeomCyton8);
  EXPECT_EQ(d.m_sSystemName, CString("Ble 8 EEG System"));
  EXPECT_EQ(d.m_dSampleRate, 250.0);
  // The first 14 of the 20 entries form one range, and the next range starts right behind it at
  // index 14.
  EXPECT_EQ(d.m_rangeSns.nCount, 14);
  EXPECT_EQ(d.m_rangeTsrex.nFirst, 14);
  // EEG geometries carry a settings record with link word 1.
  OPENBCIPARAMV1 p;
  ASSERT_TRUE(p.readFrom(*d.GetElectrodePosition(0)));
  EXPECT_EQ(d.GetElectrodePosition(0)->m_nLink, 1);
  EXPECT_EQ(d.GetElectrodePosition(20), nullptr);
  // A set that lost an entry is built anew to exactly 20, not appended to.
  d.m_arrChnGeomCyton8.Remove(3);
  EXPECT_EQ(d.selectChnGeom2Link(2), 1);
  EXPECT_EQ(d.m_arrChnGeomCyton8.Size(), 20u);
  d.cleanExgGeom();
  EXPECT_EQ(d.m_pChnlGeom, nullptr);
  EXPECT_EQ(d.selectChnGeom2Link(2), 1);
  EXPECT_EQ(d.GetNumSensors(), 20u);
}

// An unlinked record gives 0. After that the largest latency wins, so 0.75 beats the -3 of entry
// 1. Reusing p for the second write also shows that writeTo stores the values in the geometry:
// entry 5 keeps 0.75 after p has changed.
TEST(ExgDevice, LatencyOfTheLinkedRecords) {
  CExgDeviceBciOpenCyton d;
  EXPECT_EQ(d.FindMaxLatency(), 0.0);
  d.selectChnGeom2Link(2);
  OPENBCIPARAMV1 p;
  p.m_dLatency = 0.75;
  ASSERT_TRUE(p.writeTo(*d.GetElectrodePosition(5)));
  p.m_dLatency = -3;
  ASSERT_TRUE(p.writeTo(*d.GetElectrodePosition(1)));
  EXPECT_EQ(d.FindMaxLatency(), 0.75);
}

TEST(ExgDevice, LockBatteryWirelessAndTimeout) {
  CExgDeviceBciOpenCyton d;
  int a = 0, b = 0;
  // IsLocked is true while nobody holds the lock and false once &a has it. The lock goes by owner
  // address, so &b can neither take nor release it, and a second release by &a is refused.
  EXPECT_TRUE(d.IsLocked());
  EXPECT_TRUE(d.AcquireLock(&a));
  EXPECT_FALSE(d.AcquireLock(&b));
  EXPECT_FALSE(d.IsLocked());
  EXPECT_FALSE(d.ReleaseLock(&b));
  EXPECT_TRUE(d.ReleaseLock(&a));
  EXPECT_FALSE(d.ReleaseLock(&a));

  EXPECT_EQ(d.GetBatteryChargeLevel(), 0.0) << "power supply 2 counts as neither";
  d.SetPowerSupplyType(CExgDevice::powerBattery);
  d.SetBatteryChargeLevel(0.5);
  // A step of 0.005 is too small to be taken over, so the level read back is still 0.5.
  d.SetBatteryChargeLevel(0.505);
  EXPECT_EQ(d.GetBatteryChargeLevel(), 0.5);
  EXPECT_FALSE(d.IsBatteryCritical());
  d.SetBatteryChargeLevel(0.25);
  EXPECT_TRUE(d.IsBatteryCritical());
  // On mains the stored 0.25 no longer counts: the level reads as full and is not critical.
  d.SetPowerSupplyType(CExgDevice::powerMains);
  EXPECT_EQ(d.GetBatteryChargeLevel(), 1.0);
  EXPECT_FALSE(d.IsBatteryCritical());

  EXPECT_EQ(d.GetWirelessSignalQuality(), 0.0);
  d.SetWirelessSignalQuality(0.8);
  EXPECT_EQ(d.GetWirelessSignalQuality(), 0.8);
  d.Reset();
  EXPECT_FALSE(d.HasWirelessIndicator());
  EXPECT_FALSE(d.HasBatteryIndicator());
  EXPECT_EQ(d.GetWirelessSignalQuality(), 0.0);

  CExgDeviceBciOpenDaisy daisy;
  // The times lie one second either side of each limit: 59 and 61 around 60, 4 and 6 around 5.
  // Passing the limit also ends the connected state.
  const struct {
    CExgDevice* device;
    double quiet, over;
  } cases[] = {{&d, 59.0, 61.0}, {&daisy, 4.0, 6.0}};
  for (const auto& c : cases) {
    c.device->KeepAlive();
    c.device->Update(CDadodavozTime(0.0), CDadodavozTime(c.quiet));
    EXPECT_FALSE(c.device->IsTimeoutReached());
    c.device->KeepAlive();
    c.device->Update(CDadodavozTime(0.0), CDadodavozTime(c.over));
    EXPECT_TRUE(c.device->IsTimeoutReached());
    EXPECT_FALSE(c.device->IsConnected());
  }
}

// The device keeps the address of the config rather than a copy. With the two reserved fields
// still unset, Configure stores the pointer but takes over neither name nor id; once both are 1,
// the section becomes the name and 42 the id.
TEST(ExgDevice, ConfigureIdAndPath) {
  CExgDeviceBciOpenCyton d;
  CHdwrConfigqv config;
  config.m_sSection = CString("MeAcqDriverOpenBciConfigSection");
  config.m_nHardwareUid = 42;
  d.Configure(&config);
  EXPECT_EQ(d.GetConfig(), &config);
  EXPECT_EQ(d.GetName(), CString("OpenBci")) << "not found and connected: name and id stay";
  EXPECT_FALSE(d.IsConfigured());
  EXPECT_FALSE(d.IsEnabled()) << "enabled needs a device driver";
  // Any non-null pointer will do as a driver for this check.
  int driver = 0;
  d.m_pDeviceDriver = &driver;
  EXPECT_TRUE(d.IsEnabled());
  config.m_nReserved2 = 1;
  config.m_nReserved3 = 1;
  d.Configure(&config);
  EXPECT_TRUE(d.IsConfigured());
  EXPECT_EQ(d.GetName(), CString("MeAcqDriverOpenBciConfigSection"));
  EXPECT_EQ(d.GetDeviceID(), 42u);
  d.SetDeviceId(5);
  EXPECT_EQ(d.m_sDevicePath, CString("/openbci/5/*"));
  EXPECT_EQ(d.GetDeviceID(), 5u);
}

// The geometries are shared, but m_pChnlGeom and the range's list must be aimed at the copy's own
// members. Copied as they are, they would dangle once the original is reset.
TEST(ExgDevice, CopiesShareGeometriesAndPointIntoTheirOwnSets) {
  auto original = std::make_unique<CExgDeviceBciOpenDaisy>();
  original->selectChnGeom2Link(3);
  CExgDeviceBciOpenDaisy copy(*original);
  EXPECT_EQ(copy.m_arrChnGeomDaisy16[0], original->m_arrChnGeomDaisy16[0]) << "same geometry pointers";
  EXPECT_EQ(copy.m_pChnlGeom, &copy.m_arrChnGeomDaisy16);
  EXPECT_EQ(copy.m_rangeSns.pList, &copy.m_arrChnGeomDaisy16);
  original.reset();
  // The geometries outlive the record they were built in while a copy holds them.
  OPENBCIPARAMV1 p;
  ASSERT_TRUE(p.readFrom(*copy.GetElectrodePosition(15)));
  EXPECT_EQ(copy.GetElectrodePosition(15)->getGeom2ChnlName(), CString("O2"));
  CExgDeviceBciOpenDaisy assigned;
  assigned = copy;
  EXPECT_EQ(assigned.m_pChnlGeom, &assigned.m_arrChnGeomDaisy16);
}

// With channel offset 8 the eight values land in 8 to 15, and the -1 marks prove that 0 to 7 are
// left alone.
TEST(DataPacketADS1299, MergesTwoHalvesByOffset) {
  CDataPacketADS1299 half, target;
  EXPECT_EQ(target.m_nValueCount, 0);
  half.m_nPacketNumber = 9;
  half.m_nValueCount = 8;
  half.m_nAuxCount = 3;
  for (int i = 0; i < 8; ++i) {
    half.m_nValues[i] = 100 + i;
    half.m_rawValues[i][2] = uint8_t(i);
  }
  for (int j = 0; j < 3; ++j) half.m_nAuxValues[j] = -j;
  for (int i = 0; i < 8; ++i) target.m_nValues[i] = -1;
  EXPECT_EQ(half.copyTo(target, 8, 0), 1);
  EXPECT_EQ(target.m_nPacketNumber, 9u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(target.m_nValues[i], -1);
    EXPECT_EQ(target.m_nValues[8 + i], 100 + i);
    EXPECT_EQ(target.m_rawValues[8 + i][2], i);
  }
  EXPECT_EQ(target.m_nValueCount, 0) << "counts of the target stay";
  // Offsets that would run past the record copy nothing.
  const struct {
    // Eight values from 9 would end at 17, beyond the 16 there are, and three aux values from 1
    // would need a fourth place. Negative offsets are refused too.
    int channelOffset, auxOffset;
  } refused[] = {{9, 0}, {0, 1}, {-1, 0}, {0, -2}};
  for (const auto& r : refused) {
    CDataPacketADS1299 t;
    EXPECT_EQ(half.copyValuesAndAuxTo(t, r.channelOffset, r.auxOffset), 0);
    // Had offset 9 been accepted, value 6 of the half, 106, would have landed in this last place.
    EXPECT_EQ(t.m_nValues[15], 0);
  }
}

// A missing set brings a message and 0, and a null data pointer also gives 0. The recorder is
// scoped to the first call, the one whose message is checked.
TEST(ExgDevice, BuildsTheMonitorTrialFromTheLinkedSet) {
  CMeAcqDataqv data;
  CExgDeviceBciOpenCyton d;
  {
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d.acgSns2chnl(&data, 1, 500, 0), 0);
    EXPECT_EQ(boxes.last(), CString("Initialize hardware sensors first!?"));
  }
  d.selectChnGeom2Link(2);
  EXPECT_EQ(d.acgSns2chnl(nullptr, 1, 500, 0), 0);
  ASSERT_EQ(d.acgSns2chnl(&data, 1, 500, 0), 1);
  // The rate comes from the linked set, not from the 500 passed in.
  EXPECT_EQ(data.getMEGRecordInfoqv()->sampleRate, 250.0);
  EXPECT_EQ(data.getMEGRecordInfoqv()->orgSampleRate, 250.0);
  CMeAcqTrialqv* trial = data.getTrialRecord(-1, 1);
  ASSERT_NE(trial, nullptr);
  int accel = 0;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMeAcgChannelqv* ch = trial->getChannel(c);
    if (!ch || !ch->isAcceleratChnl()) continue;
    ++accel;
    EXPECT_EQ(ch->digitalMin, -2000.0);
    EXPECT_EQ(ch->digitalMax, 1996.1);
    EXPECT_EQ(ch->rangeText1, CString("mm/s^2"));
  }
  // Without this count the loop above would pass even if the trial had no acceleration channel at
  // all.
  EXPECT_EQ(accel, 3);
}
