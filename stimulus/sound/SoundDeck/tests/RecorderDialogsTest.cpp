// Tests of the recorder dialogs through the dialog driver on the memory back end: the record
// settings dialog's limits and format, the stream recorder writing the capture to the chosen
// file, and the basic dialog's full-duplex record, play and stop.
#include "stimulus/sound/SoundDeck/DlgDSndCapturePro.h"

#include "stimulus/sound/SoundDeck/DirectSnd2DBuff.h"
#include "stimulus/sound/SoundDeck/DlgDSoundDeckBasic.h"
#include "stimulus/sound/SoundDeck/DlgSoundStreamRecord.h"
#include "stimulus/sound/SoundDeck/tests/CaptureTestSupport.h"

#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using capturetest::CaptureTest;
using capturetest::pattern;
using capturetest::wavData;
using testsupport::checkOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

// A missing control gives false just like a disabled one, so only an EXPECT_TRUE on this also
// proves that the control exists.
bool enabled(CWnd& dlg, int id) { return dlg.GetDlgItem(id) && dlg.GetDlgItem(id)->IsWindowEnabled(); }

TEST(RecordSettingsDialog, StartValuesExclusiveLimitsAndTheFormatOfTheLists) {
  testsupport::DialogScript script;
  CDlgDSndCapturePro dlg;
  // The steps are queued before DoModal, which blocks until the dialog closes. They therefore have
  // to end with the click on OK, and the checks of the members wait until DoModal has returned.
  script.then([](CDialog& d) {
    EXPECT_EQ(checkOf(d, IDC_CHECK_SIZE_LIMITED), 1);
    EXPECT_EQ(checkOf(d, IDC_CHECK_TIME_LIMITED), 0);
    EXPECT_EQ(textOf(d, IDC_EDIT_RECORD_BYTES), CString("4000000"));
    EXPECT_EQ(textOf(d, IDC_EDIT_RECORD_SECONDS), CString("180"));
    EXPECT_EQ(textOf(d, IDC_COMBO_CHANNEL), CString("2"));
    EXPECT_EQ(textOf(d, IDC_COMBO_SAMPLING_RATE), CString("44100"));
    EXPECT_EQ(textOf(d, IDC_COMBO_BITS_PER_SAMPLE), CString("16"));
    EXPECT_EQ(checkOf(d, IDC_CHECK_DIRECT_RECORD), 1);
    EXPECT_EQ(checkOf(d, IDC_CHECK_RECORD_NEW), 0);
    // The order is that of text, not of numbers: "16" comes before "8" because '1' sorts before
    // '8'.
    EXPECT_EQ(testsupport::itemsOf(d, IDC_COMBO_BITS_PER_SAMPLE), (std::vector<CString>{"16", "8"}));  // sorted
    EXPECT_TRUE(enabled(d, IDC_EDIT_RECORD_BYTES));
    EXPECT_FALSE(enabled(d, IDC_EDIT_RECORD_SECONDS));
    EXPECT_FALSE(enabled(d, IDC_CHECK_TIME_LIMITED));
    // A checked limit disables the other limit's check box, so switching from size to time takes
    // two steps: clear the first, then set the second. With both cleared, both boxes can be used.
    setChecked(d, IDC_CHECK_SIZE_LIMITED, 0);
    EXPECT_TRUE(enabled(d, IDC_CHECK_TIME_LIMITED));
    EXPECT_FALSE(enabled(d, IDC_EDIT_RECORD_BYTES));
    setChecked(d, IDC_CHECK_TIME_LIMITED, 1);
    EXPECT_TRUE(enabled(d, IDC_EDIT_RECORD_SECONDS));
    EXPECT_FALSE(enabled(d, IDC_CHECK_SIZE_LIMITED));
    setChecked(d, IDC_CHECK_TIME_LIMITED, 0);
    EXPECT_FALSE(enabled(d, IDC_EDIT_RECORD_SECONDS));
    EXPECT_TRUE(enabled(d, IDC_CHECK_SIZE_LIMITED));
    setChecked(d, IDC_CHECK_TIME_LIMITED, 1);
    typeInto(d, IDC_EDIT_RECORD_SECONDS, "3");
    chooseItem(d, IDC_COMBO_CHANNEL, CString("1"));
    typeInto(d, IDC_COMBO_SAMPLING_RATE, "22050");  // typed into the editable list
    chooseItem(d, IDC_COMBO_BITS_PER_SAMPLE, CString("8"));
    setChecked(d, IDC_CHECK_RECORD_NEW, 1);
    clickButton(d, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Direct sound record professional dialog")});
  EXPECT_EQ(dlg.m_bTimeLimited, 1);
  EXPECT_EQ(dlg.m_bSizeLimited, 0);
  EXPECT_EQ(dlg.m_nSeconds, 3u);
  EXPECT_EQ(dlg.m_bRecordNew, 1);
  const WAVEFORMATEX w = dlg.m_wfx;
  EXPECT_EQ(w.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(w.nChannels, 1);
  EXPECT_EQ(w.nSamplesPerSec, 22050u);
  EXPECT_EQ(w.wBitsPerSample, 8);
  // One channel of 8 bits makes a block of 1 byte, and 22050 blocks per second make 22050 bytes
  // per second. The derived fields must follow the choices in the lists, not the start values.
  EXPECT_EQ(w.nBlockAlign, 1);
  EXPECT_EQ(w.nAvgBytesPerSec, 22050u);
  EXPECT_EQ(w.cbSize, 0);
}

TEST_F(CaptureTest, StreamRecorderWritesTheCaptureToTheChosenFileAsChosen) {
  MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  // The space and the mixed case must survive: the edit field is compared with this exact path,
  // and the file is read back under it.
  const CString path = dir.file("Mixed Case.Wav");
  files.choose(path);
  CDlgSoundStreamRecord dlg;
  ASSERT_TRUE(dlg.Create(CDlgSoundStreamRecord::IDD));
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Direct sound record stream"));
  EXPECT_TRUE(enabled(dlg, IDC_BUTTON_SETUP_STREAM));
  EXPECT_FALSE(enabled(dlg, IDC_BUTTON_STREAM_RECORD));
  EXPECT_FALSE(enabled(dlg, IDC_BUTTON_STREAM_STOP));
  clickButton(dlg, IDC_BUTTON_SETUP_STREAM);
  // Fatal on failure, because the next lines index the first request.
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_FALSE(files.requests()[0].open);
  EXPECT_EQ(files.requests()[0].filter, CString("Wave sound files(*.WAV)|*.WAV|All files(*.*)|*.*||"));
  EXPECT_TRUE(files.requests()[0].flags & OFN_OVERWRITEPROMPT);
  EXPECT_EQ(textOf(dlg, IDC_EDIT_STREAM_FILE), path);
  EXPECT_TRUE(enabled(dlg, IDC_BUTTON_STREAM_RECORD));
  clickButton(dlg, IDC_BUTTON_STREAM_RECORD);
  EXPECT_TRUE(dlg.isRecording());
  EXPECT_TRUE(enabled(dlg, IDC_BUTTON_STREAM_STOP));
  EXPECT_FALSE(enabled(dlg, IDC_BUTTON_STREAM_RECORD));
  EXPECT_FALSE(enabled(dlg, IDC_BUTTON_SETUP_STREAM));
  // The remainder after the last notification reaches the file only if Stop fetches it, which the
  // comparison of the whole capture below checks.
  for (int i = 0; i < 13; ++i) advanceMs(100);  // 1.3 s, the last 0.3 s after the last notification
  clickButton(dlg, IDC_BUTTON_STREAM_STOP);
  EXPECT_FALSE(dlg.isRecording());
  EXPECT_TRUE(enabled(dlg, IDC_BUTTON_SETUP_STREAM));
  EXPECT_TRUE(enabled(dlg, IDC_BUTTON_STREAM_STOP));
  // Setup is available again but Record is not, so another recording has to start with choosing a
  // file.
  EXPECT_FALSE(enabled(dlg, IDC_BUTTON_STREAM_RECORD));
  const size_t captured = size_t(m_backend->capturedPeriods()) * 512;
  // At 176400 bytes per second, 1.3 s is 229320 bytes. The lower bound keeps the comparison below
  // from passing on an empty or much shorter capture.
  EXPECT_GT(captured, 220000u);
  // The file is read while the dialog still exists, so the click on Stop alone must have completed
  // it.
  const std::vector<unsigned char> file = testsupport::readFileBytes(path.toUtf8());
  EXPECT_EQ(wavData(file), pattern(0, captured));
  EXPECT_EQ(boxes.count(), 0u);
  clickButton(dlg, IDOK);
  // OK only hides this modeless dialog; the window lives on until the test destroys it.
  EXPECT_FALSE(dlg.IsWindowVisible());
  dlg.DestroyWindow();
}

TEST_F(CaptureTest, StreamRecorderReportsAFileItCannotOpen) {
  MessageBoxRecorder boxes;
  testsupport::FileDialogScript files;
  // The folder does not exist, so creating the file fails. The error has to appear at setup
  // already, and recording stays disabled.
  files.choose(CString("/nonexistent-folder/x.wav"));
  CDlgSoundStreamRecord dlg;
  ASSERT_TRUE(dlg.Create(CDlgSoundStreamRecord::IDD));
  clickButton(dlg, IDC_BUTTON_SETUP_STREAM);
  EXPECT_EQ(boxes.last(), CString("Open sound file error"));
  EXPECT_FALSE(enabled(dlg, IDC_BUTTON_STREAM_RECORD));
  dlg.DestroyWindow();
}

class BasicDialogTest : public CaptureTest {
 protected:
  // Advances the clock until the dialog's worker has ended and its message is handled.
  void runUntilIdle(CDlgDSoundDeckBasic& dlg) {
    // Bounded at 2000 steps of 5 ms, 10 s of simulated time, so a worker that never ends fails the
    // check below instead of hanging the test.
    for (int i = 0; i < 2000 && dlg.isBusy(); ++i) {
      advanceMs(5);
      testsupport::pumpUntil([&] { return !dlg.isBusy(); }, 5);
    }
    // The condition is never true, so this pumps for its whole time and handles messages still
    // queued once the dialog is idle.
    testsupport::pumpUntil([] { return false; }, 20);
    // A fatal failure here leaves only this helper; the calling test goes on.
    ASSERT_FALSE(dlg.isBusy());
  }
};

TEST_F(BasicDialogTest, RecordsPlaysAndStops) {
  MessageBoxRecorder boxes;
  CDlgDSoundDeckBasic dlg;
  ASSERT_TRUE(dlg.Create(CDlgDSoundDeckBasic::IDD));
  EXPECT_EQ(checkOf(dlg, IDC_RADIO_TIME_LIMITED), 1);
  EXPECT_EQ(textOf(dlg, IDC_EDIT_RECORD_SECONDS), CString("200"));
  EXPECT_EQ(textOf(dlg, IDC_EDIT_RECORD_BYTES), CString("300"));
  typeInto(dlg, IDC_EDIT_RECORD_SECONDS, "0");
  clickButton(dlg, IDC_BUTTON_BASIC_RECORD);
  EXPECT_EQ(boxes.last(), CString("Error in pass buffer size"));
  EXPECT_EQ(dlg.getRecordData(), nullptr);
  // Drops the expected error, so that the later counts of zero cover only what follows.
  boxes.clear();
  // A size limit of no frames ends the command without a message.
  setChecked(dlg, IDC_RADIO_SIZE_LIMITED, BST_CHECKED);
  EXPECT_EQ(checkOf(dlg, IDC_RADIO_TIME_LIMITED), 0);
  typeInto(dlg, IDC_EDIT_RECORD_BYTES, "0");
  clickButton(dlg, IDC_BUTTON_BASIC_RECORD);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_FALSE(dlg.isBusy());
  EXPECT_EQ(dlg.getRecordData(), nullptr);
  setChecked(dlg, IDC_RADIO_TIME_LIMITED, BST_CHECKED);
  typeInto(dlg, IDC_EDIT_RECORD_BYTES, "300");

  // The field counts milliseconds: 200 gives 0.2 s of sound.
  typeInto(dlg, IDC_EDIT_RECORD_SECONDS, "200");
  clickButton(dlg, IDC_BUTTON_BASIC_RECORD);
  EXPECT_TRUE(dlg.isBusy());
  EXPECT_FALSE(enabled(dlg, IDC_BUTTON_BASIC_PLAY));
  // Neither OK nor Cancel can close the dialog while its worker is running.
  EXPECT_FALSE(enabled(dlg, IDOK));
  EXPECT_FALSE(enabled(dlg, IDCANCEL));
  runUntilIdle(dlg);
  EXPECT_TRUE(enabled(dlg, IDC_BUTTON_BASIC_PLAY));
  EXPECT_TRUE(enabled(dlg, IDOK));
  ASSERT_EQ(dlg.getRecordSize(), 35280u);  // 0.2 s x 176400 bytes per second
  EXPECT_EQ(std::vector<BYTE>(dlg.getRecordData(), dlg.getRecordData() + 35280), pattern(0, 35280));

  // Discards earlier output, so the search below can only find the recording in what this play
  // produces.
  m_backend->clearOutput();
  clickButton(dlg, IDC_BUTTON_BASIC_PLAY);
  EXPECT_TRUE(dlg.isBusy());
  EXPECT_FALSE(enabled(dlg, IDC_BUTTON_BASIC_RECORD));
  runUntilIdle(dlg);
  EXPECT_TRUE(enabled(dlg, IDC_BUTTON_BASIC_RECORD));
  // The centred play at the output rate is the recording, sample for sample.
  const std::vector<int16_t> out = m_backend->output();
  std::vector<int16_t> rec(35280 / 2);
  std::memcpy(rec.data(), dlg.getRecordData(), 35280);
  // The recording is searched for as one unbroken run of 17640 samples, since the output may hold
  // other samples before and after it.
  auto at = std::search(out.begin(), out.end(), rec.begin(), rec.end());
  EXPECT_NE(at, out.end());

  // Size limited, stopped early: what was captured up to the stop.
  setChecked(dlg, IDC_RADIO_SIZE_LIMITED, 1);
  // The field counts frames, not bytes: 44100 frames of 4 bytes are 176400 bytes, or 1 s. Stopping
  // after 100 ms must therefore stay below that size.
  typeInto(dlg, IDC_EDIT_RECORD_BYTES, "44100");
  clickButton(dlg, IDC_BUTTON_BASIC_RECORD);
  // The input pattern runs on from one recording to the next, so the expected bytes start at this
  // offset, not at 0. It has to be read before the clock advances.
  const size_t before = size_t(m_backend->capturedPeriods()) * 512;
  for (int i = 0; i < 10; ++i) advanceMs(10);
  clickButton(dlg, IDC_BUTTON_BASIC_STOP);
  // Only messages are pumped here and the clock stands still, so Stop must end the recording
  // without further captured sound.
  testsupport::pumpUntil([] { return false; }, 20);
  EXPECT_FALSE(dlg.isBusy());
  EXPECT_GT(dlg.getRecordSize(), 0u);
  EXPECT_LT(dlg.getRecordSize(), 176400u);
  EXPECT_EQ(std::vector<BYTE>(dlg.getRecordData(), dlg.getRecordData() + dlg.getRecordSize()),
            pattern(before, dlg.getRecordSize()));
  EXPECT_EQ(boxes.count(), 0u);
  dlg.DestroyWindow();
}

TEST_F(BasicDialogTest, TheStimulusBufferHandsTheRecordingOverToANewSound) {
  MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  // The two scripts answer the two calls of showSoundDeckerBasic in order: the first records and
  // confirms, the second cancels.
  script.then([this](CDialog& d) {
    auto& dlg = static_cast<CDlgDSoundDeckBasic&>(d);
    setChecked(d, IDC_RADIO_SIZE_LIMITED, 1);
    clickButton(d, IDC_BUTTON_BASIC_RECORD);
    // OK is disabled while the dialog is busy, so the recording must have ended before the click.
    runUntilIdle(dlg);
    clickButton(d, IDOK);
  });
  script.then([](CDialog& d) { clickButton(d, IDCANCEL); });
  CDirectSnd2DBuffqv buffer;
  // The caller owns the returned sound, and its data is checked after the dialog has closed.
  std::unique_ptr<CSoundBankx> sound(buffer.showSoundDeckerBasic());
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(script.captions()[0], CString("Sound Basic"));
  ASSERT_EQ(sound->getDataSize(), 1200u);  // 300 frames of 4 bytes
  EXPECT_EQ(sound->getAudioWaveDataWfx().nChannels, 2);
  EXPECT_EQ(std::vector<BYTE>(sound->getDataPointer(), sound->getDataPointer() + 1200), pattern(0, 1200));
  // Cancelling yields null even though the same buffer object handed out a recording before.
  EXPECT_EQ(buffer.showSoundDeckerBasic(), nullptr);  // cancelled
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
