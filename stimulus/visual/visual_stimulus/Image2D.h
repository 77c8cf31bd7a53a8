// CStimParaqvVisualqvImage2D ... qv: the 2D image kind of the visual item. One picture, held
// by a stimulus image processor, placed at a chosen size and position over the stimulus
// background and under the fixation point, presented on the Fast or the Safe path, and its
// "STIMPARMIMAGE" archive.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "stimulus/visual/visual_stimulus/StimParaVisual.h"

#include <memory>

class CArchive;
class CBioAnaData2StimImagFaceqv;
class CD3DSurfaceStimqv;
class CDC;
class CWnd;

class CStimParaqvVisualqvImage2D : public CStimParaqvVisualqv {
  DECLARE_DYNAMIC(CStimParaqvVisualqvImage2D)

 public:
  enum SizeMode : int { kImageSize = 0, kScreenSize = 1, kSetSize = 2 };
  enum LocusMode : int { kFitCenter = 0, kSetLocus = 1 };

  CStimParaqvVisualqvImage2D();
  CStimParaqvVisualqvImage2D(const CStimParaqvVisualqvImage2D&) = delete;
  CStimParaqvVisualqvImage2D& operator=(const CStimParaqvVisualqvImage2D&) = delete;
  ~CStimParaqvVisualqvImage2D() override;

  // A picture file chosen in the file dialog. The picture held is replaced only once the new
  // one has loaded: a "No", a cancelled dialog or an unreadable file keep it; 1 when loaded.
  int loadStimImage();
  // The picture file at the path (.bmp, .jpg, .jpeg, .tif, .tiff, .png in any case), replacing
  // the one held only when it loads; 1 when loaded, 0 for another extension or a failure.
  int readImagePathWizard(CString& path);
  // A region of the screen chosen in the screen capturer becomes the picture; its result.
  int showScreenCapturer();
  int cleanImage();
  CBioAnaData2StimImagFaceqv* getImageqvx() const { return m_pImageqvx.get(); }
  int processImage(CWnd* preview);
  int scrambleImage(CWnd* preview);
  int setImageBPP(int bpp);
  int getNumBits() const;
  int getScreenSize();
  // The picture shrunk to fit w x h (never enlarged) and centred; 1.
  int drawImageFit(CDC* dc, int width, int height);
  // The picture at its own size centred in the rectangle; 1.
  int drawImageCenter(CDC* dc, CRect rect);

  // Modes 1 and 3 draw at send time (1); mode 2 prepares the frame on a surface; else 0.
  int stimPreparation(int mode) override;
  // Send mode 1 or 3: the Safe path; 2: the Fast path; any other: 0.
  int sendStim(DWORD& onset) override;
  int stimClean() override;
  int sendStim_Fast(DWORD& onset);
  int sendStim_Safe(DWORD& onset);
  // The picture at its own size, centred, for the stimulus time or until the start key; no
  // trigger, no log. 0 without presenter or picture, or when the run is stopped.
  int showVisualNote();

  CD3DSurfaceStimqv* m_pSurface = nullptr;  // belongs to the presenter
  std::unique_ptr<CBioAnaData2StimImagFaceqv> m_pImageqvx;
  int m_nSizeMode = kImageSize;
  int m_nScreenWidth = 0, m_nScreenHeight = 0;
  int m_nWndWidth = 0, m_nWndHeight = 0;
  int m_nSetWidth = 0, m_nSetHeight = 0;
  int m_nLocusMode = kFitCenter;
  int m_nScreenLocusX = 0, m_nScreenLocusY = 0;
  int m_nWndLocusX = 0, m_nWndLocusY = 0;
  int m_nSetLocusX = 0, m_nSetLocusY = 0;
  int m_nLocusX = 0, m_nLocusY = 0;
  int m_nPresentWidth = 0, m_nPresentHeight = 0;
  int m_nSurfaceWidth = 0, m_nSurfaceHeight = 0;
  int m_bConstrainProportion = 0;

  // The filter last chosen in the picture file dialog, offered again at the next opening.
  static int s_nFileFilterIndex;

 protected:
  // The presented size and top-left corner on an area of sw x sh for the size and locus modes;
  // 0 after "Presentation image size error!?" or "Presentation location error!?".
  int presentGeometry(int sw, int sh, int& pw, int& ph, int& x, int& y) const;
  // The background, the picture at the locus and the fixation point on an area of sw x sh.
  void drawFrame(CDC* dc, int sw, int sh, int pw, int ph);
  // The picture file into a new processor: the processor, or null when it cannot be read.
  std::unique_ptr<CBioAnaData2StimImagFaceqv> loadNewImage(const CString& path) const;
  // Asks before a held picture is replaced; true to go on.
  bool confirmReplace() const;
  void releaseSurface();
  // The Fast path's frame on a new surface of the presenter; 1, or 0 on a failure.
  int initSurface();
};

class CStimParaqvVisualqvImage2D02OffScrn : public CStimParaqvVisualqvImage2D {
  DECLARE_DYNAMIC(CStimParaqvVisualqvImage2D02OffScrn)

 public:
  int getImageWidth() const;
  int getImageHeight() const;
  // The Fast path's frame on a new surface of the presenter; 1, or 0 on a failure.
  int initD3DOffScreenSurface4Image();
};

class CStimParaqvVisualqvImage2D09File : public CStimParaqvVisualqvImage2D02OffScrn {
  DECLARE_DYNAMIC(CStimParaqvVisualqvImage2D09File)

 public:
  static constexpr const char* kTag = "STIMPARMIMAGE";
  static constexpr int kVersion20140908 = 20140908;
  static constexpr int kVersion20030309 = 20030309;

  // Stores version 20140908; loads 20030309 and 20140908. A foreign or damaged record gives 0
  // and leaves the item as it was.
  int serialize(CArchive& ar) override;

 private:
  int loadBody(CArchive& ar, int version);
};

class CStimParaqvVisualqvImage2Dqv : public CStimParaqvVisualqvImage2D09File {
  DECLARE_DYNAMIC(CStimParaqvVisualqvImage2Dqv)

 public:
  CStimParaqvVisualqvImage2Dqv() = default;
};
