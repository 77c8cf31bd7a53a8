// BMP file images: header and pixel bytes of a converted bitmap, saving through the BMP save
// dialog and reading the file back, the clipboard, and the facade's window pictures.
#include "ui/screen_shot/BmpFileImage.h"

#include "afxui/Clipboard.h"
#include "afxui/DC.h"
#include "afxui/Dialog.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "ui/screen_shot/ScreenShotFace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using testsupport::Bytes;

namespace {

// Checks BMP file images against bytes written out by hand, with small bitmaps whose corner
// colours show a flipped row or swapped colour channel. paintCorners makes the bitmap,
// bitmapToFileImage fills a FileImage, header32 gives the expected header and pixel32 reads single
// pixels back. Save dialogs are answered by a FileDialogScript and files go to a TempDir, so the
// tests need no user. The last test drives the same path through the facade with a window that
// paints itself in one colour.
const BYTE* bytesOf(HGLOBAL block) { return static_cast<const BYTE*>(GlobalLock(block)); }

// The 54 header bytes a 32-bit width x height file image starts with, value by value.
Bytes header32(int width, int height) {
  // 32-bit rows are always a multiple of four bytes, so no padding is added: 100 x 50 gives 20000
  // bytes and a file of 20054.
  const uint32_t image = 4u * width * height;
  Bytes b;
  // 0x4D42 written low byte first is 'B', 'M'. The 54 at the end is where the pixels start: 14
  // bytes of file header plus 40 of info header.
  b.u16(0x4D42).u32(54 + image).u16(0).u16(0).u32(54);
  b.u32(40).i32(width).i32(height).u16(1).u16(32).u32(0).u32(image).i32(0).i32(0).u32(0).u32(0);
  return b;
}

// A bitmap with a distinct colour in each corner, the rest grey.
void paintCorners(CBitmap& bitmap, int width, int height) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, width, height);
  dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, width, height, RGB(128, 128, 128));
  dc.SetPixel(0, 0, RGB(255, 0, 0));                  // top left
  dc.SetPixel(width - 1, 0, RGB(0, 255, 0));          // top right
  dc.SetPixel(0, height - 1, RGB(0, 0, 255));         // bottom left
  dc.SetPixel(width - 1, height - 1, RGB(1, 2, 3));   // bottom right
}

// Blue, green, red, 0 of pixel (x, row counted from the bottom) of a 32-bit file image.
std::vector<BYTE> pixel32(const BYTE* image, int width, int x, int rowFromBottom) {
  // Pixel 99 of row 49 in a picture 100 wide lies at 54 + 4 * 4999 = 20050, the last four bytes of
  // 20054.
  const BYTE* p = image + 54 + 4 * (width * rowFromBottom + x);
  return {p[0], p[1], p[2], p[3]};
}

struct FileImage {
  BITMAPFILEHEADER header;
  BITMAPINFO* info = nullptr;
  HGLOBAL image = nullptr;
  // Frees both blocks also when a failed ASSERT leaves the test early.
  ~FileImage() {
    freeBitmapInfo(info);
    GlobalFree(image);
  }
};

}  // namespace

TEST(BmpFileImage, ColoursAndStrideByBitCount) {
  struct Case {
    int bits, width, colours, stride;
  };
  // A stride is the row's bits rounded up to whole 32-bit units: 33 pixels of 1 bit need two
  // units, 8 bytes, and 10 pixels of 24 bits are 30 bytes, padded to 32. 12 is not a BMP depth and
  // gives 0 for both.
  const Case cases[] = {
      {1, 10, 2, 4},      {1, 33, 2, 8},      {4, 10, 16, 8},   {4, 9, 16, 8},   {8, 10, 256, 12},
      {16, 3, 0, 8},      {24, 10, 0, 32},    {24, 4, 0, 12},   {32, 100, 0, 400}, {12, 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, width " << c.width);
    EXPECT_EQ(bmpColorCount(c.bits), c.colours);
    EXPECT_EQ(bmpStride(c.width, c.bits), c.stride);
  }
  // Depths between the standard ones get the next larger table: 2 bits that of 4, 5 bits that of
  // 8.
  EXPECT_EQ(bmpColorCount(2), 16);
  EXPECT_EQ(bmpColorCount(5), 256);
  // An 8-bit picture's pixels start after the 1024-byte colour table.
  EXPECT_EQ(54 + 4 * bmpColorCount(8), 1078);
}

TEST(BmpFileImage, HeaderAndBottomUpPixelsOfAScreenBitmap) {
  CBitmap bitmap;
  paintCorners(bitmap, 100, 50);
  FileImage f;
  ASSERT_EQ(bitmapToFileImage(&bitmap, f.header, f.info, f.image), 1);
  ASSERT_NE(f.image, nullptr);
  EXPECT_EQ(GlobalSize(f.image), 20054u);
  const BYTE* bytes = bytesOf(f.image);
  const Bytes expected = header32(100, 50);
  EXPECT_EQ(std::vector<BYTE>(bytes, bytes + 54), expected.b);
  // DWORD{...} makes a copy, because EXPECT_EQ binds references and a field of the packed file
  // header may be unaligned.
  EXPECT_EQ(DWORD{f.header.bfSize}, 20054u);
  EXPECT_EQ(DWORD{f.header.bfOffBits}, 54u);
  ASSERT_NE(f.info, nullptr);
  EXPECT_EQ(f.info->bmiHeader.biSizeImage, 20000u);
  // The bottom row comes first.
  EXPECT_EQ(pixel32(bytes, 100, 0, 0), (std::vector<BYTE>{255, 0, 0, 0}));    // bottom left: blue
  // RGB(1, 2, 3) comes out as 3, 2, 1, 0, which pins the order blue, green, red.
  EXPECT_EQ(pixel32(bytes, 100, 99, 0), (std::vector<BYTE>{3, 2, 1, 0}));     // bottom right
  EXPECT_EQ(pixel32(bytes, 100, 0, 49), (std::vector<BYTE>{0, 0, 255, 0}));   // top left: red
  EXPECT_EQ(pixel32(bytes, 100, 99, 49), (std::vector<BYTE>{0, 255, 0, 0}));  // top right: green
  EXPECT_EQ(pixel32(bytes, 100, 50, 25), (std::vector<BYTE>{128, 128, 128, 0}));
}

TEST(BmpFileImage, ANewImageReplacesTheOwnersOldOne) {
  CBitmap small, none;
  paintCorners(small, 3, 2);
  FileImage f;
  ASSERT_EQ(bitmapToFileImage(&small, f.header, f.info, f.image), 1);
  HGLOBAL first = f.image;
  CBitmap other;
  paintCorners(other, 5, 4);
  ASSERT_EQ(bitmapToFileImage(&other, f.header, f.info, f.image), 1);
  EXPECT_NE(f.image, first);
  EXPECT_EQ(DWORD{f.header.bfSize}, 54u + 80u);
  EXPECT_EQ(f.info->bmiHeader.biWidth, 5);
  // No picture: nothing is replaced.
  EXPECT_EQ(bitmapToFileImage(&none, f.header, f.info, f.image), 0);
  EXPECT_EQ(bitmapToFileImage(nullptr, f.header, f.info, f.image), 0);
  // Still 54 + 5 * 4 * 4 = 134 from the second bitmap, so both failed calls left header and block
  // alone.
  EXPECT_EQ(DWORD{f.header.bfSize}, 134u);
  EXPECT_EQ(GlobalSize(f.image), 134u);
}

TEST(BmpFileImage, SavedFileReadsBackByteForByte) {
  testsupport::TempDir dir;
  CBitmap bitmap;
  paintCorners(bitmap, 7, 3);  // stride 28, image 84
  FileImage f;
  ASSERT_EQ(bitmapToFileImage(&bitmap, f.header, f.info, f.image), 1);
  // Copied before the saves, so that a save that changed the block would show up in the
  // comparison.
  const std::vector<BYTE> image(bytesOf(f.image), bytesOf(f.image) + GlobalSize(f.image));

  struct Case {
    const char* chosen;
    const char* written;
  };
  // The extension is matched without regard to case, and another extension is kept with .bmp added
  // after it.
  const Case cases[] = {{"shot", "shot.bmp"}, {"SHOT2.BMP", "SHOT2.BMP"}, {"pic.png", "pic.png.bmp"},
                        {"a.Bmp", "a.Bmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    testsupport::FileDialogScript files;
    files.choose(dir.file(c.chosen));
    EXPECT_EQ(saveFileImageAsBmp(f.header, f.image), 1);
    ASSERT_EQ(files.requests().size(), 1u);
    const FileDialogRequest& request = files.requests()[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.filter, CString("BMP Files(*.BMP)|*.BMP|All Files(*.*)|*.*||"));
    EXPECT_TRUE(request.defaultExtension.IsEmpty());
    EXPECT_TRUE(request.fileName.IsEmpty());
    EXPECT_EQ(request.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    const auto written = testsupport::readFileBytes(dir.path() + "/" + c.written);
    EXPECT_EQ(written, image);
    ASSERT_GE(written.size(), 54u);
    EXPECT_EQ(written[0], 'B');
    EXPECT_EQ(written[1], 'M');
    EXPECT_EQ(std::vector<BYTE>(written.begin(), written.begin() + 54), header32(7, 3).b);
  }
}

TEST(BmpFileImage, PathsWithoutTheExtensionGetIt) {
  EXPECT_EQ(bmpPathOf("bmp"), CString("bmp.bmp"));
  EXPECT_EQ(bmpPathOf(".bmp"), CString(".bmp.bmp"));  // four characters: searched from the end
  EXPECT_EQ(bmpPathOf("x.bmp"), CString("x.bmp"));
  // Only the end of the path counts, not a .bmp in a folder name.
  EXPECT_EQ(bmpPathOf("dir.bmp/x"), CString("dir.bmp/x.bmp"));
}

TEST(BmpFileImage, CancelWritesNothingAndFailuresGiveZero) {
  testsupport::TempDir dir;
  CBitmap bitmap;
  paintCorners(bitmap, 2, 2);
  FileImage f;
  ASSERT_EQ(bitmapToFileImage(&bitmap, f.header, f.info, f.image), 1);
  testsupport::FileDialogScript files;
  files.cancel();
  EXPECT_EQ(saveFileImageAsBmp(f.header, f.image), 1);
  files.choose(dir.file("missing/folder/shot"));
  EXPECT_EQ(saveFileImageAsBmp(f.header, f.image), 0);
  // No file image: nothing to write, and no dialog.
  BITMAPFILEHEADER empty;
  EXPECT_EQ(saveFileImageAsBmp(empty, nullptr), 0);
  // One request from the cancelled save and one from the missing folder; the call without an image
  // adds none.
  EXPECT_EQ(files.requests().size(), 2u);

  // An existing file is only replaced by a complete write.
  const std::string target = dir.path() + "/kept.bmp";
  testsupport::writeFileBytes(target, {1, 2, 3});
  BITMAPFILEHEADER tooLarge = f.header;
  // The header claims one byte more than the block holds, 71 against 70, so the write has to fail
  // and the three old bytes stay.
  tooLarge.bfSize = static_cast<DWORD>(GlobalSize(f.image) + 1);
  EXPECT_EQ(writeFileImage(CString(target.c_str()), tooLarge, f.image), 0);
  EXPECT_EQ(testsupport::readFileBytes(target), (std::vector<unsigned char>{1, 2, 3}));
}

TEST(BmpFileImage, ClipboardGetsThePackedBitmap) {
  CBitmap bitmap;
  paintCorners(bitmap, 4, 3);
  FileImage f;
  ASSERT_EQ(bitmapToFileImage(&bitmap, f.header, f.info, f.image), 1);
  ASSERT_EQ(copyFileImageToClipboard(nullptr, f.image), 1);
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  // CF_DIB holds the picture without the 14-byte file header: 102 bytes become 88 here.
  ASSERT_EQ(GlobalSize(dib), GlobalSize(f.image) - 14);
  EXPECT_EQ(std::memcmp(GlobalLock(dib), bytesOf(f.image) + 14, GlobalSize(dib)), 0);

  // While another owner has the clipboard open nothing is put on it.
  ASSERT_TRUE(OpenClipboard(nullptr));
  CBitmap other;
  paintCorners(other, 9, 9);
  FileImage g;
  ASSERT_EQ(bitmapToFileImage(&other, g.header, g.info, g.image), 1);
  EXPECT_EQ(copyFileImageToClipboard(nullptr, g.image), 0);
  CloseClipboard();
  EXPECT_EQ(GetClipboardData(CF_DIB), dib);
}

namespace {

// A window that paints its client area in one colour.
class CColouredWindow : public CDialog {
 public:
  CColouredWindow() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "Window", .cx = 60, .cy = 30, .controls = {}}) {}

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(10, 20, 30));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouredWindow, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace

TEST(ScreenShotFace, SavesAWindowsClientArea) {
  testsupport::TempDir dir;
  CColouredWindow window;
  ASSERT_TRUE(window.Create(0u));
  window.ShowWindow(SW_SHOW);
  CRect client;
  window.GetClientRect(&client);
  CScreenShotFace face;
  testsupport::FileDialogScript files;
  files.choose(dir.file("window"));
  EXPECT_EQ(face.getEnternalWndBitmap(&window), 1);
  const auto written = testsupport::readFileBytes(dir.path() + "/window.bmp");
  ASSERT_EQ(written.size(), 54u + 4u * client.Width() * client.Height());
  int32_t width = 0, height = 0;
  // Offsets 18 and 22 are the width and height fields: 14 bytes of file header, then 4 bytes of
  // structure size and 4 of width.
  std::memcpy(&width, written.data() + 18, 4);
  std::memcpy(&height, written.data() + 22, 4);
  EXPECT_EQ(width, client.Width());
  EXPECT_EQ(height, client.Height());
  // The first pixel after the headers, stored blue first: RGB(10, 20, 30) gives 30, 20, 10.
  EXPECT_EQ(written[54], 30);
  EXPECT_EQ(written[55], 20);
  EXPECT_EQ(written[56], 10);
  ASSERT_NE(face.m_pWndBitmap, nullptr);
  EXPECT_EQ(DWORD{face.m_fileHeader.bfSize}, written.size());

  // Again, cancelled: a fresh picture, nothing written, 1.
  files.cancel();
  EXPECT_EQ(face.getEnternalWndBitmap(&window), 1);
  window.DestroyWindow();
  // The C++ object outlives its window here, so it is the IsWindow check that gives 0; the null
  // pointer is caught before it.
  EXPECT_EQ(face.getEnternalWndBitmap(&window), 0);
  EXPECT_EQ(face.getEnternalWndBitmap(nullptr), 0);
}
