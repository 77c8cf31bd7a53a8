// The loaded picture of the motion and zoom kinds: loading from files whatever the case of
// their extension, an unreadable file keeping the held picture, the zoom's start size the picture's
// own, the records carrying the picture (bytes, round trip, every truncation leaving the
// item and its picture as they were), the picture at its own size in a motion step, and the picture
// read back from the presenter moving and zooming at two steps on both send paths.
#include "stimulus/visual/visual_stimulus/Motion.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"
#include "stimulus/visual/visual_stimulus/StimPicture.h"
#include "stimulus/visual/visual_stimulus/Zoom.h"

#include "afx/Archive.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/Image.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/items/stimulus_general/tests/ItemTestSupport.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;
using testsupport::TempDir;

namespace {

// The three channels differ within each colour, so red and blue exchanged on the way to the screen
// would fail the comparison.
constexpr COLORREF kPixel = RGB(200, 100, 50);
constexpr COLORREF kOther = RGB(20, 180, 90);
constexpr COLORREF kBack = RGB(10, 20, 30);

// Writes a picture of one colour to the temporary directory and returns its full path. The
// extension in the name decides the file format, so the tests choose the format by the name alone.
CString writePicture(const TempDir& dir, const std::string& name, int w, int h, COLORREF colour = kPixel) {
  CImage image;
  EXPECT_TRUE(image.Create(w, h, 24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, colour);
  const CString path = dir.file(name);
  EXPECT_EQ(image.Save(path), S_OK) << name;
  return path;
}

// The same kind of one-colour picture made in memory, for tests that need a held picture without
// going through a file. The caller owns the result and normally moves it into an item.
std::unique_ptr<CBioAnaData2StimImagFaceqv> pictureOf(int w, int h, COLORREF colour = kPixel) {
  CImage image;
  EXPECT_TRUE(image.Create(w, h, 24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, colour);
  auto p = std::make_unique<CBioAnaData2StimImagFaceqv>();
  EXPECT_EQ(p->setCImage2BioAnaData(&image), 1);
  return p;
}

// The expected records take the picture's bytes from its own writer, so they pin where the picture
// stands in the record and not how it is encoded.
std::vector<BYTE> pictureBytes(CBioAnaData2StimImagFaceqv& picture) {
  return storeWith([&](CArchive& ar) { return picture.serialize(ar); });
}

}  // namespace

TEST(StepPicture, FittedSizes) {
  struct Case {
    int w, h, aw, ah;
    bool shrinkOnly;
    LONG cx, cy;
  };
  // The smaller of the two scales wins, so the whole picture fits. For 100 x 50 in 1920 x 1080
  // they are 19.2 and 21.6, which gives 1920 x 960; with shrinkOnly the scale stops at 1 and the
  // size stays 100 x 50. An empty picture or a negative area gives 0 x 0.
  for (const Case& c : {
           Case{4000, 3000, 1920, 1080, false, 1440, 1080},  // s = min(0.48, 0.36)
           Case{4000, 3000, 1920, 1080, true, 1440, 1080},
           Case{100, 50, 1920, 1080, false, 1920, 960},
           Case{100, 50, 1920, 1080, true, 100, 50},
           Case{0, 50, 1920, 1080, true, 0, 0},
           Case{100, 50, -5, 1080, false, 0, 0},
       }) {
    const SIZE s = stimpicture::fittedSize(c.w, c.h, c.aw, c.ah, c.shrinkOnly);
    EXPECT_EQ(s.cx, c.cx) << c.w << "x" << c.h << " in " << c.aw << "x" << c.ah;
    EXPECT_EQ(s.cy, c.cy) << c.w << "x" << c.h << " in " << c.aw << "x" << c.ah;
  }
}

TEST(StepPicture, LoadingTakesFilesWhateverTheCaseOfTheirExtension) {
  TempDir dir;
  for (const char* name : {"a.BMP", "b.Png", "c.bmp"}) {
    SCOPED_TRACE(name);
    const CString path = writePicture(dir, name, 40, 20);
    CStimParaqvVisualqvMotionqv motion;
    // Loading does more than hold the picture: it also switches the shape to the picture, stores
    // the given name and puts the full path into the note.
    ASSERT_EQ(motion.loadStimImagePath(path, CString(name)), 1);
    ASSERT_NE(motion.getImageqvx(), nullptr);
    EXPECT_EQ(motion.getImageqvx()->getWidth(), 40);
    EXPECT_EQ(motion.m_nShape, CStimParaqvVisualqvMotion01Object::kShapePicture);
    EXPECT_EQ(motion.m_strStimName, CString(name));
    EXPECT_EQ(motion.m_strNote, path);
    CStimParaqvVisualqvZoomqv zoom;
    // The empty name makes the item take the name from the path, unlike the motion load above,
    // which is given one.
    ASSERT_EQ(zoom.loadStimImagePath(path, CString()), 1);
    EXPECT_EQ(zoom.m_nShape, CStimParaqvVisualqvZoom01Object::kShapePicture);
    EXPECT_EQ(zoom.m_strStimName, CString(name));  // the name part of the path
    EXPECT_EQ(zoom.m_strNote, path);
    EXPECT_EQ(zoom.m_nStartWidth, 40);
    EXPECT_EQ(zoom.m_nStartHeight, 20);
    // Centred on the screen.
    EXPECT_EQ(zoom.m_nLocationX, (GetSystemMetrics(SM_CXSCREEN) - 40) / 2);
    EXPECT_EQ(zoom.m_nLocationY, (GetSystemMetrics(SM_CYSCREEN) - 20) / 2);
  }
  EXPECT_TRUE(stimpicture::isPictureExtension(CString("x/y.JPeG")));
  // The dot belongs to the folder here and the last part of the path has no extension, so a plain
  // search for the last dot would give the wrong answer.
  EXPECT_FALSE(stimpicture::isPictureExtension(CString("x.jpg/y")));
}

TEST(StepPicture, AZoomPictureLargerThanTheScreenStartsAtItsOwnSizeCentred) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // The picture below is made from the screen size, so a tiny or zero size would make the test
  // meaningless.
  ASSERT_GE(sw, 100);
  ASSERT_GE(sh, 100);
  TempDir dir;
  const CString path = writePicture(dir, "wide.png", 2 * sw, sh / 2);
  CStimParaqvVisualqvZoomqv zoom;
  ASSERT_EQ(zoom.loadStimImagePath(path, CString("wide.png")), 1);
  EXPECT_EQ(zoom.m_nStartWidth, 2 * sw);  // the picture's own size, not shrunk to the screen
  EXPECT_EQ(zoom.m_nStartHeight, sh / 2);
  // The left edge is negative, for example -960 on a screen 1920 wide, so the picture sticks out
  // equally on both sides.
  EXPECT_EQ(zoom.m_nLocationX, (sw - 2 * sw) / 2);
  EXPECT_EQ(zoom.m_nLocationY, (sh - sh / 2) / 2);
}

// A file that cannot be read leaves everything as it was, the held picture included.
TEST(StepPicture, AnUnreadableFileKeepsTheHeldPicture) {
  TempDir dir;
  const CString good = writePicture(dir, "good.bmp", 8, 4);
  const CString bad = dir.file("bad.bmp");
  // The file starts with the bitmap signature but has no usable header, so the load gets past the
  // extension and fails on the content. The missing file in the loop covers the failure to open.
  std::ofstream(dir.path() + "/bad.bmp", std::ios::binary) << "BMnot a picture";
  MessageBoxRecorder boxes;
  CStimParaqvVisualqvMotionqv motion;
  ASSERT_EQ(motion.loadStimImagePath(good, CString("good.bmp")), 1);
  // A successful load sets the picture shape, so another shape is put in here; a failed load that
  // still touched the shape would otherwise go unseen.
  motion.m_nShape = CStimParaqvVisualqvMotion01Object::kShapeRect;
  // Compared as an address only, so a picture replaced by an equal one counts as a change too. The
  // item keeps ownership.
  CBioAnaData2StimImagFaceqv* held = motion.getImageqvx();
  for (const CString& path : {bad, dir.file("missing.bmp")}) {
    EXPECT_EQ(motion.loadStimImagePath(path, CString("x")), 0);
    EXPECT_EQ(motion.getImageqvx(), held);
    EXPECT_EQ(motion.m_strStimName, CString("good.bmp"));
    EXPECT_EQ(motion.m_strNote, good);
    EXPECT_EQ(motion.m_nShape, CStimParaqvVisualqvMotion01Object::kShapeRect);
  }
  CStimParaqvVisualqvZoomqv zoom;
  ASSERT_EQ(zoom.loadStimImagePath(good, CString()), 1);
  held = zoom.getImageqvx();
  // The good picture is 8 wide, so 77 shows whether a failed load writes the start size again.
  zoom.m_nStartWidth = 77;
  EXPECT_EQ(zoom.loadStimImagePath(bad, CString()), 0);
  EXPECT_EQ(zoom.getImageqvx(), held);
  EXPECT_EQ(zoom.m_nStartWidth, 77);
  EXPECT_EQ(zoom.m_strStimName, CString("good.bmp"));
}

namespace {

// A minimal item that sends nothing. It exists so that the common record can be written on its
// own, through the writer it makes public.
class BaseItem : public CStimParaqvVisualqv {
 public:
  int sendStim(DWORD&) override { return 1; }
  int stimPreparation(int) override { return 1; }
  int stimClean() override { return 1; }
  using CStimPara9File::serializeParaqv;
};

std::vector<BYTE> stimParaBytes(const CStimParaqvVisual& item) {
  BaseItem copy;
  // Assigns only the CStimPara part of the item; the rest of the copy keeps its defaults. The
  // bytes therefore carry the item's common values and nothing of its kind.
  static_cast<CStimPara&>(copy) = item;
  return storeWith([&](CArchive& ar) { return copy.serializeParaqv(ar); });
}

// Every cut of the record is refused and leaves the item, with the picture it held, as it was.
template <class Item>
void expectEveryTruncationRefused(const std::vector<BYTE>& stored) {
  MessageBoxRecorder boxes;
  // Runs from an empty record to one that lacks a single byte. The cuts inside the picture at the
  // end matter most: the plain values have been read by then, yet none of them may have reached
  // the item.
  for (size_t n = 0; n < stored.size(); ++n) {
    Item cut;
    // A 3 x 2 picture and 7 steps occur in neither of the records tested, so values left over from
    // a partial load cannot be mistaken for the old ones.
    cut.m_pImageqvx = pictureOf(3, 2, kOther);
    CBioAnaData2StimImagFaceqv* held = cut.getImageqvx();
    cut.m_nSteps = 7;
    EXPECT_EQ(loadWith(Bytes(stored).cut(n).b, [&](CArchive& ar) { return cut.serialize(ar); }), 0) << n;
    // The address is checked before the width is read through it, and it also catches a picture
    // that was dropped and made again.
    EXPECT_EQ(cut.getImageqvx(), held) << n;
    EXPECT_EQ(cut.getImageqvx()->getWidth(), 3) << n;
    EXPECT_EQ(cut.m_nSteps, 7) << n;
  }
}

}  // namespace

TEST(StepPictureArchive, MotionRecordCarriesThePicture) {
  CStimParaqvVisualqvMotionqv item;
  item.m_nShape = 0;
  item.m_nSteps = 4;
  item.m_pImageqvx = pictureOf(4, 3);
  Bytes want;
  // The kind's own tag and version come first, then those of the visual part, then the common
  // record.
  want.str("STIMPARMMOTION").i32(20040321).str("STIMPARMQV").i32(20050811).append(stimParaBytes(item)).i32(0);
  want.i32(0).i32(600).i32(600).i32(10).i32(10).u32(0).u32(0x00FFFFFF).i32(300).i32(4).i32(30).i32(30);
  // The flag 1 says that a picture follows, and the picture is the last thing in the record.
  want.i32(1).append(pictureBytes(*item.m_pImageqvx));
  const std::vector<BYTE> stored = storeWith([&](CArchive& ar) { return item.serialize(ar); });
  EXPECT_EQ(stored, want.b);

  CStimParaqvVisualqvMotionqv back;
  // The item already holds a picture of another size, so the load has to replace it and not merely
  // fill an empty place.
  back.m_pImageqvx = pictureOf(9, 9, kOther);
  // Starts at 1 so that the 0 expected below must come from the load, which shows that the record
  // was read to its last byte.
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(stored, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  ASSERT_NE(back.getImageqvx(), nullptr);
  EXPECT_EQ(back.getImageqvx()->getWidth(), 4);
  EXPECT_EQ(back.getImageqvx()->getHeight(), 3);
  EXPECT_EQ(back.m_nShape, 0);
  EXPECT_EQ(back.m_nSteps, 4);
  // Stored again, the same bytes.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return back.serialize(ar); }), stored);
  expectEveryTruncationRefused<CStimParaqvVisualqvMotionqv>(stored);

  // A record without a picture leaves the item without one, and so does a flag other than 1.
  item.m_pImageqvx.reset();
  std::vector<BYTE> none = storeWith([&](CArchive& ar) { return item.serialize(ar); });
  ASSERT_EQ(loadWith(none, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.getImageqvx(), nullptr);
  // Without a picture the record ends with the four-byte flag, lowest byte first, so this turns
  // the flag into 2.
  none[none.size() - 4] = 2;
  // The load before left no picture, so one is put back; otherwise the null check below would hold
  // even if the load did nothing.
  back.m_pImageqvx = pictureOf(2, 2);
  EXPECT_EQ(loadWith(none, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.getImageqvx(), nullptr);
}

TEST(StepPictureArchive, ZoomRecordCarriesThePicture) {
  CStimParaqvVisualqvZoomqv item;
  item.m_nShape = 2;
  item.m_nLocationX = 940;
  item.m_nLocationY = 530;
  item.m_nStartWidth = 4;
  item.m_nStartHeight = 3;
  item.m_strNote = CString("/pictures/p.bmp");
  item.m_strStimName = CString("p.bmp");
  item.m_pImageqvx = pictureOf(4, 3);
  Bytes want;
  want.str("STIMPARMZOOM").i32(20060426).str("STIMPARMQV").i32(20050811).append(stimParaBytes(item)).i32(0);
  // The start height stands before the start width, here 3 and then 4. The two differ in this test
  // so that a change of their order shows.
  want.i32(2).u32(0).u32(0x00FFFFFF).i32(3).i32(4).i32(600).i32(600).i32(940).i32(530).i32(10).i32(20);
  // The path and the name stand between the numbers and the picture flag, unlike in the motion
  // record.
  want.str("/pictures/p.bmp").str("p.bmp").i32(1).append(pictureBytes(*item.m_pImageqvx));
  const std::vector<BYTE> stored = storeWith([&](CArchive& ar) { return item.serialize(ar); });
  EXPECT_EQ(stored, want.b);

  CStimParaqvVisualqvZoomqv back;
  back.m_pImageqvx = pictureOf(9, 9, kOther);
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(stored, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  ASSERT_NE(back.getImageqvx(), nullptr);
  EXPECT_EQ(back.getImageqvx()->getWidth(), 4);
  EXPECT_EQ(back.m_strNote, CString("/pictures/p.bmp"));
  EXPECT_EQ(back.m_strStimName, CString("p.bmp"));
  EXPECT_EQ(back.m_nStartWidth, 4);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return back.serialize(ar); }), stored);
  expectEveryTruncationRefused<CStimParaqvVisualqvZoomqv>(stored);
}

// A picture larger than the context is drawn at its own size from the corner; the context clips it.
TEST(StepPicture, AMotionPictureLargerThanTheContextKeepsItsSize) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 100, 100);
  dc.SelectObject(&bitmap);
  CStimParaqvVisualqvMotionqv item;
  item.m_crStimBkgrnd = kBack;
  item.m_nShape = 0;
  // Start and end are the same point, which puts the picture's corner at (0, 0) for the single
  // step.
  item.m_nStartX = item.m_nStartY = item.m_nEndX = item.m_nEndY = 0;
  item.m_nSteps = 1;
  item.m_pImageqvx = pictureOf(200, 50);
  // Shrunk to fit the 100 x 100 context the picture would be 100 x 25, and (99, 49) would show the
  // background. At its own size it covers rows 0 to 49 over the full width, and row 50 is the
  // first below it.
  ASSERT_EQ(item.drawStep(&dc, 0, 100, 100), 1);
  EXPECT_EQ(dc.GetPixel(0, 0), kPixel);
  EXPECT_EQ(dc.GetPixel(99, 49), kPixel);  // 200 x 50, not shrunk
  EXPECT_EQ(dc.GetPixel(50, 50), kBack);
  // Without a picture the picture shape draws only the background.
  item.m_pImageqvx.reset();
  // Drawn over the same bitmap, so the background at the corner also shows that a step wipes what
  // the step before it left.
  ASSERT_EQ(item.drawStep(&dc, 0, 100, 100), 1);
  EXPECT_EQ(dc.GetPixel(0, 0), kBack);
}

namespace {

// Runs the real presenter on a headless output of 1920 x 1080 and reads the shown pixels back.
// Each test gets a fresh output, window, presenter and pair of items, and is skipped where no
// OpenGL context can be made.
class StepPicturePresentTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1920;
  static constexpr int kHeight = 1080;

  void SetUp() override {
    std::string reason;
    output = CStimHeadlessOutput::create(kWidth, kHeight, &reason);
    if (!output) GTEST_SKIP() << "no OpenGL context: " << reason;
    // The provider has to be in place before the presenter is started on the window, and the
    // presenter has to be started before the items can reach it through setD3DStim.
    d3d11gl::setCurrentProvider(output.get());
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, kWidth,
                                kHeight, nullptr, 0));
    // Replaces the presenter's default flip clock, and is set before the presenter starts.
    presenter.setFlipClock(&immediate);
    ASSERT_EQ(presenter.initStimStandard(nullptr, &window, true), S_OK);
    CStimFaceqvVisual::setD3DStim(&presenter);
  }
  void TearDown() override {
    // The items go first, while the presenter that their prepared frames belong to is still set
    // and running. Only then is it detached, cleaned up and cut off from the output.
    motion.reset();
    zoom.reset();
    CStimFaceqvVisual::setD3DStim(nullptr);
    // TearDown also runs after a skipped SetUp, when there is no output and the presenter was
    // never started.
    if (output) presenter.cleanStimStandard();
    d3d11gl::setCurrentProvider(nullptr);
  }

  COLORREF screenAt(const std::vector<uint8_t>& s, int x, int y) const {
    // Four bytes per pixel, blue first, in rows of kWidth without padding: (400, 300) starts at
    // byte (300 * 1920 + 400) * 4 = 2305600. The point is not checked, so callers must stay inside
    // the screen.
    const uint8_t* p = s.data() + (size_t(y) * kWidth + size_t(x)) * 4;
    return RGB(p[2], p[1], p[0]);
  }
  // The screen shows the picture over exactly the rectangle, the background around it.
  void expectPictureAt(CRect r) {
    const std::vector<uint8_t> s = output->screenPixels();
    ASSERT_EQ(s.size(), size_t(kWidth) * kHeight * 4);
    const CPoint c = r.CenterPoint();
    // Right and bottom are exclusive, so for CRect(100, 150, 140, 170) the last picture pixel is
    // (139, 169).
    for (const auto& [x, y] : {std::pair{r.left, r.top}, {r.right - 1, r.bottom - 1}, {c.x, c.y}})
      EXPECT_EQ(screenAt(s, x, y), kPixel) << x << "," << y;
    // One point just past each of the four edges, which catches a picture that is one pixel too
    // large or shifted. The rectangle must therefore keep at least one pixel away from the
    // screen's edges.
    for (const auto& [x, y] :
         {std::pair{r.left - 1, r.top}, {r.right, r.bottom - 1}, {r.left, r.top - 1}, {r.left, r.bottom}})
      EXPECT_EQ(screenAt(s, x, y), kBack) << x << "," << y;
  }
  // The prepared frame of step k, shown.
  void showFrame(const std::vector<CD3DSurfaceStimqv*>& frames, size_t k) {
    ASSERT_LT(k, frames.size());
    // The blit fills only the back surface; the frame reaches the pixels that are read back with
    // the present that follows.
    ASSERT_TRUE(presenter.blitOffScrnSurfce2DDVS(frames[k]));
    ASSERT_EQ(presenter._06present(), S_OK);
  }

  std::unique_ptr<CStimHeadlessOutput> output;
  CWnd window;
  // Declared before the presenter, which is given its address, so it is destroyed after it.
  CSwapFlipClock immediate;
  CD3Dstimqv presenter;
  itemtest::RunStateGuard runState;
  std::unique_ptr<CStimParaqvVisualqvMotionqv> motion = std::make_unique<CStimParaqvVisualqvMotionqv>();
  std::unique_ptr<CStimParaqvVisualqvZoomqv> zoom = std::make_unique<CStimParaqvVisualqvZoomqv>();
};

}  // namespace

TEST_F(StepPicturePresentTest, APictureMovesFromTheStartToTheEndPoint) {
  motion->m_pImageqvx = pictureOf(40, 20);
  motion->m_nShape = 0;
  motion->m_crStimBkgrnd = kBack;
  motion->m_nStartX = 100;
  motion->m_nStartY = 150;
  motion->m_nEndX = 700;
  motion->m_nEndY = 450;
  motion->m_nSteps = 3;
  motion->m_nSpeed = 0;
  // The prepared frames of the first two steps.
  ASSERT_EQ(motion->stimPreparation(2), 1);
  // One frame for each step, with the first at the start point and the last at the end point.
  ASSERT_EQ(motion->m_frames.size(), 3u);
  showFrame(motion->m_frames, 0);
  expectPictureAt(CRect(100, 150, 140, 170));
  showFrame(motion->m_frames, 1);
  // Step 1 of 0 to 2 is half way: 100 + 600 / 2 = 400 and 150 + 300 / 2 = 300. The size stays 40 x
  // 20.
  expectPictureAt(CRect(400, 300, 440, 320));
  // Each path ends with the picture at the end point.
  for (int mode : {2, 3}) {
    SCOPED_TRACE(testing::Message() << "send mode " << mode);
    ASSERT_EQ(motion->stimPreparation(mode), 1);
    DWORD onset = 0;
    ASSERT_EQ(motion->sendStim(onset), 1);
    expectPictureAt(CRect(700, 450, 740, 470));
  }
}

TEST_F(StepPicturePresentTest, APictureZoomsAroundItsStartCentre) {
  zoom->m_pImageqvx = pictureOf(40, 20);
  zoom->m_nShape = 2;
  zoom->m_crStimBkgrnd = kBack;
  zoom->m_nStartWidth = 40;
  zoom->m_nStartHeight = 20;
  zoom->m_nEndWidth = 200;
  zoom->m_nEndHeight = 100;
  zoom->m_nLocationX = 500;
  zoom->m_nLocationY = 300;
  zoom->m_nSteps = 3;
  zoom->m_nSpeed = 0;
  ASSERT_EQ(zoom->stimPreparation(2), 1);
  ASSERT_EQ(zoom->m_frames.size(), 3u);
  // The location is the top left corner of the start size, so the centre that all steps share is
  // (500 + 20, 300 + 10) = (520, 310).
  showFrame(zoom->m_frames, 0);
  expectPictureAt(CRect(500, 300, 540, 320));
  showFrame(zoom->m_frames, 1);
  // Half way from 40 to 200 is 120 and from 20 to 100 is 60, so the corner is at 520 - 60 = 460
  // and 310 - 30 = 280.
  expectPictureAt(CRect(460, 280, 580, 340));  // 120 x 60, centred where the start was
  for (int mode : {2, 1}) {
    SCOPED_TRACE(testing::Message() << "send mode " << mode);
    ASSERT_EQ(zoom->stimPreparation(mode), 1);
    DWORD onset = 0;
    ASSERT_EQ(zoom->sendStim(onset), 1);
    // The end size 200 x 100 around (520, 310) starts at 420 and 260, well away from the location
    // stored in the item.
    expectPictureAt(CRect(420, 260, 620, 360));
  }
}

// Values from a damaged record: pictures far off the screen or sizes beyond any screen are sent
// without overflow or huge drawings.
TEST_F(StepPicturePresentTest, ExtremeValuesDrawPicturesSafely) {
  DWORD onset = 0;
  motion->m_pImageqvx = pictureOf(4, 4);
  motion->m_nShape = 0;
  // The smallest int is written as a difference because 2147483648 itself does not fit in an int.
  // The way from here to the end point is 4294967295, too long for 32-bit arithmetic.
  motion->m_nStartX = motion->m_nStartY = -2147483647 - 1;
  motion->m_nEndX = motion->m_nEndY = 2147483647;
  motion->m_nSteps = 2;
  motion->m_nSpeed = 0;
  // Chooses the send mode directly, without a preparation, so the steps are drawn during the send.
  motion->m_nReserved2 = 3;
  EXPECT_EQ(motion->sendStim(onset), 1);
  zoom->m_pImageqvx = pictureOf(4, 4);
  zoom->m_nShape = 2;
  zoom->m_nSteps = 2;
  zoom->m_nSpeed = 0;
  zoom->m_nReserved2 = 3;
  struct Case {
    int x, y, startW, endW;
  };
  // The first case has a location to which no size can be added, the second a size range wider
  // than an int, the third an end size of 40000 x 40000, which at four bytes per pixel would take
  // 6.4 GB if it were drawn whole.
  for (const Case& c : {Case{2147483647, 2147483647, 4, 100}, Case{0, 0, -2147483647 - 1, 2147483647},
                        Case{10, 10, 4, 40000}}) {
    zoom->m_nLocationX = c.x;
    zoom->m_nLocationY = c.y;
    zoom->m_nStartWidth = zoom->m_nStartHeight = c.startW;
    zoom->m_nEndWidth = zoom->m_nEndHeight = c.endW;
    // Only the result of the send is checked, because what such values leave on the screen is not
    // pinned here.
    EXPECT_EQ(zoom->sendStim(onset), 1) << c.x << " " << c.startW << " " << c.endW;
  }
}
