// The MSI 3D viewer facade's record: without a window (the old records), with the window block
// nesting the view's record, cut records refused with the facade kept, and the refusals.
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"

#include "afx/Exception.h"
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <vector>

#include "render3d/msi_3d_viewer/tests/data/MSI3DViewArchiveFixtures.inc"

using testsupport::Bytes;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// Loads bytes into the facade; 0 also when the archive ran out.
int load(CMSI3DViewFaceqv& face, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  try {
    return testsupport::loadWith(bytes, [&](CArchive& ar) { return face.serialize(ar); }, left);
  } catch (const CArchiveException&) {
    return 0;
  }
}

std::vector<BYTE> store(CMSI3DViewFaceqv& face) {
  return storeWith([&](CArchive& ar) { return face.serialize(ar); });
}

// The facade's record with a window block: play interval and the view's record.
Bytes withWindow(INT32 interval, const std::vector<unsigned char>& view) {
  return Bytes().str("MSI3DVIEWFACE").i32(20130327).i32(1).str("DlgMSI3DVIEW").i32(20130327).i32(interval).append(
      std::vector<BYTE>(view.begin(), view.end()));
}

TEST(MSI3DViewFace, RecordWithoutWindow) {
  CMSI3DViewFaceqv face;
  const Bytes record = Bytes().str("MSI3DVIEWFACE").i32(20130327).i32(0);
  EXPECT_EQ(store(face), record.b);
  ULONGLONG left = 1;
  EXPECT_EQ(load(face, record.b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(face.getDlgMSI3DView(), nullptr);

  // An old record (flag 0) leaves a window object as it is.
  ASSERT_EQ(face.setFaceAnaDataqv(nullptr), 1);
  CDlgMSI3DViewqv* dlg = face.getDlgMSI3DView();
  ASSERT_NE(dlg, nullptr);
  dlg->m_iPlayInterval = 40;
  EXPECT_EQ(load(face, record.b), 1);
  EXPECT_EQ(face.getDlgMSI3DView(), dlg);
  EXPECT_EQ(dlg->m_iPlayInterval, 40);
}

TEST(MSI3DViewFace, TheWindowBlockIsWrittenAndReadBack) {
  // A window object with its default view: interval 100 and the bare view record.
  CMSI3DViewFaceqv face;
  ASSERT_EQ(face.setSegmentTools(nullptr), 1);
  EXPECT_EQ(store(face), withWindow(100, msi3dviewfixtures::kBare).b);

  // Loading builds the window object but not the window; the view takes its record.
  CMSI3DViewFaceqv loaded;
  const Bytes record = withWindow(250, msi3dviewfixtures::kWithTool);
  ULONGLONG left = 1;
  ASSERT_EQ(load(loaded, record.b, &left), 1);
  EXPECT_EQ(left, 0u);
  CDlgMSI3DViewqv* dlg = loaded.getDlgMSI3DView();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetSafeHwnd(), nullptr);
  EXPECT_EQ(dlg->m_iCreated, 0);
  EXPECT_EQ(dlg->m_iPlayInterval, 250);
  EXPECT_EQ(dlg->m_view.m_faceMsiRnd.m_nCurrentRendID, 7);
  EXPECT_EQ(dlg->m_view.m_iSegmentFaceOwned, 1);
  EXPECT_EQ(store(loaded), record.b);
}

// A cut record is refused. Once the presence flag is read a window object is built (and kept),
// and once the window's play interval is read it is the window's; the view keeps its state.
TEST(MSI3DViewFace, EveryCutRecordIsRefusedAndTheFacadeKept) {
  const Bytes whole = withWindow(250, msi3dviewfixtures::kWithTool);
  const size_t flagRead = Bytes().str("MSI3DVIEWFACE").i32(20130327).i32(1).b.size();
  const size_t intervalRead = withWindow(250, {}).b.size();
  for (size_t cut = 0; cut < whole.b.size(); ++cut) {
    SCOPED_TRACE(cut);
    MessageBoxRecorder boxes;
    CMSI3DViewFaceqv fresh;
    EXPECT_EQ(load(fresh, whole.cut(cut).b), 0);
    EXPECT_EQ(fresh.getDlgMSI3DView() != nullptr, cut >= flagRead);
    CMSI3DViewFaceqv held;
    ASSERT_EQ(held.setFaceAnaDataqv(nullptr), 1);
    CDlgMSI3DViewqv* dlg = held.getDlgMSI3DView();
    dlg->m_iPlayInterval = 40;
    EXPECT_EQ(load(held, whole.cut(cut).b), 0);
    EXPECT_EQ(held.getDlgMSI3DView(), dlg);
    EXPECT_EQ(dlg->m_iPlayInterval, cut >= intervalRead ? 250 : 40);
    EXPECT_EQ(dlg->m_view.m_pSegmentFace, nullptr);
    EXPECT_EQ(dlg->m_view.m_faceMsiRnd.m_nCurrentRendID, 0);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(MSI3DViewFace, Refusals) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;  // null: none
  };
  const Bytes head = Bytes().str("MSI3DVIEWFACE").i32(20130327).i32(1);
  const Case cases[] = {
      {"tag", Bytes().str("MSI3DVIEWFACE ").i32(20130327), "MSI3DView File format error"},
      {"version", Bytes().str("MSI3DVIEWFACE").i32(20130328), nullptr},
      {"window tag", Bytes(head).str("DlgMSI3DVIEw").i32(20130327).i32(100).append(msi3dviewfixtures::kBare),
       "DlgMSI3DViewFile File format error"},
      {"window version", Bytes(head).str("DlgMSI3DVIEW").i32(20170605).i32(100).append(msi3dviewfixtures::kBare),
       nullptr},
      {"view tag", Bytes(head).str("DlgMSI3DVIEW").i32(20130327).i32(100).str("StaticMSI3DVIEw").i32(20170605),
       "Static MSI3DVIEW File format error"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    CMSI3DViewFaceqv face;
    EXPECT_EQ(load(face, c.bytes.b), 0) << c.what;
    // A window block is read into a window object built for it, which stays.
    EXPECT_EQ(face.getDlgMSI3DView() != nullptr, std::string(c.what) != "tag" && std::string(c.what) != "version")
        << c.what;
    ASSERT_EQ(boxes.count(), c.message ? 1u : 0u) << c.what;
    if (c.message) {
      EXPECT_EQ(boxes.last().toUtf8(), c.message) << c.what;
    }
  }
}

}  // namespace
