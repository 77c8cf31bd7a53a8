// The paradigm run as a lab runs it, without a screen: sensory items, checkerboards (prepared
// frames) and texts (drawn at the onset) with their intervals, through the stimulus window on a
// headless output with a 60 Hz vertical blank, every entry's trigger sent on the serial port
// to a pty and on the network trigger server to the acquisition's client on 127.0.0.1. On
// virtual time the triggers, the log and the flips are exact; on the real clock the onset
// errors and the trigger delays after the flip are printed; the checkerboard's pixels are read
// back at its onsets.
#include "stimulus/sequencer/WndAVStim.h"

#include "AcceptanceSupport.h"
#include "acquisition/ports/serial_port/SerialPortqv5trigger.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "afx/Clock.h"
#include "afxui/Keyboard.h"
#include "afxui/WinApp.h"
#include "afxui/WndClass.h"
#include "d3d11gl/DXGI.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/items/stimulus_general/StimLog.h"
#include "stimulus/items/stimulus_general/tests/ItemTestSupport.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/sequencer/AVSStimQueue.h"
#include "stimulus/sequencer/AssembleAVSStim.h"
#include "stimulus/visual/visual_stimulus/Language.h"
#include "stimulus/visual/visual_stimulus/PatternReversal.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using seqtest::Arrival;

namespace {

enum class Kind { Sensory, Board, Text };

const char* kindName(Kind k) { return k == Kind::Sensory ? "sensory" : k == Kind::Board ? "checkerboard" : "text"; }

// The visual item holding one pattern-reversal board.
class BoardFace : public CStimFaceqvVisualqv {
 public:
  BoardFace() { replaceParameters(new CStimParaqvVisualqvPatternReversalqv, kVisualKindPatternReversal); }
  CStimParaqvVisualqvPatternReversalqv& board() {
    return *static_cast<CStimParaqvVisualqvPatternReversalqv*>(getStimParaqvVisualqv());
  }
};

// The visual item holding one line of text.
class TextFace : public CStimFaceqvVisualqv {
 public:
  TextFace() { replaceParameters(new CStimParaqvVisualqvLanguageqv, kVisualKindLanguage); }
  CStimParaqvVisualqvLanguageqv& text() {
    return *static_cast<CStimParaqvVisualqvLanguageqv*>(getStimParaqvVisualqv());
  }
};

CStimFaceqv* createVisualFace() { return new CStimFaceqvVisualqv; }
CStimFaceqv* createSensoryFace() { return new CStimFaceqvSensoryqv; }

// The visual and sensory item kinds for a test's lifetime.
struct VisualAndSensoryKinds {
  VisualAndSensoryKinds()
      : visual(CAssembleAVSStim09File::facadeKind(1000)), sensory(CAssembleAVSStim09File::facadeKind(3000)) {
    AVSStimFacadeKind v, s;
    v.create = &createVisualFace;
    s.create = &createSensoryFace;
    CAssembleAVSStim09File::registerFacadeKind(1000, v);
    CAssembleAVSStim09File::registerFacadeKind(3000, s);
  }
  ~VisualAndSensoryKinds() {
    CAssembleAVSStim09File::registerFacadeKind(1000, visual);
    CAssembleAVSStim09File::registerFacadeKind(3000, sensory);
  }
  AVSStimFacadeKind visual, sensory;
};

// One entry as planned: its kind, its two waits and its two trigger values.
struct PlannedEntry {
  Kind kind;
  int stimWait, intvlWait;
  int nt1, sp1;
};

// The queue of a paradigm: entries, their elements, and the items inside (owned by the entries).
struct Paradigm {
  Paradigm(const std::vector<PlannedEntry>& plan, int boardW, int boardH, int block) : plan(plan) {
    for (size_t j = 0; j < plan.size(); ++j) {
      const PlannedEntry& p = plan[j];
      CTriggerPackageqv pkg;
      pkg.resetTriggerPackage();
      pkg.m_sendTrig = 1;
      pkg.m_routeEnable[kTrigRouteNT1] = 1;
      pkg.m_routeValue[kTrigRouteNT1] = p.nt1;
      pkg.m_routeEnable[kTrigRouteSP1] = 1;
      pkg.m_routeValue[kTrigRouteSP1] = p.sp1;
      char name[32];
      std::snprintf(name, sizeof name, "E%03zu", j);
      auto entry = std::make_unique<CAssembleAVSStimqv>();
      CStimFaceqv* face = nullptr;
      if (p.kind == Kind::Sensory) {
        auto* s = new CStimFaceqvSensoryqv;
        s->getStimParaSensoryqv(1)->setTriggerPackage(&pkg);
        s->getStimParaSensoryqv(1)->setStimName(CString(name));
        entry->setStimuliSensory(s);
        face = s;
      } else if (p.kind == Kind::Board) {
        auto* b = new BoardFace;
        CCheckBoardqv& board = b->board().m_board[0];
        board.m_nBoardWidth = boardW;
        board.m_nBoardHeight = boardH;
        board.m_nBlockWidth = board.m_nBlockHeight = block;
        b->board().setTriggerPackage(&pkg);
        b->board().setStimName(CString(name));
        entry->setStimVisual(b);
        face = b;
      } else {
        auto* t = new TextFace;
        t->text().setTriggerPackage(&pkg);
        t->text().setStimName(CString(name));
        entry->setStimVisual(t);
        face = t;
      }
      faces.push_back(face);
      auto e = std::make_unique<CAVSStimQueueqv>();
      e->m_pAVSStim = entry.get();
      e->m_nStimWait = p.stimWait;
      e->m_nIntvlWait = p.intvlWait;
      pointers.push_back(e.get());
      elements.push_back(std::move(e));
      entries.push_back(std::move(entry));
    }
  }
  // Boards prepare their two frames (the fast form), texts are drawn at the onset (the safe
  // form); the number of entries that failed.
  int prepare() {
    int failed = 0;
    for (size_t j = 0; j < plan.size(); ++j)
      if (plan[j].kind != Kind::Sensory && faces[j]->stimPreparation(plan[j].kind == Kind::Board ? 2 : 3) != 1)
        ++failed;
    return failed;
  }
  void clean() {
    for (auto& entry : entries) entry->stimClean();
  }
  void giveTo(CWndAVStimqv& wnd) {
    wnd.m_ppAVSStimQueue = pointers.data();
    wnd.m_nQueueCount = static_cast<unsigned>(pointers.size());
  }

  std::vector<PlannedEntry> plan;
  std::vector<std::unique_ptr<CAssembleAVSStimqv>> entries;
  std::vector<std::unique_ptr<CAVSStimQueueqv>> elements;
  std::vector<CAVSStimQueueqv*> pointers;
  std::vector<CStimFaceqv*> faces;
};

// Kinds in turn (checkerboard, text, sensory), waits in whole multiples of 50 ms (three frames
// at 60 Hz), and each entry's own values on both routes.
std::vector<PlannedEntry> mixedPlan(int n, bool shortWaits) {
  std::vector<PlannedEntry> plan;
  for (int j = 0; j < n; ++j) {
    const Kind kind = j % 3 == 0 ? Kind::Board : j % 3 == 1 ? Kind::Text : Kind::Sensory;
    const int stimWait = shortWaits ? 50 : 50 * (1 + j % 3);
    const int intvlWait = shortWaits ? 50 + 50 * (j % 2) : 50 * (1 + (j * 7) % 4);
    plan.push_back({kind, stimWait, intvlWait, 1000 + j, 1 + (j * 37) % 255});
  }
  return plan;
}

// The stimulus and interval lines of the log by entry name: their times and distances.
struct LogLine {
  long time = -1, first = 0, second = 0;  // Time/Intvl, then SS SI or IS II
};
struct ParsedLog {
  std::map<std::string, LogLine> stim, intvl;
  int stimLines = 0, intvlLines = 0;
};

ParsedLog parseLog(const CString& text) {
  ParsedLog out;
  std::istringstream in(afx::utf16ToUtf8(std::u16string_view(text.GetString(), size_t(text.GetLength()))));
  std::string line;
  while (std::getline(in, line)) {
    char name[32] = {};
    LogLine l;
    if (std::sscanf(line.c_str(), " %31s Time: %ld SS: %ld SI: %ld", name, &l.time, &l.first, &l.second) == 4) {
      out.stim[name] = l;
      ++out.stimLines;
    } else if (std::sscanf(line.c_str(), " %31s Intvl: %ld IS: %ld II: %ld", name, &l.time, &l.first, &l.second) ==
               4) {
      out.intvl[name] = l;
      ++out.intvlLines;
    }
  }
  return out;
}

std::string entryName(size_t j) {
  char name[32];
  std::snprintf(name, sizeof name, "E%03zu", j);
  return name;
}

// A serial trigger port open on the pty, sending each value as one byte.
std::unique_ptr<CSerialPortqv6trigx> serialOn(comm::testing::PtyPeer& peer) {
  auto port = std::make_unique<CSerialPortqv6trigx>();
  CString name;
  name.Format("COM%d", peer.comNumber());
  if (port->openComORW(name) != 1) return nullptr;
  port->setTrigMethod(CSerialPortqv6trigx::kMethodNumber);
  return port;
}

// Everything a run needs: the trigger routes with their receivers, the log, the headless
// output with its presenter and flip clock, and the stimulus window. Width x height is the
// output's size.
class RunRig {
 public:
  RunRig(int width, int height) : m_width(width), m_height(height) {
    for (const char16_t* key : {u"TRIGGER_NET_PIPE1", u"TRIGGER_PORT_PP1", u"TRIGGER_PORT_SP1", u"TRIGGER_PORT_USB1"})
      app.WriteProfileInt(u"TRIGGER_PORT", key, 0);
  }
  // Empty string when ready, else why not; `skip` is set when the machine has no GL context.
  std::string setUp(bool& skip) {
    skip = false;
    if (!pty.ok()) return "no pty";
    face.setNetPipeSlot(0, std::make_unique<CStimWinsockServerqv>());
    net = std::make_unique<seqtest::NetArrivals>(*face.getNetPipe(0));
    if (!net->ok()) return "the network trigger client did not connect";
    auto port = serialOn(pty);
    if (!port) return "the serial trigger port did not open on the pty";
    face.setSerialPortSlot(0, std::move(port));
    serial = std::make_unique<seqtest::PtyArrivals>(pty);
    CStimPara2Trigger::seTriggerResponseFace(&face);

    log.setFolder(CString(logDir.path().c_str()));
    log.setRecordLogFile(true);
    CStimPara6log::setStimLogqv(&log);

    std::string reason;
    output = CStimHeadlessOutput::create(m_width, m_height, &reason);
    if (!output) {
      skip = true;
      return "no OpenGL context: " + reason;
    }
    d3d11gl::setCurrentProvider(output.get());
    if (!target.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, m_width,
                         m_height, nullptr, 0))
      return "no target window";
    presenter.setFlipClock(&vblank);
    if (presenter.initStimStandard(nullptr, &target, true) != S_OK) return "the presenter did not start";
    CStimFaceqvVisual::setD3DStim(&presenter);
    if (!wnd.initStimModeWnd(nullptr)) return "no stimulus window";
    return {};
  }
  ~RunRig() {
    if (wnd.GetSafeHwnd()) {
      CStimPara8Stim::setRTStop(true);
      wnd.waitRunEnded(20000);
    }
    CStimFaceqvVisual::setD3DStim(nullptr);
    CStimPara2Trigger::seTriggerResponseFace(nullptr);
    CStimPara6log::setStimLogqv(nullptr);
    presenter.cleanStimStandard();
    d3d11gl::setCurrentProvider(nullptr);
  }
  // Runs the queue once from the start key to its end (the run thread has ended); the session
  // start is `lead` ms after the key.
  ::testing::AssertionResult run(Paradigm& p, int lead, int sessions = 1) {
    p.giveTo(wnd);
    wnd.m_nSessions = sessions;
    wnd.setPush_StartTime(lead);
    if (wnd.startStimModeWnd(&presenter, nullptr) != 1) return ::testing::AssertionFailure() << "no start";
    testsupport::pressKey(wnd, 0, VK_RETURN);
    if (wnd.m_nRunState.load() == 1 && !testsupport::pumpUntil([&] { return wnd.m_nRunState.load() != 1; }, 5000))
      return ::testing::AssertionFailure() << "the run did not start: " << afx::utf16ToUtf8(std::u16string_view(
                                                 wnd.m_strStatus.GetString(), size_t(wnd.m_strStatus.GetLength())));
    if (!wnd.waitRunEnded(600000)) return ::testing::AssertionFailure() << "the run did not end";
    return ::testing::AssertionSuccess();
  }
  // After a run: back to the sign, then the window hides on the stop key.
  void finish() {
    testsupport::pumpUntil([&] { return wnd.m_nRunState.load() == 1; }, 5000);
    testsupport::pressKey(wnd, 0, VK_ESCAPE);
    testsupport::pumpUntil([&] { return !wnd.IsWindowVisible(); }, 5000);
  }

  itemtest::RunStateGuard state;
  CWinApp app{u"WndAVStimAcceptanceTest"};
  testsupport::MessageBoxRecorder boxes;
  comm::testing::PtyPeer pty{7};
  CTriggerResponseFaceqv face;
  std::unique_ptr<seqtest::NetArrivals> net;
  std::unique_ptr<seqtest::PtyArrivals> serial;
  testsupport::TempDir logDir;
  CStimLogqv log;
  std::unique_ptr<CStimHeadlessOutput> output;
  CWnd target;
  seqtest::RecordingVBlank vblank{60};
  CD3Dstimqv presenter;
  CWndAVStimqv wnd;

 private:
  int m_width, m_height;
};

// The planned onsets of a single session starting at t0 (ms): each stimulus and interval at t0
// plus the lead plus the waits before it.
struct Schedule {
  std::vector<DWORD> stim, intvl;
  DWORD end = 0;
};
Schedule scheduleOf(const std::vector<PlannedEntry>& plan, DWORD t0, int lead) {
  Schedule s;
  DWORD at = t0 + DWORD(lead);
  for (const PlannedEntry& p : plan) {
    s.stim.push_back(at);
    at += DWORD(p.stimWait);
    s.intvl.push_back(at);
    at += DWORD(p.intvlWait);
  }
  s.end = at;
  return s;
}

// The events that present a frame, in the order of the run: every visual stimulus, and the
// interval of the texts (the checkerboard shows no interval of its own). Entry index and
// whether it is the interval.
std::vector<std::pair<size_t, bool>> framesOf(const std::vector<PlannedEntry>& plan) {
  std::vector<std::pair<size_t, bool>> frames;
  for (size_t j = 0; j < plan.size(); ++j) {
    if (plan[j].kind == Kind::Sensory) continue;
    frames.push_back({j, false});
    if (plan[j].kind == Kind::Text) frames.push_back({j, true});
  }
  return frames;
}

void expectTriggers(const char* route, const std::vector<Arrival>& got, const std::vector<int>& want) {
  SCOPED_TRACE(route);
  ASSERT_EQ(got.size(), want.size());
  int wrong = 0;
  for (size_t j = 0; j < want.size(); ++j)
    if (got[j].value != want[j] && ++wrong <= 3)
      ADD_FAILURE() << "trigger " << j << " is " << got[j].value << ", not " << want[j];
  EXPECT_EQ(wrong, 0);
}

}  // namespace

// 300 entries on virtual time. Both receivers get the 300 values in order; every stimulus and
// interval line of the log is where the plan puts it (the visual ones at their flip, which the
// plan places 2/3 ms after a planned onset); every frame flips on the first vertical blank
// after its planned time, the last entry as exactly as the first, and the last wait ends on
// the plan.
TEST(WndAVStimAcceptance, ThreeHundredMixedEntriesOnVirtualTimeKeepTriggersLogAndFlipsOnPlan) {
  // 7000 ms is vertical blank 420; a lead of 16 ms puts the first onset 2/3 ms before blank 421,
  // and waits of whole 50 ms keep every later onset there. The clock outlives the receivers'
  // threads, which may still be inside a wait on it when the test ends.
  constexpr uint64_t kStartUs = 7'000'000;
  constexpr int kLead = 16;
  seqtest::SleepJumpClock clock(kStartUs);
  RunRig rig(320, 240);
  bool skip = false;
  const std::string why = rig.setUp(skip);
  if (skip) GTEST_SKIP() << why;
  ASSERT_EQ(why, "");
  VisualAndSensoryKinds kinds;
  const std::vector<PlannedEntry> plan = mixedPlan(300, false);
  Paradigm p(plan, 200, 160, 40);
  ASSERT_EQ(p.prepare(), 0);
  afx::ScopedClock use(clock);
  rig.vblank.clear();
  ASSERT_TRUE(rig.run(p, kLead));
  // The run thread's flips (this thread presents the operator's sign between runs).
  const std::vector<uint64_t> flips = rig.vblank.flips(std::this_thread::get_id());
  const Schedule plannedAt = scheduleOf(plan, DWORD(kStartUs / 1000), kLead);
  EXPECT_EQ(CStimPara8Stim::getRTScheduledEnd(), plannedAt.end);  // no drift over the run
  EXPECT_EQ(clock.movingThreads(std::this_thread::get_id()), 1u);  // the run thread's waits moved the time
  EXPECT_EQ(clock.timeouts(), 0);

  // Triggers: count, order and values on both routes.
  std::vector<int> nt1, sp1;
  for (const PlannedEntry& e : plan) {
    nt1.push_back(e.nt1);
    sp1.push_back(e.sp1);
  }
  expectTriggers("NT1", rig.net->wait(plan.size()), nt1);
  expectTriggers("SP1", rig.serial->wait(plan.size()), sp1);

  // Flips: one per frame, each on the vertical blank right after its planned time.
  const auto frames = framesOf(plan);
  ASSERT_EQ(flips.size(), frames.size());
  const CVirtualVBlank& grid = rig.vblank.grid();
  int late = 0;
  for (size_t k = 0; k < frames.size(); ++k) {
    const auto [j, interval] = frames[k];
    const uint64_t plannedUs = uint64_t(interval ? plannedAt.intvl[j] : plannedAt.stim[j]) * 1000;
    const uint64_t tick = grid.tickUs(grid.nextTickAfter(plannedUs));
    if ((flips[k] != tick || flips[k] - plannedUs >= 1000) && ++late <= 3)
      ADD_FAILURE() << "entry " << j << (interval ? " interval" : " stimulus") << " flipped at " << flips[k]
                    << " us, planned " << plannedUs << " us, blank " << tick << " us";
  }
  EXPECT_EQ(late, 0);

  // The log: one stimulus and one interval line per entry, at the plan within 1 ms, and their
  // distances as planned.
  rig.finish();
  const ParsedLog log = parseLog(rig.log.getLogText());
  EXPECT_EQ(log.stimLines, 300);
  EXPECT_EQ(log.intvlLines, 300);
  int off = 0;
  for (size_t j = 0; j < plan.size(); ++j) {
    const std::string name = entryName(j);
    const auto s = log.stim.find(name), i = log.intvl.find(name);
    if (s == log.stim.end() || i == log.intvl.end()) {
      if (++off <= 3) ADD_FAILURE() << name << " is missing from the log";
      continue;
    }
    // The first stimulus counts from the run's start.
    const long ss = long(plannedAt.stim[j] - (j ? plannedAt.stim[j - 1] : DWORD(kStartUs / 1000)));
    const long si = long(plannedAt.stim[j] - (j ? plannedAt.intvl[j - 1] : DWORD(kStartUs / 1000)));
    const long is = long(plannedAt.intvl[j] - plannedAt.stim[j]);
    const bool ok = std::labs(s->second.time - long(plannedAt.stim[j])) <= 1 &&
                    std::labs(i->second.time - long(plannedAt.intvl[j])) <= 1 &&
                    std::labs(s->second.first - ss) <= 1 && std::labs(s->second.second - si) <= 1 &&
                    std::labs(i->second.first - is) <= 1;
    if (!ok && ++off <= 3)
      ADD_FAILURE() << name << " (" << kindName(plan[j].kind) << "): Time " << s->second.time << " SS "
                    << s->second.first << " SI " << s->second.second << ", Intvl " << i->second.time << " IS "
                    << i->second.first << "; planned " << plannedAt.stim[j] << " / " << plannedAt.intvl[j];
  }
  EXPECT_EQ(off, 0);
  EXPECT_EQ(rig.boxes.count(), 0u);
  p.clean();
}

namespace {

std::string figures(const char* what, const std::vector<int64_t>& us) {
  char line[160];
  std::snprintf(line, sizeof line, "%-34s n %3zu  p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", what, us.size(),
                double(seqtest::percentile(us, 50)) / 1000.0, double(seqtest::percentile(us, 99)) / 1000.0,
                double(seqtest::percentile(us, 100)) / 1000.0);
  return line;
}

}  // namespace

// 60 entries on the real clock (the vertical blank still virtual, at 60 Hz on the monotonic
// clock). The figures are printed: how late each onset came (a visual one against the blank
// right after its planned time, a sensory one by its first trigger's arrival against the plan)
// and how long after its flip each visual trigger arrived on each route. Asserted only what
// no load can change: every trigger arrives, in order, with its value; no visual trigger
// arrives before its flip; no onset comes before its plan.
TEST(WndAVStimAcceptance, SixtyMixedEntriesOnTheRealClockTriggerAfterTheirFlips) {
  RunRig rig(320, 240);
  bool skip = false;
  const std::string why = rig.setUp(skip);
  if (skip) GTEST_SKIP() << why;
  ASSERT_EQ(why, "");
  VisualAndSensoryKinds kinds;
  const std::vector<PlannedEntry> plan = mixedPlan(60, true);
  Paradigm p(plan, 200, 160, 40);
  ASSERT_EQ(p.prepare(), 0);
  constexpr int kLead = 100;
  rig.vblank.clear();
  ASSERT_TRUE(rig.run(p, kLead));
  const std::vector<uint64_t> flips = rig.vblank.flips(std::this_thread::get_id());
  const std::vector<Arrival> nt1 = rig.net->wait(plan.size()), sp1 = rig.serial->wait(plan.size());
  rig.finish();

  // The session began where its last wait's planned end, less the waits and the lead, puts it.
  DWORD waits = 0;
  for (const PlannedEntry& e : plan) waits += DWORD(e.stimWait + e.intvlWait);
  const Schedule plannedAt = scheduleOf(plan, CStimPara8Stim::getRTScheduledEnd() - waits - kLead, kLead);

  std::vector<int> wantNt1, wantSp1;
  for (const PlannedEntry& e : plan) {
    wantNt1.push_back(e.nt1);
    wantSp1.push_back(e.sp1);
  }
  expectTriggers("NT1", nt1, wantNt1);
  expectTriggers("SP1", sp1, wantSp1);
  for (size_t j = 1; j < nt1.size() && j < sp1.size(); ++j) {
    EXPECT_GE(nt1[j].atUs, nt1[j - 1].atUs) << j;
    EXPECT_GE(sp1[j].atUs, sp1[j - 1].atUs) << j;
  }
  const auto frames = framesOf(plan);
  ASSERT_EQ(flips.size(), frames.size());
  ASSERT_EQ(nt1.size(), plan.size());
  ASSERT_EQ(sp1.size(), plan.size());

  const CVirtualVBlank& grid = rig.vblank.grid();
  std::vector<int64_t> visualLate, sensoryLate, afterFlipNt1, afterFlipSp1;
  for (size_t k = 0; k < frames.size(); ++k) {
    const auto [j, interval] = frames[k];
    const uint64_t plannedUs = uint64_t(interval ? plannedAt.intvl[j] : plannedAt.stim[j]) * 1000;
    EXPECT_EQ(flips[k], grid.tickUs(grid.nextTickAfter(flips[k] - 1))) << "entry " << j << ": not on a blank";
    EXPECT_GT(flips[k], plannedUs) << "entry " << j << " flipped before its plan";
    visualLate.push_back(int64_t(flips[k]) - int64_t(grid.tickUs(grid.nextTickAfter(plannedUs))));
    if (interval) continue;
    // The trigger goes out once the flip is confirmed.
    EXPECT_GE(nt1[j].atUs, flips[k]) << "entry " << j << ": NT1 before the flip";
    EXPECT_GE(sp1[j].atUs, flips[k]) << "entry " << j << ": SP1 before the flip";
    afterFlipNt1.push_back(int64_t(nt1[j].atUs - flips[k]));
    afterFlipSp1.push_back(int64_t(sp1[j].atUs - flips[k]));
  }
  for (size_t j = 0; j < plan.size(); ++j) {
    if (plan[j].kind != Kind::Sensory) continue;
    const uint64_t plannedUs = uint64_t(plannedAt.stim[j]) * 1000;
    const uint64_t first = std::min(nt1[j].atUs, sp1[j].atUs);
    EXPECT_GE(first, plannedUs) << "entry " << j << " triggered before its plan";
    sensoryLate.push_back(int64_t(first) - int64_t(plannedUs));
  }
  const ParsedLog log = parseLog(rig.log.getLogText());
  EXPECT_EQ(log.stimLines, 60);
  EXPECT_EQ(log.intvlLines, 60);
  std::printf("%s%s%s%s", figures("visual onset - its blank", visualLate).c_str(),
              figures("sensory trigger - planned onset", sensoryLate).c_str(),
              figures("NT1 arrival - flip (TCP loopback)", afterFlipNt1).c_str(),
              figures("SP1 arrival - flip (pty)", afterFlipSp1).c_str());
  p.clean();
}

namespace {

struct BoardCase {
  const char* name;
  int mode;  // 2 prepared frames, 3 drawn at the onset
};

class CheckerboardReadBack : public ::testing::TestWithParam<BoardCase> {};

// The board's blocks on a 1920 x 1080 screen: the default 600 x 600 board of 60-pixel blocks,
// centred (660 ... 1259, 240 ... 839). In `phase` the block (row, col) is white where
// row + col + phase is even.
int wrongBlocks(const std::vector<uint8_t>& screen, int phase) {
  constexpr int kW = 1920, x0 = 660, y0 = 240;
  const auto at = [&](int x, int y) {
    const uint8_t* px = screen.data() + (size_t(y) * kW + size_t(x)) * 4;
    return uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0];
  };
  int wrong = 0;
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 10; ++col) {
      const uint32_t want = (row + col + phase) % 2 == 0 ? 0xFFFFFFu : 0u;
      // The block's corners and centre.
      for (const auto& [dx, dy] : {std::pair{0, 0}, {59, 0}, {0, 59}, {59, 59}, {30, 30}}) {
        const uint32_t got = at(x0 + col * 60 + dx, y0 + row * 60 + dy);
        if (got != want && ++wrong <= 3)
          ADD_FAILURE() << "phase " << phase << ": block " << row << "," << col << " pixel +" << dx << "+" << dy
                        << " is " << std::hex << got;
      }
    }
  // Just outside the board, the background.
  for (const auto& [x, y] : {std::pair{659, 240}, {660, 239}, {1260, 839}, {1259, 840}, {5, 5}})
    if (at(x, y) != 0u && ++wrong <= 3) ADD_FAILURE() << "phase " << phase << ": " << x << "," << y << " is not black";
  return wrong;
}

}  // namespace

// One checkerboard, prepared on this thread, shown at two successive onsets (two sessions) by
// the run thread: the screen read back at each flip shows the board in one phase, then
// reversed; each flip's triggers follow it on both routes.
TEST_P(CheckerboardReadBack, BlocksAtTheOnsetAndAfterTheReversal) {
  seqtest::SleepJumpClock clock(3'000'000);  // outlives the receivers' threads
  RunRig rig(1920, 1080);
  bool skip = false;
  const std::string why = rig.setUp(skip);
  if (skip) GTEST_SKIP() << why;
  ASSERT_EQ(why, "");
  VisualAndSensoryKinds kinds;
  Paradigm p({{Kind::Board, 100, 50, 77, 7}}, 600, 600, 60);
  ASSERT_EQ(p.faces[0]->stimPreparation(GetParam().mode), 1);
  std::vector<std::vector<uint8_t>> onScreen;
  const std::thread::id self = std::this_thread::get_id();  // presents the sign, not the board
  rig.vblank.onFlip = [&](uint64_t) {
    if (std::this_thread::get_id() != self) onScreen.push_back(rig.output->screenPixels());
  };
  afx::ScopedClock use(clock);
  rig.wnd.setInterSessionTime(200);
  ASSERT_TRUE(rig.run(p, 16, 2));
  rig.vblank.onFlip = nullptr;
  ASSERT_EQ(onScreen.size(), 2u);
  for (const auto& screen : onScreen) ASSERT_EQ(screen.size(), size_t(1920) * 1080 * 4);
  EXPECT_EQ(wrongBlocks(onScreen[0], 0), 0);
  EXPECT_EQ(wrongBlocks(onScreen[1], 1), 0);
  EXPECT_EQ(static_cast<BoardFace*>(p.faces[0])->board().m_nPhaseIndex, 0);  // board 1, then board 0
  // The run thread let the context go at its end: this thread reads the last frame back.
  const std::vector<uint8_t> last = rig.output->screenPixels();
  ASSERT_EQ(last.size(), size_t(1920) * 1080 * 4);
  EXPECT_EQ(wrongBlocks(last, 1), 0);
  expectTriggers("NT1", rig.net->wait(2), {77, 77});
  expectTriggers("SP1", rig.serial->wait(2), {7, 7});
  rig.finish();
  p.clean();
}

INSTANTIATE_TEST_SUITE_P(Modes, CheckerboardReadBack,
                         ::testing::Values(BoardCase{"PreparedFrames", 2}, BoardCase{"DrawnAtTheOnset", 3}),
                         [](const ::testing::TestParamInfo<BoardCase>& info) { return std::string(info.param.name); });
