// Memory figures from a fake memory table, bare file names, and the desktop scheme switched to
// the dark image-reading colours and back.
#include "ui/system/FileTools.h"
#include "ui/system/SMemeory.h"
#include "ui/system/System01Color.h"

#include "afx/SystemDevices.h"
#include "afxui/SystemColors.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(SMemeory, AvailableMemoryIsInMegabytes) {
  testsupport::TempDir tmp;
  afx::sys::setSystemRoot(tmp.path());
  CSMemeoryqv memory;
  EXPECT_EQ(memory.getAvailableMemoryMB(), 0.0) << "no memory table";
  std::filesystem::create_directories(tmp.path() + "/proc");
  std::ofstream(tmp.path() + "/proc/meminfo") << "MemTotal:       16303428 kB\n"
                                                 "MemFree:         1024000 kB\n"
                                                 "MemAvailable:    3146240 kB\n";
  EXPECT_DOUBLE_EQ(memory.getAvailableMemoryMB(), 3072.5);
  EXPECT_EQ(memory.traceSystemMemory(), 1);
  std::ofstream(tmp.path() + "/proc/meminfo") << "MemAvailable: lots\n";
  EXPECT_EQ(memory.getAvailableMemoryMB(), 0.0);
  afx::sys::setSystemRoot("/");
  EXPECT_GT(memory.getAvailableMemoryMB(), 0.0) << "this machine's own table";
}

TEST(FileTools, BareFileNames) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:\\data\\scan.svl", "scan"},
      {"C:\\data\\run01.ds", "run0"},  // the last four characters go, whatever they are
      {"abc", ""},
      {"", "Non"},
      {"C:\\data\\", ""},
      {"scan.svl", "scan"},
      {"/home/meg/images/t1.svl", "t1"},
      {"D:/mixed\\dir/brain.mri", "brain"},
  };
  CFileToolsqv tools;
  for (const Case& c : cases) EXPECT_EQ(tools.getFileName4FilePath(c.path), c.name) << c.path;
}

namespace {

class DesktopScheme : public ::testing::Test {
 protected:
  void SetUp() override {
    afxui::desktop::resetForTesting();
    CSystem01Color::m_bSystemColorBk = false;
    CSystem01Color::m_nSystemColorModel = 0;
    afxui::desktop::setWallpaper("/home/meg/wall.png");
    afxui::desktop::setGradientCaptions(FALSE);
  }
  void TearDown() override { afxui::desktop::resetForTesting(); }
};

}  // namespace

TEST_F(DesktopScheme, DarkSchemeIsAppliedAndTheSavedOneRestored) {
  const DWORD window = GetSysColor(COLOR_WINDOW);
  const DWORD menuText = GetSysColor(COLOR_MENUTEXT);
  {
    CSystemqv system;
    EXPECT_TRUE(CSystem01Color::m_bSystemColorBk);
    EXPECT_EQ(system._setSystemColorMIX(), 1);
    EXPECT_EQ(CSystem01Color::m_nSystemColorModel, 1);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0x000000u);
    EXPECT_EQ(GetSysColor(COLOR_MENUTEXT), 0xFFFFFFu);
    // Elements set twice keep the later colour.
    EXPECT_EQ(GetSysColor(COLOR_GRADIENTACTIVECAPTION), 0x505050u);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0x000000u);
    CString wallpaper;
    afxui::desktop::wallpaper(wallpaper);
    EXPECT_TRUE(wallpaper.IsEmpty());
    BOOL gradient = FALSE, effects = TRUE;
    afxui::desktop::gradientCaptions(gradient);
    afxui::desktop::interfaceEffects(effects);
    EXPECT_TRUE(gradient);
    EXPECT_FALSE(effects);
  }
  // Destroying the object restored the saved scheme.
  EXPECT_EQ(CSystem01Color::m_nSystemColorModel, 0);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), window);
  EXPECT_EQ(GetSysColor(COLOR_MENUTEXT), menuText);
  CString wallpaper;
  afxui::desktop::wallpaper(wallpaper);
  EXPECT_EQ(wallpaper, "/home/meg/wall.png");
  BOOL gradient = TRUE;
  afxui::desktop::gradientCaptions(gradient);
  EXPECT_FALSE(gradient);
}

TEST_F(DesktopScheme, RestoringWithoutTheDarkSchemeChangesNothing) {
  CSystem01Color scheme;
  SetSysColors(1, &CSystem01Color::m_aiElements[4], &CSystem01Color::m_aColorsMedimage[4]);
  EXPECT_EQ(scheme._setSystemColor(), 1);
  EXPECT_EQ(CSystem01Color::m_nSystemColorModel, 0);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0x000000u) << "the scheme was not restored";
  CString wallpaper;
  afxui::desktop::wallpaper(wallpaper);
  EXPECT_EQ(wallpaper, "/home/meg/wall.png");
}

TEST_F(DesktopScheme, TheFirstObjectSavesTheSchemeForAllLaterOnes) {
  const DWORD window = GetSysColor(COLOR_WINDOW);
  CSystem01Color first;
  first._setSystemColorMIX();
  {
    CSystem01Color second;  // sees the dark scheme, but must not save it
    EXPECT_EQ(CSystem01Color::m_aColorsSystem[4], window);
  }
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), window) << "the second object restored on destruction";
  EXPECT_EQ(first._setSystemColor(), 1);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), window);
}

TEST_F(DesktopScheme, ScreenSaverActivityIsPutBack) {
  afxui::desktop::setScreenSaverActive(TRUE);
  {
    CSystemqv system;
    EXPECT_TRUE(system.m_bQueryOk);
    EXPECT_TRUE(system.enableScreenSaver(false));
    BOOL active = TRUE;
    afxui::desktop::screenSaverActive(active);
    EXPECT_FALSE(active);
  }
  BOOL active = FALSE;
  afxui::desktop::screenSaverActive(active);
  EXPECT_TRUE(active);
}
