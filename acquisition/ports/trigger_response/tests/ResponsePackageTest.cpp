// The response package: texts, recording, reset, results, copies and the "RESPONSEPACKAGEQV"
// archive against the bytes of scripts/make_response_package_fixtures.py.
#include "acquisition/ports/trigger_response/ResponsePackage.h"

#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/File.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

#include "data/ResponsePackageFixture.inc"

// Copies the array into an owned vector, so a test can patch, cut or extend the bytes without
// touching the shared fixture.
std::vector<BYTE> bytesOf(const unsigned char* data, size_t size) { return std::vector<BYTE>(data, data + size); }

// The argument must be the array itself: sizeof on a pointer would give the pointer's size and cut
// the fixture short.
#define FIXTURE(name) bytesOf(name, sizeof name)

// Returns the exact bytes the package writes. Comparing two such results is how the tests below
// check that no stored field has changed; fields outside the archive, such as m_nSndResponseCount,
// escape that comparison.
std::vector<BYTE> store(CResponsePackageqv& p) {
  CMemFile file;
  {
    // The archive buffers its output, so it is closed and gone before Detach takes the bytes;
    // otherwise the tail could be missing.
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(p.serialize(ar), 1);
    ar.Close();
  }
  return file.Detach();
}

// Gives back the result of serialize: 1 for a loaded package, 0 for a refused one. Input that ends
// too early leaves through a CArchiveException instead, so callers test these two failures
// differently.
int load(CResponsePackageqv& p, const std::vector<BYTE>& bytes) {
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  return p.serialize(ar);
}

// The distinct package of the fixtures, as far as `version` carries it.
void expectDistinct(const CResponsePackageqv& p, int version) {
  EXPECT_EQ(p.m_nResponseTime, 123456);
  EXPECT_EQ(p.m_nResponseDevice, 1);
  EXPECT_EQ(p.m_nResponseCount, 3);
  EXPECT_EQ(p.m_nKeyboardExtra, 5);
  EXPECT_EQ(p.m_nKeyStrokeCount, 2);
  // Four characters against a keystroke count of 2: count and text are stored separately, and
  // loading does not derive one from the other. The last two characters lie outside ASCII, so a
  // narrowing of the text would show here.
  EXPECT_EQ(p.m_strKeyStrokes, CString("ab\u00e9\u4e2d"));
  EXPECT_EQ(p.m_nKeyCode, 98);
  EXPECT_EQ(p.m_nMouseButtonId, 10);
  EXPECT_EQ(p.m_nLeftButtonTime, 1000);
  EXPECT_EQ(p.m_nLeftButtonCount, 4);
  EXPECT_EQ(p.m_ptLeftButton, CPoint(11, -12));
  EXPECT_EQ(p.m_nRightButtonCount, 5);
  EXPECT_EQ(p.m_ptRightButton, CPoint(13, 14));
  EXPECT_EQ(p.m_nRightButtonTime, 2000);
  EXPECT_EQ(p.m_nSndHoldTime, 800);  // 20140912: the second of the two stored values
  EXPECT_EQ(p.m_fSndGain, 1.5f);
  EXPECT_EQ(p.m_nSndThreshold, 20);
  EXPECT_EQ(p.m_nSndBufferLength, 11025);
  EXPECT_EQ(p.m_wfxCapture.cbSize, 2);
  EXPECT_EQ(p.m_wfxCapture.nAvgBytesPerSec, 22050u);
  EXPECT_EQ(p.m_wfxCapture.nBlockAlign, 2);
  EXPECT_EQ(p.m_wfxCapture.nChannels, 2);
  EXPECT_EQ(p.m_wfxCapture.nSamplesPerSec, 44100u);
  EXPECT_EQ(p.m_wfxCapture.wBitsPerSample, 16);
  EXPECT_EQ(p.m_wfxCapture.wFormatTag, 3);
  EXPECT_EQ(p.m_bShowResultStim, 1);
  EXPECT_EQ(p.m_bChangeStimTime, 1);
  EXPECT_EQ(p.m_dNewStimTime, 2.5);
  EXPECT_EQ(p.m_bChangeStimIntvl, 1);
  EXPECT_EQ(p.m_dNewStimIntvl, 0.75);
  EXPECT_EQ(p.m_bSendResultTrig, 1);
  // The 20060316 form has no place for these three fields. What they hold after such a load is
  // checked by the caller, which knows the values set beforehand.
  if (version != CResponsePackage9File::kVersion20060316) {
    EXPECT_EQ(p.m_nListItemId, 7);
    EXPECT_EQ(p.m_nKeyboardResponseMode, 2);
    EXPECT_EQ(p.m_nMouseActionId, 1);
  }
  // Only the newest form carries the state of the monitor; after an older file these four fields
  // keep what the package had before.
  if (version == CResponsePackage9File::kVersion20140912) {
    EXPECT_EQ(p.m_nSndMonitorStarted, 1);
    EXPECT_EQ(p.m_nSndWriteIndex, 100);
    EXPECT_EQ(p.m_nSndReadIndex, 50);
    EXPECT_EQ(p.m_nSndLastDetectTime, 999);
  }
}

// Values in the fields that some versions do not carry, to see that those keep them.
void setFieldsOutsideOldVersions(CResponsePackageqv& p) {
  // These differ from the fixture's values (41 against 7, 12 against 100, 77 against 999), so a
  // load that overwrites a field it should keep is noticed. The started flag is the exception: it
  // is 1 in both.
  p.m_nListItemId = 41;
  p.m_nKeyboardResponseMode = 3;
  p.m_nMouseActionId = 9;
  p.m_nSndMonitorStarted = 1;
  p.m_nSndWriteIndex = 12;
  p.m_nSndReadIndex = 6;
  p.m_nSndLastDetectTime = 77;
  p.m_nSndResponseCount = 4;
}

}  // namespace

TEST(ResponsePackage, NewPackageTextsAndStoredDefaults) {
  CResponsePackageqv p;
  EXPECT_EQ(p.getResponseDevice(), CString("Unknown"));
  EXPECT_EQ(p.getResponseValue(), CString("None"));
  EXPECT_EQ(p.getMouseResponseValue(), CString("Middle Button"));
  EXPECT_EQ(p.getKeyStrokeValue(), CString("KeyStrokes"));
  EXPECT_EQ(p.getSoundResponseValue(), CString("Threshold16"));
  // A new package has a buffer length but no ring; the memory comes only with initSoundMonitor or
  // startSndMonitor.
  EXPECT_EQ(p.getSndBuffer(), nullptr);
  // Every default in its place of the written form (the constructor's buffer length 11205).
  EXPECT_EQ(store(p), FIXTURE(kRespDefault20140912));
}

TEST(ResponsePackage, DeviceAndValueTexts) {
  struct Case {
    int device;
    const char* deviceText;
    const char* valueText;
  } cases[] = {
      {1, "Keyboard", "KeyStrokes"}, {20, "Mouse", "Middle Button"}, {30, "Parallel", "Parallel01"},
      {40, "Serial", "Serial01"},    {50, "USB", "Usb01"},           {60, "Sound", "Threshold16"},
      {70, "Video", "Video01"},      {80, "Unknown", "NetPipe1"},    {0, "Unknown", "None"},
      {-3, "Unknown", "None"},
  };
  // The two texts come from separate choices. Device 80 has no device name, so it reads "Unknown",
  // yet its value text is "NetPipe1"; 0 and -3 fall through both and give "Unknown" and "None".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    CResponsePackageqv p;
    p.m_nResponseDevice = c.device;
    EXPECT_EQ(p.getResponseDeviceID(), c.device);
    EXPECT_EQ(p.getResponseDevice(), CString(c.deviceText));
    EXPECT_EQ(p.getResponseValue(), CString(c.valueText));
  }
  CResponsePackageqv p;
  const std::pair<int, const char*> buttons[] = {{10, "Left Button"}, {20, "Middle Button"}, {30, "Right Button"},
                                                 {0, "Non"},          {11, "Non"}};
  // The setter stores and returns ids without checking them. An id outside 10, 20 and 30, such as
  // 11, is kept and only its text falls back to "Non".
  for (auto [id, text] : buttons) {
    EXPECT_EQ(p.setMouseButtonID(id), id);
    EXPECT_EQ(p.getMouseResponseValue(), CString(text)) << id;
  }
  EXPECT_EQ(p.setListItemId(12), 12);
  EXPECT_EQ(p.getListItemId(), 12);
}

TEST(ResponsePackage, KeystrokesAfterResetAndAfterTheDefaultText) {
  afx::VirtualClock clock(5'000'000);
  afx::ScopedClock use(clock);
  CResponsePackageqv p;
  // The reset empties the default text "KeyStrokes". Keystrokes are appended to whatever text is
  // there, so without this call the result is "KeyStrokesabc", as the fresh package below shows.
  p.resetResponsePkg();
  for (char c : {'a', 'b', 'c'}) {
    clock.advanceMs(10);
    EXPECT_EQ(p.recordKeystroke(UINT(c)), 1);
  }
  EXPECT_EQ(p.m_nKeyStrokeCount, 3);
  EXPECT_EQ(p.m_nResponseCount, 3);
  EXPECT_EQ(p.m_nKeyCode, 'c');
  EXPECT_EQ(p.getKeyStrokeValue(), CString("abc"));
  EXPECT_EQ(p.getResponseDeviceID(), kRespDeviceKeyboard);
  // The clock counts microseconds and the package stores milliseconds: 5,000,000 is 5000 ms, and
  // three steps of 10 ms before the keystrokes make the last one 5030.
  EXPECT_EQ(p.m_nResponseTime, 5030);
  EXPECT_EQ(p.getResponseValue(), CString("abc"));

  CResponsePackageqv fresh;
  for (char c : {'a', 'b', 'c'}) fresh.recordKeystroke(UINT(c));
  EXPECT_EQ(fresh.getKeyStrokeValue(), CString("KeyStrokesabc"));

  p.m_nKeyboardExtra = 4;
  // The keyboard reset returns 0 on success, unlike resetResponsePkg, which returns 1.
  EXPECT_EQ(p.resetResponseKeyboardPkg(), 0);
  EXPECT_EQ(p.m_nKeyCode, 0);
  EXPECT_EQ(p.m_nKeyboardExtra, 0);
  EXPECT_EQ(p.m_nKeyStrokeCount, 0);
  EXPECT_TRUE(p.getKeyStrokeValue().IsEmpty());
  EXPECT_EQ(p.m_nResponseCount, 3);  // the response count is not the keyboard's
}

TEST(ResponsePackage, MousePressesAndResponseInput) {
  afx::VirtualClock clock(2'000'000);
  afx::ScopedClock use(clock);
  CResponsePackageqv p;
  EXPECT_EQ(p.recordLeftMouseDown(CPoint(3, 4)), 1);
  clock.advanceMs(5);
  EXPECT_EQ(p.recordRightMouseDown(CPoint(-5, 6)), 1);
  EXPECT_EQ(p.m_nLeftButtonCount, 1);
  EXPECT_EQ(p.m_ptLeftButton, CPoint(3, 4));
  EXPECT_EQ(p.m_nLeftButtonTime, 2000);
  EXPECT_EQ(p.m_nRightButtonCount, 1);
  EXPECT_EQ(p.m_ptRightButton, CPoint(-5, 6));
  EXPECT_EQ(p.m_nRightButtonTime, 2005);
  // Each button keeps its own time, count and point, while response time, button id and value text
  // follow the latest press. The response count adds up both buttons: one left and one right make
  // 2.
  EXPECT_EQ(p.m_nResponseTime, 2005);
  EXPECT_EQ(p.m_nResponseCount, 2);
  EXPECT_EQ(p.getMouseActionID(), 1);
  EXPECT_EQ(p.getMouseButtonID(), 30);
  EXPECT_EQ(p.getResponseValue(), CString("Right Button"));

  // The device decides which count matters. Keyboard (1) looks at the keystrokes and ignores five
  // left presses; mouse (20) with button 10 looks at left presses and ignores three keystrokes.
  // With button 30 the left count does not help, and devices 60 and 0 give 0 whatever the counts
  // are.
  struct Case {
    int device, button, leftCount, keyCount, expected;
  } cases[] = {
      {1, 20, 0, 1, 1}, {1, 20, 5, 0, 0}, {20, 10, 1, 0, 1}, {20, 10, 0, 3, 0}, {20, 20, 4, 0, 0},
      {20, 30, 4, 0, 0}, {20, 0, 4, 0, 0}, {20, 15, 0, 0, 1}, {60, 10, 4, 4, 0}, {0, 10, 4, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.device << "/" << c.button << "/" << c.leftCount << "/" << c.keyCount);
    CResponsePackageqv q;
    q.m_nResponseDevice = c.device;
    q.m_nMouseButtonId = c.button;
    q.m_nLeftButtonCount = c.leftCount;
    q.m_nKeyStrokeCount = c.keyCount;
    EXPECT_EQ(q.hasResponseInput(), c.expected);
  }
}

TEST(ResponsePackage, ResetClearsTheResponseAndKeepsTheRest) {
  CResponsePackageqv p;
  ASSERT_EQ(load(p, FIXTURE(kResp20140912)), 1);
  // Set by hand because the archive does not carry this count; left at its default, the check that
  // the reset keeps it would prove little.
  p.m_nSndResponseCount = 2;
  EXPECT_EQ(p.resetResponsePkg(), 1);
  EXPECT_EQ(p.m_nResponseDevice, 0);
  EXPECT_EQ(p.m_nResponseTime, 0);
  EXPECT_EQ(p.m_nResponseCount, 0);
  EXPECT_EQ(p.m_nListItemId, 0);
  EXPECT_EQ(p.m_nKeyStrokeCount, 0);
  EXPECT_EQ(p.m_nKeyCode, 0);
  EXPECT_EQ(p.m_nKeyboardExtra, 0);
  EXPECT_TRUE(p.m_strKeyStrokes.IsEmpty());
  // The button id returns to the constructor's 20, the middle button, and not to 0; the fixture
  // had loaded 10.
  EXPECT_EQ(p.m_nMouseButtonId, 20);
  EXPECT_EQ(p.m_nLeftButtonCount, 0);
  EXPECT_EQ(p.m_ptLeftButton, CPoint(0, 0));
  EXPECT_EQ(p.m_nLeftButtonTime, 0);
  EXPECT_EQ(p.m_nRightButtonCount, 0);
  EXPECT_EQ(p.m_ptRightButton, CPoint(0, 0));
  EXPECT_EQ(p.m_nRightButtonTime, 0);
  // Kept: keyboard mode, action id, the sound fields, the results.
  EXPECT_EQ(p.m_nKeyboardResponseMode, 2);
  EXPECT_EQ(p.m_nMouseActionId, 1);
  EXPECT_EQ(p.m_nSndHoldTime, 800);
  EXPECT_EQ(p.m_nSndThreshold, 20);
  EXPECT_EQ(p.m_nSndWriteIndex, 100);
  EXPECT_EQ(p.m_nSndResponseCount, 2);
  EXPECT_EQ(p.m_bChangeStimTime, 1);
  EXPECT_EQ(p.m_dNewStimIntvl, 0.75);
}

// A stimulus or trigger counts only when its flag is on and its pointer is set; the two changes
// count by their flags alone. In the fourth case the trigger and the new time make 2, while in the
// third a stimulus with its flag off and a send flag without a trigger make 0.
TEST(ResponsePackage, ResultsCountOnlyWhatIsReallyThere) {
  int trig = 0;
  struct Case {
    int show;
    bool stim;
    int send;
    bool withTrig;
    int changeTime, changeIntvl;
    int total;
    const char *stimText, *trigText;
  } cases[] = {
      {1, false, 0, false, 0, 0, 0, "None", "None"},
      {1, true, 0, false, 0, 0, 1, "Show Result Stim", "None"},
      {0, true, 1, false, 0, 0, 0, "None", "None"},
      {0, false, 1, true, 1, 0, 2, "None", "Send Trig"},
      {1, true, 1, true, 1, 1, 4, "Show Result Stim", "Send Trig"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    CResponsePackageqv p;
    // The package takes over this heap block and releases it at its end, so the test does not free
    // it. The trigger is only pointed to, which is why a local variable will do.
    if (c.stim) p.setResponseSelectedStim(std::malloc(8));
    if (c.withTrig) p.setResponseSelectedTrig(&trig);
    // The flags must be assigned after the selections, because selecting a stimulus or trigger
    // turns its flag on. In the other order the third case would run with show set to 1.
    p.m_bShowResultStim = c.show;
    p.m_bSendResultTrig = c.send;
    p.m_bChangeStimTime = c.changeTime;
    p.m_bChangeStimIntvl = c.changeIntvl;
    p.m_dNewStimTime = 1.25;
    p.m_dNewStimIntvl = 0.5;
    EXPECT_EQ(p.getTotalResults(), c.total);
    EXPECT_EQ(p.getInfoShowResultStim(), CString(c.stimText));
    EXPECT_EQ(p.getInfoSendResultTrig(), CString(c.trigText));
    EXPECT_EQ(p.getInfoChangeStimTime(), CString(c.changeTime ? "Change Time:1.250000" : "None"));
    EXPECT_EQ(p.getInfoChangeStimIntvl(), CString(c.changeIntvl ? "Change Intvl:0.500000" : "None"));
  }
}

TEST(ResponsePackage, SelectingAndRemovingResults) {
  CResponsePackageqv p;
  // A null selection is refused with 0 and leaves the flag off, so the removal that follows finds
  // nothing and returns 0 too.
  EXPECT_EQ(p.setResponseSelectedStim(nullptr), 0);
  EXPECT_EQ(p.m_bShowResultStim, 0);
  EXPECT_EQ(p.removeResponseSelectStim(), 0);
  void* block = std::malloc(16);
  EXPECT_EQ(p.setResponseSelectedStim(block), 1);
  // Replacing a stimulus releases the former one. Here former and new are the same block, and
  // releasing it would leave the package with a dangling pointer.
  EXPECT_EQ(p.setResponseSelectedStim(block), 1);  // the same block again is not released
  EXPECT_EQ(p.getResultStim(), block);
  EXPECT_EQ(p.m_bShowResultStim, 1);
  EXPECT_EQ(p.removeResponseSelectStim(), 1);
  EXPECT_EQ(p.getResultStim(), nullptr);
  EXPECT_EQ(p.m_bShowResultStim, 0);
  std::free(block);  // forgotten, not released: it is the caller's again

  int trig = 0;
  EXPECT_EQ(p.setResponseSelectedTrig(nullptr), 0);
  EXPECT_EQ(p.setResponseSelectedTrig(&trig), 1);
  EXPECT_EQ(p.m_bSendResultTrig, 1);
  EXPECT_EQ(p.getResultTrig(), &trig);
  EXPECT_EQ(p.removeResponseSelectTrig(), 1);
  EXPECT_EQ(p.m_bSendResultTrig, 0);
  EXPECT_EQ(p.removeResponseSelectTrig(), 0);
}

// Copies hold their own sample ring and share the result stimulus, which the last holder
// releases once (a double release or a leak shows under the sanitizer build).
TEST(ResponsePackage, CopiesOwnTheirRingAndShareTheResultStimulus) {
  int trig = 0;
  // Held by pointer so that the original can be destroyed while its copies live on.
  auto original = std::make_unique<CResponsePackageqv>();
  original->startSndMonitor();
  original->getSndBuffer()[5] = 200;
  original->setResponseSelectedStim(std::malloc(32));
  original->setResponseSelectedTrig(&trig);
  original->m_strKeyStrokes = "xyz";

  CResponsePackageqv copy(*original);
  CResponsePackageqv assigned;
  assigned.setResponseSelectedStim(std::malloc(4));  // replaced, so released by the assignment
  assigned = *original;
  for (CResponsePackageqv* c : {&copy, &assigned}) {
    ASSERT_NE(c->getSndBuffer(), nullptr);
    EXPECT_NE(c->getSndBuffer(), original->getSndBuffer());
    EXPECT_EQ(c->getSndRingSize(), 11025);
    EXPECT_EQ(c->getSndBuffer()[5], 200);
    EXPECT_EQ(c->getResultStim(), original->getResultStim());
    EXPECT_EQ(c->getResultTrig(), &trig);
    EXPECT_EQ(c->m_strKeyStrokes, CString("xyz"));
    EXPECT_EQ(c->m_nSndMonitorStarted, 1);
  }
  copy.getSndBuffer()[5] = 1;
  EXPECT_EQ(original->getSndBuffer()[5], 200);
  original.reset();  // the stimulus stays with the copies
  // The copies took over the flags along with the pointers: stimulus and trigger make 2.
  EXPECT_EQ(copy.getTotalResults(), 2);
  EXPECT_EQ(copy.removeResponseSelectStim(), 1);  // still held by `assigned`: no hand-back
  // After the two steps above, `assigned` is the only holder. An assignment that let go of its own
  // stimulus before taking the source's would free the block it is about to keep.
  assigned = assigned;
  EXPECT_NE(assigned.getResultStim(), nullptr);
  CResponsePackageqv empty;
  // Assigning from a package without a ring also drops the ring and brings its size to 0; the old
  // samples are not kept.
  assigned = empty;  // the last holder lets go: released here
  EXPECT_EQ(assigned.getResultStim(), nullptr);
  EXPECT_EQ(assigned.getSndBuffer(), nullptr);
  EXPECT_EQ(assigned.getSndRingSize(), 0);
}

TEST(ResponsePackageFile, EveryReadableVersionLoads) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    int version;
  } cases[] = {
      {"20140912", FIXTURE(kResp20140912), CResponsePackage9File::kVersion20140912},
      {"20070403", FIXTURE(kResp20070403), CResponsePackage9File::kVersion20070403},
      {"20060316", FIXTURE(kResp20060316), CResponsePackage9File::kVersion20060316},
  };
  testsupport::MessageBoxRecorder boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CResponsePackageqv p;
    // Must come before the load, so that fields missing from an older form can be told apart from
    // fields set to a default.
    setFieldsOutsideOldVersions(p);
    ASSERT_EQ(load(p, c.bytes), 1);
    expectDistinct(p, c.version);
    if (c.version == CResponsePackage9File::kVersion20060316) {
      EXPECT_EQ(p.m_nListItemId, 41);
      EXPECT_EQ(p.m_nKeyboardResponseMode, 3);
      EXPECT_EQ(p.m_nMouseActionId, 9);
    }
    if (c.version != CResponsePackage9File::kVersion20140912) {
      EXPECT_EQ(p.m_nSndMonitorStarted, 1);
      EXPECT_EQ(p.m_nSndWriteIndex, 12);
      EXPECT_EQ(p.m_nSndReadIndex, 6);
      EXPECT_EQ(p.m_nSndLastDetectTime, 77);
    }
    EXPECT_EQ(p.m_nSndResponseCount, 4);  // never stored
  }
  EXPECT_EQ(boxes.count(), 0u);
  // Written back, the 20140912 package gives the fixture's bytes, except that both hold times
  // are now the value that won (the first one sits after tag, version and three sections).
  CResponsePackageqv p;
  ASSERT_EQ(load(p, FIXTURE(kResp20140912)), 1);
  std::vector<BYTE> expected = FIXTURE(kResp20140912);
  const int hold = 800;
  // The offset is 126: 42 bytes of tag and version, then 16 of basic, 28 of keyboard and 40 of
  // mouse section. The keyboard size includes this fixture's four characters, so another text
  // would move it. The number is copied bytewise because 126 is not a multiple of 4.
  std::memcpy(&expected[42 + 16 + 28 + 40], &hold, 4);
  EXPECT_EQ(store(p), expected);
}

TEST(ResponsePackageFile, RefusedFilesLeaveThePackage) {
  auto withTag = [](const char* tag) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      ar << CString(tag) << int(20140912);
      ar.Close();
    }
    std::vector<BYTE> b = file.Detach();
    const std::vector<BYTE> fixture = FIXTURE(kResp20140912);
    b.insert(b.end(), fixture.begin() + 42, fixture.end());  // the body after tag and version
    return b;
  };
  auto withVersion = [](int version) {
    std::vector<BYTE> b = FIXTURE(kResp20140912);
    // The tag takes 38 bytes, 4 for the string's header and 17 characters of 2 bytes, so the
    // version sits at 38 and the body begins at 42.
    std::memcpy(&b[38], &version, 4);
    return b;
  };
  // Records that no capture side could have written: stored as they are, refused on loading.
  auto stored = [](auto change) {
    CResponsePackageqv p;
    change(p);
    return store(p);
  };
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  } cases[] = {
      {"tag in lower case", withTag("responsepackageqv")},
      {"another tag", withTag("TRIGGERPACKAGE")},
      {"unknown version", withVersion(20140913)},
      {"version 0", withVersion(0)},
      {"negative threshold", stored([](CResponsePackageqv& p) { p.m_nSndThreshold = -1; })},
      {"negative hold time", stored([](CResponsePackageqv& p) { p.m_nSndHoldTime = -1; })},
      {"negative buffer length", stored([](CResponsePackageqv& p) { p.m_nSndBufferLength = -5; })},
      {"huge buffer length", stored([](CResponsePackageqv& p) { p.m_nSndBufferLength = 0x7FFFFFFF; })},
      {"write index past the buffer", stored([](CResponsePackageqv& p) { p.m_nSndWriteIndex = 11206; })},
      {"negative read index", stored([](CResponsePackageqv& p) { p.m_nSndReadIndex = -1; })},
  };
  // With the right tag the helper rebuilds the fixture byte for byte, so the two tag cases are
  // refused for their tag and not for a badly assembled body.
  ASSERT_EQ(withTag("RESPONSEPACKAGEQV"), FIXTURE(kResp20140912));
  testsupport::MessageBoxRecorder boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the count of 1 below means one message per refused file.
    boxes.clear();
    CResponsePackageqv p;
    // A value other than the default, so a refused load that put the package back to its defaults
    // would be noticed as well as one that took over part of the file.
    p.m_nListItemId = 5;
    const std::vector<BYTE> before = store(p);
    EXPECT_EQ(load(p, c.bytes), 0);
    EXPECT_EQ(store(p), before);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("CResponsePackage9File:: wrong file format!"));
  }
  // Indices at the buffer's end are the capture side's own values and load.
  CResponsePackageqv edge;
  // The limit is inclusive: with a buffer length of 11205, index 11205 loads while 11206 is
  // refused above.
  EXPECT_EQ(load(edge, stored([](CResponsePackageqv& p) {
              p.m_nSndWriteIndex = 11205;
              p.m_nSndReadIndex = 11205;
            })),
            1);
  EXPECT_EQ(edge.m_nSndWriteIndex, 11205);
}

TEST(ResponsePackageFile, EveryTruncationRaisesItsExceptionAndLeavesThePackage) {
  testsupport::MessageBoxRecorder boxes;
  for (const std::vector<BYTE>& whole : {FIXTURE(kResp20140912), FIXTURE(kResp20070403), FIXTURE(kResp20060316)}) {
    // Tries each proper prefix, from the empty file to one byte short of the whole. Even a cut in
    // the last field must leave the package as it was, so loading may not change fields before
    // everything has been read.
    for (size_t n = 0; n < whole.size(); ++n) {
      CResponsePackageqv p;
      const std::vector<BYTE> before = store(p);
      EXPECT_THROW(load(p, std::vector<BYTE>(whole.begin(), whole.begin() + long(n))), CArchiveException) << n;
      ASSERT_EQ(store(p), before) << n;
    }
  }
  // Keystrokes claiming four billion characters are refused by their length, not allocated.
  std::vector<BYTE> huge = FIXTURE(kResp20140912);
  // Cuts at byte 66, after 42 bytes of tag and version, 16 of basic section and 8 for the keyboard
  // extra and count. The next thing read is the length of the keystroke text, and no characters
  // follow it.
  huge.resize(42 + 24);  // tag, version, basic section, keyboard extra and count
  const BYTE length[] = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  huge.insert(huge.end(), length, length + sizeof length);
  CResponsePackageqv p;
  EXPECT_THROW(load(p, huge), CArchiveException);
  EXPECT_EQ(p.m_strKeyStrokes, CString("KeyStrokes"));
  // Damaged input is reported by the exception alone; the message box belongs to files that are
  // refused with 0.
  EXPECT_EQ(boxes.count(), 0u);
}
