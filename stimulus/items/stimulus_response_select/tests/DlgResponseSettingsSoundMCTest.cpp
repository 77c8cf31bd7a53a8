// The sound-capture response dialog on the memory sound back end and the virtual clock: texts
// and enabling, the package's values, detections of a fed signal, the saved WAV file, and the
// end of a recording by Stop or by closing the dialog.
#include "stimulus/items/stimulus_response_select/DlgResponseSettingsSoundMC.h"

#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "afx/Clock.h"
#include "afx/MultimediaTimer.h"
#include "afxui/UserInput.h"
#include "dsound/DSound.h"
#include "dsound/DSoundBackend.h"
#include "stimulus/items/stimulus_response_select/DlgResponseSetting.h"
#include "stimulus/items/stimulus_response_select/DlgStimResponseSelectSettings.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"
#include "stimulus/sound/sound_data_read_write/SndDataRead.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::FileDialogScript;
using testsupport::itemsOf;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

constexpr int kRate = 11025;

// Loud bursts of 200 samples (alternately 20 and 230) starting at these sample indices; between
// them a quiet signal of 122 ... 132.
constexpr uint64_t kBursts[] = {5600, 8908, 18000, 24000, 33000};

BYTE signalByte(uint64_t n) {
  for (uint64_t b : kBursts)
    if (n >= b && n < b + 200) return (n - b) % 2 ? 230 : 20;
  return BYTE(122 + n % 11);
}

bool enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

class SoundCaptureDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_backend = std::make_shared<dsound::MemoryBackend>();
    m_backend->setCaptureSource([this](BYTE* data, uint32_t bytes) {
      const uint64_t first = m_next.fetch_add(bytes);
      for (uint32_t i = 0; i < bytes; ++i) data[i] = signalByte(first + i);
    });
    dsound::setBackend(m_backend);
  }
  void TearDown() override { dsound::setBackend(nullptr); }
  void advanceMs(uint64_t ms) {
    m_clock.advanceMs(ms);
    ASSERT_TRUE(m_backend->waitCaughtUp());
  }
  // Advances the clock in steps of 10 ms, letting the capture worker and the window thread run.
  void runFor(int steps) {
    for (int i = 0; i < steps; ++i) {
      advanceMs(10);
      testsupport::pumpUntil([] { return false; }, 1);
    }
  }

  afx::VirtualClock m_clock;
  afx::ScopedClock m_scoped{m_clock};
  std::shared_ptr<dsound::MemoryBackend> m_backend;
  std::atomic<uint64_t> m_next{0};
};

}  // namespace

TEST_F(SoundCaptureDialogTest, OpensWithItsTextsAndThePackageValues) {
  MessageBoxRecorder boxes;
  CResponsePackageqv pkg;
  pkg.m_nSndThreshold = 40;
  pkg.m_fSndGain = 1.5f;
  pkg.m_nSndHoldTime = 700;
  CDlgResponseSettingsSoundMC dlg;
  EXPECT_EQ(dlg.m_nRecordBuffer, 22050);
  EXPECT_EQ(dlg.m_nThreshold, 64);
  dlg.m_pResponsePkg = &pkg;
  DialogScript script;
  script.then([&](CDialog& d) {
    EXPECT_EQ(afxui::iconResourceId(d.GetIcon(TRUE)), IDI_RESPONSE_SELECT);
    EXPECT_EQ(itemsOf(d, IDC_COMBO_SND_MC_CHANNEL), std::vector<CString>{CString("1")});
    EXPECT_EQ(itemsOf(d, IDC_COMBO_SND_MC_SAMPLE_RATE), std::vector<CString>{CString("11025")});
    EXPECT_EQ(itemsOf(d, IDC_COMBO_SND_MC_BITS), std::vector<CString>{CString("8")});
    EXPECT_EQ(textOf(d, IDC_COMBO_SND_MC_SAMPLE_RATE), CString("11025"));
    EXPECT_EQ(textOf(d, IDC_EDIT_SND_MC_RECORD_BUFFER), CString("11025"));
    EXPECT_EQ(textOf(d, IDC_EDIT_SND_MC_THRESHOLD), CString("40"));
    EXPECT_EQ(textOf(d, IDC_EDIT_SND_MC_SENSITIVITY), CString("1.5"));
    EXPECT_EQ(textOf(d, IDC_EDIT_SND_MC_IGNORE_TIME), CString("700"));
    EXPECT_EQ(textOf(d, IDC_EDIT_SND_MC_FILE_NAME), CString(""));
    EXPECT_EQ(textOf(d, IDC_CHECK_SND_MC_SAVE_SOUND), CString("Save sound"));
    EXPECT_EQ(checkOf(d, IDC_CHECK_SND_MC_SAVE_SOUND), 0);
    const std::pair<int, const char*> buttons[] = {
        {IDC_BUTTON_SND_MC_RECORD, "Record"},           {IDC_BUTTON_SND_MC_STOP, "Stop"},
        {IDC_BUTTON_SND_MC_SETUP_STREAM, "Setup stream"}, {IDC_BUTTON_SND_MC_CONSEQUENCE, "Consequence"},
        {IDC_BUTTON_SND_MC_CLEAN_TRIG, "Clean Trig..."},  {IDOK, "OK"},
        {IDCANCEL, "Cancel"}};
    for (const auto& [id, text] : buttons) EXPECT_EQ(textOf(d, id), CString(text)) << id;
    // Without "Save sound": no stream to set up, Record ready, Stop not.
    EXPECT_FALSE(enabled(d, IDC_BUTTON_SND_MC_SETUP_STREAM));
    EXPECT_TRUE(enabled(d, IDC_BUTTON_SND_MC_RECORD));
    EXPECT_FALSE(enabled(d, IDC_BUTTON_SND_MC_STOP));
    // "Save sound" without "Setup stream": Record stays disabled until there is a file.
    clickButton(d, IDC_CHECK_SND_MC_SAVE_SOUND);
    EXPECT_TRUE(enabled(d, IDC_BUTTON_SND_MC_SETUP_STREAM));
    EXPECT_FALSE(enabled(d, IDC_BUTTON_SND_MC_RECORD));
    EXPECT_FALSE(enabled(d, IDC_BUTTON_SND_MC_STOP));
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Sound Capture Card Settings")});
  EXPECT_EQ(dlg.m_nRecordBuffer, 11025);
  EXPECT_EQ(dlg.m_wfx.nAvgBytesPerSec, 11025u);
  EXPECT_EQ(dlg.m_wfx.nBlockAlign, 1);
  EXPECT_EQ(pkg.m_nSndThreshold, 40);  // Cancel stores nothing
  EXPECT_EQ(boxes.count(), 0u);
}

// OK keeps the threshold as entered; "Consequence" limits it to 0 ... 126 and opens the
// consequence dialog on the same package.
TEST_F(SoundCaptureDialogTest, OkAndConsequenceStoreTheValuesInThePackage) {
  MessageBoxRecorder boxes;
  struct Case {
    const char* threshold;
    bool consequence;
    short stored;
  };
  for (const Case c : {Case{"200", false, 200}, Case{"200", true, 200}, Case{"-5", false, 0}, Case{"90", true, 90}}) {
    SCOPED_TRACE(c.threshold);
    CResponsePackageqv pkg;
    pkg.m_nResponseDevice = kRespDeviceKeyboard;
    CDlgResponseSettingsSoundMC dlg;
    dlg.m_pResponsePkg = &pkg;
    short seenByConsequence = -1;
    DialogScript script;
    script.then([&](CDialog& d) {
      typeInto(d, IDC_EDIT_SND_MC_THRESHOLD, CString(c.threshold));
      typeInto(d, IDC_EDIT_SND_MC_SENSITIVITY, CString("2.5"));
      typeInto(d, IDC_EDIT_SND_MC_IGNORE_TIME, CString("400"));
      if (c.consequence) clickButton(d, IDC_BUTTON_SND_MC_CONSEQUENCE);
      clickButton(d, IDOK);
    });
    if (c.consequence)
      script.then([&](CDialog& d) {
        seenByConsequence = pkg.m_nSndThreshold;
        clickButton(d, IDCANCEL);
      });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(script.unfinished(), 0);
    if (c.consequence) {
      EXPECT_EQ(script.captions().back(), CString("Consequence resulted from response "));
      EXPECT_EQ(seenByConsequence, std::min<short>(c.stored, 126));
      EXPECT_EQ(pkg.m_nResponseDevice, kRespDeviceSound);
    }
    EXPECT_EQ(pkg.m_nSndThreshold, c.stored);
    EXPECT_FLOAT_EQ(pkg.m_fSndGain, 2.5f);
    EXPECT_EQ(pkg.m_nSndHoldTime, 400);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SoundCaptureDialogTest, DetectionStepFollowsBandSensitivityAndIgnoreTime) {
  CDlgResponseSettingsSoundMC dlg;
  DialogScript script;
  script.then([&](CDialog& d) {
    struct Step {
      const char* threshold;
      const char* sensitivity;
      std::vector<BYTE> samples;
      uint64_t advanceMs;
      int result;
    };
    const Step steps[] = {
        {"64", "1", {127, 63, 191, 130}, 10, 0},
        {"64", "1", {127, 62}, 10, 1},             // first: interval 0
        {"64", "1", {192, 0, 255}, 500, 0},        // within the ignore time (1000 ms)
        {"64", "1", {192}, 500, 1},                // 1000 ms later
        {"64", "2", {127, 96, 159}, 1500, 0},      // silence stays quiet at sensitivity 2
        {"64", "2", {94}, 10, 1},
        {"0", "1", {128}, 1200, 1},
        {"200", "1", {0, 255, 0}, 1200, 0},
        {"200", "100", {127, 128}, 1200, 0},      // a loud sample would pass the byte range
    };
    typeInto(d, IDC_EDIT_SND_MC_IGNORE_TIME, CString("1000"));
    dlg.m_nRecordBuffer = 8;
    dlg.prepareBuffers();
    dlg.m_bFirstTrig = 1;
    int pos = 6;  // the samples wrap at the ring's end
    std::vector<DWORD> times;
    for (const Step& s : steps) {
      SCOPED_TRACE(testing::Message() << s.threshold << " " << s.sensitivity << " " << int(s.samples.back()));
      typeInto(d, IDC_EDIT_SND_MC_THRESHOLD, CString(s.threshold));
      typeInto(d, IDC_EDIT_SND_MC_SENSITIVITY, CString(s.sensitivity));
      advanceMs(s.advanceMs);
      dlg.m_nReadPos = pos;
      for (BYTE b : s.samples) {
        dlg.m_pSndBuffer[size_t(pos)] = b;
        pos = (pos + 1) % 8;
      }
      dlg.m_nWritePos = pos;
      EXPECT_EQ(dlg.detectionStep(), s.result);
      if (s.result) times.push_back(timeGetTime());
      EXPECT_EQ(dlg.m_nReadPos, dlg.m_nWritePos);
      EXPECT_EQ(std::vector<BYTE>(dlg.m_pSndBuffer.get(), dlg.m_pSndBuffer.get() + 8), std::vector<BYTE>(8, 127));
    }
    EXPECT_EQ(dlg.detectionStep(), 0);  // nothing new
    ASSERT_EQ(times.size(), 4u);
    CString log;
    log.Format("Trig:1  0 \nTrig:2  %d \nTrig:3  %d \nTrig:4  %d \n", int(times[1] - times[0]),
               int(times[2] - times[1]), int(times[3] - times[2]));
    EXPECT_EQ(dlg.trigLog(), log);
    EXPECT_EQ(int(times[1] - times[0]), 1000);
    EXPECT_EQ(dlg.trigCount(), 4);
    // The timer shows the log; "Clean Trig..." empties it and the count.
    d.SendMessage(WM_TIMER, CDlgResponseSettingsSoundMC::kRefreshTimer);
    CString shown = log;
    shown.Replace(CString("\n"), CString("\r\n"));
    EXPECT_EQ(textOf(d, IDC_RICHEDIT_SND_MC_TRIG_LOG), shown);
    clickButton(d, IDC_BUTTON_SND_MC_CLEAN_TRIG);
    EXPECT_EQ(dlg.trigCount(), 0);
    EXPECT_EQ(textOf(d, IDC_RICHEDIT_SND_MC_TRIG_LOG), CString(""));
    clickButton(d, IDCANCEL);
  });
  dlg.DoModal();
}

// The capture steps as the worker runs them, driven one by one on the clock: the fed bursts give
// exactly the detections the ignore time lets through, at the times of the steps that fetched them.
TEST_F(SoundCaptureDialogTest, FedBurstsGiveExactDetectionsAndTimes) {
  CDlgResponseSettingsSoundMC dlg;
  DialogScript script;
  script.then([&](CDialog& d) {
    typeInto(d, IDC_EDIT_SND_MC_THRESHOLD, CString("64"));
    typeInto(d, IDC_EDIT_SND_MC_SENSITIVITY, CString("1"));
    typeInto(d, IDC_EDIT_SND_MC_IGNORE_TIME, CString("1000"));
    dlg.prepareBuffers();
    dlg.m_bFirstTrig = 1;
    ASSERT_EQ(dlg.m_capture.initCapture2stream(dlg.m_wfx, DWORD(dlg.m_nRecordBuffer)), 1);
    ASSERT_EQ(dlg.m_capture.startCaptureStream(), 1);
    const DWORD t0 = timeGetTime();
    std::vector<DWORD> at;
    for (int step = 0; step < 320; ++step) {
      advanceMs(10);
      dlg.captureStep();
      if (dlg.trigCount() > int(at.size())) at.push_back(timeGetTime() - t0);
    }
    // Capture period k (128 samples) arrives 128 (k + 1) / 11025 s after the start; the burst at
    // 5600 is in period 43 (510.8 ms: step 520), 18000 in 140 (1636.0 ms: 1640), 33000 in 257
    // (2995.4 ms: 3000). Those at 8908 (820 ms) and 24000 (2190 ms) fall in the ignore time.
    EXPECT_EQ(at, (std::vector<DWORD>{520, 1640, 3000}));
    EXPECT_EQ(dlg.trigLog(), CString("Trig:1  0 \nTrig:2  1120 \nTrig:3  1360 \n"));
    // The display holds the last second as it was captured.
    const std::vector<BYTE> shown = dlg.m_display.dataSnapshot();
    const uint64_t total = m_next.load();
    ASSERT_EQ(shown.size(), size_t(kRate));
    ASSERT_GT(total, uint64_t(kRate));
    for (uint64_t n = total - kRate; n < total; ++n) ASSERT_EQ(shown[n % kRate], signalByte(n)) << n;
    dlg.m_capture.stopCaptureStream();
    clickButton(d, IDCANCEL);
  });
  dlg.DoModal();
}

// A recording with "Save sound": the worker fetches on the clock, Stop joins it, and the file
// chosen holds every captured sample; it appears only once the recording is complete.
TEST_F(SoundCaptureDialogTest, SavedWavHoldsEveryFedSample) {
  MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  const CString target = dir.file("voice.wav");
  FileDialogScript files;
  files.choose(target);
  CResponsePackageqv pkg;
  pkg.m_nSndThreshold = 64;
  CDlgResponseSettingsSoundMC dlg;
  dlg.m_pResponsePkg = &pkg;
  DialogScript script;
  script.then([&](CDialog& d) {
    clickButton(d, IDC_CHECK_SND_MC_SAVE_SOUND);
    clickButton(d, IDC_BUTTON_SND_MC_SETUP_STREAM);
    EXPECT_EQ(textOf(d, IDC_EDIT_SND_MC_FILE_NAME), target);
    ASSERT_FALSE(dlg.waveTempPath().empty());
    EXPECT_TRUE(std::filesystem::exists(dlg.waveTempPath()));
    EXPECT_FALSE(std::filesystem::exists(target.toUtf8()));
    ASSERT_TRUE(enabled(d, IDC_BUTTON_SND_MC_RECORD));
    clickButton(d, IDC_BUTTON_SND_MC_RECORD);
    EXPECT_TRUE(dlg.isRecording());
    for (int id : {int(IDOK), int(IDCANCEL), int(IDC_BUTTON_SND_MC_RECORD), int(IDC_BUTTON_SND_MC_SETUP_STREAM)})
      EXPECT_FALSE(enabled(d, id)) << id;
    EXPECT_TRUE(enabled(d, IDC_BUTTON_SND_MC_STOP));
    // 0.6 s: less than the capture buffer, so nothing can be lost whatever the worker's pace.
    runFor(60);
    clickButton(d, IDC_BUTTON_SND_MC_STOP);
    EXPECT_FALSE(dlg.isRecording());
    EXPECT_TRUE(enabled(d, IDOK));
    EXPECT_TRUE(enabled(d, IDCANCEL));
    EXPECT_FALSE(enabled(d, IDC_BUTTON_SND_MC_STOP));
    // The file is closed: another recording to a file needs a new stream.
    EXPECT_FALSE(enabled(d, IDC_BUTTON_SND_MC_RECORD));
    EXPECT_TRUE(enabled(d, IDC_BUTTON_SND_MC_SETUP_STREAM));
    EXPECT_EQ(dlg.trigCount(), 1);  // the burst at 0.51 s
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.last().toUtf8() : "");
  ASSERT_EQ(files.requests().size(), 1u);
  CSndDataReadqv reader;
  char* data = nullptr;
  DWORD size = 0;
  WAVEFORMATEX format{};
  ASSERT_EQ(reader.openSndFile(target, data, &size, &format, true), 1);
  EXPECT_EQ(format.nSamplesPerSec, 11025u);
  EXPECT_EQ(format.wBitsPerSample, 8);
  EXPECT_EQ(format.nChannels, 1);
  // Everything captured up to the stop, in order.
  EXPECT_GE(size, DWORD(kRate / 2));
  EXPECT_LE(uint64_t(size), m_next.load());
  EXPECT_EQ(size, dlg.m_capture.getStreamFileBytes());
  std::vector<BYTE> expected(size);
  for (DWORD i = 0; i < size; ++i) expected[i] = signalByte(i);
  EXPECT_EQ(std::vector<BYTE>(data, data + size), expected);
  struct stat st {};
  ASSERT_EQ(::stat(target.toUtf8().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // No temporary file is left beside it.
  int files_in_dir = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++files_in_dir;
  }
  EXPECT_EQ(files_in_dir, 1);
}

// A file that cannot be made, and a recording that cannot replace the chosen path, are shown;
// what was there stays.
TEST_F(SoundCaptureDialogTest, SaveFailuresAreShown) {
  MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() + "/busy/inside");
  FileDialogScript files;
  files.choose(dir.file("missing/voice.wav"));
  files.choose(dir.file("busy"));
  CDlgResponseSettingsSoundMC dlg;
  DialogScript script;
  script.then([&](CDialog& d) {
    clickButton(d, IDC_CHECK_SND_MC_SAVE_SOUND);
    clickButton(d, IDC_BUTTON_SND_MC_SETUP_STREAM);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Open sound file error")});
    EXPECT_FALSE(enabled(d, IDC_BUTTON_SND_MC_RECORD));
    // A folder of that name: the recording is made, but it cannot take the folder's place.
    clickButton(d, IDC_BUTTON_SND_MC_SETUP_STREAM);
    ASSERT_TRUE(enabled(d, IDC_BUTTON_SND_MC_RECORD));
    clickButton(d, IDC_BUTTON_SND_MC_RECORD);
    runFor(5);
    clickButton(d, IDC_BUTTON_SND_MC_STOP);
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Open sound file error"), CString("Write sound file error")}));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/busy/inside"));
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);  // only the folder: no temporary file left
}

// Closing the dialog while it records (the close box; OK and Cancel are disabled) ends the
// recording and joins the worker before the dialog goes; so does destroying it.
TEST_F(SoundCaptureDialogTest, ClosingMidRecordingJoinsTheWorker) {
  MessageBoxRecorder boxes;
  {
    CDlgResponseSettingsSoundMC dlg;
    DialogScript script;
    script.then([&](CDialog& d) {
      clickButton(d, IDC_BUTTON_SND_MC_RECORD);
      runFor(3);
      ASSERT_TRUE(dlg.isRecording());
      EXPECT_TRUE(afxui::input::closeBox(d));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.isRecording());
    EXPECT_EQ(dlg.m_capture.isRecording(), 0);
    EXPECT_EQ(m_backend->openStreams(), 0);
  }
  {
    // The script leaves the dialog recording; the driver cancels it, and destruction follows.
    auto dlg = std::make_unique<CDlgResponseSettingsSoundMC>();
    DialogScript script;
    script.then([&](CDialog& d) {
      clickButton(d, IDC_BUTTON_SND_MC_RECORD);
      runFor(2);
    });
    dlg->DoModal();
    EXPECT_EQ(script.unfinished(), 1);
    EXPECT_FALSE(dlg->isRecording());
    dlg.reset();
    EXPECT_EQ(m_backend->openStreams(), 0);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

// "Sound..." of the settings dialog opens this dialog on a new sound package, which the item
// keeps when the dialog ends with OK.
TEST_F(SoundCaptureDialogTest, SettingsDialogSoundButtonAddsASoundPackage) {
  CStimParaqvResponseSelectqv para;
  CDlgStimResponseSelectSettings settings;
  settings.m_pStimPara = &para;
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_TRUE(enabled(d, IDC_BUTTON_RS_SOUND));
    clickButton(d, IDC_BUTTON_RS_SOUND);
    clickButton(d, IDC_BUTTON_RS_SOUND);
    clickButton(d, IDOK);
  });
  script.then([](CDialog& d) {
    typeInto(d, IDC_EDIT_SND_MC_THRESHOLD, CString("30"));
    clickButton(d, IDOK);
  });
  script.then([](CDialog& d) { clickButton(d, IDCANCEL); });
  EXPECT_EQ(settings.DoModal(), IDOK);
  EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Stimulation Response Selection"),
                                                     CString("Sound Capture Card Settings"),
                                                     CString("Sound Capture Card Settings")}));
  ASSERT_EQ(para.getTotalResponsePkgs(), 1);
  EXPECT_EQ(para.getResponsePkg(0)->m_nResponseDevice, kRespDeviceSound);
  EXPECT_EQ(para.getResponsePkg(0)->m_nSndThreshold, 30);
}

// Typing takes over each field that reads as a number, silently; OK checks them all and stays
// open with the standard message when one does not read.
TEST_F(SoundCaptureDialogTest, TypedFieldsAreTakenQuietlyAndCheckedByOk) {
  MessageBoxRecorder boxes;
  CResponsePackageqv pkg;
  pkg.m_nSndHoldTime = 700;
  CDlgResponseSettingsSoundMC dlg;
  dlg.m_pResponsePkg = &pkg;
  DialogScript script;
  script.then([&](CDialog& d) {
    typeInto(d, IDC_EDIT_SND_MC_THRESHOLD, CString("25"));
    EXPECT_EQ(dlg.m_nThreshold, 25);
    for (const char* partial : {"-", "", "2x"}) typeInto(d, IDC_EDIT_SND_MC_THRESHOLD, CString(partial));
    typeInto(d, IDC_EDIT_SND_MC_SENSITIVITY, CString("0.25"));
    typeInto(d, IDC_EDIT_SND_MC_IGNORE_TIME, CString("1e3"));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(dlg.m_nThreshold, 25);
    EXPECT_FLOAT_EQ(dlg.m_fSensitivity, 0.25f);
    EXPECT_EQ(dlg.m_dwIgnoreTime, 700u);  // the package's value, unchanged
    // The timer shows the log only: what is being typed stays.
    d.SendMessage(WM_TIMER, CDlgResponseSettingsSoundMC::kRefreshTimer);
    EXPECT_EQ(textOf(d, IDC_EDIT_SND_MC_THRESHOLD), CString("2x"));
    clickButton(d, IDOK);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please enter an integer.")});
    typeInto(d, IDC_EDIT_SND_MC_THRESHOLD, CString("33"));
    typeInto(d, IDC_EDIT_SND_MC_IGNORE_TIME, CString("250"));
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(pkg.m_nSndThreshold, 33);
  EXPECT_FLOAT_EQ(pkg.m_fSndGain, 0.25f);
  EXPECT_EQ(pkg.m_nSndHoldTime, 250);
}
