/*
 * Checks how one dipole record is read and written, against binary fixtures and against records
 * built in memory. Each test passes a lambda to loadWith or storeWith, which supplies the archive,
 * and the lambda calls serializeDipole for tagged layouts or serializeObsolete20050629 for
 * untagged ones. The caller has to know which of the two fits the bytes. The expected field values
 * come from the script dipole, so that helper and the fixtures must change together.
 */
#include "source/dipole/Dipoles.h"

#include "source/dipole/tests/ScriptDipole.h"
#include "source/dipole/tests/TestData.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;


TEST(DipoleArchive, ReadsEveryLayoutOfTheScript) {
  struct Case {
    const char* file;
    bool tagged;
    int number;       // 0: the record does not hold it (the dipole keeps -5)
    double spareFactor;  // 1.0 unless the layout holds it
  } cases[] = {
      {"dipole_20061206.bin", true, 7, 6.5},
      {"dipole_20050629.bin", true, 7, 1.0},
      {"dipole_20011118.bin", false, 7, 1.0},
      {"dipole_20010101.bin", false, -5, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::MessageBoxRecorder boxes;
    const std::vector<BYTE> bytes = readDipoleFixture(c.file);
    ASSERT_FALSE(bytes.empty());
    CDipolesqv d;
    d.number = -5;
    // Starts at 1 so that the check for 0 fails if the load never reports what is left.
    ULONGLONG left = 1;
    const int result = loadWith(
        bytes, [&](CArchive& ar) { return c.tagged ? d.serializeDipole(ar) : d.serializeObsolete20050629(ar); },
        &left);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(left, 0u);  // the whole record, nested sphere included, is consumed
    expectScriptDipole(d, c.tagged);
    EXPECT_EQ(d.number, c.number);
    EXPECT_EQ(d.spareFactor, c.spareFactor);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

TEST(DipoleArchive, WritesTheScriptsBytes) {
  const CDipolesqv d = scriptDipole();
  // The bytes are written from a copy, so the comparison also fails if the copy constructor loses
  // a stored field.
  CDipolesqv copy(d);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return copy.serializeDipole(ar); }), readDipoleFixture("dipole_20061206.bin"));
  // The older method reads two untagged layouts but writes the 2001-11-18 one.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return copy.serializeObsolete20050629(ar); }),
            readDipoleFixture("dipole_20011118.bin"));
}

TEST(DipoleArchive, TaggedRoundTripKeepsEveryHeldField) {
  CDipolesqv d = scriptDipole();
  // These two differ from a new dipole's zeros, so finding zeros after the load shows that the
  // record did not carry them.
  d.rawPosition.radius = 1.0;
  d.importValues[0] = 3;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return d.serializeDipole(ar); });
  CDipolesqv back;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serializeDipole(ar); }), 1);
  expectScriptDipole(back, true);
  EXPECT_EQ(back.number, 7);
  EXPECT_EQ(back.spareFactor, 6.5);
  EXPECT_EQ(back.spareInt, 4);
  EXPECT_EQ(back.rawPosition.radius, 0.0);  // backups and import values are not stored
  EXPECT_EQ(back.importValues[0], 0.0f);
}

// The tag is matched without regard to case. A foreign tag returns 0 silently, while the right tag
// with an unknown version also shows a message.
TEST(DipoleArchive, TagAndVersionChecks) {
  struct Case {
    const char* tag;
    int version;
    int result;
    const char* message;  // null: none
  } cases[] = {
      {"dipoleqv", 20061206, 1, nullptr},
      {"DIPOLESFACEQV", 20061206, 0, nullptr},
      {"DIPOLEQV", 20070101, 0, "Wrong file format!"},
  };
  const std::vector<BYTE> body = readDipoleFixture("dipole_20061206.bin");
  // Length of the tag and version, measured by building them; the version's value does not affect
  // it. The fixture's bytes from there on are reused behind each altered header.
  const size_t bodyStart = Bytes().str("DIPOLEQV").i32(0).b.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    testsupport::MessageBoxRecorder boxes;
    Bytes b = Bytes().str(c.tag).i32(c.version);
    b.b.insert(b.b.end(), body.begin() + static_cast<long>(bodyStart), body.end());
    CDipolesqv d;
    EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return d.serializeDipole(ar); }), c.result);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), c.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    // 123.5 is the script dipole's latency and 0 a new dipole's, so a refused record must not have
    // touched the field.
    EXPECT_EQ(d.latency, c.result ? 123.5 : 0.0);
  }
}

// A record cut at any byte ends in an archive exception or 0, and a tagged record cut short
// leaves the dipole as it was.
TEST(DipoleArchive, TruncationAtEveryByte) {
  for (const char* file : {"dipole_20061206.bin", "dipole_20050629.bin", "dipole_20011118.bin", "dipole_20010101.bin"}) {
    SCOPED_TRACE(file);
    const bool tagged = std::string(file).find("2006") != std::string::npos || std::string(file).find("20050629") != std::string::npos;
    const Bytes all(readDipoleFixture(file));
    // The full length is left out, since an uncut record loads with 1.
    for (size_t n = 0; n < all.b.size(); ++n) {
      testsupport::MessageBoxRecorder boxes;
      CDipolesqv d;
      int result = -1;
      try {
        result = loadWith(all.cut(n).b,
                          [&](CArchive& ar) { return tagged ? d.serializeDipole(ar) : d.serializeObsolete20050629(ar); });
      } catch (CArchiveException&) {
        result = 0;
      }
      EXPECT_EQ(result, 0) << n;
      // Untagged records are only required to fail; nothing is claimed here about their fields
      // after a cut.
      if (tagged) {
        EXPECT_EQ(d.latency, 0.0) << n;
      }
    }
  }
}
