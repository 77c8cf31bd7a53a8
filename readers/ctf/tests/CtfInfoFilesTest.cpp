#include "readers/ctf/CtfDatasetReader.h"

#include "core/sensors/electric/MEGRecordInfo.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "readers/ctf/tests/CtfFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ctffixture::BigEndian;
using Info = ctffixture::InfoFile;

std::string u8(const CString& s) { return s.toUtf8(); }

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
  f.name("_DATASET_MAXHEADMOTIONTRIAL", 7).o.i16(513);
  f.name("_DATASET_LOWERBANDWIDTH", 4).o.f64(0.25);
  f.name("_UNKNOWN_NUMBER", 5).o.i32(9);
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
  EXPECT_EQ(u8(r.patientInfo), "1.500000 \n\nabc");
  EXPECT_EQ(u8(r.procedureInfo), "5 \n");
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
    f.name("_X", 99).o.i32(0);  // unknown type
    cases.push_back({"unknown type", f.o.b});
  }
  {
    Info f;
    f.text("_DATASET_SYSTEM", "kept");
    // Deep enough to exhaust the stack if every level were followed.
    for (int i = 0; i < 300000; ++i) f.name("_NEST", 2).o.text("WS1_", 4);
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
  EXPECT_EQ(readInfo({'X', 'Y', 'Z', '_', 0, 0}, dataset), 0);
}

}  // namespace
