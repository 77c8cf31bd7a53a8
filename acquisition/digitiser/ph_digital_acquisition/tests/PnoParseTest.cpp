/*
 * Checks the tracker frame parser: binary blocks from a JSON fixture or built here go to the
 * shared CPhPnoParser, and the text, points and stage that result are compared with expected
 * values. An accepted request is parsed on a worker thread, so waitIdle has to return before a
 * test reads the outcome. A station 1 frame and a station 2 frame make one point, and the
 * dataset's stage decides which list receives it. The parser is a single instance, so a test
 * should leave it idle for the next one.
 */
#include "acquisition/digitiser/ph_digital_acquisition/PnoParse.h"

#include "outside/ph_digital_data/DigitData.h"
#include "pdi/PdiLink.h"
#include "testsupport/Json.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <sstream>

namespace {

namespace json = testsupport::json;

struct FrameCase {
  std::string name;
  CPDImdat list;
  std::vector<BYTE> bytes;
  json::Value expect;
};

std::vector<FrameCase> loadCases() {
  std::ifstream in(std::string(PDI_FRAME_FIXTURES) + "/pdi_frames.json");
  std::stringstream s;
  s << in.rdbuf();
  json::Value root;
  // An unreadable or malformed fixture gives an empty vector instead of an error; the callers
  // assert on the number of cases before they use one.
  if (!json::parse(s.str(), root)) return {};
  std::vector<FrameCase> out;
  for (const json::Value& c : root["cases"].items) {
    FrameCase f;
    f.name = c["name"].text;
    // Emptied first, so that the list holds exactly the case's items, in fixture order. That order
    // fixes the frame layout.
    f.list.Empty();
    for (const json::Value& i : c["items"].items) f.list.Append(int(i.number));
    const std::string& hex = c["hex"].text;
    // Two hex digits make one byte, so "0a1F" gives 0x0a, 0x1f. The i + 1 bound keeps substr on
    // whole pairs.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) f.bytes.push_back(BYTE(std::stoi(hex.substr(i, 2), nullptr, 16)));
    f.expect = c;
    out.push_back(std::move(f));
  }
  return out;
}

CString fromHex(const std::string& hex) {
  std::string s;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) s.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
  // Built from c_str(), so the text ends at the first zero byte.
  return CString(s.c_str());
}

// Parses a block synchronously through the parser's worker and waits for it.
void parseBlock(CPhParseReader& reader, const std::vector<BYTE>& bytes, int single = 0) {
  // A failed ASSERT in a helper leaves the helper only; the calling test goes on to its own
  // checks. The byte vector stays alive here until waitIdle returns.
  ASSERT_EQ(CPhPnoParser::instance().startParsePnoBuf(reader, bytes.data(), DWORD(bytes.size()), single), 1);
  ASSERT_TRUE(CPhPnoParser::instance().waitIdle(5000));
}

// Builds one stylus and reference pair with the item list that defaultReaderList also gives, so
// the two must be changed together. A frame is 42 bytes, hence a pair is 84. Station 1 gets fixed
// angles of 10, 20 and 30; station 2 keeps its default ones.
std::vector<BYTE> pairBlock(float sx, float sy, float sz, float rx, float ry, float rz) {
  CPDImdat list;  // the reader's default list: 9, 8, 2, 4, 1
  list.Empty();
  for (int i : {9, 8, 2, 4, 1}) list.Append(i);
  std::vector<uint8_t> out;
  pdi::StationValues a, b;
  a.station = 1;
  a.position[0] = sx, a.position[1] = sy, a.position[2] = sz;
  a.euler[0] = 10, a.euler[1] = 20, a.euler[2] = 30;
  b.station = 2;
  b.position[0] = rx, b.position[1] = ry, b.position[2] = rz;
  pdi::appendLibertyFrame(out, list, a);
  pdi::appendLibertyFrame(out, list, b);
  return std::vector<BYTE>(out.begin(), out.end());
}

CPDImdat defaultReaderList() {
  CPDImdat list;
  list.Empty();
  for (int i : {9, 8, 2, 4, 1}) list.Append(i);
  return list;
}

// Compares one parsed station record with its fixture entry, exactly and without tolerance. A
// value that is an array in the fixture must have been decoded and have its flag set to 1: flag[0]
// for position, flag[1] for euler, flag[2] for quaternion, flag[3] for matrix.
void expectRecord(const CPhRxFloatSet& r, const json::Value& e, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(r.receiver, int(e["station"].number));
  if (e["position"].kind == json::Value::Array) {
    EXPECT_EQ(r.x, e["position"][0].number);
    EXPECT_EQ(r.y, e["position"][1].number);
    EXPECT_EQ(r.z, e["position"][2].number);
    EXPECT_EQ(r.flag[0], 1);
  } else {
    EXPECT_EQ(r.flag[0], 0);
  }
  if (e["euler"].kind == json::Value::Array) {
    EXPECT_EQ(r.dirX, e["euler"][0].number);
    EXPECT_EQ(r.dirZ, e["euler"][2].number);
    EXPECT_EQ(r.flag[1], 1);
  }
  if (e["matrix"].kind == json::Value::Array) {
    const double* rows[3] = {r.vectorA, r.vectorB, r.vectorC};
    // The fixture's matrix is a flat list by rows: k = 5 is rows[1][2], the third number of
    // vectorB.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(rows[k / 3][k % 3], e["matrix"][size_t(k)].number) << k;
    EXPECT_EQ(r.flag[3], 1);
  } else {
    EXPECT_EQ(r.flag[3], 0);
  }
  if (e["quaternion"].kind == json::Value::Array) {
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r.auxValue[k], e["quaternion"][size_t(k)].number);
    EXPECT_EQ(r.flag[2], 1);
  } else {
    EXPECT_EQ(r.flag[2], 0);
  }
}

}  // namespace

// Every fixture block (items 1 to 14 among them) parses into the reference records, text and
// point; the point is stylus − reference.
TEST(PnoParse, FixtureBlocksParseExactly) {
  const std::vector<FrameCase> cases = loadCases();
  ASSERT_EQ(cases.size(), 5u);
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.list.frameSize(), int(c.expect["frame_size"].number));
    CDigitDataqv ds;
    ds.stage = DIGIT_STAGE_SENSOR;
    CPhParseReader reader;
    reader.dataList = c.list;
    reader.dataset = &ds;
    parseBlock(reader, c.bytes);
    EXPECT_EQ(reader.takeParseText(), fromHex(c.expect["text_hex"].text));
    // Counts parsed blocks, not the frames inside them: one request gives 1 however many frames it
    // holds.
    EXPECT_EQ(reader.framesParsed.load(), 1);
    const size_t frames = c.expect["records"].size();
    // Two frames make one entry, and lastIndex is the index of the last entry: 2 frames give 0, 4
    // give 1.
    ASSERT_EQ(ds.sensors.lastIndex, int(frames / 2) - 1);
    for (size_t k = 0; k < frames; ++k) {
      const CDigitPtEntry& e = ds.sensors.entries[k / 2];
      // Even frames are the station 1 half of an entry and odd ones the station 2 half: frame 3 is
      // receiver2 of entry 1.
      expectRecord(k % 2 ? e.raw.receiver2 : e.raw.receiver1, c.expect["records"][k], "record " + std::to_string(k));
    }
    if (c.expect["point"].kind == json::Value::Array) {
      const CLxyzRxyz& p = ds.sensors.entries[0].point;
      // The point is a computed difference, so it gets a tolerance, unlike the raw records.
      EXPECT_NEAR(p.x, c.expect["point"][0].number, 1e-5);
      EXPECT_NEAR(p.y, c.expect["point"][1].number, 1e-5);
      EXPECT_NEAR(p.z, c.expect["point"][2].number, 1e-5);
      EXPECT_EQ(p.status, 1);
      if (c.expect["rotation"].kind == json::Value::Array) EXPECT_EQ(p.dirY, c.expect["rotation"][1].number);
    }
  }
}

// A block cut at any byte parses its whole frames only, says where it stopped, and never
// reads past the end; a header stating another payload size stops the block there.
TEST(PnoParse, TruncatedAndMutatedBlocksAreRefused) {
  const std::vector<FrameCase> cases = loadCases();
  ASSERT_FALSE(cases.empty());
  const FrameCase& c = cases[1];  // items 1 to 14
  const size_t frame = size_t(c.list.frameSize());
  for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
    std::vector<BYTE> part(c.bytes.begin(), c.bytes.begin() + long(cut));
    long damaged = 0;
    int seen = 0;
    // Calls the frame walker directly, without the worker, so the return value and the damage
    // offset can be checked for every cut. The callback returns true to keep the walk going.
    const int n = phparse::walkFrames(
        part.data(), DWORD(part.size()), c.list, [&](const CString&, bool, const CPhRxFloatSet&) { return ++seen, true; },
        damaged);
    EXPECT_EQ(n, int(cut / frame)) << cut;
    // The offset is the start of the first incomplete frame, or -1 when the cut falls on a frame
    // boundary. With a frame of F bytes, a cut at F + 5 gives one frame and offset F, while a cut
    // at F gives one frame and -1.
    EXPECT_EQ(damaged, cut % frame ? long(cut / frame * frame) : -1L) << cut;
  }
  // Bytes 6 and 7 belong to the first header, frame + 6 to the second. In the last case the first
  // frame is still good, but it has no partner, so no point may be stored either.
  for (int offset : {6, 7, int(frame) + 6}) {
    std::vector<BYTE> bad = c.bytes;
    bad[size_t(offset)] ^= 0x01;
    CDigitDataqv ds;
    ds.stage = DIGIT_STAGE_SENSOR;
    CPhParseReader reader;
    reader.dataList = c.list;
    reader.dataset = &ds;
    parseBlock(reader, bad);
    EXPECT_EQ(ds.sensors.lastIndex, -1) << offset;
    EXPECT_NE(reader.takeParseText().Find(CString("Damaged or incomplete P&O frame at byte")), -1);
  }
}

TEST(PnoParse, RequestWithoutFramesIsRefused) {
  CPhParseReader reader;
  // The refusal line quotes this text, so it is set before the calls. The null buffer and the zero
  // length are refused separately, and the line is expected twice.
  reader.lastResultText = CString("No error");
  EXPECT_EQ(CPhPnoParser::instance().startParsePnoBuf(reader, nullptr, 10, 0), 0);
  BYTE b = 0;
  EXPECT_EQ(CPhPnoParser::instance().startParsePnoBuf(reader, &b, 0, 0), 0);
  EXPECT_EQ(reader.takeParseText(),
            CString("Start parsing no buf?! \n result: No error\r\nStart parsing no buf?! \n result: No error\r\n"));
}

// The stage moves as the dispatch says: arming and the fiducial end only advance the stage; the
// 720th sensor (or the limit's) ends the sensors; the 9,000th shape point ends the shape; track
// points wrap at 9,000.
TEST(PnoParse, DispatchFollowsTheStage) {
  struct Case {
    int stage;
    int presetLast;  // last index of the stage's list before the pair
    int limitInUse, limit;
    int stageAfter;
    int lastAfter;
  };
  // Each row parses one pair. The built-in sensor end is reached at index 719. A limit in use is
  // compared with the index itself: with a limit of 100, index 99 stays in the sensor stage and
  // index 100 moves on to shape.
  const Case cases[] = {
      {DIGIT_STAGE_OPEN, -1, 0, 0, DIGIT_STAGE_LEFT, -1},
      {DIGIT_STAGE_FIDUCIAL_BEGIN, -1, 0, 0, DIGIT_STAGE_LEFT, -1},
      {DIGIT_STAGE_FIDUCIAL_DONE, -1, 0, 0, DIGIT_STAGE_SENSOR, -1},
      {DIGIT_STAGE_SENSOR, -1, 0, 0, DIGIT_STAGE_SENSOR, 0},
      {DIGIT_STAGE_SENSOR, 718, 0, 0, DIGIT_STAGE_SHAPE, 719},
      {DIGIT_STAGE_SENSOR, 98, 1, 100, DIGIT_STAGE_SENSOR, 99},
      {DIGIT_STAGE_SENSOR, 99, 1, 100, DIGIT_STAGE_SHAPE, 100},
      {DIGIT_STAGE_SHAPE, 8997, 0, 0, DIGIT_STAGE_SHAPE, 8998},
      {DIGIT_STAGE_SHAPE, 8998, 0, 0, DIGIT_STAGE_TRACK, 8999},
      {DIGIT_STAGE_TRACK, 8998, 0, 0, DIGIT_STAGE_TRACK, 0},
      {DIGIT_STAGE_STOPPED, -1, 0, 0, DIGIT_STAGE_STOPPED, -1},
      {DIGIT_STAGE_REST, -1, 0, 0, DIGIT_STAGE_REST, -1},
  };
  const std::vector<BYTE> block = pairBlock(5.5f, -2.25f, 10.0f, 1.0f, 1.0f, 1.0f);
  for (const Case& c : cases) {
    // Packs stage and preset into one number: a preset of 718 shows as the last five digits,
    // 00718. A preset of -1 borrows from the stage, so stage 3 prints 299999.
    SCOPED_TRACE(c.stage * 100000 + c.presetLast);
    CDigitDataqv ds;
    ds.stage = c.stage;
    ds.sensorLimitInUse = c.limitInUse;
    ds.sensorLimit = c.limit;
    // Stages without a list of their own here are checked against the sensor list, which shows
    // that the pair did not end up there.
    CDigitPtList* list = c.stage == DIGIT_STAGE_SHAPE ? &ds.shapes : c.stage == DIGIT_STAGE_TRACK ? &ds.tracks : &ds.sensors;
    list->lastIndex = c.presetLast;
    CPhParseReader reader;
    reader.dataList = defaultReaderList();
    reader.dataset = &ds;
    parseBlock(reader, block);
    EXPECT_EQ(ds.stage.load(), c.stageAfter);
    EXPECT_EQ(list->lastIndex, c.lastAfter);
    if (c.stage == DIGIT_STAGE_TRACK) {
      EXPECT_EQ(ds.trackWrapCount, 1);
      // The wrap happens after storing: the point goes into entry 8999, then lastIndex returns to
      // 0. The values are stylus minus reference: 5.5 − 1, −2.25 − 1 and 10 − 1.
      const CLxyzRxyz& p = ds.tracks.entries[8999].point;
      EXPECT_NEAR(p.x, 4.5, 1e-5);
      EXPECT_NEAR(p.y, -3.25, 1e-5);
      EXPECT_NEAR(p.z, 9.0, 1e-5);
    }
  }
}

// Six fiducial pairs walk the stage from left (3) to done (9), one fiducial each.
TEST(PnoParse, FiducialsAdvanceTheStage) {
  CDigitDataqv ds;
  ds.stage = DIGIT_STAGE_FIDUCIAL_BEGIN;
  CPhParseReader reader;
  reader.dataList = defaultReaderList();
  reader.dataset = &ds;
  const std::vector<BYTE> block = pairBlock(1, 2, 3, 0, 0, 0);
  // This pair only arms the stage. The six that follow are the ones that count.
  parseBlock(reader, block);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_LEFT);
  for (int k = 0; k < 6; ++k) parseBlock(reader, block);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_FIDUCIAL_DONE);
  // Zero-based index of the sixth fiducial. The refresh count is 6 after seven blocks, so the
  // arming pair did not refresh the manager.
  EXPECT_EQ(ds.currentFiducial, 5);
  EXPECT_EQ(ds.managerRefreshes[0], 6);
  parseBlock(reader, block);
  EXPECT_EQ(ds.stage.load(), DIGIT_STAGE_SENSOR);
}

// A single read dispatches after the second station and ignores the third; one station alone
// gives text but no point; the stop flag gives neither.
TEST(PnoParse, SingleReadsOneStationAndStop) {
  CDigitDataqv ds;
  ds.stage = DIGIT_STAGE_SENSOR;
  CPhParseReader reader;
  reader.dataList = defaultReaderList();
  reader.dataset = &ds;
  std::vector<BYTE> three = pairBlock(1, 2, 3, 0, 0, 0);
  three.insert(three.end(), three.begin(), three.begin() + 42);
  parseBlock(reader, three, 1);
  EXPECT_EQ(ds.sensors.lastIndex, 0);
  const CString text = reader.takeParseText();
  // Only the first frame's line may appear: the second station completes the pair, and the single
  // read ends there before its text is added.
  EXPECT_EQ(text.Find(CString("Dataset 2")), -1);  // the dispatching frame's text is not appended
  EXPECT_NE(text.Find(CString("Dataset 1 :\nSensor 1|  ")), -1);

  const std::vector<BYTE> one(three.begin(), three.begin() + 42);
  // Not a single read, yet lastIndex stays 0, because station 1 alone never completes a pair.
  parseBlock(reader, one);
  EXPECT_EQ(ds.sensors.lastIndex, 0);
  EXPECT_FALSE(reader.takeParseText().IsEmpty());

  reader.stopParsing = 1;
  parseBlock(reader, three);
  EXPECT_EQ(ds.sensors.lastIndex, 0);
  EXPECT_TRUE(reader.takeParseText().IsEmpty());
  // Three requests were made, and the one that found the stop flag set counts as well.
  EXPECT_EQ(reader.framesParsed.load(), 3);
}

// Each frame's text is announced once (the reader posts 3143 on it).
TEST(PnoParse, EveryFrameAnnouncesItsText) {
  CPhParseReader reader;
  reader.dataList = defaultReaderList();
  // Atomic because onText runs on the parser's worker while the test thread owns the counter. No
  // dataset is set, so the notices cannot depend on points being stored.
  std::atomic<int> notices{0};
  reader.onText = [&] { ++notices; };
  std::vector<BYTE> four = pairBlock(1, 2, 3, 0, 0, 0);
  four.insert(four.end(), four.begin(), four.end());
  parseBlock(reader, four);
  EXPECT_EQ(notices.load(), 4);
}

// A whole capture stores every pair and writes and announces the line of every frame.
TEST(PnoParse, LargeCaptureKeepsPointsAndEveryFramesLine) {
  const std::vector<BYTE> pair = pairBlock(3, 2, 1, 1, 1, 1);
  std::vector<BYTE> block;
  // Stays below the 9,000 points that end the shape stage, so every pair lands in the one list:
  // 5,000 points from 10,000 frames.
  const int pairs = 5000;
  for (int k = 0; k < pairs; ++k) block.insert(block.end(), pair.begin(), pair.end());
  CDigitDataqv ds;
  ds.stage = DIGIT_STAGE_SHAPE;
  CPhParseReader reader;
  reader.dataList = defaultReaderList();
  reader.dataset = &ds;
  std::atomic<int> notices{0};
  CString text;  // taken at each notice, as the dialog moves it into its log
  reader.onText = [&] {
    ++notices;
    // Written on the worker without a lock. The test thread reads it only after parseBlock has
    // waited for the parser to go idle.
    text += reader.takeParseText();
  };
  parseBlock(reader, block);
  EXPECT_EQ(ds.shapes.lastIndex, pairs - 1);
  EXPECT_EQ(text.Left(12), CString("Dataset 1 :\n"));
  EXPECT_EQ(notices.load(), 2 * pairs);
  int lines = 0;
  // Searching on from at + 1 finds the next occurrence instead of the same one again.
  for (int at = text.Find(CString("Dataset ")); at >= 0; at = text.Find(CString("Dataset "), at + 1)) ++lines;
  EXPECT_EQ(lines, 2 * pairs);
}

// A request that finds the previous parse still running after the wait is dropped with the
// message, and the running parse finishes untouched.
TEST(PnoParse, BusyParserDropsTheNewRequest) {
  testsupport::MessageBoxRecorder boxes;
  const std::vector<BYTE> pair = pairBlock(3, 2, 1, 1, 1, 1);
  std::vector<BYTE> block;
  while (block.size() + pair.size() <= CPhPnoParser::kBufferSize) block.insert(block.end(), pair.begin(), pair.end());
  CDigitDataqv ds;
  ds.stage = DIGIT_STAGE_TRACK;
  CPhParseReader reader;
  reader.dataList = defaultReaderList();
  reader.dataset = &ds;
  // With no wait allowed, the second request is refused at once rather than queued behind the held
  // parse.
  reader.parseWait = 0;
  std::atomic<int> gate{0};
  reader.onText = [&] {
    while (gate.load() == 0) std::this_thread::yield();  // hold the first parse at its first line
  };
  ASSERT_EQ(CPhPnoParser::instance().startParsePnoBuf(reader, block.data(), DWORD(block.size()), 0), 1);
  EXPECT_EQ(CPhPnoParser::instance().startParsePnoBuf(reader, pair.data(), DWORD(pair.size()), 0), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Busy with Parsing, ignore new one..."));
  // Opens the gate before waiting. In the other order the worker would stay in onText and waitIdle
  // would run into its time-out.
  gate = 1;
  ASSERT_TRUE(CPhPnoParser::instance().waitIdle(20000));
  EXPECT_EQ(reader.framesParsed.load(), 1);
  // Turns wraps back into a total. The first wrap comes at point 9,000 and leaves lastIndex at 0,
  // so 1 × 8999 + 0 + 1 = 9000. The next point goes to entry 1, so each later round takes 8,999
  // points. Dividing by 84 gives the pairs in the block.
  EXPECT_EQ(ds.trackWrapCount * 8999 + ds.tracks.lastIndex + 1, int(block.size() / 84));
}
