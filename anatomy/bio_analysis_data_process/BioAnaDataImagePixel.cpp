// Pixels of a picture section read and written in place, and a picture copied into a bio-image.
#include "anatomy/bio_analysis_data_process/BioAnaDataImagePixel.h"

#include "afxui/Image.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataBm2Ad.h"

#include <new>

// Reads and writes single pixels of a picture section straight in its memory, and copies a whole
// picture into a bio-image. init checks the picture and records its geometry, colour table and top
// row; GetPixel and SetPixel then work from those fields. The picture is not owned and has to
// outlive the access. setCimage2BioAna runs init itself and fetches every pixel through GetPixel.
CImagePixelOpen::CImagePixelOpen(CImage*) {}

int CImagePixelOpen::init(CImage* image) {
  if (!image || !image->IsDIBSection() || !image->GetBits()) return 0;
  const int bits = image->GetBPP();
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  const int width = image->GetWidth(), height = image->GetHeight();
  const INT64 pitch = CBitmap2AnaDataPrcs::WidthBytes(bits, width);
  // The stored pitch must equal the computed row length in size, whatever its sign, because the
  // pixel arithmetic relies on it.
  if (width <= 0 || height <= 0 || pitch != (image->GetPitch() < 0 ? -image->GetPitch() : image->GetPitch())) return 0;
  std::shared_ptr<RGBQUAD[]> table;
  if (bits <= 8) {
    const int entries = 1 << bits;
    RGBQUAD* t = new (std::nothrow) RGBQUAD[static_cast<size_t>(entries)];
    if (!t) return 0;
    table.reset(t);
    image->GetColorTable(0, static_cast<UINT>(entries), t);
  }
  // The fields are set only after every check has passed, so a failed init leaves the previous
  // state in place.
  m_pImage = image;
  m_nWidth = width;
  m_nHeight = height;
  m_nBits = bits;
  m_nPitch = static_cast<INT32>(image->GetPitch() < 0 ? -pitch : pitch);
  m_pColorTable = std::move(table);
  m_pBits = static_cast<BYTE*>(image->GetBits());
  return 1;
}

int CImagePixelOpen::PositionOK(int x, int y) const { return x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight; }

unsigned long CImagePixelOpen::GetPixel(int x, int y) const {
  if (!m_pBits || !PositionOK(x, y)) return 0;
  // A negative pitch walks backwards from the top row: with a pitch of -16, row 2 starts 32 bytes
  // before m_pBits.
  const BYTE* row = m_pBits + static_cast<std::ptrdiff_t>(y) * m_nPitch;
  auto entry = [this](int index) {
    const RGBQUAD& q = m_pColorTable[static_cast<size_t>(index)];
    return static_cast<unsigned long>(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
  };
  switch (m_nBits) {
    // The leftmost pixel sits in the highest bit, so x = 10 is bit 5 of byte 1.
    case 1: return entry((row[x / 8] >> (7 - x % 8)) & 1);
    case 4: return entry(x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
    case 8: return entry(row[x]);
    case 16: {
      // Low byte first, with red in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; the top bit
      // is ignored.
      const unsigned w = row[2 * x] | (row[2 * x + 1] << 8);
      return RGB(widenField((w >> 10) & 31, 5), widenField((w >> 5) & 31, 5), widenField(w & 31, 5));
    }
    case 24: return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
  }
}

int CImagePixelOpen::SetPixel(int x, int y, unsigned long colour) {
  if (!m_pBits || !PositionOK(x, y)) return 1;
  BYTE* row = m_pBits + static_cast<std::ptrdiff_t>(y) * m_nPitch;
  const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  switch (m_nBits) {
    // Indexed depths go through the picture itself, which picks the table entry, so m_pImage is
    // needed here.
    case 1: case 4: case 8: m_pImage->SetPixel(x, y, RGB(r, g, b)); break;
    case 16: {
      // The nearest 5-bit value of each channel, so that GetPixel gives back what it gave.
      auto five = [](int v) { return (v * 31 + 127) / 255; };
      // Field 16 reads as 131, and (131 * 31 + 127) / 255 gives 16 again.
      const unsigned w = (five(r) << 10) | (five(g) << 5) | five(b);
      row[2 * x] = static_cast<BYTE>(w & 0xFF);
      row[2 * x + 1] = static_cast<BYTE>(w >> 8);
      break;
    }
    default: {
      // Bytes are stored blue, green, red; the fourth byte of a 32-bit pixel keeps its value.
      BYTE* q = row + x * (m_nBits / 8);
      q[0] = static_cast<BYTE>(b), q[1] = static_cast<BYTE>(g), q[2] = static_cast<BYTE>(r);
      break;
    }
  }
  return 1;
}

int CImagePixelOpenqv::setCimage2BioAna(CImage* image, CBioAnaDataqv* bio) {
  if (!bio || !init(image)) return 0;
  const INT64 X = m_nWidth, Y = m_nHeight;
  // The bio-image is never resized here, so its sizes must already match before any word is
  // written.
  if (!bio->get3DPtData() || bio->dimX != X || bio->dimY != Y || bio->dimZ != 1) return 0;
  UINT32* words = bio->get3DPtData();
  for (INT64 x = 0; x < X; ++x)
    for (INT64 y = 0; y < Y; ++y)
      words[x * Y + (Y - 1 - y)] = static_cast<UINT32>(GetPixel(static_cast<int>(x), static_cast<int>(y)));
  return 1;
}
