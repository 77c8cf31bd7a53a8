// The facade's dialogs driven through the dialog script: the direct-sound designer (values
// shown, applied, the ear pans the buffer at once and stays after Cancel, a file loaded through
// the file chooser), the 3D designer (no sound: OK closes as Cancel) and the notice dialog.
#include "stimulus/items/HearingStimuli/DlgSndStim.h"

#include "AuditoryTestSupport.h"
#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/sound/SoundDeck/DirectSnd3DBuff.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

// A mono 16-bit 22050 Hz WAV file of `frames` frames.
void writeWav(const std::string& path, uint32_t frames) {
  // The sizes are worked out by hand and must agree with each other. For 2205 frames, data is 4410
  // bytes and the RIFF size is 36 + 4410 = 4446: 4 bytes for "WAVE", 24 for the whole "fmt " chunk
  // and 8 for the "data" header.
  testsupport::Bytes b;
  const uint32_t data = frames * 2;
  b.raw("RIFF", 4).u32(36 + data).raw("WAVE", 4).raw("fmt ", 4).u32(16);
  // In order: PCM, one channel, frame rate, bytes per second (22050 * 2), bytes per frame, bits
  // per sample. A change of width or channel count has to alter the last three and the factor 2 in
  // data together.
  b.u16(1).u16(1).u32(22050).u32(44100).u16(2).u16(16);
  b.raw("data", 4).u32(data);
  // A ramp, so the samples are not silence. The cast wraps it from frame 9363 on, which is
  // harmless for test data.
  for (uint32_t i = 0; i < frames; ++i) b.u16(uint16_t(i * 7));
  testsupport::writeFileBytes(path, b.b);
}

// Gives each dialog test a facade with an open sound device and records message boxes for the
// whole test, so a message raised inside a dialog step can be checked there or afterwards. Being
// members of the derived class, the facade and its item are destroyed before the base's device.
class AuditoryDialogs : public audtest::DeviceFixture {
 protected:
  void SetUp() override {
    // The base opens the device on the memory back end, so it has to run before the device is
    // handed to the facade.
    DeviceFixture::SetUp();
    CStimFaceqvAuditory::setDirectSndDevice(&m_dev);
  }
  CStimFaceqvAuditoryqv m_face;
  MessageBoxRecorder m_boxes;
};

}  // namespace

TEST_F(AuditoryDialogs, DirectSoundDialogShowsAppliesAndPansAtOnce) {
  CSoundBankx sound;
  audtest::setLevelSound(sound, 44100, 2, 100);  // 1 s of stereo
  ASSERT_EQ(m_face.setSndData(&sound), 1);
  CStimParaqvAuditoryqv* item = m_face.getAuditoryParaqv();
  // The buffer must exist before the dialog opens, because the first step reads the pan from it.
  // The item was filled with 44100 frames * 2 channels * 2 bytes = 176400 bytes, and its default
  // stimulus time of 300 ms was raised to 1001 ms, one more than the play time.
  ASSERT_EQ(item->sndData2DSBuf2nd(), 1);
  // Only the second value, the parallel port's, is set, and it is the one the dialog's single
  // trigger field shows.
  item->setTrgValue2TrgPkg(0, 6, 0, 0);
  item->setStimName(CString("Tone"));

  DialogScript script;
  // The step is queued first and runs while the modal call further down is open, so it has to end
  // with a button that closes the dialog.
  script.then([&](CDialog& dlg) {
    EXPECT_EQ(textOf(dlg, IDC_SND_CHANNELS), CString("2"));
    EXPECT_EQ(textOf(dlg, IDC_SND_RATE), CString("44100"));
    EXPECT_EQ(textOf(dlg, IDC_SND_BITS), CString("16"));
    EXPECT_EQ(textOf(dlg, IDC_SND_DATA_SIZE), CString("176400"));
    EXPECT_EQ(textOf(dlg, IDC_SND_SOUND_TIME), CString("1000"));
    EXPECT_EQ(textOf(dlg, IDC_SND_DURATION), CString("1001"));
    EXPECT_EQ(textOf(dlg, IDC_SND_INTERVAL), CString("300"));
    EXPECT_EQ(textOf(dlg, IDC_SND_TRIALS), CString("30"));
    EXPECT_EQ(textOf(dlg, IDC_SND_TRIGGER), CString("6"));
    EXPECT_EQ(textOf(dlg, IDC_SND_FILE_NAME), CString("Tone"));
    EXPECT_EQ(testsupport::checkOf(dlg, IDC_SND_TWO_EARS), 1);
    EXPECT_EQ(testsupport::checkOf(dlg, IDC_SND_OPTIMIZE), 0);
    // "Left ear": stored and panned (right channel muted) at once.
    clickButton(dlg, IDC_SND_LEFT_EAR);
    LONG pan = 0;
    item->get2DBuffer()->getSecondaryBuffer()->GetPan(&pan);
    EXPECT_EQ(pan, DSBPAN_LEFT);
    EXPECT_EQ(item->getEar(), 1);
    clickButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(m_face.showDlgSndDsndSetting(false), 0);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Direct sound stimulation")});
  EXPECT_EQ(item->getEar(), 1);  // Cancel does not undo it

  script.then([&](CDialog& dlg) {
    typeInto(dlg, IDC_SND_TRIALS, CString("7"));
    typeInto(dlg, IDC_SND_TRIGGER, CString("12"));
    typeInto(dlg, IDC_SND_INTERVAL, CString("250"));
    typeInto(dlg, IDC_SND_DURATION, CString("500"));  // shorter than the sound: refused
    typeInto(dlg, IDC_SND_FILE_NAME, CString("Renamed"));
    clickButton(dlg, IDOK);
  });
  // The refused duration does not stop OK: 500 ms is below the 1000 ms of sound, so the time stays
  // at 1001 while the other fields are applied. The result is 2 because the sound came through
  // setSndData.
  EXPECT_EQ(m_face.showDlgSndDsndSetting(false), 2);  // OK: the source kind
  EXPECT_EQ(m_boxes.last(), CString("The stimulation time  must be longer the sound play time!"));
  EXPECT_EQ(item->getTrial(), 7);
  EXPECT_EQ(item->getIntvlTime(), 250.0f);
  EXPECT_EQ(item->getStimTime(), 1001.0f);
  EXPECT_EQ(item->getStimName(), CString("Renamed"));
  int nt = 0, pp = 0, sp = 0, usb = 0;
  item->getTrigPkgValue(nt, pp, sp, usb);
  // One typed trigger value goes to three routes, also those that held 0 before; usb stays 0.
  EXPECT_EQ(std::vector<int>({nt, pp, sp, usb}), std::vector<int>({12, 12, 12, 0}));
}

TEST_F(AuditoryDialogs, SoundFileLoadsThroughTheChooser) {
  testsupport::TempDir dir;
  // 2205 frames at 22050 Hz last 100 ms, the sound time expected below.
  writeWav(dir.path() + "/beep.wav", 2205);
  testsupport::FileDialogScript files;
  // The answer is queued ahead because the chooser opens and closes inside the click on the file
  // button.
  files.choose(dir.file("beep.wav"));
  DialogScript script;
  script.then([&](CDialog& dlg) {
    clickButton(dlg, IDC_SND_FILE);
    EXPECT_EQ(textOf(dlg, IDC_SND_FILE_NAME), CString("beep.wav"));
    EXPECT_EQ(textOf(dlg, IDC_SND_SOUND_TIME), CString("100"));
    EXPECT_EQ(textOf(dlg, IDC_SND_CHANNELS), CString("1"));
    clickButton(dlg, IDOK);
  });
  // The facade starts without parameters here, so the item can be fetched only after the call. The
  // result 1 is the source kind of a sound read from a file.
  EXPECT_EQ(m_face.showDlgSndDsndSetting(true), 1);
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(files.requests()[0].filter,
            CString("Sound Files(*.wav)|*.wav|Mac Sound File(*.aif;aiff)|*.aif;*.aiff|All Files(*.*)|*.*||"));
  CStimParaqvAuditoryqv* item = m_face.getAuditoryParaqv();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getSourceKind(), 1);
  // The note keeps the full path, whereas the name shown in the dialog is the bare file name.
  EXPECT_EQ(item->m_strNote, dir.file("beep.wav"));
  EXPECT_NE(item->get2DBuffer(), nullptr);
  EXPECT_TRUE(m_boxes.texts().empty());
}

TEST_F(AuditoryDialogs, ThreeDDialogWithoutSoundClosesAsCancel) {
  DialogScript script;
  script.then([&](CDialog& dlg) {
    EXPECT_EQ(textOf(dlg, IDC_SND_3D_TIME), CString("300"));
    EXPECT_EQ(textOf(dlg, IDC_SND_3D_TRIALS), CString("30"));
    EXPECT_EQ(textOf(dlg, IDC_SND_3D_SET), CString("Set 3D sound "));
    clickButton(dlg, IDC_SND_3D_PLAY);
    EXPECT_EQ(m_boxes.last(), CString("Please make a sound or load a sound file!"));
    // Cleared so that the next check proves the set button raises the message itself.
    m_boxes.clear();
    clickButton(dlg, IDC_SND_3D_SET);
    EXPECT_EQ(m_boxes.last(), CString("Please make a sound or load a sound file!"));
    typeInto(dlg, IDC_SND_3D_TRIALS, CString("3"));
    clickButton(dlg, IDOK);
  });
  // The result is 0 although OK was clicked, so it does not mean that nothing changed: the trial
  // count typed before is kept.
  EXPECT_EQ(m_face.showDlgSnd3DSettings(true), 0);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("3D Sound Settings")});
  EXPECT_EQ(m_boxes.last(), CString("Please make a sound or load a sound file!"));
  EXPECT_EQ(m_face.getAuditoryParaqv()->getTrial(), 3);  // applied before the refusal
  EXPECT_EQ(m_face.getAuditoryParaqv()->getSoundMode(), 2);
}

TEST_F(AuditoryDialogs, NoticeDialogAppliesNameEarAndShowTime) {
  CSoundBankx sound;
  audtest::setLevelSound(sound, 22050, 1, 100);  // 0.5 s
  ASSERT_EQ(m_face.setSndData(&sound), 1);
  // Starts from mode 3 so that the check for mode 2 below shows the notice setup switching it
  // back.
  m_face.getAuditoryParaqv()->setSoundMode(3);
  DialogScript script;
  script.then([&](CDialog& dlg) {
    EXPECT_EQ(textOf(dlg, IDC_SND_NOTICE_TIME), CString("500"));
    EXPECT_EQ(textOf(dlg, IDC_SND_DURATION), CString("501"));
    clickButton(dlg, IDC_SND_RIGHT_EAR);
    // 800 ms is longer than the 500 ms of sound, so it is accepted without a message.
    typeInto(dlg, IDC_SND_DURATION, CString("800"));
    typeInto(dlg, IDC_SND_FILE_NAME, CString("Start"));
    clickButton(dlg, IDOK);
  });
  // This call gives 0 even after OK; the outcome has to be read from the item.
  EXPECT_EQ(m_face.setupNoticeSound(), 0);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Sound Note")});
  CStimParaqvAuditoryqv* item = m_face.getAuditoryParaqv();
  EXPECT_EQ(item->getSoundMode(), 2);
  EXPECT_EQ(item->getEar(), 2);
  EXPECT_EQ(item->getStimTime(), 800.0f);
  EXPECT_EQ(item->getStimName(), CString("Start"));
  EXPECT_TRUE(m_boxes.texts().empty());
}

TEST_F(AuditoryDialogs, EditorNeedsASound) {
  EXPECT_EQ(m_face.showSndEditorMainWnd(nullptr), 0);
  EXPECT_EQ(m_boxes.last(), CString("No sound data for editing!"));
  EXPECT_EQ(m_face.designAuditoryStimqv(), 0);  // no parameters: nothing opens
  EXPECT_EQ(m_face.showSoundDeck(false), 0);
  DWORD t = 0;
  EXPECT_EQ(m_face.stimPreparation(-1), 0);
  EXPECT_EQ(m_face.sendStim(t), 0);
  EXPECT_EQ(m_face.sendInterval(t), 0);
  EXPECT_EQ(m_face.stimClean(), 0);
  EXPECT_EQ(m_face.playLoop(), 0);
  EXPECT_EQ(m_face.deliveryNoticeSound(), 0);
  EXPECT_EQ(m_face.getPlayTime(), 0.0f);
  // Checked last, to show that none of the calls above created parameters as a side effect.
  EXPECT_EQ(m_face.getStimParaqv(), nullptr);
}

// The generators ask in their own dialog; OK names the sound, Cancel leaves an empty one.
TEST_F(AuditoryDialogs, GeneratedSoundsAreNamedByKind) {
  struct Case {
    int (CStimParaqvAuditory::*make)();
    const char* name;
  };
  // The names are compared letter for letter, so the spelling here must stay the one the item
  // stores.
  const Case cases[] = {{&CStimParaqvAuditory::makeSineSnd, "SineSnd"},
                        {&CStimParaqvAuditory::makeSqureSnd, "SqureSnd"},
                        {&CStimParaqvAuditory::makeWhiteNoise, "WhiteNoise"}};
  for (const Case& c : cases) {
    CStimParaqvAuditoryqv item;
    DialogScript script;
    script.then([](CDialog& dlg) { clickButton(dlg, IDOK); });
    // The inner parentheses are required, since a call binds tighter than the member pointer
    // operator.
    EXPECT_EQ((item.*c.make)(), 1) << c.name;
    EXPECT_EQ(item.getStimName(), CString(c.name));
    EXPECT_EQ(item.getSourceKind(), 2);
    EXPECT_GT(item.getSndDataSize(), 0u);
    // A generated sound also raises the stimulus time when it would outlast it.
    EXPECT_GE(item.getStimTime(), item.getPlayTime());
    // Mode 3 and the sound just made are what Cancel must undo: the second run drops the earlier
    // sound instead of keeping it and returns to mode 2.
    item.setSoundMode(3);
    script.then([](CDialog& dlg) { clickButton(dlg, IDCANCEL); });
    EXPECT_EQ((item.*c.make)(), 0);
    EXPECT_EQ(item.getSndDataSize(), 0u);
    EXPECT_EQ(item.getSoundMode(), 2);
  }
}

// A generated stereo-free sound in the 3D dialog becomes a 3D buffer; OK then keeps mode 3 and
// the designer, opened by mode, gives the source kind.
TEST_F(AuditoryDialogs, ThreeDDialogMakesA3DBufferFromAGeneratedSound) {
  ASSERT_EQ(m_face.setSndData(nullptr), 0);  // creates the parameters, refuses the null sound
  CStimParaqvAuditoryqv* item = m_face.getAuditoryParaqv();
  ASSERT_NE(item, nullptr);
  // The designer called below picks its dialog by this mode, so it must be set first.
  item->setSoundMode(3);
  DialogScript script;
  script.then([&](CDialog& dlg) {
    clickButton(dlg, IDC_SND_3D_SINE);  // opens the generator: the next step
    EXPECT_EQ(textOf(dlg, IDC_SND_3D_FILE_NAME), CString("SineSnd"));
    // The buffer is already there once the generator closes, before OK is clicked.
    EXPECT_NE(item->get3DBuffer(), nullptr);
    EXPECT_EQ(item->getWfx().nChannels, 1);
    typeInto(dlg, IDC_SND_3D_TRIGGER, CString("33"));
    clickButton(dlg, IDOK);
  });
  // This step answers the generator, which opens while the first step is still inside its click.
  // Both steps must therefore be queued before the designer is called, outer dialog first.
  script.then([](CDialog& generator) { clickButton(generator, IDOK); });
  EXPECT_EQ(m_face.designAuditoryStimqv(), 2);
  EXPECT_EQ(script.captions().size(), 2u);
  EXPECT_EQ(script.captions()[0], CString("3D Sound Settings"));
  EXPECT_EQ(item->getSoundMode(), 3);
  int nt = 0, pp = 0, sp = 0, usb = 0;
  item->getTrigPkgValue(nt, pp, sp, usb);
  EXPECT_EQ(pp, 33);
  EXPECT_TRUE(m_boxes.texts().empty());
}
