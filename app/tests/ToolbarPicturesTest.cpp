// The main and display toolbars of the running program: their slots as the main frame lays them
// out, a picture on every button (the theme's icon for the standard actions when the theme is
// installed, a glyph for the rest) that is neither empty nor one flat colour, at 16 and 24
// pixels, with the command's tool tip; without the theme, distinct glyphs for every button.
#include "app/MainFrm.h"

#include "afx/ProfileSettings.h"
#include "afxui/FrameInput.h"
#include "afxui/Ui.h"
#include "afxui/WinApp.h"
#include "app/SoravexApp.h"
#include "app/tests/ProgramFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// The standard actions and their freedesktop names.
const std::map<UINT, const char*> kThemed = {
    {ID_FILE_NEW, "document-new"}, {ID_FILE_OPEN, "document-open"},        {ID_FILE_SAVE, "document-save"},
    {118, "media-seek-backward"},  {120, "media-playback-stop"},           {117, "media-seek-forward"},
    {267, "zoom-in"},              {266, "zoom-out"},                      {268, "zoom-in"},
    {269, "zoom-out"},             {300, "view-refresh"},
};

bool adwaitaInstalled() { return std::filesystem::exists("/usr/share/icons/Adwaita/index.theme"); }

// What a picture is made of: how many of its pixels are drawn and in how many colours.
struct Coverage {
  size_t drawn = 0;
  size_t colours = 0;
};

Coverage coverageOf(const std::vector<BYTE>& picture) {
  Coverage c;
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < picture.size(); i += 4) {
    if (picture[i + 3] < 128) continue;
    ++c.drawn;
    colours.insert(picture[i] | picture[i + 1] << 8 | picture[i + 2] << 16);
  }
  c.colours = colours.size();
  return c;
}

// The lines of a picture: the pixels whose colour (or transparency) differs from the pixel to
// the right or below. Squares of different colours have the same lines.
std::vector<bool> linesOf(const std::vector<BYTE>& picture, int size) {
  auto colour = [&](int x, int y) -> uint32_t {
    if (x >= size || y >= size) return 0;
    const size_t i = (static_cast<size_t>(y) * size + x) * 4;
    return picture[i + 3] < 128 ? 0 : (0xFF000000u | picture[i] | picture[i + 1] << 8 | picture[i + 2] << 16);
  };
  std::vector<bool> lines;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) lines.push_back(colour(x, y) != colour(x + 1, y) || colour(x, y) != colour(x, y + 1));
  return lines;
}

class ToolbarPicturesTest : public programtest::ProgramFixture {
 protected:
  // Each test starts the program itself, after setting up what the start reads.
  void SetUp() override {}
  static std::vector<int> buttonsOf(CToolBar& bar) {
    std::vector<int> out;
    for (int i = 0; i < bar.GetCount(); ++i)
      if (!(bar.GetButtonStyle(i) & TBBS_SEPARATOR)) out.push_back(i);
    return out;
  }
};

TEST_F(ToolbarPicturesTest, TheToolbarsKeepTheirSlots) {
  start();
  struct Expected {
    CToolBar* bar;
    std::vector<UINT> ids;  // separators with their ids (a box or field has its own)
  };
  const Expected bars[] = {
      {&main().m_wndToolBar, {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, 157, 118, 120, 117, 190, 299, 152, 163, 284, 0,
                              308, 33013}},
      {&main().m_wndDisplayBar, {101, 102, 104, 105, 106, 201, 135, 155, 202, 267, 266, 203, 268, 269, 130, 156, 139,
                                 178, 138, 161, 300}},
  };
  for (const Expected& e : bars) {
    ASSERT_EQ(e.bar->GetCount(), static_cast<int>(e.ids.size()));
    for (int i = 0; i < e.bar->GetCount(); ++i) EXPECT_EQ(e.bar->GetItemID(i), e.ids[static_cast<size_t>(i)]) << i;
  }
  for (int slot : {0, 1, 2, 3, 4, 5, 8, 11}) EXPECT_TRUE(main().m_wndDisplayBar.GetButtonStyle(slot) & TBBS_SEPARATOR);
}

TEST_F(ToolbarPicturesTest, EveryButtonShowsAPictureAndItsTip) {
  start();
  const bool theme = adwaitaInstalled();
  for (CToolBar* bar : {&main().m_wndToolBar, &main().m_wndDisplayBar}) {
    for (int index : buttonsOf(*bar)) {
      const UINT id = bar->GetItemID(index);
      SCOPED_TRACE(testing::Message() << "command " << id);
      for (int size : {16, 24}) {
        const Coverage c = coverageOf(bar->buttonPicture(index, size));
        EXPECT_GT(c.drawn, static_cast<size_t>(size * size / 10)) << "at " << size;
        EXPECT_GE(c.colours, 2u) << "at " << size;
      }
      const auto themed = kThemed.find(id);
      const bool fromTheme = theme && themed != kThemed.end();
      EXPECT_EQ(bar->buttonThemeIcon(index), fromTheme ? CString(themed->second) : CString());
    }
  }
  // The tips stay those of the commands' strings.
  EXPECT_EQ(afxui::input::toolBarToolTip(main().m_wndToolBar, ID_FILE_NEW), CString("New"));
  EXPECT_EQ(afxui::input::toolBarToolTip(main().m_wndToolBar, ID_FILE_OPEN), CString("Open"));
  EXPECT_EQ(afxui::input::toolBarToolTip(main().m_wndToolBar, ID_FILE_SAVE), CString("Save"));
}

TEST_F(ToolbarPicturesTest, WithoutTheThemeEveryButtonHasAGlyphOfItsOwn) {
  start();
  CMainFrame::registerToolbarPictures(false);
  CToolBar mainTools, displayTools;
  const bool made = mainTools.CreateEx(&main()) && mainTools.LoadToolBar(IDR_MAINFRAME) &&
                    displayTools.CreateEx(&main()) && displayTools.LoadToolBar(IDR_DISPLAYBAR);
  CMainFrame::registerToolbarPictures(true);
  ASSERT_TRUE(made);
  struct Shown {
    UINT id;
    std::vector<bool> lines;
  };
  for (int size : {16, 24}) {
    std::vector<Shown> shown;
    for (CToolBar* bar : {&mainTools, &displayTools}) {
      for (int index : buttonsOf(*bar)) {
        const UINT id = bar->GetItemID(index);
        SCOPED_TRACE(testing::Message() << "command " << id << " at " << size);
        const std::vector<BYTE> picture = bar->buttonPicture(index, size);
        EXPECT_EQ(bar->buttonThemeIcon(index), CString());
        const Coverage c = coverageOf(picture);
        EXPECT_GT(c.drawn, static_cast<size_t>(size * size / 10));
        EXPECT_GE(c.colours, 2u);
        shown.push_back({id, linesOf(picture, size)});
      }
    }
    // Told apart by their lines, not only by colour.
    for (size_t a = 0; a < shown.size(); ++a)
      for (size_t b = a + 1; b < shown.size(); ++b)
        EXPECT_TRUE(shown[a].lines != shown[b].lines) << shown[a].id << " and " << shown[b].id << " at " << size;
  }
}

}  // namespace
