// The P&O frame parser and point dispatch: a block of Liberty-form station frames is copied
// into the one parse buffer and walked on a worker thread, frame by frame, into log text and
// station records; each completed pair (stylus, reference) becomes a digitised point that goes
// into the reader's dataset by its acquisition stage. One parse runs at a time ("PhFstrkParse").
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "core/geometry/LxyzRxyz.h"
#include "pdi/PDI.h"

#include <atomic>
#include <functional>
#include <mutex>

class CDigitDataqv;

// What the parser reads and writes of the USB tracker reader.
struct CPhParseReader {
  CPDImdat dataList;                 // the reader's output data list, copied at each request
  std::atomic<int> stopParsing{0};   // ends a running parse early
  std::atomic<int> framesParsed{0};  // +1 per parse
  CDigitDataqv* dataset = nullptr;   // not owned
  int showManagers = 1;
  int parseWait = 800;               // ms a request waits for the previous parse
  // Called after each frame's text was appended (the reader posts 3143 to its dialog).
  std::function<void()> onText;
  // Text for the reader's log; `takeParseText` empties it.
  void appendParseText(const CString& text);
  CString takeParseText();
  CString parseText() const;
  // The last SDK result text, used when a request has no frames.
  CString lastResultText;

 private:
  mutable std::mutex m_textMutex;
  CString m_parseText;
};

// One station record and the point made from a pair, as the parser fills them.
namespace phparse {

// Walks `size` bytes of frames with `list`. Each frame: 8-byte header (byte 2 = station), then
// the list's items. Returns the frames read; stops at a frame that is not whole or whose
// header names a different payload size (`damaged` then holds its offset, else −1).
// `onFrame(text, record)` gets each frame's text (without the line end) and record.
// Frames before `firstTextFrame` get no text (their lines could not reach the log). Each
// frame's record is filled in place in the record `slot` names (a record of the caller's; the
// items not in the list leave its values as they were), then `onFrame` gets it.
using FrameHandler = std::function<bool(const CString& text, bool hadLineEnd, const CPhRxFloatSet& record)>;
using RecordSlot = std::function<CPhRxFloatSet&()>;
int walkFrames(const BYTE* frames, DWORD size, const CPDImdat& list, const FrameHandler& onFrame, long& damaged,
               long firstTextFrame = 0, const RecordSlot& slot = {});

// The log keeps at most 8,192 characters and a frame line has at least 23, so of a large
// block only the last frames' lines are made; the others are counted in one line.
constexpr long kMaxTextFrames = 8192 / 23 + 1;

// Point = station 0 position − station 1 position, station 0's Euler angles, valid.
void makePoint(const CPhRxFloatSet& stylus, const CPhRxFloatSet& reference, CLxyzRxyz& point, CPhRxxFloatSet& raw);

// Point = stylus position − reference position, the stylus angles, valid.
void makePoint(const CPhRxxFloatSet& pair, CLxyzRxyz& point);

// Dispatches one pair (receiver1 the stylus; `stationsParsed` 2 when complete) into the dataset
// by its stage.
int dispatchPoint(CPhParseReader& reader, CPhRxxFloatSet& pair, int stationsParsed);

}  // namespace phparse

// The library's one parser.
class CPhPnoParser {
 public:
  static constexpr DWORD kBufferSize = 9979200;
  static CPhPnoParser& instance();

  // 1 = parse started on the worker, 0 = refused (no frames, busy after the wait, too large).
  int startParsePnoBuf(CPhParseReader& reader, const BYTE* frames, DWORD size, int single);
  // Waits until no parse runs (for shutdown and tests); true when idle within the time.
  bool waitIdle(DWORD timeoutMs);
  // The parse routine on the calling thread (the worker runs this).
  void parse(CPhParseReader& reader);

  ~CPhPnoParser();

 private:
  CPhPnoParser();
  struct Impl;
  Impl* m;
};
