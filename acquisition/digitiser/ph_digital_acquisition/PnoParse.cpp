// The P&O frame parser, its worker and the point dispatch by acquisition stage.
#include "acquisition/digitiser/ph_digital_acquisition/PnoParse.h"

#include "afx/Event.h"
#include "afx/MessageBox.h"
#include "outside/ph_digital_data/DigitData.h"

#include <bit>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

// Copies a block of tracker frames, decodes it on a worker thread and files each pair of station
// records as one point in the dataset. startParsePnoBuf fills the shared buffer, marks the parser
// busy and hands over the reader; the worker runs parse, which walks the frames, logs their text
// and calls dispatchPoint for each pair. The busy event divides ownership: a request writes the
// buffer, list and station records only while it is signalled, and parse uses them until it
// signals again. Numbers are copied from the frames byte for byte, hence this check of the byte
// order.
static_assert(std::endian::native == std::endian::little, "P&O frames are read as little-endian words");

void CPhParseReader::appendParseText(const CString& text) {
  // Text nobody takes (the dialog hidden) is kept as its last lines, not without end.
  constexpr int kKeep = 65536;
  std::lock_guard lock(m_textMutex);
  m_parseText += text;
  // Trimming waits for twice the kept length, so the costly copy is rare. At 131,073 characters
  // the cut starts at 65,537 and moves on to the next line start, so the kept text begins with a
  // whole line if a line end follows.
  if (m_parseText.GetLength() > 2 * kKeep) {
    int cut = m_parseText.GetLength() - kKeep;
    const int lineStart = m_parseText.Find(u'\n', cut);
    if (lineStart >= 0) cut = lineStart + 1;
    m_parseText = m_parseText.Mid(cut);
  }
}

CString CPhParseReader::takeParseText() {
  // Copying and emptying under one lock keeps a line appended by the worker in between from being
  // lost.
  std::lock_guard lock(m_textMutex);
  CString t = m_parseText;
  m_parseText.Empty();
  return t;
}

CString CPhParseReader::parseText() const {
  std::lock_guard lock(m_textMutex);
  return m_parseText;
}

namespace phparse {
namespace {

float f32(const BYTE* p) {
  float v;
  // Copied rather than read through a cast pointer, because a field can lie at an address not
  // aligned for a float.
  std::memcpy(&v, p, 4);
  return v;
}
uint32_t u32(const BYTE* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

// The frame walk with the handler and slot inlined (the parse routine's hot loop).
template <class OnFrame, class Slot>
int walk(const BYTE* frames, DWORD size, const CPDImdat& list, OnFrame&& onFrame, long& damaged, long firstTextFrame,
         Slot&& slot) {
  damaged = -1;
  const DWORD frameSize = DWORD(list.frameSize());
  const DWORD payload = frameSize - 8;
  std::vector<std::pair<int, int>> items;
  // Item sizes are looked up once per block instead of once per frame; q later steps through the
  // payload by them.
  for (int item : list.items()) items.emplace_back(item, pdiItemSize(item));
  int count = 0;
  DWORD p = 0;
  while (p < size) {
    // A frame must be whole, and a header that states its payload must state this list's.
    if (size - p < frameSize) {
      // With 42-byte frames, a 100-byte block gives frames at 0 and 42; at 84 only 16 bytes are
      // left, so damaged becomes 84 and the count returned is 2.
      damaged = long(p);
      break;
    }
    const BYTE* f = frames + p;
    // Bytes 6 and 7 hold the payload size, low byte first: 0x22 and 0x00 give 34, which fits a
    // 42-byte frame less its 8-byte header. Zero counts as not stated and is accepted.
    const DWORD stated = DWORD(f[6]) | (DWORD(f[7]) << 8);
    if (stated != 0 && stated != payload) {
      damaged = long(p);
      break;
    }
    const bool wantText = count >= firstTextFrame;
    // The slot is asked anew for each frame, before decoding, so the caller's handler must already
    // have moved its own state on after the previous frame.
    CPhRxFloatSet& rec = slot();
    const int station = f[2];
    rec.receiver = station;
    CString text;
    if (wantText) text.Format(CString("Sensor %d|  "), station);
    bool lineEnd = false;
    const BYTE* q = f + 8;
    for (const auto& [item, itemSize] : items) {
      switch (item) {
        case PDI_ODATA_CRLF:
          if (wantText) text.AppendFormat(CString("%c%c"), int(q[0]), int(q[1]));
          // Tells the handler that the text already ends with the frame's own line end, so that it
          // adds no second one.
          lineEnd = true;
          break;
        case PDI_ODATA_POS:
        // Position and angles share one layout of three floats. The flags record what was filled:
        // 0 position, 1 angles, 2 quaternion, 3 direction cosines.
        case PDI_ODATA_ORI: {
          const double a = f32(q), b = f32(q + 4), c = f32(q + 8);
          if (wantText) text.AppendFormat(CString("% 8.3f % 8.3f % 8.3f|  "), a, b, c);
          if (item == PDI_ODATA_POS) {
            rec.x = a, rec.y = b, rec.z = c;
            rec.flag[0] = 1;
          } else {
            rec.dirX = a, rec.dirY = b, rec.dirZ = c;
            rec.flag[1] = 1;
          }
          break;
        }
        case PDI_ODATA_DIRCOS: {
          double mtx[9];
          for (int r = 0; r < 3; ++r) {
            const double a = f32(q + 12 * r), b = f32(q + 12 * r + 4), c = f32(q + 12 * r + 8);
            if (wantText) text.AppendFormat(CString("|% 7.3f % 7.3f % 7.3f |"), a, b, c);
            // Each triple read goes into a column, so the matrix is transposed: vectorA collects
            // the first value of all three triples, vectorB the second and vectorC the third.
            mtx[0 * 3 + r] = a;
            mtx[1 * 3 + r] = b;
            mtx[2 * 3 + r] = c;
          }
          for (int i = 0; i < 3; ++i) {
            rec.vectorA[i] = mtx[i];
            rec.vectorB[i] = mtx[3 + i];
            rec.vectorC[i] = mtx[6 + i];
          }
          rec.flag[3] = 1;
          break;
        }
        case PDI_ODATA_QTRN: {
          for (int i = 0; i < 4; ++i) rec.auxValue[i] = f32(q + 4 * i);
          if (wantText)
            text.AppendFormat(CString("% 8.4f % 8.4f % 8.4f % 8.4f|  "), rec.auxValue[0], rec.auxValue[1],
                              rec.auxValue[2], rec.auxValue[3]);
          rec.flag[2] = 1;
          break;
        }
        case PDI_ODATA_TIMESTAMP:
          if (wantText) text.AppendFormat(CString("% 10d mSec|  "), int(u32(q)));
          break;
        case PDI_ODATA_FRAMECOUNT:
          if (wantText) text.AppendFormat(CString("%05d|  "), int(u32(q)));
          break;
        case PDI_ODATA_FRAMETS:
          if (wantText) text.AppendFormat(CString("0x%08x|  "), unsigned(u32(q)));
          break;
        default: break;
      }
      q += itemSize;
    }
    ++count;
    p += frameSize;
    // A handler that returns false ends the walk with this frame already counted and damaged still
    // -1.
    if (!onFrame(text, lineEnd, rec)) break;
  }
  return count;
}

int walkFrames(const BYTE* frames, DWORD size, const CPDImdat& list, const FrameHandler& onFrame, long& damaged,
               long firstTextFrame, const RecordSlot& slot) {
  // Without a slot all frames share this one record, so a handler that needs a frame's values
  // later must copy them.
  CPhRxFloatSet own;
  return walk(frames, size, list, onFrame, damaged, firstTextFrame,
              [&]() -> CPhRxFloatSet& { return slot ? slot() : own; });
}

void makePoint(const CPhRxxFloatSet& pair, CLxyzRxyz& point) {
  const CPhRxFloatSet& stylus = pair.receiver1;
  const CPhRxFloatSet& reference = pair.receiver2;
  // A plain difference of coordinates: stylus (10, 5, 2) and reference (4, 1, 2) give (6, 4, 0).
  // The reference's angles play no part.
  point.x = stylus.x - reference.x;
  point.y = stylus.y - reference.y;
  point.z = stylus.z - reference.z;
  point.dirX = stylus.dirX;
  point.dirY = stylus.dirY;
  point.dirZ = stylus.dirZ;
  point.status = 1;
  point.flag[0] = 1;
  point.flag[1] = 1;
}

void makePoint(const CPhRxFloatSet& stylus, const CPhRxFloatSet& reference, CLxyzRxyz& point, CPhRxxFloatSet& raw) {
  raw.receiver1 = stylus;
  raw.receiver2 = reference;
  makePoint(raw, point);
}

int dispatchPoint(CPhParseReader& reader, CPhRxxFloatSet& raw, int stationsParsed) {
  CDigitDataqv* ds = reader.dataset;
  if (!ds) return 0;
  const int s = ds->stage.load();
  // The mark stages are handled before the check for a complete pair, as they store nothing: the
  // pair only moves the stage on. The return value is 1 only when a point was stored.
  if (s >= DIGIT_STAGE_OPEN && s <= DIGIT_STAGE_FIDUCIAL_BEGIN) {
    ds->stage = DIGIT_STAGE_LEFT;
    return 0;
  }
  if (s == DIGIT_STAGE_FIDUCIAL_DONE) {
    ds->stage = DIGIT_STAGE_SENSOR;
    return 0;
  }
  if (s < DIGIT_STAGE_LEFT || s > DIGIT_STAGE_TRACK || stationsParsed < 2) return 0;
  CLxyzRxyz point;
  makePoint(raw, point);
  if (s <= DIGIT_STAGE_BOTTOM) {
    if (!ds->addInputRawData2FiducialPoints(point, raw)) return 0;
    if (ds->currentFiducial >= 0 && ds->currentFiducial < ds->fiducials.capacity())
      CDigitData::setNewPo(ds->fiducials.entries[size_t(ds->currentFiducial)].point);
    if (reader.showManagers) ds->showDlgDataManagerFdc();
    return 1;
  }
  if (s == DIGIT_STAGE_SENSOR) {
    if (!ds->addInputRawData2SensorPoints(point, raw)) return 0;
    const int last = ds->sensors.lastIndex;
    if ((ds->sensorLimitInUse && last >= ds->sensorLimit) || (!ds->sensorLimitInUse && last >= 719))
      ds->stage = DIGIT_STAGE_SHAPE;
    CDigitData::setNewPo(ds->sensors.entries[size_t(last)].point);
    if (reader.showManagers) ds->showDlgDataManagerSns();
    return 1;
  }
  if (s == DIGIT_STAGE_SHAPE) {
    if (!ds->addInputRawData2ShapePoints(point, raw)) return 0;
    const int last = ds->shapes.lastIndex;
    // Index 8999 is the 9,000th shape; it is stored first, and the next pair goes to the tracks.
    if (last >= 8999) ds->stage = DIGIT_STAGE_TRACK;
    CDigitData::setNewPo(ds->shapes.entries[size_t(last)].point);
    if (reader.showManagers) ds->showDlgDataManagerShp();
    return 1;
  }
  // Track points go round: at the last slot the list starts again at index 0.
  if (!ds->addInputRawData2TrackPoints(point, raw)) return 0;
  if (ds->tracks.lastIndex >= 8999) {
    std::lock_guard lock(ds->pointsMutex());
    ++ds->trackWrapCount;
    ds->tracks.lastIndex = 0;
  }
  CDigitData::setNewPo(ds->tracks.entries[size_t(ds->tracks.lastIndex)].point);
  if (reader.showManagers) ds->showDlgDataManagerTrk();
  return 1;
}

}  // namespace phparse

struct CPhPnoParser::Impl {
  std::mutex mutex;  // requests
  std::unique_ptr<CEvent> busy;  // signalled = idle
  std::vector<BYTE> frames;
  DWORD byteCount = 0;
  CPDImdat dataList;
  // Non-zero: the walk ends after the first pair.
  int single = 0;
  CPhRxxFloatSet stations;  // receiver1: the first (stylus) station, receiver2: the second
  int stationsParsed = 0;
  // One worker for the parser's life, woken per block: a thread made per block cost more than
  // the parse of one frame at a tracker's top rate.
  std::thread worker;
  std::mutex jobMutex;
  std::condition_variable jobReady;
  // Holds one waiting request: set by startParsePnoBuf, taken and cleared by the worker, both
  // under jobMutex.
  CPhParseReader* job = nullptr;
  bool quit = false;
};

CPhPnoParser::CPhPnoParser() : m(new Impl) {}

CPhPnoParser::~CPhPnoParser() {
  {
    std::lock_guard lock(m->jobMutex);
    // Set under jobMutex so that the worker cannot miss it between testing its condition and going
    // to sleep. The join lets a running parse finish before the state it uses is deleted.
    m->quit = true;
  }
  m->jobReady.notify_one();
  if (m->worker.joinable()) m->worker.join();
  delete m;
}

CPhPnoParser& CPhPnoParser::instance() {
  static CPhPnoParser parser;
  return parser;
}

// The frames are copied, so the caller may reuse its buffer on return, but only a pointer to the
// reader is passed on: the reader must outlive the parse.
int CPhPnoParser::startParsePnoBuf(CPhParseReader& reader, const BYTE* frames, DWORD size, int single) {
  if (!frames || size == 0) {
    CString line;
    line.Format(CString("%s result: %s\r\n"), CString("Start parsing no buf?! \n"), reader.lastResultText);
    reader.appendParseText(line);
    return 0;
  }
  if (size > kBufferSize) {
    AfxMessageBox(CString("P&O block larger than the parse buffer, ignored"));
    return 0;
  }
  std::lock_guard lock(m->mutex);
  if (!m->busy) {
    // Created signalled, meaning idle, and with manual reset, so that a wait for idle does not
    // itself turn the parser busy.
    m->busy = std::make_unique<CEvent>(TRUE, TRUE, u"PhFstrkParse");
  } else if (!m->busy->Lock(DWORD(reader.parseWait < 0 ? 0 : reader.parseWait))) {
    AfxMessageBox(CString("Busy with Parsing, ignore new one..."));
    return 0;
  }
  if (m->frames.size() < kBufferSize) m->frames.resize(kBufferSize);
  std::memcpy(m->frames.data(), frames, size);
  // Clears both records, so values of an earlier block cannot show through in items this list does
  // not carry.
  m->stations.receiver1.zeroPt();
  m->stations.receiver2.zeroPt();
  m->stationsParsed = 0;
  m->byteCount = size;
  m->dataList = reader.dataList;
  m->single = single;
  // Must come before the job is posted: a quick worker could otherwise signal idle first, and this
  // reset would then leave the parser busy for good.
  m->busy->ResetEvent();
  if (!m->worker.joinable()) {
    m->worker = std::thread([this] {
      for (;;) {
        CPhParseReader* reader = nullptr;
        {
          std::unique_lock lock(m->jobMutex);
          // The condition covers false wake-ups and a notification sent before the worker began to
          // wait.
          m->jobReady.wait(lock, [this] { return m->quit || m->job; });
          // Tests the job rather than quit, so a request posted before shutdown is still parsed.
          if (!m->job) return;
          reader = std::exchange(m->job, nullptr);
        }
        parse(*reader);
      }
    });
  }
  {
    std::lock_guard lock(m->jobMutex);
    m->job = &reader;
  }
  m->jobReady.notify_one();
  return 1;
}

bool CPhPnoParser::waitIdle(DWORD timeoutMs) {
  std::lock_guard lock(m->mutex);
  // No event yet means no request has got as far as starting a parse. Holding the request mutex
  // keeps new parses from starting during the wait.
  if (!m->busy) return true;
  return m->busy->Lock(timeoutMs) != 0;
}

// Relies on startParsePnoBuf having filled the buffer and the list and created the busy event. A
// stop request skips the remaining frames, but the closing steps still run, so waiters are
// released.
void CPhPnoParser::parse(CPhParseReader& reader) {
  int i = 0;
  long damaged = -1;
  // Every frame's line goes to the reader's text, announced one by one.
  if (!reader.stopParsing.load()) {
    phparse::walk(
        m->frames.data(), m->byteCount, m->dataList,
        [&](const CString& body, bool lineEnd, const CPhRxFloatSet& rec) {
          if (reader.stopParsing.load()) return false;
          CString text;
          text.Format(CString("Dataset %d :\n"), i + 1);
          text += body;
          (void)rec;  // filled in place
          // i is the position within the pair and also picks the record: frame one is decoded at i
          // = 0 into receiver1, frame two at i = 1 into receiver2. At 2 the pair is dispatched and
          // i returns to 0, so a block of four frames yields two pairs.
          ++i;
          if (m->single) {
            if (i >= 2) {
              m->stationsParsed = i;
              phparse::dispatchPoint(reader, m->stations, m->stationsParsed);
              return false;
            }
          } else if (i >= 2 && i % 2 == 0) {
            m->stationsParsed = i;
            phparse::dispatchPoint(reader, m->stations, m->stationsParsed);
            i = 0;
          }
          if (!lineEnd) text += CString("\r\n");
          reader.appendParseText(text);
          // Runs on the parsing thread, normally the worker, so the callback must not assume the
          // thread of the reader's window.
          if (reader.onText) reader.onText();
          return !reader.stopParsing.load();
        },
        damaged, 0, [&]() -> CPhRxFloatSet& { return i == 0 ? m->stations.receiver1 : m->stations.receiver2; });
  }
  if (damaged >= 0) {
    CString line;
    line.Format(CString("Damaged or incomplete P&O frame at byte %ld, rest of the block ignored\r\n"), damaged);
    reader.appendParseText(line);
    if (reader.onText) reader.onText();
  }
  ++reader.framesParsed;
  m->byteCount = 0;
  // Comes last because a waiting request may overwrite the shared buffer at once, and the owner
  // may let go of the reader.
  m->busy->SetEvent();
}
