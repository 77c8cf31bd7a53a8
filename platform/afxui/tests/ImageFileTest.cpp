// Pictures as device-independent sections: layout of the bits, pixel access, and BMP, PNG, GIF
// and JPEG files read and written, checked against Pillow where /usr/bin/python3 has it.
#include "afxui/Image.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks picture sections against an independent decoder and against values worked out by hand. An
// embedded Python script makes sample pictures in a temporary folder and prints the pixels Pillow
// sees, which are parsed into a map by file name. One test loads those samples and compares them;
// another saves patterned sections first, then hands their names to the same script and also loads
// them back. Both are skipped without Pillow. The remaining tests need no Python: they look at raw
// row addresses, colour table matching and refused input.
constexpr int kW = 13, kH = 7;  // odd width: rows of every depth need padding

// Writes the pictures Pillow makes (and the hand-made BMP depths Pillow cannot write) into the
// folder, then prints every file it is given, its own and ours, as Pillow decodes it:
// "name width height" and one RRGGBB word per pixel, top row first.
const char* kPillowScript = R"PY(
import os, random, struct, sys
from PIL import Image
out = sys.argv[1]
W, H = 13, 7
random.seed(7)
im = Image.new('RGB', (W, H))
im.putdata([(random.randrange(256), random.randrange(256), random.randrange(256)) for _ in range(W * H)])
rgba = im.copy()
rgba.putalpha(Image.new('L', (W, H), 200))

def bmp(name, bpp, rows, table=b'', height=H, compression=0, masks=b''):
    stride = ((W * bpp + 31) // 32) * 4
    data = b''.join(r + b'\0' * (stride - len(r)) for r in rows)
    off = 14 + 40 + len(masks) + len(table)
    head = struct.pack('<2sIHHI', b'BM', off + len(data), 0, 0, off)
    info = struct.pack('<IiiHHIIiiII', 40, W, height, 1, bpp, compression, len(data), 2835, 2835, len(table) // 4, 0)
    open(os.path.join(out, name), 'wb').write(head + info + masks + table + data)

files = []
def save(image, name, **kw):
    image.save(os.path.join(out, name), **kw)
    files.append(name)

save(im.convert('1', dither=Image.NONE), 'b1.bmp')
save(im.convert('L'), 'b8grey.bmp')
save(im.convert('P', palette=Image.ADAPTIVE, colors=40), 'b8.bmp')
save(im, 'b24.bmp')
save(rgba, 'b32.bmp')
table = b''.join(bytes([random.randrange(256), random.randrange(256), random.randrange(256), 0]) for _ in range(16))
idx = [[random.randrange(16) for _ in range(W)] for _ in range(H)]
pack4 = lambda r: bytes((r[i] << 4) | (r[i + 1] if i + 1 < W else 0) for i in range(0, W, 2))
bmp('b4.bmp', 4, [pack4(r) for r in reversed(idx)], table)
# A short colour table (6 of the 16 entries) on 4 bits.
bmp('b4short.bmp', 4, [pack4([v % 6 for v in r]) for r in reversed(idx)], table[:24])
words = [[random.randrange(0x8000) for _ in range(W)] for _ in range(H)]
bmp('b16.bmp', 16, [b''.join(struct.pack('<H', w) for w in r) for r in reversed(words)])
bmp('b16fields.bmp', 16, [b''.join(struct.pack('<H', w) for w in r) for r in reversed(words)],
    compression=3, masks=struct.pack('<III', 0x7C00, 0x3E0, 0x1F))
# 5-6-5 fields: widened into 24 bits as Pillow widens them.
bmp('b16_565.bmp', 16, [b''.join(struct.pack('<H', random.randrange(0x10000)) for _ in range(W)) for _ in range(H)],
    compression=3, masks=struct.pack('<III', 0xF800, 0x7E0, 0x1F))
top = im.tobytes('raw', 'BGR')
bmp('b24topdown.bmp', 24, [top[3 * W * y:3 * W * (y + 1)] for y in range(H)], height=-H)
save(im, 'p24.png')
save(rgba, 'p32.png')
save(im.convert('P', palette=Image.ADAPTIVE, colors=16), 'p4.png', bits=4)
save(im.convert('P', palette=Image.ADAPTIVE, colors=200), 'p8.png')
save(im.convert('L'), 'pgrey.png')
save(im.convert('P', palette=Image.ADAPTIVE, colors=64), 'g8.gif')
save(im.convert('P', palette=Image.ADAPTIVE, colors=64), 'g8transparent.gif', transparency=5)
save(im, 'j24.jpg', quality=90)
files += ['b4.bmp', 'b4short.bmp', 'b16.bmp', 'b16fields.bmp', 'b16_565.bmp', 'b24topdown.bmp']
for name in files + sys.argv[2:]:
    p = Image.open(os.path.join(out, name)).convert('RGB')
    print(name, p.width, p.height, ' '.join('%02x%02x%02x' % px for px in p.getdata()))
)PY";

// One picture as the script printed it; pixel (x, y) is at pixels[y * width + x].
struct Decoded {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;  // top row first
};

// The shell's exit status is 0 only if the interpreter starts and the import succeeds. Output is
// discarded so that a machine without Pillow shows just the skip message.
bool pillowAvailable() { return std::system("/usr/bin/python3 -c 'import PIL' > /dev/null 2>&1") == 0; }

// Runs the script in dir; the pictures Pillow decoded, by file name.
std::map<std::string, Decoded> runPillow(const std::string& dir, const std::vector<std::string>& ours) {
  const std::string script = dir + "/pictures.py";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before Python is started on it.
  std::ofstream(script) << kPillowScript;
  // The words are joined by plain spaces and split again by the shell, so dir and the names must
  // hold no spaces or shell characters.
  std::string command = "/usr/bin/python3 " + script + " " + dir;
  for (const std::string& name : ours) command += " " + name;
  std::map<std::string, Decoded> result;
  // Only standard output is captured; Python's error messages go to the test's own error output.
  // Without a pipe the map stays empty, and the callers then fail on the first name they look up.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  // The exit status is not used: if the script stops part way, the files it did not reach are
  // missing from the map, and the callers assert that each name is present.
  pclose(pipe);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string name, word;
    Decoded d;
    in >> name >> d.width >> d.height;
    while (in >> word) {
      // The word is RRGGBB, but a COLORREF keeps red in its lowest byte, so the number has to be
      // taken apart and rebuilt: 0a141e becomes RGB(10, 20, 30), which is 0x001E140A.
      const unsigned long v = std::stoul(word, nullptr, 16);
      d.pixels.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    }
    result[name] = d;
  }
  return result;
}

// Pillow widens 5-bit fields to 0..255; the section gives them shifted by three.
COLORREF fiveBitFields(COLORREF c) {
  // Rounds to the nearest of the 32 levels, then shifts. A field of 3 widened to 24 gives (24 * 31
  // + 127) / 255 = 3 and so 24; a full 255 gives 31 and so 248, not 255.
  auto five = [](int v) { return ((v * 31 + 127) / 255) << 3; };
  return RGB(five(GetRValue(c)), five(GetGValue(c)), five(GetBValue(c)));
}

// The largest difference of the three channels, not their sum, so a tolerance of 1 allows each
// channel to be off by one. The top byte is ignored, which makes CLR_INVALID count as white here.
int channelDistance(COLORREF a, COLORREF b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

// Every pixel of image against Pillow's decoding, within tolerance per channel.
void expectSamePixels(const CImage& image, const Decoded& want, int tolerance, bool fiveBit, const std::string& what) {
  // These assertions protect the indexing below. In a helper they leave only the helper, so the
  // calling test goes on to its next step after a failure.
  ASSERT_EQ(image.GetWidth(), want.width) << what;
  ASSERT_EQ(image.GetHeight(), want.height) << what;
  ASSERT_EQ(want.pixels.size(), static_cast<size_t>(want.width * want.height)) << what;
  int worst = 0, firstBad = -1;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x) {
      COLORREF expected = want.pixels[static_cast<size_t>(y * want.width + x)];
      if (fiveBit) expected = fiveBitFields(expected);
      const int d = channelDistance(image.GetPixel(x, y), expected);
      // Keeps the first pixel beyond the tolerance as one flat index, while worst goes on to cover
      // the whole picture.
      if (d > tolerance && firstBad < 0) firstBad = y * want.width + x;
      worst = std::max(worst, d);
    }
  // The flat index is split again for the message: with 13 columns, 30 is reported as 4, 2.
  // firstBad is still -1 when the check passes, but the message is built only on failure.
  EXPECT_LE(worst, tolerance) << what << ": first pixel off at " << firstBad % want.width << ", " << firstBad / want.width;
}

TEST(ImageFile, LoadsEveryDepthAndFormatAsPillowDecodesIt) {
  if (!pillowAvailable()) GTEST_SKIP() << "Pillow is not available to /usr/bin/python3: no reference decoder";
  testsupport::TempDir dir;
  // One Python run serves all the cases, since it decodes the whole set of samples at once.
  const std::map<std::string, Decoded> pillow = runPillow(dir.path(), {});
  struct Case {
    const char* file;
    // Depth expected after loading, which need not be the file's: the 5-6-5 bitmap has 16 bits per
    // pixel in the file and is expected as a 24-bit section.
    int bpp;
    bool bottomUp;
    // Zero for the lossless formats. JPEG gets 1, as two decoders may round the same data
    // differently.
    int tolerance;
  };
  const Case cases[] = {
      {"b1.bmp", 1, true, 0},       {"b4.bmp", 4, true, 0},        {"b4short.bmp", 4, true, 0},
      {"b8.bmp", 8, true, 0},       {"b8grey.bmp", 8, true, 0},    {"b16.bmp", 16, true, 0},
      {"b16fields.bmp", 16, true, 0}, {"b16_565.bmp", 24, true, 0}, {"b24.bmp", 24, true, 0},
      {"b24topdown.bmp", 24, false, 0},
      {"b32.bmp", 32, true, 0},     {"p24.png", 24, true, 0},      {"p32.png", 32, true, 0},
      {"p4.png", 4, true, 0},       {"p8.png", 8, true, 0},        {"pgrey.png", 8, true, 0},
      {"g8.gif", 8, true, 0},       {"g8transparent.gif", 8, true, 0}, {"j24.jpg", 24, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto it = pillow.find(c.file);
    ASSERT_NE(it, pillow.end()) << "Pillow did not decode " << c.file;
    CImage image;
    ASSERT_EQ(image.Load(dir.file(c.file)), S_OK);
    EXPECT_TRUE(image.IsDIBSection());
    EXPECT_EQ(image.GetBPP(), c.bpp);
    // Rows are rounded up to whole 32-bit words. At 24 bits, 13 pixels take 312 bits, so (312 +
    // 31) / 32 = 10 words or 40 bytes; at 32 bits they take exactly 52 bytes.
    const int stride = ((kW * c.bpp + 31) / 32) * 4;
    EXPECT_EQ(image.GetPitch(), c.bottomUp ? -stride : stride);
    // The full table size for the depth, even if the file brings fewer colours: b4short.bmp stores
    // 6 entries and must still report 16.
    EXPECT_EQ(image.GetMaxColorTableEntries(), c.bpp <= 8 ? 1 << c.bpp : 0);
    expectSamePixels(image, it->second, c.tolerance, c.bpp == 16, c.file);
  }
}

// Sections of every depth, filled with a pattern through SetPixel.
void fillPattern(CImage& image, int bpp, int height) {
  // A negative height asks for a top-down section. If creation fails, the helper returns with the
  // image unfilled.
  ASSERT_TRUE(image.Create(kW, height, bpp, bpp == 32 ? CImage::createAlphaChannel : 0));
  if (bpp <= 8) {
    std::vector<RGBQUAD> table(static_cast<size_t>(1) << bpp);
    // RGBQUAD lists blue, green, red. Green is 255 - i, so no two entries are equal and each table
    // colour names exactly one index.
    for (size_t i = 0; i < table.size(); ++i)
      table[i] = RGBQUAD{static_cast<BYTE>(i * 37 % 256), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 11 % 256), 0};
    // The table must be in place before the pixels, because SetPixel on an indexed section looks
    // the colour up in it.
    image.SetColorTable(0, static_cast<UINT>(table.size()), table.data());
  }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Red reaches at most 12 * 19 + 6 = 234 and green 6 * 36 = 216, so both fit a byte; the blue
      // product can reach 504 and is wrapped.
      const COLORREF c = RGB(x * 19 + y, y * 36, (x * y * 7) % 256);
      if (bpp <= 8) {
        RGBQUAD q{};
        // Uses a colour that is in the table, so storing it loses nothing. With 2 entries, x = 2
        // and y = 1 give 5 % 2, entry 1; with 256 entries the index goes no higher than 30.
        image.GetColorTable(static_cast<UINT>((x + 3 * y) % image.GetMaxColorTableEntries()), 1, &q);
        image.SetPixel(x, y, RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
      } else {
        image.SetPixel(x, y, c);
      }
    }
}

TEST(ImageFile, SavedPicturesDecodeInPillowAndLoadBackUnchanged) {
  if (!pillowAvailable()) GTEST_SKIP() << "Pillow is not available to /usr/bin/python3: no reference decoder";
  testsupport::TempDir dir;
  struct Case {
    std::string file;
    int bpp;
    int height;     // negative: top-down section
    int tolerance;  // -1: lossy, only the size is compared
  };
  // The 24-bit GIF can be held to zero tolerance because 13 * 7 = 91 pixels cannot need more than
  // 256 colours. The upper-case PNG name checks that the extension's case does not matter.
  const std::vector<Case> cases = {
      {"o1.bmp", 1, kH, 0},   {"o4.bmp", 4, kH, 0},    {"o8.bmp", 8, kH, 0},    {"o16.bmp", 16, kH, 0},
      {"o24.bmp", 24, kH, 0}, {"o24td.bmp", 24, -kH, 0}, {"o32.bmp", 32, kH, 0}, {"o8.png", 8, kH, 0},
      {"o24.PNG", 24, kH, 0}, {"o32.png", 32, kH, 0},  {"o4.gif", 4, kH, 0},    {"o24.gif", 24, kH, 0},
      {"o24.jpg", 24, kH, -1},
  };
  std::vector<std::string> names;
  for (const Case& c : cases) {
    CImage image;
    fillPattern(image, c.bpp, c.height);
    ASSERT_EQ(image.Save(dir.file(c.file)), S_OK) << c.file;
    names.push_back(c.file);
  }
  // Runs after the loop, since every file must be on disk before the script opens it.
  const std::map<std::string, Decoded> pillow = runPillow(dir.path(), names);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CImage source;
    // The pattern depends only on depth and position, so this rebuilds the picture that was saved.
    fillPattern(source, c.bpp, c.height);
    auto it = pillow.find(c.file);
    ASSERT_NE(it, pillow.end()) << "Pillow did not decode " << c.file;
    if (c.tolerance < 0) {
      EXPECT_EQ(it->second.width, kW);
      EXPECT_EQ(it->second.height, kH);
    } else {
      expectSamePixels(source, it->second, c.tolerance, c.bpp == 16, c.file);
    }
    CImage back;
    ASSERT_EQ(back.Load(dir.file(c.file)), S_OK);
    // For the other formats only the colours are compared, not the depth they come back with.
    if (c.file.ends_with(".bmp")) {
      EXPECT_EQ(back.GetBPP(), c.bpp);  // a BMP keeps its depth
    }
    if (c.tolerance == 0) {
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_EQ(back.GetPixel(x, y), source.GetPixel(x, y)) << x << ", " << y;
    }
  }
}

TEST(ImageFile, SectionRowsLieAtThePitchFromTheTopRow) {
  struct Case {
    int bpp, height, stride;
  };
  const Case cases[] = {{1, 3, 4}, {4, 3, 8}, {8, 3, 16}, {16, 3, 28}, {24, 3, 40}, {32, 3, 52}, {24, -3, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bpp << " bits, height " << c.height);
    CImage image;
    ASSERT_TRUE(image.Create(kW, c.height, c.bpp));
    EXPECT_EQ(image.GetHeight(), 3);
    // GetBits gives the top row. In a bottom-up section that row lies last in memory, so the step
    // to the next row down is negative.
    EXPECT_EQ(image.GetPitch(), c.height > 0 ? -c.stride : c.stride);
    if (c.bpp <= 8) {
      // Entry 1 is blue 30, green 20, red 10, the very colour written below, so the indexed depths
      // must store index 1.
      const RGBQUAD table[2] = {{0, 0, 0, 0}, {30, 20, 10, 0}};
      image.SetColorTable(0, 2, table);
    }
    // The last pixel of the bottom row, written through the pixel call, sits at the address
    // the bits and the pitch give.
    image.SetPixel(kW - 1, 2, RGB(10, 20, 30));
    // Two pitches from the top row reach the last of the three rows, whichever way the section is
    // stored.
    const BYTE* bottom = static_cast<const BYTE*>(image.GetBits()) + 2 * image.GetPitch();
    switch (c.bpp) {
      case 1: EXPECT_EQ(bottom[1], 0x08); break;                // pixel 12: bit 3 of byte 1
      case 4: EXPECT_EQ(bottom[6], 0x10); break;                // pixel 12: high nibble of byte 6
      case 8: EXPECT_EQ(bottom[12], 1); break;
      // Each channel keeps its upper five bits: 10, 20 and 30 shifted right by three are 1, 2 and
      // 3, with red highest. That is why the pixel reads back as 8, 16, 24.
      case 16: EXPECT_EQ(bottom[24] | (bottom[25] << 8), (1 << 10) | (2 << 5) | 3); break;
      // Pixel 12 starts at byte 12 * 3 = 36, with blue first.
      case 24: EXPECT_EQ(std::memcmp(bottom + 36, "\x1e\x14\x0a", 3), 0); break;
      case 32: EXPECT_EQ(std::memcmp(bottom + 48, "\x1e\x14\x0a\x00", 4), 0); break;
    }
    EXPECT_EQ(image.GetPixel(kW - 1, 2), c.bpp == 16 ? RGB(8, 16, 24) : RGB(10, 20, 30));
    // The neighbour must still be black, which shows that the write touched no other bits of a
    // shared byte.
    EXPECT_EQ(image.GetPixel(kW - 2, 2), RGB(0, 0, 0));
    EXPECT_EQ(image.GetPixel(kW, 0), CLR_INVALID);
    EXPECT_EQ(image.GetPixel(0, -1), CLR_INVALID);
  }
}

TEST(ImageFile, IndexedPixelsTakeTheNearestTableColour) {
  CImage image;
  ASSERT_TRUE(image.Create(4, 1, 4));
  const RGBQUAD table[3] = {{0, 0, 0, 0}, {0, 0, 200, 0}, {250, 250, 250, 0}};
  image.SetColorTable(0, 3, table);
  // Each colour is absent from the table: the first is 10 away from entry 1 in red and green, the
  // third is closest to black.
  image.SetPixel(0, 0, RGB(190, 10, 0));
  image.SetPixel(1, 0, RGB(240, 255, 255));
  image.SetPixel(2, 0, RGB(20, 20, 20));
  EXPECT_EQ(image.GetPixel(0, 0), RGB(200, 0, 0));
  EXPECT_EQ(image.GetPixel(1, 0), RGB(250, 250, 250));
  EXPECT_EQ(image.GetPixel(2, 0), RGB(0, 0, 0));
  RGBQUAD got[4] = {};
  image.GetColorTable(1, 4, got);  // clipped to the 16 entries, the rest zero
  // The copy began at entry 1, so got[0] is the red entry and got[1] the light grey one.
  EXPECT_EQ(got[0].rgbRed, 200);
  EXPECT_EQ(got[1].rgbBlue, 250);
}

TEST(ImageFile, RefusesBadSizesFilesAndNames) {
  CImage image;
  EXPECT_FALSE(image.Create(0, 5, 24));
  EXPECT_FALSE(image.Create(5, 0, 24));
  EXPECT_FALSE(image.Create(5, 5, 12));
  EXPECT_FALSE(image.Create(1 << 20, 1 << 20, 32));  // 4 TB of pixels
  // None of the refused calls may leave a half-made section behind.
  EXPECT_TRUE(image.IsNull());
  EXPECT_EQ(image.GetBits(), nullptr);
  EXPECT_EQ(image.Save(CString("/tmp/never.bmp")), E_FAIL);

  testsupport::TempDir dir;
  const std::string good = dir.path() + "/good.bmp";
  ASSERT_TRUE(image.Create(kW, kH, 24));
  image.SetPixel(1, 1, RGB(1, 2, 3));
  ASSERT_EQ(image.Save(dir.file("good.bmp")), S_OK);
  EXPECT_EQ(image.Save(dir.file("good.xyz")), E_FAIL);
  EXPECT_EQ(image.Save(dir.file("noextension")), E_FAIL);
  EXPECT_EQ(image.Save(dir.file("missing/good.bmp")), E_FAIL);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/good.xyz"));

  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 14 bytes of file header, 40 of info header and 7 rows of 40 bytes make 334. The edits below
  // rely on this layout, with the width at byte 18 and the height at byte 22, lowest byte first.
  ASSERT_EQ(bytes.size(), 54u + 40u * kH);
  struct Bad {
    const char* name;
    std::string bytes;
  };
  std::string huge = bytes;
  huge[22] = '\x00'; huge[23] = '\x00'; huge[24] = '\x00'; huge[25] = '\x40';  // 2^30 rows
  std::string wide = bytes;
  wide[18] = '\xFF'; wide[19] = '\xFF'; wide[20] = '\xFF'; wide[21] = '\x7F';  // 2^31 - 1 columns
  std::string tall = bytes;
  tall[22] = '\x20'; tall[23] = '\x4E'; tall[24] = '\x00'; tall[25] = '\x00';  // 20000 rows in a small file
  const Bad bad[] = {
      {"missing.bmp", std::string()},
      {"empty.bmp", ""},
      {"cut.bmp", bytes.substr(0, bytes.size() - 1)},   // one byte of the rows missing
      {"header.bmp", bytes.substr(0, 30)},
      {"huge.bmp", huge},
      {"wide.bmp", wide},
      {"tall.bmp", tall},
      {"noise.png", std::string("\x89PNG\r\n\x1a\n garbage", 17)},
  };
  for (const Bad& b : bad) {
    // missing.bmp is never written, so it tests an absent file, while empty.bmp exists with no
    // bytes.
    if (std::string(b.name) != "missing.bmp") std::ofstream(dir.path() + "/" + b.name, std::ios::binary) << b.bytes;
    CImage picture;
    // The picture holds a section before loading, so the null check proves that a failed load also
    // drops the old contents.
    ASSERT_TRUE(picture.Create(2, 2, 8));
    EXPECT_EQ(picture.Load(dir.file(b.name)), E_FAIL) << b.name;
    EXPECT_TRUE(picture.IsNull()) << b.name;
  }
  CImage back;
  ASSERT_EQ(back.Load(dir.file("good.bmp")), S_OK);
  EXPECT_EQ(back.GetPixel(1, 1), RGB(1, 2, 3));
}

}  // namespace
