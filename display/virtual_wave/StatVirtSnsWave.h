// CStatVirtSnsWave, CStatVirtSnsWave02Prcs and CStatVirtSnsWaveqv: the control of the wave
// viewer in which the virtual wave drawer paints. It keeps the cached image of the main pass and
// the composed image shown on screen, so that a change of the selection or of the current channel
// redraws only the selection pass over a copy of the cached image; a layer adds the transfer of
// the shown virtual waves into a new dataset of the document.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"

class CArrayMEDataSetqv;
class CBitmap;
class CCoordinateProcessqv;
class CDC;
class CDocument;
class CDrawVirtSnsWaveqv;
class CFaceVirtChnlWaveqv;
class CMDTrialqv;
class CMEGDataqv;
class CPtrArray;

// The message a paint sends to ownerDialog (the application range start plus 90).
inline constexpr UINT kVirtSnsWavePainted = 0x8000 + 90;

class CStatVirtSnsWave : public CStatic {
  DECLARE_DYNAMIC(CStatVirtSnsWave)
 public:
  CStatVirtSnsWave() = default;
  CStatVirtSnsWave(const CStatVirtSnsWave&) = delete;
  CStatVirtSnsWave& operator=(const CStatVirtSnsWave&) = delete;
  // Releases both images and deletes coordinateProcess.
  ~CStatVirtSnsWave() override;

  // Refreshes the drawer's binding and copies its four pointers; 1 when a wave set is bound,
  // 0 without one or without a drawer.
  int updateDataPointers();
  // 0 without a wave set or without virtual sensors in it; else the set's redraw flag is set and
  // the client area is invalidated without erasing; 1.
  int redrawAll();
  // The next paint renders again (the selection pass over the cached main image); 1.
  int redrawSelection();
  // Deletes both images with their memory DCs; the next paint makes them again. 1.
  int releaseBuffers();
  // Renders into the screen image, made for `client` compatible with `target` when missing:
  // one pass with optimisedDrawing 0; else the main pass into the main image when the wave set
  // asks for it, then its copy and the selection pass into the screen image. 0 without a drawer
  // or wave set, or when the images cannot be made.
  int render(CDC* target, const CRect& client);

  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* dataSet = nullptr;
  CMDTrialqv* trial = nullptr;
  CFaceVirtChnlWaveqv* waveSet = nullptr;
  CCoordinateProcessqv* coordinateProcess = nullptr;  // owned
  CDrawVirtSnsWaveqv* drawer = nullptr;               // owned by the display facade
  CBitmap* screenBitmap = nullptr;
  CDC* screenDC = nullptr;
  CBitmap* mainBitmap = nullptr;
  CDC* mainDC = nullptr;
  INT32 redrawRequested = 0;
  CRect bufferRect;
  INT32 toolMode = 0;          // 0 select, 2 move in time, 3 move the baseline, 11 measure
  INT32 optimisedDrawing = 1;  // 1: main and selection passes; 0: one pass
  CWnd* ownerDialog = nullptr;
  INT32 transferKind = 0;  // 0 SEEG, 1 iEEG, 2 EEG
  CDocument* (*getDocument)() = nullptr;
  int (*addDataSets)(CPtrArray*, CDocument*) = nullptr;
};

class CStatVirtSnsWave02Prcs : public CStatVirtSnsWave {
  DECLARE_DYNAMIC(CStatVirtSnsWave02Prcs)
 public:
  CStatVirtSnsWave02Prcs() = default;
  ~CStatVirtSnsWave02Prcs() override = default;

  // Makes a new dataset of the document with one trial "Virtual2EEG" whose channels hold the
  // waves of the bound set (kind transferKind) and hands it to addDataSets. 1 when the document
  // took it. 0 without a dataset, wave set, callback, document or trial made; 0 with a message
  // when the source dataset is busy, the trial cannot be saved or the document refuses the
  // dataset; nothing made is left behind then.
  int transferVirtSns2Dataset();
  // What the last transfer reported (also the window's text).
  CString transferStatus;
};

class CStatVirtSnsWaveqv : public CStatVirtSnsWave02Prcs {
  DECLARE_DYNAMIC(CStatVirtSnsWaveqv)
 public:
  CStatVirtSnsWaveqv() = default;
  ~CStatVirtSnsWaveqv() override = default;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
