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

void setSound(CSoundBankx& s, size_t bytes, WAVEFORMATEX wfx) {
  char* block = static_cast<char*>(std::malloc(bytes));
  std::memset(block, 0x80, bytes);
  ASSERT_EQ(s.setNewSndData(block, uint32_t(bytes), wfx), 1);
}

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
  ASSERT_EQ(rp.recordBegin(nullptr, 1), 1);
  ASSERT_NE(rp.getSndData(), nullptr);
  EXPECT_EQ(rp.isSndDataOwned(), 1);
  CDSndCaptureqvx* capture = CSndDataRecordPlayqvx::getDSndCapture();
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->getDSCBuffSize(), kOneShotRecordBytes);
  int updates = 0;
  for (int i = 0; i < 100; ++i) {  // 50 s in half seconds: past the 45.35 s the buffer holds
    advanceMs(500);
    updates += rp.recordUpdate();
  }
  EXPECT_EQ(capture->isDSCBcapturing(), 0);
  EXPECT_EQ(updates, 91);  // 90 half seconds, and the last 0.35 s
  ASSERT_EQ(rp.recordStop(), 1);
  CSoundBankx* sound = rp.getSndData();
  ASSERT_EQ(sound->getDataSize(), kOneShotRecordBytes);
  EXPECT_EQ(sound->getAudioWaveDataWfx().nSamplesPerSec, 44100u);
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
  script.then(ok).then(ok).then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  boxes.answer(IDCANCEL);
  EXPECT_EQ(rp.recordBeginPro(nullptr, 1), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(),
            CString("The sound data to record has different format with old data,do you like delete old data?"));
  EXPECT_EQ(boxes.types()[0] & 0xF, UINT(MB_YESNOCANCEL));
  EXPECT_EQ(old.getDataSize(), 1000u);  // Cancel leaves everything as it was
  EXPECT_EQ(CSndDataRecordPlayqvx::getDSndCapture(), nullptr);

  boxes.answer(IDYES);
  EXPECT_EQ(rp.recordBeginPro(nullptr, 1), 1);
  EXPECT_EQ(old.getDataSize(), 0u);
  CDSndCaptureqvx* capture = CSndDataRecordPlayqvx::getDSndCapture();
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->getDSCBuffSize(), 4000000u);  // the dialog's size limit
  EXPECT_EQ(capture->isDSCBcapturing(), 0);        // prepared, not started
  EXPECT_EQ(rp.getRecordMode(), 1);

  EXPECT_EQ(rp.recordBeginPro(nullptr, 1), 0);  // the dialog cancelled
  EXPECT_EQ(script.runs(), 3);
  rp.setSndData(nullptr);
}

TEST_F(CaptureTest, TheSharedCaptureObjectStaysWhileAnotherRecordPlayObjectRecords) {
  MessageBoxRecorder boxes;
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
  EXPECT_EQ(boxes.last(), CString("No data for copying"));
  boxes.clear();
  EXPECT_GT(second.getSndData()->getDataSize(), 30000u);
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
