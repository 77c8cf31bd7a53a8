// The colour processor of bio-images.
#include "anatomy/bio_analysis_data_process/BioAnaDataBmPrcoess.h"

#include "afx/MessageBox.h"
#include "afx/Random.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "anatomy/bio_analysis_data_process/DlgImageScramb.h"
#include "display/bio_render/BioAnaDataRnd2Dqv.h"
#include "ui/Progress.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <new>
#include <utility>

namespace {

// Rewrites the colours of a bio-image whose words hold red in the lowest byte, then green, then
// blue, with a mark code in the top byte. The grey, tint, inversion and scramble operations change
// the words in place through small per-word helpers. The edge and smoothing filters read
// neighbours, so they fill a second buffer and hand it to setWords once it is complete. These
// operations end by dropping the renderer's cached planes; scrambleX does not, and scrambleP only
// prepares arguments for it.
constexpr UINT32 kTopByte = 0xFF000000;

UINT32 red(UINT32 w) { return w & 0xFF; }
UINT32 green(UINT32 w) { return (w >> 8) & 0xFF; }
UINT32 blue(UINT32 w) { return (w >> 16) & 0xFF; }
UINT32 channel(UINT32 w, int c) { return (w >> (8 * c)) & 0xFF; }
// The weights add up to 100, so the result stays within 0..255 and fits one byte. Pure red 255
// gives 7650 / 100 = 76.
UINT32 grey(UINT32 w) { return (30 * red(w) + 59 * green(w) + 11 * blue(w)) / 100; }

// Adds the word r1 + r2 * 0x100 + r3 * 0x10000 to the three colour bytes: a carry out of one
// colour passes into the next.
UINT32 addOffsets(UINT32 w, UINT32 r1, UINT32 r2, UINT32 r3) {
  // With w = 0x0000FF and r1 = 1 the sum is 0x000100: red falls to 0 and green rises by 1.
  const UINT32 sum = w + r1 + (r2 << 8) + (r3 << 16);
  // The carry out of blue stops there: in the top byte it would rewrite the pixel's mark code.
  return (w & kTopByte) | (sum & 0x00FFFFFFu);
}

// Runs f(word) for every word of the image, column plane by column plane under the progress.
template <class F>
void eachWord(CBioAnaDataqv& image, const char* text, F&& f) {
  CProgressqv progress;
  progress.showProgress(CString(text));
  progress.setRange(0, static_cast<int>(image.dimX));
  const INT64 plane = image.dimY * image.dimZ;
  UINT32* w = image.words.get();
  for (INT64 x = 0; x < image.dimX; ++x) {
    progress.setPosition(static_cast<int>(x));
    // Words lie plane after plane in x, so i covers y and z together. Each result replaces its
    // source at once, which is why f may depend on its own word alone.
    for (INT64 i = 0; i < plane; ++i) w[x * plane + i] = f(w[x * plane + i]);
  }
}

// A zero-filled buffer of the image's size; null after "Not enough memory".
UINT32* newZeroBuffer(const CBioAnaDataqv& image) {
  const INT64 n = CBioAnaData::wordCount(image.dimX, image.dimY, image.dimZ);
  // The trailing () clears the buffer. eachInterior never writes the border, so the border's zeros
  // come from here.
  UINT32* out = n > 0 ? new (std::nothrow) UINT32[static_cast<size_t>(n)]() : nullptr;
  if (!out) AfxMessageBox("Not enough memory");
  return out;
}

// Fills the interior (1 <= x <= X-2, 1 <= y <= Y-2, every z) of out from the image's words:
// f(centre, left, right, below, above) gives the new word.
template <class F>
void eachInterior(const CBioAnaDataqv& image, UINT32* out, const char* text, F&& f) {
  const INT64 nx = image.dimX, ny = image.dimY, nz = image.dimZ;
  const UINT32* in = image.words.get();
  CProgressqv progress;
  progress.showProgress(CString(text));
  progress.setRange(0, static_cast<int>(nx));
  // An image with fewer than three columns or rows has no interior, and out then stays as it was
  // passed in.
  for (INT64 x = 1; x + 1 < nx; ++x) {
    progress.setPosition(static_cast<int>(x));
    for (INT64 y = 1; y + 1 < ny; ++y)
      for (INT64 z = 0; z < nz; ++z) {
        // A step in x is ny * nz words and a step in y is nz words. In a 4 x 3 x 1 image the pixel
        // (1, 1) is word 4, with left 1, right 7, below 3 and above 5.
        const INT64 i = (x * ny + y) * nz + z;
        out[i] = f(in[i], in[i - ny * nz], in[i + ny * nz], in[i - nz], in[i + nz]);
      }
  }
}

// Draws the three offsets of one pixel, each (scale * rand()) / 32768 + base.
void drawOffsets(int scale, UINT32 base, UINT32& r1, UINT32& r2, UINT32& r3) {
  // The product must come before the integer division, which would otherwise give 0 for every
  // draw. With scale 254 the quotient is 0..253, so base 1 makes the offset 1..254.
  r1 = base + static_cast<UINT32>(scale * afx::rand() / (afx::kRandMax + 1));
  r2 = base + static_cast<UINT32>(scale * afx::rand() / (afx::kRandMax + 1));
  r3 = base + static_cast<UINT32>(scale * afx::rand() / (afx::kRandMax + 1));
}

}  // namespace

UINT32* CBioAnaDataBmPrcoess::pixels() const { return anaData && anaData->hasAnaData() ? anaData->words.get() : nullptr; }

int dropBioPlaneCaches(CBioAnaDataRnd2Dqv* renderer, int flag) {
  if (!renderer) return 0;
  if (flag) renderer->_clean3BMhdr();
  renderer->_clean3PlaneColor();
  return 1;
}

int CBioAnaDataBmPrcoess::updateAnaData2DShow(int flag) { return dropBioPlaneCaches(renderer, flag); }

int CBioAnaDataBmPrcoess01Color::toGray() {
  if (!pixels()) return 0;
  // The multiplication copies the grey into all three colour bytes without a carry, since it is at
  // most 255: 0x4C becomes 0x4C4C4C.
  eachWord(*anaData, "To Gray...", [](UINT32 w) { return grey(w) * 0x010101u; });
  updateAnaData2DShow(1);
  return 1;
}

int CBioAnaDataBmPrcoess01Color::colorize(int, int, int, int, unsigned long colour) {
  if (!pixels()) return 0;
  const UINT32 c = static_cast<UINT32>(colour);
  eachWord(*anaData, "To Color...", [c](UINT32 w) {
    const UINT32 g = grey(w);
    // Dividing by 255 lets a full colour byte keep the grey unchanged. Grey 128 with a red of 200
    // gives 25600 / 255 = 100.
    return (w & kTopByte) | (g * red(c) / 255) | ((g * green(c) / 255) << 8) | ((g * blue(c) / 255) << 16);
  });
  updateAnaData2DShow(1);
  return 1;
}

int CBioAnaDataBmPrcoess01Color::reverse(int, int, int, int) {
  if (!pixels()) return 0;
  // Flipping the eight bits of a colour equals 255 - c, so 40 becomes 215 and a second call
  // restores the picture.
  eachWord(*anaData, "Reverse Color...", [](UINT32 w) { return w ^ 0x00FFFFFFu; });
  updateAnaData2DShow(1);
  return 1;
}

int CBioAnaDataBmPrcoess01Color::edgeEnhence() {
  if (!pixels()) return 0;
  UINT32* out = newZeroBuffer(*anaData);
  if (!out) return 0;
  eachInterior(*anaData, out, "Edge Enhance...", [](UINT32, UINT32 l, UINT32 r, UINT32 b, UINT32 a) {
    UINT32 word = 0;
    for (int c = 0; c < 3; ++c) {
      // The casts to int come before the subtraction because an unsigned difference would wrap
      // when below is brighter than above. Differences of 30 along y and -20 across x give 2 * (30
      // + 20) = 100.
      const int dy = static_cast<int>(channel(a, c)) - static_cast<int>(channel(b, c));
      const int dx = static_cast<int>(channel(r, c)) - static_cast<int>(channel(l, c));
      // Clamped at white: a wrap would turn the strongest edges dark.
      const UINT32 v = static_cast<UINT32>(std::min(255, 2 * (std::abs(dy) + std::abs(dx))));
      word |= v << (8 * c);
    }
    return word;
  });
  // The old words are the filter's input, so they are replaced only after the last pixel is
  // computed. The caches are dropped after that, so that the next paint uses the new words.
  anaData->setWords(out, anaData->dimX, anaData->dimY, anaData->dimZ);
  updateAnaData2DShow(1);
  return 1;
}

int CBioAnaDataBmPrcoess01Color::medianFilter() {
  if (!pixels()) return 0;
  UINT32* out = newZeroBuffer(*anaData);
  if (!out) return 0;
  eachInterior(*anaData, out, "Median Filter...", [](UINT32 m, UINT32 l, UINT32 r, UINT32 b, UINT32 a) {
    UINT32 word = m & kTopByte;
    for (int c = 0; c < 3; ++c) {
      // The mean of the horizontal and the vertical three-pixel means: the centre counts twice.
      const UINT32 across = (channel(l, c) + channel(m, c) + channel(r, c)) / 3;
      const UINT32 along = (channel(b, c) + channel(m, c) + channel(a, c)) / 3;
      // With left and right 10, centre 40, below and above 40, across is 20, along is 40 and the
      // stored value is 30.
      word |= ((across + along) / 2) << (8 * c);
    }
    return word;
  });
  anaData->setWords(out, anaData->dimX, anaData->dimY, anaData->dimZ);
  updateAnaData2DShow(1);
  return 1;
}

int CBioAnaDataBmPrcoess01Color::scramble() {
  if (!pixels()) return 0;
  // The seed is the clock time, so two runs started within the same second draw the same offsets.
  afx::srand(static_cast<unsigned>(std::time(nullptr)));
  CBioAnaDataqv& image = *anaData;
  const INT64 ny = image.dimY, nz = image.dimZ;
  UINT32* w = image.words.get();
  CProgressqv progress;
  progress.showProgress(CString("Scramble..."));
  progress.setRange(0, static_cast<int>(image.dimX));
  for (INT64 x = 0; x < image.dimX; ++x) {
    progress.setPosition(static_cast<int>(x));
    for (INT64 y = 1; y < ny; ++y)
      for (INT64 z = 0; z < nz; ++z) {
        UINT32 r1 = 0, r2 = 0, r3 = 0;
        drawOffsets(254, 1, r1, r2, r3);
        UINT32& word = w[(x * ny + y) * nz + z];
        // The offsets are added to the current word, so repeated runs accumulate.
        word = addOffsets(word, r1, r2, r3);
      }
  }
  updateAnaData2DShow(1);
  return 1;
}

int CBioAnaDataBmPrcoess01Color::scrambleX(int x0, int y0, int x1, int y1, int stepX, int stepY, int, int) {
  if (!pixels()) return 0;
  CBioAnaDataqv& image = *anaData;
  // This must run before the loops, which index the words directly from these corners and do no
  // bounds check of their own.
  image.normalizeCoordinates(x0, y0, x1, y1, nullptr, nullptr);
  // A step of 0 would keep the loops below from ever advancing.
  stepX = std::max(stepX, 1);
  stepY = std::max(stepY, 1);
  afx::srand(static_cast<unsigned>(std::time(nullptr)));
  const INT64 ny = image.dimY, nz = image.dimZ;
  UINT32* w = image.words.get();
  // Both ends belong to the box: x0 = 2, x1 = 9 and stepX = 3 visit columns 2, 5 and 8.
  for (INT64 y = y0; y <= y1; y += stepY)
    for (INT64 x = x0; x <= x1; x += stepX)
      for (INT64 z = 0; z < nz; ++z) {
        UINT32 r1 = 0, r2 = 0, r3 = 0;
        drawOffsets(255, 0, r1, r2, r3);
        UINT32& word = w[(x * ny + y) * nz + z];
        word = addOffsets(word, r1, r2, r3);
      }
  return 1;
}

int CBioAnaDataBmPrcoess01Color::scrambleP() {
  if (!anaData) return 0;
  const int nx = static_cast<int>(anaData->dimX), ny = static_cast<int>(anaData->dimY);
  CDlgImageScramb dialog;
  dialog.m_nStartX = 0;
  dialog.m_nEndX = nx - 1;
  dialog.m_nStartY = 0;
  dialog.m_nEndY = ny - 1;
  dialog.m_nStepX = 1;
  dialog.m_nStepY = 1;
  dialog.m_nRangeX = nx - 1;
  dialog.m_nRangeY = ny - 1;
  if (dialog.DoModal() != IDOK) return 0;
  int startX = dialog.m_nStartX, endX = dialog.m_nEndX, startY = dialog.m_nStartY, endY = dialog.m_nEndY;
  if (endX < startX) std::swap(startX, endX);
  startX = std::max(startX, 0);
  endX = std::min(endX, nx - 1);
  startY = std::max(startY, 0);
  endY = std::min(endY, ny - 1);
  // The floor of 2 keeps half the range at 1 or more, so the step limit below cannot fall to 0.
  const int rangeX = std::max(2, std::min(endX - startX, dialog.m_nRangeX));
  const int rangeY = std::max(2, std::min(endY - startY, dialog.m_nRangeY));
  // A step may be at most half the range: range 20 with an entered step of 30 gives 10. This limit
  // is the only effect the ranges have, as scrambleX ignores them.
  const int stepX = std::min(rangeX / 2, std::max(dialog.m_nStepX, 1));
  const int stepY = std::min(rangeY / 2, std::max(dialog.m_nStepY, 1));
  return scrambleX(startX, startY, endX, endY, stepX, stepY, rangeX, rangeY);
}
