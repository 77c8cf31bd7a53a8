// CImagePixelOpen / CImagePixelOpenqv: direct access to the pixels of a picture section
// (CImage) and the copy of a whole picture into a prepared bio-image.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"

#include <memory>

class CImage;
class CBioAnaDataqv;

class CImagePixelOpen {
 public:
  CImagePixelOpen() = default;
  // Sets nothing: init must run before any pixel access.
  explicit CImagePixelOpen(CImage* image);
  virtual ~CImagePixelOpen() = default;
  // Copies share the colour table, which is freed with the last of them.
  CImagePixelOpen(const CImagePixelOpen&) = default;
  CImagePixelOpen& operator=(const CImagePixelOpen&) = default;

  // Reads the picture's size, depth, row pitch, colour table and bits; 0 for a null picture
  // or one that is not a section of 1, 4, 8, 16, 24 or 32 bits.
  int init(CImage* image);
  // The pixel at column x, row y from the top, as 0x00BBGGRR; 16-bit 5-bit fields widened to
  // 0..255. 0 outside the picture or before init.
  unsigned long GetPixel(int x, int y) const;
  // Writes a pixel (nearest table colour for 1, 4 and 8 bits, each channel's nearest 5-bit
  // value for 16); nothing outside the picture. Returns 1.
  int SetPixel(int x, int y, unsigned long colour);
  int PositionOK(int x, int y) const;

  int getWidth() const { return m_nWidth; }
  int getHeight() const { return m_nHeight; }
  int getBits() const { return m_nBits; }
  int getPitch() const { return m_nPitch; }
  const RGBQUAD* getColorTable() const { return m_pColorTable.get(); }

 protected:
  CImage* m_pImage = nullptr;
  INT32 m_nWidth = 0;
  INT32 m_nHeight = 0;
  INT32 m_nBits = 0;
  INT32 m_nPitch = 0;  // negative for a bottom-up section
  std::shared_ptr<RGBQUAD[]> m_pColorTable;
  BYTE* m_pBits = nullptr;  // the top row
};

class CImagePixelOpenqv : public CImagePixelOpen {
 public:
  CImagePixelOpenqv() = default;
  explicit CImagePixelOpenqv(CImage* image) : CImagePixelOpen(image) {}

  // Copies the picture into the bio-image's words, its top row at row Y-1. The bio-image must
  // hold X = width, Y = height, Z = 1 words; 0 (nothing written) otherwise or when init fails.
  int setCimage2BioAna(CImage* image, CBioAnaDataqv* bio);
};
