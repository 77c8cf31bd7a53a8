// The "MMATERIALQV" record: both versions against bytes built by hand, the colours derived again
// from the tissue on load, refusals, and every cut and damaged copy of a record.
#include "render3d/d3d_11/MMaterial.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "render3d/d3d_11/tests/MaterialBytes.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using materialbytes::Fields;
using testsupport::Bytes;

namespace {

// Everything a load may change, compared as a whole.
struct Snapshot {
  MeMaterial4CB mat;
  MCOLOR2MATERIAL map;
  int specular, reserved, tissue;
  CString name;

  explicit Snapshot(const CMMaterial& m)
      : mat(m.m_mat), map(m.m_mapColor), specular(m.m_nSpecular), reserved(m.m_nReserved), tissue(m.m_nTissueType),
        name(m.m_strName) {}
  bool operator==(const Snapshot& o) const {
    return std::memcmp(&mat, &o.mat, sizeof mat) == 0 && std::memcmp(&map, &o.map, sizeof map) == 0 &&
           specular == o.specular && reserved == o.reserved && tissue == o.tissue && name == o.name;
  }
};

// A material whose colours no preset has, with the fields of f.
CMMaterialqv edited(const Fields& f) {
  CMMaterialqv m;
  m.initMaterialDAS(0.125f, 0.25f, 0.375f);
  m.m_mat.Emissive = {0.5f, 0.625f, 0.75f, 0.875f};
  m.m_mat.nColorEnhance = 3;
  m.m_mat.bUseTexture = 1;
  m.m_mat.SpecularPower = f.power;
  m.m_mapColor = f.map;
  m.m_nSpecular = f.specular;
  m.m_nReserved = f.reserved;
  m.m_nTissueType = f.tissue;
  m.m_strName = f.name;
  return m;
}

int load(CMMaterialqv& m, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return m.serialize(ar); }, remaining);
}

std::vector<BYTE> store(CMMaterialqv& m, int* result = nullptr) {
  return testsupport::storeWith([&](CArchive& ar) { return m.serialize(ar); }, result);
}

}  // namespace

// The writer puts out exactly the hand-built 20130329 record, whose first bytes are spelled out
// here once more: the Unicode string marker, 11 code units of the tag, then the version.
TEST(MMaterial9File, StoreWritesTheRecordByteForByte) {
  const Fields f = materialbytes::sample();
  CMMaterialqv m = edited(f);
  int result = 0;
  const std::vector<BYTE> bytes = store(m, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bytes, materialbytes::record(f).b);
  ASSERT_GE(bytes.size(), 30u);
  const BYTE head[] = {0xFF, 0xFE, 0xFF, 0x0B, 'M', 0, 'M', 0, 'A', 0};
  EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
  const BYTE version[] = {0x19, 0x2A, 0x33, 0x01};  // 20130329
  EXPECT_EQ(std::memcmp(bytes.data() + 26, version, sizeof version), 0);
  // Power, 4 factors, 5 + 3 ints, then the name string.
  EXPECT_EQ(bytes.size(), 30u + 4 + 16 + 32 + 4 + 2 * static_cast<size_t>(f.name.GetLength()));
}

// Loading the record: the stored values arrive; tissues 1 to 10 get their preset colours back
// with the stored power; other tissues keep the colours the material had. The colour-enhance
// and texture switches, which the record does not hold, stay.
TEST(MMaterial9File, LoadDerivesTheColoursOfATissue) {
  struct Case {
    int tissue;
    const char* tag;
    bool derived;
  };
  const Case cases[] = {
      {5, "MMATERIALQV", true}, {1, "mmaterialqv", true}, {10, "MMaterialQV", true}, {0, "MMATERIALQV", false},
      {11, "MMATERIALQV", false}, {12, "MMATERIALQV", false}, {-3, "MMATERIALQV", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tissue);
    Fields f = materialbytes::sample();
    f.tissue = c.tissue;
    testsupport::MessageBoxRecorder boxes;
    CMMaterialqv m = edited(materialbytes::other());
    const Snapshot before(m);
    ULONGLONG remaining = 99;
    ASSERT_EQ(load(m, materialbytes::record(f, c.tag).b, &remaining), 1);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(boxes.count(), 0u);

    Snapshot want = before;
    if (c.derived) {
      CMMaterialqv preset;
      preset.setMaterial2Tissue(c.tissue);
      want.mat.Ambient = preset.m_mat.Ambient;
      want.mat.Diffuse = preset.m_mat.Diffuse;
      want.mat.Specular = preset.m_mat.Specular;
      want.mat.Emissive = preset.m_mat.Emissive;
    }
    want.mat.SpecularPower = f.power;
    want.map = f.map;
    want.specular = f.specular;
    want.reserved = f.reserved;
    want.tissue = f.tissue;
    want.name = f.name;
    EXPECT_TRUE(Snapshot(m) == want);
    EXPECT_EQ(m.m_mat.SpecularPower, f.power);
    EXPECT_EQ(m.m_mat.nColorEnhance, 3);
    EXPECT_EQ(m.m_mat.bUseTexture, 1);
  }
}

// Version 20100828 is the tag and version alone: it loads, reads nothing after them and changes
// nothing.
TEST(MMaterial9File, OlderEmptyRecordLoadsAndChangesNothing) {
  const Bytes bytes = Bytes().str("MMATERIALQV").i32(20100828).i32(0x5EED);
  CMMaterialqv m = edited(materialbytes::sample());
  const Snapshot before(m);
  ULONGLONG remaining = 0;
  EXPECT_EQ(load(m, bytes.b, &remaining), 1);
  EXPECT_EQ(remaining, 4u);
  EXPECT_TRUE(Snapshot(m) == before);
}

TEST(MMaterial9File, WrongTagOrVersionIsRefusedWithAMessage) {
  const Fields f = materialbytes::sample();
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    const char* message;
  };
  const Case cases[] = {
      {"other tag", materialbytes::record(f, "MMATERIALQX").b, "Wrong pick file format or version "},
      {"tag prefix", materialbytes::record(f, "MMATERIAL").b, "Wrong pick file format or version "},
      {"set tag", materialbytes::record(f, "MMSETX").b, "Wrong pick file format or version "},
      {"version - 1", materialbytes::record(f, "MMATERIALQV", 20130328).b, "Wrong selection file format or version "},
      {"version 0", materialbytes::record(f, "MMATERIALQV", 0).b, "Wrong selection file format or version "},
      {"set version", materialbytes::record(f, "MMATERIALQV", 20211219).b, "Wrong selection file format or version "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CMMaterialqv m = edited(materialbytes::other());
    const Snapshot before(m);
    EXPECT_EQ(load(m, c.bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_OK));
    EXPECT_TRUE(Snapshot(m) == before);
  }
}

// A material stored and read into another keeps its power, mapping record, switches, tissue and
// name; a long name (past the one-byte length form) and a non-Latin one included.
TEST(MMaterial9File, RoundTripKeepsEveryStoredValue) {
  const char* names[] = {"", "Tissue", "灰质", nullptr};
  std::string longName(300, 'n');
  names[3] = longName.c_str();
  for (const char* name : names) {
    for (int tissue : {3, 11}) {
      SCOPED_TRACE(std::string(name).substr(0, 8) + " " + std::to_string(tissue));
      Fields f = materialbytes::other();
      f.name = name;
      f.tissue = tissue;
      CMMaterialqv a = edited(f);
      const std::vector<BYTE> bytes = store(a);
      EXPECT_EQ(bytes, materialbytes::record(f).b);
      CMMaterialqv b;
      ASSERT_EQ(load(b, bytes), 1);
      EXPECT_EQ(b.m_mat.SpecularPower, f.power);
      EXPECT_EQ(std::memcmp(&b.m_mapColor, &f.map, sizeof f.map), 0);
      EXPECT_EQ(b.m_nSpecular, f.specular);
      EXPECT_EQ(b.m_nReserved, f.reserved);
      EXPECT_EQ(b.m_nTissueType, tissue);
      EXPECT_EQ(b.m_strName, f.name);
      EXPECT_EQ(store(b), bytes);
    }
  }
}

// A record cut anywhere throws the archive's exception and leaves the material as it was.
TEST(MMaterial9File, EveryCutIsRefusedWithoutChange) {
  const std::vector<BYTE> good = materialbytes::record(materialbytes::sample()).b;
  for (size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder boxes;
    CMMaterialqv m = edited(materialbytes::other());
    const Snapshot before(m);
    const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_THROW(load(m, cut), CArchiveException);
    EXPECT_TRUE(Snapshot(m) == before);
  }
}

// Every field damaged at every offset: the load takes the record or refuses it, with no crash
// and no allocation beyond what the bytes could describe; what it took stores and loads back
// unchanged, and a refusal changes nothing.
TEST(MMaterial9File, DamagedRecordsLoadOrRefuseCleanly) {
  const std::vector<BYTE> good = materialbytes::record(materialbytes::sample()).b;
  const testsupport::SystematicMutants mutants(good);
  for (size_t i = 0; i < mutants.size(); ++i) {
    const testsupport::Mutant mutant = mutants[i];
    testsupport::MessageBoxRecorder boxes;
    CMMaterialqv m = edited(materialbytes::other());
    const Snapshot before(m);
    int result = 0;
    {
      testsupport::LargestAllocation largest;
      try {
        result = load(m, mutant.bytes);
      } catch (const CArchiveException&) {
        result = -1;
      }
      ASSERT_LE(largest.bytes(), 64 * 1024 + 8 * good.size()) << mutant.what;
    }
    if (result != 1) {
      ASSERT_TRUE(Snapshot(m) == before) << mutant.what;
      continue;
    }
    const std::vector<BYTE> once = store(m);
    CMMaterialqv back;
    ASSERT_EQ(load(back, once), 1) << mutant.what;
    ASSERT_EQ(store(back), once) << mutant.what;
  }
}
