// The stimulus image processor: a fresh object, the pixel-by-pixel transfer order, the "Image
// process" dialog's texts and operations, the shared-renderer drawings and the archive record.
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/DlgImgPrcs4Stim.h"

#include "afx/Archive.h"
#include "afxui/Image.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataBmPrcoess.h"
#include "display/bio_render/BioAnaDataRnd2Dqv.h"
#include "display/slice_renderer/tests/RendererFixture.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using rendtest::Canvas;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;

namespace {

// Its blue part is 3 while every picture colour has 7, so an untouched canvas pixel cannot be
// mistaken for a drawn one.
constexpr COLORREF kFill = RGB(1, 2, 3);

// Red tells the column and green the row, so each pixel reveals where it came from. This holds
// while both fit in a byte, up to column 6 (250) and row 3 (200); row 4 would give 260 and wrap to
// 4.
COLORREF colourAt(int x, int y) { return RGB(40 * x + 10, 60 * y + 20, 7); }

std::unique_ptr<CImage> picture(int w, int h) {
  auto image = std::make_unique<CImage>();
  EXPECT_TRUE(image->Create(w, h, 24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image->SetPixel(x, y, colourAt(x, y));
  return image;
}

// Returns a copy, so a snapshot taken before the dialog keeps the old pixels while the buttons
// change the picture in place.
std::vector<UINT32> wordsOf(const CBioAnaDataqv& d) {
  const size_t n = static_cast<size_t>(d.dimX * d.dimY * d.dimZ);
  return std::vector<UINT32>(d.words.get(), d.words.get() + n);
}

// The shared renderer is process-wide: each test that switches it on puts it back.
struct SharedRendererSwitch {
  explicit SharedRendererSwitch(int on) { CBioAnaData2StimImagFace::m_bMiniMemoryUsage = on; }
  // Done in the destructor so that an ASSERT leaving a test early cannot leave the switch on for
  // the tests after it.
  ~SharedRendererSwitch() { CBioAnaData2StimImagFace::m_bMiniMemoryUsage = 0; }
};

}  // namespace

TEST(BioAnaData2StimImagFace, AFreshObjectHasNoPictureAndDrawsNothing) {
  // Both ways of finding a renderer, the object's own and the shared one, must refuse an object
  // without a picture.
  for (int shared : {0, 1}) {
    SharedRendererSwitch on(shared);
    CBioAnaData2StimImagFaceqv f;
    EXPECT_EQ(f.getWidth(), 0);
    EXPECT_EQ(f.getHeight(), 0);
    EXPECT_EQ(f.getDrawHighQuality(), 0);
    Canvas c(30, 20, kFill);
    int x = 0, y = 0, w = 30, h = 20;
    EXPECT_EQ(f.drawFitCnt(&c.dc, x, y, w, h), 0) << shared;
    EXPECT_EQ(f.draw2XYWH(&c.dc, 0, 0, 10, 10), 0) << shared;
    EXPECT_EQ(f.drawMoveXY(&c.dc, 0, 0), 0) << shared;
    EXPECT_EQ(f.drawExactImag(&c.dc), 0) << shared;
    EXPECT_EQ(f.drawFitCntRect(&c.dc, CRect(0, 0, 30, 20)), 0) << shared;
    // All 600 pixels still have the fill colour, so the refused drawings did not touch the canvas
    // either.
    EXPECT_EQ(rendtest::countColour(c, 30, 20, kFill), 30 * 20) << shared;
    // Without a picture there is nothing to process: no dialog opens.
    DialogScript none;
    EXPECT_EQ(f.processImage(nullptr), 0);
    EXPECT_EQ(none.runs(), 0);
  }
}

TEST(BioAnaData2StimImagFace, PixelByPixelTransferStoresColumnsFromTheBottomRowUp) {
  MessageBoxRecorder boxes;
  CBioAnaData2StimImagFaceqv f;
  auto image = picture(2, 2);
  ASSERT_EQ(f.setCImage2BioAnaDataSafe(image.get()), 1);
  // The word of pixel (x, y) is x * height + (height - 1 - y). In this 2 x 2 picture (0, 1) is
  // word 0, (0, 0) word 1, (1, 1) word 2 and (1, 0) word 3.
  EXPECT_EQ(wordsOf(*f.bioImage), (std::vector<UINT32>{colourAt(0, 1), colourAt(0, 0), colourAt(1, 1), colourAt(1, 0)}));
  EXPECT_EQ(f.bioImage->nameTexts[1], CString("transfered"));
  CImage empty;
  // The image was never given a size, so it is refused with a message.
  EXPECT_EQ(f.setCImage2BioAnaData(&empty), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Image size error!"));
  EXPECT_EQ(f.getWidth(), 2) << "a refused picture leaves the one held";
}

TEST(BioAnaData2StimImagFace, TheDialogShowsItsTextsAndOkAnswersOne) {
  CBioAnaData2StimImagFaceqv f;
  auto image = picture(3, 2);
  ASSERT_EQ(f.setCImage2BioAnaDataSafe(image.get()), 1);
  DialogScript script;
  // Queued before processImage is called, because that call blocks until the dialog has ended. The
  // checks therefore run inside it, while the controls exist.
  script.then([](CDialog& d) {
    const std::pair<int, const char*> texts[] = {
        {IDC_BTN_IMG_ROTATE_90, "90 degree"},   {IDC_BTN_IMG_ROTATE_180, "180 degree"},
        {IDC_BTN_IMG_ROTATE_270, "270 degree "}, {IDC_BTN_IMG_VERTICAL, "Vertical"},
        {IDC_BTN_IMG_HORIZONTAL, "Horizontal"}, {IDC_BTN_IMG_GRAY, "Gray"},
        {IDC_BTN_IMG_COLOR, "Color"},           {IDC_BTN_IMG_REVERSE, "Reverse"},
        {IDC_BTN_IMG_EDGE, "Edge enhance"},     {IDC_BTN_IMG_MEDIAN, "Median filter"},
        {IDC_BTN_IMG_SCRAMBLE, "Scramble"},     {IDC_CHECK_IMG_HIGH_QUALITY, "High Quality Drawing"},
        {IDOK, "OK"}};
    for (const auto& [id, text] : texts) EXPECT_EQ(textOf(d, id), CString(text)) << id;
    clickButton(d, IDOK);
  });
  EXPECT_EQ(f.processImage(nullptr), 1);
  ASSERT_EQ(script.captions().size(), 1u);
  EXPECT_EQ(script.captions()[0], CString("Image process"));
  // Closed without OK: 0.
  DialogScript closed;
  // The handler clicks nothing, so the dialog ends without OK.
  closed.then([](CDialog&) {});
  EXPECT_EQ(f.processImage(nullptr), 0);
}

TEST(BioAnaData2StimImagFace, TheTurnButtonsChangeThePictureAtOnce) {
  struct Case {
    const char* name;
    std::vector<int> buttons;
    bool same;            // the picture as it was afterwards
    INT64 width, height;  // sizes afterwards
  };
  // Sizes start as 3 x 2. A quarter turn exchanges them; mirrors and the half turn keep them.
  const Case cases[] = {
      {"180 degree twice", {IDC_BTN_IMG_ROTATE_180, IDC_BTN_IMG_ROTATE_180}, true, 3, 2},
      {"180 degree once", {IDC_BTN_IMG_ROTATE_180}, false, 3, 2},
      {"Vertical twice", {IDC_BTN_IMG_VERTICAL, IDC_BTN_IMG_VERTICAL}, true, 3, 2},
      {"90 degree", {IDC_BTN_IMG_ROTATE_90}, false, 2, 3},
      {"270 degree", {IDC_BTN_IMG_ROTATE_270}, false, 2, 3},
  };
  for (const Case& c : cases) {
    CBioAnaData2StimImagFaceqv f;
    auto image = picture(3, 2);
    ASSERT_EQ(f.setCImage2BioAnaDataSafe(image.get()), 1);
    const std::vector<UINT32> before = wordsOf(*f.bioImage);
    DialogScript script;
    // Capturing the loop variable by reference is fine here because the handler runs within
    // processImage, inside the same round.
    script.then([&c](CDialog& d) {
      for (int id : c.buttons) clickButton(d, id);
      clickButton(d, IDOK);
    });
    EXPECT_EQ(f.processImage(nullptr), 1) << c.name;
    EXPECT_EQ(f.bioImage->dimX, c.width) << c.name;
    EXPECT_EQ(f.bioImage->dimY, c.height) << c.name;
    EXPECT_EQ(wordsOf(*f.bioImage) == before, c.same) << c.name;
  }
  // "180 degree" turns the picture half round (not the "Horizontal" mirror): the pixel at
  // column x, row y comes from column 2 - x, row 1 - y.
  const auto after = [](std::vector<int> buttons) {
    CBioAnaData2StimImagFaceqv f;
    auto image = picture(3, 2);
    // EXPECT and not ASSERT, since the lambda returns a value.
    EXPECT_EQ(f.setCImage2BioAnaDataSafe(image.get()), 1);
    DialogScript script;
    script.then([&buttons](CDialog& d) {
      for (int id : buttons) clickButton(d, id);
      clickButton(d, IDOK);
    });
    EXPECT_EQ(f.processImage(nullptr), 1);
    return wordsOf(*f.bioImage);
  };
  const std::vector<UINT32> half = after({IDC_BTN_IMG_ROTATE_180});
  ASSERT_EQ(half.size(), 6u);
  // The index follows the column order with the bottom row first. Pixel (0, 0) is word 0 * 2 + 1 =
  // 1 and must hold the old (2, 1), which is RGB(90, 80, 7).
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(half[size_t(x * 2 + (1 - y))], colourAt(2 - x, 1 - y)) << x << "," << y;
  // A single mirror keeps the sizes too, so only the content can tell it from the half turn.
  EXPECT_NE(half, after({IDC_BTN_IMG_HORIZONTAL}));
  // A quarter turn is a turn, not a transpose: twice it is the half turn, and 270 undoes it.
  EXPECT_EQ(after({IDC_BTN_IMG_ROTATE_90, IDC_BTN_IMG_ROTATE_90}), half);
  EXPECT_EQ(after({IDC_BTN_IMG_ROTATE_270, IDC_BTN_IMG_ROTATE_270}), half);
  EXPECT_EQ(after({IDC_BTN_IMG_ROTATE_90, IDC_BTN_IMG_ROTATE_270}), after({}));
  EXPECT_NE(after({IDC_BTN_IMG_ROTATE_90}), after({IDC_BTN_IMG_ROTATE_270}));
  // "270 degree" turns clockwise on the screen: the 2 x 3 picture's pixel (x, y) comes from the
  // old (y, 1 - x); the bio image keeps its rows bottom up (row y of 3 is word 2 - y).
  const std::vector<UINT32> clockwise = after({IDC_BTN_IMG_ROTATE_270});
  ASSERT_EQ(clockwise.size(), 6u);
  // Pixel (0, 0) is word 2 and must hold the old (0, 1), RGB(10, 80, 7): the bottom left corner
  // has moved to the top left, as it does in a clockwise turn.
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 3; ++y) EXPECT_EQ(clockwise[size_t(x * 3 + (2 - y))], colourAt(y, 1 - x)) << x << "," << y;
}

// Each colour button runs its own operation of the colour processor on the picture: the
// dialog's result equals that operation applied to a copy of the same picture.
TEST(BioAnaData2StimImagFace, TheColourButtonsRunTheirOwnOperation) {
  struct Case {
    const char* name;
    int button;
    int (*operation)(CBioAnaDataBmPrcoessqv&);
  };
  const Case cases[] = {
      {"Gray", IDC_BTN_IMG_GRAY, [](CBioAnaDataBmPrcoessqv& p) { return p.toGray(); }},
      {"Reverse", IDC_BTN_IMG_REVERSE, [](CBioAnaDataBmPrcoessqv& p) { return p.reverse(-1, -1, -1, -1); }},
      {"Edge enhance", IDC_BTN_IMG_EDGE, [](CBioAnaDataBmPrcoessqv& p) { return p.edgeEnhence(); }},
      {"Median filter", IDC_BTN_IMG_MEDIAN, [](CBioAnaDataBmPrcoessqv& p) { return p.medianFilter(); }},
  };
  for (const Case& c : cases) {
    CBioAnaData2StimImagFaceqv f;
    auto image = picture(5, 4);
    ASSERT_EQ(f.setCImage2BioAnaDataSafe(image.get()), 1) << c.name;
    CBioAnaDataqv copy;
    // The copy has to own its words. The operation below changes it while the picture in f must
    // stay as it was for the dialog.
    copy = *f.bioImage;
    const std::vector<UINT32> before = wordsOf(copy);
    CBioAnaDataBmPrcoessqv direct;
    direct.anaData = &copy;
    c.operation(direct);
    // Guards the comparison below: if the operation changed nothing, a button that does nothing
    // would pass as well.
    ASSERT_NE(wordsOf(copy), before) << c.name << ": the operation leaves this picture as it is";
    DialogScript script;
    script.then([&c](CDialog& d) {
      clickButton(d, c.button);
      clickButton(d, IDOK);
    });
    ASSERT_EQ(f.processImage(nullptr), 1) << c.name;
    EXPECT_EQ(wordsOf(*f.bioImage), wordsOf(copy)) << c.name;
  }
  // "Scramble" draws its offsets at random: it changes the picture, keeping its size.
  CBioAnaData2StimImagFaceqv f;
  auto image = picture(5, 4);
  ASSERT_EQ(f.setCImage2BioAnaDataSafe(image.get()), 1);
  const std::vector<UINT32> before = wordsOf(*f.bioImage);
  DialogScript script;
  script.then([](CDialog& d) {
    clickButton(d, IDC_BTN_IMG_SCRAMBLE);
    clickButton(d, IDOK);
  });
  ASSERT_EQ(f.processImage(nullptr), 1);
  EXPECT_EQ(f.bioImage->dimX, 5);
  EXPECT_EQ(f.bioImage->dimY, 4);
  // With random offsets the exact result cannot be predicted, so the test asks only for the same
  // sizes and different content.
  EXPECT_NE(wordsOf(*f.bioImage), before);
}

TEST(BioAnaData2StimImagFace, ColorAsksFromBlackAndColorizesOnlyOnOk) {
  CBioAnaData2StimImagFaceqv f;
  auto image = picture(3, 2);
  ASSERT_EQ(f.setCImage2BioAnaDataSafe(image.get()), 1);
  const std::vector<UINT32> before = wordsOf(*f.bioImage);
  testsupport::ColorDialogScript colours;
  // The answers are used in order, the first click getting the cancel and the second the red.
  colours.cancel();
  colours.choose(RGB(255, 0, 0));
  DialogScript script;
  std::vector<UINT32> afterCancel;
  script.then([&](CDialog& d) {
    clickButton(d, IDC_BTN_IMG_COLOR);
    // Taken between the two clicks, inside the handler; after processImage returns, the second
    // click has already coloured the picture.
    afterCancel = wordsOf(*f.bioImage);
    clickButton(d, IDC_BTN_IMG_COLOR);
    clickButton(d, IDOK);
  });
  ASSERT_EQ(f.processImage(nullptr), 1);
  ASSERT_EQ(colours.initialColors().size(), 2u);
  EXPECT_EQ(colours.initialColors()[0], RGB(0, 0, 0));
  EXPECT_EQ(afterCancel, before);
  EXPECT_NE(wordsOf(*f.bioImage), before);
}

TEST(BioAnaData2StimImagFace, TheSharedRendererDrawsEveryPictureAndForgetsFreedOnes) {
  SharedRendererSwitch on(1);
  auto image = picture(4, 4);
  {
    // The object lives only in this block, so its destructor runs while the shared renderer still
    // exists.
    CBioAnaData2StimImagFaceqv f;
    ASSERT_EQ(f.setCImage2BioAnaDataSafe(image.get()), 1);
    Canvas c(10, 10, kFill);
    // Any result that is not negative will do; the pixels read below prove the drawing.
    EXPECT_GE(f.drawMoveXY(&c.dc, 0, 0), 0);
    ASSERT_NE(CBioAnaData2StimImagFace::s_pBioAnaDataRnd2Dqv, nullptr);
    EXPECT_EQ(CBioAnaData2StimImagFace::s_pBioAnaDataRnd2Dqv->bioImage, f.bioImage);
    // Stored from the bottom row up, the picture must still appear upright, with (0, 0) at the top
    // left.
    EXPECT_EQ(c.dc.GetPixel(0, 0), colourAt(0, 0));
    EXPECT_EQ(c.dc.GetPixel(3, 3), colourAt(3, 3));
    // Lies outside the 4 x 4 picture, so the fill colour must remain.
    EXPECT_EQ(c.dc.GetPixel(5, 5), kFill);
  }
  // The picture was freed with its object. The renderer itself survives, but it must no longer
  // point there.
  EXPECT_EQ(CBioAnaData2StimImagFace::s_pBioAnaDataRnd2Dqv->bioImage, nullptr);
  // The renderer already exists, which counts as success.
  EXPECT_EQ(CBioAnaData2StimImagFace::checkInitStaticAnaRnd(), 1);
}

TEST(BioAnaData2StimImagFace, TheArchiveRoundTripsAndAMissingRendererStaysMissing) {
  MessageBoxRecorder boxes;
  CBioAnaData2StimImagFaceqv f;
  auto image = picture(3, 2);
  ASSERT_EQ(f.setCImage2BioAnaDataSafe(image.get()), 1);
  const std::vector<BYTE> stored = testsupport::storeWith([&](CArchive& ar) { return f.serialize(ar); });
  CBioAnaData2StimImagFaceqv g;
  ASSERT_EQ(testsupport::loadWith(stored, [&](CArchive& ar) { return g.serialize(ar); }), 1);
  EXPECT_EQ(wordsOf(*g.bioImage), wordsOf(*f.bioImage));
  ASSERT_NE(g.renderer, nullptr);

  // No picture, no renderer: two zero flags after the tag and version.
  CBioAnaData2StimImagFaceqv empty;
  const std::vector<BYTE> bare = testsupport::storeWith([&](CArchive& ar) { return empty.serialize(ar); });
  std::vector<BYTE> expected = testsupport::Bytes().str("BIOANADATA2STIMIMAGEFACE").i32(20140829).i32(0).i32(0).b;
  EXPECT_EQ(bare, expected);
  // g holds a picture and a renderer from the first load, so the two zero flags must remove both
  // and not merely skip them.
  ASSERT_EQ(testsupport::loadWith(bare, [&](CArchive& ar) { return g.serialize(ar); }), 1);
  EXPECT_EQ(g.renderer, nullptr);
  EXPECT_EQ(g.bioImage, nullptr);
  Canvas c(5, 5, kFill);
  // The shared switch is off here, so the drawing looks for the object's own renderer and picture
  // and finds neither.
  EXPECT_EQ(g.drawExactImag(&c.dc), 0);
  EXPECT_EQ(g.setDrawHighQuality(true), 1) << "the next initialisation makes the renderer";
  EXPECT_NE(g.renderer, nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}
