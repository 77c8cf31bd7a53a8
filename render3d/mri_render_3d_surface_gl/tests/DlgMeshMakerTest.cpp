// The mesh options dialog: its template, the radio group exchanged with its member, and every
// control's command leaving the choice to the exchange.
#include "render3d/mri_render_3d_surface_gl/DlgMeshMaker.h"

#include "afxui/Menu.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <iterator>

using D = CDlgMeshMaker;

namespace {

// Holds a created and shown dialog for the length of a test. The member is set before Create,
// because the radio group takes its first check from it.
struct Opened {
  D dlg;
  explicit Opened(int model = 0) {
    dlg.m_nRenderModel = model;
    EXPECT_TRUE(dlg.Create());
    dlg.ShowWindow(SW_SHOW);
  }
  ~Opened() {
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
  int checked() { return dlg.GetCheckedRadioButton(D::IDC_SMOOTH, D::IDC_CLEAR); }
};

// The index is the button's place in the group, which is what m_nRenderModel holds, not the
// control id: Clear is 2.
const struct {
  int id;
  const char* text;
  int index;
} kButtons[] = {{D::IDC_SMOOTH, "Smooth", 0}, {D::IDC_NORMAL, "Normal", 1}, {D::IDC_CLEAR, "Clear", 2}};

}  // namespace

TEST(DlgMeshMaker, ShowsTheModelOfItsMember) {
  EXPECT_EQ(D().m_nRenderModel, 0);
  for (const auto& b : kButtons) {
    Opened o(b.index);
    CString caption;
    o.dlg.GetWindowText(caption);
    EXPECT_EQ(caption, CString("Mesh Options"));
    EXPECT_EQ(testsupport::textOf(o.dlg, b.id), CString(b.text));
    EXPECT_EQ(o.checked(), b.id) << b.text;
    for (const auto& other : kButtons) {
      // All three buttons are read for each model, so a second button left checked is caught too.
      EXPECT_EQ(testsupport::checkOf(o.dlg, other.id), other.id == b.id ? 1 : 0) << b.text << " " << other.text;
    }
  }
  Opened none(-1);
  EXPECT_EQ(none.checked(), 0) << "no button for a model outside the group";
}

TEST(DlgMeshMaker, EveryButtonIsReadBackByItsIndexOnlyThroughTheExchange) {
  Opened o(0);
  for (const auto& b : kButtons) {
    SCOPED_TRACE(b.text);
    // 7 belongs to no button, so a command that wrote the member, or an exchange that did not,
    // shows up. A value from 0 to 2 could match by chance.
    o.dlg.m_nRenderModel = 7;
    testsupport::setChecked(o.dlg, b.id, 1);
    EXPECT_EQ(o.checked(), b.id);
    EXPECT_EQ(o.dlg.m_nRenderModel, 7) << "the command does nothing by itself";
    ASSERT_TRUE(o.dlg.UpdateData(TRUE));
    EXPECT_EQ(o.dlg.m_nRenderModel, b.index);
  }
  // Clicking the checked button again keeps it, and the other commands change nothing.
  testsupport::clickButton(o.dlg, D::IDC_CLEAR);
  ASSERT_TRUE(o.dlg.UpdateData(TRUE));
  EXPECT_EQ(o.dlg.m_nRenderModel, 2);
  EXPECT_TRUE(o.dlg.IsWindowVisible());
}

TEST(DlgMeshMaker, TheLibraryHoldsTheMeshMenu) {
  const afxui::MenuTemplate* menu = afxui::findMenuTemplate(IDR_MESH_MENU);
  ASSERT_NE(menu, nullptr);
  // ASSERT rather than EXPECT, because the lines below index both items and would read past the
  // end of a shorter list.
  ASSERT_EQ(menu->items.size(), 2u);
  EXPECT_STREQ(menu->items[0].text, "File");
  ASSERT_EQ(menu->items[0].items.size(), 1u);
  EXPECT_EQ(menu->items[0].items[0].id, 26045u);
  EXPECT_STREQ(menu->items[0].items[0].text, "Exit");
  EXPECT_STREQ(menu->items[1].text, "Edit");
  const struct {
    UINT id;
    // The entries are compared by position, so their order counts: 26046 comes last although its
    // number is not the highest.
    const char* text;
  } edit[] = {{26043, "Delete"}, {26044, "Color"}, {26047, "Name"}, {26048, "Blend"}, {26046, "Switch display"}};
  ASSERT_EQ(menu->items[1].items.size(), std::size(edit));
  for (size_t n = 0; n < std::size(edit); ++n) {
    EXPECT_EQ(menu->items[1].items[n].id, edit[n].id);
    EXPECT_STREQ(menu->items[1].items[n].text, edit[n].text);
  }
}
