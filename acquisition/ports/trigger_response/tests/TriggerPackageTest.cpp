// The trigger package: defaults, first trigger, info text, the limit question and the
// "TRIGGERPACKAGE" archive in every readable version.
#include "acquisition/ports/trigger_response/TriggerPackage.h"

#include "afx/Archive.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

#include "data/TriggerPackageFixture.inc"

template <size_t N>
std::vector<BYTE> bytesOf(const unsigned char (&a)[N]) {
  return std::vector<BYTE>(a, a + N);
}

// Every field, for whole-record comparisons.
std::vector<int> fieldsOf(const CTriggerPackage& p) {
  std::vector<int> f{p.m_sendTrig};
  f.insert(f.end(), p.m_routeEnable, p.m_routeEnable + kTrigRouteCount);
  f.insert(f.end(), p.m_routeValue, p.m_routeValue + kTrigRouteCount);
  return f;
}

// A package with a distinct value in every field, none equal to what the fixtures hold.
CTriggerPackageqv marked() {
  CTriggerPackageqv p;
  p.m_sendTrig = 7;
  for (int i = 0; i < kTrigRouteCount; ++i) {
    p.m_routeEnable[i] = 100 + i;
    p.m_routeValue[i] = 200 + i;
  }
  return p;
}

int load(CTriggerPackageqv& p, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return p.serialize(ar); }, remaining);
}

const std::vector<int> kFlags13{1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1};
const std::vector<int> kValues13{11, 12, 13, 21, 22, -23, 31, 255, 256, 41, 42, 43, 99};

}  // namespace

TEST(TriggerPackageTest, NewPackageSendsOneOnNt1AndPp1) {
  CTriggerPackageqv p;
  EXPECT_EQ(p.isSendTrig(), 1);
  EXPECT_EQ(p.getTriggerInfo(), CString("NT1->1 PP1->1 "));
  EXPECT_EQ(p.getFirstTrigger(), 1u);
  std::vector<int> expected(27, 0);
  expected[0] = 1;
  expected[1 + kTrigRouteNT1] = expected[1 + kTrigRoutePP1] = 1;
  expected[14 + kTrigRouteNT1] = expected[14 + kTrigRoutePP1] = 1;
  EXPECT_EQ(fieldsOf(p), expected);

  p.resetTriggerPackage();
  EXPECT_EQ(fieldsOf(p), std::vector<int>(27, 0));
  EXPECT_EQ(p.getTriggerInfo(), CString("NoTrg"));
  EXPECT_EQ(p.getFirstTrigger(), 0u);
  EXPECT_EQ(p.enableSendTrig(true), 1);
  EXPECT_EQ(p.getTriggerInfo(), CString(""));  // sending, but no route
  EXPECT_EQ(p.enableSendTrig(false), 0);
}

TEST(TriggerPackageTest, FirstTriggerAndInfoFollowTheRouteOrder) {
  struct Case {
    const char* name;
    std::vector<int> enabled;  // routes switched on, all values i * 10 + 5
    int send;
    unsigned first;
    const char* info;
  };
  const Case cases[] = {
      {"usb only", {kTrigRouteUSB2}, 1, 0, "USB2->105 "},
      {"other only", {kTrigRouteOther}, 1, 0, ""},
      {"sp3 then usb", {kTrigRouteSP3, kTrigRouteUSB1}, 1, 85, "SP3->85 USB1->95 "},
      {"pp2 before sp1", {kTrigRouteSP1, kTrigRoutePP2}, 1, 45, "PP2->45 SP1->65 "},
      {"nt3 first", {kTrigRouteUSB3, kTrigRouteNT3, kTrigRoutePP1}, 1, 25, "NT3->25 PP1->35 USB3->115 "},
      {"not sending", {kTrigRouteNT1}, 0, 0, "NoTrg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTriggerPackageqv p;
    p.resetTriggerPackage();
    p.m_sendTrig = c.send;
    for (int i = 0; i < kTrigRouteCount; ++i) p.m_routeValue[i] = i * 10 + 5;
    for (int r : c.enabled) p.m_routeEnable[r] = 1;
    EXPECT_EQ(p.getFirstTrigger(), c.first);
    EXPECT_EQ(p.getTriggerInfo(), CString(c.info));
  }
  // Any non-zero switch and flag counts as on; a negative value comes back as its bit pattern.
  CTriggerPackageqv p;
  p.resetTriggerPackage();
  p.m_sendTrig = -3;
  p.m_routeEnable[kTrigRoutePP3] = 9;
  p.m_routeValue[kTrigRoutePP3] = -1;
  EXPECT_EQ(p.getFirstTrigger(), 0xFFFFFFFFu);
  EXPECT_EQ(p.getTriggerInfo(), CString("PP3->-1 "));
}

TEST(TriggerPackageTest, FourValuesGoToTheFirstRouteOfEachKind) {
  CTriggerPackageqv p;
  EXPECT_EQ(p.setTrigValue2TrgPkg(3, 4, 5, 6), 1);
  int nt = 0, pp = 0, sp = 0, usb = 0;
  EXPECT_EQ(p.getTrigPkgValue(nt, pp, sp, usb), 1);
  EXPECT_EQ(std::vector<int>({nt, pp, sp, usb}), std::vector<int>({3, 4, 5, 6}));
  EXPECT_EQ(p.m_routeValue[kTrigRouteNT1], 3);
  EXPECT_EQ(p.m_routeValue[kTrigRoutePP1], 4);
  EXPECT_EQ(p.m_routeValue[kTrigRouteSP1], 5);
  EXPECT_EQ(p.m_routeValue[kTrigRouteUSB1], 6);
  EXPECT_EQ(p.m_routeValue[kTrigRouteNT2], 0);
}

// An NT1 value above 256 taken as unsigned (so every negative one) asks whether to limit it to
// 0-256; the network pipe carries 256 whole, so 256 itself passes without a question.
TEST(TriggerPackageTest, Nt1Above256AsksToLimit) {
  struct Case {
    int value;
    int answer;  // 0: no question expected
    int stored;
  };
  const Case cases[] = {
      {300, IDYES, 256}, {300, IDNO, 300}, {-1, IDYES, 0}, {-1, IDNO, -1},
      {257, IDYES, 256}, {256, 0, 256},    {255, 0, 255}, {0, 0, 0},
      {INT32_MIN, IDYES, 0}, {INT32_MAX, IDYES, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    testsupport::MessageBoxRecorder boxes(IDCANCEL);
    if (c.answer) boxes.answer(c.answer);
    CTriggerPackageqv p;
    p.setTrigValue2TrgPkg(c.value, 700, -8, 900);  // only NT1 is ever limited
    EXPECT_EQ(p.m_routeValue[kTrigRouteNT1], c.stored);
    EXPECT_EQ(p.m_routeValue[kTrigRoutePP1], 700);
    EXPECT_EQ(p.m_routeValue[kTrigRouteSP1], -8);
    EXPECT_EQ(p.m_routeValue[kTrigRouteUSB1], 900);
    if (c.answer) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString("Would you like to limit the trigger value in a range of 0-256 ?"));
      EXPECT_EQ(boxes.types()[0] & 0xF, static_cast<UINT>(MB_YESNO));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
}

struct CTriggerPackageTestAccess {
  static void setNt(CTriggerPackage& p, int v) { p.setTriggerValue2Nt(v); }
  static void setPP(CTriggerPackage& p, int v) { p.setTriggerValue2PP(v); }
  static int nt(const CTriggerPackage& p) { return p.getTriggerValue2Nt(); }
  static int pp(const CTriggerPackage& p) { return p.getTriggerValue2PP(); }
};

// The single setters ask the same question; Yes stores the limited value rather than dropping
// the new one.
TEST(TriggerPackageTest, SingleSettersLimitOnYes) {
  using A = CTriggerPackageTestAccess;
  struct Case {
    int value;
    int answer;  // 0: no question expected
    int stored;
  };
  const Case cases[] = {{300, IDYES, 256}, {300, IDNO, 300}, {-5, IDYES, 0},
                        {257, IDYES, 256}, {256, 0, 256},    {42, 0, 42}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    for (bool nt : {true, false}) {
      testsupport::MessageBoxRecorder boxes(IDCANCEL);
      if (c.answer) boxes.answer(c.answer);
      CTriggerPackageqv p;
      nt ? A::setNt(p, c.value) : A::setPP(p, c.value);
      EXPECT_EQ(nt ? A::nt(p) : A::pp(p), c.stored);
      EXPECT_EQ(nt ? A::pp(p) : A::nt(p), 1);  // the other route keeps its default
      EXPECT_EQ(boxes.count(), c.answer ? 1u : 0u);
    }
  }
}

TEST(TriggerPackageTest, StoresVersion20220722ByteForByte) {
  int result = 0;
  CTriggerPackageqv def;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return def.serialize(ar); }, &result),
            bytesOf(kTrigPkgDefault20220722));
  EXPECT_EQ(result, 1);

  CTriggerPackageqv p;
  p.m_sendTrig = 1;
  for (int i = 0; i < kTrigRouteCount; ++i) {
    p.m_routeEnable[i] = kFlags13[i];
    p.m_routeValue[i] = kValues13[i];
  }
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return p.serialize(ar); }), bytesOf(kTrigPkg20220722));

  // Round trip over a marked package.
  const CTriggerPackageqv m = marked();
  CTriggerPackageqv copy;
  CTriggerPackageqv src = m;
  ASSERT_EQ(load(copy, testsupport::storeWith([&](CArchive& ar) { return src.serialize(ar); })), 1);
  EXPECT_EQ(fieldsOf(copy), fieldsOf(m));
}

// Older versions leave what they do not hold as it was before loading.
TEST(TriggerPackageTest, LoadsEveryReadableVersion) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    int send;
    int firstFromFile;  // routes before this one keep the marked package's flags
    int firstValueFromFile;
  };
  const Case cases[] = {
      {"20220722", bytesOf(kTrigPkg20220722), 1, kTrigRouteNT1, kTrigRouteNT1},
      {"20220606", bytesOf(kTrigPkg20220606), 1, kTrigRouteNT1, kTrigRoutePP1},
      {"20060214", bytesOf(kTrigPkg20060214), 0, kTrigRoutePP1, kTrigRoutePP1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CTriggerPackageqv p = marked();
    ULONGLONG remaining = 1;
    ASSERT_EQ(load(p, c.bytes, &remaining), 1);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(p.m_sendTrig, c.send);
    for (int i = 0; i < kTrigRouteCount; ++i) {
      EXPECT_EQ(p.m_routeEnable[i], i < c.firstFromFile ? 100 + i : kFlags13[i]) << "flag " << i;
      EXPECT_EQ(p.m_routeValue[i], i < c.firstValueFromFile ? 200 + i : kValues13[i]) << "value " << i;
    }
  }
  // A default package loading 20220606 keeps NT1 value 1 while the NT flags come from the file.
  CTriggerPackageqv def;
  ASSERT_EQ(load(def, bytesOf(kTrigPkg20220606)), 1);
  EXPECT_EQ(def.m_routeValue[kTrigRouteNT1], 1);
  EXPECT_EQ(def.m_routeEnable[kTrigRouteNT2], 0);
  EXPECT_EQ(def.m_routeEnable[kTrigRouteNT3], 1);
}

struct CTriggerPackage9FileTestAccess {
  static int body(CTriggerPackage9File& p, int version, CArchive& ar) {
    switch (version) {
      case 20060214: return p.serialize20060214(ar);
      case 20220606: return p.serialize20220606(ar);
      default: return p.serialize20220722(ar);
    }
  }
};

// Each version body, called on its own, stores exactly the fields it reads and the bytes that
// follow the tag and version in a file of that version.
TEST(TriggerPackageTest, EachVersionBodyStoresWhatItReads) {
  struct Case {
    int version;
    std::vector<BYTE> file;
    int firstEnable, firstValue;  // earlier routes are not in the body
  };
  const Case cases[] = {
      {20220722, bytesOf(kTrigPkg20220722), kTrigRouteNT1, kTrigRouteNT1},
      {20220606, bytesOf(kTrigPkg20220606), kTrigRouteNT1, kTrigRoutePP1},
      {20060214, bytesOf(kTrigPkg20060214), kTrigRoutePP1, kTrigRoutePP1},
  };
  const size_t header = 4 + 2 * std::strlen("TRIGGERPACKAGE") + 4;  // FF FE FF, length, text, version
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CTriggerPackageqv fromFile = marked();
    const std::vector<BYTE> body(c.file.begin() + header, c.file.end());
    ULONGLONG remaining = 1;
    ASSERT_EQ(testsupport::loadWith(body, [&](CArchive& ar) {
                return CTriggerPackage9FileTestAccess::body(fromFile, c.version, ar);
              }, &remaining), 1);
    EXPECT_EQ(remaining, 0u);
    int result = 0;
    EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) {
                return CTriggerPackage9FileTestAccess::body(fromFile, c.version, ar);
              }, &result), body);
    EXPECT_EQ(result, 1);
    const size_t fields = 1 + (kTrigRouteCount - c.firstEnable) + (kTrigRouteCount - c.firstValue);
    EXPECT_EQ(body.size(), fields * 4);
    for (int i = 0; i < c.firstEnable; ++i) EXPECT_EQ(fromFile.m_routeEnable[i], 100 + i);
    for (int i = 0; i < c.firstValue; ++i) EXPECT_EQ(fromFile.m_routeValue[i], 200 + i);
  }
}

TEST(TriggerPackageTest, RefusesWrongTagAndUnknownVersion) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    ULONGLONG remaining;  // nothing past the tag and version is read
  };
  const Case cases[] = {
      {"lower-case tag", bytesOf(kTrigPkgLowerTag), 27 * 4 + 4},
      {"unknown version", bytesOf(kTrigPkgUnknownVersion), 27 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CTriggerPackageqv p = marked();
    ULONGLONG remaining = 0;
    EXPECT_EQ(load(p, c.bytes, &remaining), 0);
    EXPECT_EQ(remaining, c.remaining);
    EXPECT_EQ(fieldsOf(p), fieldsOf(marked()));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("CTriggerPackage9File:: wrong file format!"));
    EXPECT_EQ(boxes.types()[0] & 0xF, static_cast<UINT>(MB_OK));
  }
}

// Every cut of every readable file gives 0 and leaves the package as it was.
TEST(TriggerPackageTest, TruncatedFilesThrowAndChangeNothing) {
  const std::vector<BYTE> files[] = {bytesOf(kTrigPkg20220722), bytesOf(kTrigPkg20220606),
                                     bytesOf(kTrigPkg20060214)};
  for (const auto& file : files) {
    for (size_t n = 0; n < file.size(); ++n) {
      SCOPED_TRACE(n);
      testsupport::MessageBoxRecorder boxes;
      CTriggerPackageqv p = marked();
      EXPECT_THROW(load(p, std::vector<BYTE>(file.begin(), file.begin() + n)), CArchiveException);
      EXPECT_EQ(fieldsOf(p), fieldsOf(marked()));
    }
  }
  // A tag whose length claims far more than the file holds is refused before anything is
  // allocated for it.
  testsupport::Bytes huge;
  huge.u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(0xFFFFFFF0u).i32(20220722);
  CTriggerPackageqv p = marked();
  EXPECT_THROW(load(p, huge.b), CArchiveException);
  EXPECT_EQ(fieldsOf(p), fieldsOf(marked()));
}

TEST(TriggerPackageTest, CopiesAllFields) {
  const CTriggerPackageqv m = marked();
  CTriggerPackageqv a;
  a = m;
  EXPECT_EQ(fieldsOf(a), fieldsOf(m));
  CTriggerPackageqv b(m);
  EXPECT_EQ(fieldsOf(b), fieldsOf(m));
  // The record's layout is what embedding code relies on: 27 integers in order.
  static_assert(sizeof(CTriggerPackage) == 27 * sizeof(int));
  int raw[27];
  std::memcpy(raw, static_cast<const void*>(&m), sizeof raw);
  EXPECT_EQ(std::vector<int>(raw, raw + 27), fieldsOf(m));
}
