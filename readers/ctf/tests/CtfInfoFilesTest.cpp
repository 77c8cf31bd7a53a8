/*
 * Composes tagged binary entries in memory, writes them to a temporary run.infods and checks what
 * CCtfDatasetReader::readInfoDs puts into the dataset's record info. Each test builds its bytes
 * with the big-endian fixture, passes them to readInfo, then looks at the returned 1 or 0 and at
 * the stored fields. Known names fill fields of their own, while the entries inside a patient or
 * procedure block are joined into one text. Damaged input gives 0 but keeps the entries read
 * before the damage.
 */
#include "readers/ctf/CtfDatasetReader.h"

#include "core/sensors/electric/MEGRecordInfo.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "readers/ctf/tests/CtfFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ctffixture::BigEndian;
using Info = ctffixture::InfoFile;

// Comparing UTF-8 bytes lets a test expect the ANSI byte 0xE9 as the two bytes C3 A9.
std::string u8(const CString& s) { return s.toUtf8(); }

// The reader lives only for this call, so the tests judge the result by the dataset they passed
// in. Returns readInfoDs's own result: 1 for a file read to its end, 0 for a damaged or foreign
// one.
int readInfo(const std::vector<unsigned char>& bytes, CMEGDataqv& dataset) {
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/run.infods";
  testsupport::writeFileBytes(path, bytes);
  CCtfDatasetReader reader;
  reader.setDataset(&dataset);
  return reader.readInfoDs(CString(path));
}

TEST(CtfInfoFile, NamedEntriesGoToTheirFields) {
  Info f;
  f.text("_DATASET_SYSTEMTYPE", "  CTF 275  ");
  f.text("_DATASET_SYSTEM", "sys");
  f.name("_PATIENT_SEX", 5).o.i32(2);
  // 513 is 0x0201, so its two bytes differ: read in the wrong byte order it would come out as 258.
  f.name("_DATASET_MAXHEADMOTIONTRIAL", 7).o.i16(513);
  f.name("_DATASET_LOWERBANDWIDTH", 4).o.f64(0.25);
  // A name without a field is no error as long as its type is known: the four value bytes are
  // passed over and the patient block after it is still found.
  f.name("_UNKNOWN_NUMBER", 5).o.i32(9);
  // Type 2 opens a nested block: its own WS1_ tag, then entries up to the matching end().
  f.name("_PATIENT_INFO", 2);
  f.o.text("WS1_", 4);
  f.name("_A", 4).o.f64(1.5);
  f.text("_B", "abc");
  f.end();
  f.name("_PROCEDURE_INFO", 2);
  f.o.text("WS1_", 4);
  f.name("_N", 5).o.i32(5);
  f.end();
  f.end();
  CMEGDataqv dataset;
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(readInfo(f.o.b, dataset), 1);
  EXPECT_EQ(boxes.count(), 0u);
  const CMEGRecordInfo& r = *dataset.getMEGRecordInfoqv();
  EXPECT_EQ(u8(r.datasetSystemType), "CTF 275");
  EXPECT_EQ(u8(r.datasetSystem), "sys");
  EXPECT_EQ(r.patientSex, 2);
  EXPECT_EQ(r.datasetMaxHeadMotionTrial, 513);
  EXPECT_EQ(r.datasetLowerBandwidth, 0.25);
  // The double adds "1.500000 \n" and the text adds "\nabc", which together leave an empty line
  // between the two.
  EXPECT_EQ(u8(r.patientInfo), "1.500000 \n\nabc");
  EXPECT_EQ(u8(r.procedureInfo), "5 \n");
}

// Every type code of an entry, read inside a patient block, adds its own text: numbers with a
// blank and a line end after them, texts and list items with a line end before them.
TEST(CtfInfoFile, EachTypeCodeAddsItsText) {
  struct Case {
    const char* what;
    int type;
    std::vector<unsigned char> value;
    const char* text;  // UTF-8
  };
  auto bytes = [](const std::function<void(BigEndian&)>& write) {
    BigEndian o;
    write(o);
    return o.b;
  };
  const Case cases[] = {
      {"text 1", 1, bytes([](BigEndian& o) { o.i32(3).text("abc", 3); }), "\nabc"},
      {"empty text 3", 3, bytes([](BigEndian& o) { o.i32(0); }), ""},
      {"text 10", 10, bytes([](BigEndian& o) { o.i32(2).text("xy", 2); }), "\nxy"},
      {"double", 4, bytes([](BigEndian& o) { o.f64(2.5); }), "2.500000 \n"},
      {"int32", 5, bytes([](BigEndian& o) { o.i32(-7); }), "-7 \n"},
      {"int16", 6, bytes([](BigEndian& o) { o.i16(-2); }), "-2 \n"},
      {"unsigned int16", 7, bytes([](BigEndian& o) { o.u16(65535); }), "65535 \n"},
      {"byte", 8, bytes([](BigEndian& o) { o.u8('Q'); }), "Q \n"},
      // A byte of the ANSI code page above 127 is its character there.
      {"byte above 127", 8, bytes([](BigEndian& o) { o.u8(0xE9); }), "\xC3\xA9 \n"},
      {"32-byte text", 9, bytes([](BigEndian& o) { o.text("field", 32); }), "\nfield"},
      {"text list, an empty item passed over", 11,
       bytes([](BigEndian& o) { o.i32(3).i32(2).text("ab", 2).i32(0).i32(1).text("c", 1); }), "\nab\nc"},
      {"empty text list", 11, bytes([](BigEndian& o) { o.i32(0); }), ""},
      {"32-byte text list", 12, bytes([](BigEndian& o) { o.i32(2).text("p", 32).text("q", 32); }), "\np\nq"},
      {"int32 list", 13, bytes([](BigEndian& o) { o.i32(2).i32(4).i32(-1); }), "\n4\n-1"},
      {"int32 14", 14, bytes([](BigEndian& o) { o.i32(12); }), "\n12"},
      {"unsigned int32 15", 15, bytes([](BigEndian& o) { o.u32(7); }), "\n7"},
      {"unsigned int32 16", 16, bytes([](BigEndian& o) { o.u32(8); }), "\n8"},
      {"int32 17", 17, bytes([](BigEndian& o) { o.i32(-3); }), "\n-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Info f;
    f.name("_PATIENT_INFO", 2);
    f.o.text("WS1_", 4);
    f.name("_V", c.type).o.append(c.value);
    f.end();
    // This entry follows the closed block, so it is found only if the value before it was consumed
    // to the exact byte. A type that took too few or too many bytes would lose "after".
    f.text("_DATASET_SYSTEM", "after");
    f.end();
    CMEGDataqv dataset;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(readInfo(f.o.b, dataset), 1);
    EXPECT_EQ(u8(dataset.getMEGRecordInfoqv()->patientInfo), c.text);
    EXPECT_EQ(u8(dataset.getMEGRecordInfoqv()->datasetSystem), "after");
  }
}

TEST(CtfInfoFile, DamagedFilesKeepWhatWasStored) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  std::vector<Case> cases;
  {
    Info f;
    f.text("_DATASET_SYSTEM", "kept");
    f.name("_DATASET_COMMENTS", 10).o.i32(1000000).text("short", 5);  // longer than the file
    cases.push_back({"text past the end", f.o.b});
  }
  {
    Info f;
    f.text("_DATASET_SYSTEM", "kept");
    f.o.i32(-4);  // negative name length
    cases.push_back({"negative name length", f.o.b});
  }
  {
    Info f;
    f.text("_DATASET_SYSTEM", "kept");
    // Unlike an unknown name, an unknown type leaves the length of the value open, so the next
    // entry cannot be located and the reading has to end.
    f.name("_X", 99).o.i32(0);  // unknown type
    cases.push_back({"unknown type", f.o.b});
  }
  {
    Info f;
    f.text("_DATASET_SYSTEM", "kept");
    // Deep enough to exhaust the stack if every level were followed.
    for (int i = 0; i < 300000; ++i) f.name("_NEST", 2).o.text("WS1_", 4);
    // The blocks are opened and never closed. The reader must give up at some depth and return 0,
    // with the entry before the nesting still stored.
    cases.push_back({"endless nesting", f.o.b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGDataqv dataset;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(readInfo(c.bytes, dataset), 0);
    EXPECT_EQ(u8(dataset.getMEGRecordInfoqv()->datasetSystem), "kept");
    EXPECT_EQ(boxes.count(), 0u);
  }
  // A file of another kind is passed over.
  CMEGDataqv dataset;
  // The result is the same 0 as for a damaged file, so the return value alone does not tell the
  // two apart.
  EXPECT_EQ(readInfo({'X', 'Y', 'Z', '_', 0, 0}, dataset), 0);
}

}  // namespace
