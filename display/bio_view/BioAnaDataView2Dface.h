// CBioAnaDataView2Dface to CBioAnaDataView2Dfaceqv: a self-contained picture object. It owns one
// bio-image, the renderer that draws it, a picture loader, the colour and geometry processors
// and the bitmap converter; it is filled from a screen capture, a CImage or a picture file,
// drawn into a device context and stored in its owner's archive ("BIOANADATA2STIMIMAGEFACE").
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"

class CArchive;
class CBioAnaDataqv;
class CBioAnaDataRnd2Dqv;
class CMsImageLoadqv;
class CBioAnaDataProcessqv;
class CBioAnaDataBmPrcoessqv;
class CBitmap2AnaDataPrcsqv;
class CImage;
class CDC;
class CWnd;

class CBioAnaDataView2Dface {
 public:
  CBioAnaDataView2Dface() = default;
  // Copies own their members: the bio-image and the renderer's settings are duplicated, the
  // stateless helpers are made afresh, so that two facades never free the same object.
  CBioAnaDataView2Dface(const CBioAnaDataView2Dface& other);
  CBioAnaDataView2Dface& operator=(const CBioAnaDataView2Dface& other);
  ~CBioAnaDataView2Dface();

  // Creates each member that is still null (bio-image, renderer, loader, colour processor,
  // geometry processor, converter); 0 as soon as one cannot be made (those made stay), else 1.
  int checkInitClass();
  // Deletes every member and sets it to null; 1.
  int cleanClass();

  CBioAnaDataqv* bioImage = nullptr;                 // owned
  CMsImageLoadqv* loader = nullptr;                  // owned
  CBioAnaDataProcessqv* geometryProcessor = nullptr;  // owned
  CBioAnaDataBmPrcoessqv* colourProcessor = nullptr;  // owned
  CBitmap2AnaDataPrcsqv* converter = nullptr;        // owned
  CBioAnaDataRnd2Dqv* renderer = nullptr;            // owned
  INT32 fitQuality = 0;  // the high-quality switch the fitted drawings pass; never changed here

 protected:
  // Both processors pointed at the bio-image and the renderer.
  void pointProcessors();
};

class CBioAnaDataView2Dface01Prcs : public CBioAnaDataView2Dface {
 public:
  // A bitmap file image in a global memory block (a screen capture) becomes the bio-image;
  // the converter's result, 0 when the members cannot be made.
  int setClipHdl2bioAnadata(void*& block);
  // Copy a picture into the bio-image (X = width, Y = height, Z = 1, the top row at row Y-1);
  // 0 for a null or empty picture ("Image size error!") or no memory, the bio-image then as it
  // was. The safe way reads pixel by pixel; the other reads a section's bits directly.
  int setCImage2BioAnaDataSafe(CImage* image);
  int setCImage2BioAnaData(CImage* image);
  // Points both processors at the bio-image and the renderer; always 0.
  int processImage(CWnd* unused);
  // A non-null image replaces the bio-image (the facade owns it from now on and frees the one
  // it held); the colour scramble of the box runs on it; its result.
  int scrambleImage(int x0, int y0, int x1, int y1, CBioAnaDataqv* image, int stepX, int stepY, int rangeX,
                    int rangeY);
  // The "Image Scramble" dialog on the bio-image; its result.
  int scrambleImageP();
  // X*Y 16-bit words (int)(R wR + G wG + B wB) of the bio-image's plane in its own order
  // (x*Y + y); the caller frees them with delete[]. Null without a picture or memory ("Has
  // enough memory?"). For a volume the current Z plane is used.
  unsigned short* getDicom4bmp(float wR, float wG, float wB, float unused);
  unsigned short* getDicom4bmpP();

 private:
  int copyImage(CImage* image, bool direct);
};

// The drawings return 0 without bio-image or renderer, else the renderer's result.
class CBioAnaDataView2Dface08Show : public CBioAnaDataView2Dface01Prcs {
 public:
  int getWidth() const;
  int getHeight() const;
  int draw2XYWH(CDC* dc, int x, int y, int w, int h);
  int drawMoveXY(CDC* dc, int x, int y);
  // Fitted and centred in the w x h area; the drawn origin and size are written back.
  int drawFitCnt(CDC* dc, int& x, int& y, int& w, int& h);
  int drawExactImag(CDC* dc);
  // Fitted and centred in an area of the rectangle's size at the device origin.
  int drawFitCntRect(CDC* dc, CRect r);
  int setDrawHighQuality(bool on);
  int getDrawHighQuality() const;

 private:
  bool readyToDraw();
};

class CBioAnaDataView2Dface09File : public CBioAnaDataView2Dface08Show {
 public:
  static constexpr const char* kTag = "BIOANADATA2STIMIMAGEFACE";
  static constexpr INT32 kVersion = 20140829;

  // The picture file through the loader's fast way; 1 when it gave an image, else 0.
  int loadImage(CString path);
  // Storing: tag, version, the bio-image flag and its archive, the renderer flag and its
  // archive; 1. Loading reads into new members and takes them over only when the whole record
  // was read, so a refused or damaged archive leaves the facade as it was; 1 on success.
  int serialize(CArchive& ar);
};

class CBioAnaDataView2Dfaceqv : public CBioAnaDataView2Dface09File {
 public:
  CBioAnaDataView2Dfaceqv() = default;
};
