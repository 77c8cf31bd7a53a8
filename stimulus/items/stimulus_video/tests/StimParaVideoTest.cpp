// The video item: its two archives (bytes, round trip, every truncation), the designer through
// the dialog driver, and a coded test movie played onto the headless presenter on the virtual
// vertical blank, frame by frame in order with the onset at the first flip.
#include "stimulus/items/stimulus_video/StimParaVideo.h"

#include "../../stimulus_general/tests/ItemTestSupport.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "afxui/WinApp.h"
#include "afxui/WndClass.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "afxui/afxui.h"
#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"
#include "stimulus/items/stimulus_video/DlgVideoStimDesigner.h"
#include "stimulus/items/stimulus_video/StimFaceVideo.h"
#include "stimulus/items/stimulus_video/VideoPipeline.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "TestMovie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

using itemtest::JumpClock;
using itemtest::RunStateGuard;
using testsupport::Bytes;
using videotest::frameOfColour;

namespace {

constexpr int kFrames = 60;

// A 2 s, 30 fps, 320 x 240 coded movie; empty with the reason when GStreamer cannot make it.
std::string makeMovie(const std::filesystem::path& folder, std::string* reason) {
  return videotest::makeMovie(folder, videotest::MovieSpec(), reason);
}

std::vector<BYTE> storeFace(CStimFaceqvVideoqv& f) {
  return testsupport::storeWith([&](CArchive& ar) { return f.serialize(ar); });
}
int loadFace(CStimFaceqvVideoqv& f, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return f.serialize(ar); }, remaining);
}

// The parameter record of a default video item named `name` on the movie `note`.
Bytes paraRecord(const char* name, const char* note, int waitSlice, int ready, int showMode) {
  Bytes b;
  b.str("STIMPARAQVVIDEO").i32(20080403).str("STIMPARA").i32(20140908);
  b.str("TRIGGERPACKAGE").i32(20220722).i32(1);
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 0; r < kTrigRouteCount; ++r) b.i32(r == kTrigRouteNT1 || r == kTrigRoutePP1 ? 1 : 0);
  const float t = 300.0f;
  b.u8(1).u8(0).u8(0).i32(0).i32(0).i32(3).i32(0).raw(&t, 4).raw(&t, 4).str(name).str(note);
  b.u32(0).u32(0).i32(2600).i32(0).i32(0).i32(1).u32(0).u32(0).i32(0).i32(0);
  b.i32(waitSlice).u8(uint8_t(ready)).i32(showMode);
  return b;
}

struct ShowModeGuard {
  ~ShowModeGuard() { CStimParaqvV00::s_nShowVideoMode = 2; }
};

}  // namespace

TEST(StimParaVideo, NewItemDefaults) {
  CStimParaqvVideoqv p;
  EXPECT_EQ(p.getTrial(), 3);
  EXPECT_EQ(p.m_nStimModule, 2600);
  EXPECT_EQ(p.getStimName(), CString("Video"));
  EXPECT_EQ(p.m_nWaitSlice, 10);
  EXPECT_FALSE(p.m_bFileReady);
  EXPECT_EQ(CStimParaqvV00::s_nShowVideoMode, 2);
  EXPECT_EQ(CStimParaqvV00::traceErrorMessage(S_OK), 1);
  EXPECT_EQ(CStimParaqvV00::traceErrorMessage(E_FAIL), 0);
}

TEST(StimParaVideoArchive, FacadeBytesRoundTripAndEveryTruncation) {
  RunStateGuard state;
  ShowModeGuard mode;
  testsupport::TempDir dir;
  const std::string movie = (std::filesystem::path(dir.path()) / "m.avi").string();
  { FILE* f = std::fopen(movie.c_str(), "wb"); std::fclose(f); }
  CStimFaceqvVideoqv empty;
  Bytes none;
  none.str("STIMFACEVIDEO").i32(20080402).i32(0);
  EXPECT_EQ(storeFace(empty), none.b);

  CStimFaceqvVideoqv full;
  ASSERT_EQ(loadFace(full, none.b), 1);
  {
    Bytes withPara;
    withPara.str("STIMFACEVIDEO").i32(20080402).i32(1).append(paraRecord("Clip", movie.c_str(), 2010, 1, 1));
    testsupport::MessageBoxRecorder boxes;
    ULONGLONG remaining = 9;
    ASSERT_EQ(loadFace(full, withPara.b, &remaining), 1);
    EXPECT_EQ(remaining, 0u);
    EXPECT_TRUE(boxes.texts().empty());  // the movie is there: no question
    ASSERT_NE(full.getStimParaqvVideoqv(), nullptr);
    EXPECT_EQ(full.getStimParaqv(), full.getStimParaqvVideoqv());
    EXPECT_EQ(full.getStimName(), CString("Clip"));
    EXPECT_EQ(full.getStimParaqvVideoqv()->m_nWaitSlice, 2010);
    EXPECT_TRUE(full.getStimParaqvVideoqv()->m_bFileReady);
    EXPECT_EQ(CStimParaqvV00::s_nShowVideoMode, 1);
    EXPECT_EQ(storeFace(full), withPara.b);

    // Every truncation fails and leaves the facade (and the show mode) as it was.
    for (size_t n = 0; n < withPara.b.size(); ++n) {
      SCOPED_TRACE(n);
      testsupport::MessageBoxRecorder quiet;
      CStimParaqvV00::s_nShowVideoMode = 0;
      for (bool hadParameters : {false, true}) {
        CStimFaceqvVideoqv f;
        if (hadParameters) {
          ASSERT_EQ(loadFace(f, withPara.b), 1);
        }
        CStimParaqvV00::s_nShowVideoMode = 0;
        const auto before = storeFace(f);
        EXPECT_EQ(loadFace(f, withPara.cut(n).b), 0);
        EXPECT_EQ(storeFace(f), before);
        EXPECT_EQ(CStimParaqvV00::s_nShowVideoMode, 0);
      }
    }
  }
  ASSERT_EQ(loadFace(full, none.b), 1);
  EXPECT_EQ(full.getStimParaqv(), nullptr);
}

TEST(StimParaVideoArchive, WrongTagsVersionsAndAMissingMovie) {
  RunStateGuard state;
  ShowModeGuard mode;
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;  // null: refused without a message
  };
  Bytes faceTag, faceVersion, paraTag, paraVersion;
  faceTag.str("STIMFACEVIDEX").i32(20080402).i32(0);
  faceVersion.str("STIMFACEVIDEO").i32(20080403).i32(0);
  paraTag.str("STIMFACEVIDEO").i32(20080402).i32(1).str("STIMPARAQVVIDEX").i32(20080403);
  paraVersion.str("STIMFACEVIDEO").i32(20080402).i32(1).str("STIMPARAQVVIDEO").i32(20080402);
  const Case cases[] = {{"face tag", faceTag, "CStimFaceqvVideo09File:: wrong file format!"},
                        {"face version", faceVersion, "CStimFaceqvVideo09File:: wrong file format!"},
                        {"para tag", paraTag, "CStimParaqvVideo09File: bad format!"},
                        {"para version", paraVersion, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CStimFaceqvVideoqv f;
    Bytes old;
    old.str("STIMFACEVIDEO").i32(20080402).i32(1).append(paraRecord("Old", "/none/old.avi", 10, 0, 2));
    boxes.answer(IDNO);
    ASSERT_EQ(loadFace(f, old.b), 1);
    const auto before = storeFace(f);
    const size_t shown = boxes.texts().size();
    EXPECT_EQ(loadFace(f, c.bytes.b), 0);
    if (c.message) {
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.texts().size(), shown);
    }
    EXPECT_EQ(storeFace(f), before);
  }
  // A movie that is not there: the question, and No keeps the stored path.
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  CStimFaceqvVideoqv f;
  Bytes missing;
  missing.str("STIMFACEVIDEO").i32(20080402).i32(1).append(paraRecord("Gone", "/none/gone.avi", 10, 1, 2));
  EXPECT_EQ(loadFace(f, missing.b), 1);
  EXPECT_EQ(boxes.last(), CString("Could not find the video file, would you like to find it?"));
  EXPECT_EQ(f.getStimParaqvVideoqv()->m_strNote, CString("/none/gone.avi"));
}

TEST(StimParaVideoRun, WithoutStimulusWindowNothingIsSent) {
  RunStateGuard state;
  CStimParaqvVideoqv p;
  CStimParaqvVideo06Settings::setWndStim(nullptr);
  DWORD t = 77;
  EXPECT_EQ(p.sendStim(t), 0);
  EXPECT_EQ(t, 77u);
  p.m_bShowIntvl = false;
  EXPECT_EQ(p.sendInterval(t), 1);
  EXPECT_EQ(t, 77u);
}

// Records each flip's screen (the frame number its centre pixel codes) and how many trigger
// values the parallel port had been given when the frame reached the screen.
class RecordingFlips final : public CStimFlipClock {
 public:
  RecordingFlips(CStimHeadlessOutput* out, parport::testing::FakeRegisters* port) : m_out(out), m_port(port) {}
  uint64_t waitFlip(unsigned interval) override {
    const uint64_t t = m_grid.waitFlip(interval);
    if (stopAfter > 0 && int(flips.size()) + 1 == stopAfter) CStimPara8Stim::setRTStop(true);
    int values = 0;
    for (const auto& w : m_port->accesses(parport::Register::Data, true)) values += w.value != 0;
    triggersBefore.push_back(values);
    const std::vector<uint8_t> s = m_out->screenPixels();
    const size_t c = (size_t(m_out->height() / 2) * size_t(m_out->width()) + size_t(m_out->width() / 2)) * 4;
    frames.push_back(frameOfColour(s[c + 2], s[c + 1]));
    // Just outside the top left corner of a centred 320 x 240 frame, and just inside it.
    const auto at = [&](int x, int y) {
      const size_t i = (size_t(y) * size_t(m_out->width()) + size_t(x)) * 4;
      return frameOfColour(s[i + 2], s[i + 1]) >= 0 ? 1 : s[i] + s[i + 1] + s[i + 2] == 0 ? 0 : -1;
    };
    outside.push_back(at(m_out->width() / 2 - 161, m_out->height() / 2 - 121));
    inside.push_back(at(m_out->width() / 2 - 160, m_out->height() / 2 - 120));
    flips.push_back(t);
    return t;
  }
  CVirtualVBlank m_grid{60};
  std::vector<int> frames;
  std::vector<uint64_t> flips;
  std::vector<int> triggersBefore;
  std::vector<int> outside, inside;  // 1 a movie frame, 0 the black background, -1 else
  int stopAfter = 0;  // asks the run to stop at this flip (0: never)

 private:
  CStimHeadlessOutput* m_out;
  parport::testing::FakeRegisters* m_port;
};

TEST(StimParaVideoRun, CodedMovieShowsEveryFrameInOrderFromTheFirstFlip) {
  RunStateGuard state;
  ShowModeGuard mode;
  testsupport::TempDir dir;
  std::string reason;
  const std::string movie = makeMovie(dir.path(), &reason);
  if (movie.empty()) GTEST_SKIP() << reason;
  auto output = CStimHeadlessOutput::create(640, 480, &reason);
  if (!output) GTEST_SKIP() << "no OpenGL context: " << reason;
  d3d11gl::setCurrentProvider(output.get());
  JumpClock clock(10'000'000);
  afx::ScopedClock use(clock);
  // The item's trigger goes to a fake parallel port that stamps each write.
  CWinApp app{u"StimulusVideoTest"};
  for (const char16_t* key : {u"TRIGGER_NET_PIPE1", u"TRIGGER_NET_PIPE2", u"TRIGGER_NET_PIPE3", u"TRIGGER_PORT_PP1",
                              u"TRIGGER_PORT_PP2", u"TRIGGER_PORT_PP3", u"TRIGGER_PORT_SP1", u"TRIGGER_PORT_SP2",
                              u"TRIGGER_PORT_SP3", u"TRIGGER_PORT_USB1", u"TRIGGER_PORT_USB2", u"TRIGGER_PORT_USB3"})
    app.WriteProfileInt(u"TRIGGER_PORT", key, 0);
  testsupport::MessageBoxRecorder boxes;
  parport::testing::FakeParportTree tree;
  tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE,COMPAT");
  parport::testing::FakeParportBus ports;
  parport::testing::FakeRegisters& lpt1 = ports.registers(0);
  CTriggerResponseFaceqv trig;
  ASSERT_EQ(trig.initPPTrig(), 0x378);
  CStimFaceqv::setTrigResponseFace(&trig);
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, 640, 480,
                              nullptr, 0));
  RecordingFlips flips(output.get(), &lpt1);
  std::vector<parport::testing::Access> firstWrites;
  {
    CD3Dstimqv presenter;
    presenter.setFlipClock(&flips);
    ASSERT_EQ(presenter.initStimStandard(nullptr, &window, true), S_OK);
    CStimFaceqvVideoqv face;
    ASSERT_EQ(face.openVideoFile(CString(movie.c_str())), 1);
    CStimParaqvVideoqv* p = face.getStimParaqvVideoqv();
    EXPECT_EQ(p->getStimName(), CString("coded"));
    // 2 s: the length in ms plus 10.
    EXPECT_FLOAT_EQ(p->getStimTime(), 2010.0f);
    EXPECT_EQ(p->m_nWaitSlice, 2010);
    p->m_TriggerPackage.resetTriggerPackage();
    p->m_TriggerPackage.m_sendTrig = 1;
    p->m_TriggerPackage.m_routeEnable[kTrigRoutePP1] = 1;
    p->m_TriggerPackage.m_routeValue[kTrigRoutePP1] = 26;
    lpt1.clearLog();
    CStimParaqvV00::s_nShowVideoMode = 1;
    CStimParaqvVideo06Settings::setWndStim(&window);
    CStimParaqvVideo06Settings::setD3Dstim(&presenter);
    ASSERT_EQ(face.stimPreparation(-1), 1);
    EXPECT_DOUBLE_EQ(p->getVideoDuration(), 2000.0);
    // The planned onset falls exactly on a vertical blank (every 50 ms is one at 60 Hz): the
    // first frame flips on that blank, not one later.
    const DWORD plan = (timeGetTime() / 50 + 3) * 50;
    CStimPara8Stim::setRTStimTimePoint(plan - 100);
    CStimPara8Stim::setRTNextWaitTime(100);
    DWORD t = 0;
    EXPECT_EQ(face.sendStim(t), 1);
    ASSERT_FALSE(flips.flips.empty());
    EXPECT_EQ(flips.flips.front(), uint64_t(plan) * 1000);
    // The onset is stamped after the trigger that followed the first flip, within its pulse.
    ASSERT_FALSE(flips.flips.empty());
    EXPECT_GE(t, DWORD(flips.flips.front() / 1000));
    EXPECT_LT(t, DWORD(flips.flips.front() / 1000) + 20);

    firstWrites = lpt1.accesses(parport::Register::Data, true);

    // Again, stopped at the tenth flip: the movie ends there and the next onset prerolls anew.
    RecordingFlips again(output.get(), &lpt1);
    again.stopAfter = 10;
    presenter.setFlipClock(&again);
    lpt1.clearLog();
    CStimPara8Stim::setRTStimTimePoint(timeGetTime());
    CStimPara8Stim::setRTNextWaitTime(0);
    EXPECT_EQ(face.sendStim(t), 1);
    EXPECT_EQ(again.frames.size(), 10u);
    EXPECT_EQ(again.frames.front(), 0);
    // A stop during the wait: nothing shown, no trigger.
    const size_t shown = again.frames.size();
    CStimPara8Stim::setRTStimTimePoint(timeGetTime());
    CStimPara8Stim::setRTNextWaitTime(50);
    CStimPara8Stim::setRTStop(true);
    EXPECT_EQ(face.sendStim(t), 0);
    EXPECT_EQ(again.frames.size(), shown);
    CStimPara8Stim::setRTStop(false);
    int stopValues = 0;
    for (const auto& w : lpt1.accesses(parport::Register::Data, true)) stopValues += w.value != 0;
    EXPECT_EQ(stopValues, 1);  // the trigger of the stopped run's onset only

    // Centred at its own size on the black stimulus background.
    CStimParaqvV00::s_nShowVideoMode = 0;
    RecordingFlips centred(output.get(), &lpt1);
    centred.stopAfter = 3;
    presenter.setFlipClock(&centred);
    EXPECT_EQ(face.sendStim(t), 1);
    CStimPara8Stim::setRTStop(false);
    ASSERT_EQ(centred.frames.size(), 3u);
    EXPECT_EQ(centred.outside, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(centred.inside, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(flips.outside.front(), 1);  // stretched, the frame filled the screen
    presenter.setFlipClock(&flips);

    // The interval fills the screen with its colour, stamped and logged after the flip.
    p->m_bShowIntvl = true;
    p->m_crIntvlBkgrnd = RGB(10, 20, 30);
    CStimPara8Stim::setRTStimTimePoint(timeGetTime());
    CStimPara8Stim::setRTNextWaitTime(0);
    const size_t before = flips.flips.size();
    EXPECT_EQ(face.sendInterval(t), 1);
    ASSERT_EQ(flips.flips.size(), before + 1);
    EXPECT_EQ(t, DWORD(flips.flips.back() / 1000));
    const std::vector<uint8_t> screen = output->screenPixels();
    EXPECT_EQ((std::vector<int>{screen[0], screen[1], screen[2]}), (std::vector<int>{30, 20, 10}));

    CStimParaqvVideo06Settings::setD3Dstim(nullptr);
    CStimParaqvVideo06Settings::setWndStim(nullptr);
    presenter.cleanStimStandard();
  }
  d3d11gl::setCurrentProvider(nullptr);
  CStimFaceqv::setTrigResponseFace(nullptr);
  // One trigger, sent at the first flip and not before it.
  std::vector<parport::testing::Access> values;
  for (const auto& w : firstWrites)
    if (w.value != 0) values.push_back(w);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].value, 26);
  ASSERT_FALSE(flips.flips.empty());
  EXPECT_EQ(values[0].tUs, flips.flips.front());
  EXPECT_EQ(flips.triggersBefore.front(), 0);
  ASSERT_EQ(flips.frames.size(), size_t(kFrames) + 1);  // the movie's frames, then the interval
  const uint64_t first = flips.m_grid.nextTickAfter(flips.flips.front() - 1);
  for (int k = 0; k < kFrames; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(flips.frames[k], k);
    // 30 frames a second on a 60 Hz display: every second vertical blank.
    EXPECT_EQ(flips.flips[k], flips.m_grid.tickUs(first + 2 * k));
  }
}

TEST(DlgVideoStimDesigner, CreatesShowsAppliesAndDropsWhatACancelCreated) {
  RunStateGuard state;
  ShowModeGuard mode;
  CStimFaceqvVideoqv face;
  {
    testsupport::DialogScript script;
    EXPECT_EQ(face.showDlgVideoSettings(0, nullptr), 0);
    EXPECT_TRUE(script.captions().empty());
  }
  {
    testsupport::DialogScript script;
    script.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDCANCEL); });
    EXPECT_EQ(face.showDlgVideoSettings(1, nullptr), 0);
  }
  EXPECT_EQ(face.getStimParaqv(), nullptr);
  testsupport::DialogScript script;
  script.then([](CDialog& dlg) {
    const struct {
      int id;
      const char* text;
    } texts[] = {{IDC_BUTTON_VIDEO_OPEN, "Open..."},       {IDC_BUTTON_VIDEO_PLAY, "Play..."},
                 {IDC_BUTTON_VIDEO_STOP, "Stop..."},       {IDC_BUTTON_VIDEO_RESET, "Reset"},
                 {IDC_BUTTON_VIDEO_SAVE, "Save..."},       {IDC_RADIO_VIDEO_CENTER, "Center"},
                 {IDC_RADIO_VIDEO_STRETCH, "Stretch"},     {IDC_RADIO_VIDEO_FULL_SCREEN, "Full Screen"},
                 {IDC_BUTTON_VIDEO_INTERVAL_COLOR, "Interval Color"},
                 {IDC_BUTTON_VIDEO_BASIC_SETUP, "Basic Setup"}, {IDOK, "OK"}, {IDCANCEL, "Cancel(Exit)"},
                 {IDC_EDIT_VIDEO_NAME, "Video"},           {IDC_EDIT_VIDEO_TRIALS, "3"},
                 {IDC_EDIT_VIDEO_DURATION, "300"},         {IDC_EDIT_VIDEO_INTERVAL, "300"}};
    for (const auto& c : texts) EXPECT_EQ(testsupport::textOf(dlg, c.id), CString(c.text)) << c.id;
    testsupport::typeInto(dlg, IDC_EDIT_VIDEO_NAME, CString("Film"));
    testsupport::typeInto(dlg, IDC_EDIT_VIDEO_TRIGGER, CString("9"));
    testsupport::typeInto(dlg, IDC_EDIT_VIDEO_DURATION, CString("500"));
    testsupport::clickButton(dlg, IDC_RADIO_VIDEO_CENTER);
    testsupport::clickButton(dlg, IDOK);
  });
  EXPECT_EQ(face.showDlgVideoSettings(1, nullptr), 1);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Video Stimulation Designer")});
  EXPECT_EQ(face.getStimName(), CString("Film"));
  EXPECT_EQ(face.getStimTime(), 500.0f);  // no movie rendered: nothing to raise it to
  EXPECT_EQ(CStimParaqvV00::s_nShowVideoMode, 0);
  int nt = 0, pp = 0, sp = 0, usb = 0;
  face.getTrigPkgValue(nt, pp, sp, usb);
  EXPECT_EQ(nt, 9);
  EXPECT_EQ(pp, 9);
  EXPECT_EQ(sp, 9);
}

// "Open..." renders the chosen movie (its length plus 10 in the duration field); "OK" raises a
// lower duration to the movie's length before applying.
TEST(DlgVideoStimDesigner, OpenShowsTheLengthAndOkRaisesALowerDuration) {
  RunStateGuard state;
  ShowModeGuard mode;
  testsupport::TempDir dir;
  std::string reason;
  const std::string movie = makeMovie(dir.path(), &reason);
  if (movie.empty()) GTEST_SKIP() << reason;
  CStimFaceqvVideoqv face;
  testsupport::FileDialogScript files;
  files.choose(CString(movie.c_str()));
  testsupport::DialogScript script;
  script.then([](CDialog& dlg) {
    testsupport::clickButton(dlg, IDC_BUTTON_VIDEO_OPEN);
    EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT_VIDEO_NAME), CString("coded.avi"));
    EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT_VIDEO_DURATION), CString("2010"));
    testsupport::typeInto(dlg, IDC_EDIT_VIDEO_DURATION, CString("500"));
    testsupport::clickButton(dlg, IDOK);
  });
  EXPECT_EQ(face.showDlgVideoSettings(1, nullptr), 1);
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(files.requests()[0].filter,
            CString("Video files (*.avi;*.mov;*.mpg;*.mpeg)|*.avi;*.mov;*.mpg;*.mpeg|All Files (*.*)|*.*||"));
  EXPECT_EQ(files.requests()[0].flags & OFN_FILEMUSTEXIST, DWORD(OFN_FILEMUSTEXIST));
  EXPECT_EQ(face.getStimTime(), 2000.0f);
  EXPECT_EQ(face.getStimParaqvVideoqv()->m_strNote, CString(movie.c_str()));
  EXPECT_TRUE(face.getStimParaqvVideoqv()->m_bFileReady);
}

// A file that is no movie: the facade keeps its parameters, and an item cannot be prepared.
TEST(StimFaceVideo, AFileThatIsNoMovieKeepsTheCurrentParameters) {
  RunStateGuard state;
  std::string reason;
  if (!CVideoPipeline::available(&reason)) GTEST_SKIP() << reason;
  testsupport::TempDir dir;
  const std::string junk = (std::filesystem::path(dir.path()) / "junk.avi").string();
  {
    FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("RIFF\x10\x00\x00\x00" "AVI junk that is not a movie", f);
    std::fclose(f);
  }
  CStimFaceqvVideoqv face;
  ASSERT_EQ(face.showDlgVideoSettings(0, nullptr), 0);
  {
    testsupport::DialogScript script;
    script.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDOK); });
    ASSERT_EQ(face.showDlgVideoSettings(1, nullptr), 1);
  }
  CStimParaqvVideoqv* before = face.getStimParaqvVideoqv();
  EXPECT_EQ(face.openVideoFile(CString(junk.c_str())), 0);
  EXPECT_EQ(face.openVideoFile(CString("/no/such/movie.avi")), 0);
  EXPECT_EQ(face.getStimParaqvVideoqv(), before);
  before->m_strNote = CString(junk.c_str());
  EXPECT_EQ(face.stimPreparation(-1), 0);
  EXPECT_EQ(before->getVideoDuration(), 0.0);
  EXPECT_EQ(face.stimClean(), 1);
}

// The designer's trial playback runs the movie to its end (0) or to a stop (1).
TEST(StimParaVideoRun, PlayInAWindowEndsAtTheEndOrAtAStop) {
  RunStateGuard state;
  testsupport::TempDir dir;
  std::string reason;
  const std::string movie = makeMovie(dir.path(), &reason);
  if (movie.empty()) GTEST_SKIP() << reason;
  JumpClock clock(3'000'000);
  afx::ScopedClock use(clock);
  CWnd area;
  ASSERT_TRUE(area.CreateEx(0, AfxRegisterWndClass(0), CString("area").GetString(), WS_POPUP, 0, 0, 160, 120, nullptr,
                            0));
  CStimParaqvVideoqv p;
  EXPECT_EQ(p.playCtrl(&area), 0);  // nothing rendered
  p.m_strNote = CString(movie.c_str());
  ASSERT_EQ(p.initDirectShow(), 1);
  ASSERT_EQ(p.renderFile(), 1);
  CStimParaqvVideo06Settings::setWndStim(nullptr);
  EXPECT_EQ(p.playCtrl(nullptr), 0);  // no window at all
  ASSERT_EQ(p.setVideo2DesignWnd(&area), 1);
  const uint64_t start = clock.nowUs();
  EXPECT_EQ(p.playCtrl(&area), 0);
  // Paced on the movie's own times: the last of 60 frames at 59/30 s.
  EXPECT_EQ(clock.nowUs() - start, 1'966'666u);
  CStimPara8Stim::setRTStop(true);
  EXPECT_EQ(p.resetPlayPosition(), 1);
  EXPECT_EQ(p.playCtrl(&area), 1);
  EXPECT_EQ(p.stimClean(), 1);
  EXPECT_EQ(p.resetPlayPosition(), 0);
}

// Placing the movie for the stimulus window also moves it in the designer, so that a Play after
// the designer was resized shows it in the new area.
TEST(StimParaVideo, PlacingForTheStimulusWindowMovesTheDesignersMovie) {
  RunStateGuard state;
  ShowModeGuard mode;
  testsupport::TempDir dir;
  std::string reason;
  const std::string movie = makeMovie(dir.path(), &reason);
  if (movie.empty()) GTEST_SKIP() << reason;
  CWnd area;
  ASSERT_TRUE(area.CreateEx(0, AfxRegisterWndClass(0), CString("area").GetString(), WS_POPUP, 0, 0, 160, 120, nullptr,
                            0));
  CStimParaqvVideoqv p;
  p.m_strNote = CString(movie.c_str());
  ASSERT_EQ(p.initDirectShow(), 1);
  ASSERT_EQ(p.renderFile(), 1);
  CStimParaqvV00::s_nShowVideoMode = 1;
  ASSERT_EQ(p.setVideo2DesignWnd(&area), 1);
  EXPECT_EQ(p.m_rcDesignVideo, CRect(0, 0, 160, 120));
  area.MoveWindow(0, 0, 300, 200);
  ASSERT_EQ(p.setVideo2StimWnd(&area), 1);
  EXPECT_EQ(p.m_rcDesignVideo, CRect(0, 0, 300, 200));
}
