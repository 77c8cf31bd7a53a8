// The waveform view of a sound object: drawing into a device context, the mapping between
// view pixels and sample blocks, scrolling, zooming, selecting and the display settings. The
// view state lives in the sound's CSoundBank2Show layer; these operations work on it. Positions
// are pixels of the view's client area, sample positions block indices. Scroll positions are
// pixels of the whole sound: block b lies at b x zoom X.
#pragma once

#include "afx/Geometry.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

class CDC;

// Remembers the rectangle, then draws the label column, the waveforms and the selection; 1.
int drawSndData(CSoundBank2Show& sound, CDC* dc, CRect rect);
// The view settings of a new sound object and its two pens (solid, width 1); 1.
int initDrawParameters(CSoundBank2Show& sound);
// Runs the display settings dialog; 1 when it was closed with OK (the settings taken), else 0.
int setupDraw(CSoundBank2Show& sound);

// Zooming in doubles the factor, zooming out halves it; 1.
int zoomX(CSoundBank2Show& sound, bool in);
int zoomY(CSoundBank2Show& sound, bool in);
float getZoomX(const CSoundBank2Show& sound);
int setBaseYleft(CSoundBank2Show& sound, int y);
int setBaseYright(CSoundBank2Show& sound, int y);
int setDrawXaxis(CSoundBank2Show& sound, int baseLineX, int zoomX);
int setDrawYaxis(CSoundBank2Show& sound, int baseLineYleft, int baseLineYright, int zoomY);

// The x of a block: base line X up to the first shown block, the right edge of the last draw
// rectangle from the number of blocks on.
int getX(const CSoundBank2Show& sound, int block);
// With a negative block the channel's base line Y; otherwise that channel's sample of the
// block times zoom Y (8-bit samples about 128), the base line Y for an empty sound or a block
// past its end, -1 for a sound of more than two channels.
int getYleft(const CSoundBank2Show& sound, int block);
int getYright(const CSoundBank2Show& sound, int block);

// 1 when x falls on a selected block (never with an empty selection).
int isInSelection(const CSoundBank2Show& sound, int x);
// Selects the blocks under x1 and x2; the selected length.
int setSelectBlock4ShowX(CSoundBank2Show& sound, int x1, int x2);
// Shifts the selection by dx pixels, kept inside the sound; the selected length.
int moveSelection4ShowX(CSoundBank2Show& sound, int dx);

// Scrolls one line (one page) left for a negative direction, right for a positive one; the
// step in blocks (direction 0 only returns it).
int moveLine4Show(CSoundBank2Show& sound, int direction);
int movePage4Show(CSoundBank2Show& sound, int direction);
// The first shown block from a scroll position (0: the start, -1: the last block); 1.
int setSndBlockID4ShowBegin(CSoundBank2Show& sound, int position);
// Width of the whole sound in pixels.
int getSndBlockSize4Show(const CSoundBank2Show& sound);
// Scroll positions of the first shown block and of the selection begin.
int getSndBlockID4ShowBegin(const CSoundBank2Show& sound);
int getSndBlockID4ShowSelectB(const CSoundBank2Show& sound);
// Width of the waveform area of the last draw rectangle.
int getShowSizeX(const CSoundBank2Show& sound);
