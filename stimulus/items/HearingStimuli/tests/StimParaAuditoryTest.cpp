// The auditory item's parameters on the memory back end with the virtual clock: play time and
// stimulus time, sound sources, buffers and pan, the onset (sound start, first sample, then the
// trigger to a parallel port on fake registers), onsets that cannot play, the notice sound and
// the messages of the failure paths.
#include "stimulus/items/HearingStimuli/StimParaAuditory.h"

#include "AuditoryTestSupport.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "afx/MultimediaTimer.h"
#include "afxui/WinApp.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "stimulus/items/stimulus_general/StimLog.h"
#include "stimulus/items/stimulus_general/tests/ItemTestSupport.h"
#include "stimulus/sound/SoundDeck/DirectSnd3DBuff.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>

using audtest::DeviceFixture;
using audtest::setLevelSound;
using testsupport::MessageBoxRecorder;

namespace {

bool eventually(const std::function<bool()>& done, int timeoutMs = 5000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

// An item holding a mono sound of `frames` frames, level 1000.
void giveSound(CStimParaqvAuditoryqv& item, size_t frames, WORD channels = 1) {
  CSoundBankx sound;
  setLevelSound(sound, frames, channels, 1000);
  ASSERT_EQ(item.setSndData(&sound), 1);
}

}  // namespace

TEST(StimParaAuditory, DefaultsAndAssignment) {
  audtest::RunState state;
  CStimParaqvAuditoryqv item;
  EXPECT_EQ(item.getStimTime(), 300.0f);
  EXPECT_EQ(item.getIntvlTime(), 300.0f);
  EXPECT_EQ(item.getTrial(), 30);
  EXPECT_EQ(item.getStimName(), CString("NON"));
  EXPECT_EQ(item.m_strNote, CString("NON"));
  EXPECT_EQ(item.getListItemId(), -1);
  EXPECT_EQ(item.m_nStimModule, 2000);
  EXPECT_EQ(item.getSoundMode(), 2);
  EXPECT_EQ(item.getSourceKind(), 0);
  EXPECT_EQ(item.getEar(), 0);
  EXPECT_EQ(item.get2DBuffer(), nullptr);
  EXPECT_EQ(item.get3DBuffer(), nullptr);
  EXPECT_EQ(item.getPlayTime(), 0.0f);

  // Assignment copies times, trigger, name, trials, sound and mode; not ear or source kind.
  CStimParaqvAuditoryqv other;
  giveSound(other, 4410);
  other.m_fStimTime = 700.0f;
  other.m_fIntvlTime = 50.0f;
  other.setTrgValue2TrgPkg(9, 9, 9, 0);
  other.setStimName(CString("Tone"));
  other.setTrial(4);
  other.setSoundMode(3);
  other.setEar(2);
  item = other;
  EXPECT_EQ(item.getStimTime(), 700.0f);
  EXPECT_EQ(item.getIntvlTime(), 50.0f);
  EXPECT_EQ(item.getStimName(), CString("Tone"));
  EXPECT_EQ(item.getTrial(), 4);
  EXPECT_EQ(item.getSoundMode(), 3);
  EXPECT_EQ(item.getEar(), 0);
  EXPECT_EQ(item.getSourceKind(), 0);
  EXPECT_EQ(item.getSndDataSize(), 8820u);
  EXPECT_NE(item.getSndData(), other.getSndData());
  int nt = 0, pp = 0, sp = 0, usb = 0;
  item.getTrigPkgValue(nt, pp, sp, usb);
  EXPECT_EQ(pp, 9);
}

// A sound of 1.5 s with a stimulus time of 300 ms: after loading the stimulus time is 1501 ms,
// and a shorter time is refused with the message.
TEST(StimParaAuditory, TheStimulusTimeIsNeverShorterThanTheSound) {
  audtest::RunState state;
  MessageBoxRecorder boxes;
  CStimParaqvAuditoryqv item;
  giveSound(item, 66150);
  EXPECT_EQ(item.getSourceKind(), 2);
  EXPECT_FLOAT_EQ(item.getPlayTime(), 1500.0f);
  EXPECT_FLOAT_EQ(item.getStimTime(), 1501.0f);
  EXPECT_EQ(item.setStimTime(1000.0f), 0);
  EXPECT_EQ(boxes.last(), CString("The stimulation time  must be longer the sound play time!"));
  EXPECT_FLOAT_EQ(item.getStimTime(), 1501.0f);
  EXPECT_EQ(item.setStimTime(2000.0f), 1);
  EXPECT_FLOAT_EQ(item.getStimTime(), 2000.0f);
  EXPECT_EQ(item.cleanData(), 1);
  EXPECT_EQ(item.getSndDataSize(), 0u);
  EXPECT_EQ(item.getPlayTime(), 0.0f);
}

TEST(StimParaAuditory, FailurePathsShowTheirMessages) {
  audtest::RunState state;
  MessageBoxRecorder boxes;
  CStimParaqvAuditoryqv item;
  struct Case {
    std::function<int()> call;
    const char* message;  // null: no message
  };
  const std::vector<Case> cases = {
      {[&] { return item.sndData2DSBuf2nd(); }, "No Sound Data holder error?!"},
      {[&] { return item.setNewDSnd2DSBuffer2(); }, "No Sound Data  error?!"},
      {[&] { return item.sndData2DirectSnd3D(); }, "No Sound Data  error?!"},
      {[&] { return item.setNewD3DSndStim(); }, "No Sound Data ?!"},
      {[&] { return item.setupD3DSnd(); }, "No sound source!"},
      {[&] { return item.setSndPlayCtl(); }, "Sound play control is not available"},
      {[&] { return item.sendSndStimDS(); }, nullptr},
      {[&] { return item.stopSndStimDS(); }, nullptr},
      {[&] { return item.sendSndStimDS3D(); }, nullptr},
      {[&] { return item.playLoop(); }, nullptr},
      {[&] { return item.stopLoop(); }, nullptr},
      {[&] { return item.panCenter(); }, nullptr},
      // Without a device nothing is released and nothing is shown.
      {[&] { return item.releaseDSndRelatedBuffer(); }, nullptr},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    boxes.clear();
    EXPECT_EQ(cases[i].call(), 0) << i;
    if (cases[i].message) EXPECT_EQ(boxes.last(), CString(cases[i].message)) << i;
    else EXPECT_TRUE(boxes.texts().empty()) << i;
  }
  EXPECT_EQ(item.stopSndStimDS3D(), 1);
  giveSound(item, 100);
  EXPECT_EQ(item.setupD3DSnd(), 0);
  EXPECT_EQ(boxes.last(), CString("Direct sound control has not been initialized"));
  item.setSoundMode(4);
  for (auto call : {std::function<int()>([&] { return item.initDirectSndBuffer(); }),
                    std::function<int()>([&] { return item.stopSndStim(); })}) {
    boxes.clear();
    EXPECT_EQ(call(), 0);
    EXPECT_EQ(boxes.last(), CString("Stimulation mode error"));
  }
  EXPECT_EQ(item.designAuditoryStimqv(), 0);
  EXPECT_EQ(boxes.last(), CString("Stimulation mode error"));
}

class AuditoryPlayback : public DeviceFixture {};

// Building the 2D buffer applies the stored ear; panning works only in mode 2 with a buffer;
// releasing deletes the buffer object of the current mode.
TEST_F(AuditoryPlayback, BuffersPanAndRelease) {
  MessageBoxRecorder boxes;
  CStimParaqvAuditoryqv item;
  giveSound(item, 1000);
  EXPECT_EQ(item.sndData2DSBuf2nd(), 0);  // no device yet
  CStimParaqvAuditory::m_pDirectSndDeviceqv = &m_dev;
  item.setEar(CStimParaqvAuditory2DS::kEarLeft);
  ASSERT_EQ(item.stimPreparation(-1), 1);
  ASSERT_NE(item.get2DBuffer(), nullptr);
  LONG pan = 0;
  ASSERT_EQ(item.get2DBuffer()->getSecondaryBuffer()->GetPan(&pan), DS_OK);
  EXPECT_EQ(pan, DSBPAN_LEFT);  // left ear only: the right channel muted
  EXPECT_EQ(item.panMuteLeft(), 1);
  EXPECT_EQ(item.getEar(), 2);
  item.get2DBuffer()->getSecondaryBuffer()->GetPan(&pan);
  EXPECT_EQ(pan, DSBPAN_RIGHT);
  EXPECT_EQ(item.panCenter(), 1);
  EXPECT_EQ(item.getEar(), 0);

  // Refilling keeps the buffer object.
  CDirectSnd3DBuffqv* before = item.get2DBuffer();
  EXPECT_EQ(item.setNewDSnd2DSBuffer2(), 1);
  EXPECT_EQ(item.get2DBuffer(), before);

  // Mode 3: stereo mixed to mono, panning refused.
  giveSound(item, 1000, 2);
  EXPECT_EQ(item.changeStereo2Mono(), 1);
  EXPECT_EQ(item.getWfx().nChannels, 1);
  EXPECT_EQ(item.sndData2DirectSnd3D(), 1);
  EXPECT_EQ(item.getSoundMode(), 3);
  ASSERT_NE(item.get3DBuffer(), nullptr);
  EXPECT_NE(item.get3DBuffer()->get3DBuffer(), nullptr);
  EXPECT_EQ(item.panCenter(), 0);
  EXPECT_EQ(item.stimClean(), 1);
  EXPECT_EQ(item.get3DBuffer(), nullptr);
  EXPECT_NE(item.get2DBuffer(), nullptr);
  item.setSoundMode(2);
  EXPECT_EQ(item.stimClean(), 1);
  EXPECT_EQ(item.get2DBuffer(), nullptr);
  EXPECT_TRUE(boxes.texts().empty());
}

// The onset: the sound is started, the device takes its first samples at the next period, and
// only then does the trigger go out on the parallel port; the stamp follows the trigger.
class AuditoryOnset : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    m_tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE,COMPAT");
    m_lpt1 = &m_ports.registers(0);
    m_face.cleanTrigPackage();  // a PP1 named by the profile would keep the port it has
    ASSERT_EQ(m_face.initPPTrig(), 0x378);
    m_lpt1->clearLog();
    CStimPara2Trigger::seTriggerResponseFace(&m_face);
    m_log.setRecordLogFile(true);
    CStimPara6log::setStimLogqv(&m_log);
    CStimParaqvAuditory::m_pDirectSndDeviceqv = &m_dev;
    m_backend->setOutputTap([this](const int16_t* s, uint32_t frames, uint64_t us) {
      std::lock_guard<std::mutex> lock(m_tapLock);
      for (uint32_t i = 0; i < frames * 2; ++i)
        if (s[i] != 0 && m_firstSoundUs == 0) m_firstSoundUs = us;
    });
    m_item.setTrgValue2TrgPkg(0, 7, 0, 0);
    m_item.setStimName(CString("Beep"));
    giveSound(m_item, 4410);
  }
  void TearDown() override {
    CStimPara2Trigger::seTriggerResponseFace(nullptr);
    DeviceFixture::TearDown();
  }
  std::vector<parport::testing::Access> triggerWrites() const {
    std::vector<parport::testing::Access> v;
    for (const auto& a : m_lpt1->accesses(parport::Register::Data, true))
      if (a.value != 0) v.push_back(a);
    return v;
  }
  uint64_t firstSoundUs() {
    std::lock_guard<std::mutex> lock(m_tapLock);
    return m_firstSoundUs;
  }
  // Runs sendStim on a thread; the clock is put at `startUs` first. Returns the result and the
  // stamp once the trigger pulse has been let through.
  std::pair<int, DWORD> onset(uint64_t startUs, uint64_t firstSampleUs) {
    m_clock.setUs(startUs);
    EXPECT_TRUE(m_backend->waitCaughtUp());  // the periods due so far are mixed
    CStimPara8Stim::setRTStimTimePoint(timeGetTime());
    CStimPara8Stim::setRTNextWaitTime(0);
    DWORD stamp = 0;
    auto running = std::async(std::launch::async, [&] { return m_item.sendStim(stamp); });
    // The mixer and the onset both wait on the clock; nothing went out yet.
    EXPECT_TRUE(m_clock.waitForSleepers(2));
    EXPECT_TRUE(triggerWrites().empty());
    m_clock.setUs(firstSampleUs);
    EXPECT_TRUE(eventually([&] { return !triggerWrites().empty(); }));
    while (running.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) m_clock.advanceUs(100);
    return {running.get(), stamp};
  }

  parport::testing::FakeParportTree m_tree;
  parport::testing::FakeParportBus m_ports;
  parport::testing::FakeRegisters* m_lpt1 = nullptr;
  CWinApp m_app{u"HearingStimuliTest"};
  CTriggerResponseFaceqv m_face;
  CStimLogqv m_log;
  CStimParaqvAuditoryqv m_item;
  std::mutex m_tapLock;
  uint64_t m_firstSoundUs = 0;
};

TEST_F(AuditoryOnset, TriggerGoesOutAtTheFirstSampleOfA2DSound) {
  ASSERT_EQ(m_item.stimPreparation(-1), 1);
  const auto [result, stamp] = onset(m_t0 + 1000, periodUs(1));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(firstSoundUs(), periodUs(1));
  const auto writes = triggerWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].value, 7);
  EXPECT_EQ(writes[0].tUs, periodUs(1));  // not at the play call (t0 + 1 ms)
  EXPECT_GE(uint64_t(stamp) * 1000, writes[0].tUs - 999);
  EXPECT_EQ(m_log.getLogText().Find(CString("trigger not sent")), -1);
  EXPECT_NE(m_log.getLogText().Find(CString::Formatted("Beep Time: %d ", int(stamp))), -1);
}

TEST_F(AuditoryOnset, TriggerGoesOutAtTheFirstSampleOfA3DSound) {
  m_item.setSoundMode(3);
  ASSERT_EQ(m_item.stimPreparation(-1), 1);
  ASSERT_NE(m_item.get3DBuffer(), nullptr);
  const auto [result, stamp] = onset(periodUs(2) + 500, periodUs(3));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(firstSoundUs(), periodUs(3));
  const auto writes = triggerWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].tUs, periodUs(3));
  m_item.stopSndStimDS3D();
  (void)stamp;
}

// Without a buffer to play nothing is triggered or logged as an onset; an unknown mode sends
// nothing; a stop during the wait for the first sample ends the onset without trigger.
TEST_F(AuditoryOnset, OnsetsThatCannotPlaySendNoTrigger) {
  DWORD t = 12345;
  m_item.setSoundMode(3);  // no 3D buffer object
  EXPECT_EQ(m_item.sendStim(t), 0);
  EXPECT_EQ(t, 12345u);
  EXPECT_EQ(m_log.getLogText(), CString("trigger not sent \n"));
  m_item.setSoundMode(4);
  EXPECT_EQ(m_item.sendStim(t), 0);
  EXPECT_EQ(m_log.getLogText(), CString("trigger not sent \n"));
  EXPECT_TRUE(triggerWrites().empty());

  m_item.setSoundMode(2);
  ASSERT_EQ(m_item.stimPreparation(-1), 1);
  m_clock.setUs(m_t0 + 1000);
  ASSERT_TRUE(m_backend->waitCaughtUp());
  auto running = std::async(std::launch::async, [&] { return m_item.sendStim(t); });
  ASSERT_TRUE(m_clock.waitForSleepers(2));
  CStimPara8Stim::setRTStop(true);
  m_clock.advanceUs(1000);  // within the slice, before the next period
  ASSERT_EQ(running.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(running.get(), 0);
  EXPECT_TRUE(triggerWrites().empty());
  DWORD status = 0;
  m_item.get2DBuffer()->getSecondaryBuffer()->GetStatus(&status);
  EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);  // the sound does not go on without its trigger

  // A stop already requested: nothing at all; a stop is no failure to note.
  EXPECT_EQ(m_item.sendStim(t), 0);
  EXPECT_EQ(m_item.sendInterval(t), 0);
  EXPECT_EQ(m_log.getLogText(), CString("trigger not sent \n"));
}

TEST_F(AuditoryOnset, IntervalAndBackgroundLoop) {
  ASSERT_EQ(m_item.stimPreparation(-1), 1);
  DWORD t = 0;
  m_clock.setUs(m_t0 + 3000);
  EXPECT_EQ(m_item.sendInterval(t), 1);
  EXPECT_EQ(t, timeGetTime());
  EXPECT_TRUE(triggerWrites().empty());
  EXPECT_EQ(m_item.playLoop(), 1);
  DWORD status = 0;
  m_item.get2DBuffer()->getSecondaryBuffer()->GetStatus(&status);
  EXPECT_EQ(status & (DSBSTATUS_PLAYING | DSBSTATUS_LOOPING), DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
  EXPECT_EQ(m_item.stopLoop(), 1);
  m_item.get2DBuffer()->getSecondaryBuffer()->GetStatus(&status);
  EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
}

// The notice sound lasts the stimulus time, sleeping on the clock; push-start ends it early with
// 1, a run stop with 0.
TEST_F(AuditoryPlayback, NoticeSound) {
  CStimParaqvAuditory::m_pDirectSndDeviceqv = &m_dev;
  CStimParaqvAuditoryqv item;
  giveSound(item, 44100);  // 1 s
  ASSERT_EQ(item.sndData2DSBuf2nd(), 1);
  ASSERT_EQ(item.setStimTime(1200.0f), 1);
  {
    // The notice's own waits on a clock whose sleeps jump to their deadlines (the device keeps
    // the virtual clock it was opened on): slices of at most 1 ms, ending exactly on time.
    itemtest::JumpClock jump(50'000'000);
    afx::ScopedClock useJump(jump);
    EXPECT_EQ(item.deliveryNoticeSound(), 1);
    EXPECT_EQ(jump.nowUs(), 51'200'000u);
    const auto sleeps = jump.sleeps();
    ASSERT_EQ(sleeps.size(), 1200u);
    for (const auto& s : sleeps) EXPECT_LE(s.untilUs - s.fromUs, 1000u);
  }
  afx::setClock(&m_clock);

  CStimPara7PushStart::setEnablePushStart(1);
  CStimPara7PushStart::setPushStartKeyPressed(1);
  const uint64_t now = m_clock.nowUs();
  EXPECT_EQ(item.deliveryNoticeSound(), 1);
  EXPECT_EQ(m_clock.nowUs(), now);
  DWORD status = 0;
  item.get2DBuffer()->getSecondaryBuffer()->GetStatus(&status);
  EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
  CStimPara8Stim::setRTStop(true);
  EXPECT_EQ(item.deliveryNoticeSound(), 0);
}
