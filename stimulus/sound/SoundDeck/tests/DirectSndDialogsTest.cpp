// Tests of the sound settings dialogs, driven through the dialog driver: device information,
// capabilities, cooperative level, primary format, speakers, buffer configuration and the
// play controller, with their exact texts, presets, exclusive boxes and results.
#include "stimulus/sound/SoundDeck/DlgDSndCaps.h"
#include "stimulus/sound/SoundDeck/DlgDSndCooperativeLevel.h"
#include "stimulus/sound/SoundDeck/DlgDSndCreate2ndBuffer.h"
#include "stimulus/sound/SoundDeck/DlgDSndInitInfo.h"
#include "stimulus/sound/SoundDeck/DlgDSndPrimaryWfx.h"
#include "stimulus/sound/SoundDeck/DlgSndPlayCtlqv.h"
#include "stimulus/sound/SoundDeck/DlgSpeakerConfig.h"

#include "stimulus/sound/SoundDeck/DirectSnd2DBuff.h"
#include "stimulus/sound/SoundDeck/DirectSndDevice.h"

#include "dsound/DSoundBackend.h"
#include "platform/testsupport/TestSupport.h"

#include "afx/Clock.h"
#include "afxui/Slider.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::itemsOf;
using testsupport::MessageBoxRecorder;
using testsupport::setChecked;
using testsupport::textOf;

// The id must name a control of this dialog, because the result of GetDlgItem() is used directly.
bool enabled(CDialog& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// The edit controls give their lines back with CR LF, while the expected texts use LF alone. The
// string is passed by value, so the caller's copy is unchanged.
CString unixLines(CString s) {
  s.Replace(CString(u"\r\n"), CString(u"\n"));
  return s;
}

// Gives each dialog test a memory back end with one card. No test here moves the virtual clock, so
// nothing depends on real time.
class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dsound::MemoryBackend::Options o;
    o.outputs = {{"card", "Card A", "mod-a"}};
    m_backend = std::make_shared<dsound::MemoryBackend>(o);
    dsound::setBackend(m_backend);
  }
  void TearDown() override { dsound::setBackend(nullptr); }

  // Declared before the scoped clock that refers to it, and so destroyed after it.
  afx::VirtualClock m_clock;
  afx::ScopedClock m_scoped{m_clock};
  std::shared_ptr<dsound::MemoryBackend> m_backend;
};

TEST_F(DialogsTest, DeviceInformationListsTheDevicesAndReturnsTheChosenIndex) {
  CDSndDeviceInfoqv info;
  // The list is filled by hand and not by enumeration, so that the GUID and all the texts are
  // known exactly.
  info.m_deviceNumber = 3;
  info.m_description[0] = "Primary Sound Driver";
  info.m_module[0] = "";
  info.m_description[1] = "Card A";
  info.m_module[1] = "mod-a";
  info.m_guid[1] = {0x12345678u, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
  info.m_description[2] = "Card B";
  info.m_module[2] = "mod-b";
  struct Case {
    const char* typed;  // null: choose the third entry
    // A typed number counts even when its leading spaces differ from the list's. Text that is no
    // number, or a number outside the three entries, gives -1 although the dialog is closed with
    // OK.
    int index;
  } cases[] = {{nullptr, 2}, {"  1", 1}, {"card", -1}, {"90", -1}};
  for (const Case& c : cases) {
    DialogScript script;
    // The step is only queued here. It runs when DoModal() below opens the dialog, so it must be
    // registered first.
    script.then([&](CDialog& dlg) {
      const std::vector<CString> items = itemsOf(dlg, IDC_COMBO_DSND_DEVICE_ID);
      ASSERT_EQ(items.size(), 3u);
      // List entries are numbers padded on the left to a fixed width, so the expected strings need
      // exactly these spaces.
      EXPECT_EQ(items[0], CString("          0"));
      EXPECT_EQ(items[2], CString("          2"));
      EXPECT_EQ(testsupport::selectionOf(dlg, IDC_COMBO_DSND_DEVICE_ID), 0);
      EXPECT_EQ(textOf(dlg, IDC_EDIT_DSND_DEVICE_NUMBER), CString("3"));
      const CString text = unixLines(textOf(dlg, IDC_RICHEDIT_DSND_DEVICE_INFO));
      // Entry 1 stands in the middle of the text, so any position will do. In the GUID the first
      // two of the eight trailing bytes form the fourth group (0102) and the other six the last
      // group.
      EXPECT_NE(text.Find("DeviceID: 1 \nGUID: {12345678-9ABC-DEF0-0102-030405060708} \nCard A \nmod-a \n \n"), -1)
          << text.toUtf8();
      // Position 0 requires the text to begin with entry 0. Its GUID was never set above and
      // prints as zeros.
      EXPECT_EQ(text.Find("DeviceID: 0 \nGUID: {00000000-0000-0000-0000-000000000000} \nPrimary Sound Driver \n"), 0);
      if (c.typed) testsupport::typeInto(dlg, IDC_COMBO_DSND_DEVICE_ID, c.typed);
      else testsupport::chooseItem(dlg, IDC_COMBO_DSND_DEVICE_ID, 2);
      clickButton(dlg, IDOK);
    });
    CDlgDSndInitInfo dlg;
    dlg.m_pDeviceInfo = &info;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The index must be read after DoModal() has returned, since it is the dialog's result.
    EXPECT_EQ(dlg.m_nDeviceIndex, c.index) << (c.typed ? c.typed : "chosen");
    EXPECT_EQ(script.captions()[0], CString("Direct sound device information"));
  }
}

TEST_F(DialogsTest, CapabilitiesShowEveryFieldInTheirOrder) {
  // All fields start at zero and the five that are set have different values, so a swapped or
  // missing field shows up in the text.
  DSCAPS caps{};
  caps.dwFreeHw3DAllBuffers = 1;
  caps.dwFreeHw3DStaticBuffers = 2;
  caps.dwMaxSecondarySampleRate = 100000;
  caps.dwMinSecondarySampleRate = 100;
  caps.dwUnlockTransferRateHwBuffers = 7;
  const CString text = CDlgDSndCaps::capsText(caps);
  // The first field has no space after its colon and the others have one. The comparison is exact,
  // so this difference is part of the expected text.
  EXPECT_EQ(text.Find("***DirectSound Capabilities***\ndwFreeHw3DAllBuffers:1 \ndwFreeHw3DStaticBuffers: 2 \n"
                      "dwFreeHw3DStreamingBuffers: 0 \ndwFreeHwMemBytes: 0 \n"),
            0);
  EXPECT_NE(text.Find("dwMaxHwMixingStreamingBuffers: 0 \ndwMaxSecondarySampleRate: 100000 \n"
                      "dwMinSecondarySampleRate: 100 \ndwPlayCpuOverheadSwBuffers: 0 \ndwPrimaryBuffers: 0 \n"
                      "dwTotalHwMemBytes: 0 \ndwUnlockTransferRateHwBuffers: 7 \n"),
            -1);
  // Compares the last 31 of the line's 34 characters, which proves that no text follows this
  // field.
  EXPECT_EQ(text.Right(31), CString("dwUnlockTransferRateHwBuffers: 7 \n").Right(31));
  DialogScript script;
  // Filled inside the step and compared after the dialog has closed, so it has to outlive the
  // step.
  CString shown;
  script.then([&](CDialog& dlg) {
    shown = unixLines(textOf(dlg, IDC_RICHEDIT_DSND_CAPS));
    clickButton(dlg, IDOK);
  });
  CDlgDSndCaps dlg;
  dlg.m_dsCaps = caps;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(shown, text);
  EXPECT_EQ(script.captions()[0], CString("Direct sound capabilities"));
}

TEST_F(DialogsTest, CooperativeLevelPresetsTheButtonAndApplyNeedsADevice) {
  struct Case {
    DWORD level;
    int button;
  } cases[] = {{1, IDC_RADIO_DSND_LEVEL_NORMAL},
               {2, IDC_RADIO_DSND_LEVEL_PRIORITY},
               {3, IDC_RADIO_DSND_LEVEL_NORMAL},
               {4, IDC_RADIO_DSND_LEVEL_PRIMARY}};
  for (const Case& c : cases) {
    DialogScript script;
    script.then([&](CDialog& dlg) {
      EXPECT_EQ(checkOf(dlg, c.button), BST_CHECKED) << c.level;
      // Apply depends on a device and Play on a player. Neither is set in this loop, so both
      // buttons are off.
      EXPECT_FALSE(enabled(dlg, IDC_BUTTON_DSND_LEVEL_APPLY));
      EXPECT_FALSE(enabled(dlg, IDC_BUTTON_DSND_LEVEL_PLAY));
      clickButton(dlg, IDOK);
    });
    CDlgDSndCooperativeLevel dlg;
    dlg.m_dwCoopLevel = c.level;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_dwCoopLevel, c.level == 3 ? 1u : c.level);
    EXPECT_EQ(script.captions()[0], CString("Cooperative level"));
  }

  CDirectSndDeviceqv dev;
  ASSERT_EQ(dev.createDSndObject(nullptr), 1);
  // Only the address matters, because a player pointer that is not null is what enables Play.
  int player = 0;
  DialogScript script;
  script.then([&](CDialog& dlg) {
    EXPECT_TRUE(enabled(dlg, IDC_BUTTON_DSND_LEVEL_APPLY));
    EXPECT_TRUE(enabled(dlg, IDC_BUTTON_DSND_LEVEL_PLAY));
    clickButton(dlg, IDC_RADIO_DSND_LEVEL_PRIMARY);
    clickButton(dlg, IDC_BUTTON_DSND_LEVEL_APPLY);
    // Apply changes the device at once, while the dialog is still open, and does not wait for OK.
    EXPECT_EQ(dev.getCooperativeLevel(), DWORD(DSSCL_WRITEPRIMARY));
    clickButton(dlg, IDC_BUTTON_DSND_LEVEL_PLAY);  // no command of its own
    // Chosen after Apply and then cancelled, so this choice must reach neither the device nor the
    // dialog's result.
    clickButton(dlg, IDC_RADIO_DSND_LEVEL_PRIORITY);
    clickButton(dlg, IDCANCEL);
  });
  CDlgDSndCooperativeLevel dlg;
  dlg.m_pDSndDevice = &dev;
  dlg.m_pPlayer = &player;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Still the value the dialog started with: neither Apply nor Cancel writes to m_dwCoopLevel.
  EXPECT_EQ(dlg.m_dwCoopLevel, 1u);
}

TEST_F(DialogsTest, PrimaryFormatListsArePresetAndReadBackAsNumbers) {
  // Values without a list entry are shown as one that exists: 48000 becomes 44100, 3 channels
  // become 1 and 24 bits become 8. The block and byte rates of the third case are 0 and do not
  // affect the preset.
  struct Case {
    WAVEFORMATEX in;
    const char *channels, *rate, *bits;
  } cases[] = {
      {{WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0}, "2", "44100", "16"},
      {{WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0}, "1", "11025", "8"},
      {{WAVE_FORMAT_PCM, 3, 22050, 0, 0, 24, 0}, "1", "22050", "8"},
  };
  for (const Case& c : cases) {
    DialogScript script;
    script.then([&](CDialog& dlg) {
      EXPECT_EQ(textOf(dlg, IDC_COMBO_DSND_CHANNELS), CString(c.channels));
      EXPECT_EQ(textOf(dlg, IDC_COMBO_DSND_SAMPLE_RATE), CString(c.rate));
      EXPECT_EQ(textOf(dlg, IDC_COMBO_DSND_BITS), CString(c.bits));
      EXPECT_EQ(itemsOf(dlg, IDC_COMBO_DSND_SAMPLE_RATE).size(), 3u);
      clickButton(dlg, IDOK);
    });
    CDlgDSndPrimaryWfx dlg;
    dlg.m_wfx = c.in;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(script.captions()[0], CString("Setup direct sound primary format"));
  }
  DialogScript script;
  script.then([&](CDialog& dlg) {
    // 8000 is not in the list of three rates. It is typed in to show that the field is read as a
    // number and is not limited to the listed entries.
    testsupport::typeInto(dlg, IDC_COMBO_DSND_SAMPLE_RATE, "8000");
    testsupport::chooseItem(dlg, IDC_COMBO_DSND_BITS, CString("16"));
    testsupport::chooseItem(dlg, IDC_COMBO_DSND_CHANNELS, CString("2"));
    clickButton(dlg, IDOK);
  });
  CDlgDSndPrimaryWfx dlg;
  // Starts with different channels, rate and bits, so the results below can only come from the
  // controls.
  dlg.m_wfx = {WAVE_FORMAT_PCM, 1, 11025, 11025, 1, 8, 0};
  ASSERT_EQ(dlg.DoModal(), IDOK);
  const WAVEFORMATEX w = dlg.m_wfx;
  EXPECT_EQ(w.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(w.nChannels, 2);
  EXPECT_EQ(w.nSamplesPerSec, 8000u);
  EXPECT_EQ(w.wBitsPerSample, 16);
  // The dialog recomputes both derived fields: 2 * 16 / 8 = 4 bytes a frame, and 8000 * 4 = 32000
  // bytes a second.
  EXPECT_EQ(w.nBlockAlign, 4);
  EXPECT_EQ(w.nAvgBytesPerSec, 32000u);
  EXPECT_EQ(w.cbSize, 0);
}

// enabledBoxes() reports ids in this order, so every expected list in the tests below has to
// follow it too.
const int kSpeakerBoxes[] = {IDC_CHECK_SPEAKER_STEREO,   IDC_CHECK_SPEAKER_MONO,       IDC_CHECK_SPEAKER_HEADPHONE,
                             IDC_CHECK_SPEAKER_QUAD,     IDC_CHECK_SPEAKER_SURROUND,   IDC_CHECK_SPEAKER_WIDE,
                             IDC_CHECK_SPEAKER_NARROW,   IDC_CHECK_SPEAKER_MIN_WIDE,   IDC_CHECK_SPEAKER_MAX_WIDE};

// The boxes enabled (and checked) at start.
std::vector<int> enabledBoxes(CDialog& dlg) {
  // Looks only at whether a box is enabled. Tests that care about the check marks read them
  // separately.
  std::vector<int> ids;
  for (int id : kSpeakerBoxes)
    if (enabled(dlg, id)) ids.push_back(id);
  return ids;
}

TEST_F(DialogsTest, SpeakerDialogEnablesOnlyTheCurrentConfigurationAtStart) {
  // The low word picks the main box and the high word the stereo angle: 0x00B40004 is stereo with
  // 0xB4 = 180 degrees, the widest box. Type 6 has no box at all, and angle 7 has none next to
  // stereo.
  struct Case {
    DWORD config;
    std::vector<int> boxes;
  } cases[] = {
      {1, {IDC_CHECK_SPEAKER_HEADPHONE}},
      {2, {IDC_CHECK_SPEAKER_MONO}},
      {3, {IDC_CHECK_SPEAKER_QUAD}},
      {5, {IDC_CHECK_SPEAKER_SURROUND}},
      {0x00140004, {IDC_CHECK_SPEAKER_STEREO, IDC_CHECK_SPEAKER_WIDE}},
      {0x000A0004, {IDC_CHECK_SPEAKER_STEREO, IDC_CHECK_SPEAKER_NARROW}},
      {0x00050004, {IDC_CHECK_SPEAKER_STEREO, IDC_CHECK_SPEAKER_MIN_WIDE}},
      {0x00B40004, {IDC_CHECK_SPEAKER_STEREO, IDC_CHECK_SPEAKER_MAX_WIDE}},
      {6, {}},
      {0x00070004, {IDC_CHECK_SPEAKER_STEREO}},
  };
  for (const Case& c : cases) {
    // Adds the configuration to failure messages raised inside the step, where the loop's position
    // would otherwise be unknown.
    SCOPED_TRACE(c.config);
    DialogScript script;
    script.then([&](CDialog& dlg) {
      EXPECT_EQ(enabledBoxes(dlg), c.boxes);
      for (int id : c.boxes) EXPECT_EQ(checkOf(dlg, id), BST_CHECKED);
      clickButton(dlg, IDOK);
    });
    CDlgSpeakerConfig dlg;
    dlg.m_dwSpeakerConfig = c.config;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // This also holds for the two values without a full set of boxes: 6 and 0x00070004 come back
    // as they were and are not rounded to something the boxes can show.
    EXPECT_EQ(dlg.m_dwSpeakerConfig, c.config);  // OK with the preset boxes keeps it
    EXPECT_EQ(script.captions()[0], CString("Setup the speaker configuration"));
  }
}

// Queues three steps, one for each of the three dialogs opened at the end, and they are used up in
// that order.
TEST_F(DialogsTest, SpeakerBoxesExcludeOneAnotherAndGeometriesNeedStereo) {
  DialogScript script;
  script.then([&](CDialog& dlg) {
    // While an angle is checked, the other angles are locked. Clearing it frees all four, but the
    // other speaker types stay locked because stereo is still checked.
    setChecked(dlg, IDC_CHECK_SPEAKER_WIDE, BST_UNCHECKED);
    EXPECT_EQ(enabledBoxes(dlg), (std::vector<int>{IDC_CHECK_SPEAKER_STEREO, IDC_CHECK_SPEAKER_WIDE,
                                                   IDC_CHECK_SPEAKER_NARROW, IDC_CHECK_SPEAKER_MIN_WIDE,
                                                   IDC_CHECK_SPEAKER_MAX_WIDE}));
    // Without stereo the angles are switched off and the five speaker types become available.
    setChecked(dlg, IDC_CHECK_SPEAKER_STEREO, BST_UNCHECKED);
    EXPECT_EQ(enabledBoxes(dlg), (std::vector<int>{IDC_CHECK_SPEAKER_STEREO, IDC_CHECK_SPEAKER_MONO,
                                                   IDC_CHECK_SPEAKER_HEADPHONE, IDC_CHECK_SPEAKER_QUAD,
                                                   IDC_CHECK_SPEAKER_SURROUND}));
    setChecked(dlg, IDC_CHECK_SPEAKER_STEREO, BST_CHECKED);
    // The angles are enabled only while stereo is checked, so stereo has to be checked first.
    setChecked(dlg, IDC_CHECK_SPEAKER_MAX_WIDE, BST_CHECKED);
    EXPECT_EQ(enabledBoxes(dlg), (std::vector<int>{IDC_CHECK_SPEAKER_STEREO, IDC_CHECK_SPEAKER_MAX_WIDE}));
    clickButton(dlg, IDOK);
  });
  script.then([&](CDialog& dlg) {
    // Headphones must be cleared before quad can be chosen, because the checked type keeps the
    // other types disabled.
    setChecked(dlg, IDC_CHECK_SPEAKER_HEADPHONE, BST_UNCHECKED);
    setChecked(dlg, IDC_CHECK_SPEAKER_QUAD, BST_CHECKED);
    EXPECT_EQ(enabledBoxes(dlg), (std::vector<int>{IDC_CHECK_SPEAKER_QUAD}));
    clickButton(dlg, IDOK);
  });
  script.then([&](CDialog& dlg) {
    setChecked(dlg, IDC_CHECK_SPEAKER_MONO, BST_UNCHECKED);  // nothing checked
    clickButton(dlg, IDOK);
  });
  CDlgSpeakerConfig stereo;
  ASSERT_EQ(stereo.DoModal(), IDOK);  // the preset, stereo wide
  // Stereo is 4 in the low word and the widest angle is 0xB4 in the high word, which together make
  // 0x00B40004.
  EXPECT_EQ(stereo.m_dwSpeakerConfig, 0x00B40004u);
  CDlgSpeakerConfig head;
  head.m_dwSpeakerConfig = 1;
  ASSERT_EQ(head.DoModal(), IDOK);
  EXPECT_EQ(head.m_dwSpeakerConfig, 3u);
  CDlgSpeakerConfig mono;
  mono.m_dwSpeakerConfig = 2;
  ASSERT_EQ(mono.DoModal(), IDOK);
  // With no box checked there is nothing to build a value from, so OK keeps the value the dialog
  // was given.
  EXPECT_EQ(mono.m_dwSpeakerConfig, 2u);
}

// Walks through the whole dialog in one step: the initial state, the locking of the two locations,
// then a set of changes whose flags, format and size are read back after OK.
TEST_F(DialogsTest, BufferConfigurationStartsWithItsControlsAndExcludesTheTwoLocations) {
  DialogScript script;
  script.then([&](CDialog& dlg) {
    for (int id : {IDC_CHECK_DSB_PAN, IDC_CHECK_DSB_VOLUME, IDC_CHECK_DSB_FREQUENCY, IDC_CHECK_DSB_CURRENT_POSITION})
      EXPECT_EQ(checkOf(dlg, id), BST_CHECKED) << id;
    for (int id : {IDC_CHECK_DSB_3D, IDC_CHECK_DSB_STATIC, IDC_CHECK_DSB_LOC_HARDWARE, IDC_CHECK_DSB_POSITION_NOTIFY})
      EXPECT_EQ(checkOf(dlg, id), BST_UNCHECKED) << id;
    EXPECT_EQ(textOf(dlg, IDC_COMBO_DSND_CHANNELS), CString("2"));
    EXPECT_EQ(textOf(dlg, IDC_COMBO_DSND_SAMPLE_RATE), CString("22050"));
    EXPECT_EQ(textOf(dlg, IDC_COMBO_DSND_BITS), CString("16"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_DSB_BUFFER_SIZE), CString("0"));
    // Checking one location disables the other, and clearing it enables the other again. The
    // second half tries the opposite direction and leaves software checked, which is why that flag
    // is in the result.
    setChecked(dlg, IDC_CHECK_DSB_LOC_HARDWARE, BST_CHECKED);
    EXPECT_FALSE(enabled(dlg, IDC_CHECK_DSB_LOC_SOFTWARE));
    setChecked(dlg, IDC_CHECK_DSB_LOC_HARDWARE, BST_UNCHECKED);
    EXPECT_TRUE(enabled(dlg, IDC_CHECK_DSB_LOC_SOFTWARE));
    setChecked(dlg, IDC_CHECK_DSB_LOC_SOFTWARE, BST_CHECKED);
    EXPECT_FALSE(enabled(dlg, IDC_CHECK_DSB_LOC_HARDWARE));
    setChecked(dlg, IDC_CHECK_DSB_PAN, BST_UNCHECKED);
    setChecked(dlg, IDC_CHECK_DSB_POSITION_NOTIFY, BST_CHECKED);
    clickButton(dlg, IDC_BUTTON_DSB_DEFAULT);  // no command of its own
    testsupport::chooseItem(dlg, IDC_COMBO_DSND_CHANNELS, CString("1"));
    testsupport::typeInto(dlg, IDC_EDIT_DSB_BUFFER_SIZE, "4410");
    clickButton(dlg, IDOK);
  });
  CDlgDSndCreate2ndBuffer dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.captions()[0], CString("Sound Buffer Config"));
  // Of the four flags at the start, pan was cleared, while the software location and position
  // notification were added. That leaves volume, frequency and current position plus the two new
  // ones.
  EXPECT_EQ(dlg.m_dwFlags, DWORD(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY | DSBCAPS_GETCURRENTPOSITION2 |
                                 DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLPOSITIONNOTIFY));
  EXPECT_EQ(dlg.m_wfx.nChannels, 1);
  // Only the channels were changed: 1 * 16 / 8 = 2 bytes a frame, and 22050 * 2 = 44100 bytes a
  // second.
  EXPECT_EQ(dlg.m_wfx.nBlockAlign, 2);
  EXPECT_EQ(dlg.m_wfx.nAvgBytesPerSec, 44100u);
  EXPECT_EQ(dlg.m_dwBufferBytes, 4410u);
}

TEST_F(DialogsTest, PlayControllerShowsTheBufferValuesOnTheSlidersItHasControlsFor) {
  MessageBoxRecorder boxes;
  IDirectSound8* ds = nullptr;
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  WAVEFORMATEX w{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
  DSBUFFERDESC d{};
  d.dwSize = sizeof(d);
  // The buffer has pan and volume control but no frequency control, so the dialog must disable the
  // frequency slider and leave its original value empty.
  d.dwFlags = DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
  d.dwBufferBytes = 8820;
  d.lpwfxFormat = &w;
  IDirectSoundBuffer* b = nullptr;
  ASSERT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
  // Set before the dialog opens, so the displayed value has to come from the buffer and not from a
  // default. The unit is a hundredth of a decibel, which makes this -15 dB.
  b->SetVolume(-1500);
  auto slider = [](CDialog& dlg, int id) { return static_cast<CSliderCtrl*>(dlg.GetDlgItem(id)); };
  DialogScript script;
  script.then([&](CDialog& dlg) {
    EXPECT_TRUE(enabled(dlg, IDC_SLIDER_SND_PAN));
    EXPECT_TRUE(enabled(dlg, IDC_SLIDER_SND_VOLUME));
    EXPECT_FALSE(enabled(dlg, IDC_SLIDER_SND_FREQUENCY));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_SND_PAN_ORIGINAL), CString("0"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_SND_VOLUME_ORIGINAL), CString("-1500"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_SND_FREQUENCY_ORIGINAL), CString(""));
    EXPECT_EQ(checkOf(dlg, IDC_RADIO_SND_PAN_CENTRE), BST_CHECKED);
    EXPECT_EQ(slider(dlg, IDC_SLIDER_SND_VOLUME)->GetPos(), -1500);
    // The slider ranges are set even where the slider is disabled, as the frequency maximum on the
    // next line shows.
    EXPECT_EQ(slider(dlg, IDC_SLIDER_SND_PAN)->GetRangeMin(), -10000);
    EXPECT_EQ(slider(dlg, IDC_SLIDER_SND_FREQUENCY)->GetRangeMax(), 100000);
    clickButton(dlg, IDC_RADIO_SND_PAN_RIGHT);
    EXPECT_EQ(slider(dlg, IDC_SLIDER_SND_PAN)->GetPos(), 10000);
    clickButton(dlg, IDC_RADIO_SND_PAN_LEFT);
    EXPECT_EQ(slider(dlg, IDC_SLIDER_SND_PAN)->GetPos(), -10000);
    // A page toward the maximum on the volume slider: the New fields follow every scroll.
    ASSERT_TRUE(afxui::input::sliderClick(dlg, IDC_SLIDER_SND_VOLUME, 0));
    // One page is 500 steps, from -1500 to -1000. Scrolling one slider refreshes all three New
    // fields, so the pan set by the radio button and the disabled frequency slider are reported as
    // well.
    EXPECT_EQ(textOf(dlg, IDC_EDIT_SND_VOLUME_NEW), CString("-1000"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_SND_PAN_NEW), CString("-10000"));
    EXPECT_EQ(textOf(dlg, IDC_EDIT_SND_FREQUENCY_NEW), CString("100"));
    clickButton(dlg, IDOK);
  });
  // Meant for the second dialog, which is opened without a buffer at the end of the test.
  script.then([&](CDialog& dlg) { clickButton(dlg, IDCANCEL); });
  CDlgSndPlayCtlqv dlg;
  dlg.m_pDSBuffer8 = static_cast<IDirectSoundBuffer8*>(b);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.captions()[0], CString("Sound play controller"));
  // Start values that differ from the expected ones, so that a read that fills in nothing cannot
  // pass.
  LONG pan = 1, volume = 0;
  b->GetPan(&pan);
  b->GetVolume(&volume);
  EXPECT_EQ(pan, 0);  // the values are not applied
  EXPECT_EQ(volume, -1500);
  CDlgSndPlayCtlqv none;
  // Without a buffer the dialog reports the missing capabilities but still opens, so it needs a
  // step to close it.
  EXPECT_EQ(none.DoModal(), IDCANCEL);
  EXPECT_EQ(boxes.last(), CString("Failed to get sound buffer capability"));
  // Both references were obtained by this test, the buffer through the device, so the buffer is
  // released before the device.
  b->Release();
  ds->Release();
}

// The device's interactive set-up walks through five dialogs and applies each choice.
TEST_F(DialogsTest, HardwareSetUpAppliesTheChoiceOfEveryDialog) {
  MessageBoxRecorder boxes;
  HWND wnd = reinterpret_cast<HWND>(uintptr_t(7));
  DialogScript script;
  script.then([&](CDialog& dlg) {
    testsupport::chooseItem(dlg, IDC_COMBO_DSND_DEVICE_ID, 1);  // "Card A"
    clickButton(dlg, IDOK);
  });
  script.then([&](CDialog& dlg) {
    EXPECT_NE(textOf(dlg, IDC_RICHEDIT_DSND_CAPS).Find("dwMaxSecondarySampleRate: "), -1);
    clickButton(dlg, IDOK);
  });
  script.then([&](CDialog& dlg) {
    // The level dialog opens with priority already selected, and the step accepts it. The format
    // dialog that follows needs at least that level.
    EXPECT_EQ(checkOf(dlg, IDC_RADIO_DSND_LEVEL_PRIORITY), BST_CHECKED);
    clickButton(dlg, IDOK);
  });
  script.then([&](CDialog& dlg) {
    // Only the rate and channels are changed. The bits stay at whatever the dialog has preset.
    testsupport::chooseItem(dlg, IDC_COMBO_DSND_SAMPLE_RATE, CString("11025"));
    testsupport::chooseItem(dlg, IDC_COMBO_DSND_CHANNELS, CString("1"));
    clickButton(dlg, IDOK);
  });
  script.then([&](CDialog& dlg) {
    // The order matters: the angle and stereo have to be cleared before the headphone box becomes
    // available.
    setChecked(dlg, IDC_CHECK_SPEAKER_WIDE, BST_UNCHECKED);
    setChecked(dlg, IDC_CHECK_SPEAKER_STEREO, BST_UNCHECKED);
    setChecked(dlg, IDC_CHECK_SPEAKER_HEADPHONE, BST_CHECKED);
    clickButton(dlg, IDOK);
  });
  CDirectSndDeviceqv dev;
  // On failure the last message box is printed, because it gives the reason that the return value
  // does not.
  ASSERT_EQ(dev.setUpHardwarePlayer(wnd), 1) << boxes.last().toUtf8();
  // Proves that each of the five dialogs opened once and in this order.
  EXPECT_EQ(script.captions(),
            (std::vector<CString>{CString("Direct sound device information"), CString("Direct sound capabilities"),
                                  CString("Cooperative level"), CString("Setup direct sound primary format"),
                                  CString("Setup the speaker configuration")}));
  EXPECT_TRUE(dev.getDirectSnd());
  EXPECT_EQ(dev.getCooperativeLevel(), DWORD(DSSCL_PRIORITY));
  EXPECT_EQ(dev.getSndDeviceHwnd(), wnd);
  EXPECT_EQ(dev.getPrimaryWfx().nSamplesPerSec, 11025u);
  EXPECT_EQ(dev.getPrimaryWfx().nChannels, 1);
  EXPECT_EQ(dev.getStoredSpeakerConfig(), 1u);
  DWORD config = 0;
  // Asks DirectSound itself, so the choice is known to have been applied and not just recorded in
  // the device.
  dev.getDirectSnd()->GetSpeakerConfig(&config);
  EXPECT_EQ(config, 1u);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(DialogsTest, DeviceChoiceCancelAndCooperativeLevelDialogsOnTheDevice) {
  MessageBoxRecorder boxes;
  HWND wnd = reinterpret_cast<HWND>(uintptr_t(9));
  CDirectSndDeviceqv dev;
  DialogScript script;
  script.then([&](CDialog& dlg) { clickButton(dlg, IDCANCEL); });
  // Cancel keeps neither the device list nor a device object, so the object is as it was before
  // the call.
  EXPECT_EQ(dev.selectSoundCards(), 0);
  EXPECT_EQ(dev.getDeviceInfo(), nullptr);
  EXPECT_EQ(dev.getDirectSnd(), nullptr);
  // No step is queued for this call or the next one, since both must return before a dialog opens.
  EXPECT_EQ(dev.setDsndCoopLevelPro(wnd), 0);  // no device: no dialog
  EXPECT_EQ(dev.getDSCAPSPro(), 0);
  EXPECT_EQ(boxes.last(), CString("Get sound device capability  error"));
  script.then([&](CDialog& dlg) {
    // The list has only the entries 0 and 1, so 5 gives no valid index. OK is still accepted, and
    // the failure shows up only when the device is created.
    testsupport::typeInto(dlg, IDC_COMBO_DSND_DEVICE_ID, "5");  // names no entry
    clickButton(dlg, IDOK);
  });
  EXPECT_EQ(dev.selectSoundCards(), 0);
  EXPECT_EQ(boxes.last(), CString("Create Direct sound Object err"));
  // Nothing is chosen in this step. Entry 0 is selected when the dialog opens, so OK alone opens
  // the primary driver.
  script.then([&](CDialog& dlg) { clickButton(dlg, IDOK); });  // the primary driver
  ASSERT_EQ(dev.selectSoundCards(), 1);
  ASSERT_TRUE(dev.getDirectSnd());

  // The set-up's level dialog: cancel leaves priority recorded and DirectSound untouched.
  script.then([&](CDialog& dlg) { clickButton(dlg, IDCANCEL); });
  EXPECT_EQ(dev.setDsndCoopLevelPro(wnd), 0);
  EXPECT_EQ(dev.getCooperativeLevel(), DWORD(DSSCL_PRIORITY));
  // The window is not recorded on Cancel, although the level is.
  EXPECT_EQ(dev.getSndDeviceHwnd(), nullptr);
  // The device's own dialog records the level without DirectSound; Play needs a player.
  script.then([&](CDialog& dlg) {
    // The preset comes from the priority level that the cancelled dialog above left in the device.
    EXPECT_EQ(checkOf(dlg, IDC_RADIO_DSND_LEVEL_PRIORITY), BST_CHECKED);
    EXPECT_TRUE(enabled(dlg, IDC_BUTTON_DSND_LEVEL_APPLY));
    EXPECT_FALSE(enabled(dlg, IDC_BUTTON_DSND_LEVEL_PLAY));
    clickButton(dlg, IDC_RADIO_DSND_LEVEL_PRIMARY);
    clickButton(dlg, IDOK);
  });
  EXPECT_EQ(dev.setCooperativeLevel(wnd, nullptr), 1);
  EXPECT_EQ(dev.getCooperativeLevel(), DWORD(DSSCL_WRITEPRIMARY));
  EXPECT_EQ(dev.getSndDeviceHwnd(), wnd);
  script.then([&](CDialog& dlg) { clickButton(dlg, IDCANCEL); });
  // Cancel changes nothing here: the level from the previous call stays, unlike in the set-up's
  // dialog, where Cancel leaves priority.
  EXPECT_EQ(dev.setCooperativeLevel(nullptr, nullptr), 0);
  EXPECT_EQ(dev.getCooperativeLevel(), DWORD(DSSCL_WRITEPRIMARY));
  // Every queued step has run, so no call above returned without opening the dialog expected of
  // it.
  EXPECT_EQ(script.unfinished(), 0);
}

TEST_F(DialogsTest, InteractiveBufferIsMadeFromTheConfigurationAndShownInThePlayController) {
  MessageBoxRecorder boxes;
  CDirectSndDeviceqv dev;
  CDirectSnd2DBuffqv buf;
  CSoundBankx sound;
  const WAVEFORMATEX wfx{WAVE_FORMAT_PCM, 1, 11025, 22050, 2, 16, 0};
  // The block is handed to the sound bank and not freed here. Its constant fill makes the copied
  // data easy to recognise later.
  char* block = static_cast<char*>(std::malloc(1000));
  std::memset(block, 0x22, 1000);
  ASSERT_EQ(sound.setNewSndData(block, 1000, wfx), 1);
  // The device object exists but has not opened DirectSound yet, so the call stops with a message
  // and opens no dialog.
  EXPECT_EQ(buf.setSndData2DSndBuf2ndPro(&sound, &dev), 0);
  EXPECT_EQ(boxes.last(), CString("Get direct sound object error"));
  ASSERT_EQ(dev.createDSndObject(nullptr), 1);
  // No buffer has been made so far, so the play controller is refused.
  EXPECT_EQ(buf.setSndPlayCtl(), 0);
  DialogScript script;
  script.then([&](CDialog& dlg) {
    // The dialog opens with the sound's own size and format: 1000 bytes, mono, 11025.
    EXPECT_EQ(textOf(dlg, IDC_EDIT_DSB_BUFFER_SIZE), CString("1000"));
    EXPECT_EQ(textOf(dlg, IDC_COMBO_DSND_CHANNELS), CString("1"));
    EXPECT_EQ(textOf(dlg, IDC_COMBO_DSND_SAMPLE_RATE), CString("11025"));
    setChecked(dlg, IDC_CHECK_DSB_FREQUENCY, BST_UNCHECKED);
    clickButton(dlg, IDOK);
  });
  // On success the result is the buffer size in bytes, not 1 as in setSndData2DSndBuf2ndStd().
  ASSERT_EQ(buf.setSndData2DSndBuf2ndPro(&sound, &dev), 1000);
  DSBCAPS caps{};
  // DirectSound requires dwSize to be filled in before GetCaps() is called.
  caps.dwSize = sizeof(caps);
  ASSERT_EQ(buf.getSecondaryBuffer()->GetCaps(&caps), DS_OK);
  EXPECT_EQ(caps.dwBufferBytes, 1000u);
  // Masked to the three control flags, because the other flags of the buffer are not what is
  // tested here. Frequency was cleared in the dialog and must be missing.
  EXPECT_EQ(caps.dwFlags & (DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY),
            DWORD(DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME));
  void* p = nullptr;
  DWORD n = 0;
  // DSBLOCK_ENTIREBUFFER makes Lock() ignore the byte count, which is why 0 can be passed.
  ASSERT_EQ(buf.getSecondaryBuffer()->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  // The last of the 1000 bytes shows that the sound was copied right to its end.
  EXPECT_EQ(static_cast<BYTE*>(p)[999], 0x22);
  buf.getSecondaryBuffer()->Unlock(p, n, nullptr, 0);
  script.then([&](CDialog& dlg) {
    // The sliders follow the flags chosen in the configuration dialog, so the cleared frequency
    // control is disabled here too.
    EXPECT_TRUE(enabled(dlg, IDC_SLIDER_SND_PAN));
    EXPECT_TRUE(enabled(dlg, IDC_SLIDER_SND_VOLUME));
    EXPECT_FALSE(enabled(dlg, IDC_SLIDER_SND_FREQUENCY));
    clickButton(dlg, IDOK);
  });
  EXPECT_EQ(buf.setSndPlayCtl(), 1);
  // Cancel, or a sound without data, leaves the buffer the object had.
  IDirectSoundBuffer8* held = buf.getSecondaryBuffer();
  script.then([&](CDialog& dlg) { clickButton(dlg, IDCANCEL); });
  EXPECT_EQ(buf.setSndData2DSndBuf2ndPro(&sound, &dev), 0);
  // Shows that the configuration dialog did open and was cancelled, so the 0 above does not come
  // from an earlier refusal.
  EXPECT_EQ(script.captions().back(), CString("Sound Buffer Config"));
  EXPECT_EQ(buf.getSecondaryBuffer(), held);
  CSoundBankx silent;
  // A bank without data is refused before any dialog opens, so no step is queued for it. The
  // buffer made earlier must survive this as well.
  EXPECT_EQ(buf.setSndData2DSndBuf2ndPro(&silent, &dev), 0);
  EXPECT_EQ(boxes.last(), CString("No sound data for play"));
  EXPECT_EQ(buf.getSecondaryBuffer(), held);
}

}  // namespace
