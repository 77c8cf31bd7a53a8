// The common USB port record: GUID texts, comparison, description and its archive against the
// golden bytes of scripts/make_usb_trig_fixtures.py.
#include "acquisition/ports/common_port/PortUsbData.h"

#include "afx/File.h"
#include "afx/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CommonUsbPortFixtures.inc"

namespace {

// Collects the text of message boxes raised while it lives and answers each with IDOK, so a test
// neither blocks nor needs a user. The handler captures this, so the object must stay where it was
// built until the destructor puts the previous handler back.
class Boxes {
 public:
  Boxes() {
    m_prev = AfxSetMessageBoxHandler([this](const CString& t, UINT) {
      texts.push_back(t.toUtf8());
      return IDOK;
    });
  }
  ~Boxes() { AfxSetMessageBoxHandler(m_prev); }
  std::vector<std::string> texts;

 private:
  AfxMessageBoxHandler m_prev;
};

const GUID kDiskGuid{0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

CPortUsbDataqv fixtureRecord() {
  CPortUsbDataqv r;
  r.m_portName = "Trigger box";
  r.m_portPath = "1-2.3";
  r.m_portGuid = GUID{0x4d1e55b2, 0xf16f, 0x11cf, {0x88, 0xcb, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
  // The ids are written in hex here, but getUsbPortInfo prints decimal: 0x04D8 shows as 1240 and
  // 0xF2BF as 62143 in the info test.
  r.m_vendorId = 0x04D8;
  r.m_productId = 0xF2BF;
  return r;
}

std::vector<BYTE> store(CPortUsbDataqv& r) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    EXPECT_EQ(r.serialize(ar), 1);
    // The archive is closed, and so flushed into the memory file, before Detach hands the bytes
    // over.
    ar.Close();
  }
  return f.Detach();
}

// The cast only satisfies the CMemFile constructor, since a loading archive just reads. Exceptions
// pass through to the caller, which the truncation test needs.
int load(CPortUsbDataqv& r, const unsigned char* data, size_t n) {
  CMemFile f(const_cast<unsigned char*>(data), n);
  CArchive ar(&f, CArchive::load);
  return r.serialize(ar);
}

}  // namespace

TEST(PortUsbData, GuidTextsBothWays) {
  // A null GUID gives the short text "0", not the text of an all-zero GUID.
  EXPECT_EQ(CPortUsbData::guid2Cstring(nullptr), CString("0"));
  EXPECT_EQ(CPortUsbData::guid2Cstring(&kDiskGuid), CString("4d36e978-e325-11ce-bfc1-08002be10318"));
  GUID g;
  // Parsing wants braces and takes upper case, while guid2Cstring writes lower case without
  // braces, so the output of one is not valid input for the other.
  ASSERT_EQ(CPortUsbData::string2Guid(CString("{4D36E978-E325-11CE-BFC1-08002BE10318}"), g), 1);
  EXPECT_EQ(g, kDiskGuid);

  Boxes boxes;
  // The unbraced output of guid2Cstring is not the registry form; nor are cut or padded texts.
  for (const char* bad : {"4d36e978-e325-11ce-bfc1-08002be10318", "{4D36E978-E325-11CE-BFC1-08002BE1031}",
                          "{4D36E978-E325-11CE-BFC1-08002BE10318} ", "{4D36E978-E325-11CEXBFC1-08002BE10318}",
                          "{4D36E978-E325-11CE-BFC1-08002BE1031G}", ""}) {
    // Starts from a real GUID, so a refused text that still wrote part of the result would show
    // up.
    GUID keep = kDiskGuid;
    EXPECT_EQ(CPortUsbData::string2Guid(CString(bad), keep), 0) << bad;
    EXPECT_EQ(keep, kDiskGuid) << bad;
  }
  // One box for each of the six refused texts. The null pointer call comes after this check, so
  // its boxes are not counted.
  EXPECT_EQ(boxes.texts, std::vector<std::string>(6, "CString to GUID failed?"));
  EXPECT_EQ(CPortUsbData::string2Guidp(nullptr, g), 0);
}

TEST(PortUsbData, DifferentMeansDifferentInAnyField) {
  CPortUsbDataqv a, b;
  EXPECT_EQ(a.isDifferent(b), 0);
  b.m_vendorId = 0x0403;
  EXPECT_EQ(a.isDifferent(b), 1);
  const auto base = fixtureRecord();
  struct Case {
    const char* what;
    void (*change)(CPortUsbDataqv&);
  };
  const Case cases[] = {
      {"name", [](CPortUsbDataqv& r) { r.m_portName = "trigger box"; }},
      {"path", [](CPortUsbDataqv& r) { r.m_portPath = "1-2.4"; }},
      {"guid", [](CPortUsbDataqv& r) { r.m_portGuid.Data4[7] ^= 1; }},
      {"vendor", [](CPortUsbDataqv& r) { r.m_vendorId++; }},
      {"product", [](CPortUsbDataqv& r) { r.m_productId++; }},
  };
  for (const Case& c : cases) {
    CPortUsbDataqv other = base;
    EXPECT_EQ(other.isDifferent(base), 0) << c.what;
    c.change(other);
    EXPECT_EQ(other.isDifferent(base), 1) << c.what;
    EXPECT_EQ(base.isDifferent(other), 1) << c.what;
  }
}

TEST(PortUsbData, InfoResetAndEmptyGuid) {
  CPortUsbDataqv r;
  // A null argument asks about the record's own GUID. A given pointer is judged instead of it, so
  // below a zero GUID counts as empty although the record holds a real one.
  EXPECT_EQ(r.isPortGuidEmpty(nullptr), 1);
  EXPECT_EQ(r.getUsbPortInfo(), CString("Port Name:\nPort Path:\nPort GUID:00000000-0000-0000-0000-000000000000\n"
                                        "Vend ID:0 \n ProductID:0 \n"));
  r = fixtureRecord();
  EXPECT_EQ(r.isPortGuidEmpty(nullptr), 0);
  GUID zero{};
  EXPECT_EQ(r.isPortGuidEmpty(&zero), 1);
  EXPECT_EQ(r.isPortGuidEmpty(&kDiskGuid), 0);
  EXPECT_EQ(r.getUsbPortInfo(), CString("Port Name:Trigger box\nPort Path:1-2.3\n"
                                        "Port GUID:4d1e55b2-f16f-11cf-88cb-001111000030\n"
                                        "Vend ID:1240 \n ProductID:62143 \n"));
  EXPECT_EQ(r.reset(), 1);
  EXPECT_EQ(r.isDifferent(CPortUsbDataqv()), 0);
}

TEST(PortUsbData, ArchiveMatchesGoldenBytesAndRefusesOtherTagsAndVersions) {
  auto r = fixtureRecord();
  EXPECT_EQ(store(r), std::vector<BYTE>(kCommonUsbPort20141116, kCommonUsbPort20141116 + sizeof kCommonUsbPort20141116));
  CPortUsbDataqv back;
  ASSERT_EQ(load(back, kCommonUsbPort20141116, sizeof kCommonUsbPort20141116), 1);
  EXPECT_EQ(back.isDifferent(r), 0);

  Boxes boxes;
  CPortUsbDataqv keep = fixtureRecord();
  keep.m_portName = "kept";
  EXPECT_EQ(load(keep, kCommonUsbPortOtherTag, sizeof kCommonUsbPortOtherTag), 0);
  EXPECT_EQ(load(keep, kCommonUsbPortOtherVersion, sizeof kCommonUsbPortOtherVersion), 0);
  // The two texts differ only by the space after the colons, so their order shows that the tag was
  // refused first and the version second.
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"CPortUsbData09File:: wrong file format!",
                                                   "CPortUsbData09File::wrong file format!"}));
  EXPECT_EQ(keep.m_portName, CString("kept"));
}

TEST(PortUsbData, EveryTruncationThrowsAndLeavesTheRecord) {
  Boxes boxes;
  // Runs from an empty file to one byte short of the full record; the full length is left out
  // because it loads.
  for (size_t n = 0; n < sizeof kCommonUsbPort20141116; ++n) {
    CPortUsbDataqv r;
    // Values set beforehand reveal a load that fills fields before the whole record has been read.
    r.m_portPath = "before";
    r.m_vendorId = 7;
    ASSERT_THROW(load(r, kCommonUsbPort20141116, n), CArchiveException) << n;
    EXPECT_EQ(r.m_portPath, CString("before")) << n;
    EXPECT_EQ(r.m_vendorId, 7) << n;
  }
}
