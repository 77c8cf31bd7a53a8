// The language kind: defaults, trimming, the text frame on a memory DC and on the presenter in
// both send paths, the font chooser's loop, and the "STIMPARMLANG" archive (hand-built bytes,
// round trip, the older body, every truncation).
#include "stimulus/visual/visual_stimulus/Language.h"

#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/items/stimulus_general/tests/ItemTestSupport.h"

#include "afxui/DC.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The bounding box of the pixels that are not `background`.
template <class PixelAt>
CRect inkBox(int w, int h, COLORREF background, PixelAt at) {
  // The box starts inside out, so the first differing pixel sets all four edges. Right and bottom
  // are exclusive: a single pixel at (5, 7) gives 5, 7, 6, 8, a width and height of 1.
  CRect box(w, h, -1, -1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (at(x, y) != background) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  // With no differing pixel the box is still inside out (left w, right -1), and an empty rectangle
  // is returned instead.
  return box.left > box.right ? CRect() : box;
}

// The stored form of a LOGFONTW: five 32-bit values of which only the height is set here, eight
// single bytes, then the face name as 32 UTF-16 units, 92 bytes in total.
Bytes logFontBytes(int height, const char16_t* face) {
  Bytes b;
  b.i32(height).i32(0).i32(0).i32(0).i32(0);
  for (int i = 0; i < 8; ++i) b.u8(0);
  char16_t name[LF_FACESIZE] = {};
  // Copies the characters without a terminator; the zeroed array supplies it and the padding. The
  // face name must therefore stay below LF_FACESIZE characters.
  std::memcpy(name, face, std::char_traits<char16_t>::length(face) * 2);
  for (char16_t c : name) b.u16(c);
  return b;
}

}  // namespace

TEST(Language, DefaultsAndTrimming) {
  CStimParaqvVisualqvLanguageqv item;
  EXPECT_EQ(item.m_strText, CString("Dorrimel"));
  EXPECT_EQ(item.m_crText, 0x00FFFFFFu);
  EXPECT_EQ(item.m_crTextBkgrnd, 0u);
  EXPECT_EQ(item.getLogFont().lfHeight, 66);
  EXPECT_EQ(CString(item.getLogFont().lfFaceName), CString("Arial"));
  EXPECT_EQ(item.getLogFont().lfWeight, 0);
  EXPECT_NE(item.getFont(), nullptr);
  EXPECT_EQ(item.m_fStimTime, 200.0f);
  EXPECT_EQ(item.m_fIntvlTime, 300.0f);
  EXPECT_TRUE(item.m_bShowIntvl);
  EXPECT_EQ(item.m_nTrial, 30);
  EXPECT_EQ(item.m_strStimName, CString("Visual Language"));
  EXPECT_EQ(item.m_nStimModule, 1000);
  EXPECT_EQ(item.getFixPoint(), nullptr);

  item.m_strText = CString("**go**");
  // The result is not the number of characters removed: four stars go here and it is 2, while
  // below three spaces go and it is 1.
  EXPECT_EQ(item.trimString(CString("*")), 2);
  EXPECT_EQ(item.m_strText, CString("go"));
  item.m_strText = CString("  go ");
  EXPECT_EQ(item.trimString(CString()), 1);
  EXPECT_EQ(item.m_strText, CString("go"));
  EXPECT_EQ(CStimParaqvVisualqvLanguage::getTrimString(), CString());
}

// Arial is drawn with its metric twin, so the ink is as wide as the font's own extent says and
// centred in the rectangle, over the stimulus background.
TEST(Language, TextIsCentredInItsFontOverTheStimulusBackground) {
  CStimParaqvVisualqvLanguageqv item;
  item.m_crStimBkgrnd = RGB(0, 0, 80);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 800, 300);
  dc.SelectObject(&bitmap);
  CRect rect(0, 0, 800, 300);
  // Without a rectangle the call is refused with 0.
  EXPECT_EQ(item.drawText(&dc, nullptr), 0);
  EXPECT_EQ(item.drawText(&dc, &rect), 1);
  // The word does not reach this corner, so the colour shows that drawText also fills the
  // rectangle with the stimulus background.
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 0, 80));
  // The background colour goes only behind the glyphs in opaque mode; the ink box is what
  // differs from the stimulus background.
  const CRect box = inkBox(800, 300, RGB(0, 0, 80), [&](int x, int y) { return dc.GetPixel(x, y); });
  // GetTextExtent measures with the selected font, so the item's own font has to be in the DC for
  // the comparison, and the previous one is put back afterwards.
  CFont* old = dc.SelectObject(item.getFont());
  const CSize extent = dc.GetTextExtent(CString("Dorrimel"));
  dc.SelectObject(old);
  EXPECT_NEAR(box.Width(), extent.cx, 4);
  EXPECT_NEAR((box.left + box.right) / 2.0, 400.0, 3.0);
  // The vertical tolerance is wider than the horizontal one because the word has ascenders but no
  // descenders, so its ink is not centred within the line height.
  EXPECT_NEAR((box.top + box.bottom) / 2.0, 150.0, 10.0);
  EXPECT_GT(box.Height(), 30);
}

TEST(Language, FontChooserAsksAgainWhileTheTextIsInvisible) {
  CStimParaqvVisualqvLanguageqv item;
  testsupport::MessageBoxRecorder boxes;
  testsupport::FontDialogScript fonts;
  LOGFONT chosen = item.getLogFont();
  // A height other than the default 66 makes it visible whether the chosen font was taken over.
  chosen.lfHeight = 40;
  fonts.choose(chosen, RGB(0, 0, 0));  // black on black: asked, No
  fonts.choose(chosen, RGB(0, 0, 0));  // asked again, Yes keeps it
  boxes.answer(IDNO);
  boxes.answer(IDYES);
  EXPECT_EQ(item.setupFont(), 1);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("The text  is invisible due to it's color same as background"));
  EXPECT_EQ(fonts.initialColors().size(), 2u);
  // The chooser opens with the item's current text colour, still the default white on the first
  // round.
  EXPECT_EQ(fonts.initialColors()[0], 0x00FFFFFFu);
  EXPECT_EQ(item.getLogFont().lfHeight, 40);
  EXPECT_EQ(item.m_crText, 0u);

  // A cancelled chooser returns 0 and leaves the font from the accepted round, height 40, in
  // place.
  fonts.cancel();
  LOGFONT before = item.getLogFont();
  EXPECT_EQ(item.setupFont(), 0);
  EXPECT_EQ(item.getLogFont().lfHeight, before.lfHeight);
}

TEST(LanguageArchive, CurrentBodyByteForByteAndBack) {
  CStimParaqvVisualqvLanguageqv item;
  item.m_strText = CString("字 go");
  item.m_crText = RGB(1, 2, 3);
  item.m_crTextBkgrnd = RGB(4, 5, 6);
  // The base part is written by the item itself, so the comparison pins only what the language
  // record adds around it: tag and version before, colours, two integers, text and font after.
  const std::vector<BYTE> base = storeWith([&](CArchive& ar) { return item.serializeStimParaqvVisualqv(ar); });
  Bytes want;
  // The background colour comes before the text colour. Two different colours are used so that
  // swapping them would change the bytes.
  want.str("STIMPARMLANG").i32(20160802).append(base).u32(RGB(4, 5, 6)).u32(RGB(1, 2, 3)).i32(600).i32(400);
  want.str(u"字 go").append(logFontBytes(66, u"Arial"));
  const std::vector<BYTE> stored = storeWith([&](CArchive& ar) { return item.serialize(ar); });
  EXPECT_EQ(stored, want.b);

  CStimParaqvVisualqvLanguageqv back;
  // Starts at 1 so that the later check for 0 proves the load reported its unread bytes and that
  // there were none.
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(stored, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.m_strText, CString("字 go"));
  EXPECT_EQ(back.m_crText, RGB(1, 2, 3));
  EXPECT_EQ(back.m_crTextBkgrnd, RGB(4, 5, 6));
  // Compares the whole structure, including the units of the face name after its terminator.
  EXPECT_EQ(std::memcmp(&back.getLogFont(), &item.getLogFont(), sizeof(LOGFONTW)), 0);

  testsupport::MessageBoxRecorder boxes;
  // Stops one short of the full size, since the complete record loads. Each shorter prefix must
  // fail.
  for (size_t n = 0; n < stored.size(); ++n) {
    // A new item for each length: the checks below then show that a failed load leaves the
    // defaults, even when the cut comes after the text or colours.
    CStimParaqvVisualqvLanguageqv t;
    EXPECT_EQ(loadWith(Bytes(stored).cut(n).b, [&](CArchive& ar) { return t.serialize(ar); }), 0) << n;
    EXPECT_EQ(t.m_strText, CString("Dorrimel")) << n;
    EXPECT_EQ(t.m_crText, 0x00FFFFFFu) << n;
    EXPECT_EQ(t.m_strStimName, CString("Visual Language")) << n;
  }
}

TEST(LanguageArchive, OlderBodyDropsThePointSizeAndForeignTagsAreRefused) {
  CStimParaqvVisualqvLanguageqv item;
  const std::vector<BYTE> base =
      storeWith([&](CArchive& ar) { return item.serializeStimParaqvVisualqv_obsolete20060507(ar); });
  Bytes old;
  // The older body has one more integer, 660, ahead of width 1 and height 2. The loader must read
  // past it; taking it as the width would shift the fields that follow.
  old.str("STIMPARMLANG").i32(20030309).append(base).u32(0).u32(RGB(9, 9, 9)).i32(660).i32(1).i32(2);
  old.str("word").append(logFontBytes(30, u"Times New Roman"));
  CStimParaqvVisualqvLanguageqv back;
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(old.b, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.m_nWidth, 1);
  EXPECT_EQ(back.m_nHeight, 2);
  EXPECT_EQ(back.m_strText, CString("word"));
  EXPECT_EQ(back.getLogFont().lfHeight, 30);
  EXPECT_EQ(CString(back.getLogFont().lfFaceName), CString("Times New Roman"));

  testsupport::MessageBoxRecorder boxes;
  // One above the current number 20160802: the tag matches but the version does not, and the load
  // is refused.
  EXPECT_EQ(loadWith(Bytes().str("STIMPARMLANG").i32(20160803).b, [&](CArchive& ar) { return back.serialize(ar); }),
            0);
  EXPECT_EQ(boxes.last(), CString("CStimParaqvVisualqvLanguageqv:: wrong file format!"));
}

namespace {

class LanguagePresenterTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1920;
  static constexpr int kHeight = 1080;
  void SetUp() override {
    std::string reason;
    output = CStimHeadlessOutput::create(kWidth, kHeight, &reason);
    if (!output) GTEST_SKIP() << "no OpenGL context: " << reason;
    // The provider is set before the presenter starts and cleared after it is cleaned, so it is in
    // place for the presenter's whole life.
    d3d11gl::setCurrentProvider(output.get());
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, kWidth,
                                kHeight, nullptr, 0));
    presenter.setFlipClock(&immediate);
    ASSERT_EQ(presenter.initStimStandard(nullptr, &window, true), S_OK);
    CStimParaqvVisual::setStaticD3Dstimqv(&presenter);
  }
  void TearDown() override {
    // The item goes first because it may still hold a surface made through the presenter.
    item.reset();
    // The pointer is static and would otherwise outlive this fixture's presenter.
    CStimParaqvVisual::setStaticD3Dstimqv(nullptr);
    // TearDown also runs after a skipped SetUp, when there is no output and the presenter was
    // never started.
    if (output) presenter.cleanStimStandard();
    d3d11gl::setCurrentProvider(nullptr);
  }
  CRect screenInk(COLORREF background) {
    const std::vector<uint8_t> s = output->screenPixels();
    return inkBox(kWidth, kHeight, background, [&](int x, int y) {
      // Four bytes per pixel, blue first, rows without padding: pixel (2, 1) starts at (1 * 1920 +
      // 2) * 4 = 7688.
      const uint8_t* p = s.data() + (size_t(y) * kWidth + size_t(x)) * 4;
      return RGB(p[2], p[1], p[0]);
    });
  }
  std::unique_ptr<CStimHeadlessOutput> output;
  CWnd window;
  CSwapFlipClock immediate;
  CD3Dstimqv presenter;
  itemtest::RunStateGuard runState;
  std::unique_ptr<CStimParaqvVisualqvLanguageqv> item = std::make_unique<CStimParaqvVisualqvLanguageqv>();
};

}  // namespace

TEST_F(LanguagePresenterTest, EveryPathShowsTheWordCentred) {
  CRect first;
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "send mode " << mode);
    // A green frame goes out before each mode. Any green the stimulus failed to cover would count
    // as ink against black and stretch the box, so the previous word cannot pass for the new one.
    ASSERT_EQ(presenter.fillDDBacksurface(RGB(0, 90, 0), nullptr), 1);
    ASSERT_EQ(presenter._06present(), S_OK);
    ASSERT_EQ(item->stimPreparation(mode), 1);
    // Modes 1 and 2 draw into a surface ahead of time; mode 3 draws when the stimulus is sent.
    EXPECT_EQ(item->getSurface() != nullptr, mode != 3);
    DWORD onset = 0;
    ASSERT_EQ(item->sendStim(onset), 1);
    EXPECT_EQ(onset, presenter.getLastFlipTime());
    const CRect box = screenInk(RGB(0, 0, 0));
    EXPECT_NEAR((box.left + box.right) / 2.0, 960.0, 3.0);
    EXPECT_NEAR((box.top + box.bottom) / 2.0, 540.0, 10.0);
    // The box from mode 1 becomes the reference for modes 2 and 3.
    if (mode == 1) first = box;
    EXPECT_EQ(box, first);  // the same frame whichever path drew it
  }
  // Mode 3 kept no surface; a prepared one is given back once.
  EXPECT_EQ(item->stimClean(), 0);
  ASSERT_EQ(item->stimPreparation(2), 1);
  EXPECT_EQ(item->stimClean(), 1);
  EXPECT_EQ(item->getSurface(), nullptr);
  EXPECT_EQ(item->stimClean(), 0);
}

TEST_F(LanguagePresenterTest, UnknownModeAndMissingPresenter) {
  testsupport::MessageBoxRecorder boxes;
  DWORD onset = 0;
  EXPECT_EQ(item->stimPreparation(7), 0);
  EXPECT_EQ(item->getSurface(), nullptr);
  EXPECT_EQ(item->sendStim(onset), 0);
  CStimParaqvVisual::setStaticD3Dstimqv(nullptr);
  EXPECT_EQ(item->stimPreparation(2), 0);
  EXPECT_EQ(boxes.last(), CString("Making off screen surface error!"));
  EXPECT_EQ(item->sendStim(onset), 0);
  // Mode 3 needs no prepared surface, so setting it directly leaves the absent presenter as the
  // reason for the refusal.
  item->m_nReserved2 = 3;
  EXPECT_EQ(item->sendStim(onset), 0);
}
