#include "afx/Archive.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> stored(const std::function<void(CArchive&)>& write) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    write(ar);
    ar.Close();
  }
  return f.Detach();
}

template <class T>
T loaded(const std::vector<BYTE>& bytes) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  T v{};
  ar >> v;
  return v;
}

std::vector<BYTE> unicodeStringBytes(size_t n, std::vector<BYTE> lengthForm) {
  std::vector<BYTE> b = {0xFF, 0xFE, 0xFF};
  b.insert(b.end(), lengthForm.begin(), lengthForm.end());
  for (size_t i = 0; i < n; ++i) {
    b.push_back(static_cast<BYTE>('a' + i % 26));
    b.push_back(0);
  }
  return b;
}

CString letters(size_t n) {
  std::u16string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char16_t>('a' + i % 26));
  return CString(s);
}

}  // namespace

TEST(CArchive, ScalarsAreLittleEndianWithOneByteBool) {
  auto b = stored([](CArchive& ar) {
    ar << true << static_cast<BYTE>(0xAB) << static_cast<short>(-2) << 0x01020304 << static_cast<BOOL>(TRUE)
       << 0x1122334455667788LL << 1.0 << 2.0f;
  });
  const std::vector<BYTE> want = {0x01, 0xAB, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00,
                                  0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,
                                  0x00, 0x00, 0x00, 0x40};
  EXPECT_EQ(b, want);
}

// One field list serves both directions: what it stores, it loads back in the same order.
TEST(CArchive, ExchangeStoresAndLoadsByTheArchivesDirection) {
  int a = 7, b = -3;
  double d = 2.5;
  CString s("name");
  const std::vector<BYTE> bytes = stored([&](CArchive& ar) {
    exchange(ar, {&a, &b});
    exchange(ar, d);
    exchange(ar, s);
  });
  EXPECT_EQ(bytes, stored([&](CArchive& ar) { ar << a << b << d << s; }));
  int a2 = 0, b2 = 0;
  double d2 = 0;
  CString s2;
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  exchange(ar, {&a2, &b2});
  exchange(ar, d2);
  exchange(ar, s2);
  EXPECT_EQ(a2, 7);
  EXPECT_EQ(b2, -3);
  EXPECT_EQ(d2, 2.5);
  EXPECT_EQ(s2, CString("name"));
}

TEST(CArchive, AnyNonZeroByteReadsAsTrue) {
  EXPECT_TRUE(loaded<bool>({0x02}));
  EXPECT_FALSE(loaded<bool>({0x00}));
}

// Every length form of MFC's Unicode string: byte, word, dword.
TEST(CArchive, StringLengthForms) {
  struct Case {
    size_t length;
    std::vector<BYTE> lengthBytes;
  };
  const Case cases[] = {
      {0, {0x00}},
      {1, {0x01}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    CString s = letters(c.length);
    auto bytes = stored([&](CArchive& ar) { ar << s; });
    EXPECT_EQ(bytes, unicodeStringBytes(c.length, c.lengthBytes)) << "length " << c.length;
    EXPECT_EQ(loaded<CString>(bytes), s) << "length " << c.length;
  }
}

TEST(CArchive, ReadsTheSingleByteFormAsWindows1252) {
  EXPECT_EQ(loaded<CString>({0x03, 'A', 0x80, 0xE9}), CString(u"A\u20AC\u00E9"));
  std::vector<BYTE> longForm = {0xFF, 0x2C, 0x01};  // 300 bytes
  longForm.insert(longForm.end(), 300, 'x');
  EXPECT_EQ(loaded<CString>(longForm), CString(u'x', 300));
}

TEST(CArchive, NonAsciiTextRoundTrips) {
  CString s("\xE8\x84\x91\xE7\x94\xB5\xE5\x9B\xBE MEG");
  auto bytes = stored([&](CArchive& ar) { ar << s; });
  EXPECT_EQ(bytes.size(), 3u + 1u + 2u * 7u);
  EXPECT_EQ(loaded<CString>(bytes), s);
}

TEST(CArchive, TruncatedDataThrows) {
  EXPECT_THROW(loaded<int>({0x01, 0x02}), CArchiveException);
  EXPECT_THROW(loaded<double>({}), CArchiveException);
  // A string whose length promises more than the stream holds fails before allocating.
  EXPECT_THROW(loaded<CString>({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), CArchiveException);
  EXPECT_THROW(loaded<CString>({0xFF, 0xFE, 0xFF, 0x05, 'a', 0}), CArchiveException);
  try {
    loaded<int>({0x01});
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
  }
}

TEST(CArchive, WrongDirectionThrows) {
  CMemFile f;
  CArchive st(&f, CArchive::store);
  int v = 0;
  EXPECT_THROW(st >> v, CArchiveException);
  CMemFile g(std::vector<BYTE>{1, 2, 3, 4});
  CArchive ld(&g, CArchive::load);
  try {
    ld << 5;
    FAIL() << "writing while loading must throw";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
  }
}

TEST(CArchive, BulkArraysAndBufferBoundaries) {
  std::vector<double> values(100000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i) * 0.5;
  auto bytes = stored([&](CArchive& ar) {
    ar << 7;
    ar.WriteArray(values.data(), values.size());
    ar << CString("end");
  });
  ASSERT_EQ(bytes.size(), 4 + values.size() * 8 + 3 + 1 + 6);
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load, 4096);
  int head = 0;
  ar >> head;
  std::vector<double> back(values.size());
  ar.ReadArray(back.data(), back.size());
  CString tail;
  ar >> tail;
  EXPECT_EQ(head, 7);
  EXPECT_EQ(back, values);
  EXPECT_EQ(tail, CString("end"));
  EXPECT_EQ(ar.GetRemaining(), 0u);
}

TEST(CArchive, CanHoldComparesCountsWithWhatIsLeft) {
  CMemFile f(std::vector<BYTE>(80, 0));
  CArchive ar(&f, CArchive::load);
  EXPECT_TRUE(ar.CanHold(10, 8));
  EXPECT_FALSE(ar.CanHold(11, 8));
  EXPECT_FALSE(ar.CanHold(0xFFFFFFFFFFFFull, 8));
  int v;
  ar >> v;
  EXPECT_EQ(ar.GetRemaining(), 76u);
}

TEST(CArchive, RequireHoldThrowsTheEndOfFileForANegativeOrTooLargeCount) {
  CMemFile f(std::vector<BYTE>(80, 0));
  CArchive ar(&f, CArchive::load);
  ar.m_strFileName = CString("data.bin");
  EXPECT_NO_THROW(ar.RequireHold(10, 8));
  EXPECT_NO_THROW(ar.RequireHold(0, 8));
  for (LONGLONG count : {11LL, -1LL}) {
    try {
      ar.RequireHold(count, 8);
      ADD_FAILURE() << "no exception for " << count;
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
      EXPECT_EQ(e.m_strFileName, CString("data.bin"));
    }
  }
}

TEST(CArchive, FileRoundTripAndSaveFileKeepsOldContentOnFailure) {
  testsupport::TempDir dir;
  CString path = dir.file("a.bin");
  {
    CFile f(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    ar << CString("FIDPT3D") << 20211230;
    ar.Close();
  }
  {
    CSaveFile f;
    ASSERT_TRUE(f.Open(path));
    f.Write("partial", 7);
    // destroyed without Commit: the old file stays
  }
  {
    CFile f(path, CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    CString tag;
    int version = 0;
    ar >> tag >> version;
    EXPECT_EQ(tag, CString("FIDPT3D"));
    EXPECT_EQ(version, 20211230);
  }
  {
    CSaveFile f;
    ASSERT_TRUE(f.Open(path));
    f.Write("new", 3);
    ASSERT_TRUE(f.Commit());
  }
  EXPECT_EQ(testsupport::readFileBytes(afx::nativePath(path)), (std::vector<unsigned char>{'n', 'e', 'w'}));
}

// System calls of this process so far: reads (syscr) or writes (syscw).
long long ioCalls(const char* key) {
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value)
    if (name == std::string(key) + ":") return value;
  return -1;
}

TEST(CArchive, FlushedRecordsReachTheFileInLargePieces) {
  testsupport::TempDir dir;
  const CString path = dir.file("records.bin");
  const long long before = ioCalls("syscw");
  ASSERT_GE(before, 0) << "no /proc/self/io";
  std::vector<BYTE> expected;
  {
    CFile f(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store, 4096);
    for (int i = 0; i < 20000; ++i) {
      // Every record flushes the archive, as the system's records do.
      ar << CString("RECORDQV") << i << static_cast<double>(i) * 0.5;
      ar.Flush();
      if (i == 7000) {
        // What the file is asked in between counts what was flushed.
        const ULONGLONG written = 7001 * (4 + 16 + 4 + 8);
        EXPECT_EQ(f.GetPosition(), written);
        EXPECT_EQ(f.GetLength(), written);
      }
    }
    ar.Close();
    f.Close();
  }
  const long long calls = ioCalls("syscw") - before;
  const std::vector<unsigned char> bytes = testsupport::readFileBytes(afx::nativePath(path));
  ASSERT_EQ(bytes.size(), 20000u * 32);
  // 640 kB in one or two pieces, not in 20,000 writes.
  EXPECT_LT(calls, 50);
  CFile f(path, CFile::modeRead);
  CArchive ar(&f, CArchive::load);
  for (int i = 0; i < 20000; ++i) {
    CString tag;
    int n = 0;
    double d = 0;
    ar >> tag >> n >> d;
    ASSERT_EQ(n, i);
    ASSERT_EQ(d, i * 0.5);
  }
}

TEST(CArchive, AWriteErrorStillComesFromClose) {
  // The device is full: the gathered writes fail when they go out, at the latest in Close.
  CFile f;
  ASSERT_TRUE(f.Open(CString("/dev/full"), CFile::modeWrite));
  CArchive ar(&f, CArchive::store, 4096);
  try {
    ar << CString("RECORDQV") << 1;
    ar.Flush();
    ar.Close();
    ADD_FAILURE() << "no error from a full device";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::diskFull);
  }
}

TEST(CArchive, LoadingReadsInLargePiecesAndSeesAFileThatGrew) {
  testsupport::TempDir dir;
  const CString path = dir.file("grow.bin");
  {
    CFile f(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    for (int i = 0; i < 20000; ++i) ar << CString("RECORDQV") << i;
    ar.Close();
  }
  CFile in(path, CFile::modeRead);
  const long long before = ioCalls("syscr");
  {
    // A small buffer asked for still reads the 460 kB in a few pieces.
    CArchive ar(&in, CArchive::load, 4096);
    for (int i = 0; i < 20000; ++i) {
      CString tag;
      int n = 0;
      ar >> tag >> n;
      ASSERT_EQ(n, i);
    }
    EXPECT_LT(ioCalls("syscr") - before, 50);
    EXPECT_EQ(ar.GetRemaining(), 0u);
    // Another writer appends a record; the archive, having measured the file, takes it.
    {
      CFile out(path, CFile::modeWrite | CFile::modeNoTruncate);
      out.SeekToEnd();
      CArchive more(&out, CArchive::store);
      more << CString("LATE");
      more.Close();
    }
    CString late;
    ar >> late;
    EXPECT_EQ(late, CString("LATE"));
  }
}

TEST(CFile, OpenFailureReportsCause) {
  testsupport::TempDir dir;
  CFile f;
  CFileException e;
  EXPECT_FALSE(f.Open(dir.file("missing.bin"), CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  EXPECT_NE(e.GetErrorMessage().Find("missing.bin"), -1);
  EXPECT_THROW(CFile(dir.file("missing.bin"), CFile::modeRead), CFileException);
}

TEST(CFile, WindowsSeparatorsAreAccepted) {
  testsupport::TempDir dir;
  CString winPath = CString(dir.path()) + "\\sub.bin";
  // the backslash stands for the folder separator
  CFile f;
  ASSERT_TRUE(f.Open(winPath, CFile::modeCreate | CFile::modeWrite));
  f.Close();
  EXPECT_TRUE(CFile::Exists(dir.file("sub.bin")));
  EXPECT_EQ(CFile(dir.file("sub.bin"), CFile::modeRead).GetFileTitle(), CString("sub"));
}

TEST(CStdioFile, ReadsLinesWithEitherEnding) {
  testsupport::TempDir dir;
  testsupport::writeFileBytes(dir.path() + "/t.txt", {'a', '\r', '\n', 'b', '\n', 'c'});
  CStdioFile f(dir.file("t.txt"), CFile::modeRead);
  CString line;
  std::vector<CString> lines;
  while (f.ReadString(line)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], CString("a"));
  EXPECT_EQ(lines[1], CString("b"));
  EXPECT_EQ(lines[2], CString("c"));
}
