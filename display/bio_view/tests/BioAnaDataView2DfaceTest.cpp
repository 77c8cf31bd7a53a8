// The bio-image view facade: a new facade, pictures copied in from a CImage and loaded from a
// PNG, grey words against the goldens of scripts/make_bio_view_fixtures.py, drawing, scrambling,
// deep copies, and the archive: layout, round trips, refusals, every truncation and mutation.
#include "display/bio_view/BioAnaDataView2Dface.h"

#include "afx/Archive.h"
#include "afx/GlobalMemory.h"
#include "afxui/Image.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataBmPrcoess.h"
#include "display/bio_render/BioAnaDataRnd2Dqv.h"
#include "display/bio_render/tests/BioRenderArchive.inc"
#include "display/bio_render/tests/BioRenderFixture.h"
#include "display/bio_view/tests/BioViewFixtures.inc"
#include "anatomy/bio_analysis_data_process/tests/BitmapFixtures.inc"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;
using testsupport::TempDir;
using biotest::Canvas;

namespace {

// Canvases start out filled with this colour, so a pixel that no longer holds it was drawn on.
constexpr COLORREF kFill = RGB(1, 2, 3);

// Taking the array by reference lets N be deduced, so the whole fixture is copied, zero bytes
// included; a pointer would not compile here.
template <class T, size_t N>
std::vector<BYTE> bytes(const T (&a)[N]) {
  return std::vector<BYTE>(a, a + N);
}

// The left side comes by value, so a chain such as head + flag + image appends to one growing
// temporary instead of copying the whole record at each step.
std::vector<BYTE> operator+(std::vector<BYTE> a, const std::vector<BYTE>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The presence flags that stand before each nested record are built with this.
std::vector<BYTE> i32(INT32 v) { return Bytes().i32(v).b; }

// Two facades, or one facade at two moments, are compared through these bytes, which cover
// everything the archive holds.
std::vector<BYTE> store(CBioAnaDataView2Dfaceqv& f) {
  return storeWith([&](CArchive& ar) { return f.serialize(ar); });
}
// The optional left receives the number of unread bytes; 0 means the facade consumed exactly its
// own record.
int load(CBioAnaDataView2Dfaceqv& f, const std::vector<BYTE>& b, ULONGLONG* left = nullptr) {
  return loadWith(b, [&](CArchive& ar) { return f.serialize(ar); }, left);
}
// The nested record alone, written by the image's own serializer, so that a test can put together
// the facade record it expects.
std::vector<BYTE> imageBytes(CBioAnaDataqv& image) {
  return storeWith([&](CArchive& ar) { return image.serializeCAnaDataqvx(ar); });
}
std::vector<BYTE> rendererBytes(CBioAnaDataRnd2Dqv& r) {
  return storeWith([&](CArchive& ar) { return r.serializeAtmDta2DRndqvx(ar); });
}

// The picture of the fixture, x from the left and y from the top.
COLORREF pictureAt(int x, int y) { return kPictureWords[y * kPictureWidth + x]; }

// A 24-bit section whose pixel (x, y from the top) is colour(x, y).
std::unique_ptr<CImage> section(int w, int h, COLORREF (*colour)(int, int)) {
  // EXPECT and not ASSERT: the ASSERT macros return without a value and so do not compile in a
  // function that returns one.
  auto image = std::make_unique<CImage>();
  EXPECT_TRUE(image->Create(w, h, 24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image->SetPixel(x, y, colour(x, y));
  return image;
}
// Red depends on x alone and green on y alone, so swapped axes or a flipped row change the colour.
// Pixel (2, 1) is RGB(21, 22, 6). The channels stay within a byte up to x = 25 and y = 12.
COLORREF gradient(int x, int y) { return RGB(10 * x + 1, 20 * y + 2, 3 + x + y); }

// A facade holding the fixture's PNG, loaded from a file.
void loadPicture(CBioAnaDataView2Dfaceqv& f) {
  TempDir dir;
  testsupport::writeFileBytes(dir.path() + "/p.png", bytes(kPicturePng));
  // A failed ASSERT leaves only this helper; the calling test goes on with whatever the facade
  // then holds.
  ASSERT_EQ(f.loadImage(dir.file("p.png")), 1);
}

// The facade's picture drawn pixel for pixel: every canvas pixel against the picture.
int mismatches(CBioAnaDataView2Dfaceqv& f, COLORREF (*want)(int, int)) {
  // The canvas is four pixels wider and higher than the picture, so drawing beyond the right or
  // bottom edge is counted as well.
  Canvas c(kPictureWidth + 4, kPictureHeight + 4, kFill);
  f.drawExactImag(&c.dc);
  int bad = 0;
  for (int y = 0; y < kPictureHeight + 4; ++y)
    for (int x = 0; x < kPictureWidth + 4; ++x) {
      const bool inside = x < kPictureWidth && y < kPictureHeight;
      // Each comparison adds 0 or 1, so the result is the number of wrong pixels and not merely a
      // yes or no.
      bad += c.dc.GetPixel(x, y) != (inside ? want(x, y) : kFill);
    }
  return bad;
}

// A facade with a 3 x 2 picture and a renderer whose zoom differs from a fresh one's.
std::unique_ptr<CBioAnaDataView2Dfaceqv> subject() {
  auto f = std::make_unique<CBioAnaDataView2Dfaceqv>();
  // The generator gets rows counted from the bottom, and 1 - y turns them into rows from the top:
  // words[0], bottom left, becomes gradient(0, 1). release() hands the image to the facade, which
  // frees it.
  f->bioImage = biotest::makeImage(3, 2, 1, [](int x, int y, int) -> UINT32 { return gradient(x, 1 - y); }).release();
  f->bioImage->nameTexts[1] = CString("transfered");
  f->bioImage->setNewName(CString("subject"));
  // Called after the image is set, because only null members are created: the picture stays and
  // the renderer and helpers are added around it.
  EXPECT_EQ(f->checkInitClass(), 1);
  f->renderer->zoomCoronal = 0.5;
  return f;
}

}  // namespace

TEST(BioAnaDataView2Dface, ANewFacadeIsEmptyAndDrawsNothing) {
  CBioAnaDataView2Dfaceqv f;
  EXPECT_EQ(f.getWidth(), 0);
  EXPECT_EQ(f.getHeight(), 0);
  EXPECT_EQ(f.getDrawHighQuality(), 0);
  EXPECT_EQ(f.getDicom4bmpP(), nullptr);
  Canvas c(50, 40, kFill);
  int x = 0, y = 0, w = 50, h = 40;
  EXPECT_EQ(f.drawExactImag(&c.dc), 0);
  EXPECT_EQ(f.drawFitCnt(&c.dc, x, y, w, h), 0);
  EXPECT_EQ(f.draw2XYWH(&c.dc, 0, 0, 20, 20), 0);
  EXPECT_EQ(f.drawMoveXY(&c.dc, 1, 1), 0);
  EXPECT_EQ(f.drawFitCntRect(&c.dc, CRect(0, 0, 50, 40)), 0);
  // All 2000 pixels must still have the fill colour, so a drawing that returns 0 has also left the
  // device context alone.
  EXPECT_EQ(rendtest::countColour(c, 50, 40, kFill), 50 * 40);
  EXPECT_EQ(f.bioImage, nullptr) << "drawing creates nothing";

  // processImage makes the members and points the processors, yet answers 0.
  EXPECT_EQ(f.processImage(nullptr), 0);
  // These two are ASSERTs because the lines below rely on both objects being there.
  ASSERT_NE(f.bioImage, nullptr);
  ASSERT_NE(f.renderer, nullptr);
  EXPECT_NE(f.loader, nullptr);
  EXPECT_NE(f.converter, nullptr);
  EXPECT_EQ(f.colourProcessor->anaData, f.bioImage);
  EXPECT_EQ(f.colourProcessor->renderer, f.renderer);
  EXPECT_EQ(f.fitQuality, 0);
  // The facade is still destroyed at the end of the test, so after cleaning its pointers must be
  // null and not refer to freed objects.
  EXPECT_EQ(f.cleanClass(), 1);
  EXPECT_EQ(f.bioImage, nullptr);
  EXPECT_EQ(f.renderer, nullptr);
}

TEST(BioAnaDataView2Dface, CImagesAreCopiedWithTheirTopRowLast) {
  using Copy = int (CBioAnaDataView2Dface01Prcs::*)(CImage*);
  // The safe and the direct copy go through identical checks, so they must agree on layout, names,
  // spacing and refusals.
  const Copy ways[] = {&CBioAnaDataView2Dface01Prcs::setCImage2BioAnaDataSafe,
                       &CBioAnaDataView2Dface01Prcs::setCImage2BioAnaData};
  for (Copy way : ways) {
    MessageBoxRecorder boxes;
    CBioAnaDataView2Dfaceqv f;
    auto image = section(4, 3, gradient);
    ASSERT_EQ((f.*way)(image.get()), 1);
    EXPECT_EQ(f.getWidth(), 4);
    EXPECT_EQ(f.getHeight(), 3);
    EXPECT_EQ(f.bioImage->dimZ, 1);
    EXPECT_EQ(f.bioImage->spaceX, 1.0);
    EXPECT_EQ(f.bioImage->spaceZ, 1.0);
    EXPECT_EQ(f.bioImage->nameTexts[1], CString("transfered"));
    // Words run column by column with the bottom row first, hence x * 3 + (2 - y). Pixel (1, 0) of
    // the top row is word 1 * 3 + 2 = 5.
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 3; ++y) EXPECT_EQ(f.bioImage->words[x * 3 + (2 - y)], gradient(x, y)) << x << "," << y;
    EXPECT_EQ(boxes.count(), 0u);

    // A null or empty picture: refused, the bio-image kept.
    CImage empty;
    EXPECT_EQ((f.*way)(nullptr), 0);
    EXPECT_EQ((f.*way)(&empty), 0);
    EXPECT_EQ(boxes.last(), CString("Image size error!"));
    EXPECT_EQ(f.getWidth(), 4);
    // Word 2 is column 0, bio row 2, which is the top left pixel of the first picture.
    EXPECT_EQ(f.bioImage->words[2], gradient(0, 0));
  }
}

TEST(BioAnaDataView2Dface, GreyWordsMatchTheGoldens) {
  CBioAnaDataView2Dfaceqv f;
  loadPicture(f);
  const int n = kPictureWidth * kPictureHeight;
  struct Case {
    // The grey words belong to the caller and come from new[], so the array form of unique_ptr
    // frees them with delete[].
    std::unique_ptr<unsigned short[]> got;
    const unsigned short* want;
  };
  // The fourth weight is the unused one; its 7.0 must leave no trace in the words.
  Case cases[] = {{std::unique_ptr<unsigned short[]>(f.getDicom4bmpP()), kGreyP},
                  {std::unique_ptr<unsigned short[]>(f.getDicom4bmp(0.299f, 0.587f, 0.114f, 7.0f)), kGreyLuma}};
  for (const Case& c : cases) {
    ASSERT_NE(c.got, nullptr);
    for (int i = 0; i < n; ++i) EXPECT_EQ(c.got[i], c.want[i]) << i;
  }
  // White (top-left, bio row Y-1) and pure red (bottom-right, bio row 0).
  EXPECT_EQ(cases[0].got[kPictureHeight - 1], 25500);
  // Each word is the truncated weighted sum. White gives 255 * 100 = 25500 and pure red 255 * 30 =
  // 7650, so the weights of the P variant add up to 100, with 30 for red.
  EXPECT_EQ(cases[0].got[(kPictureWidth - 1) * kPictureHeight], 7650);
}

TEST(BioAnaDataView2Dface, APngLoadedIsDrawnInItsOwnColours) {
  CBioAnaDataView2Dfaceqv f;
  loadPicture(f);
  EXPECT_EQ(f.getWidth(), kPictureWidth);
  EXPECT_EQ(f.getHeight(), kPictureHeight);
  EXPECT_EQ(mismatches(f, pictureAt), 0);

  // A missing file: 0, the picture kept.
  EXPECT_EQ(f.loadImage(CString("/nonexistent/picture.png")), 0);
  EXPECT_EQ(f.getWidth(), kPictureWidth);

  // Fitted into a rectangle: only its size counts, not where it lies.
  Canvas a(400, 300, kFill), b(400, 300, kFill);
  // Both rectangles measure 200 x 100 and differ only in position, so the two canvases have to
  // come out the same.
  f.drawFitCntRect(&a.dc, CRect(100, 100, 300, 200));
  f.drawFitCntRect(&b.dc, CRect(0, 0, 200, 100));
  int differ = 0, painted = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      differ += a.dc.GetPixel(x, y) != b.dc.GetPixel(x, y);
      painted += a.dc.GetPixel(x, y) != kFill;
    }
  EXPECT_EQ(differ, 0);
  // Two untouched canvases would be equal as well; this makes sure that something was drawn.
  EXPECT_GT(painted, 0);

  // The fitted drawing passes the facade's quality option, which turns the switch off.
  EXPECT_EQ(f.setDrawHighQuality(true), 1);
  EXPECT_EQ(f.getDrawHighQuality(), 1);
  // The four values go in as the area and come back as the origin and size of the drawn picture.
  int x = 0, y = 0, w = 200, h = 100;
  f.drawFitCnt(&a.dc, x, y, w, h);
  EXPECT_EQ(f.getDrawHighQuality(), 0);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  // The middle of the 200 pixel area is 100. One pixel of tolerance allows for integer halving: a
  // drawn width of 133 would start at 33 and have its middle at 99.5.
  EXPECT_NEAR(x + w / 2.0, 100, 1) << "centred";
}

TEST(BioAnaDataView2Dface, ScramblingChangesWhatIsDrawnNext) {
  CBioAnaDataView2Dfaceqv f;
  loadPicture(f);
  ASSERT_EQ(mismatches(f, pictureAt), 0);  // the plane bitmap is prepared now
  // A copy of the words is needed because scrambling works on the facade's own image.
  std::vector<UINT32> before(f.bioImage->words.get(), f.bioImage->words.get() + kPictureWidth * kPictureHeight);
  // With a null image the facade keeps the picture it holds and scrambles that one.
  ASSERT_EQ(f.scrambleImage(-1, -1, -1, -1, nullptr, 1, 1, 0, 0), 1);
  const UINT32* words = f.bioImage->words.get();
  int changed = 0;
  for (size_t i = 0; i < before.size(); ++i) changed += words[i] != before[i];
  EXPECT_GT(changed, 0);
  // The drawing shows the scrambled words, not the old bitmap.
  static const CBioAnaDataqv* image;
  // mismatches takes a plain function pointer, to which a capturing lambda cannot convert. A
  // static variable can be used in the lambda without a capture.
  image = f.bioImage;
  // The expected colour is looked up in the scrambled words, with the top row of the canvas at the
  // last bio row. The mask leaves only the colour bits for the comparison.
  EXPECT_EQ(mismatches(f, [](int x, int y) -> COLORREF {
              return image->words[x * kPictureHeight + (kPictureHeight - 1 - y)] & kBioValueMask;
            }),
            0);
}

TEST(BioAnaDataView2Dface, ScramblingAGivenImageAdoptsIt) {
  CBioAnaDataView2Dfaceqv f;
  loadPicture(f);
  ASSERT_EQ(mismatches(f, pictureAt), 0);
  auto given = biotest::makeImage(7, 6, 1, [](int, int, int) { return 0x00102030u; });
  // The raw pointer is kept to recognise the object later; from the scramble call on the facade
  // owns it, and the test must not delete it.
  CBioAnaDataqv* raw = given.release();
  // The previous image is freed here (the sanitizer build sees a leak or a stale use).
  EXPECT_EQ(f.scrambleImage(0, 0, 3, 3, raw, 1, 1, 0, 0), 1);
  EXPECT_EQ(f.bioImage, raw);
  EXPECT_EQ(f.colourProcessor->anaData, raw);
  EXPECT_EQ(f.getWidth(), 7);
  EXPECT_EQ(f.getHeight(), 6);
  // The given image was uniform, so one changed word is enough to show that the scramble reached
  // it.
  EXPECT_NE(raw->words[0], 0x00102030u) << "(0, 0) lies on the grid";
  Canvas c(20, 20, kFill);
  f.drawExactImag(&c.dc);
  // The adopted picture covers 7 * 6 = 42 of the 400 pixels, so 358 must keep the fill colour.
  EXPECT_EQ(rendtest::countColour(c, 20, 20, kFill), 20 * 20 - 7 * 6);
  // Giving the facade its own image again keeps it.
  EXPECT_EQ(f.scrambleImage(-1, -1, -1, -1, raw, 1, 1, 0, 0), 1);
  // Here the given and the held image are the same object, so it must not be freed as the previous
  // one.
  EXPECT_EQ(f.bioImage, raw);
}

TEST(BioAnaDataView2Dface, CopiesOwnTheirMembers) {
  auto a = subject();
  CBioAnaDataView2Dfaceqv b(*a);
  CBioAnaDataView2Dfaceqv c;
  // The target already holds a picture, so the assignment has to replace existing members and not
  // just fill empty ones.
  loadPicture(c);
  c = *a;
  for (CBioAnaDataView2Dfaceqv* copy : {&b, &c}) {
    ASSERT_NE(copy->bioImage, nullptr);
    ASSERT_NE(copy->renderer, nullptr);
    EXPECT_NE(copy->bioImage, a->bioImage);
    EXPECT_NE(copy->renderer, a->renderer);
    EXPECT_NE(copy->bioImage->words.get(), a->bioImage->words.get());
    // A copied renderer must draw the copy's image; a pointer left on the source's image would
    // dangle once the source is gone.
    EXPECT_EQ(copy->renderer->bioImage, copy->bioImage);
    EXPECT_EQ(copy->renderer->zoomCoronal, 0.5);
    EXPECT_EQ(copy->getWidth(), 3);
    // Comparing the archived bytes checks every setting the renderer stores, not only the zoom.
    EXPECT_EQ(rendererBytes(*copy->renderer), rendererBytes(*a->renderer));
    EXPECT_EQ(copy->bioImage->name, CString("subject"));
    EXPECT_EQ(copy->bioImage->nameTexts[1], CString("transfered"));
    EXPECT_EQ(copy->colourProcessor->anaData, copy->bioImage);
  }
  b.bioImage->words[0] = 0x123456;
  // The write to b must not show in a, whose word 0 is still the bottom left pixel, gradient(0,
  // 1).
  EXPECT_EQ(a->bioImage->words[0], gradient(0, 1));
  a.reset();  // b and c survive a's members
  Canvas canvas(10, 10, kFill);
  c.drawExactImag(&canvas.dc);
  EXPECT_EQ(canvas.dc.GetPixel(0, 0), gradient(0, 0));
  // Self-assignment must not free the members before they are read.
  c = c;
  EXPECT_EQ(c.getWidth(), 3);
}

TEST(BioAnaDataView2DfaceArchive, TheRecordIsTheHeadAndTheNestedRecords) {
  auto f = subject();
  // The nested records are taken from the members directly, so the expected facade record does not
  // depend on the facade's own serializer.
  const auto image = imageBytes(*f->bioImage), render = rendererBytes(*f->renderer);
  EXPECT_EQ(store(*f), bytes(kFaceHead) + i32(1) + image + i32(1) + render);

  // Without renderer: flag 0 and nothing after it.
  CBioAnaDataView2Dfaceqv noRenderer;
  noRenderer.bioImage = f->bioImage;  // moved over
  // Ownership moves by hand: with the pointer left in place both facades would delete the image.
  // The old renderer's pointer to it is cleared too, so that it refers to nothing it could
  // outlive.
  f->bioImage = nullptr;
  f->renderer->bioImage = nullptr;
  const auto written = store(noRenderer);
  EXPECT_EQ(written, bytes(kFaceHead) + i32(1) + image + i32(0));
  CBioAnaDataView2Dfaceqv back;
  // Starts at 1 so that the check for 0 fails if the count is never written.
  ULONGLONG left = 1;
  ASSERT_EQ(load(back, written, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.renderer, nullptr);
  EXPECT_EQ(back.getDrawHighQuality(), 0);
  EXPECT_EQ(back.getWidth(), 3);
  // Loading without a renderer record leaves the renderer null, and this call then adds it while
  // the loaded image stays.
  EXPECT_EQ(back.checkInitClass(), 1);
  EXPECT_NE(back.renderer, nullptr);

  // An empty facade: two zero flags.
  CBioAnaDataView2Dfaceqv empty;
  EXPECT_EQ(store(empty), bytes(kFaceHead) + i32(0) + i32(0));
  auto g = subject();
  // A record with two zero flags is a valid one, so the load succeeds and replaces the old picture
  // by nothing.
  ASSERT_EQ(load(*g, bytes(kFaceHead) + i32(0) + i32(0)), 1);
  EXPECT_EQ(g->bioImage, nullptr);
  EXPECT_EQ(g->renderer, nullptr);
  EXPECT_EQ(g->colourProcessor, nullptr) << "every member is freed";
}

TEST(BioAnaDataView2DfaceArchive, ReadsTheRendererFixtureAndRoundTrips) {
  auto source = subject();
  const auto image = imageBytes(*source->bioImage);
  MessageBoxRecorder boxes;
  CBioAnaDataView2Dfaceqv f;
  // The facade is in use before the load, so this also covers replacing live members.
  loadPicture(f);
  ULONGLONG left = 1;
  ASSERT_EQ(load(f, bytes(kFaceHead) + i32(1) + image + i32(1) + bytes(kBioArchive), &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_NE(f.renderer, nullptr);
  EXPECT_EQ(f.renderer->zoomCoronal, 1.25);
  EXPECT_EQ(f.renderer->showFocusScale, 3);
  EXPECT_EQ(f.renderer->bioImage, f.bioImage);
  EXPECT_EQ(f.bioImage->name, CString("subject"));
  EXPECT_EQ(f.getWidth(), 3);
  // The image record comes back byte for byte; the renderer record is compared with its own golden
  // for the written form.
  EXPECT_EQ(store(f), bytes(kFaceHead) + i32(1) + image + i32(1) + bytes(kBioArchiveWritten));
  // The loaded picture draws.
  Canvas c(10, 10, kFill);
  f.drawExactImag(&c.dc);
  // gradient(2, 1) is RGB(21, 22, 6), which differs from the fill colour, so the pixel was really
  // drawn.
  EXPECT_EQ(c.dc.GetPixel(2, 1), gradient(2, 1));
}

TEST(BioAnaDataView2DfaceArchive, RefusalsLeaveTheFacadeAsItWas) {
  auto source = subject();
  const auto image = imageBytes(*source->bioImage);
  const auto head = bytes(kFaceHead);
  const auto body = i32(1) + image + i32(1) + bytes(kBioArchive);
  // Same length as the real tag and different only in the last letter, so the whole tag has to be
  // compared.
  std::vector<BYTE> otherTag = Bytes().str("BIOANADATA2STIMIMAGEFACX").i32(20140829).b;
  const char* tagError = "BioAnaData2StimImagFace09File format error, please use new version!";
  const char* versionError = "BioAnaData2StimImagFace09File Wrong file format or version ";
  // A refused tag or version says so; an archive cut short throws to the caller, which the
  // facade does not catch. Either way the facade keeps its picture.
  struct Case {
    const char* name;
    std::vector<BYTE> data;
    const char* message;  // null: the archive's exception
  };
  // Any flag other than 0 promises a record, so the cases with -1 or 7 and nothing behind run into
  // the end of the archive and throw.
  const Case cases[] = {
      {"other tag", otherTag + body, tagError},
      {"empty", {}, nullptr},
      {"older version", Bytes().str("BIOANADATA2STIMIMAGEFACE").i32(20140828).b + body, versionError},
      {"image flag -1, then nothing", head + i32(-1), nullptr},
      {"renderer flag 7, no image, then nothing", head + i32(0) + i32(7), nullptr},
      {"renderer cut short", head + i32(1) + image + i32(1) +
                                 std::vector<BYTE>(kBioArchive, kBioArchive + sizeof(kBioArchive) / 2),
                             nullptr},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    auto f = subject();
    const auto before = store(*f);
    // The addresses are kept because a refused load must leave the very same objects, not equal
    // replacements.
    CBioAnaDataqv* img = f->bioImage;
    CBioAnaDataRnd2Dqv* rnd = f->renderer;
    if (c.message) {
      EXPECT_EQ(load(*f, c.data), 0) << c.name;
      EXPECT_EQ(boxes.last(), CString(c.message)) << c.name;
    } else {
      EXPECT_THROW(load(*f, c.data), CArchiveException) << c.name;
      EXPECT_EQ(boxes.count(), 0u) << c.name;
    }
    EXPECT_EQ(f->bioImage, img) << c.name;
    EXPECT_EQ(f->renderer, rnd) << c.name;
    EXPECT_EQ(store(*f), before) << c.name;
  }
}

// A presence flag other than 0 says its record follows, as 1 does.
TEST(BioAnaDataView2DfaceArchive, AnyFlagButZeroReadsItsRecord) {
  auto source = subject();
  const auto image = imageBytes(*source->bioImage);
  const auto head = bytes(kFaceHead);
  for (INT32 flag : {2, -1}) {
    SCOPED_TRACE(flag);
    MessageBoxRecorder boxes;
    CBioAnaDataView2Dfaceqv f;
    ASSERT_EQ(load(f, head + i32(flag) + image + i32(flag) + bytes(kBioArchive)), 1);
    ASSERT_NE(f.bioImage, nullptr);
    EXPECT_NE(f.renderer, nullptr);
    EXPECT_EQ(imageBytes(*f.bioImage), image);
    // The second load goes into the facade filled by the first, so the renderer must disappear
    // when its flag is 0.
    ASSERT_EQ(load(f, head + i32(flag) + image + i32(0)), 1);
    EXPECT_NE(f.bioImage, nullptr);
    EXPECT_EQ(f.renderer, nullptr);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

TEST(BioAnaDataView2DfaceArchive, EveryTruncationAndEveryCountMutationChangesNothing) {
  auto source = subject();
  const auto data = bytes(kFaceHead) + i32(1) + imageBytes(*source->bioImage) + i32(1) + bytes(kBioArchive);
  auto f = subject();
  const auto before = store(*f);
  // n stops one short of the full length, so each prefix lacks at least one byte and none may
  // load.
  for (size_t n = 0; n < data.size(); ++n) {
    MessageBoxRecorder boxes;
    int result = 0;
    try {
      result = load(*f, std::vector<BYTE>(data.begin(), data.begin() + n));
    } catch (const CArchiveException&) {
      result = 0;  // cut short: the caller hears of it
    }
    ASSERT_EQ(result, 0) << "at " << n;
    ASSERT_EQ(store(*f), before) << "at " << n;
  }
  // Every 4-byte word of the record made large, negative or zero: the load succeeds or refuses
  // without crashing, and a refusal changes nothing.
  auto g = subject();
  auto mine = store(*g);
  // The offset advances by one byte, so the patched words overlap and also straddle neighbouring
  // fields.
  for (size_t at = 0; at + 4 <= data.size(); ++at) {
    for (INT32 v : {0x7FFFFFFF, -1, 0, 0x10000}) {
      std::vector<BYTE> m = data;
      // memcpy because the offset need not be aligned for an INT32.
      std::memcpy(&m[at], &v, 4);
      MessageBoxRecorder boxes;
      int loaded = 0;
      try {
        loaded = load(*g, m);
      } catch (const CArchiveException&) {
        loaded = 0;
      }
      if (loaded) {
        // A mutation may still form a valid record, which then replaces the facade's content;
        // later refusals need a known state to compare with.
        g = subject();  // taken over: start again from the subject
        mine = store(*g);
      } else {
        ASSERT_EQ(store(*g), mine) << "at " << at << " value " << v;
      }
    }
  }
}

TEST(BioAnaDataView2Dface, AScreenCaptureBlockBecomesThePicture) {
  const PictureFixture* b24 = nullptr;
  for (const PictureFixture& f : kBitmaps)
    if (std::string(f.name) == "b24") b24 = &f;
  ASSERT_NE(b24, nullptr);
  // GHND gives a movable, zeroed block, so its address is available only through GlobalLock.
  HGLOBAL block = GlobalAlloc(GHND, b24->bytes.size());
  std::memcpy(GlobalLock(block), b24->bytes.data(), b24->bytes.size());
  GlobalUnlock(block);
  // The method takes its handle by reference; with a separate variable, block still names the
  // memory to free whatever happens to the argument.
  void* handle = block;
  CBioAnaDataView2Dfaceqv f;
  ASSERT_EQ(f.setClipHdl2bioAnadata(handle), 1);
  EXPECT_EQ(f.getWidth(), b24->width);
  EXPECT_EQ(f.getHeight(), b24->height);
  const int w = b24->width, h = b24->height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) EXPECT_EQ(f.bioImage->words[x * h + (h - 1 - y)], b24->pixels[y * w + x]);
  GlobalFree(block);

  // A damaged block: refused, the picture kept.
  MessageBoxRecorder boxes;
  // Eight zeroed bytes are fewer than the 14 of a bitmap file header, so no picture can be read
  // from them.
  HGLOBAL bad = GlobalAlloc(GHND, 8);
  void* badHandle = bad;
  EXPECT_EQ(f.setClipHdl2bioAnadata(badHandle), 0);
  EXPECT_EQ(f.getWidth(), w);
  GlobalFree(bad);
}

TEST(BioAnaDataView2Dface, APictureHeldAsABitmapIsReadPixelByPixel) {
  // Not a section: the direct copy falls back to the pixel query.
  Canvas source(3, 2, kFill);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) source.dc.SetPixel(x, y, gradient(x, y));
  auto* bitmap = new CBitmap;
  ASSERT_TRUE(bitmap->CreateCompatibleBitmap(&source.dc, 3, 2));
  {
    // The scope destroys this device context before the bitmap is attached to the image, as a
    // bitmap can be selected into only one context at a time.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(bitmap);
    dc.BitBlt(0, 0, 3, 2, &source.dc, 0, 0, SRCCOPY);
  }
  CImage image;
  image.Attach(bitmap);
  // Guards the purpose of the test: with a section the direct copy would not need the pixel query.
  ASSERT_FALSE(image.IsDIBSection());
  CBioAnaDataView2Dfaceqv f;
  ASSERT_EQ(f.setCImage2BioAnaData(&image), 1);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(f.bioImage->words[x * 2 + (1 - y)], gradient(x, y)) << x << "," << y;
}
