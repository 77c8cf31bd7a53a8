// The query's bytes: a UTF-16 archive string then a little-endian uint32; a cut-off load leaves
// the record as it was.
#include "outside/dicom_base/FindPatientPkg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<BYTE> store(CFindPatientPkg& pkg) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    pkg.serialize(ar);
    // The archive is closed before Detach takes the bytes, so that what it still buffers has
    // reached the file.
    ar.Close();
  }
  return file.Detach();
}

TEST(FindPatientPkg, StoresNameThenId) {
  CFindPatientPkg pkg;
  pkg.m_strPatientName = CString("Ab");
  pkg.m_nPatientID = 0x01020304u;
  // FF FE FF marks a UTF-16 string and 2 is its length in characters; the ID's lowest byte, 04,
  // comes first.
  const std::vector<BYTE> expected = {0xFF, 0xFE, 0xFF, 2, 'A', 0, 'b', 0, 0x04, 0x03, 0x02, 0x01};
  EXPECT_EQ(store(pkg), expected);
}

TEST(FindPatientPkg, RoundTripAndTruncatedLoadKeepsRecord) {
  CFindPatientPkg pkg;
  pkg.m_strPatientName = CString("ROE^RICHARD");
  // Larger than a signed 32-bit integer can hold, so the ID must stay unsigned all the way.
  pkg.m_nPatientID = 4000000000u;
  std::vector<BYTE> bytes = store(pkg);

  CFindPatientPkg back;
  CMemFile in(bytes);
  CArchive ar(&in, CArchive::load);
  EXPECT_EQ(back.serialize(ar), 1);
  EXPECT_EQ(back.m_strPatientName, pkg.m_strPatientName);
  EXPECT_EQ(back.m_nPatientID, pkg.m_nPatientID);

  // Without the last byte the name still loads and the ID fails, so an unchanged name shows that
  // it went into a temporary.
  bytes.pop_back();
  CFindPatientPkg kept;
  kept.m_strPatientName = CString("old");
  kept.m_nPatientID = 7;
  CMemFile cut(bytes);
  CArchive arCut(&cut, CArchive::load);
  EXPECT_THROW(kept.serialize(arCut), CArchiveException);
  EXPECT_EQ(kept.m_strPatientName, CString("old"));
  EXPECT_EQ(kept.m_nPatientID, 7u);
}

}  // namespace
