// Shooting an area of the screen: the capture window driven with the mouse over a known frozen
// picture, the "Screen Capturer" dialog and the facade's results, and captures into an image
// through "Main Screen Capturer".
#include "ui/screen_shot/ScreenCaptureWin.h"

#include "afxui/BitmapResource.h"
#include "afxui/Clipboard.h"
#include "afxui/DC.h"
#include "afxui/Image.h"
#include "afxui/MouseInput.h"
#include "afxui/ScreenGrab.h"
#include "afxui/WinApp.h"
#include "afxui/WndClass.h"
#include "testsupport/TestSupport.h"
#include "ui/screen_shot/MeScreenCapture.h"
#include "ui/screen_shot/ScreenShotDlg.h"
#include "ui/screen_shot/ScreenShotFace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The colour the known screen shows at (x, y): every pixel tells where it is.
COLORREF screenColour(int x, int y, int shade) { return RGB(x & 255, y & 255, (shade + x / 256 + 4 * (y / 256)) & 255); }

// Hands out a known picture instead of the screen while alive; `shade` tells two grabs apart.
class KnownScreen {
 public:
  // The grabber captures this, so it works only while the object stays at its address; that is why
  // copying is deleted and the destructor puts the previous grabber back.
  KnownScreen() {
    m_previous = afxui::setScreenGrabber([this](const CRect& rect, CBitmap& bitmap) -> BOOL {
      // Counted before the failure check, so a failing grab counts too, and onGrab runs before
      // anything is painted.
      ++grabs;
      if (onGrab) onGrab();
      if (fail) return FALSE;
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      if (!bitmap.CreateCompatibleBitmap(&dc, rect.Width(), rect.Height())) return FALSE;
      CBitmap* old = dc.SelectObject(&bitmap);
      // Colours follow screen coordinates, not bitmap ones, so a partial grab matches the same
      // part of a full one. Screen pixel (300, 20) at shade 0 gives RGB(44, 20, 1), the 1 coming
      // from 300 / 256.
      for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x) dc.SetPixel(x, y, screenColour(rect.left + x, rect.top + y, shade));
      dc.SelectObject(old);
      return TRUE;
    });
  }
  ~KnownScreen() { afxui::setScreenGrabber(m_previous); }
  KnownScreen(const KnownScreen&) = delete;
  KnownScreen& operator=(const KnownScreen&) = delete;

  // Read at the moment of a grab: changing it later alters the next grab but not a picture already
  // taken.
  int shade = 0;
  bool fail = false;
  int grabs = 0;
  std::function<void()> onGrab;  // called at every grab

 private:
  afxui::ScreenGrabber m_previous;
};

// A drag with the mouse from one client point to another, through the window's real input.
void drag(CWnd& window, CPoint from, CPoint to) {
  // A failed ASSERT leaves only this helper and the calling test goes on. The stop at the midpoint
  // gives the window a move before the final one; for a click all the points coincide.
  ASSERT_TRUE(afxui::input::mouseDown(window, from));
  ASSERT_TRUE(afxui::input::mouseMove(window, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2)));
  ASSERT_TRUE(afxui::input::mouseMove(window, to));
  ASSERT_TRUE(afxui::input::mouseUp(window, to));
}

// Every pixel of the bitmap is the known screen's pixel at (left + x, top + y).
void expectScreenPixels(const CBitmap& bitmap, int left, int top, int shade = 0) {
  // The loops run over the bitmap's own size, so this proves nothing about the size itself; tests
  // that care about it compare it separately.
  const CSize size = bitmap.GetBitmapDimension();
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x)
      ASSERT_EQ(bitmap.pixel(x, y), screenColour(left + x, top + y, shade)) << "at " << x << "," << y;
}

// The cast is unchecked: pass only the "Screen Capturer" dialog, and only once a shot button has
// created its capture window.
CScreenCaptureWin& captureOf(CDialog& dialog) {
  CScreenCaptureWin* capture = static_cast<CDlgScreenShotqv&>(dialog).captureWin();
  EXPECT_NE(capture, nullptr);
  return *capture;
}

// Copied with memcpy because header fields such as those at offsets 2, 18 and 22 are not aligned
// to four bytes.
uint32_t u32At(const BYTE* bytes, size_t offset) {
  uint32_t v;
  std::memcpy(&v, bytes + offset, 4);
  return v;
}

TEST(ScreenCaptureWin, DragCutsTheAreaInsideTheRubberBandFromTheFrozenPicture) {
  struct Case {
    CPoint from, to;
    int left, top, width, height;
  };
  // The cut starts one pixel right of and below the smaller coordinates. Per axis, dragging
  // forwards gives the distance minus one (10 to 20: 9), dragging backwards the distance plus one
  // (20 to 10: 11), and no distance gives 1. The last case mixes both: 40 to 10 is 31 wide, 3 to
  // 30 is 26 high.
  const Case cases[] = {
      {{10, 10}, {20, 20}, 11, 11, 9, 9},
      {{20, 20}, {10, 10}, 11, 11, 11, 11},
      {{5, 7}, {5, 7}, 6, 8, 1, 1},          // a click without a drag
      {{40, 3}, {10, 30}, 11, 4, 31, 26},     // right to left, top to bottom
  };
  KnownScreen screen;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
    CScreenCaptureWin win;
    ASSERT_TRUE(win.startShot(0));
    EXPECT_TRUE(win.IsWindowVisible());
    CString title;
    win.GetWindowText(title);
    EXPECT_EQ(title, CString("Screen Capture Window"));
    // The window is as large as the screen, which lets the cases use the same numbers for mouse
    // points and screen pixels.
    EXPECT_EQ(win.m_width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(win.m_height, GetSystemMetrics(SM_CYSCREEN));
    // The live screen changes after the shot started: the cut still shows the frozen one.
    screen.shade = 99;
    drag(win, c.from, c.to);
    // Reset for the next case, whose startShot must freeze shade 0 again.
    screen.shade = 0;
    EXPECT_FALSE(win.IsWindowVisible());
    EXPECT_EQ(win.m_dragging, 0);
    ASSERT_NE(win.m_pRegion, nullptr);
    EXPECT_EQ(win.m_pRegion->GetBitmapDimension(), CSize(c.width, c.height));
    expectScreenPixels(*win.m_pRegion, c.left, c.top);
    // The region's file image, bottom row first.
    ASSERT_NE(win.m_hFileImage, nullptr);
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(win.m_hFileImage));
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // A 14-byte file header precedes the info header, whose width and height lie 4 and 8 bytes in:
    // 14 + 4 = 18 and 14 + 8 = 22.
    EXPECT_EQ(static_cast<int>(u32At(bytes, 18)), c.width);
    EXPECT_EQ(static_cast<int>(u32At(bytes, 22)), c.height);
    // Pixels start at 14 + 40 = 54, in blue, green, red order. For the first case the bottom row
    // is 11 + 9 - 1 = 19, so the three bytes are 0, 19, 11.
    const COLORREF bottomLeft = screenColour(c.left, c.top + c.height - 1, 0);
    EXPECT_EQ(bytes[54], GetBValue(bottomLeft));
    EXPECT_EQ(bytes[55], GetGValue(bottomLeft));
    EXPECT_EQ(bytes[56], GetRValue(bottomLeft));
    GlobalUnlock(win.m_hFileImage);
  }
}

TEST(ScreenCaptureWin, PasteShotPutsThePackedPictureOnTheClipboard) {
  KnownScreen screen;
  CScreenCaptureWin win;
  ASSERT_TRUE(win.startShot(0));
  // Forward on both axes, so the cut is 5 - 1 = 4 wide and 4 - 1 = 3 high. Releasing the button is
  // what fills the clipboard, so it is opened only afterwards.
  drag(win, CPoint(0, 0), CPoint(5, 4));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  // The clipboard owns this handle: it is unlocked before closing and never freed here.
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
  EXPECT_EQ(u32At(bytes, 0), 40u);  // the info header comes first, no file header
  EXPECT_EQ(u32At(bytes, 4), 4u);
  EXPECT_EQ(u32At(bytes, 8), 3u);
  GlobalUnlock(dib);
  CloseClipboard();
}

TEST(ScreenCaptureWin, KeyXAbandonsTheShot) {
  KnownScreen screen;
  CScreenCaptureWin win;
  ASSERT_TRUE(win.startShot(1));
  // No drag has happened yet, so neither a region nor a file image may exist after the key.
  afxui::input::pressKey(win, 0, 'X');
  EXPECT_FALSE(win.IsWindowVisible());
  EXPECT_EQ(win.m_pRegion, nullptr);
  EXPECT_EQ(win.m_hFileImage, nullptr);
}

TEST(ScreenCaptureWin, NoScreenToFreezeGivesNoWindow) {
  KnownScreen screen;
  screen.fail = true;
  CScreenCaptureWin win;
  // A failed freeze must stop the start before a window exists, hence the null handle as well as
  // the null picture.
  EXPECT_FALSE(win.startShot(0));
  EXPECT_EQ(win.GetSafeHwnd(), nullptr);
  EXPECT_EQ(win.m_pFrozen, nullptr);
}

TEST(ScreenShotFace, SelectedAreaComesBackAsAnImageOfThoseSizeAndPixels) {
  KnownScreen screen;
  testsupport::DialogScript script;
  // The step is queued before the facade is called, because that call returns only when the dialog
  // has closed.
  script.then([](CDialog& d) {
    testsupport::clickButton(d, 5002);  // "Shot paste"
    // Gives 51 - 30 - 1 = 20 by 31 - 20 - 1 = 10 pixels, starting at (31, 21).
    drag(captureOf(d), CPoint(30, 20), CPoint(51, 31));
    testsupport::clickButton(d, IDOK);
  });
  CScreenShotFaceqv face;
  // The caller owns the returned image; the unique_ptr deletes it.
  std::unique_ptr<CImage> image(face.getSelectScreen2CImage(false));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Screen Capturer")});
  EXPECT_EQ(image->GetWidth(), 20);
  EXPECT_EQ(image->GetHeight(), 10);
  ASSERT_NE(image->bitmap(), nullptr);
  expectScreenPixels(*image->bitmap(), 31, 21);
}

TEST(ScreenShotFace, SavedShotIsTheReturnedFileImageAndReadsBack) {
  KnownScreen screen;
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  // The answer is given without an extension and must be queued before the drag; the file is read
  // back below as shot.bmp, so the extension is added on saving.
  files.choose(dir.file("shot"));
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    testsupport::clickButton(d, 5001);  // "Shot save"
    drag(captureOf(d), CPoint(100, 50), CPoint(104, 53));
    testsupport::clickButton(d, IDOK);
  });
  CScreenShotFaceqv face;
  void* block = face.getSelectScreenImage(false);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(files.requests()[0].filter, CString("BMP Files(*.BMP)|*.BMP|All Files(*.*)|*.*||"));
  EXPECT_FALSE(files.requests()[0].open);

  const std::vector<unsigned char> file = testsupport::readFileBytes(dir.path() + "/shot.bmp");
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  // Offset 2 of a BMP holds the total file size, which bounds the comparison of the block with the
  // file.
  ASSERT_EQ(file.size(), u32At(bytes, 2));
  EXPECT_EQ(std::memcmp(file.data(), bytes, file.size()), 0);
  GlobalUnlock(block);
  // The block belongs to the caller, who frees it after unlocking.
  GlobalFree(block);

  // 3 x 2 pixels at (101, 51), 32 bits each, bottom row first.
  ASSERT_EQ(file.size(), 54u + 3 * 2 * 4);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(u32At(file.data(), 18), 3u);
  EXPECT_EQ(u32At(file.data(), 22), 2u);
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 3; ++x) {
      // File row 0 is screen row 52 and file row 1 is screen row 51.
      const COLORREF c = screenColour(101 + x, 51 + 1 - row, 0);
      // At 32 bits a row is 3 * 4 = 12 bytes and needs no padding. The last pixel, row 1 and x 2,
      // starts at 54 + 4 * 5 = 74 and ends the 78-byte file.
      const unsigned char* p = file.data() + 54 + 4 * (3 * row + x);
      EXPECT_EQ(p[0], GetBValue(c));
      EXPECT_EQ(p[1], GetGValue(c));
      EXPECT_EQ(p[2], GetRValue(c));
    }
}

TEST(ScreenShotFace, SecondShotReplacesTheFirstWithAFreshFrozenPicture) {
  KnownScreen screen;
  testsupport::FileDialogScript files;
  // One answer for each of the two "Shot save" drags, as each opens its own save dialog.
  files.cancel();
  files.cancel();
  testsupport::DialogScript script;
  script.then([&screen](CDialog& d) {
    testsupport::clickButton(d, 5001);
    drag(captureOf(d), CPoint(0, 0), CPoint(3, 3));
    // Must change before the second click, since the click, not the drag, freezes the screen.
    screen.shade = 50;
    testsupport::clickButton(d, 5001);
    // The first region is already gone when the new shot starts, before anything is dragged.
    EXPECT_EQ(captureOf(d).m_pRegion, nullptr);
    drag(captureOf(d), CPoint(0, 0), CPoint(3, 3));
    testsupport::clickButton(d, IDOK);
  });
  CScreenShotFaceqv face;
  std::unique_ptr<CImage> image(face.getSelectScreen2CImage(false));
  ASSERT_NE(image, nullptr);
  // One grab per button click; the drags cut from the frozen picture and add none.
  EXPECT_EQ(screen.grabs, 2);
  expectScreenPixels(*image->bitmap(), 1, 1, 50);
  // A cancelled save dialog writes nothing and keeps the shot.
  EXPECT_EQ(files.requests().size(), 2u);
}

TEST(ScreenShotFace, ClosingOrNoShotOrAbandonedShotGivesNothing) {
  KnownScreen screen;
  struct Case {
    const char* name;
    testsupport::DialogScript::Step step;
  };
  const Case cases[] = {
      {"close box", [](CDialog& d) { afxui::input::closeBox(d); }},
      {"escape", [](CDialog& d) { afxui::input::pressEscape(d); }},
      {"shot then close box",
       [](CDialog& d) {
         testsupport::clickButton(d, 5002);
         drag(captureOf(d), CPoint(0, 0), CPoint(9, 9));
         // A finished shot is still dropped here: it is handed out only when the dialog ends with
         // OK.
         afxui::input::closeBox(d);
       }},
      {"OK before any shot", [](CDialog& d) { testsupport::clickButton(d, IDOK); }},
      {"shot abandoned with X",
       [](CDialog& d) {
         testsupport::clickButton(d, 5002);
         afxui::input::pressKey(captureOf(d), 0, 'X');
         testsupport::clickButton(d, IDOK);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The inner scope ends this script before the next is installed; each case runs once for the
      // image result and once for the memory block.
      testsupport::DialogScript script;
      script.then(c.step);
      CScreenShotFaceqv face;
      EXPECT_EQ(face.getSelectScreen2CImage(false), nullptr);
    }
    testsupport::DialogScript script;
    script.then(c.step);
    CScreenShotFaceqv face;
    void* block = face.getSelectScreenImage(false);
    EXPECT_EQ(block, nullptr);
    GlobalFree(block);
  }
}

TEST(ScreenShotFace, ModelessDialogIsMadeOnceAndTellsItsPreviousVisibility) {
  CScreenShotFaceqv face;
  // Returns whether the dialog was visible before the call: false when it is first made, true the
  // second time. It does not wait for the dialog, so no script is needed.
  EXPECT_FALSE(face.showScreenShotDlg(nullptr));
  ASSERT_NE(face.m_pDlg, nullptr);
  CDlgScreenShotqv* first = face.m_pDlg;
  EXPECT_TRUE(face.m_pDlg->IsWindowVisible());
  CString caption;
  face.m_pDlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Screen Capturer"));
  EXPECT_TRUE(face.showScreenShotDlg(nullptr));
  EXPECT_EQ(face.m_pDlg, first);
  EXPECT_EQ(face.showScreenShotWin(nullptr), 1);
}

TEST(ScreenShotDlg, PreviewShowsTheShotScaledIntoTheCanvas) {
  KnownScreen screen;
  CDlgScreenShotqv dlg;
  ASSERT_TRUE(dlg.Create(CDlgScreenShotqv::IDD, nullptr));
  dlg.ShowWindow(SW_SHOW);
  CBitmap before;
  ASSERT_TRUE(afxui::renderWindow(&dlg.m_canvas, before));
  const CSize size = before.GetBitmapDimension();
  EXPECT_EQ(before.pixel(size.cx / 2, size.cy / 2), RGB(255, 255, 255));
  testsupport::clickButton(dlg, 5002);
  // With a single pixel the scaled preview has one colour throughout, so the centre can be
  // compared exactly whatever the canvas size.
  drag(*dlg.captureWin(), CPoint(0, 0), CPoint(2, 2));  // one pixel at (1, 1)
  CBitmap after;
  ASSERT_TRUE(afxui::renderWindow(&dlg.m_canvas, after));
  EXPECT_EQ(after.pixel(size.cx / 2, size.cy / 2), screenColour(1, 1, 0));
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.captureWin(), nullptr);  // closed without OK: the shot goes with the dialog
}

TEST(MeScreenCapture, CaptureRectCopiesThatRectangleOfTheScreen) {
  KnownScreen screen;
  CMeScreenCaptureqv capture;
  // Right and bottom are exclusive: 19 - 7 = 12 by 14 - 9 = 5, without the one-pixel inset of a
  // dragged shot.
  CRect rect(7, 9, 19, 14);
  EXPECT_NE(capture.CaptureRect(rect), 0);
  EXPECT_EQ(capture.GetWidth(), 12);
  EXPECT_EQ(capture.GetHeight(), 5);
  expectScreenPixels(*capture.bitmap(), 7, 9);

  // The same object is captured into again, and its picture takes the new size each time.
  EXPECT_NE(capture.CaptureScreen(), 0);
  EXPECT_EQ(capture.GetWidth(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(capture.GetHeight(), GetSystemMetrics(SM_CYSCREEN));

  // A failed copy leaves a picture of that size and says so.
  screen.fail = true;
  CRect other(0, 0, 4, 3);
  EXPECT_EQ(capture.CaptureRect(other), 0);
  EXPECT_EQ(capture.GetWidth(), 4);
  EXPECT_EQ(capture.GetHeight(), 3);

  EXPECT_EQ(capture.CaptureWindow(nullptr), 0);
}

TEST(MeScreenCapture, MainCapturerHandsOutTheLastCapture) {
  KnownScreen screen;
  {
    testsupport::DialogScript script;
    script.then([](CDialog& d) { testsupport::clickButton(d, IDOK); });
    CScreenShotFaceqv face;
    EXPECT_EQ(face.getScreenShotCimag(), nullptr);
    EXPECT_EQ(script.captions(), std::vector<CString>{CString("Main Screen Capturer")});
  }
  {
    testsupport::DialogScript script;
    script.then([](CDialog& d) { afxui::input::closeBox(d); });
    CScreenShotFaceqv face;
    EXPECT_EQ(face.getScreenShotCimag(), nullptr);
  }
  testsupport::DialogScript script;
  script
      .then([&screen](CDialog& d) {
        testsupport::clickButton(d, 5010);  // "Entire Screen"
        // Tells the second capture from the first, so the shade 7 expected at the end proves that
        // the last one is returned.
        screen.shade = 7;
        // This click opens the selection dialog and returns only when that has closed, so the
        // second step runs inside the first, before OK.
        testsupport::clickButton(d, 5012);  // "Selected Area": the next step drags
        testsupport::clickButton(d, IDOK);
      })
      .then([](CDialog& selection) { drag(selection, CPoint(40, 30), CPoint(10, 20)); });
  CScreenShotFaceqv face;
  std::unique_ptr<CImage> image(face.getScreenShotCimag());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(script.unfinished(), 0);
  // Unlike the capture window, this selection has no inset and ignores direction: 40 - 10 = 30 by
  // 30 - 20 = 10, from (10, 20).
  EXPECT_EQ(image->GetWidth(), 30);
  EXPECT_EQ(image->GetHeight(), 10);
  expectScreenPixels(*image->bitmap(), 10, 20, 7);
}

// Every capture of "Main Screen Capturer" is taken with the program's main window off the
// screen, which comes back afterwards; the area selection shows the screen behind it.
TEST(MeScreenCapture, TheMainWindowLeavesTheScreenForEveryCapture) {
  KnownScreen screen;
  CWinApp app;
  CDialog main(afxui::DialogTemplate{.id = 0, .caption = "Main", .cx = 100, .cy = 80, .controls = {}});
  ASSERT_TRUE(main.Create(0u));
  main.ShowWindow(SW_SHOW);
  app.m_pMainWnd = &main;
  std::vector<bool> mainShownAtGrab;
  // Records the visibility at the instant of each grab; checking after the click would see the
  // window already restored.
  screen.onGrab = [&] { mainShownAtGrab.push_back(main.IsWindowVisible() != FALSE); };
  testsupport::DialogScript script;
  script
      .then([&](CDialog& d) {
        testsupport::clickButton(d, 5010);  // "Entire Screen"
        EXPECT_TRUE(main.IsWindowVisible());
        testsupport::clickButton(d, 5011);  // "Top Window"
        EXPECT_TRUE(main.IsWindowVisible());
        testsupport::clickButton(d, 5012);  // "Selected Area"
        EXPECT_TRUE(main.IsWindowVisible());
        testsupport::clickButton(d, IDOK);
      })
      .then([&](CDialog& selection) {
        // Still hidden while the user selects, not just during the grab.
        EXPECT_FALSE(main.IsWindowVisible());
        CBitmap shown;
        ASSERT_TRUE(afxui::renderWindow(&selection, shown));
        EXPECT_EQ(shown.pixel(50, 40), screenColour(50, 40, 0)) << "the screen behind is not shown";
        drag(selection, CPoint(40, 30), CPoint(10, 20));
      });
  CScreenShotFaceqv face;
  std::unique_ptr<CImage> image(face.getScreenShotCimag());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(script.unfinished(), 0);
  // A lower bound, as a capture may grab more than once; what matters is that the window was
  // hidden at each grab.
  EXPECT_GE(mainShownAtGrab.size(), 3u);
  for (size_t i = 0; i < mainShownAtGrab.size(); ++i) EXPECT_FALSE(mainShownAtGrab[i]) << "grab " << i;
  EXPECT_TRUE(main.IsWindowVisible());
  // Cleared before the window is destroyed, so the application never points at a dead window.
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
}

// The three buttons of "Screen Capturer" show their 53x30 bitmaps; a picture the program
// registered for a bitmap is the one shown.
TEST(ScreenShotDlg, TheButtonsShowTheirBitmaps) {
  auto sizeOn = [](CDialog& d, int id) { return afxui::buttonBitmapSize(*static_cast<CButton*>(d.GetDlgItem(id))); };
  {
    CDlgScreenShotqv dlg;
    ASSERT_TRUE(dlg.Create(CDlgScreenShotqv::IDD, nullptr));
    for (int id : {5001, 5002, 5006}) EXPECT_EQ(sizeOn(dlg, id), CSize(53, 30)) << "button " << id;
    dlg.DestroyWindow();
  }
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap picture;
  ASSERT_TRUE(picture.CreateCompatibleBitmap(&dc, 20, 10));
  // Registered before the second dialog is created, which then picks it up for button 5001 alone;
  // 5002 keeps its 53x30 bitmap.
  afxui::registerBitmapResource(CDlgScreenShotqv::kBitmapShotSave, picture);
  CDlgScreenShotqv dlg;
  ASSERT_TRUE(dlg.Create(CDlgScreenShotqv::IDD, nullptr));
  EXPECT_EQ(sizeOn(dlg, 5001), CSize(20, 10));
  EXPECT_EQ(sizeOn(dlg, 5002), CSize(53, 30));
  dlg.DestroyWindow();
}

}  // namespace
