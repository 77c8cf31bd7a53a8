// Copying a list item as its archive record and pasting it back.
#include "ui/RecordClipboard.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Item {
  int number = 0;
  CString name;
  // One function for both directions, so the fields must be read in the order they are written.
  // The nonzero result tells copy and paste that a record was handled.
  int serialize(CArchive& ar) {
    if (ar.IsStoring()) {
      ar << number << name;
    } else {
      ar >> number >> name;
    }
    return 1;
  }
};

TEST(RecordClipboard, PasteMakesAnEqualIndependentCopy) {
  testsupport::MessageBoxRecorder boxes;
  Item original{42, "Volume7"};
  std::vector<BYTE> bytes;
  ASSERT_TRUE(recordclipboard::copy(bytes, [&](CArchive& ar) { return original.serialize(ar); }));
  EXPECT_FALSE(bytes.empty());
  // Changed after the copy, so the pasted values can come only from the bytes.
  original.number = 0;
  original.name = "changed";
  for (int pass = 0; pass < 2; ++pass) {  // the bytes stay for another paste
    Item pasted;
    ASSERT_TRUE(recordclipboard::paste(bytes, [&](CArchive& ar) { return pasted.serialize(ar); }));
    EXPECT_EQ(pasted.number, 42);
    EXPECT_EQ(pasted.name, CString("Volume7"));
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(RecordClipboard, AFailedCopyOrPasteSaysSoAndKeepsTheBytes) {
  const CString lost = "copy data may be lost, please copy again!";
  Item item{5, "Skin"};
  std::vector<BYTE> good;
  ASSERT_TRUE(recordclipboard::copy(good, [&](CArchive& ar) { return item.serialize(ar); }));
  // Two bytes are half of the leading int, so the first read already runs out of data.
  const std::vector<BYTE> truncated(good.begin(), good.begin() + 2);

  struct Case {
    const char* what;
    bool copying;
    std::vector<BYTE> bytes;
    bool writes;  // the item's serializer reports a record
  };
  const Case cases[] = {
      {"a copy whose item writes nothing", true, good, false},
      {"a paste of a broken record", false, truncated, true},
      {"a paste whose item reads nothing", false, good, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    // Filled beforehand even for the copy case, to show that a failed copy does not overwrite the
    // last good record.
    std::vector<BYTE> bytes = c.bytes;
    Item target;
    auto step = [&](CArchive& ar) {
      // Returns 0 without touching the archive, which both copy and paste must treat as a failure
      // and report.
      if (!c.writes) return 0;
      return target.serialize(ar);
    };
    const bool ok = c.copying ? recordclipboard::copy(bytes, step) : recordclipboard::paste(bytes, step);
    EXPECT_FALSE(ok);
    EXPECT_EQ(bytes, c.bytes);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), lost);
  }
}

}  // namespace
