// The multi-frequency drawer: a list of frequency-data waves (one channel's data, or two
// channels' data combined), drawn over frequency with axes, scale bars, selection and line
// notes, and its drawing file.
#pragma once

#include "afx/Archive.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "display/multi_wave/MultiLineDrawing.h"

#include <vector>

class CArrayMEDataSetqv;
class CFreqDataChnlqv;
class CMDChannelqv;

// One wave of the list.
class CFreqShowData {
 public:
  CFreqShowData();
  CFreqShowData(const CFreqShowData&) = delete;
  CFreqShowData& operator=(const CFreqShowData&) = delete;
  ~CFreqShowData();

  // "FREQDATAONE" (versions 20210112 and 20170619 read alike). The record holds the channel,
  // the pen and the name, not the frequency data. Loading reads into a new entry and takes it
  // over only when whole.
  int serialize(CArchive& ar);
  // Reading after the tag was taken.
  int loadAfterTag(CArchive& ar);

  CMDChannelqv* channel = nullptr;
  CFreqDataChnlqv* freqData = nullptr;
  CPen pen;
  CString name = "Unknown";
};

class CDrawFreqMC : public multi_line_drawing::Frame {
 public:
  CDrawFreqMC();
  CDrawFreqMC(const CDrawFreqMC&) = delete;
  CDrawFreqMC& operator=(const CDrawFreqMC&) = delete;
  ~CDrawFreqMC();

  INT_PTR GetSize() const { return static_cast<INT_PTR>(entries.size()); }
  CFreqShowData* GetAt(INT_PTR i) const { return entries[static_cast<size_t>(i)]; }

  int cleanFreqShowData();
  CFreqShowData* getLeadShowData();
  int deleteFreqShowData(INT64 index);
  // A copy of the channel's frequency data of class kind (0 active, 1 control, 2 against).
  int addFreqChnl2MultiFreq(CMDChannelqv* channel, CString name, int kind);
  // The two channels' data combined as complex values by the operator (0 A - B, 1 A + B,
  // 2 A x B); magnitude and phase are those of the combined values.
  int addTwoFreqChnl2MultiFreq(CMDChannelqv* a, int kindA, CMDChannelqv* b, int kindB, CString name);
  int setCorrectSelectPts(INT64 start, INT64 end);
  int autofit(CRect rect);
  int drawWave(CDC* dc, CRect rect);
  int drawAxis(CDC* dc);
  int drawScaleBars(CDC* dc, CRect rect);
  int drawSelectLine(CDC* dc, CRect rect);
  int drawLineNote(CDC* dc, CRect rect);
  // Frequency in Hz of sample index i of the current entry: LF + (HF - LF) i / N (LF when N is 0).
  double frequencyOf(INT64 i);
  INT64 lastVisibleIndex() const;
  double shownFreqScale() const;
  double shownAmpScale() const;

  // "DRAWWAVEMC" version 20170619. Reading parses into new entries and settings and takes them
  // over only when the whole file was read and checked.
  int serialize(CArchive& ar);
  int serialize20170619(CArchive& ar);
  // The number of entries whose frequency data a save cannot keep.
  int entriesWithUnsavedData() const;
  // The file through a temporary file that replaces the target only when written whole; the
  // user is told when the waves' frequency data are not stored. 1 when saved.
  int saveFile(const CString& path);
  // 1 only when the file was read whole; otherwise the drawer is unchanged and the user told.
  int openFile(const CString& path);
  // The same behind the file dialogs (".mwd" appended when the chosen name lacks it).
  int saveDrawFreqMc();
  int openDrawFreqMc();

  std::vector<CFreqShowData*> entries;
  INT64 currentIndex = 0;
  INT64 selectLeftX = 0, selectRightX = 0;
  double freqScale = 1.0;
  int xTicks = 10, yTicks = 10;
  int operatorID = 0;
  CArrayMEDataSetqv* datasets = nullptr;
  int powerStyle = 1;
  int valueKind = 2;

 private:
  void placeBegin(INT64 n);
};
