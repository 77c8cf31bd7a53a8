// CSoundBankx: the in-memory PCM sound. One C-heap block of interleaved sample frames with its
// WAVEFORMATEX, a block selection, the waveform view settings, a recording buffer and the
// "SOUNDBANKX" archive. Each layer of the chain adds one concern.
#pragma once

#include "afx/Geometry.h"
#include "afx/Object.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afx/WaveFormat.h"

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

class CArchive;
class CPen;
class CDC;


// True for the formats the sound classes handle: PCM-like frames of 1 or 2 channels of 8 or 16
// bits whose block alignment is channels x bits / 8.
bool isSupportedSoundFormat(const WAVEFORMATEX& wfx);

// Sample buffer, format, selection and the sound data key.
class CSoundBank1 : public CObject {
 public:
  CSoundBank1();
  ~CSoundBank1() override;
  CSoundBank1(const CSoundBank1&) = delete;
  CSoundBank1& operator=(const CSoundBank1&) = delete;

  char* getDataPointer() const { return m_pData; }
  uint32_t getDataSize() const { return m_dataSize; }
  uint32_t getDataSizeBlocks() const;
  int hasAudioWaveData() const { return m_dataSize > 0 && m_pData ? 1 : 0; }
  WAVEFORMATEX getAudioWaveDataWfx() const { return m_wfx; }
  int setWaveFormatex(WAVEFORMATEX wfx);
  int isWaveFormatexSame(WAVEFORMATEX wfx) const;
  int getSelectedBlockLength() const { return m_selEnd - m_selBegin; }
  int checkSndData();
  // Replaces the samples: with copy the bytes are copied, otherwise the C-heap block is adopted.
  int setWaveData(char* bytes, uint32_t size, int copy);
  int appendData(const char* bytes, uint32_t size);
  int insertData(const char* bytes, uint32_t position, uint32_t size);
  int getBlockDataPointer(char** data, uint32_t* size, int whole);
  int getSndDataRange(int16_t* minValue, int16_t* maxValue) const;
  // Timeout in ms; INFINITE waits without limit. The key is recursive for its owner thread.
  int getSndDataKey(DWORD timeout);
  int setSoundDataKey();
  int _cleanData();

  int m_selBegin = 0;
  int m_selEnd = 0;

 protected:
  // Installs a buffer without freeing anything (the caller owns the old one).
  void installData(char* data, uint32_t size) { m_pData = data; m_dataSize = size; }
  // Bytes the C heap holds for the buffer.
  size_t allocatedSize() const;

  std::recursive_timed_mutex m_sndDataKey;
  std::atomic<std::thread::id> m_keyOwner{};
  int m_keyDepth = 0;
  char* m_pData = nullptr;
  uint32_t m_dataSize = 0;
  WAVEFORMATEX m_wfx{};
};

// View state of the waveform view.
class CSoundBank2Show : public CSoundBank1 {
 public:
  CSoundBank2Show();
  ~CSoundBank2Show() override;

  // The waveform view: drawing into a device context, the mapping between view pixels and
  // sample blocks, scrolling, zooming, selecting and the display settings. Positions are pixels
  // of the view's client area, sample positions block indices. Scroll positions are pixels of
  // the whole sound: block b lies at b x zoom X.
  // Remembers the rectangle, then draws the label column, the waveforms and the selection; 1.
  int drawSndData(CDC* dc, CRect rect);
  // The view settings of a new sound object and its two pens (solid, width 1); 1.
  int initDrawParameters();
  // Runs the display settings dialog; 1 when it was closed with OK (the settings taken), else 0.
  int setupDraw();

  // Zooming in doubles the factor, zooming out halves it; 1.
  int zoomX(bool in);
  int zoomY(bool in);
  float getZoomX() const;
  int setBaseYleft(int y);
  int setBaseYright(int y);
  int setDrawXaxis(int baseLineX, int zoomX);
  int setDrawYaxis(int baseLineYleft, int baseLineYright, int zoomY);

  // The x of a block: base line X up to the first shown block, the right edge of the last draw
  // rectangle from the number of blocks on.
  int getX(int block) const;
  // With a negative block the channel's base line Y; otherwise that channel's sample of the
  // block times zoom Y (8-bit samples about 128), the base line Y for an empty sound or a block
  // past its end, -1 for a sound of more than two channels.
  int getYleft(int block) const;
  int getYright(int block) const;

  // 1 when x falls on a selected block (never with an empty selection).
  int isInSelection(int x) const;
  // Selects the blocks under x1 and x2; the selected length.
  int setSelectBlock4ShowX(int x1, int x2);
  // Shifts the selection by dx pixels, kept inside the sound; the selected length.
  int moveSelection4ShowX(int dx);

  // Scrolls one line (one page) left for a negative direction, right for a positive one; the
  // step in blocks (direction 0 only returns it).
  int moveLine4Show(int direction);
  int movePage4Show(int direction);
  // The first shown block from a scroll position (0: the start, -1: the last block); 1.
  int setSndBlockID4ShowBegin(int position);
  // Width of the whole sound in pixels.
  int getSndBlockSize4Show() const;
  // Scroll positions of the first shown block and of the selection begin.
  int getSndBlockID4ShowBegin() const;
  int getSndBlockID4ShowSelectB() const;
  // Width of the waveform area of the last draw rectangle.
  int getShowSizeX() const;

  CPen* m_pPenLeft = nullptr;
  CPen* m_pPenRight = nullptr;
  int m_baseLineYL = 128;
  int m_baseLineYR = 256;
  int m_maxYL = 128;
  int m_maxYR = 256;
  COLORREF m_labelColor = 0x0000FF;
  RECT m_drawRect{0, 0, 0, 0};
  int m_baseLineX = 40;
  int m_maxX = 40;
  int m_firstShownBlock = 0;
  int m_autofitY = 1;
  float m_zoomY = 0.001f;
  float m_zoomX = 0.1f;
};

// Recording buffer.
class CSoundBank3Record : public CSoundBank2Show {
 public:
  ~CSoundBank3Record() override;
  int initRecordBuffer(uint32_t size, WAVEFORMATEX wfx, int unused);
  int insertNewRecordDataDSnd(const char* bytes, uint32_t size);
  int insertNewRecordDataW32(uint32_t size);
  int recordEndProcess();

 protected:
  int checkOldData();
  int initRecordDataBuffer(uint32_t size);
};

// Cut and crop of block ranges.
class CSoundBank6Edit : public CSoundBank3Record {
 public:
  ~CSoundBank6Edit() override;
  int cutSelectBlock(int begin, int end);
  int cropSelectBlock(int begin, int end);
  int getSelectBlock(int* begin, int* end) const;

 protected:
  void updateSndDataParameters();

 private:
  // -1 for an end takes the marked selection's; false, after the message, when the data is bad.
  bool editRange(int& begin, int& end);
  // The data's blocks with the range kept inside them; 0, after `noData`, without data.
  int clampToBlocks(int& begin, int& end, const char* noData);
};

// The "SOUNDBANKX" archive.
class CSoundBank9File : public CSoundBank6Edit {
 public:
  ~CSoundBank9File() override;
  int serialize(CArchive& ar);

 protected:
  int serialize2004_03_20(CArchive& ar);
  int serialize2006_02_2(CArchive& ar);

 private:
  int loadFields(CArchive& ar, bool floatZoom);
};

// A C-heap sample block that a sound may adopt (freed with free()); zeroed when asked. Large
// blocks ask for transparent huge pages: faulting a big block in 4 KiB pages costs more than
// filling it. Null when the memory is not there.
char* allocSoundBlock(size_t size, bool zeroed);

// The complete sound object.
class CSoundBankx : public CSoundBank9File {
 public:
  CSoundBankx();
  ~CSoundBankx() override;
  CSoundBankx& operator=(const CSoundBankx& other);

  int setNewSndData(char* bytes, uint32_t size, WAVEFORMATEX wfx);
  int setSndData2Pt(char* bytes, uint32_t size, WAVEFORMATEX wfx);
  int resetDSndRecord();
  int showDataInfo();
  // The text of the information dialog.
  CString dataInfoText() const;
};
