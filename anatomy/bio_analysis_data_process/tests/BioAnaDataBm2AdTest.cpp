// Bitmap file images in global memory blocks read into bio-image words (against Pillow's
// decoding), refusals of damaged images, and the bitmap helpers: strides, palettes, nearest
// colours, headers and depth changes.
#include "anatomy/bio_analysis_data_process/BioAnaDataBm2Ad.h"

#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "anatomy/bio_analysis_data_process/tests/BitmapFixtures.inc"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

using testsupport::MessageBoxRecorder;

namespace {

// A global memory block holding a copy of the bytes.
HGLOBAL blockOf(const std::vector<unsigned char>& bytes) {
  // GHND gives a movable, zero-filled block, so its bytes are reachable only between GlobalLock
  // and GlobalUnlock. The test that asked for the block frees it.
  HGLOBAL block = GlobalAlloc(GHND, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// The length comes from GlobalSize, so comparing the result with a fixture checks the size of the
// block as well as its contents.
std::vector<unsigned char> bytesOf(HGLOBAL block) {
  const auto* p = static_cast<const unsigned char*>(GlobalLock(block));
  std::vector<unsigned char> bytes(p, p + GlobalSize(block));
  GlobalUnlock(block);
  return bytes;
}

const PictureFixture& fixture(const char* name) {
  for (const PictureFixture& f : kBitmaps)
    if (std::strcmp(f.name, name) == 0) return f;
  // A misspelt name stops the test here instead of yielding a reference to nothing.
  throw std::runtime_error(name);
}

// The word of picture pixel (x, y counted from the top) in a bio-image of height Y.
UINT32 wordAt(const CBioAnaDataqv& image, INT64 x, INT64 yFromTop) {
  // Words run column by column with y counted from the bottom. In a picture of height 3 the top
  // pixel of column 1 is word 1 * 3 + 2 = 5. The formula has no z term and holds for images of one
  // slice.
  return image.words[static_cast<size_t>(x * image.dimY + (image.dimY - 1 - yFromTop))];
}

// Writes v little-endian, as bitmap headers store their numbers: 54 becomes the bytes 54, 0, 0, 0.
// The vector must already reach to at + 3.
void put32(std::vector<unsigned char>& b, size_t at, UINT32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A 40-byte-header bitmap of the rows given in file order, no colour table.
std::vector<unsigned char> plainBitmap(int width, int height, int bits, const std::vector<unsigned char>& rows) {
  // 54 is the 14-byte file header plus the 40-byte info header. The zero fill leaves the
  // compression field at 0, which means uncompressed rows. The caller's rows must already be
  // padded to multiples of four bytes.
  std::vector<unsigned char> b(54 + rows.size(), 0);
  b[0] = 'B', b[1] = 'M';
  put32(b, 2, static_cast<UINT32>(54 + rows.size()));
  // The pixels follow the headers directly, since there is no colour table between them.
  put32(b, 10, 54);
  put32(b, 14, 40);
  put32(b, 18, static_cast<UINT32>(width));
  put32(b, 22, static_cast<UINT32>(height));
  b[26] = 1;
  b[28] = static_cast<unsigned char>(bits);
  std::copy(rows.begin(), rows.end(), b.begin() + 54);
  return b;
}

}  // namespace

TEST(Bitmap2AnaData, EveryDepthMatchesPillow) {
  for (const PictureFixture& f : kBitmaps) {
    SCOPED_TRACE(f.name);
    CBioAnaDataqv image;
    // The block is rebuilt for each fixture, so the comparison after reading can show whether the
    // reader wrote into it.
    void* block = blockOf(f.bytes);
    ASSERT_EQ(CBitmap2AnaDataPrcsqv().bm2ad(block, &image), 1);
    ASSERT_EQ(image.dimX, f.width);
    ASSERT_EQ(image.dimY, f.height);
    ASSERT_EQ(image.dimZ, 1);
    const bool redBlue = std::strcmp(f.name, "b1_red_blue") == 0;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        // Fixture pixels run row by row from the top, while the image runs column by column from
        // the bottom; wordAt bridges the two. Red sits in the low byte, so 0x0000FF is pure red,
        // which the one-bit fixture expects as black.
        UINT32 want = f.pixels[static_cast<size_t>(y * f.width + x)];
        // One-bit pixels read as black and white whatever the colour table says.
        if (redBlue) want = want == 0x0000FF ? 0x000000 : 0xFFFFFF;
        EXPECT_EQ(wordAt(image, x, y), want) << "pixel " << x << "," << y;
      }
    // The block stays the caller's, as it was.
    EXPECT_EQ(bytesOf(block), f.bytes);
    GlobalFree(block);
  }
}

TEST(Bitmap2AnaData, FileRowZeroIsBioImageRowZero) {
  // Rows (red, green) then (blue, white), each padded from 6 to 8 bytes.
  const std::vector<unsigned char> rows = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  // File pixels are stored blue, green, red, so the bytes 0, 0, 255 are red and arrive as the word
  // 0x0000FF. A positive height means that the rows are stored bottom first, which puts the first
  // file row at y = 0.
  void* block = blockOf(plainBitmap(2, 2, 24, rows));
  CBioAnaDataqv image;
  ASSERT_EQ(CBitmap2AnaDataPrcsqv().bm2ad(block, &image), 1);
  // With two rows per column the index is x * 2 + y, so the second file row, blue and white, lands
  // in words 1 and 3.
  const UINT32* w = image.get3DPtData();
  EXPECT_EQ(w[0 * 2 + 0], 0x0000FFu);  // (0, 0)
  EXPECT_EQ(w[1 * 2 + 0], 0x00FF00u);  // (1, 0)
  EXPECT_EQ(w[0 * 2 + 1], 0xFF0000u);  // (0, 1)
  EXPECT_EQ(w[1 * 2 + 1], 0xFFFFFFu);  // (1, 1)
  GlobalFree(block);
}

TEST(Bitmap2AnaData, FiveBitFieldsReachFullWhite) {
  // The bytes FF 7F are the little-endian pixel 0x7FFF, all three five-bit fields at 31. Shifting
  // 31 up by three bits would give only 248, so the test demands a scaling that reaches 255. The
  // two zero bytes pad the row to four.
  void* block = blockOf(plainBitmap(1, 1, 16, {0xFF, 0x7F, 0, 0}));
  CBioAnaDataqv image;
  ASSERT_EQ(CBitmap2AnaDataPrcsqv().bm2ad(block, &image), 1);
  EXPECT_EQ(image.words[0], 0xFFFFFFu);
  GlobalFree(block);
}

TEST(Bitmap2AnaData, NullHandleOrImageIsRefusedQuietly) {
  // The recorder catches message boxes, so a count of 0 proves that both refusals were silent.
  MessageBoxRecorder boxes;
  CBioAnaDataqv image;
  void* none = nullptr;
  EXPECT_EQ(CBitmap2AnaDataPrcsqv().bm2ad(none, &image), 0);
  void* block = blockOf(fixture("b24").bytes);
  EXPECT_EQ(CBitmap2AnaDataPrcsqv().bm2ad(block, nullptr), 0);
  EXPECT_EQ(boxes.count(), 0u);
  GlobalFree(block);
}

// Every shortened copy of a bitmap, and headers whose fields do not describe a readable
// picture, are refused with a message; the image keeps the words it held.
TEST(Bitmap2AnaData, DamagedBitmapsAreRefusedAndTheImageKept) {
  std::vector<std::vector<unsigned char>> damaged;
  for (const char* name : {"b8", "b24_v5_header", "b16_565", "b8_gap_before_rows"}) {
    const std::vector<unsigned char>& full = fixture(name).bytes;
    // n runs from 0 to one less than the full size, so the list holds every proper prefix, the
    // empty one included, but not the intact bitmap.
    for (size_t n = 0; n < full.size(); ++n) damaged.emplace_back(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
  }
  // Overwrites the given number of bytes at offset `at` with the low bytes of value,
  // little-endian. The rest of the bitmap stays intact, so each refusal can be traced to a single
  // field.
  struct Mutation {
    size_t at;
    UINT32 value;
    int bytes;
  };
  const Mutation mutations[] = {
      {0, 'X', 1},          // no "BM"
      {14, 12, 4},          // a core header
      {14, 0xFFFFFFFF, 4},  // a header longer than the block
      {18, 0, 4},           // width 0
      {18, 0xFFFFFFFB, 4},  // width -5
      {22, 0, 4},           // height 0
      {22, 0x80000000, 4},  // height INT32_MIN
      {18, 0x7FFFFFFF, 4},  // rows far beyond the block
      {22, 0x7FFFFFFF, 4},
      {26, 2, 2},           // two planes
      {28, 12, 2},          // 12 bits
      {30, 1, 4},           // RLE
      {10, 0x10000, 4},     // pixels beyond the block
  };
  for (const Mutation& m : mutations) {
    std::vector<unsigned char> b = fixture("b24").bytes;
    for (int i = 0; i < m.bytes; ++i) b[m.at + i] = static_cast<unsigned char>(m.value >> (8 * i));
    damaged.push_back(b);
  }
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    MessageBoxRecorder boxes;
    CBioAnaDataqv image;
    ASSERT_EQ(image.checkInitData(2, 2, 1, 1), 1);
    // The last of the four words serves as a marker: a reader that resized or overwrote the image
    // before refusing would lose the 77 or the width of 2.
    image.words[3] = 77;
    // An empty vector has no bytes to lock and copy, so its block is allocated directly. A
    // zero-byte request may yield a null handle or a real one, and the expected number of messages
    // depends on which it was.
    void* block = damaged[i].empty() ? GlobalAlloc(GHND, 0) : blockOf(damaged[i]);
    EXPECT_EQ(CBitmap2AnaDataPrcsqv().bm2ad(block, &image), 0);
    EXPECT_EQ(boxes.count(), block ? 1u : 0u);
    if (boxes.count()) {
      // The fixed prefix is 24 characters long, counting the space after the colon. The reason
      // that follows it is left unchecked.
      EXPECT_EQ(boxes.last().Left(24), CString("Cannot read the bitmap: "));
    }
    EXPECT_EQ(image.dimX, 2);
    EXPECT_EQ(image.words[3], 77u);
    GlobalFree(block);
  }
}

TEST(Bitmap2AnaData, WidthBytesRoundsRowsToFourBytes) {
  // Bits are rounded up to whole 32-bit groups: 3 pixels of 24 bits are 72 bits or 9 bytes, giving
  // 12, and 33 one-bit pixels need 5 bytes, giving 8.
  struct Case {
    int bits;
    INT64 width, bytes;
  } const cases[] = {{1, 1, 4}, {1, 33, 8}, {4, 9, 8}, {8, 5, 8}, {16, 3, 8}, {24, 3, 12}, {32, 3, 12}, {12, 5, 8}};
  for (const Case& c : cases) EXPECT_EQ(CBitmap2AnaDataPrcs::WidthBytes(c.bits, c.width), c.bytes) << c.bits << " " << c.width;
  INT64 a = 0, b = 0;
  HGLOBAL block = GlobalAlloc(GHND, 8);
  // The two outputs are the row lengths of the two formats passed in, 24 bits and 1 bit at width
  // 3. The pointer comes from locking the block, hence the unlock before it is freed.
  EXPECT_NE(CBitmap2AnaDataPrcs::GetDIBPointer(block, 24, 3, &a, 1, &b), nullptr);
  GlobalUnlock(block);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(CBitmap2AnaDataPrcs::GetDIBPointer(nullptr, 24, 3, &a, 1, &b), nullptr);
  GlobalFree(block);
}

TEST(Bitmap2AnaData, FixedPaletteAndNearestIndex) {
  // The table is released with delete[] through the unique_ptr, unlike the logical palettes in the
  // next test, which need std::free.
  std::unique_ptr<RGBQUAD[]> table(CBitmap2AnaDataPrcs::MakeFixedPalette(40));
  ASSERT_TRUE(table);
  auto rgb = [&](int i) { return RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue); };
  EXPECT_EQ(rgb(0), RGB(255, 255, 255));
  EXPECT_EQ(rgb(15), RGB(90, 90, 90));
  EXPECT_EQ(rgb(16), RGB(170, 170, 170));  // k = 3: two thirds
  EXPECT_EQ(rgb(18), RGB(170, 0, 0));
  EXPECT_EQ(rgb(32), RGB(85, 85, 85));
  EXPECT_EQ(rgb(39), RGB(0, 50, 50));
  EXPECT_EQ(CBitmap2AnaDataPrcs::GetNearestIndex(255, 0, 0, table.get(), 40), 2);
  EXPECT_EQ(CBitmap2AnaDataPrcs::GetNearestIndex(1, 0, 0, table.get(), 40), 1);
  EXPECT_EQ(CBitmap2AnaDataPrcs::GetNearestIndex(250, 250, 250, table.get(), 40), 0);
  // Squared distances from black are 3 * 255 * 255 = 195075 and 3 * 250 * 250 = 187500. The second
  // entry is nearer, yet index 0 is returned because both exceed the limit.
  const RGBQUAD far[2] = {{255, 255, 255, 0}, {250, 250, 250, 0}};
  EXPECT_EQ(CBitmap2AnaDataPrcs::GetNearestIndex(0, 0, 0, far, 2), 0);  // none within 100000
  // RGBQUAD lists blue first, so the reds are 200, 100 and 100. Against 110 the differences are
  // 90, 10 and 10, and the tie goes to the lower index.
  const RGBQUAD same[3] = {{0, 0, 200, 0}, {0, 0, 100, 0}, {0, 0, 100, 0}};
  EXPECT_EQ(CBitmap2AnaDataPrcs::GetNearestIndex(110, 0, 0, same, 3), 1);  // first of equals
}

TEST(Bitmap2AnaData, LogicalPalettes) {
  // The initialiser order is blue, green, red, reserved, so the second entry has red 6 and blue 4.
  // The reserved 9 must not leak into peFlags, which is expected to be 0.
  const RGBQUAD table[2] = {{1, 2, 3, 9}, {4, 5, 6, 9}};
  LOGPALETTE* palette = CBitmap2AnaDataPrcs::CreateLogPalette(table, 2);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->palVersion, 0x300);
  EXPECT_EQ(palette->palNumEntries, 2);
  const PALETTEENTRY* e = palette->palPalEntry;
  EXPECT_EQ(e[1].peRed, 6);
  EXPECT_EQ(e[1].peBlue, 4);
  EXPECT_EQ(e[1].peFlags, 0);
  std::free(palette);
  EXPECT_EQ(CBitmap2AnaDataPrcs::CreateLogPalette(nullptr, 2), nullptr);
  // Choice 2 builds its table without looking at pixels, so a null pointer is accepted. Choices 1
  // and 3 return null below.
  LOGPALETTE* fixed = CBitmap2AnaDataPrcs::CreatePaletteFromBitmap(2, 20, nullptr, 24, 0, 0);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->palNumEntries, 20);
  std::free(fixed);
  EXPECT_EQ(CBitmap2AnaDataPrcs::CreatePaletteFromBitmap(1, 20, nullptr, 8, 0, 0), nullptr);
  EXPECT_EQ(CBitmap2AnaDataPrcs::CreatePaletteFromBitmap(3, 20, nullptr, 24, 0, 0), nullptr);
}

TEST(Bitmap2AnaData, MedianCutFindsTheFewColoursOfAPicture) {
  // 4 x 2 pixels of 24 bits in four colours, rows of 12 bytes.
  const BYTE colours[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};  // blue, green, red
  // A row of 4 pixels takes 12 bytes, already a multiple of four, so two rows fill 24 bytes with
  // no padding.
  std::vector<BYTE> bits(24, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) std::memcpy(&bits[static_cast<size_t>(y * 12 + x * 3)], colours[(x + y) % 4], 3);
  // The pattern (x + y) % 4 uses each colour twice, and four entries are requested for four
  // colours, so the cut has to recover them exactly.
  std::unique_ptr<RGBQUAD[]> table(CBitmap2AnaDataPrcs::MakeMedianCutPalette(4, bits.data(), 24, 4, 2));
  ASSERT_TRUE(table);
  // The order of the table entries is not part of the contract, so both sides are compared as
  // sets. The picture bytes are blue, green, red, hence index 2 for red.
  std::set<COLORREF> got, want;
  for (int i = 0; i < 4; ++i) {
    got.insert(RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
    want.insert(RGB(colours[i][2], colours[i][1], colours[i][0]));
  }
  EXPECT_EQ(got, want);
}

TEST(Bitmap2AnaData, HeaderAndPaletteOfABlock) {
  // This fixture has a shortened colour table: four bits allow 16 entries, but the count reported
  // must be the 6 actually stored.
  HGLOBAL block = blockOf(fixture("b4_six_colours").bytes);
  int width = 0, height = 0, planes = 0, bits = 0, colours = 0;
  ASSERT_EQ(CBitmap2AnaDataPrcs::ProcessImageHeader(block, width, height, planes, bits, colours), 1);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);
  EXPECT_EQ(planes, 1);
  EXPECT_EQ(bits, 4);
  EXPECT_EQ(colours, 6);
  CPalette palette;
  ASSERT_EQ(CBitmap2AnaDataPrcs::ProcessPalette(block, bits, colours, &palette), 1);
  ASSERT_EQ(palette.GetEntryCount(), 6);
  const std::vector<unsigned char>& f = fixture("b4_six_colours").bytes;
  // The colour table starts after the 54 header bytes, with four bytes per entry in blue, green,
  // red order. The red of entry 5 is therefore at 54 + 20 + 2 = 76.
  EXPECT_EQ(palette.entries()[5].peRed, f[54 + 5 * 4 + 2]);
  EXPECT_EQ(palette.entries()[5].peBlue, f[54 + 5 * 4]);
  EXPECT_EQ(CBitmap2AnaDataPrcs::ProcessPalette(block, bits, colours, nullptr), 0);
  EXPECT_EQ(CBitmap2AnaDataPrcs::ProcessImageHeader(nullptr, width, height, planes, bits, colours), 0);
  GlobalFree(block);
  HGLOBAL header = blockOf(fixture("b8").bytes);
  ASSERT_EQ(CBitmap2AnaDataPrcs::ProcessImageHeader(header, width, height, planes, bits, colours), 1);
  // Eight-bit pixels with a full table give 2 to the power of 8 colours.
  EXPECT_EQ(colours, 256);
  GlobalFree(header);
}

// Depth changes keep the picture: exactly from indexed to true colour, within a 5-bit step to
// 16 bits or through a median-cut table.
TEST(Bitmap2AnaData, DepthChangesKeepThePicture) {
  // The tolerance applies to each channel. Five bits leave 32 levels over 256 values, a step of 8,
  // which is also allowed for the median-cut table. The other conversions must be exact.
  struct Case {
    const char* name;
    int from, to, tolerance;
  } const cases[] = {{"b8", 8, 24, 0}, {"b4", 4, 32, 0}, {"b4", 4, 8, 0}, {"b24_top_down", 24, 16, 8},
                     {"b24", 24, 8, 8}, {"b32", 32, 24, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " to " + std::to_string(c.to));
    const PictureFixture& f = fixture(c.name);
    HGLOBAL block = blockOf(f.bytes);
    // The call may put a new handle into `block`, so everything afterwards reads and frees
    // whatever the variable now holds.
    ASSERT_EQ(CBitmap2AnaDataPrcs::changeBit4pixel(c.to, block, c.from, f.width, f.height, 0), 1);
    // These are pure outputs and start uninitialised; the ASSERT ends the test before they are
    // read if the header call fails.
    int width, height, planes, bits, colours;
    ASSERT_EQ(CBitmap2AnaDataPrcs::ProcessImageHeader(block, width, height, planes, bits, colours), 1);
    EXPECT_EQ(bits, c.to);
    CBioAnaDataqv image;
    void* handle = block;
    ASSERT_EQ(CBitmap2AnaDataPrcsqv().bm2ad(handle, &image), 1);
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const UINT32 want = f.pixels[static_cast<size_t>(y * f.width + x)], got = wordAt(image, x, y);
        // Compares red, green and blue one at a time from the low byte up, since a difference of
        // whole words would mix the channels.
        for (int k = 0; k < 24; k += 8)
          EXPECT_LE(std::abs(int((want >> k) & 0xFF) - int((got >> k) & 0xFF)), c.tolerance) << x << "," << y;
      }
    GlobalFree(block);
  }
  // A damaged image or a depth that does not match keeps the old block.
  HGLOBAL block = blockOf(fixture("b24").bytes);
  HGLOBAL before = block;
  // The first call claims 8 bits per pixel for a 24-bit block, the second asks for 12 bits, which
  // is not a supported depth. The handle must stay unchanged after both, or the caller would be
  // left holding the wrong block.
  EXPECT_EQ(CBitmap2AnaDataPrcs::changeBit4pixel(8, block, 8, 5, 3, 0), 0);
  EXPECT_EQ(CBitmap2AnaDataPrcs::changeBit4pixel(12, block, 24, 5, 3, 0), 0);
  EXPECT_EQ(block, before);
  GlobalFree(block);
}
