// CCheckBoard ... CCheckBoardqv: one pattern-reversal checkerboard: its settings, its GDI
// drawing in one of two phases with the field mask, its prepared off-screen surface, and its
// "CHECKBOARDPARM" archive.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"

class CArchive;
class CDC;
class CD3DSurfaceStimqv;
class CD3Dstimqv;
class CFixPointqv;

class CCheckBoard {
 public:
  CCheckBoard() = default;
  CCheckBoard(const CCheckBoard&) = default;
  CCheckBoard& operator=(const CCheckBoard&) = default;
  virtual ~CCheckBoard() = default;

  int resetMember();
  int setSideEqual(int on);
  int setFullBlock(int on);
  int setSizeCheckboard(int width, int height);
  int setDrawCircle(int on);
  // The settings only (flags, colours, block and board sizes), not area and surface.
  void copySettings(const CCheckBoard& other);

  int m_bSideEqual = 0;
  int m_bFullBlock = 0;
  int m_nField = 0;  // 0 full, 1 right half, 2 left half, 3-6 right up/down, left up/down quarter
  int m_bCircle = 0;
  COLORREF m_crForeground = 0x00FFFFFF;
  COLORREF m_crBackground = 0;
  int m_nBlockWidth = 60;
  int m_nBlockHeight = 60;
  int m_nBoardWidth = 600;
  int m_nBoardHeight = 600;
  RECT m_rcArea{0, 0, 0, 0};
  CD3DSurfaceStimqv* m_pSurface = nullptr;  // owned by the presenter
};

class CCheckBoard1Draw : public CCheckBoard {
 public:
  // The board (circle or rectangle) over the area in the phase, then the field mask; 1.
  int drawCheckBoard(CDC* dc, int phase);
  // Draws the board, the mask and the fixation point on a new off-screen surface. 0 when no
  // surface could be had, else the result of giving its context back.
  int initCheckBoardSurface(CD3Dstimqv* presenter, CFixPointqv* fix, int phase);
  CD3DSurfaceStimqv* getCheckBoardSurface() const { return m_pSurface; }
  // Draws the same on the back buffer; 0 when no context could be had. Presents nothing.
  int sendCheckBoardSafe(CD3Dstimqv* presenter, CFixPointqv* fix, int phase);
  int cleanCheckBoardSurface(CD3Dstimqv* presenter);

  int drawCheckBoardRect(CDC* dc, int phase);
  int drawCheckBoardCircle(CDC* dc, int phase);
  int drawField(CDC* dc);

 private:
  // Draws board, mask and fixation point.
  void drawFrame(CDC* dc, CFixPointqv* fix, int phase);
  // Fills the board's blocks of one phase with the colour, only where they meet w x h.
  void fillBlocks(CDC* dc, int phase, COLORREF colour, int w, int h);
  int visibleWidth(CDC* dc) const;
  int visibleHeight(CDC* dc) const;
};

class CCheckBoardqv : public CCheckBoard1Draw {
 public:
  static constexpr const char* kTag = "CHECKBOARDPARM";
  static constexpr int kVersion20030309 = 20030309;

  CCheckBoardqv() = default;
  CCheckBoardqv(const CCheckBoardqv&) = default;
  // Copies the settings only; area and surface stay.
  CCheckBoardqv& operator=(const CCheckBoardqv& other) {
    copySettings(other);
    return *this;
  }

  // 1; 0 for a foreign or damaged record, which leaves the board unchanged.
  int serialize(CArchive& ar);
  int serialize2003_03_09(CArchive& ar);
};
