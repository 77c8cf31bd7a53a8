/*
 * Turns picture files into pixel bytes with a table of mip levels, and those into Direct3D
 * textures and views. createTextureFromFile runs the whole path: readTextureFile picks parseDds or
 * readPicture by the file extension, either one fills a Pixels, and createTexture uploads it. A
 * refused file gives a failing HRESULT with an optional text and leaves the Pixels empty. The
 * effect factory at the end uses the same path but reports failure by throwing.
 */
#include "render3d/d3d_11/MTextureFile.h"

#include "render3d/d3d_11/TextureDesc.h"

#include "afxui/Image.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace mtexturefile {

namespace {

constexpr uint32_t kMagic = 0x20534444;  // "DDS "
// The magic and the header take 128 bytes, so pixels start at byte 128, or at 148 when the DX10
// header follows.
constexpr size_t kHeaderBytes = 4 + 124;
constexpr size_t kDx10Bytes = 20;
constexpr uint32_t kPfAlpha = 0x1, kPfFourCC = 0x4, kPfRgb = 0x40;
constexpr uint32_t kCaps2Cubemap = 0x200, kCaps2Volume = 0x200000;
constexpr uint32_t kDimTexture2D = 3;
constexpr uint32_t kMiscTextureCube = 0x4;

// The first character goes into the lowest byte, as the code lies in the file: DXT1 gives
// 0x31545844. The uint8_t casts keep a negative char from spreading into the higher bytes.
constexpr uint32_t fourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
         (uint32_t(uint8_t(d)) << 24);
}

// The index counts 4-byte words, so word 3 is bytes 12 to 15. memcpy allows any alignment; the
// caller must have checked that the bytes exist.
uint32_t word(const uint8_t* p, size_t index) {
  uint32_t v;
  std::memcpy(&v, p + 4 * index, 4);
  return v;
}

// Returns the code it is given, so a check can store its text and leave in one statement.
HRESULT refuse(HRESULT hr, const char* text, std::string* error) {
  if (error) *error = text;
  return hr;
}

// The format a legacy FourCC names, or UNKNOWN.
DXGI_FORMAT formatOfFourCC(uint32_t code) {
  switch (code) {
    case fourCC('D', 'X', 'T', '1'): return DXGI_FORMAT_BC1_UNORM;
    case fourCC('D', 'X', 'T', '3'): return DXGI_FORMAT_BC2_UNORM;
    case fourCC('D', 'X', 'T', '5'): return DXGI_FORMAT_BC3_UNORM;
    case fourCC('A', 'T', 'I', '1'):
    case fourCC('B', 'C', '4', 'U'): return DXGI_FORMAT_BC4_UNORM;
    case fourCC('A', 'T', 'I', '2'):
    case fourCC('B', 'C', '5', 'U'): return DXGI_FORMAT_BC5_UNORM;
    default: return DXGI_FORMAT_UNKNOWN;
  }
}

// The formats the DX10 header may name.
DXGI_FORMAT formatOfDxgi(uint32_t dxgi) {
  // rowsOf treats every format but the two 32-bit ones as 4 x 4 blocks. A format added here must
  // fit that or be handled there as well.
  switch (dxgi) {
    case DXGI_FORMAT_R8G8B8A8_UNORM:
    case DXGI_FORMAT_B8G8R8A8_UNORM:
    case DXGI_FORMAT_BC1_UNORM:
    case DXGI_FORMAT_BC1_UNORM_SRGB:
    case DXGI_FORMAT_BC2_UNORM:
    case DXGI_FORMAT_BC2_UNORM_SRGB:
    case DXGI_FORMAT_BC3_UNORM:
    case DXGI_FORMAT_BC3_UNORM_SRGB:
    case DXGI_FORMAT_BC4_UNORM:
    case DXGI_FORMAT_BC4_SNORM:
    case DXGI_FORMAT_BC5_UNORM:
    case DXGI_FORMAT_BC5_SNORM:
    case DXGI_FORMAT_BC6H_UF16:
    case DXGI_FORMAT_BC6H_SF16:
    case DXGI_FORMAT_BC7_UNORM:
    case DXGI_FORMAT_BC7_UNORM_SRGB: return DXGI_FORMAT(dxgi);
    default: return DXGI_FORMAT_UNKNOWN;
  }
}

// Bytes of one row of a level `width` wide and its number of rows: rows of pixels, 4 bytes
// each, or rows of 4 x 4 blocks of 8 (BC1, BC4) or 16 bytes.
void rowsOf(DXGI_FORMAT format, UINT width, UINT height, UINT* rowBytes, UINT* rows) {
  if (format == DXGI_FORMAT_R8G8B8A8_UNORM || format == DXGI_FORMAT_B8G8R8A8_UNORM) {
    *rowBytes = width * 4;
    *rows = height;
    return;
  }
  // A partly filled block still takes a whole one: BC1 at 10 x 5 has (10 + 3) / 4 = 3 blocks of 8
  // bytes, or 24 bytes a row, and (5 + 3) / 4 = 2 rows.
  const bool half = format == DXGI_FORMAT_BC1_UNORM || format == DXGI_FORMAT_BC1_UNORM_SRGB ||
                    format == DXGI_FORMAT_BC4_UNORM || format == DXGI_FORMAT_BC4_SNORM;
  *rowBytes = (width + 3) / 4 * (half ? 8 : 16);
  *rows = (height + 3) / 4;
}

}  // namespace

// `out` is cleared first and filled only after the last check, so a refused file never leaves half
// a result.
HRESULT parseDds(const uint8_t* data, size_t size, Pixels& out, std::string* error) {
  out = Pixels{};
  if (!data || size < 4 || word(data, 0) != kMagic) return refuse(E_FAIL, kNotDds, error);
  // This must come before the header words are read, which reach up to word 28.
  if (size < kHeaderBytes) return refuse(E_FAIL, kTruncated, error);
  // Words of the header after the magic: 1 size, 2 flags, 3 height, 4 width, 5 pitch, 6 depth,
  // 7 mip count, 8-18 reserved, 19-26 pixel format (size, flags, fourCC, bits, r, g, b, a masks),
  // 27-30 caps.
  const uint8_t* h = data;
  if (word(h, 1) != 124 || word(h, 19) != 32) return refuse(E_FAIL, kNotDds, error);
  const uint32_t height = word(h, 3), width = word(h, 4);
  // A count of 0 stands for a file with just the top level.
  const uint32_t mipCount = std::max<uint32_t>(word(h, 7), 1);
  const uint32_t pfFlags = word(h, 20), pfFourCC = word(h, 21), bits = word(h, 22);
  const uint32_t r = word(h, 23), g = word(h, 24), b = word(h, 25), a = word(h, 26);
  if (word(h, 28) & (kCaps2Cubemap | kCaps2Volume)) return refuse(kNotSupported, kUnsupportedLayout, error);
  size_t offset = kHeaderBytes;
  DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
  // DX10 is itself a FourCC, so it is tested before the general branch, where it would end as an
  // unknown format.
  if ((pfFlags & kPfFourCC) && pfFourCC == fourCC('D', 'X', '1', '0')) {
    if (size < kHeaderBytes + kDx10Bytes) return refuse(E_FAIL, kTruncated, error);
    const uint8_t* x = data + kHeaderBytes;
    const uint32_t dxgi = word(x, 0), dimension = word(x, 1), misc = word(x, 2), arraySize = word(x, 3);
    if (dimension != kDimTexture2D || (misc & kMiscTextureCube) || arraySize != 1)
      return refuse(kNotSupported, kUnsupportedLayout, error);
    format = formatOfDxgi(dxgi);
    offset += kDx10Bytes;
  } else if (pfFlags & kPfFourCC) {
    format = formatOfFourCC(pfFourCC);
  } else if ((pfFlags & kPfRgb) && bits == 32) {
    // Without the alpha flag the fourth byte is padding, which reads as opaque.
    const uint32_t alpha = (pfFlags & kPfAlpha) ? a : 0;
    // The masks apply to a little-endian word: red in 0x000000FF is the first byte in memory,
    // which makes the order R, G, B, A.
    if (r == 0x000000FF && g == 0x0000FF00 && b == 0x00FF0000 && (alpha == 0xFF000000 || alpha == 0))
      format = DXGI_FORMAT_R8G8B8A8_UNORM;
    else if (r == 0x00FF0000 && g == 0x0000FF00 && b == 0x000000FF && (alpha == 0xFF000000 || alpha == 0))
      format = DXGI_FORMAT_B8G8R8A8_UNORM;
  }
  if (format == DXGI_FORMAT_UNKNOWN) return refuse(kNotSupported, kUnsupportedFormat, error);
  // The limit also keeps the 32-bit row sizes far from overflow: 16384 pixels of 4 bytes are
  // 65536.
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return refuse(E_FAIL, kNotDds, error);
  // A chain goes down to 1 x 1 and no further.
  uint32_t chain = 1;
  while ((std::max(width, height) >> chain) != 0) ++chain;
  // For 256 x 64 the shift by 8 still gives 1 and the shift by 9 gives 0, so up to 9 levels are
  // accepted.
  if (mipCount > chain) return refuse(E_FAIL, kNotDds, error);
  std::vector<Pixels::Level> levels;
  size_t total = 0;
  for (uint32_t level = 0; level < mipCount; ++level) {
    UINT rowBytes = 0, rows = 0;
    // The shorter side stops at 1 while the longer one goes on halving. A full 8 x 4 chain of
    // 32-bit pixels has levels of 128, 32, 8 and 4 bytes at offsets 0, 128, 160 and 168.
    rowsOf(format, std::max(width >> level, 1u), std::max(height >> level, 1u), &rowBytes, &rows);
    levels.push_back({total, rowBytes, size_t(rowBytes) * rows});
    total += levels.back().size;
  }
  // The earlier size checks guarantee size >= offset, so the subtraction cannot wrap. Bytes beyond
  // the last level are ignored.
  if (size - offset < total) return refuse(E_FAIL, kTruncated, error);
  out.width = width;
  out.height = height;
  out.format = format;
  out.levels = std::move(levels);
  out.bytes.assign(data + offset, data + offset + total);
  // Only 32-bit pixels get here, and both accepted orders keep alpha in the fourth byte.
  if (!(pfFlags & kPfFourCC) && !(pfFlags & kPfAlpha))
    for (size_t i = 3; i < total; i += 4) out.bytes[i] = 0xFF;
  return S_OK;
}

HRESULT readPicture(const CString& path, Pixels& out, std::string* error) {
  out = Pixels{};
  CImage image;
  if (FAILED(image.Load(path)) || image.IsNull() || !image.IsDIBSection())
    return refuse(E_FAIL, kNoPicture, error);
  const int w = image.GetWidth(), h = image.GetHeight();
  out.width = UINT(w);
  out.height = UINT(h);
  out.format = DXGI_FORMAT_R8G8B8A8_UNORM;
  out.bytes.resize(size_t(w) * h * 4);
  out.levels = {{0, UINT(w) * 4, out.bytes.size()}};
  // GetPixel returns a COLORREF, which carries no alpha, so 32-bit images are read straight from
  // their bits.
  const bool alpha = image.GetBPP() == 32;
  const auto* top = static_cast<const uint8_t*>(image.GetBits());
  // The pitch is negative for a bottom-up bitmap, where GetBits points at the top row; the signed
  // product then steps back through memory.
  const int pitch = image.GetPitch();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &out.bytes[(size_t(y) * w + x) * 4];
      if (alpha) {
        const uint8_t* s = top + ptrdiff_t(y) * pitch + x * 4;  // B, G, R, A
        p[0] = s[2];
        p[1] = s[1];
        p[2] = s[0];
        p[3] = s[3];
      } else {
        const COLORREF c = image.GetPixel(x, y);
        p[0] = GetRValue(c);
        p[1] = GetGValue(c);
        p[2] = GetBValue(c);
        p[3] = 0xFF;
      }
    }
  return S_OK;
}

HRESULT readTextureFile(const CString& path, Pixels& out, std::string* error) {
  CString lower = path;
  lower.MakeLower();
  // The name alone decides: a PNG called x.dds goes to parseDds and is refused there, while X.DDS
  // is accepted as DDS.
  if (lower.Right(4) != CString(".dds")) return readPicture(path, out, error);
  out = Pixels{};
  std::ifstream in(path.toUtf8(), std::ios::binary);
  if (!in) return refuse(E_FAIL, kNoPicture, error);
  // The extra parentheses keep this from being parsed as a function declaration. An empty file
  // gives size 0, which parseDds refuses.
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parseDds(data.data(), data.size(), out, error);
}

HRESULT createTexture(ID3D11Device* device, const Pixels& pixels, ID3D11Texture2D** texture,
                      ID3D11ShaderResourceView** view) {
  if (texture) *texture = nullptr;
  if (view) *view = nullptr;
  if (!device) return E_POINTER;
  const D3D11_TEXTURE2D_DESC desc = d3dtexture::desc2d(pixels.width, pixels.height, pixels.format, D3D11_USAGE_DEFAULT,
                                                        D3D11_BIND_SHADER_RESOURCE, UINT(pixels.levels.size()));
  // MipLevels 0 would ask the device for a whole chain: pixels without levels make nothing.
  if (pixels.levels.empty()) return E_INVALIDARG;
  std::vector<D3D11_SUBRESOURCE_DATA> initial;
  for (const Pixels::Level& level : pixels.levels) {
    // Each level must lie inside the bytes, because Direct3D reads through the bare pointer and
    // cannot check it.
    if (level.offset + level.size > pixels.bytes.size()) return E_INVALIDARG;
    initial.push_back({pixels.bytes.data() + level.offset, level.rowPitch, 0});
  }
  ComPtr<ID3D11Texture2D> t;
  HRESULT hr = device->CreateTexture2D(&desc, initial.data(), t.GetAddressOf());
  if (FAILED(hr)) return hr;
  // The view is made before the texture is handed over. If it fails, the local ComPtr releases the
  // texture and the caller's pointer stays null.
  if (view) {
    hr = device->CreateShaderResourceView(t.Get(), nullptr, view);
    if (FAILED(hr)) return hr;
  }
  if (texture) *texture = t.Detach();
  return S_OK;
}

HRESULT createTextureFromFile(ID3D11Device* device, const CString& path, ID3D11Texture2D** texture,
                              ID3D11ShaderResourceView** view, std::string* error) {
  // Cleared here as well, since a failed read returns before createTexture could do it.
  if (texture) *texture = nullptr;
  if (view) *view = nullptr;
  Pixels pixels;
  const HRESULT hr = readTextureFile(path, pixels, error);
  if (FAILED(hr)) return hr;
  return createTexture(device, pixels, texture, view);
}

}  // namespace mtexturefile

void CMTextureEffectFactory::CreateTexture(const CString& name, ID3D11DeviceContext*,
                                           ID3D11ShaderResourceView** view) {
  CString file = name;
  // With the folder "." the name Textures\earth.dds becomes ./Textures/earth.dds.
  file.Replace(u'\\', u'/');
  CString path = m_folder;
  if (!path.IsEmpty() && path.Right(1) != CString("/")) path += CString("/");
  path += file;
  ComPtr<ID3D11ShaderResourceView> made;
  std::string error;
  // No texture pointer is asked for: the view holds its own reference to the texture and keeps it
  // alive.
  const HRESULT hr = mtexturefile::createTextureFromFile(m_device, path, nullptr, made.GetAddressOf(), &error);
  // The text is empty when the file was read but the device failed, hence the substitute.
  if (FAILED(hr))
    throw std::runtime_error("CreateTexture: " + path.toUtf8() + ": " + (error.empty() ? "device refused" : error));
  if (view) {
    // An old view is released only after the new one exists, so a throw leaves it untouched. The
    // caller's pointer must therefore be null or valid on entry.
    if (*view) (*view)->Release();
    *view = made.Detach();
  }
}
