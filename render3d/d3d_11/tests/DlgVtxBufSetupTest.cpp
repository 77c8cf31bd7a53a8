// The vertex-buffer dialog on a vertex buffer: its fields shown, a new vertex type freeing the
// vertices (the same type keeping them), usage, and the polygon ratio's range check.
#include "render3d/d3d_11/DlgVtxBufSetup.h"

#include "render3d/d3d_11/MVB.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using D = CDlgVtxBufSetup;

// A buffer of type 2 with a block of 12 vertices, usage 2 and 5 vertices per grid cell.
struct VtxBufFixture {
  CMVBqv vb;
  CDlgVtxBufSetup dlg;
  VtxBufFixture() {
    vb.m_nVtxType = 2;
    EXPECT_EQ(vb.initBuf4triangVtx(12), 1);
    vb.m_nVtxUsed = 12;
    vb.m_nReserved = 2;
    vb.m_nVtxPerCell = 5;
    dlg.m_pVB = &vb;
    EXPECT_TRUE(dlg.Create(D::IDD));
    dlg.resetControls();
  }
  ~VtxBufFixture() { dlg.DestroyWindow(); }
};

}  // namespace

TEST(DlgVtxBufSetup, ShowsTheBuffer) {
  VtxBufFixture f;
  EXPECT_EQ(testsupport::itemsOf(f.dlg, D::IDC_VERTEX_TYPE),
            (std::vector<CString>{"FVF_PN  ", "FVF_PNCd", "FVF_PNCs", "FVF_PNCds"}));
  EXPECT_EQ(testsupport::itemsOf(f.dlg, D::IDC_USAGE), (std::vector<CString>{"Default", "Immutable", "Dynamic", "Staging"}));
  EXPECT_EQ(testsupport::selectionOf(f.dlg, D::IDC_VERTEX_TYPE), 2);
  EXPECT_EQ(testsupport::selectionOf(f.dlg, D::IDC_USAGE), 2);
  EXPECT_EQ(testsupport::textOf(f.dlg, D::IDC_POLYGON_RATIO), "5");
  EXPECT_FALSE(afxui::input::isEnabled(f.dlg, D::IDC_MATERIAL));
  // A type the box does not list shows no selection.
  f.vb.m_nVtxType = 9;
  testsupport::clickButton(f.dlg, D::IDC_UPDATE);
  EXPECT_EQ(testsupport::selectionOf(f.dlg, D::IDC_VERTEX_TYPE), -1);

  // Without a buffer: type 1 and usage "Default" are chosen, and nothing is reloaded.
  CDlgVtxBufSetup empty;
  ASSERT_TRUE(empty.Create(D::IDD));
  EXPECT_EQ(testsupport::selectionOf(empty, D::IDC_VERTEX_TYPE), 1);
  EXPECT_EQ(testsupport::selectionOf(empty, D::IDC_USAGE), 0);
  EXPECT_EQ(empty.resetControls(), 0);
  testsupport::chooseItem(empty, D::IDC_VERTEX_TYPE, 3);  // no buffer: nothing to do
  empty.DestroyWindow();
}

TEST(DlgVtxBufSetup, ANewVertexTypeFreesTheVerticesAndTheSameTypeKeepsThem) {
  VtxBufFixture f;
  void* const block = f.vb.getBufPtr();
  ASSERT_NE(block, nullptr);
  static_cast<float*>(block)[0] = 7.5f;
  testsupport::chooseItem(f.dlg, D::IDC_VERTEX_TYPE, 2);  // the buffer's own type
  EXPECT_EQ(f.vb.getBufPtr(), block);
  EXPECT_FLOAT_EQ(static_cast<float*>(f.vb.getBufPtr())[0], 7.5f);
  EXPECT_EQ(f.vb.m_nVtxUsed, 12);
  testsupport::chooseItem(f.dlg, D::IDC_VERTEX_TYPE, CString("FVF_PNCds"));
  EXPECT_EQ(f.vb.m_nVtxType, 3);
  EXPECT_EQ(f.vb.getBufPtr(), nullptr);
  EXPECT_EQ(f.vb.getBufSize(), 0);
  EXPECT_EQ(f.vb.m_nVtxCount, 0);
  EXPECT_EQ(f.vb.m_nVtxUsed, 0);
  testsupport::chooseItem(f.dlg, D::IDC_USAGE, CString("Staging"));
  EXPECT_EQ(f.vb.m_nReserved, 3);
  EXPECT_EQ(f.vb.m_nVtxType, 3);
}

TEST(DlgVtxBufSetup, PolygonRatioIsStoredWithinOneToSix) {
  struct Case {
    int button;
    const char* text;
    int64_t stored;  // the buffer's vertices per grid cell afterwards (5 before)
    const char* message;
  };
  const Case cases[] = {
      {D::IDC_APPLY, "6", 6, nullptr},
      {D::IDC_APPLY, "1", 1, nullptr},
      {D::IDC_APPLY, "7", 5, "Please enter an integer between 1 and 6."},
      {D::IDC_APPLY, "0", 5, "Please enter an integer between 1 and 6."},
      {D::IDC_APPLY, "two", 5, "Please enter an integer."},
      {IDOK, "3", 3, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testsupport::MessageBoxRecorder boxes;
    VtxBufFixture f;
    testsupport::typeInto(f.dlg, D::IDC_POLYGON_RATIO, c.text);
    testsupport::clickButton(f.dlg, c.button);
    EXPECT_EQ(f.vb.m_nVtxPerCell, c.stored);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), c.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
}
