/*
 * Checks the hardware record: its extra channels, the index rules of its geometry list, the stored
 * form of that list, the manager dialogs and its conduct when memory is refused. The small device
 * class owns one layout, and the record points to it after a link has been selected. Archive tests
 * go through memory files and compare with fixed bytes, then damage those bytes to see that
 * loading refuses them. Geometries are raw pointers, so whoever holds a list or an entry taken out
 * of one has to free it. The extra channels differ in this: copies of a record share them.
 */
#include "acquisition/common_hardware_measure/HardWareInfo.h"

#include "acquisition/common_hardware_measure/DlgHdwrChnlGeomManager.h"
#include "afx/Archive.h"
#include "afx/File.h"

#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "data/HardWareInfoFixture.inc"

namespace {

// Null entries are skipped because the archive tests put one in their lists on purpose. The block
// is an array and needs delete[]; clean runs before the geometry itself is deleted, and Free then
// drops the list's own storage.
void freeList(ACQ_CHNL_GEOM_LIST& list) {
  for (uint32_t i = 0; i < list.Size(); ++i) {
    if (!list[i]) continue;
    delete[] list[i]->m_pBlock;
    list[i]->clean();
    delete list[i];
  }
  list.Free();
}

// A device with one layout: "MEG1", "EEG1" and the six extra channels.
class TestDevice : public CHardWareInfoqv {
 public:
  // The layout ends up with 2 + 6 = 8 entries. The ids 10 and 11 differ from the indexes 0 and 1,
  // so a mix-up of id and index shows in the tests.
  TestDevice() {
    m_layout.Add(makeChnGeom(CString("MEG1"), 1, 0));
    m_layout.Add(makeChnGeom(CString("EEG1"), 2, 0));
    m_layout[0]->m_nChnlId = 10;
    m_layout[1]->m_nChnlId = 11;
    addTsrx2chnGem(m_layout);
  }
  // Copies the base part and leaves m_layout empty. Copying the pointers as well would make both
  // destructors free the same geometries.
  TestDevice(const TestDevice& other) : CHardWareInfoqv(other) {}
  ~TestDevice() override { freeList(m_layout); }
  // The link is ignored because there is one layout. Until this is called the record has no
  // current list, which is why tests call it before using the list or the manager.
  int selectChnGeom2Link(DEVICE_LINK_TYPE) override {
    m_pChnlGeom = &m_layout;
    return static_cast<int>(m_layout.Size());
  }
  ACQ_CHNL_GEOM_LIST m_layout;
};

std::vector<BYTE> fixtureBytes() { return std::vector<BYTE>(std::begin(kHardWareInfoList), std::end(kHardWareInfoList)); }

int loadFrom(const std::vector<BYTE>& bytes, ACQ_CHNL_GEOM_LIST& list) {
  CMemFile file(bytes);
  CArchive ar(&file, CArchive::load);
  return CHardWareInfo09File::serializeChnlGeom(ar, list);
}

std::vector<BYTE> storeOf(ACQ_CHNL_GEOM_LIST& list) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(CHardWareInfo09File::serializeChnlGeom(ar, list), 1);
    // Closing the archive flushes what it still buffers; without that the bytes taken from the
    // file could lack their end.
    ar.Close();
  }
  return file.GetData();
}

TEST(HardWareInfo, NewRecordHasSixHiddenExtraChannels) {
  TestDevice d;
  const char* names[] = {"Timer", "StimTrig", "Response", "Future Use1", "Future Use2", "Future Use3"};
  ASSERT_EQ(d.m_arrTsrex.Size(), 6u);
  for (uint32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(names[i]);
    CAcqChnlGeomqv* g = d.m_arrTsrex[i];
    EXPECT_EQ(g->getGeom2ChnlName(), CString(names[i]));
    EXPECT_EQ(g->m_nUsed, 0);
    EXPECT_EQ(g->m_nGeomType, i == 1 ? 3 : 4);
  }
  EXPECT_EQ(d.m_arrTsrex[1]->sensorAs<CStimTrigqv>()->channelType, 602);
  // First and last are both inclusive, so 0 to 5 makes six entries, and the range points to the
  // record's own array.
  EXPECT_EQ(d.m_rangeTsrex.nFirst, 0);
  EXPECT_EQ(d.m_rangeTsrex.nLast, 5);
  EXPECT_EQ(d.m_rangeTsrex.nCount, 6);
  EXPECT_EQ(d.m_rangeTsrex.pList, &d.m_arrTsrex);
  EXPECT_EQ(d.m_nHardwareUid, -1);
  EXPECT_EQ(d.m_dSampleRate, 300.0);
  // A layout takes deep copies: its extra geometries are not the record's own.
  EXPECT_NE(d.m_layout[2], d.m_arrTsrex[0]);
  // The layout has two geometries of its own in front, so its entry 3 corresponds to extra channel
  // 1, the trigger. The sensor is a copy too, not just the geometry around it.
  EXPECT_NE(d.m_layout[3]->m_pSensor, d.m_arrTsrex[1]->m_pSensor);
  EXPECT_EQ(d.m_layout[3]->getGeom2ChnlName(), CString("StimTrig"));
}

TEST(HardWareInfo, CopiesShareTheExtraGeometriesAndOutliveTheOriginal) {
  auto* original = new TestDevice;
  TestDevice copy(*original);
  EXPECT_EQ(copy.m_arrTsrex[0], original->m_arrTsrex[0]);
  // The geometries are shared, but the range must point to the copy's own array; the original's
  // array is gone after the delete below.
  EXPECT_EQ(copy.m_rangeTsrex.pList, &copy.m_arrTsrex);
  EXPECT_EQ(copy.m_pDlgSnsManager, nullptr);
  delete original;
  // The copy still holds them (freed with the last holder; sanitizer builds check both ways).
  EXPECT_EQ(copy.m_arrTsrex[5]->getGeom2ChnlName(), CString("Future Use3"));
}

TEST(HardWareInfo, IndexRulesOfTheListOperations) {
  TestDevice d;
  // No list has been selected yet, and this is reported as -1, null or 0 depending on the call.
  EXPECT_EQ(d.checkHardwareGeom(), -1);
  EXPECT_EQ(d.getChnlGeom(0), nullptr);
  EXPECT_EQ(d.deleteChnlGeom(0), 0);
  EXPECT_EQ(d.getSelectChnlGeom(10), nullptr);
  d.selectChnGeom2Link(-1);
  const uint32_t n = d.m_layout.Size();
  EXPECT_EQ(d.checkHardwareGeom(), 8);  // every geometry carries a sensor object
  // Negative indexes give the current geometry, which is the first one here, and those past the
  // end give the last. With n = 8 both 8 and 1000 lead to entry 7.
  struct Case {
    int index;
    uint32_t expected;
  } cases[] = {{-1, 0}, {-5, 0}, {1, 1}, {static_cast<int>(n) - 1, n - 1}, {static_cast<int>(n), n - 1}, {1000, n - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(d.getChnlGeom(c.index), d.m_layout[c.expected]);
  }
  // This search goes by channel id. Index 7 exists but no geometry has id 7, so the result is null
  // and the selection is cleared to -1; id 11 then finds entry 1.
  EXPECT_EQ(d.getSelectChnlGeom(7), nullptr);
  EXPECT_EQ(d.m_nCurGeom, -1);
  EXPECT_EQ(d.getSelectChnlGeom(11), d.m_layout[1]);
  EXPECT_EQ(d.m_nCurGeom, 1);
  // The same -1 that gave entry 0 before now gives entry 1, because the search has made that one
  // current.
  EXPECT_EQ(d.getChnlGeom(-1), d.m_layout[1]);
  // Deleting takes the entry out of the list only; the geometry itself stays for its owner.
  CAcqChnlGeomqv* last = d.m_layout[n - 1];
  // The index 8 + 3 = 11 is brought back to the last entry, and the return value is the number
  // left, 7.
  EXPECT_EQ(d.deleteChnlGeom(static_cast<int>(n) + 3), static_cast<int>(n) - 1);
  // The entry is no longer in the layout, so the device's destructor will not reach it and it has
  // to be freed here.
  last->clean();
  delete last;
  // Lets go of the list without freeing it; the layout still belongs to the device.
  EXPECT_EQ(d.removePointer2ChnlGeom(), 1);
  EXPECT_EQ(d.m_pChnlGeom, nullptr);
  EXPECT_EQ(d.m_nCurGeom, -1);
}

TEST(HardWareInfo, CheckDeviceTypeLimits) {
  TestDevice d;
  // Types 0 to 32 are accepted, both ends included. The value -1 asks about the record's own link
  // type instead, so it is refused with 40 and accepted with 8, while -2 is simply out of range.
  struct Case {
    int type, expected;
  } cases[] = {{0, 1}, {32, 1}, {33, 0}, {-2, 0}, {1000, 0}};
  for (const Case& c : cases) EXPECT_EQ(d.checkDeviceType(c.type), c.expected) << c.type;
  d.m_nLinkType = 40;
  EXPECT_EQ(d.checkDeviceType(-1), 0);
  d.m_nLinkType = 8;
  EXPECT_EQ(d.checkDeviceType(-1), 1);
}

TEST(HardWareInfo, MakeChnGeomGivesTheKindsSensorWithBothNames) {
  TestDevice d;
  CAcqChnlGeomqv* fz = d.makeChnGeom(CString("Fz"), 2, 0);
  ASSERT_NE(fz, nullptr);
  ASSERT_NE(fz->sensorAs<CEEGelectrodeqv>(), nullptr);
  EXPECT_EQ(fz->sensorAs<CEEGelectrodeqv>()->electrodeName, CString("Fz"));
  EXPECT_EQ(fz->sensorAs<CEEGelectrodeqv>()->givenName, CString("Fz"));
  fz->clean();
  delete fz;
  // Kinds 1 to 6 get a sensor, with 2 covered above. Other kinds still give a geometry with the
  // kind as passed, but its sensor is null, so callers must check before using it.
  struct Case {
    int kind;
    bool hasSensor;
  } cases[] = {{1, true}, {3, true}, {4, true}, {5, true}, {6, true}, {0, false}, {7, false}, {9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CAcqChnlGeomqv* g = d.makeChnGeom(CString("X1"), c.kind, 0);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_nGeomType, c.kind);
    EXPECT_EQ(g->m_pSensor != nullptr, c.hasSensor);
    if (c.kind == 6) {
      EXPECT_EQ(g->sensorAs<CSensorAnalogqv>()->sensorName, CString("X1"));
    } else if (c.hasSensor) {
      EXPECT_EQ(g->getGeom2ChnlName(), CString("X1"));
    }
    g->clean();
    delete g;
  }
}

TEST(HardWareInfoArchive, StoresTheGoldenBytes) {
  TestDevice d;
  ACQ_CHNL_GEOM_LIST list;
  // An empty entry is stored as well, so the bytes cover both values of the entry's present flag.
  list.Add(nullptr);
  CAcqChnlGeomqv* timer = d.makeChnGeom(CString("Timer"), 4, 0);
  timer->m_nUsed = 0;
  list.Add(timer);
  CAcqChnlGeomqv* acc = d.makeChnGeom(CString("AccUp"), 5, 0);  // its sensor is never stored
  acc->m_nState = 2;
  acc->m_nChnlFlag = 3;
  acc->m_nBad = 1;
  acc->m_dGain = 2.5;
  acc->m_nLink = 7;
  list.Add(acc);
  CAcqChnlGeomqv* analog = d.makeChnGeom(CString("An1"), 6, 0);
  analog->m_dGain = -0.5;
  analog->m_nLink = 3;
  analog->m_nBlockSize = 3;
  // Made with new[] to match the delete[] in freeList.
  analog->m_pBlock = new unsigned char[3]{0xA1, 0xB2, 0xC3};
  list.Add(analog);
  // The comparison is byte for byte, so a change to the order or width of a stored field fails
  // here.
  EXPECT_EQ(storeOf(list), fixtureBytes());
  freeList(list);
}

TEST(HardWareInfoArchive, LoadsEveryFieldAndStoresTheSameBytesAgain) {
  testsupport::MessageBoxRecorder boxes;
  ACQ_CHNL_GEOM_LIST list;
  ASSERT_EQ(loadFrom(fixtureBytes(), list), 1);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(list.Size(), 3u);  // the empty entry is not kept
  CAcqChnlGeomqv* timer = list[0];
  EXPECT_EQ(timer->m_nGeomType, 4);
  EXPECT_EQ(timer->m_nUsed, 0);
  EXPECT_EQ(timer->m_nLink, -1);
  ASSERT_NE(timer->sensorAs<CMisceSnsrqv>(), nullptr);
  EXPECT_EQ(timer->getGeom2ChnlName(), CString("Timer"));
  CAcqChnlGeomqv* acc = list[1];
  EXPECT_EQ(acc->m_nState, 2);
  EXPECT_EQ(acc->m_nGeomType, 5);
  EXPECT_EQ(acc->m_nChnlFlag, 3);
  EXPECT_EQ(acc->m_nBad, 1);
  EXPECT_EQ(acc->m_nUsed, 1);
  EXPECT_EQ(acc->m_dGain, 2.5);
  EXPECT_EQ(acc->m_nLink, 7);
  // The accelerometer's sensor is not part of the stored form, so its geometry comes back with its
  // values but without a sensor.
  EXPECT_EQ(acc->m_pSensor, nullptr);
  CAcqChnlGeomqv* analog = list[2];
  EXPECT_EQ(analog->m_nGeomType, 6);
  EXPECT_EQ(analog->m_dGain, -0.5);
  ASSERT_EQ(analog->m_nBlockSize, 3);
  ASSERT_NE(analog->m_pBlock, nullptr);
  EXPECT_EQ(analog->m_pBlock[0], 0xA1);
  EXPECT_EQ(analog->m_pBlock[2], 0xC3);
  // Without the empty entry the stored count is 3, so compare the rest after re-inserting it.
  list.Add(nullptr);
  // The null added at index 3 makes room, and the move shifts entries 0 to 2 up to 1 to 3. Entry 0
  // then still holds the same pointer as entry 1, so it is set to null; otherwise that geometry
  // would be stored twice and freed twice.
  list.Move(1, 0, 3);
  list[0] = nullptr;
  EXPECT_EQ(storeOf(list), fixtureBytes());
  freeList(list);
}

TEST(HardWareInfoArchive, MagneticGeometryKeepsItsSensorAcrossARoundTrip) {
  TestDevice d;
  ACQ_CHNL_GEOM_LIST list;
  list.Add(nullptr);
  list.Add(d.makeChnGeom(CString("MLF3"), 1, 0));
  list.Add(d.makeChnGeom(CString("AccFwd"), 5, 0));
  std::vector<BYTE> bytes = storeOf(list);
  ACQ_CHNL_GEOM_LIST loaded;
  ASSERT_EQ(loadFrom(bytes, loaded), 1);
  // The leading null is dropped on loading, so three stored entries give two and the magnetic
  // geometry is found at index 0.
  ASSERT_EQ(loaded.Size(), 2u);
  ASSERT_NE(loaded[0]->sensorAs<CMEGSensorqv>(), nullptr);
  EXPECT_EQ(loaded[0]->getGeom2ChnlName(), CString("MLF3"));
  EXPECT_EQ(loaded[1]->m_nGeomType, 5);
  EXPECT_EQ(loaded[1]->m_pSensor, nullptr);
  freeList(list);
  freeList(loaded);
}

TEST(HardWareInfoArchive, WrongTagOrVersionIsRefusedWithItsMessage) {
  // Offset 4 lies in the tag and 4 + 48 = 52 is the first byte of the version behind it. One
  // changed byte is enough for a refusal, and the message tells which check failed.
  struct Case {
    size_t offset;
    BYTE value;
    const char* message;
  } cases[] = {
      {4, 'X', "The opened file is not EEG electrodes file or corrupted!"},
      {4 + 48, 0x00, "Wrong ACQ Protocol file format!!?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    testsupport::MessageBoxRecorder boxes;
    std::vector<BYTE> bytes = fixtureBytes();
    bytes[c.offset] = c.value;
    ACQ_CHNL_GEOM_LIST list;
    EXPECT_EQ(loadFrom(bytes, list), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(list.Size(), 0u);
  }
}

TEST(HardWareInfoArchive, EveryTruncationFailsWithoutCrash) {
  const std::vector<BYTE> full = fixtureBytes();
  // Cuts the data at each length from 0 to one byte short of the whole, so the end falls once
  // inside or before each field.
  for (size_t len = 0; len < full.size(); ++len) {
    SCOPED_TRACE(len);
    testsupport::MessageBoxRecorder boxes;
    ACQ_CHNL_GEOM_LIST list;
    EXPECT_EQ(loadFrom(std::vector<BYTE>(full.begin(), full.begin() + static_cast<long>(len)), list), 0);
    EXPECT_GE(boxes.count(), 1u);
    // Entries completed before the cut may remain in the list after a failed load, so the caller
    // still has to free them.
    EXPECT_LE(list.Size(), 3u);
    freeList(list);
  }
}

TEST(HardWareInfoArchive, CountsAndBlockSizesBeyondTheDataAreRefused) {
  const std::vector<BYTE> full = fixtureBytes();
  const size_t countAt = 4 + 48 + 4;  // after the tag and the version
  // The last entry (analog, three-byte block): present flag, five int32, gain, link, block
  // size, block flag, block, sensor flag.
  const size_t analogAt = full.size() - (4 + 5 * 4 + 8 + 4 + 4 + 4 + 3 + 4);
  // The size lies 4 + 20 + 8 + 4 = 36 bytes into the entry, behind the present flag, the five
  // integers, the gain and the link.
  const size_t blockSizeAt = analogAt + 4 + 5 * 4 + 8 + 4;
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
  } cases[] = {
      {"huge count", countAt, 0x7fffffff}, {"negative count", countAt, -1},
      {"huge block", blockSizeAt, 0x7ffffff0}, {"negative block", blockSizeAt, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    std::vector<BYTE> bytes = full;
    // The value is copied bytewise because the offset need not be aligned for an int32. It
    // replaces one field and leaves the length of the data as it was.
    std::memcpy(bytes.data() + c.offset, &c.value, 4);
    ACQ_CHNL_GEOM_LIST list;
    EXPECT_EQ(loadFrom(bytes, list), 0);
    EXPECT_EQ(boxes.last(), CString("The opened file is not EEG electrodes file or corrupted!"));
    freeList(list);
  }
  // A block flag of 1 with size 0 is an empty block: allocated, nothing read, the entry goes on.
  std::vector<BYTE> empty = full;
  const int32_t zero = 0;
  std::memcpy(empty.data() + blockSizeAt, &zero, 4);
  // The offset plus 8 passes the size and the block flag. Removing the three bytes of the block
  // there lets the sensor flag follow directly, as a size of 0 demands.
  empty.erase(empty.begin() + static_cast<std::ptrdiff_t>(blockSizeAt + 8),
              empty.begin() + static_cast<std::ptrdiff_t>(blockSizeAt + 8 + 3));
  testsupport::MessageBoxRecorder boxes;
  ACQ_CHNL_GEOM_LIST list;
  ASSERT_EQ(loadFrom(empty, list), 1);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_GT(list.Size(), 0u);
  const CAcqChnlGeomqv* last = list[list.Size() - 1];
  ASSERT_NE(last, nullptr);
  EXPECT_NE(last->m_pBlock, nullptr);
  EXPECT_EQ(last->m_nBlockSize, 0);
  freeList(list);
}

}  // namespace

namespace {

// The manager's template comes with the manager dialog itself; until it is registered the
// dialog tests have nothing to open.
bool managerTemplateRegistered() {
  for (const auto& entry : afxui::registeredDialogTemplates())
    if (entry.second->id == CDlgHdwrChnlGeomManager::IDD) return true;
  return false;
}

// A macro, because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave the helper and the test would carry on.
#define REQUIRE_MANAGER_TEMPLATE() \
  if (!managerTemplateRegistered()) GTEST_SKIP() << "the manager dialog's template is not registered"

TEST(HardWareInfoDialogs, ModalManagerGivesOneForOkAndZeroOtherwise) {
  REQUIRE_MANAGER_TEMPLATE();
  TestDevice d;
  d.selectChnGeom2Link(-1);
  // "Exit" is the OK button; Escape cancels.
  for (bool exit : {true, false}) {
    SCOPED_TRACE(exit);
    // The script must be in place before setup, which blocks until the manager closes.
    testsupport::DialogScript script;
    script.then([exit](CDialog& dlg) {
      if (exit)
        testsupport::clickButton(dlg, IDOK);
      else
        testsupport::pressKey(dlg, 0, VK_ESCAPE);
    });
    EXPECT_EQ(d.setup(nullptr, nullptr), exit ? 1 : 0);
    // One run with nothing unfinished shows that setup opened a single dialog and that the step
    // closed it.
    EXPECT_EQ(script.runs(), 1);
    EXPECT_EQ(script.unfinished(), 0);
  }
}

TEST(HardWareInfoDialogs, ModelessManagerIsMadeOnceAndKeptUntilTheRecordGoes) {
  REQUIRE_MANAGER_TEMPLATE();
  auto d = std::make_unique<TestDevice>();
  d->selectChnGeom2Link(-1);
  ASSERT_EQ(d->showDlgSnsManager(nullptr, nullptr), 1);
  CDlgHdwrChnlGeomManager* first = d->m_pDlgSnsManager;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  // Hidden rather than destroyed: the next call must find the existing dialog, return it to view
  // and not make a second one.
  first->ShowWindow(SW_HIDE);
  ASSERT_EQ(d->showDlgSnsManager(nullptr, nullptr), 1);
  EXPECT_EQ(d->m_pDlgSnsManager, first);
  EXPECT_TRUE(first->IsWindowVisible());
  // A copy starts without a dialog; destroying the record closes its own (sanitizers check).
  TestDevice copy(*d);
  EXPECT_EQ(copy.m_pDlgSnsManager, nullptr);
  d.reset();
}

TEST(HardWareInfoDialogs, DigitiserPointerIsKeptForTheProcess) {
  // Any address will do, since the pointer is just kept and handed back here. It is unset at the
  // end because it outlives this local variable.
  int facade = 0;
  EXPECT_EQ(CHardWareInfoqv::setDigitizer(&facade), 1);
  EXPECT_EQ(CHardWareInfoqv::getDigitizer(), &facade);
  CHardWareInfoqv::setDigitizer(nullptr);
}

}  // namespace

namespace {

// Each allocation of the operation refused in turn: the result says so and nothing is left
// half made (sanitizer builds see any leak).
TEST(HardWareInfoMemory, RefusedAllocationsGiveFailureAndLeaveNothingHalfMade) {
  TestDevice d;
  // One more allocation succeeds in each round before the refusal. The round in which none is
  // refused shows that the whole operation has been covered, and it ends the loop.
  for (int skip = 0;; ++skip) {
    SCOPED_TRACE(skip);
    allocfail::FailNothrowAllocation fail(skip);
    CAcqChnlGeomqv* g = d.makeChnGeom(CString("Fz"), 2, 0);
    if (!fail.happened()) {
      ASSERT_NE(g, nullptr);
      g->clean();
      delete g;
      break;
    }
    EXPECT_EQ(g, nullptr);
  }
  for (int skip = 0;; ++skip) {
    SCOPED_TRACE(skip);
    // A new device for each round, built before refusals are switched on, so that the rebuild
    // alone is affected.
    TestDevice rebuilt;
    bool happened = false;
    int result = 0;
    {
      allocfail::FailNothrowAllocation fail(skip);
      result = rebuilt.resetChnGeomTsrex();
      // Read inside the block, because the object that knows it ends with the block. The refusal
      // is then over before the checks and the device's destructor run.
      happened = fail.happened();
    }
    if (!happened) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(rebuilt.m_arrTsrex.Size(), 6u);
      break;
    }
    EXPECT_EQ(result, 0);
    // The six channels that existed before the call are gone as well: a failed rebuild leaves the
    // array empty and does not restore the old ones.
    EXPECT_EQ(rebuilt.m_arrTsrex.Size(), 0u);
  }
  for (int skip = 0;; ++skip) {
    SCOPED_TRACE(skip);
    ACQ_CHNL_GEOM_LIST list;
    bool happened = false;
    int added = 0;
    {
      allocfail::FailNothrowAllocation fail(skip);
      added = d.addTsrx2chnGem(list);
      happened = fail.happened();
    }
    if (!happened) {
      EXPECT_EQ(added, 6);
      EXPECT_EQ(list.Size(), 6u);
      freeList(list);
      break;
    }
    // The addition is complete or has no effect. Copies already made when a later allocation is
    // refused are taken out again, so the count is 0 or 6 and nothing in between.
    EXPECT_EQ(added, 0);
    EXPECT_EQ(list.Size(), 0u);
  }
}

}  // namespace
