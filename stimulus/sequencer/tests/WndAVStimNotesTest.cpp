// The stimulus window around a run and on its frames, on a headless stimulus screen with a
// virtual vertical blank: the preface notes, the background sound on the memory sound back end
// (looping from before the first onset to after the last, then cleaned) and the end notes, in
// that order; notes and background sound switched off give nothing; 300 visual entries whose
// stimuli and intervals each flip on the first tick at or after their plan, without drift.
#include "stimulus/sequencer/WndAVStim.h"

#include "SeqTestSupport.h"
#include "afx/Clock.h"
#include "afxui/Image.h"
#include "afxui/Keyboard.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimFlipClock.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/items/HearingStimuli/tests/AuditoryTestSupport.h"
#include "stimulus/sequencer/AVSStimQueue.h"
#include "stimulus/sound/SoundDeck/DirectSnd3DBuff.h"
#include "stimulus/sequencer/AssembleAVSStim.h"
#include "stimulus/visual/bio_analysis_data_to_stimulus_image/BioAnaData2StimImagFace.h"
#include "stimulus/visual/visual_stimulus/Image2D.h"
#include "stimulus/visual/visual_stimulus/PatternReversal.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using seqtest::RegisteredKinds;

namespace {

// The 60 Hz virtual vertical blank, keeping every flip time.
class RecordingVBlank final : public CStimFlipClock {
 public:
  uint64_t waitFlip(unsigned syncInterval) override {
    const uint64_t t = vblank.waitFlip(syncInterval);
    flips.push_back(t);
    return t;
  }
  // The first tick at or after t.
  uint64_t tickAtOrAfter(uint64_t tUs) const { return vblank.tickUs(vblank.nextTickAfter(tUs - 1)); }
  CVirtualVBlank vblank{60};
  std::vector<uint64_t> flips;  // written by the presenting thread, read after it has ended
};

// A visual item holding the parameters given.
class VisualFace : public CStimFaceqvVisualqv {
 public:
  VisualFace(CStimParaqvVisualqv* para, int kind) { replaceParameters(para, kind); }
};

// A picture note shown for `ms`.
VisualFace* pictureNote(float ms) {
  auto* para = new CStimParaqvVisualqvImage2Dqv;
  CImage image;
  EXPECT_TRUE(image.Create(40, 20, 24));
  para->m_pImageqvx = std::make_unique<CBioAnaData2StimImagFaceqv>();
  EXPECT_EQ(para->m_pImageqvx->setCImage2BioAnaData(&image), 1);
  para->m_fStimTime = ms;
  EXPECT_EQ(para->stimPreparation(3), 1);
  return new VisualFace(para, kVisualKindImage2D);
}

// An auditory item with a 100 ms sound in a 2D buffer of its own, and its time.
void giveSound(CStimFaceqvAuditoryqv& face, float ms) {
  CSoundBankx sound;
  audtest::setLevelSound(sound, 4410, 1, 1000);
  ASSERT_EQ(face.setSndData(&sound), 1);
  CStimParaqvAuditoryqv* para = face.getAuditoryParaqv();
  para->setSoundMode(CStimParaqvAuditory::kMode2D);
  ASSERT_EQ(para->setStimTime(ms), 1);
}

DWORD bufferStatus(CStimFaceqvAuditoryqv& face) {
  CStimParaqvAuditoryqv* para = face.getAuditoryParaqv();
  if (!para || !para->get2DBuffer() || !para->get2DBuffer()->getSecondaryBuffer()) return 0xFFFFFFFFu;
  DWORD status = 0;
  para->get2DBuffer()->getSecondaryBuffer()->GetStatus(&status);
  return status;
}

// The trigger-only item with a look at the world at each of its onsets.
class WatchingFace : public seqtest::TriggerFace {
 public:
  int sendStim(DWORD& t) override {
    const int r = TriggerFace::sendStim(t);
    if (onStim) onStim();
    return r;
  }
  int sendInterval(DWORD& t) override {
    const int r = TriggerFace::sendInterval(t);
    if (onInterval) onInterval();
    return r;
  }
  std::function<void()> onStim, onInterval;
};

class StimulusScreen : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  void SetUp() override {
    std::string reason;
    output = CStimHeadlessOutput::create(kWidth, kHeight, &reason);
    if (!output) GTEST_SKIP() << "no OpenGL context: " << reason;
    d3d11gl::setCurrentProvider(output.get());
    ASSERT_TRUE(screen.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, kWidth,
                                kHeight, nullptr, 0));
    presenter.setFlipClock(&flips);
    ASSERT_EQ(presenter.initStimStandard(nullptr, &screen, true), S_OK);
    CStimFaceqvVisual::setD3DStim(&presenter);
    ASSERT_TRUE(wnd.initStimModeWnd(nullptr));
  }
  void TearDown() override {
    CStimFaceqvVisual::setD3DStim(nullptr);
    if (output) {
      presenter.setFlipClock(nullptr);
      presenter.cleanStimStandard();
    }
    d3d11gl::setCurrentProvider(nullptr);
  }
  // Starts the run with the start key and waits until the window shows its sign again; the run
  // thread has let the context go, and the test's thread takes it back.
  void run() {
    testsupport::pressKey(wnd, 0, VK_RETURN);
    ASSERT_TRUE(wnd.waitRunEnded(60000));
    ASSERT_TRUE(testsupport::pumpUntil([&] { return wnd.m_nRunState.load() == 1; }));
    ASSERT_TRUE(output->makeCurrent());
  }

  audtest::RunState audioState;
  itemtest::RunStateGuard state;
  RegisteredKinds kinds;
  testsupport::MessageBoxRecorder boxes;
  std::unique_ptr<CStimHeadlessOutput> output;
  CWnd screen;
  RecordingVBlank flips;
  CD3Dstimqv presenter;
  CWndAVStimqv wnd;
};

// One entry between notes and background sound. The preface picture flips at the first tick
// after the start and lasts 200 ms, then the 300 ms notice sound plays; the background loop is
// playing at the stimulus and at the interval; after the last wait the loop is stopped and its
// buffer released, then the end picture (150 ms) and the end notice (250 ms) follow.
TEST_F(StimulusScreen, NotesAndBackgroundSoundFrameTheRun) {
  auto backend = std::make_shared<dsound::MemoryBackend>();
  dsound::setBackend(backend);
  afx::VirtualClock deviceClock(10'000'000);  // the device keeps the clock it was opened on
  CDirectSndDeviceqv device;
  {
    afx::ScopedClock useDevice(deviceClock);
    ASSERT_EQ(device.createDSndObject(nullptr), 1);
    ASSERT_TRUE(backend->waitCaughtUp());
    CStimFaceqvAuditory::setDirectSndDevice(&device);

    itemtest::JumpClock clock(6'000'300);
    afx::ScopedClock use(clock);
    std::unique_ptr<VisualFace> prefaceVisual(pictureNote(200)), endVisual(pictureNote(150));
    CStimFaceqvAuditoryqv prefaceNotice, endNotice, background;
    giveSound(prefaceNotice, 300);
    giveSound(endNotice, 250);
    giveSound(background, 100);
    ASSERT_EQ(prefaceNotice.getAuditoryParaqv()->sndData2DSBuf2nd(), 1);
    ASSERT_EQ(endNotice.getAuditoryParaqv()->sndData2DSBuf2nd(), 1);

    CAssembleAVSStimqv entry;
    auto* face = new WatchingFace;
    entry.setStimuliSensory(face);
    CAVSStimQueueqv element;
    element.m_pAVSStim = &entry;
    element.m_nStimWait = 40;
    element.m_nIntvlWait = 60;
    CAVSStimQueueqv* queue[] = {&element};
    wnd.m_ppAVSStimQueue = queue;
    wnd.m_nQueueCount = 1;
    wnd.setPush_StartTime(10);
    wnd.m_pPrefaceVisual = prefaceVisual.get();
    wnd.m_bPrefaceVisual = 1;
    wnd.m_pPrefaceAuditory = &prefaceNotice;
    wnd.m_bPrefaceAuditory = 1;
    wnd.m_pEndnoteVisual = endVisual.get();
    wnd.m_bEndnoteVisual = 1;
    wnd.m_pEndnoteAuditory = &endNotice;
    wnd.m_bEndnoteAuditory = 1;
    wnd.m_pBkgrndSnd = &background;
    EXPECT_EQ(wnd.setBackgroundSndPlayInfo(true, true), 1);

    constexpr DWORD kLooping = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
    DWORD backgroundAtStim = 0, backgroundAtInterval = 0, prefaceAtStim = 0, endAtStim = 0;
    size_t flipsAtStim = 0;
    face->onStim = [&] {
      backgroundAtStim = bufferStatus(background);
      prefaceAtStim = bufferStatus(prefaceNotice);
      endAtStim = bufferStatus(endNotice);
      flipsAtStim = flips.flips.size();
    };
    face->onInterval = [&] { backgroundAtInterval = bufferStatus(background); };

    ASSERT_EQ(wnd.startStimModeWnd(nullptr, nullptr), 1);
    const uint64_t start = clock.nowUs();
    run();

    // The preface: the picture first, then the notice sound, then the stimulus.
    ASSERT_EQ(flips.flips.size(), 2u);
    const uint64_t prefaceFlip = flips.flips[0];
    EXPECT_EQ(prefaceFlip, flips.vblank.tickUs(flips.vblank.nextTickAfter(start)));
    EXPECT_EQ(flipsAtStim, 1u);
    const DWORD sessionStart = DWORD((prefaceFlip + 500'000) / 1000);
    ASSERT_EQ(face->stimStamps.size(), 1u);
    EXPECT_EQ(face->stimStamps[0], sessionStart + 10);
    EXPECT_EQ(prefaceAtStim & DSBSTATUS_PLAYING, DWORD(DSBSTATUS_PLAYING));
    EXPECT_EQ(endAtStim & DSBSTATUS_PLAYING, 0u);
    // The background loop around the onsets, released after the run.
    EXPECT_EQ(backgroundAtStim & kLooping, kLooping);
    EXPECT_EQ(backgroundAtInterval & kLooping, kLooping);
    EXPECT_EQ(bufferStatus(background), 0xFFFFFFFFu);
    // The end notes after the last wait: the picture, then the notice sound.
    const DWORD lastEnd = sessionStart + 110;
    EXPECT_EQ(CStimPara8Stim::getRTScheduledEnd(), lastEnd);
    EXPECT_EQ(flips.flips[1], flips.vblank.tickUs(flips.vblank.nextTickAfter(uint64_t(lastEnd) * 1000)));
    EXPECT_EQ(bufferStatus(endNotice) & DSBSTATUS_PLAYING, DWORD(DSBSTATUS_PLAYING));
    EXPECT_EQ(clock.nowUs(), flips.flips[1] + 400'000);
    EXPECT_EQ(boxes.count(), 0u);

    // Called on their own, each gives its two notes.
    EXPECT_EQ(wnd.showPreface(), 2);
    EXPECT_EQ(wnd.showEndnote(), 2);
    CStimFaceqvAuditory::setDirectSndDevice(nullptr);
    prefaceNotice.stimClean();
    endNotice.stimClean();
  }
  dsound::setBackend(nullptr);
}

// 300 checkerboard entries with shown intervals: each stimulus and each interval flips on the
// first vertical blank at or after its planned time (plans landing exactly on a tick flip
// there), and the plan goes on from the unquantised times, so the last wait ends where t0 plus
// the sum of the waits puts it.
TEST_F(StimulusScreen, ThreeHundredVisualEntriesFlipOnTheirTicksWithoutDrift) {
  itemtest::JumpClock clock(6'000'300);
  afx::ScopedClock use(clock);
  constexpr int kEntries = 300;
  const auto stimWait = [](int j) { return 20 + j % 7; };
  const auto intvlWait = [](int j) { return 30 + (j % 11) * 3; };
  std::vector<std::unique_ptr<CAssembleAVSStimqv>> entries;
  std::vector<std::unique_ptr<CAVSStimQueueqv>> elements;
  std::vector<CAVSStimQueueqv*> queue;
  for (int j = 0; j < kEntries; ++j) {
    auto* board = new CStimParaqvVisualqvPatternReversalqv;
    board->m_bShowIntvl = true;
    board->m_fIntvlTime = float(intvlWait(j));
    board->m_crIntvlBkgrnd = RGB(40, 40, 40);
    auto* face = new VisualFace(board, kVisualKindPatternReversal);
    ASSERT_EQ(face->stimPreparation(1), 1);
    auto entry = std::make_unique<CAssembleAVSStimqv>();
    entry->setStimVisual(face);
    auto e = std::make_unique<CAVSStimQueueqv>();
    e->m_pAVSStim = entry.get();
    e->m_nStimWait = stimWait(j);
    e->m_nIntvlWait = intvlWait(j);
    queue.push_back(e.get());
    elements.push_back(std::move(e));
    entries.push_back(std::move(entry));
  }
  wnd.m_ppAVSStimQueue = queue.data();
  wnd.m_nQueueCount = kEntries;
  wnd.setPush_StartTime(10);
  ASSERT_EQ(wnd.startStimModeWnd(nullptr, nullptr), 1);
  const DWORD t0 = timeGetTime();
  run();

  ASSERT_EQ(flips.flips.size(), size_t(2 * kEntries));
  DWORD at = t0 + 10;
  int plansOnATick = 0;
  for (int j = 0; j < kEntries; ++j) {
    SCOPED_TRACE(j);
    const uint64_t stimPlan = uint64_t(at) * 1000;
    EXPECT_EQ(flips.flips[2 * j], flips.tickAtOrAfter(stimPlan));
    if (flips.flips[2 * j] == stimPlan) ++plansOnATick;
    at += stimWait(j);
    EXPECT_EQ(flips.flips[2 * j + 1], flips.tickAtOrAfter(uint64_t(at) * 1000));
    at += intvlWait(j);
  }
  EXPECT_GT(plansOnATick, 0);
  EXPECT_EQ(CStimPara8Stim::getRTScheduledEnd(), at);
  EXPECT_EQ(boxes.count(), 0u);
  for (auto& entry : entries) entry->stimClean();
}

// Nothing is given or played when the switches are off or the items are missing.
TEST(WndAVStimNotes, SwitchedOffOrMissingNotesAndBackgroundSoundGiveNothing) {
  itemtest::RunStateGuard state;
  CWndAVStimqv wnd;
  EXPECT_EQ(wnd.showPreface(), 0);
  EXPECT_EQ(wnd.showEndnote(), 0);
  VisualFace empty(nullptr, kVisualKindNone);  // no picture parameters: nothing to show
  CStimFaceqvAuditoryqv silent;                // no sound
  wnd.m_pPrefaceVisual = &empty;
  wnd.m_pPrefaceAuditory = &silent;
  wnd.m_pEndnoteVisual = &empty;
  wnd.m_pEndnoteAuditory = &silent;
  EXPECT_EQ(wnd.showPreface(), 0);  // switches off
  wnd.m_bPrefaceVisual = wnd.m_bPrefaceAuditory = 1;
  wnd.m_bEndnoteVisual = wnd.m_bEndnoteAuditory = 1;
  EXPECT_EQ(wnd.showPreface(), 0);
  EXPECT_EQ(wnd.showEndnote(), 0);

  // Background sound: nothing to play is no failure; an item that cannot be prepared is.
  EXPECT_EQ(wnd.playBackgroundSndLoop(), 1);
  EXPECT_EQ(wnd.stopPlayBackgroundSnd(), 0);
  wnd.m_pBkgrndSnd = &silent;
  EXPECT_EQ(wnd.playBackgroundSndLoop(), 1);  // not switched on
  EXPECT_EQ(wnd.setBackgroundSndPlayInfo(true, true), 1);
  EXPECT_EQ(wnd.m_bPlayBkgrndSnd, 1);
  EXPECT_EQ(wnd.m_bLoopBkgrndSnd, 1);
  EXPECT_EQ(wnd.playBackgroundSndLoop(), 0);
  EXPECT_EQ(wnd.stopPlayBackgroundSnd(), 1);
}

}  // namespace
