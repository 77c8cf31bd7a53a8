/*
 * Pins the byte layout of the configuration record and how it behaves in archives, guide files and
 * the settings file. The helpers build the expected bytes by hand, so storing is compared with a
 * fixed layout and not merely with what loading accepts. A guide file holds the record alone,
 * while the settings file puts a save count in front of it. A load that fails must leave the path
 * and transform as they were.
 */
#include "acquisition/digitiser/ph_digital_acquisition/PhAcqConfig.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "outside/ph_digital_data/DigitData.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using testsupport::Bytes;
using testsupport::MessageBoxRecorder;
using testsupport::TempDir;

namespace {

// Layout: a tag, one integer, then the sixteen doubles in index order, which take 128 bytes.
Bytes transformRecord(const double* m) {
  Bytes b;
  b.str("DIGITTRANSFORMPARM").i32(20270101);
  for (int i = 0; i < 16; ++i) b.f64(m[i]);
  return b;
}

// The integer after the path says whether a transform record follows: 1 with a transform, 0 for
// null, where the record ends.
Bytes configRecord(const char* path, const double* transform) {
  Bytes b;
  b.str("GUIDCONFIGDATA").i32(20060609).str(path).i32(transform ? 1 : 0);
  if (transform) b.append(transformRecord(transform));
  return b;
}

// Keeps the two failures apart: -1 for an archive exception, 0 for a record that serialize
// refuses. Success is 1.
int loadRecord(CPhAcqConfig& c, const std::vector<BYTE>& bytes, CDigitDataqv* ds) {
  try {
    return testsupport::loadWith(bytes, [&](CArchive& ar) { return c.serialize(ar, ds); });
  } catch (CArchiveException&) {
    return -1;
  }
}

}  // namespace

TEST(PhAcqConfig, RecordBytesRoundTripAndForeignRecords) {
  CDigitDataqv ds;
  // Gives sixteen different values from -3 to 4.5 in steps of a half, all exact in binary, so
  // equality is a fair test and swapped elements show.
  for (int i = 0; i < 16; ++i) ds.transform[i] = i * 0.5 - 3;
  CPhAcqConfig c;
  c.m_strConfigPath = CString("/data/guide α.gci");
  const auto bytes = testsupport::storeWith([&](CArchive& ar) { return c.serialize(ar, &ds); });
  EXPECT_EQ(bytes, configRecord("/data/guide α.gci", ds.transform).b);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return c.serialize(ar, nullptr); }),
            configRecord("/data/guide α.gci", nullptr).b);

  CDigitDataqv other;
  CPhAcqConfig back;
  ASSERT_EQ(loadRecord(back, bytes, &other), 1);
  EXPECT_EQ(back.m_strConfigPath, c.m_strConfigPath);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(other.transform[i], ds.transform[i]);

  MessageBoxRecorder boxes;
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"version", Bytes().str("GUIDCONFIGDATA").i32(20060610).str("x").i32(0)},
      {"tag", Bytes().str("GUIDCONFIGDATX").i32(20060609).str("x").i32(0)},
  };
  // Each case spoils one field, the version by one or the last letter of the tag, and leaves the
  // rest well formed.
  for (const Case& k : cases) {
    boxes.clear();
    CPhAcqConfig f;
    f.m_strConfigPath = CString("kept");
    EXPECT_EQ(loadRecord(f, k.bytes.b, &other), 0) << k.what;
    EXPECT_EQ(boxes.last(), CString("Wrong file format!")) << k.what;
    EXPECT_EQ(f.m_strConfigPath, CString("kept")) << k.what;
  }
}

// Every cut of a record gives an archive exception or a refusal and changes nothing.
TEST(PhAcqConfig, TruncatedRecordChangesNothing) {
  double m[16];
  for (int i = 0; i < 16; ++i) m[i] = i + 1;
  const Bytes whole = configRecord("p", m);
  MessageBoxRecorder boxes;
  // Runs from an empty archive to a record lacking only its last byte, so the transform must be
  // read whole before it is applied.
  for (size_t n = 0; n < whole.b.size(); ++n) {
    CDigitDataqv ds;
    CPhAcqConfig c;
    c.m_strConfigPath = CString("kept");
    ASSERT_LE(loadRecord(c, whole.cut(n).b, &ds), 0) << n;
    ASSERT_EQ(c.m_strConfigPath, CString("kept")) << n;
    // Element 1 would be 2 if any of the source transform had been copied in order.
    ASSERT_EQ(ds.transform[1], 0.0) << n;
  }
}

TEST(PhAcqConfig, GuideFilesAndSettingsFile) {
  TempDir dir;
  MessageBoxRecorder boxes;
  CDigitDataqv ds;
  ds.transform[3] = 12.5;
  CPhAcqConfig c;
  c.m_strConfigPath = CString("a.gci");
  const CString gci = dir.file("a.gci");
  ASSERT_EQ(c.saveConfig(gci, &ds), 1);
  CPhAcqConfig d;
  CDigitDataqv ds2;
  ASSERT_EQ(d.openConfig(gci, &ds2), 1);
  // The path comes from inside the record, not from the full file name passed to openConfig.
  EXPECT_EQ(d.m_strConfigPath, CString("a.gci"));
  EXPECT_EQ(ds2.transform[3], 12.5);
  EXPECT_EQ(d.openConfig(dir.file("missing.gci"), &ds2), 0);
  EXPECT_EQ(boxes.last(), CString("File could not be opened "));
  // Saving a guide file does not make missing folders, whereas writeSettings makes its own folder.
  EXPECT_EQ(c.saveConfig(dir.file("no/such/folder/a.gci"), &ds), 0);
  EXPECT_EQ(boxes.last(), CString("File could not be opened "));
  {
    std::ofstream(dir.path() + "/short.gci") << "x";
  }
  // One byte cannot hold a record; openConfig turns this into a message and 0, so no exception
  // reaches the caller.
  EXPECT_EQ(d.openConfig(dir.file("short.gci"), &ds2), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong file format!"));

  const std::string folder = dir.path() + "/config";
  CPhAcqConfig::setSettingsFolder(CString(folder.c_str()));
  EXPECT_EQ(CPhAcqConfig::settingsPath(), CString((folder + "/DigitDataPhQv.ini").c_str()));
  boxes.clear();
  CPhAcqConfig s;
  EXPECT_EQ(s.readSettings(&ds), 0);  // none yet: quiet
  EXPECT_EQ(boxes.count(), 0u);
  s.m_strConfigPath = CString("b.gci");
  ASSERT_EQ(s.writeSettings(&ds), 1);
  ASSERT_EQ(s.writeSettings(&ds), 1);
  EXPECT_EQ(s.m_nSaveCount, 2);
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::ifstream in(folder + "/DigitDataPhQv.ini", std::ios::binary);
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), {});
  Bytes expected;
  // Two writes leave a count of 2 and a single record, so each write replaces the file instead of
  // appending.
  expected.i32(2).append(configRecord("b.gci", ds.transform));
  EXPECT_EQ(bytes, expected.b);
  CPhAcqConfig t;
  CDigitDataqv ds3;
  ASSERT_EQ(t.readSettings(&ds3), 1);
  EXPECT_EQ(t.m_nSaveCount, 2);
  EXPECT_EQ(t.m_strConfigPath, CString("b.gci"));
  EXPECT_EQ(ds3.transform[3], 12.5);

  // A path below short.gci, a regular file, can't become a folder whatever the user's permissions.
  CPhAcqConfig::setSettingsFolder(CString((dir.path() + "/short.gci/sub").c_str()));
  EXPECT_EQ(t.writeSettings(&ds3), 0);  // the folder cannot be made: shown, count kept
  EXPECT_EQ(t.m_nSaveCount, 2);
  EXPECT_EQ(boxes.count(), 1u);
  CPhAcqConfig::setSettingsFolder(CString());
}
