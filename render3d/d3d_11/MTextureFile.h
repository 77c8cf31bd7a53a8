// Texture loading from files, the engine's stand-in for the picture and DDS loaders of its
// effect kit: pictures through CImage (BMP, PNG, JPEG, GIF) become R8G8B8A8_UNORM textures;
// DDS files are read here (Qt has no DDS plugin) with their mip chains: R8G8B8A8 or B8G8R8A8
// pixels (by masks or through the DX10 header), and the block-compressed formats by FourCC
// (DXT1, DXT3, DXT5, ATI1/BC4U, ATI2/BC5U) or through the DX10 header (BC1-BC7). Other formats,
// cube maps, arrays and volumes are refused.
#pragma once

#include "afx/String.h"
#include "d3d11gl/D3D11.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mtexturefile {

// Pixels of a picture or the levels of a DDS texture in `format`, largest level first, one after
// another in `bytes`. A level's rows (of 4 x 4 blocks for a block-compressed format) come top
// first and without padding.
struct Pixels {
  struct Level {
    size_t offset = 0;  // into bytes
    UINT rowPitch = 0;
    size_t size = 0;
  };
  UINT width = 0;
  UINT height = 0;
  DXGI_FORMAT format = DXGI_FORMAT_UNKNOWN;
  std::vector<Level> levels;
  std::vector<uint8_t> bytes;
};

// HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED), the loaders' answer for a format they cannot take.
inline constexpr HRESULT kNotSupported = static_cast<HRESULT>(0x80070032u);

// Texts of the refusals (kept in `error`).
inline constexpr const char kNotDds[] = "Not a DDS file.";
inline constexpr const char kTruncated[] = "The DDS file is truncated.";
inline constexpr const char kUnsupportedFormat[] = "The DDS pixel format is not supported by the device.";
inline constexpr const char kUnsupportedLayout[] = "Only single 2D DDS textures are supported.";
inline constexpr const char kNoPicture[] = "The picture file cannot be read.";

// Parses a DDS file in memory. S_OK; E_FAIL for a wrong magic or header size, a truncated file
// (any of its levels short) or a bad size or mip count; kNotSupported for a format or layout
// refused (see above). `error` gets the text of the refusal.
HRESULT parseDds(const uint8_t* data, size_t size, Pixels& out, std::string* error = nullptr);
// Reads a picture file; E_FAIL when it cannot be read or decoded.
HRESULT readPicture(const CString& path, Pixels& out, std::string* error = nullptr);
// Reads a file: DDS when its name ends in ".dds" (any case), else a picture.
HRESULT readTextureFile(const CString& path, Pixels& out, std::string* error = nullptr);

// A DEFAULT shader-resource texture of the pixels, all their levels, and a view of it (either
// out may be null).
HRESULT createTexture(ID3D11Device* device, const Pixels& pixels, ID3D11Texture2D** texture,
                      ID3D11ShaderResourceView** view);
// readTextureFile, then createTexture.
HRESULT createTextureFromFile(ID3D11Device* device, const CString& path, ID3D11Texture2D** texture,
                              ID3D11ShaderResourceView** view, std::string* error = nullptr);

}  // namespace mtexturefile

// The effect factory's texture part: textures by name from one folder. Names may use '\' as
// separator. A texture that cannot be loaded throws std::runtime_error with the reason.
class CMTextureEffectFactory {
 public:
  explicit CMTextureEffectFactory(ID3D11Device* device) : m_device(device) {}
  void SetDirectory(const CString& folder) { m_folder = folder; }
  const CString& directory() const { return m_folder; }
  // The view replaces *view (null allowed: then only the check is made).
  void CreateTexture(const CString& name, ID3D11DeviceContext* context, ID3D11ShaderResourceView** view);

 private:
  ID3D11Device* m_device;
  CString m_folder;
};
