// The 2D image kind without a screen: the presented size and place for every size and locus
// mode, the accepted picture paths, a held picture kept through every refusal, the preview
// drawing, and the "STIMPARMIMAGE" record (hand-built bytes, round trip, the older body, every
// truncation leaving the item as it was).
#include "stimulus/visual/visual_stimulus/Image2D.h"

#include "afx/Archive.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/Image.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testsupport::Bytes;
using testsupport::FileDialogScript;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;
using testsupport::TempDir;

namespace {

// The two colours differ so that a pixel tells its own story: kPixel came from the picture, kFill
// was left as Memory painted it.
constexpr COLORREF kFill = RGB(1, 2, 3);
constexpr COLORREF kPixel = RGB(200, 100, 50);

// The item with its placement rule open to the tests.
class Probe : public CStimParaqvVisualqvImage2Dqv {
 public:
  using CStimParaqvVisualqvImage2D::presentGeometry;
  using CStimParaqvVisualqvImage2D09File::serializeStimParaqvVisualqv;
};

// A processor holding a w x h picture of one colour.
std::unique_ptr<CBioAnaData2StimImagFaceqv> pictureOf(int w, int h, COLORREF colour = kPixel) {
  // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. A
  // failed step is therefore reported, yet the caller still gets a processor to work with.
  CImage image;
  EXPECT_TRUE(image.Create(w, h, 24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, colour);
  auto p = std::make_unique<CBioAnaData2StimImagFaceqv>();
  EXPECT_EQ(p->setCImage2BioAnaData(&image), 1);
  return p;
}

// Saves a w x h picture of kPixel under the given name in the test's directory and returns its
// full path. The path comes back even when the save failed, so look at this failure before any
// later one.
CString writePicture(const TempDir& dir, const std::string& name, int w, int h) {
  CImage image;
  EXPECT_TRUE(image.Create(w, h, 24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, kPixel);
  const CString path = dir.file(name);
  EXPECT_EQ(image.Save(path), S_OK) << name;
  return path;
}

// An off-screen drawing surface flooded with kFill, so whatever a drawing call leaves alone can
// still be recognised afterwards.
struct Memory {
  Memory(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, kFill);
  }
  CDC dc;
  CBitmap bitmap;
};

}  // namespace

TEST(Image2D, ANewItemHasTheScreenSizesAndNoPicture) {
  Probe item;
  EXPECT_EQ(item.getImageqvx(), nullptr);
  EXPECT_EQ(item.getNumBits(), 0);
  // With no picture held the call returns 0, just as the bit count above it is 0.
  EXPECT_EQ(item.setImageBPP(24), 0);
  // The screen size is not fixed by the test: a lower bound is enough here, and the set and window
  // sizes are compared with the screen fields instead of with constants.
  EXPECT_GE(item.m_nScreenWidth, 10);
  EXPECT_EQ(item.m_nSetWidth, item.m_nScreenWidth);
  EXPECT_EQ(item.m_nWndHeight, item.m_nScreenHeight);
  EXPECT_TRUE(item.m_bShowIntvl);
  item.m_pImageqvx = pictureOf(2, 2);
  // pictureOf makes a 24-bit image, but the processor that took it in reports 32 bits.
  EXPECT_EQ(item.getNumBits(), 32);
  EXPECT_EQ(item.getImageWidth(), 2);
}

// Size mode 0 takes the picture's own size, 1 the screen and 2 the set size; locus mode 0 centres
// and 1 uses the set position. Any other mode must give 0 and one message.
TEST(Image2D, PresentedSizeAndPlaceFollowTheModes) {
  struct Case {
    const char* name;
    int iw, ih, sizeMode, constrain, setW, setH, locusMode, setX, setY;
    int ok, pw, ph, x, y;
    const char* message;
  };
  // Keeping the proportion uses the smaller of the two scale factors. For 4000 x 3000 on 1920 x
  // 1080 these are 0.48 and 0.36, so 0.36 gives 1440 x 1080, centred at x = (1920 - 1440) / 2 =
  // 240. For 400 x 300 inside 800 x 300 they are 2 and 1, so the size stays and the place is (760,
  // 390). Without the constraint both sides are stretched independently.
  const Case cases[] = {
      {"own size, centred", 100, 50, 0, 0, 0, 0, 0, 0, 0, 1, 100, 50, 910, 515, nullptr},
      {"screen size stretched", 100, 50, 1, 0, 0, 0, 0, 0, 0, 1, 1920, 1080, 0, 0, nullptr},
      {"screen size, small picture enlarged", 480, 270, 1, 1, 0, 0, 0, 0, 0, 1, 1920, 1080, 0, 0, nullptr},
      {"screen size, large picture shrunk", 4000, 3000, 1, 1, 0, 0, 0, 0, 0, 1, 1440, 1080, 240, 0, nullptr},
      {"set size stretched, set locus", 100, 50, 2, 0, 300, 200, 1, -20, 30, 1, 300, 200, -20, 30, nullptr},
      {"set size, proportion kept inside it", 400, 300, 2, 1, 800, 300, 0, 0, 0, 1, 400, 300, 760, 390, nullptr},
      {"set size 0 x 0", 100, 50, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Presentation image size error!?"},
      {"unknown size mode", 100, 50, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Presentation image size error!?"},
      {"unknown locus mode", 100, 50, 0, 0, 0, 0, 5, 0, 0, 0, 100, 50, 0, 0, "Presentation location error!?"},
  };
  for (const Case& c : cases) {
    // Recorder and item are made anew for each row, so the message count and the modes cannot
    // carry over from the row before.
    MessageBoxRecorder boxes;
    Probe item;
    item.m_pImageqvx = pictureOf(c.iw, c.ih);
    item.m_nSizeMode = c.sizeMode;
    item.m_bConstrainProportion = c.constrain;
    item.m_nSetWidth = c.setW;
    item.m_nSetHeight = c.setH;
    item.m_nLocusMode = c.locusMode;
    item.m_nSetLocusX = c.setX;
    item.m_nSetLocusY = c.setY;
    int pw = 0, ph = 0, x = 0, y = 0;
    EXPECT_EQ(item.presentGeometry(1920, 1080, pw, ph, x, y), c.ok) << c.name;
    // The four results are compared on success alone; the sizes and places written in the refused
    // rows are not checked.
    if (c.ok) {
      EXPECT_EQ(pw, c.pw) << c.name;
      EXPECT_EQ(ph, c.ph) << c.name;
      EXPECT_EQ(x, c.x) << c.name;
      EXPECT_EQ(y, c.y) << c.name;
      EXPECT_EQ(boxes.count(), 0u) << c.name;
    } else {
      // A fatal check, because last() below needs a recorded message to return.
      ASSERT_EQ(boxes.count(), 1u) << c.name;
      EXPECT_EQ(boxes.last(), CString(c.message)) << c.name;
    }
  }
}

TEST(Image2D, PicturePathsAreAcceptedByExtensionInAnyCase) {
  TempDir dir;
  struct Case {
    const char* file;
    bool written;
    int result;
  };
  // The last row has an accepted extension but no file behind it, so a good name alone is not
  // enough. The row "b" covers a name with no extension.
  const Case cases[] = {
      {"b.jpg", true, 1}, {"b.TIF", true, 1}, {"b.Jpg", true, 1}, {"b.png", true, 1},
      {"b.bmp", true, 1}, {"b.jpeg", true, 1}, {"b.txt", true, 0}, {"b", true, 0}, {"missing.png", false, 0},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    // Every file holds a PNG picture (formats are told by their contents): only the name decides.
    CString path = dir.file(c.file);
    // Renaming uses up source.png, so it is written again for every row that needs a file.
    if (c.written) CFile::Rename(writePicture(dir, "source.png", 3, 2), path);
    Probe item;
    EXPECT_EQ(item.readImagePathWizard(path), c.result) << c.file;
    if (c.result) {
      ASSERT_NE(item.getImageqvx(), nullptr) << c.file;
      EXPECT_EQ(item.getImageWidth(), 3) << c.file;
      // The note receives the full path, while the stimulus name receives the file name up to the
      // dot: "b.jpg" gives "b".
      EXPECT_EQ(item.m_strNote, path) << c.file;
      std::string stem(c.file);
      EXPECT_EQ(item.m_strStimName, CString(stem.substr(0, stem.find('.')).c_str())) << c.file;
    } else {
      EXPECT_EQ(item.getImageqvx(), nullptr) << c.file;
    }
  }
}

// loadStimImage asks about the old picture first, then opens the file dialog, then loads. The rows
// stop it at each of these stages in turn, and the held picture may go only after the last one has
// succeeded.
TEST(Image2D, AHeldPictureStaysUntilTheNewOneHasLoaded) {
  TempDir dir;
  // The new picture is 5 wide and the held one 2, so the width alone shows which of them the item
  // has at the end.
  const CString good = writePicture(dir, "new.png", 5, 4);
  // The extension is an accepted one, so this file gets past the name check and has to be refused
  // for its contents.
  const CString bad = dir.file("broken.png");
  {
    // The inner block closes the file before the item tries to read it.
    CFile f;
    ASSERT_TRUE(f.Open(bad, CFile::modeCreate | CFile::modeWrite));
    f.Write("not a picture", 13);
  }
  struct Case {
    const char* name;
    int answer;       // to "Old image data will be deleted"
    const CString* chosen;  // null: the file dialog is cancelled
    int result, width;
  };
  const Case cases[] = {
      {"No keeps it", IDNO, &good, 0, 2},
      {"a cancelled dialog keeps it", IDYES, nullptr, 0, 2},
      {"an unreadable file keeps it", IDYES, &bad, 0, 2},
      {"a loaded file replaces it", IDYES, &good, 1, 5},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    boxes.answer(c.answer);
    FileDialogScript files;
    // In the IDNO row a file is queued as well, although the dialog must never ask for it; the
    // check on requests() at the end of the loop proves that.
    if (c.chosen) files.choose(*c.chosen);
    else files.cancel();
    Probe item;
    item.m_pImageqvx = pictureOf(2, 2);
    item.m_strStimName = CString("old");
    EXPECT_EQ(item.loadStimImage(), c.result) << c.name;
    ASSERT_NE(item.getImageqvx(), nullptr) << c.name;
    EXPECT_EQ(item.getImageWidth(), c.width) << c.name;
    // At least one, not exactly one: a failed load may add messages of its own after the question,
    // so only the first text is fixed.
    ASSERT_GE(boxes.count(), 1u) << c.name;
    EXPECT_EQ(boxes.texts()[0], CString("Old image data will be deleted")) << c.name;
    // Loading through the dialog keeps the extension in the stimulus name, unlike
    // readImagePathWizard, which drops it. A refusal must leave the old name too.
    EXPECT_EQ(item.m_strStimName, CString(c.result ? "new.png" : "old")) << c.name;
    if (c.answer == IDNO) EXPECT_TRUE(files.requests().empty()) << c.name;
  }
  // Without a picture nothing is asked; the filter is offered as the item states it.
  MessageBoxRecorder boxes;
  FileDialogScript files;
  files.choose(good);
  Probe item;
  EXPECT_EQ(item.loadStimImage(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(files.requests()[0].filter,
            CString("Image files (*.bmp;*.jpg;*.tif)|*.tqz;*.bmp;*.jpg| BMP Files(*.BMP)|*.BMP|PCX Files(*.PCX)|*.PCX|"
                    "Targa Files(*.TGA)|*.TGA|Jpeg Files(*.JPG)|*.JPG|Tif Files(*.TIF)|*.TIF|All Files(*.*)|*.*||"));
  EXPECT_EQ(item.m_strNote, good);
}

TEST(Image2D, ThePreviewShrinksToFitButNeverEnlarges) {
  struct Case {
    int iw, ih, ww, wh;
    CRect drawn;
  };
  // 100 x 100 fits into 400 x 300, so it keeps its size and starts at ((400 - 100) / 2, (300 -
  // 100) / 2) = (150, 100). 400 x 200 in a 200 x 200 window is halved to 200 x 100 and starts at y
  // = (200 - 100) / 2 = 50.
  const Case cases[] = {
      {100, 100, 400, 300, CRect(150, 100, 250, 200)},
      {400, 200, 200, 200, CRect(0, 50, 200, 150)},
  };
  for (const Case& c : cases) {
    Probe item;
    item.m_pImageqvx = pictureOf(c.iw, c.ih);
    Memory m(c.ww, c.wh);
    EXPECT_EQ(item.drawImageFit(&m.dc, c.ww, c.wh), 1);
    int inside = 0, outside = 0;
    for (int y = 0; y < c.wh; ++y)
      for (int x = 0; x < c.ww; ++x) {
        // PtInRect leaves out the right and bottom edges, so the pixels counted as inside number
        // exactly width times height.
        const bool in = c.drawn.PtInRect(CPoint(x, y));
        const COLORREF got = m.dc.GetPixel(x, y);
        // A pixel of any third colour, or of the right colour on the wrong side, adds to neither
        // sum, so a shifted or blended edge makes a total fall short. For the first row the totals
        // must be 10000 and 110000.
        inside += in && got == kPixel;
        outside += !in && got == kFill;
      }
    EXPECT_EQ(inside, c.drawn.Width() * c.drawn.Height()) << c.iw;
    EXPECT_EQ(outside, c.ww * c.wh - c.drawn.Width() * c.drawn.Height()) << c.iw;
  }
  // An item without a picture still returns 1 and leaves the surface as it was.
  Probe empty;
  Memory m(10, 10);
  EXPECT_EQ(empty.drawImageFit(&m.dc, 10, 10), 1);
  EXPECT_EQ(m.dc.GetPixel(5, 5), kFill);
}

TEST(Image2DArchive, CurrentRecordByteForByteAndBack) {
  Probe item;
  item.m_nTrial = 7;
  item.m_nSizeMode = 2;
  // Every field gets its own number, so two fields swapped in the archive would show. The pointers
  // are listed in archive order: 100 to 105 for the six sizes, 106 to 117 for the twelve loci and
  // extents.
  int v = 100;
  for (int* f : {&item.m_nScreenWidth, &item.m_nScreenHeight, &item.m_nWndWidth, &item.m_nWndHeight, &item.m_nSetWidth,
                 &item.m_nSetHeight})
    *f = v++;
  item.m_nLocusMode = 1;
  for (int* f : {&item.m_nScreenLocusX, &item.m_nScreenLocusY, &item.m_nWndLocusX, &item.m_nWndLocusY,
                 &item.m_nSetLocusX, &item.m_nSetLocusY, &item.m_nLocusX, &item.m_nLocusY, &item.m_nPresentWidth,
                 &item.m_nPresentHeight, &item.m_nSurfaceWidth, &item.m_nSurfaceHeight})
    *f = v++;
  // Set to 1 so that the 0 found in the item read back proves the field is not stored.
  item.m_bConstrainProportion = 1;

  // The base part is produced by the item's own base serializer, so this test pins down the bytes
  // of the image record around it and not those of the base.
  const std::vector<BYTE> base = storeWith([&](CArchive& ar) { return item.serializeStimParaqvVisualqv(ar); });
  Bytes expected;
  // The order is tag, version, base, picture flag (0 for none), size mode, six sizes, locus mode,
  // twelve loci and extents. A picture's record stands between its flag and the size mode.
  expected.str("STIMPARMIMAGE").i32(20140908).append(base).i32(0).i32(2);
  for (int i = 100; i < 106; ++i) expected.i32(i);
  expected.i32(1);
  for (int i = 106; i < 118; ++i) expected.i32(i);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return item.serialize(ar); }), expected.b);

  // With a picture: the processor's own record follows a flag 1.
  item.m_pImageqvx = pictureOf(3, 2);
  const std::vector<BYTE> full = storeWith([&](CArchive& ar) { return item.serialize(ar); });
  const std::vector<BYTE> picture = storeWith([&](CArchive& ar) { return item.m_pImageqvx->serialize(ar); });
  // The flag is already in the record without a picture, so turning it from 0 to 1 adds no bytes
  // and the growth is the picture's record alone.
  EXPECT_EQ(full.size(), expected.b.size() + picture.size());
  Probe back;
  // Starts at 1 so that the 0 expected below must have been written by loadWith, meaning that the
  // load consumed the record to its end.
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(full, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.m_nTrial, 7);
  EXPECT_EQ(back.m_nSizeMode, 2);
  EXPECT_EQ(back.m_nSetHeight, 105);
  EXPECT_EQ(back.m_nLocusMode, 1);
  EXPECT_EQ(back.m_nScreenLocusX, 106);
  EXPECT_EQ(back.m_nSurfaceHeight, 117);
  EXPECT_EQ(back.m_bConstrainProportion, 0) << "not archived";
  ASSERT_NE(back.getImageqvx(), nullptr);
  EXPECT_EQ(back.getImageWidth(), 3);
  EXPECT_EQ(back.getImageHeight(), 2);

  // Every truncation: 0, and the item keeps what it held.
  MessageBoxRecorder boxes;
  // Cuts fall in the tag, the base, the picture and the trailing numbers. In the late ones the
  // trial and the picture have already been read when the data runs out, so a load may not leave
  // such partial values in the item.
  for (size_t n = 0; n < full.size(); ++n) {
    Probe target;
    // Trial 2, size mode 1 and width 1 all differ from the record's 7, 2 and 3, so any value that
    // leaks through is noticed.
    target.m_nTrial = 2;
    target.m_pImageqvx = pictureOf(1, 1);
    target.m_nSizeMode = 1;
    EXPECT_EQ(loadWith(Bytes(full).cut(n).b, [&](CArchive& ar) { return target.serialize(ar); }), 0) << n;
    EXPECT_EQ(target.m_nTrial, 2) << n;
    EXPECT_EQ(target.m_nSizeMode, 1) << n;
    ASSERT_NE(target.getImageqvx(), nullptr) << n;
    EXPECT_EQ(target.getImageWidth(), 1) << n;
  }
}

TEST(Image2DArchive, OlderBodyAndRefusals) {
  // 2003-03-09: the older visual base, then the picture flag and the picture; nothing else.
  Probe source;
  source.m_nTrial = 9;
  source.m_pImageqvx = pictureOf(2, 3);
  Bytes old;
  old.str("STIMPARMIMAGE").i32(20030309);
  old.append(storeWith([&](CArchive& ar) { return source.serializeStimParaqvVisualqv_obsolete20060507(ar); }));
  old.i32(1).append(storeWith([&](CArchive& ar) { return source.m_pImageqvx->serialize(ar); }));
  Probe item;
  // The older body carries no size mode, so this value must survive a successful load.
  item.m_nSizeMode = 2;
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(old.b, [&](CArchive& ar) { return item.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(item.m_nTrial, 9);
  EXPECT_EQ(item.getImageHeight(), 3);
  EXPECT_EQ(item.m_nSizeMode, 2);
  {
    MessageBoxRecorder quiet;
    // The older body has to meet the same all-or-nothing rule as the current one.
    for (size_t n = 0; n < old.b.size(); ++n) {
      Probe target;
      target.m_nTrial = 2;
      target.m_pImageqvx = pictureOf(1, 1);
      EXPECT_EQ(loadWith(Bytes(old).cut(n).b, [&](CArchive& ar) { return target.serialize(ar); }), 0) << n;
      EXPECT_EQ(target.m_nTrial, 2) << n;
      EXPECT_EQ(target.getImageWidth(), 1) << n;
    }
  }

  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  Bytes badPicture;
  // Header, base and flag are valid here, so the load gets as far as the picture and fails on the
  // picture's own tag.
  badPicture.str("STIMPARMIMAGE").i32(20140908);
  badPicture.append(storeWith([&](CArchive& ar) { return source.serializeStimParaqvVisualqv(ar); }));
  badPicture.i32(1).str("SOMETHINGELSE").i32(0);
  // The second row differs from the current version by one, so a version is matched exactly and a
  // newer number is not taken as readable.
  const Case cases[] = {
      {"another tag", Bytes().str("STIMPARMTEXT").i32(20140908), "CStimParaqvVisualqvImage2Dqv:: wrong file format!"},
      {"another version", Bytes().str("STIMPARMIMAGE").i32(20140909),
       "CStimParaqvVisualqvImage2Dqv:: wrong file format!"},
      {"an unreadable picture", badPicture, "Open stim image error"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    Probe target;
    target.m_pImageqvx = pictureOf(1, 1);
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return target.serialize(ar); }), 0) << c.name;
    // Reading a bad picture may bring up an earlier message, so the count is a minimum and the
    // item's own message is looked for as the last.
    ASSERT_GE(boxes.count(), 1u) << c.name;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.name;
    EXPECT_EQ(target.getImageWidth(), 1) << c.name;
  }
}

// The question about the old picture belongs after a capture has been made, so closing the dialog
// ends in 0 without it. loadStimImage asks before its dialog opens.
TEST(Image2D, ACancelledScreenCaptureKeepsThePicture) {
  MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  script.then([](CDialog&) {});  // closed without a choice
  Probe item;
  item.m_pImageqvx = pictureOf(2, 2);
  EXPECT_EQ(item.showScreenCapturer(), 0);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(boxes.count(), 0u) << "nothing to replace, nothing asked";
  ASSERT_NE(item.getImageqvx(), nullptr);
  EXPECT_EQ(item.getImageWidth(), 2);
}
