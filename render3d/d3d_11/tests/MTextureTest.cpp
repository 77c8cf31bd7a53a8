// The texture holder: solid-colour views read back, the description behind views, picture and
// DDS loading against Pillow-made and hand-written fixtures, refusals, the effect-factory and
// capture test operations.
#include "render3d/d3d_11/MTexture.h"

#include "testsupport/TestSupport.h"
#include "platform/d3d11gl/tests/GlTestContext.h"
#include "render3d/d3d_11/M3D.h"
#include "wincapture/testing/XServerWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render3d/d3d_11/tests/data/TextureFixtures.inc"

namespace {

namespace fs = std::filesystem;
using d3d11gl::GLProfile;

// The array length comes from the type, so a fixture cannot be passed with a wrong size. The
// result is a copy that a test may cut or patch without touching the fixture.
template <size_t N>
std::vector<uint8_t> bytesOf(const unsigned char (&a)[N]) {
  return std::vector<uint8_t>(a, a + N);
}

// A scratch folder removed with the object.
struct ScratchDir {
  // The process id keeps test processes running at the same time apart, and the counter separates
  // several folders within one process.
  ScratchDir() {
    path = fs::temp_directory_path() / ("mtexture_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    fs::create_directories(path);
  }
  ~ScratchDir() {
    // With an error code remove_all reports failure without a filesystem_error, which must not
    // escape from a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
  CString write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const fs::path file = path / name;
    // The name may contain a subfolder, such as Textures/earth.dds, which is created on the way.
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The stream is flushed and closed when the function returns, so the caller can open the path
    // straight away.
    return CString(file.string().c_str());
  }
  fs::path path;
};

// A view whose resource is a buffer, which the device does not make views of.
class BufferView final : public ID3D11ShaderResourceView {
 public:
  // Holds a reference to the buffer for as long as the view exists.
  explicit BufferView(ID3D11Buffer* buffer) : buffer_(buffer) {}
  HRESULT QueryInterface(REFIID riid, void** out) override {
    // Answers for the interfaces this class derives from. Anything else gets a null pointer and
    // E_NOINTERFACE, as COM requires.
    if (riid == IUnknown::iid() || riid == ID3D11DeviceChild::iid() || riid == ID3D11View::iid() ||
        riid == ID3D11ShaderResourceView::iid()) {
      AddRef();
      *out = static_cast<ID3D11ShaderResourceView*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  // The count is kept so that callers see plausible values, but reaching zero deletes nothing. The
  // test's variable must outlive its users.
  ULONG Release() override { return --refs_; }  // lives on the test's stack
  void GetDevice(ID3D11Device** device) override { *device = nullptr; }
  void GetResource(ID3D11Resource** resource) override {
    // The caller receives a reference of its own and has to release it, as with a real view.
    // Without this AddRef that release would take away the one held by buffer_.
    buffer_->AddRef();
    *resource = buffer_.Get();
  }
  void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* desc) override { *desc = {}; }

 private:
  ComPtr<ID3D11Buffer> buffer_;
  ULONG refs_ = 1;
};

// Comparing raw bytes works because the description consists of 4-byte fields and has no padding
// with undefined contents.
bool allZero(const D3D11_TEXTURE2D_DESC& d) {
  const D3D11_TEXTURE2D_DESC zero{};
  return std::memcmp(&d, &zero, sizeof d) == 0;
}

// With no engine set, making a view reports E_POINTER both as the result and in m_hr, and the view
// stays null. The other operations return zero or an empty description instead of failing.
TEST(MTextureNoDevice, WithoutAnEngineNothingIsMade) {
  CMTextureqv tex;
  ComPtr<ID3D11ShaderResourceView> view;
  EXPECT_EQ(tex.makeColorShaderResourceView(1, 0, 0, view), E_POINTER);
  EXPECT_EQ(tex.m_hr, E_POINTER);
  EXPECT_EQ(view, nullptr);
  EXPECT_TRUE(allZero(tex.getShaderRscViewSz(nullptr)));
  // Zero comes back here although the picture does not exist, so this result alone does not tell a
  // caller that a file was loaded.
  EXPECT_EQ(tex.testLoadSave(CString("/nonexistent/picture.png")), 0);
  EXPECT_EQ(tex.cleanTexture(), 0);
  EXPECT_EQ(tex.initTexture(nullptr), 0);
  EXPECT_EQ(tex.setTextureStageTrans(nullptr), 0);
}

TEST(MTextureNoDevice, CaptureWithoutTheWindowShowsTheMessageAndReturnsOne) {
  // The recorder has to exist before the call, since it takes down the message box that
  // screen2texture raises.
  testsupport::MessageBoxRecorder boxes;
  CMTextureqv tex;
  EXPECT_EQ(tex.screen2texture(), 1);
  // Stops if there is no box, because the lines below read the recorded entries.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Can't find Calculator"));
  EXPECT_EQ(boxes.captions().back(), CString("Direzu"));
  EXPECT_EQ(boxes.types()[0], UINT(MB_OK));
}

// DDS parsing, no device needed.
struct DdsCase {
  const char* name;
  std::vector<uint8_t> file;
  // E_FAIL stands for a damaged file or one that is not DDS, and kNotSupported for a well-formed
  // file of a kind the reader does not take. The error text narrows it down further.
  HRESULT hr;
  const char* error;
};

TEST(MTextureDds, ParsesUncompressedFilesByMasksAndByTheDx10Header) {
  mtexturefile::Pixels p;
  ASSERT_EQ(mtexturefile::parseDds(kDdsRgba3x2, sizeof kDdsRgba3x2, p), S_OK);
  EXPECT_EQ(p.width, 3u);
  EXPECT_EQ(p.height, 2u);
  EXPECT_EQ(p.format, DXGI_FORMAT_R8G8B8A8_UNORM);
  EXPECT_EQ(p.bytes, bytesOf(kDds3x2Rgba));

  // Parses into the same object again, so the results of the first file have to be replaced and
  // not added to.
  ASSERT_EQ(mtexturefile::parseDds(kDdsBgraDx10_3x2, sizeof kDdsBgraDx10_3x2, p), S_OK);
  EXPECT_EQ(p.format, DXGI_FORMAT_B8G8R8A8_UNORM);
  ASSERT_EQ(p.bytes.size(), 24u);
  // The bytes stay in the file's BGRA order and the format says so; nothing is converted. Against
  // the RGBA fixture, bytes 0 and 2 of a pixel are therefore swapped, while alpha remains at byte
  // 3.
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(p.bytes[i * 4 + 0], kDds3x2Rgba[i * 4 + 2]) << i;
    EXPECT_EQ(p.bytes[i * 4 + 2], kDds3x2Rgba[i * 4 + 0]) << i;
    EXPECT_EQ(p.bytes[i * 4 + 3], kDds3x2Rgba[i * 4 + 3]) << i;
  }
}

TEST(MTextureDds, WithoutTheAlphaFlagTheFourthByteReadsOpaque) {
  std::vector<uint8_t> f = bytesOf(kDdsRgba3x2);
  // The flags word starts at byte 80: 4 bytes of magic plus 76 into the header. The file is
  // little-endian, so its lowest bit is in this first byte.
  f[80] &= ~0x1;  // pixel-format flags: alpha off
  mtexturefile::Pixels p;
  ASSERT_EQ(mtexturefile::parseDds(f.data(), f.size(), p), S_OK);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(p.bytes[i * 4 + 3], 0xFF) << i;
    EXPECT_EQ(p.bytes[i * 4 + 0], kDds3x2Rgba[i * 4 + 0]) << i;
  }
}

TEST(MTextureDds, RefusesTruncatedWrongAndUnsupportedFiles) {
  const std::vector<uint8_t> rgba = bytesOf(kDdsRgba3x2), dx10 = bytesOf(kDdsBgraDx10_3x2);
  // Both helpers take the file by value and return the altered copy, so the two base files stay
  // intact for all the cases.
  auto cut = [](std::vector<uint8_t> v, size_t n) {
    v.resize(n);
    return v;
  };
  // The position is a byte offset from the start of the file, magic included. Width is at 16, the
  // pixel format's size at 76, its FourCC at 84, its bit count at 88 and its red mask at 92. The
  // DX10 header follows at 128 with the format, then the dimension at 132 and the array size at
  // 140.
  auto set = [](std::vector<uint8_t> v, size_t at, uint32_t value) {
    std::memcpy(&v[at], &value, 4);
    return v;
  };
  using namespace mtexturefile;
  // The cut lengths sit inside particular parts of the file: 100 is short of the 128 bytes of
  // magic and main header, while 140 has those but not the whole 20-byte DX10 header. The other
  // cases change a single word, so the refusal can be traced to that field.
  const DdsCase cases[] = {
      {"empty", {}, E_FAIL, kNotDds},
      {"png", bytesOf(kPng3x2), E_FAIL, kNotDds},
      {"header cut", cut(rgba, 100), E_FAIL, kTruncated},
      {"last pixel byte cut", cut(rgba, rgba.size() - 1), E_FAIL, kTruncated},
      {"dx10 header cut", cut(dx10, 140), E_FAIL, kTruncated},
      {"dx10 pixels cut", cut(dx10, dx10.size() - 4), E_FAIL, kTruncated},
      {"header size", set(rgba, 4, 120), E_FAIL, kNotDds},
      {"pixel format size", set(rgba, 76, 24), E_FAIL, kNotDds},
      {"zero width", set(rgba, 16, 0), E_FAIL, kNotDds},
      {"dxt2 (premultiplied)", set(bytesOf(kDdsBc1_4x4), 84, 0x32545844), kNotSupported, kUnsupportedFormat},
      {"24-bit rgb", set(rgba, 88, 24), kNotSupported, kUnsupportedFormat},
      {"r5g6b5 masks", set(rgba, 92, 0xF800), kNotSupported, kUnsupportedFormat},
      {"dx10 bc7 typeless", set(dx10, 128, 97), kNotSupported, kUnsupportedFormat},
      {"dx10 float", set(dx10, 128, DXGI_FORMAT_R32G32B32A32_FLOAT), kNotSupported, kUnsupportedFormat},
      {"cube map", set(rgba, 112, 0x200 | 0xFE00), kNotSupported, kUnsupportedLayout},
      {"volume", set(rgba, 112, 0x200000), kNotSupported, kUnsupportedLayout},
      {"dx10 array", set(dx10, 140, 2), kNotSupported, kUnsupportedLayout},
      {"dx10 3d", set(dx10, 132, 4), kNotSupported, kUnsupportedLayout},
  };
  for (const DdsCase& c : cases) {
    mtexturefile::Pixels p;
    std::string error;
    EXPECT_EQ(parseDds(c.file.data(), c.file.size(), p, &error), c.hr) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    // A refused file leaves no pixels behind, so a caller cannot mistake a partial read for a
    // picture.
    EXPECT_TRUE(p.bytes.empty()) << c.name;
  }
}

// Takes four letters and the terminator, and puts the first letter in the lowest byte, as it
// stands in the file. "DDS " gives 0x20534444. The casts to uint8_t keep a negative char from
// spreading its sign into the other letters.
constexpr uint32_t fourCC(const char (&c)[5]) {
  return uint32_t(uint8_t(c[0])) | uint32_t(uint8_t(c[1])) << 8 | uint32_t(uint8_t(c[2])) << 16 |
         uint32_t(uint8_t(c[3])) << 24;
}

// A DDS file of w x h with `mips` levels, by FourCC (dxgi 0) or through the DX10 header, and
// `payload` bytes counting 0, 1, 2, ... after the headers.
std::vector<uint8_t> ddsFile(uint32_t w, uint32_t h, uint32_t mips, uint32_t code, uint32_t dxgi, size_t payload) {
  // The magic (4) and the main header (124) make 128 bytes; the DX10 header adds 20.
  std::vector<uint8_t> f(dxgi ? 148 : 128, 0);
  // Addresses the file in 4-byte words, so word 19 is byte 76, the pixel format's size, and word
  // 32 is byte 128, where the DX10 header begins.
  auto put = [&](size_t word, uint32_t v) { std::memcpy(&f[word * 4], &v, 4); };
  put(0, fourCC("DDS "));
  put(1, 124);
  put(2, 0x1007 | (mips > 1 ? 0x20000 : 0));  // caps, height, width, pixel format, mip count
  put(3, h);
  put(4, w);
  // Written as given, even when it is 0 or too large, so that tests can build files with an odd
  // mip count.
  put(7, mips);
  put(19, 32);
  put(20, 0x4);  // FourCC
  put(21, dxgi ? fourCC("DX10") : code);
  put(27, 0x1000 | (mips > 1 ? 0x400008 : 0));  // texture, mip map, complex
  if (dxgi) {
    put(32, dxgi);
    put(33, 3);  // 2D
    put(35, 1);  // one texture
  }
  // The values repeat after 251 bytes, not at a multiple of the block size. Data taken from a
  // wrong offset, even one that is off by whole blocks, therefore does not match.
  for (size_t i = 0; i < payload; ++i) f.push_back(uint8_t(i % 251));
  return f;
}

TEST(MTextureDds, ReadsBlockFormatsAndMipChainsLevelByLevel) {
  // Block formats store 4 x 4 texel blocks of 8 or 16 bytes, and a level smaller than that still
  // takes a whole block. DXT1 at 8 x 8 has two blocks a row, so its pitch is 16 and its size 32.
  // The levels of 4, 2 and 1 texels take 8 bytes each, which makes 32 + 8 + 8 + 8 = 56.
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    DXGI_FORMAT format;
    std::vector<UINT> pitches, sizes;
  } cases[] = {
      {"DXT1 8x8, whole chain", ddsFile(8, 8, 4, fourCC("DXT1"), 0, 56), DXGI_FORMAT_BC1_UNORM, {16, 8, 8, 8},
       {32, 8, 8, 8}},
      {"DXT3 4x4, whole chain", ddsFile(4, 4, 3, fourCC("DXT3"), 0, 48), DXGI_FORMAT_BC2_UNORM, {16, 16, 16},
       {16, 16, 16}},
      {"DXT5 8x4, two levels", ddsFile(8, 4, 2, fourCC("DXT5"), 0, 48), DXGI_FORMAT_BC3_UNORM, {32, 16}, {32, 16}},
      {"ATI1", ddsFile(4, 4, 1, fourCC("ATI1"), 0, 8), DXGI_FORMAT_BC4_UNORM, {8}, {8}},
      {"BC4U", ddsFile(4, 4, 1, fourCC("BC4U"), 0, 8), DXGI_FORMAT_BC4_UNORM, {8}, {8}},
      {"ATI2", ddsFile(4, 4, 1, fourCC("ATI2"), 0, 16), DXGI_FORMAT_BC5_UNORM, {16}, {16}},
      {"BC5U", ddsFile(4, 4, 1, fourCC("BC5U"), 0, 16), DXGI_FORMAT_BC5_UNORM, {16}, {16}},
      {"mip count 0 is one level", ddsFile(4, 4, 0, fourCC("DXT1"), 0, 8), DXGI_FORMAT_BC1_UNORM, {8}, {8}},
      {"DX10 BC7 16x8, whole chain", ddsFile(16, 8, 5, 0, DXGI_FORMAT_BC7_UNORM, 208), DXGI_FORMAT_BC7_UNORM,
       {64, 32, 16, 16, 16}, {128, 32, 16, 16, 16}},
      {"DX10 BC7 sRGB", ddsFile(4, 4, 1, 0, DXGI_FORMAT_BC7_UNORM_SRGB, 16), DXGI_FORMAT_BC7_UNORM_SRGB, {16}, {16}},
      {"DX10 BC6H signed", ddsFile(4, 4, 1, 0, DXGI_FORMAT_BC6H_SF16, 16), DXGI_FORMAT_BC6H_SF16, {16}, {16}},
      {"DX10 BC4 signed", ddsFile(8, 8, 1, 0, DXGI_FORMAT_BC4_SNORM, 32), DXGI_FORMAT_BC4_SNORM, {16}, {32}},
      {"DX10 BC1 sRGB", ddsFile(4, 4, 1, 0, DXGI_FORMAT_BC1_UNORM_SRGB, 8), DXGI_FORMAT_BC1_UNORM_SRGB, {8}, {8}},
      {"DX10 RGBA8 4x2, whole chain", ddsFile(4, 2, 3, 0, DXGI_FORMAT_R8G8B8A8_UNORM, 44), DXGI_FORMAT_R8G8B8A8_UNORM,
       {16, 8, 4}, {32, 8, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mtexturefile::Pixels p;
    ASSERT_EQ(mtexturefile::parseDds(c.file.data(), c.file.size(), p), S_OK);
    EXPECT_EQ(p.format, c.format);
    ASSERT_EQ(p.levels.size(), c.sizes.size());
    // Adds up the expected sizes, so a level must start exactly where the one before it ends, with
    // no alignment gaps.
    size_t offset = 0;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      EXPECT_EQ(p.levels[i].offset, offset) << "level " << i;
      EXPECT_EQ(p.levels[i].rowPitch, c.pitches[i]) << "level " << i;
      EXPECT_EQ(p.levels[i].size, c.sizes[i]) << "level " << i;
      offset += c.sizes[i];
    }
    // The levels are the payload as it stands in the file.
    ASSERT_EQ(p.bytes.size(), offset);
    for (size_t i = 0; i < offset; ++i) ASSERT_EQ(p.bytes[i], uint8_t(i % 251)) << "byte " << i;

    // A byte short in the last level is a truncated file.
    std::vector<uint8_t> cut = c.file;
    // One missing byte must be noticed, even when all the earlier levels are complete.
    cut.pop_back();
    std::string error;
    EXPECT_EQ(mtexturefile::parseDds(cut.data(), cut.size(), p, &error), E_FAIL);
    EXPECT_EQ(error, mtexturefile::kTruncated);
    // The object still held the good result of the first parse, so this also shows that a failure
    // clears what was there before.
    EXPECT_TRUE(p.bytes.empty() && p.levels.empty());
  }
}

TEST(MTextureDds, RefusesAMipCountBeyondTheChain) {
  // An 8 x 8 texture has four levels: 8, 4, 2 and 1. The payload is large enough for a fifth block
  // (56 + 8 = 64 bytes), so the refusal comes from the count and not from missing data.
  const std::vector<uint8_t> f = ddsFile(8, 8, 5, fourCC("DXT1"), 0, 64);
  mtexturefile::Pixels p;
  std::string error;
  EXPECT_EQ(mtexturefile::parseDds(f.data(), f.size(), p, &error), E_FAIL);
  EXPECT_EQ(error, mtexturefile::kNotDds);
}

TEST(MTextureFile, PicturesDecodeToThePixelsPillowReads) {
  ScratchDir dir;
  // The upper-case extension on the last entry checks that a DDS file is recognised whatever the
  // case of its suffix.
  struct Case {
    const char* name;
    std::vector<uint8_t> file, rgba;
  } cases[] = {{"picture.png", bytesOf(kPng3x2), bytesOf(kPng3x2Rgba)},
               {"picture.bmp", bytesOf(kBmp3x2), bytesOf(kBmp3x2Rgba)},
               {"picture.DDS", bytesOf(kDdsRgba3x2), bytesOf(kDds3x2Rgba)}};
  for (const Case& c : cases) {
    mtexturefile::Pixels p;
    ASSERT_EQ(mtexturefile::readTextureFile(dir.write(c.name, c.file), p), S_OK) << c.name;
    EXPECT_EQ(p.width, 3u) << c.name;
    EXPECT_EQ(p.height, 2u) << c.name;
    EXPECT_EQ(p.format, DXGI_FORMAT_R8G8B8A8_UNORM) << c.name;
    EXPECT_EQ(p.bytes, c.rgba) << c.name;
  }
}

TEST(MTextureFile, UnreadablePicturesAreRefused) {
  ScratchDir dir;
  std::vector<uint8_t> png = bytesOf(kPng3x2);
  // Half the file keeps a valid PNG signature, so the failure has to come from the decoding and
  // not from the file type.
  png.resize(png.size() / 2);
  const CString files[] = {dir.write("cut.png", png), dir.write("text.png", {'n', 'o', 't'}),
                           CString((dir.path / "missing.bmp").string().c_str()),
                           CString((dir.path / "missing.dds").string().c_str())};
  // A damaged picture, a file that is no picture and a missing file, including a missing DDS, all
  // end in the same code and message.
  for (const CString& f : files) {
    mtexturefile::Pixels p;
    std::string error;
    EXPECT_EQ(mtexturefile::readTextureFile(f, p, &error), E_FAIL) << f.toUtf8();
    EXPECT_EQ(error, mtexturefile::kNoPicture) << f.toUtf8();
    EXPECT_TRUE(p.bytes.empty());
  }
}

// Gives the holder an engine with a real device and context, which is how it finds them. The tests
// run once per GL profile.
class MTextureTest : public d3d11gltest::GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine.m_pd3dDevice = device;
    engine.m_pImmediateContext = context;
    tex.m_pM3D = &engine;
  }
  void TearDown() override {
    // The engine lets go of the context and device before the base class tears them down.
    engine.m_pImmediateContext = nullptr;
    engine.m_pd3dDevice = nullptr;
    GlDeviceTest::TearDown();
  }

  // The texture behind `view`, copied to the CPU: rows in the order they were given.
  std::vector<uint8_t> readBack(ID3D11ShaderResourceView* view, UINT bytesPerPixel) {
    // GetResource hands out a reference, which the ComPtr takes over and releases at the end.
    ComPtr<ID3D11Resource> resource;
    view->GetResource(resource.GetAddressOf());
    ComPtr<ID3D11Texture2D> texture;
    EXPECT_EQ(resource->QueryInterface(__uuidof(ID3D11Texture2D), reinterpret_cast<void**>(texture.GetAddressOf())),
              S_OK);
    D3D11_TEXTURE2D_DESC d;
    texture->GetDesc(&d);
    // A staging texture may not have bind flags and needs CPU read access. Size, format and mip
    // count stay those of the source, because CopyResource wants matching textures.
    d.Usage = D3D11_USAGE_STAGING;
    d.BindFlags = 0;
    d.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ComPtr<ID3D11Texture2D> staging;
    EXPECT_EQ(device->CreateTexture2D(&d, nullptr, staging.GetAddressOf()), S_OK);
    context->CopyResource(staging.Get(), texture.Get());
    D3D11_MAPPED_SUBRESOURCE m{};
    // Maps subresource 0, so the result covers the top level and no smaller ones.
    EXPECT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
    std::vector<uint8_t> out(size_t(d.Width) * d.Height * bytesPerPixel);
    // Rows are copied one at a time because the mapped pitch can be wider than the pixels. A 3 x 2
    // RGBA8 texture comes out as two rows of 12 bytes with nothing in between.
    for (UINT y = 0; y < d.Height; ++y)
      std::memcpy(out.data() + size_t(y) * d.Width * bytesPerPixel, static_cast<const uint8_t*>(m.pData) + y * m.RowPitch,
                  d.Width * bytesPerPixel);
    context->Unmap(staging.Get(), 0);
    return out;
  }

  // Declared before tex, which keeps a plain pointer to it, so the engine is destroyed after its
  // user.
  CM3D engine;
  CMTextureqv tex;
};

TEST_P(MTextureTest, SolidColourViewsHoldTheColourWithOpaqueAlpha) {
  // The last colour lies outside 0 to 1 on both sides. The texture stores 32-bit floats, so 2.5
  // and -1 must come back unchanged and not clamped, and exact comparison is possible.
  const float colours[][3] = {{1, 0, 0}, {0, 1, 0}, {0.25f, 0.5f, 0.75f}, {2.5f, -1, 0}};
  for (const auto& c : colours) {
    ComPtr<ID3D11ShaderResourceView> view;
    ASSERT_EQ(tex.makeColorShaderResourceView(c[0], c[1], c[2], view), 0);
    ASSERT_NE(view, nullptr);
    D3D11_SHADER_RESOURCE_VIEW_DESC vd;
    view->GetDesc(&vd);
    EXPECT_EQ(vd.Format, DXGI_FORMAT_R32G32B32A32_FLOAT);
    EXPECT_EQ(vd.ViewDimension, D3D11_SRV_DIMENSION_TEXTURE2D);
    EXPECT_EQ(vd.Texture2D.MipLevels, 1u);
    const std::vector<uint8_t> texel = readBack(view.Get(), 16);
    float f[4];
    std::memcpy(f, texel.data(), 16);
    EXPECT_EQ(f[0], c[0]);
    EXPECT_EQ(f[1], c[1]);
    EXPECT_EQ(f[2], c[2]);
    EXPECT_EQ(f[3], 1.0f);
  }
}

TEST_P(MTextureTest, ASolidColourViewSamplesAsItsColourEverywhere) {
  const float colours[][3] = {{1, 0, 0}, {0.25f, 0.5f, 0.75f}};
  for (const auto& c : colours) {
    ComPtr<ID3D11ShaderResourceView> view;
    ASSERT_EQ(tex.makeColorShaderResourceView(c[0], c[1], c[2], view), 0);
    // A 2 x 2 target sampling the 1 x 1 texture at each pixel's place.
    const auto pixels = sampleView(view.Get(), nullptr, 2, 2);
    ASSERT_EQ(pixels.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(pixels[i][0], c[0]) << "pixel " << i;
      EXPECT_EQ(pixels[i][1], c[1]) << "pixel " << i;
      EXPECT_EQ(pixels[i][2], c[2]) << "pixel " << i;
      EXPECT_EQ(pixels[i][3], 1.0f) << "pixel " << i;
    }
  }
}

TEST_P(MTextureTest, ANewColourViewReplacesTheOldOne) {
  ComPtr<ID3D11ShaderResourceView> view;
  ASSERT_EQ(tex.makeColorShaderResourceView(1, 0, 0, view), 0);
  // Keeping a reference to the old view does two things: its address cannot be reused for the new
  // one, which makes the comparison below meaningful, and its count can be read afterwards.
  ComPtr<ID3D11ShaderResourceView> first = view;
  ASSERT_EQ(tex.makeColorShaderResourceView(0, 0, 1, view), 0);
  EXPECT_NE(view.Get(), first.Get());
  // Release returns the count that remains, so this pair reads the count without changing it.
  first->AddRef();
  EXPECT_EQ(first->Release(), 1u);  // only `first` still holds the old view
  float f[4];
  std::memcpy(f, readBack(view.Get(), 16).data(), 16);
  EXPECT_EQ(f[2], 1.0f);
  EXPECT_EQ(f[0], 0.0f);
}

TEST_P(MTextureTest, TheDescriptionBehindAViewIsItsTexturesOrZeroForABuffer) {
  ComPtr<ID3D11ShaderResourceView> colour;
  ASSERT_EQ(tex.makeColorShaderResourceView(1, 1, 1, colour), 0);
  D3D11_TEXTURE2D_DESC d = tex.getShaderRscViewSz(colour.Get());
  EXPECT_EQ(d.Width, 1u);
  EXPECT_EQ(d.Height, 1u);
  EXPECT_EQ(d.MipLevels, 1u);
  EXPECT_EQ(d.ArraySize, 1u);
  EXPECT_EQ(d.Format, DXGI_FORMAT_R32G32B32A32_FLOAT);
  EXPECT_EQ(d.SampleDesc.Count, 1u);
  EXPECT_EQ(d.Usage, D3D11_USAGE_DEFAULT);
  EXPECT_EQ(d.BindFlags, UINT(D3D11_BIND_SHADER_RESOURCE));
  EXPECT_EQ(d.CPUAccessFlags, 0u);

  ComPtr<ID3D11ShaderResourceView> picture;
  mtexturefile::Pixels p;
  ASSERT_EQ(mtexturefile::parseDds(kDdsBgraDx10_3x2, sizeof kDdsBgraDx10_3x2, p), S_OK);
  ASSERT_EQ(mtexturefile::createTexture(device.Get(), p, nullptr, picture.GetAddressOf()), S_OK);
  d = tex.getShaderRscViewSz(picture.Get());
  EXPECT_EQ(d.Width, 3u);
  EXPECT_EQ(d.Height, 2u);
  EXPECT_EQ(d.Format, DXGI_FORMAT_B8G8R8A8_UNORM);

  // Four floats make the 16 bytes that are the smallest size for a constant buffer.
  const float data[4] = {1, 2, 3, 4};
  D3D11_BUFFER_DESC bd{sizeof data, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
  const D3D11_SUBRESOURCE_DATA init{data, 0, 0};
  ComPtr<ID3D11Buffer> buffer;
  ASSERT_EQ(device->CreateBuffer(&bd, &init, buffer.GetAddressOf()), S_OK);
  BufferView onBuffer(buffer.Get());
  EXPECT_TRUE(allZero(tex.getShaderRscViewSz(&onBuffer)));
}

TEST_P(MTextureTest, LoadedFilesGiveTexturesOfTheirPixels) {
  ScratchDir dir;
  struct Case {
    const char* name;
    std::vector<uint8_t> file, bytes;
    DXGI_FORMAT format;
  } cases[] = {{"a.png", bytesOf(kPng3x2), bytesOf(kPng3x2Rgba), DXGI_FORMAT_R8G8B8A8_UNORM},
               {"a.bmp", bytesOf(kBmp3x2), bytesOf(kBmp3x2Rgba), DXGI_FORMAT_R8G8B8A8_UNORM},
               {"a.dds", bytesOf(kDdsRgba3x2), bytesOf(kDds3x2Rgba), DXGI_FORMAT_R8G8B8A8_UNORM}};
  for (const Case& c : cases) {
    ComPtr<ID3D11Texture2D> texture;
    ComPtr<ID3D11ShaderResourceView> view;
    ASSERT_EQ(mtexturefile::createTextureFromFile(device.Get(), dir.write(c.name, c.file), texture.GetAddressOf(),
                                                  view.GetAddressOf()),
              S_OK)
        << c.name;
    // The description is taken through the view, so this also shows that the view and the loaded
    // texture belong together.
    D3D11_TEXTURE2D_DESC d = tex.getShaderRscViewSz(view.Get());
    EXPECT_EQ(d.Format, c.format) << c.name;
    EXPECT_EQ(d.Width, 3u) << c.name;
    EXPECT_EQ(readBack(view.Get(), 4), c.bytes) << c.name;
  }
  // A refused file makes nothing: a format the reader does not take, and blocks the device does
  // not take (a top level of 6 x 6 is not whole blocks).
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    HRESULT hr;
  } refused[] = {{"b.dds", ddsFile(4, 4, 1, fourCC("DXT2"), 0, 8), mtexturefile::kNotSupported},
                 {"b6.dds", ddsFile(6, 6, 1, fourCC("DXT1"), 0, 32), E_INVALIDARG}};
  // The 6 x 6 DXT1 file is complete, with 2 x 2 blocks of 8 bytes, so the reader accepts it and
  // the refusal comes from the device when the texture is created. The error is passed on as it
  // is, and both outputs stay null.
  for (const auto& r : refused) {
    ComPtr<ID3D11Texture2D> texture;
    ComPtr<ID3D11ShaderResourceView> view;
    EXPECT_EQ(mtexturefile::createTextureFromFile(device.Get(), dir.write(r.name, r.file), texture.GetAddressOf(),
                                                  view.GetAddressOf()),
              r.hr)
        << r.name;
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(view, nullptr);
  }
  EXPECT_EQ(tex.testLoadSave(dir.write("c.png", bytesOf(kPng3x2))), 0);
  EXPECT_EQ(tex.testLoadSave(dir.write("d.dds", bytesOf(kDdsBc1_4x4))), 0);
}

TEST_P(MTextureTest, ALoadedBlockChainSamplesEachOfItsLevels) {
  // DXT1 8 x 8 down to 1 x 1; every block of level n is one colour, c0 = c1 and all indices 0.
  const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  // The 16-bit colours hold 5 bits of red at the top, 6 of green and 5 of blue. Full red is
  // 0xF800, full green 0x07E0 and full blue 0x001F, which expand to exactly 1.0.
  const float want[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  std::vector<uint8_t> file = ddsFile(8, 8, 4, fourCC("DXT1"), 0, 0);
  // Level 0 takes four blocks and the smaller levels one each, seven blocks or 56 bytes in all. A
  // different colour per level shows which level a sample came from.
  for (UINT level = 0; level < 4; ++level)
    for (int block = 0; block < (level == 0 ? 4 : 1); ++block) {
      const uint16_t c = colours[level];
      // A block starts with its two end colours, low byte first, followed by four bytes of 2-bit
      // indices. Index 0 picks the first colour in either of the format's modes.
      const uint8_t bytes[8] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 8), 0, 0, 0, 0};
      file.insert(file.end(), bytes, bytes + 8);
    }
  ScratchDir dir;
  ComPtr<ID3D11ShaderResourceView> view;
  ASSERT_EQ(mtexturefile::createTextureFromFile(device.Get(), dir.write("chain.dds", file), nullptr,
                                                view.GetAddressOf()),
            S_OK);
  const D3D11_TEXTURE2D_DESC d = tex.getShaderRscViewSz(view.Get());
  EXPECT_EQ(d.Format, DXGI_FORMAT_BC1_UNORM);
  EXPECT_EQ(d.MipLevels, 4u);
  EXPECT_EQ(d.Width, 8u);
  for (UINT level = 0; level < 4; ++level) {
    // Setting the lowest and highest level of detail to the same value pins the sampler to that
    // level, however large the target is.
    const auto pixels = sampleView(view.Get(), pointSampler(float(level), float(level)).Get(), 8, 8);
    ASSERT_EQ(pixels.size(), 64u);
    // The first pixel, the one at row 4, column 4, and the last one. In level 0 they fall into
    // different blocks.
    for (size_t i : {size_t(0), size_t(36), size_t(63)})
      for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(pixels[i][ch], want[level][ch]) << level << " " << i << " " << ch;
  }
}

TEST_P(MTextureTest, TheEffectFactoryLoadsFromTheTextureFolderAndStopsAtAFailure) {
  ScratchDir dir;
  dir.write("Textures/DirectX9.png", bytesOf(kPng3x2));
  CMTextureEffectFactory factory(device.Get());
  factory.SetDirectory(CString(dir.path.string().c_str()));
  ComPtr<ID3D11ShaderResourceView> view;
  // The name uses a backslash, as the callers write it, and must still find the file that was
  // saved under a forward slash.
  factory.CreateTexture(CString(u"Textures\\DirectX9.png"), context.Get(), view.GetAddressOf());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(tex.getShaderRscViewSz(view.Get()).Height, 2u);
  // Here the factory reports a missing file by throwing, unlike the loading functions above, which
  // return a code.
  EXPECT_THROW(factory.CreateTexture(CString(u"Textures\\earth.dds"), context.Get(), view.GetAddressOf()),
               std::runtime_error);

  ::setenv("SORAVEX_TEXTURE_DIR", dir.path.string().c_str(), 1);
  // The DDS file does not exist yet, and the call still returns 0 and leaves a factory behind, so
  // the exception does not reach the caller.
  EXPECT_EQ(tex.loadEffectFactory2Tex(), 0);
  ASSERT_NE(tex.m_pEffectFactory, nullptr);
  EXPECT_EQ(tex.m_pEffectFactory->directory(), CString(dir.path.string().c_str()));
  // With the second picture in place the same call finds both files.
  dir.write("Textures/earth.dds", bytesOf(kDdsRgba3x2));
  EXPECT_EQ(tex.loadEffectFactory2Tex(), 0);
  EXPECT_NE(tex.m_pEffectFactory, nullptr);
  ::unsetenv("SORAVEX_TEXTURE_DIR");
  // Without the variable the folder falls back to the current directory.
  EXPECT_EQ(CMTextureqv::textureFolder(), CString("."));
}

// The capture of a shown "Calculator" window on a private X server: a dynamic texture of its
// client area, pixel for pixel and top row first, and screen2texture finds it without a message.
TEST_P(MTextureTest, TheCapturedWindowBecomesATextureOfItsPixels) {
  // Declared before the windows, so it is destroyed after them and they can still close on a
  // running server.
  wincapture::testing::PrivateXServer server;
  if (!server.running()) GTEST_SKIP() << "Xvfb is not installed or did not start (Debian package xvfb)";
  // A second window with another title and colour, so that capturing whichever window comes first
  // would show up in the pixels.
  wincapture::testing::TitledWindow other("Notes", 0, 0, 30, 30, 0x0000FF);
  // The area is 19 x 11 pixels, with its top three rows in the second colour. The uneven split
  // reveals a picture that is upside down, and the unequal sides one whose width and height are
  // swapped.
  wincapture::testing::TitledWindow calculator("Calculator", 40, 20, 19, 11, 0x204080, false, 3, 0xF0D010);
  ASSERT_TRUE(other.shown() && calculator.shown());

  ComPtr<ID3D11Texture2D> texture;
  ComPtr<ID3D11ShaderResourceView> view;
  ASSERT_EQ(tex.captureWindow2Texture(CString("Calculator"), texture, view), 0);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(view, nullptr);
  D3D11_TEXTURE2D_DESC d;
  texture->GetDesc(&d);
  EXPECT_EQ(d.Width, 19u);
  EXPECT_EQ(d.Height, 11u);
  EXPECT_EQ(d.Format, DXGI_FORMAT_B8G8R8A8_UNORM);
  EXPECT_EQ(d.Usage, D3D11_USAGE_DYNAMIC);
  EXPECT_EQ(d.CPUAccessFlags, UINT(D3D11_CPU_ACCESS_WRITE));
  const std::vector<uint8_t> pixels = readBack(view.Get(), 4);
  for (UINT y = 0; y < d.Height; ++y)
    for (UINT x = 0; x < d.Width; ++x) {
      const uint8_t* p = pixels.data() + (size_t(y) * d.Width + x) * 4;
      const uint32_t want = y < 3 ? 0xF0D010u : 0x204080u;
      // The texture is BGRA, so red is byte 2. The three bytes are put together as 0xRRGGBB to
      // compare them with the window's colours.
      ASSERT_EQ(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0], want) << x << ", " << y;
      ASSERT_EQ(p[3], 0xFF);
    }

  // Created after the direct capture, to show that screen2texture raises no box when the window is
  // there.
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(tex.screen2texture(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // The title has to match as a whole: a window called "Calculator" is not accepted for a longer
  // name that begins with it.
  EXPECT_EQ(tex.captureWindow2Texture(CString("Calculator Plus"), texture, view), 1);
}

// Runs under both profiles, since texture formats and their handling can differ between core and
// compatibility contexts.
INSTANTIATE_TEST_SUITE_P(Profiles, MTextureTest, ::testing::Values(GLProfile::Core, GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
