// Tests of the record side of the record/play object on the memory back end: the one-shot
// recording of 8,000,000 bytes into an owned sound, its messages, recording prepared with the
// settings dialog (the question about data of another format), and the shared capture object
// outliving one record/play object.
#include "stimulus/sound/SoundDeck/SndDataRecordPlay.h"

#include "stimulus/sound/SoundDeck/DSndCapture.h"
#include "stimulus/sound/SoundDeck/DlgDSndCapturePro.h"
#include "stimulus/sound/SoundDeck/tests/CaptureTestSupport.h"

#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using capturetest::CaptureTest;
using capturetest::pattern;
using capturetest::pcm;
using testsupport::MessageBoxRecorder;

// 0x80 is the zero level of unsigned 8-bit samples, so the sound is silent. An ASSERT in a helper
// like this returns from the helper alone: the calling test goes on after a failed setNewSndData.
void setSound(CSoundBankx& s, size_t bytes, WAVEFORMATEX wfx) {
  char* block = static_cast<char*>(std::malloc(bytes));
  std::memset(block, 0x80, bytes);
  ASSERT_EQ(s.setNewSndData(block, uint32_t(bytes), wfx), 1);
}

// Neither call has a recordBegin before it, so both must return 0 instead of reaching for a sound
// or capture object that was never set up.
TEST_F(CaptureTest, RecordStopBeforeAnyRecordingSaysSo) {
  MessageBoxRecorder boxes;
  CSndDataRecordPlayqvx rp;
  EXPECT_EQ(rp.recordStop(), 0);
  EXPECT_EQ(boxes.last(), CString("CSndDataRecordPlayqv2Rdsnd1R::m_pSoundBank not initiated"));
  EXPECT_EQ(rp.recordUpdate(), 0);
}

TEST_F(CaptureTest, OneShotRecordingTakesEightMillionBytesThenStopsByItself) {
  MessageBoxRecorder boxes;
  CSndDataRecordPlayqvx rp;
  // No sound has been attached with setSndData, so the object has to create one itself;
  // isSndDataOwned then reports 1.
  ASSERT_EQ(rp.recordBegin(nullptr, 1), 1);
  ASSERT_NE(rp.getSndData(), nullptr);
  EXPECT_EQ(rp.isSndDataOwned(), 1);
  CDSndCaptureqvx* capture = CSndDataRecordPlayqvx::getDSndCapture();
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->getDSCBuffSize(), kOneShotRecordBytes);
  int updates = 0;
  // At 44100 Hz and 4 bytes a frame, one second is 176,400 bytes, and 8,000,000 / 176,400 gives
  // 45.35 s. The clock is stepped by hand, so the test does not depend on real time.
  for (int i = 0; i < 100; ++i) {  // 50 s in half seconds: past the 45.35 s the buffer holds
    advanceMs(500);
    updates += rp.recordUpdate();
  }
  // Checked before recordStop, so it is the full buffer that ended the capture and not the stop.
  EXPECT_EQ(capture->isDSCBcapturing(), 0);
  // 90 updates take 88,200 bytes each, 7,938,000 in all; the 91st takes the remaining 62,000. The
  // nine passes after that must add 0, or data would be counted twice.
  EXPECT_EQ(updates, 91);  // 90 half seconds, and the last 0.35 s
  ASSERT_EQ(rp.recordStop(), 1);
  CSoundBankx* sound = rp.getSndData();
  ASSERT_EQ(sound->getDataSize(), kOneShotRecordBytes);
  EXPECT_EQ(sound->getAudioWaveDataWfx().nSamplesPerSec, 44100u);
  // Comparing from pattern offset 0 over the whole length shows that the pieces taken by the 91
  // updates join without a gap or a repeat. The cast to BYTE is needed because char may be signed:
  // 0x80 would otherwise compare as -128 against 128.
  EXPECT_TRUE(std::equal(sound->getDataPointer(), sound->getDataPointer() + kOneShotRecordBytes,
                         pattern(0, kOneShotRecordBytes).begin(),
                         [](char a, BYTE b) { return BYTE(a) == b; }));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(CDSndCaptureqv::getSharedCaptureDevice(), nullptr);  // released by the stop
}

TEST_F(CaptureTest, RecordingWithTheSettingsDialogAsksBeforeDroppingDataOfAnotherFormat) {
  MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  CSoundBankx old;
  setSound(old, 1000, pcm(1, 11025, 8));
  CSndDataRecordPlayqvx rp;
  rp.setSndData(&old);
  auto ok = [](CDialog& d) { testsupport::clickButton(d, IDOK); };
  // One entry for each recordBeginPro call below, in order: OK, then OK, then Cancel. The handlers
  // must be queued first because the dialog runs inside the call.
  script.then(ok).then(ok).then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  // The answer is also set in advance, as the question is raised and answered before
  // recordBeginPro returns.
  boxes.answer(IDCANCEL);
  EXPECT_EQ(rp.recordBeginPro(nullptr, 1), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(),
            CString("The sound data to record has different format with old data,do you like delete old data?"));
  // The low four bits of a message box type hold its button set; icon and default-button flags lie
  // above them and are masked off.
  EXPECT_EQ(boxes.types()[0] & 0xF, UINT(MB_YESNOCANCEL));
  EXPECT_EQ(old.getDataSize(), 1000u);  // Cancel leaves everything as it was
  // After the refusal no shared capture object may be left behind.
  EXPECT_EQ(CSndDataRecordPlayqvx::getDSndCapture(), nullptr);

  boxes.answer(IDYES);
  EXPECT_EQ(rp.recordBeginPro(nullptr, 1), 1);
  // Yes empties the attached sound at the preparation stage, before any new data has been
  // recorded.
  EXPECT_EQ(old.getDataSize(), 0u);
  CDSndCaptureqvx* capture = CSndDataRecordPlayqvx::getDSndCapture();
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->getDSCBuffSize(), 4000000u);  // the dialog's size limit
  EXPECT_EQ(capture->isDSCBcapturing(), 0);        // prepared, not started
  EXPECT_EQ(rp.getRecordMode(), 1);

  EXPECT_EQ(rp.recordBeginPro(nullptr, 1), 0);  // the dialog cancelled
  // Three calls, three dialogs: the settings are asked for again each time, even when a recording
  // is already prepared.
  EXPECT_EQ(script.runs(), 3);
  rp.setSndData(nullptr);
}

TEST_F(CaptureTest, TheSharedCaptureObjectStaysWhileAnotherRecordPlayObjectRecords) {
  MessageBoxRecorder boxes;
  // Held by pointer so that it can be destroyed in the middle of the recording made by the second
  // object.
  auto first = std::make_unique<CSndDataRecordPlayqvx>();
  CSndDataRecordPlayqvx second;
  ASSERT_EQ(second.recordBegin(nullptr, 1), 1);
  advanceMs(100);
  first.reset();
  ASSERT_NE(CSndDataRecordPlayqvx::getDSndCapture(), nullptr);
  advanceMs(100);
  EXPECT_EQ(second.recordUpdate(), 1);
  // A stop right after an update finds nothing new, and says so.
  ASSERT_EQ(second.recordStop(), 1);
  // The message is informative only: the stop still returns 1 and the data taken by earlier
  // updates is kept.
  EXPECT_EQ(boxes.last(), CString("No data for copying"));
  boxes.clear();
  // 200 ms is 35,280 bytes at 176,400 bytes a second, while either half alone is 17,640. The bound
  // of 30,000 therefore needs the data from both before and after the first object's destruction.
  EXPECT_GT(second.getSndData()->getDataSize(), 30000u);
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Playing, and the large-file player window.

#include "stimulus/sound/SoundDeck/DirectSndDevice.h"
#include "stimulus/sound/SoundDeck/DlgSoundStreamPlay.h"
#include "stimulus/sound/SoundDeck/DlgSoundStreamRecord.h"
#include "stimulus/sound/sound_data_read_write/SndWaveWriteStream.h"

namespace {

// Interleaved 16-bit stereo samples whose frame i holds (seed + i, -(seed + i)).
std::vector<int16_t> ramp(int frames, int seed) {
  // Two values per frame. Frames past 32767 wrap in the cast to 16 bits, so a long ramp repeats
  // after 65,536 frames. The negated right channel makes swapped channels visible.
  std::vector<int16_t> v(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    v[size_t(i) * 2] = int16_t(seed + i);
    v[size_t(i) * 2 + 1] = int16_t(-(seed + i));
  }
  return v;
}

// A frame is two 16-bit samples, so 1000 frames make a block of 4000 bytes.
void setRamp(CSoundBankx& s, int frames, int seed) {
  const std::vector<int16_t> v = ramp(frames, seed);
  char* block = static_cast<char*>(std::malloc(v.size() * 2));
  std::memcpy(block, v.data(), v.size() * 2);
  ASSERT_EQ(s.setNewSndData(block, uint32_t(v.size() * 2), pcm(2, 44100, 16)), 1);
}

// The part must occur in one unbroken run, so a dropped, repeated or silent stretch inside it
// makes the search fail.
bool contains(const std::vector<int16_t>& out, const std::vector<int16_t>& part) {
  return std::search(out.begin(), out.end(), part.begin(), part.end()) != out.end();
}

class PlayTest : public CaptureTest {
 protected:
  // The device pointer is static and a test may set it to a local device, which is gone when the
  // body ends. Clearing it here, which also happens after a failed ASSERT, keeps it from reaching
  // the next test.
  void TearDown() override {
    CSndDataRecordPlayqv4Pdsnd::setDirectSndDevice(nullptr);
    CaptureTest::TearDown();
  }
};

TEST_F(PlayTest, PlayNeedsASoundAndADevice) {
  MessageBoxRecorder boxes;
  CSndDataRecordPlayqvx rp;
  // Sound and device are both absent here, and the message shows that the sound is checked first.
  EXPECT_EQ(rp.playBegin(nullptr, -1, -1), 0);
  EXPECT_EQ(boxes.last(), CString("No sound data for play"));
  CSoundBankx sound;
  setRamp(sound, 1000, 1);
  rp.setSndData(&sound);
  EXPECT_EQ(rp.playBegin(nullptr, -1, -1), 0);
  EXPECT_EQ(boxes.last(), CString("Please initialize sound card first!"));
  EXPECT_EQ(rp.isPlaying(), 0);
  EXPECT_EQ(rp.getPlayPosition(), 0);
  // Stopping when nothing plays counts as success.
  EXPECT_EQ(rp.playStop(), 1);
  // The sound is declared after rp and is destroyed before it, so it is detached first.
  rp.setSndData(nullptr);
}

TEST_F(PlayTest, APlayDuringAPlayRestartsWithTheSoundAsItIsNow) {
  MessageBoxRecorder boxes;
  // Declared before the record/play objects, so it outlives them.
  CDirectSndDeviceqv device;
  ASSERT_EQ(device.createDSndObject(nullptr), 1);
  CSndDataRecordPlayqv4Pdsnd::setDirectSndDevice(&device);
  CSndDataRecordPlayqvx rp;
  CSoundBankx sound;
  setRamp(sound, 20000, 1);
  rp.setSndData(&sound);
  ASSERT_EQ(rp.playBegin(nullptr, -1, -1), 1);
  EXPECT_EQ(rp.isPlaying(), 1);
  // 100 ms is 4410 frames: enough for the 2000 checked, and well short of the 20,000 in the sound,
  // so the play is still running at the next playBegin.
  advanceMs(100);
  EXPECT_TRUE(contains(m_backend->output(), ramp(2000, 1)));
  // An edit while it plays is heard from the start at the next play.
  setRamp(sound, 3000, 5000);
  m_backend->clearOutput();
  ASSERT_EQ(rp.playBegin(nullptr, -1, -1), 1);
  // 200 ms is 8820 frames, more than the 3000 of the new sound.
  advanceMs(200);
  const std::vector<int16_t> out = m_backend->output();
  EXPECT_TRUE(contains(out, ramp(3000, 5000)));
  EXPECT_FALSE(contains(out, ramp(100, 4000)));  // nothing of the first play goes on
  EXPECT_EQ(rp.playStop(), 1);
  EXPECT_EQ(rp.isPlaying(), 0);
  // The professional play takes the selected block; into a fresh buffer, or the last one.
  sound.m_selBegin = 1000;
  sound.m_selEnd = 1500;
  CSndDataRecordPlayqvx fresh;
  fresh.setSndData(&sound);
  m_backend->clearOutput();
  ASSERT_EQ(fresh.playBeginPro(nullptr, 0), 1);
  advanceMs(100);
  // The selection counts in frames: 1500 - 1000 gives 500 frames, and frame 1000 of a ramp seeded
  // with 5000 holds 6000.
  EXPECT_TRUE(contains(m_backend->output(), ramp(500, 6000)));
  fresh.setSndData(nullptr);
  m_backend->clearOutput();
  ASSERT_EQ(rp.playBeginPro(nullptr, 0), 1);
  advanceMs(100);
  EXPECT_TRUE(contains(m_backend->output(), ramp(500, 6000)));
  EXPECT_EQ(boxes.count(), 0u);
  rp.setSndData(nullptr);
}

TEST_F(PlayTest, TheLargeFilePlayerStreamsAFileToItsEnd) {
  MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  const CString path = dir.file("Long Sound.WAV");
  // 133,077 frames, a little over three seconds, or 532,308 bytes.
  const std::vector<int16_t> samples = ramp(3 * 44100 + 777, 3);
  {
    CSndWaveWriteStreamqv writer;
    WAVEFORMATEX w = pcm(2, 44100, 16);
    // Open reports success with 0, while Write and Close report it with 1.
    ASSERT_EQ(writer.Open(path, &w), 0);
    unsigned written = 0;
    ASSERT_EQ(writer.Write(unsigned(samples.size() * 2),
                           reinterpret_cast<BYTE*>(const_cast<int16_t*>(samples.data())), &written),
              1);
    ASSERT_EQ(writer.Close(written), 1);
  }
  CSndDataRecordPlayqvx rp;
  ASSERT_EQ(rp.playStreamqv(), 1);
  CDlgSoundStreamPlay* first = CSndDataRecordPlayqvx::getPlayStreamWindow();
  ASSERT_EQ(rp.playStreamqv(), 1);  // the second call replaces the first window
  // The window is fetched again because the first pointer must not be used once its window has
  // been replaced.
  CDlgSoundStreamPlay* player = CSndDataRecordPlayqvx::getPlayStreamWindow();
  ASSERT_NE(player, nullptr);
  (void)first;
  CString caption;
  player->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Huge sound file player"));
  auto enabled = [&](int id) { return afxui::input::isEnabled(*player, id); };
  EXPECT_TRUE(enabled(IDC_BUTTON_STREAM_OPEN_FILE));
  EXPECT_TRUE(enabled(IDOK));
  EXPECT_FALSE(enabled(IDC_BUTTON_STREAM_PLAY));
  EXPECT_FALSE(enabled(IDC_BUTTON_STREAM_PLAY_STOP));
  // The file choice has to be queued before the click, which opens the file dialog.
  testsupport::FileDialogScript files;
  files.choose(path);
  testsupport::clickButton(*player, IDC_BUTTON_STREAM_OPEN_FILE);
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(files.requests()[0].filter, CString("All Files(*.*)|*.*|Wave Files(*.wav)|*.wav||"));
  EXPECT_EQ(player->getFilePath(), path);  // kept as chosen
  EXPECT_TRUE(enabled(IDC_BUTTON_STREAM_PLAY));
  EXPECT_FALSE(enabled(IDC_BUTTON_STREAM_PLAY_STOP));
  m_backend->clearOutput();
  testsupport::clickButton(*player, IDC_BUTTON_STREAM_PLAY);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(enabled(IDC_BUTTON_STREAM_PLAY_STOP));
  EXPECT_FALSE(enabled(IDC_BUTTON_STREAM_PLAY));
  EXPECT_FALSE(enabled(IDOK));
  // At most 120 steps of 50 ms, 6 s of simulated time for a sound of about 3 s. The limit turns a
  // play that never ends into a failure below instead of a hang.
  for (int i = 0; i < 120 && player->isPlaying(); ++i) {
    advanceMs(50);
    testsupport::pumpUntil([] { return false; }, 2);
  }
  ASSERT_FALSE(player->isPlaying());
  // The buttons may change later than isPlaying does, so messages are pumped until Play is enabled
  // again.
  testsupport::pumpUntil([&] { return enabled(IDC_BUTTON_STREAM_PLAY); }, 1000);
  EXPECT_TRUE(enabled(IDC_BUTTON_STREAM_PLAY));
  EXPECT_FALSE(enabled(IDC_BUTTON_STREAM_PLAY_STOP));
  // All the samples are searched for as one run, so a gap between two streamed pieces would fail.
  EXPECT_TRUE(contains(m_backend->output(), samples));
  for (const CString& t : boxes.texts())
    EXPECT_EQ(t, CString("To change primary sound buffer formate, direct sound cooperative level at least priority"));
  // A stop during the play ends the worker.
  testsupport::clickButton(*player, IDC_BUTTON_STREAM_PLAY);
  advanceMs(300);
  testsupport::clickButton(*player, IDC_BUTTON_STREAM_PLAY_STOP);
  // Checked with no pumping after the click: the stop must have taken effect by the time the click
  // returns.
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(enabled(IDOK));
  CSndDataRecordPlayqvx::closeStreamWindows();
}

// A file the stream reader refuses gives the reader's own message only.
TEST_F(CaptureTest, TheLargeFilePlayerAddsNoMessageToTheReaders) {
  MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  const CString path = dir.file("noise.wav");
  // Five bytes cannot fill the 12-byte RIFF head, so initStream2Read shows its message that the
  // file is not a wave file and returns 0.
  testsupport::writeFileBytes(dir.path() + "/noise.wav", {1, 2, 3, 4, 5});
  CSndDataRecordPlayqvx rp;
  ASSERT_EQ(rp.playStreamqv(), 1);
  CDlgSoundStreamPlay* player = CSndDataRecordPlayqvx::getPlayStreamWindow();
  ASSERT_NE(player, nullptr);
  testsupport::FileDialogScript files;
  files.choose(path);
  testsupport::clickButton(*player, IDC_BUTTON_STREAM_OPEN_FILE);
  EXPECT_FALSE(afxui::input::isEnabled(*player, IDC_BUTTON_STREAM_PLAY));
  // Both checks are needed: at least one message must appear, and none may be the player's own.
  EXPECT_GE(boxes.count(), 1u);
  for (const CString& t : boxes.texts()) EXPECT_NE(t, CString("Open sound file error"));
  CSndDataRecordPlayqvx::closeStreamWindows();
}

TEST_F(CaptureTest, TheStreamRecorderOpensModalOrModeless) {
  testsupport::DialogScript script;
  // The modal form returns the dialog's outcome: OK gives 1 and Escape gives 0.
  script.then([](CDialog& d) { testsupport::clickButton(d, IDOK); });
  script.then([](CDialog& d) { EXPECT_TRUE(afxui::input::pressEscape(d)); });
  CSndDataRecordPlayqvx rp;
  EXPECT_EQ(rp.recordStreamqv(true), 1);
  EXPECT_EQ(rp.recordStreamqv(true), 0);
  EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Direct sound record stream"),
                                                     CString("Direct sound record stream")}));
  // The modeless form returns with the window still open, so it needs no script entry.
  EXPECT_EQ(rp.recordStreamqv(false), 1);
  ASSERT_NE(CSndDataRecordPlayqvx::getRecordStreamWindow(), nullptr);
  EXPECT_TRUE(CSndDataRecordPlayqvx::getRecordStreamWindow()->IsWindowVisible());
  CSndDataRecordPlayqvx::closeStreamWindows();
  // Closing must also clear the static window pointer, or later callers would reach a destroyed
  // window.
  EXPECT_EQ(CSndDataRecordPlayqvx::getRecordStreamWindow(), nullptr);
}

}  // namespace
