// The material set: picking a material by index, copies, and the "MMSETX" archive against bytes
// built by hand, with sets that hold fewer or more materials than the file, refused records,
// cuts and damage.
#include "render3d/d3d_11/MMatSets.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afxui/Wnd.h"
#include "render3d/d3d_11/tests/CountedBuffer.h"
#include "render3d/d3d_11/tests/MaterialBytes.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using materialbytes::Fields;
using testsupport::Bytes;

namespace {

Fields fieldsFor(int i) {
  Fields f = materialbytes::sample();
  f.power = 10.5f + static_cast<float>(i);
  f.tissue = (i % 2) ? 11 : i + 1;
  f.reserved = 100 + i;
  f.name = CString(("Material " + std::to_string(i)).c_str());
  return f;
}

void setFields(CMMaterialqv& m, const Fields& f) {
  m.m_mat.SpecularPower = f.power;
  m.m_mapColor = f.map;
  m.m_nSpecular = f.specular;
  m.m_nReserved = f.reserved;
  m.m_nTissueType = f.tissue;
  m.m_strName = f.name;
}

// A set of n materials holding fieldsFor(0 .. n-1).
CMMatSetsqv setOf(int n, int current) {
  CMMatSetsqv s;
  s.m_arMaterials.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) setFields(s.m_arMaterials[static_cast<size_t>(i)], fieldsFor(i));
  s.m_nCurrent = current;
  return s;
}

// The set file: tag, version, the given material records in order, the current index.
Bytes setFile(const std::vector<Bytes>& records, int current, const char* tag = "MMSETX", int version = 20211219) {
  Bytes b;
  b.str(tag).i32(version);
  for (const Bytes& r : records) b.append(r);
  return b.i32(current);
}

std::vector<Bytes> recordsFor(int n) {
  std::vector<Bytes> r;
  for (int i = 0; i < n; ++i) r.push_back(materialbytes::record(fieldsFor(i)));
  return r;
}

int load(CMMatSetsqv& s, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return s.serialize(ar); }, remaining);
}

std::vector<BYTE> store(CMMatSetsqv& s, int* result = nullptr) {
  return testsupport::storeWith([&](CArchive& ar) { return s.serialize(ar); }, result);
}

// Every value of a set that a load may change, stored as bytes (the record holds all but the
// colours, which are compared apart).
std::vector<BYTE> valuesOf(CMMatSetsqv& s) {
  std::vector<BYTE> all = store(s);
  for (const CMMaterialqv& m : s.m_arMaterials) {
    const auto* p = reinterpret_cast<const BYTE*>(&m.m_mat);
    all.insert(all.end(), p, p + sizeof m.m_mat);
  }
  return all;
}

}  // namespace

TEST(MMatSets, GetMatUsesTheCurrentIndexAndClamps) {
  struct Case {
    int count, current, index, want;  // want -1: null
  };
  const Case cases[] = {
      {3, 7, -1, 2}, {3, -2, -5, 0}, {0, 0, 0, -1}, {0, 2, -1, -1}, {3, 0, 5, 2},
      {3, 0, 1, 1},  {3, 1, -1, 1},  {1, 9, 0, 0},  {3, 0, -2147483647 - 1, 0}, {3, 2147483647, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.current) + " " + std::to_string(c.index));
    CMMatSetsqv s = setOf(c.count, c.current);
    CMMaterialqv* m = s.getMat(c.index);
    if (c.want < 0) {
      EXPECT_EQ(m, nullptr);
    } else {
      EXPECT_EQ(m, &s.m_arMaterials[static_cast<size_t>(c.want)]);
    }
  }
}

// Copying a set of ten gives ten materials that share their GPU buffers with the source and
// have no dialogs; assigning a set keeps the materials' values and the current index.
TEST(MMatSets, CopiesShareBuffersAndOpenNoDialogs) {
  CountedBuffer buffers[10];
  CMMatSetsqv s = setOf(10, 4);
  for (int i = 0; i < 10; ++i) {
    CMMaterialqv& m = s.m_arMaterials[static_cast<size_t>(i)];
    m.m_pConstBuf = MaterialConstBuf(&buffers[i]);
    m.m_pDlgAmbient = std::make_unique<CWnd>();
  }
  const CMMatSetsqv copy(s);
  CMMatSetsqv assigned;
  assigned = s;
  for (const CMMatSetsqv* c : {&copy, static_cast<const CMMatSetsqv*>(&assigned)}) {
    ASSERT_EQ(c->m_arMaterials.size(), 10u);
    EXPECT_EQ(c->m_nCurrent, 4);
    for (size_t i = 0; i < 10; ++i) {
      SCOPED_TRACE(i);
      const CMMaterialqv& m = c->m_arMaterials[i];
      EXPECT_EQ(m.m_pConstBuf.Get(), &buffers[i]);
      EXPECT_EQ(m.m_pDlgAmbient, nullptr);
      EXPECT_EQ(m.m_strName, s.m_arMaterials[i].m_strName);
      EXPECT_EQ(m.m_mat.SpecularPower, s.m_arMaterials[i].m_mat.SpecularPower);
    }
  }
  EXPECT_EQ(buffers[3].m_refs, 3u);
}

// The writer puts out the hand-built file: the tag, the version, each material's own record and
// the current index; the empty set writes no record.
TEST(MMatSets, StoreWritesTheFileByteForByte) {
  for (int n : {0, 1, 3}) {
    SCOPED_TRACE(n);
    CMMatSetsqv s = setOf(n, n - 1);
    int result = 0;
    EXPECT_EQ(store(s, &result), setFile(recordsFor(n), n - 1).b);
    EXPECT_EQ(result, 1);
  }
  const std::vector<BYTE> empty = setFile({}, 0).b;
  const BYTE spelled[] = {0xFF, 0xFE, 0xFF, 6, 'M', 0, 'M', 0, 'S', 0, 'E', 0, 'T', 0, 'X', 0,
                          0x13, 0x66, 0x34, 0x01, 0, 0, 0, 0};
  ASSERT_EQ(empty.size(), sizeof spelled);
  EXPECT_EQ(std::memcmp(empty.data(), spelled, sizeof spelled), 0);
}

// Each material reads its own record in order, and the current index comes last; the tag may be
// in any case. The materials keep the dialogs they have open.
TEST(MMatSets, LoadReadsOneRecordIntoEachMaterial) {
  for (const char* tag : {"MMSETX", "mmsetx"}) {
    SCOPED_TRACE(tag);
    CMMatSetsqv s;
    s.m_arMaterials.resize(3);
    auto* dialog = new CWnd;
    s.m_arMaterials[1].m_pDlgMaterialSetup.reset(dialog);
    ULONGLONG remaining = 99;
    ASSERT_EQ(load(s, setFile(recordsFor(3), 2, tag).b, &remaining), 1);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(s.m_nCurrent, 2);
    EXPECT_EQ(s.m_arMaterials[1].m_pDlgMaterialSetup.get(), dialog);
    CMMatSetsqv want = setOf(3, 2);
    for (CMMaterialqv& m : want.m_arMaterials) {
      const float power = m.m_mat.SpecularPower;
      m.setMaterial2Tissue(m.m_nTissueType);  // what a load of tissues 1..10 derives
      if (m.m_nTissueType == 11) m.m_mat = CMMaterialqv().m_mat;
      m.m_mat.SpecularPower = power;
    }
    EXPECT_EQ(valuesOf(s), valuesOf(want));
  }
}

// The file holds no count. A set with fewer materials than the file reads the next record's
// first bytes (the string marker FF FE FF and the length 11) as its current index; a set with
// more materials runs past the end, which throws and leaves the set as it was.
TEST(MMatSets, SetsOfAnotherSizeMisreadTheFile) {
  const std::vector<BYTE> file = setFile(recordsFor(3), 1).b;
  testsupport::MessageBoxRecorder boxes;

  CMMatSetsqv fewer;
  fewer.m_arMaterials.resize(2);
  ULONGLONG remaining = 0;
  EXPECT_EQ(load(fewer, file, &remaining), 1);
  EXPECT_EQ(fewer.m_nCurrent, 0x0BFFFEFF);
  EXPECT_EQ(fewer.m_arMaterials[1].m_strName, CString("Material 1"));
  EXPECT_GT(remaining, 0u);

  CMMatSetsqv more = setOf(4, 3);
  const std::vector<BYTE> before = valuesOf(more);
  EXPECT_THROW(load(more, file), CArchiveException);
  EXPECT_EQ(valuesOf(more), before);
}

// A material that refuses its record shows its message and the others still read theirs.
TEST(MMatSets, ARefusedRecordDoesNotStopTheOthers) {
  // The first record has an unknown version: the material reads tag and version and stops,
  // so the second record follows where the reader is.
  const Bytes refused = Bytes().str("MMATERIALQV").i32(20200101);
  const std::vector<BYTE> file = setFile({refused, materialbytes::record(fieldsFor(1))}, 1).b;
  testsupport::MessageBoxRecorder boxes;
  CMMatSetsqv s = setOf(2, 0);
  setFields(s.m_arMaterials[1], fieldsFor(7));
  const CMMaterialqv firstBefore = s.m_arMaterials[0];
  ASSERT_EQ(load(s, file), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Wrong selection file format or version "));
  EXPECT_EQ(s.m_arMaterials[0].m_strName, firstBefore.m_strName);
  EXPECT_EQ(std::memcmp(&s.m_arMaterials[0].m_mat, &firstBefore.m_mat, sizeof firstBefore.m_mat), 0);
  EXPECT_EQ(s.m_arMaterials[1].m_strName, CString("Material 1"));
  EXPECT_EQ(s.m_arMaterials[1].m_nReserved, 101);
  EXPECT_EQ(s.m_nCurrent, 1);
}

TEST(MMatSets, WrongTagOrVersionIsRefusedWithAMessage) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    const char* message;
  };
  const Case cases[] = {
      {"material tag", setFile(recordsFor(2), 1, "MMATERIALQV").b, "Wrong pick file format or version "},
      {"longer tag", setFile(recordsFor(2), 1, "MMSETXX").b, "Wrong pick file format or version "},
      {"empty tag", setFile(recordsFor(2), 1, "").b, "Wrong pick file format or version "},
      {"material version", setFile(recordsFor(2), 1, "MMSETX", 20130329).b, "Wrong selection file format or version "},
      {"version + 1", setFile(recordsFor(2), 1, "MMSETX", 20211220).b, "Wrong selection file format or version "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CMMatSetsqv s = setOf(2, 0);
    const std::vector<BYTE> before = valuesOf(s);
    EXPECT_EQ(load(s, c.bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(valuesOf(s), before);
  }
}

// Stored and loaded into a set of the same size: the same file again.
TEST(MMatSets, RoundTrip) {
  CMMatSetsqv a = setOf(5, 3);
  const std::vector<BYTE> bytes = store(a);
  CMMatSetsqv b;
  b.m_arMaterials.resize(5);
  ASSERT_EQ(load(b, bytes), 1);
  EXPECT_EQ(b.m_nCurrent, 3);
  EXPECT_EQ(store(b), bytes);
}

// A file cut anywhere throws and changes no material, not even those whose records were whole.
TEST(MMatSets, EveryCutIsRefusedWithoutChange) {
  const std::vector<BYTE> good = setFile(recordsFor(3), 1).b;
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    CMMatSetsqv s = setOf(3, 2);
    for (CMMaterialqv& m : s.m_arMaterials) setFields(m, materialbytes::other());
    const std::vector<BYTE> before = valuesOf(s);
    const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_THROW(load(s, cut), CArchiveException);
    EXPECT_EQ(valuesOf(s), before);
  }
}

// Every field damaged at every offset: no crash, no allocation beyond what the bytes could
// describe, and a refusal or a throw changes nothing.
TEST(MMatSets, DamagedFilesLoadOrRefuseCleanly) {
  const std::vector<BYTE> good = setFile(recordsFor(2), 1).b;
  const testsupport::SystematicMutants mutants(good);
  for (size_t i = 0; i < mutants.size(); ++i) {
    const testsupport::Mutant mutant = mutants[i];
    testsupport::MessageBoxRecorder boxes;
    CMMatSetsqv s = setOf(2, 0);
    const std::vector<BYTE> before = valuesOf(s);
    int result = 0;
    {
      testsupport::LargestAllocation largest;
      try {
        result = load(s, mutant.bytes);
      } catch (const CArchiveException&) {
        result = -1;
      }
      ASSERT_LE(largest.bytes(), 64 * 1024 + 8 * good.size()) << mutant.what;
    }
    if (result != 1) {
      ASSERT_EQ(valuesOf(s), before) << mutant.what;
      continue;
    }
    const std::vector<BYTE> once = store(s);
    CMMatSetsqv back;
    back.m_arMaterials.resize(2);
    ASSERT_EQ(load(back, once), 1) << mutant.what;
    ASSERT_EQ(store(back), once) << mutant.what;
  }
}
