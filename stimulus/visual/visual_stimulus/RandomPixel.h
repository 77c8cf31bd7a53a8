// CStimParaqvVisualqvRdmPixel ... qv: the random-pixel kind of the visual item: a rectangle of
// colour or grey pixel noise, nine frames prepared for the Fast path or a new one drawn at each
// stimulus, and its "STIMPARMRANDOMPIXEL" archive.
#pragma once

#include "stimulus/visual/visual_stimulus/StimParaVisual.h"

#include <cstdint>

class CDC;
class CD3DSurfaceStimqv;

class CStimParaqvVisualqvRdmPixel : public CStimParaqvVisualqv {
  DECLARE_DYNAMIC(CStimParaqvVisualqvRdmPixel)

 public:
  static constexpr int kMaxFrames = 9;

  CStimParaqvVisualqvRdmPixel();  // a 400 x 400 area centred on the screen, all channels

  // Noise over the area, clipped to what the context shows, put in as one image: every channel
  // that is on (or the grey level) takes the full range 0 ... 255. 1.
  int drawColorNoise(CDC* dc);
  int drawGreyNoise(CDC* dc);
  // The rectangle the noise covers on that context (empty when none is drawn), stated to the
  // surface when its context is given back so that only it is uploaded.
  RECT noiseRect(CDC* dc) const;
  // Seeds the item's generator (the C runtime's sequence) once.
  void seedNoise(unsigned int seed);

  int m_nLeft;
  int m_nTop;
  bool m_bCenter = true;
  bool m_bFullScreen = false;
  int m_bGrey = 0;
  int m_bGreen = 1;
  int m_bBlue = 1;
  int m_bRed = 1;
  int m_nAreaHeight = 400;
  int m_nAreaWidth = 400;
  int m_nFrameIndex = 0;
  int m_nFrameCount = 0;
  CD3DSurfaceStimqv* m_pFrames[kMaxFrames] = {};  // owned by the presenter

 protected:
  int drawNoise(CDC* dc, bool grey);
  int nextRand();
  uint32_t m_nRandState = 0;
  bool m_bSeeded = false;
};

class CStimParaqvVisualqvRdmPixel09File : public CStimParaqvVisualqvRdmPixel {
  DECLARE_DYNAMIC(CStimParaqvVisualqvRdmPixel09File)

 public:
  static constexpr const char* kTag = "STIMPARMRANDOMPIXEL";
  static constexpr int kVersion20060428 = 20060428;

  // 1; 0 for a foreign or damaged record, which leaves the item unchanged.
  int serialize(CArchive& ar) override;
};

class CStimParaqvVisualqvRdmPixelqv : public CStimParaqvVisualqvRdmPixel09File {
  DECLARE_DYNAMIC(CStimParaqvVisualqvRdmPixelqv)

 public:
  ~CStimParaqvVisualqvRdmPixelqv() override;

  // Mode 2 prepares up to nine noise frames (the last context's result; 0 for none); 1 and 3
  // prepare nothing (1); other modes 0.
  int stimPreparation(int mode) override;
  // Mode 2 shows the prepared frames in turn; 1 and 3 draw new noise on the back buffer;
  // other modes 0.
  int sendStim(DWORD& onset) override;
  int stimClean() override;

 private:
  int sendStim_Fast(DWORD& onset);
  int sendStim_Safe(DWORD& onset);
};
