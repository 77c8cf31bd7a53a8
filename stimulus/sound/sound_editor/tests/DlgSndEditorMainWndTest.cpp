// Tests of the sound editor window through the dialog driver on the memory back end: one
// window for every call, the mouse modes (select, click, move the selection, base lines,
// nothing while playing), the edit commands with their questions, the menu state, saving the
// clip, the callback, autofit, scrolling and sizing.
#include "stimulus/sound/sound_editor/DlgSndEditorMainWnd.h"

#include "stimulus/sound/SoundBank/SoundBank.h"
#include "stimulus/sound/SoundDeck/DirectSndDevice.h"
#include "stimulus/sound/SoundDeck/SndDataRecordPlay.h"
#include "stimulus/sound/sound_data_read_write/SndDataRead.h"
#include "stimulus/sound/sound_editor/SndEditorFace.h"

#include "afx/Clock.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/MouseInput.h"
#include "afxui/ScrollBar.h"
#include "afxui/UserInput.h"
#include "dsound/DSoundBackend.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using testsupport::clickButton;
using testsupport::MessageBoxRecorder;

// Drives the editor window with simulated mouse, button, menu and scroll input, then checks the
// sound, the window's mode and the message boxes that result. The fixture opens the window through
// CSndEditorFaceqv on a stereo sound of 2000 frames and paints it once, since the mapping from
// pixels to blocks rests on the last drawing. Frames hold their own index, so a sample's value
// tells which block it came from. The clipboard and the output device are shared state, so tests
// put them back for the next one.
WAVEFORMATEX pcm(WORD channels, WORD bits) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = channels;
  w.nSamplesPerSec = 44100;
  w.wBitsPerSample = bits;
  w.nBlockAlign = WORD(channels * bits / 8);
  w.nAvgBytesPerSec = 44100u * w.nBlockAlign;
  return w;
}

// A 16-bit stereo sound whose frame i holds i in both channels.
void fillSound(CSoundBankx& s, int frames, WORD channels = 2) {
  // Two bytes per sample: 2000 stereo frames take 2000 x 2 x 2 = 8000 bytes, the size later tests
  // start from.
  const size_t bytes = size_t(frames) * channels * 2;
  auto* block = static_cast<int16_t*>(std::malloc(bytes));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) block[size_t(i) * channels + c] = int16_t(i);
  ASSERT_EQ(s.setNewSndData(reinterpret_cast<char*>(block), uint32_t(bytes), pcm(channels, 16)), 1);
}

// The callback is a plain function pointer without a context argument, so its last call is
// recorded in globals.
int g_callbackCode = 0;
void* g_callbackObject = nullptr;
int callback(int code, void* object) {
  g_callbackCode = code;
  g_callbackObject = object;
  return 1;
}

class SndEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_backend = std::make_shared<dsound::MemoryBackend>();
    // The memory back end is installed before the window opens, so that playing needs no real
    // sound device.
    dsound::setBackend(m_backend);
    fillSound(m_sound, 2000);
    ASSERT_EQ(m_face.showSndEditorMainWnd(&m_sound, nullptr, callback), 1);
    m_wnd = m_face.getSndEditorMainWnd();
    ASSERT_NE(m_wnd, nullptr);
    testsupport::resizeClient(*m_wnd, 600, 400);
    m_sound.m_zoomX = 1.0f;  // block b at x = 40 + b in the view
    // Drawing stores the view rectangle, from which the scroll bar's page size is taken;
    // updateScrollBar therefore comes after it.
    paint();
    m_wnd->updateScrollBar();
    sndEditorClipboard() = CSndDataClipqvx();
  }
  void TearDown() override {
    sndEditorClipboard() = CSndDataClipqvx();
    dsound::setBackend(nullptr);
  }
  void paint() { ASSERT_NE(m_wnd->m_staticSndView.renderSndView(), nullptr); }
  // A window client point from a point of the view.
  CPoint at(int x, int y) const {
    const CRect r = m_wnd->getViewRect();
    return CPoint(r.left + x, r.top + y);
  }
  void press(int x, int y) { ASSERT_TRUE(afxui::input::mouseDown(*m_wnd, at(x, y))); }
  void move(int x, int y) { ASSERT_TRUE(afxui::input::mouseMove(*m_wnd, at(x, y))); }
  void release(int x, int y) { ASSERT_TRUE(afxui::input::mouseUp(*m_wnd, at(x, y))); }
  // Goes through the midpoint, so the window sees a press, two moves and a release, as in a real
  // drag.
  void drag(int x1, int x2, int y = 100) {
    press(x1, y);
    move((x1 + x2) / 2, y);
    move(x2, y);
    release(x2, y);
  }

  afx::VirtualClock m_clock;
  // Built from m_clock, so it must be declared after it.
  afx::ScopedClock m_scoped{m_clock};
  std::shared_ptr<dsound::MemoryBackend> m_backend;
  // Declared before m_face, so it is destroyed after it: the window keeps a bare pointer to this
  // sound and must go first.
  CSoundBankx m_sound;
  CSndEditorFaceqv m_face;
  CDlgSndEditorMainWndqv* m_wnd = nullptr;
};

TEST_F(SndEditorTest, OneWindowForEveryCallWithItsCaptionIconAndSize) {
  CString caption;
  m_wnd->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Sound Editor"));
  EXPECT_EQ(afxui::iconResourceId(m_wnd->GetIcon(TRUE)), IDI_SND_EDITOR);
  EXPECT_TRUE(m_wnd->IsWindowVisible());
  // OK only hides the window; the next show call must bring back the same object.
  clickButton(*m_wnd, IDOK);
  EXPECT_FALSE(m_wnd->IsWindowVisible());
  CSoundBankx other;
  fillSound(other, 100, 1);
  ASSERT_EQ(m_face.showSndEditorMainWnd(&other, nullptr, callback), 1);
  EXPECT_EQ(m_face.getSndEditorMainWnd(), m_wnd);
  EXPECT_EQ(m_wnd->getSndData(), &other);
  EXPECT_TRUE(m_wnd->IsWindowVisible());
  // Sizing: the view ends 10 pixels before the right edge; Autofit Y runs (mono: both at half).
  CRect client;
  m_wnd->GetClientRect(&client);
  EXPECT_EQ(client.Width(), 600);
  EXPECT_EQ(m_wnd->getViewRect().right, 590);
  testsupport::resizeClient(*m_wnd, 500, 300);
  const CRect view = m_wnd->getViewRect();
  EXPECT_EQ(view.right, 490);
  EXPECT_EQ(other.m_baseLineYL, view.Height() / 2);
  EXPECT_EQ(other.m_baseLineYR, view.Height() / 2);
  // The window would otherwise keep a pointer to the local sound, which dies here while the window
  // lives on until the fixture is destroyed.
  m_wnd->setSndData(&m_sound);
}

TEST_F(SndEditorTest, DragSelectsAClickCollapsesAndMovesTheThumb) {
  EXPECT_EQ(m_wnd->getMode(), kSndViewIdle);
  press(140, 100);
  EXPECT_EQ(m_wnd->getMode(), kSndViewSelect);
  move(200, 100);
  move(240, 100);
  release(240, 100);
  // The mode stays at select after the release because the selection is not empty; an empty one
  // returns to idle, as the click below shows.
  EXPECT_EQ(m_wnd->getMode(), kSndViewSelect);
  // At zoom 1 with the base line at x 40, x 140 is block 100 and x 240 is block 200.
  EXPECT_EQ(m_sound.m_selBegin, 100);
  EXPECT_EQ(m_sound.m_selEnd, 200);
  // A press inside the selection moves it by the mouse's steps.
  press(150, 100);
  EXPECT_EQ(m_wnd->getMode(), kSndViewMoveSelection);
  // From 150 to 170 is 20 pixels, which is 20 blocks at zoom 1: the range 100 to 200 becomes 120
  // to 220 and keeps its length.
  move(170, 100);
  release(170, 100);
  EXPECT_EQ(m_wnd->getMode(), kSndViewSelect);
  EXPECT_EQ(m_sound.m_selBegin, 120);
  EXPECT_EQ(m_sound.m_selEnd, 220);
  // A click (within a pixel) collapses the selection to the block under it.
  press(440, 100);
  release(441, 101);
  EXPECT_EQ(m_wnd->getMode(), kSndViewIdle);
  // The release point counts, not the press: 441 - 40 = 401.
  EXPECT_EQ(m_sound.m_selBegin, 401);
  EXPECT_EQ(m_sound.m_selEnd, 401);
  // After the click the thumb stands at the selection's scroll position, 401 blocks x zoom 1 =
  // 401.
  EXPECT_EQ(afxui::input::scrollThumb(*m_wnd, IDC_SCROLLBAR_SND_VIEW), m_sound.getSndBlockID4ShowSelectB());
  EXPECT_EQ(m_sound.getSndBlockID4ShowSelectB(), 401);
}

TEST_F(SndEditorTest, BaseLinesFollowTheMouseInTheLabelColumn) {
  m_sound.m_baseLineYL = 80;
  m_sound.m_baseLineYR = 200;
  // Five pixels from the left line at 80 is close enough to grab it.
  press(10, 85);
  EXPECT_EQ(m_wnd->getMode(), kSndViewBaseLineLeft);
  move(10, 105);
  // The line moves by the mouse's step and does not jump to the pointer: 85 to 105 is 20 pixels,
  // so 80 becomes 100.
  EXPECT_EQ(m_sound.m_baseLineYL, 100);
  release(10, 105);
  EXPECT_EQ(m_wnd->getMode(), kSndViewIdle);
  // Nine pixels from the right line at 200, the largest whole distance that still grabs it; the
  // move to 181 then shifts it by -10 to 190.
  press(20, 191);
  EXPECT_EQ(m_wnd->getMode(), kSndViewBaseLineRight);
  move(20, 181);
  release(20, 181);
  EXPECT_EQ(m_sound.m_baseLineYR, 190);
  EXPECT_EQ(m_sound.m_baseLineYL, 100);
  press(20, 140);  // 10 pixels or more from both: nothing
  EXPECT_EQ(m_wnd->getMode(), kSndViewIdle);
  release(20, 140);
}

TEST_F(SndEditorTest, PlayEntersThePlayModeInWhichPressesDoNothingAndStopReturns) {
  MessageBoxRecorder boxes;
  CDirectSndDeviceqv device;
  ASSERT_EQ(device.createDSndObject(nullptr), 1);
  // The fixture opened the window with a null device, so playing needs this one set first.
  CSndDataRecordPlayqv4Pdsnd::setDirectSndDevice(&device);
  drag(140, 240);
  ASSERT_EQ(m_wnd->getMode(), kSndViewSelect);
  clickButton(*m_wnd, IDC_BUTTON_PLAY);
  EXPECT_EQ(m_wnd->getMode(), kSndViewPlaying);
  drag(300, 400);
  // This point lies exactly on the left base line and would grab it in any mode but playing.
  press(10, m_sound.m_baseLineYL);
  release(10, m_sound.m_baseLineYL);
  EXPECT_EQ(m_wnd->getMode(), kSndViewPlaying);
  EXPECT_EQ(m_sound.m_selBegin, 100);
  EXPECT_EQ(m_sound.m_selEnd, 200);
  clickButton(*m_wnd, IDC_BUTTON_STOP);
  // Stop goes back to the mode from before playing, here select, since the selection of blocks 100
  // to 200 is still there.
  EXPECT_EQ(m_wnd->getMode(), kSndViewSelect);
  EXPECT_EQ(boxes.count(), 0u);
  // The shared device pointer must be cleared before the local device is destroyed.
  CSndDataRecordPlayqv4Pdsnd::setDirectSndDevice(nullptr);
}

TEST_F(SndEditorTest, CropOfAnEmptySelectionAsksTwiceThenEmptiesTheSound) {
  MessageBoxRecorder boxes;
  // A press and release at one point leaves an empty selection at block 100.
  press(140, 100);
  release(140, 100);
  ASSERT_EQ(m_sound.getSelectedBlockLength(), 0);
  boxes.answer(IDNO);
  clickButton(*m_wnd, IDC_BUTTON_CROP);
  // Exactly one text: No to the first question ends the command before the second is asked, and
  // the 8000 bytes stay.
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("It may delete all data! Would you like to continue?!")});
  EXPECT_EQ(m_sound.getDataSize(), 8000u);
  boxes.clear();
  // One answer for each of the two questions, given in advance because the click does not return
  // until both are answered.
  boxes.answer(IDYES);
  boxes.answer(IDYES);
  clickButton(*m_wnd, IDC_BUTTON_CROP);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("It may delete all data! Would you like to continue?!"),
                                                 CString("Cut 0 length data")}));
  // Crop keeps just the selected blocks, so an empty selection leaves no data.
  EXPECT_EQ(m_sound.getDataSize(), 0u);
}

TEST_F(SndEditorTest, CopyCutAndPasteGoThroughTheSharedClipboard) {
  MessageBoxRecorder boxes;
  EXPECT_FALSE(afxui::input::chooseMenuCommand(*m_wnd, IDC_BUTTON_COPY));  // no selection
  EXPECT_FALSE(afxui::input::chooseMenuCommand(*m_wnd, IDC_BUTTON_PASTE));  // empty clipboard
  drag(140, 145);  // blocks 100 to 105
  ASSERT_EQ(m_sound.getSelectedBlockLength(), 5);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*m_wnd, IDC_BUTTON_COPY));
  ASSERT_TRUE(sndEditorClipboard().hasClipData());
  // Five blocks of 4 bytes (two channels of 16 bits) make 20 bytes.
  EXPECT_EQ(sndEditorClipboard().getClipSoundBankx()->getDataSize(), 5u * 4u);
  // A selection of 5 blocks asks before pasting at its begin; No leaves the sound.
  boxes.answer(IDNO);
  clickButton(*m_wnd, IDC_BUTTON_PASTE);
  EXPECT_EQ(boxes.last(), CString("Would you like to paste the sound data to the first select point?"));
  EXPECT_EQ(m_sound.getDataSize(), 8000u);
  // One block selected: no question.
  boxes.clear();
  press(40 + 1000, 100);
  release(40 + 1000, 100);
  // The range is set by hand, so that exactly one block, 1000, is selected whatever the click did.
  m_sound.m_selBegin = 1000;
  m_sound.m_selEnd = 1001;
  clickButton(*m_wnd, IDC_BUTTON_PASTE);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(m_sound.getDataSize(), 8020u);
  // Index 2 x b is the left sample of block b. The five copied blocks now sit at 1000 to 1004 with
  // their old values 100 to 104, and the former block 1000 has moved to 1005.
  const auto* samples = reinterpret_cast<const int16_t*>(m_sound.getDataPointer());
  EXPECT_EQ(samples[2 * 999], 999);
  EXPECT_EQ(samples[2 * 1000], 100);
  EXPECT_EQ(samples[2 * 1004], 104);
  EXPECT_EQ(samples[2 * 1005], 1000);
  // Cut takes the selection out.
  m_sound.m_selBegin = 0;
  m_sound.m_selEnd = 10;
  clickButton(*m_wnd, IDC_BUTTON_CUT);
  // Ten blocks of 4 bytes go: 8020 - 40 = 7980. The clip is replaced by those 40 bytes.
  EXPECT_EQ(m_sound.getDataSize(), 8020u - 40u);
  EXPECT_EQ(sndEditorClipboard().getClipSoundBankx()->getDataSize(), 40u);
  // Without a sound the selection commands are greyed.
  m_wnd->setSndData(nullptr);
  EXPECT_FALSE(afxui::input::chooseMenuCommand(*m_wnd, IDC_BUTTON_CUT));
  // Gives the window back the sound that the fixture opened it with.
  m_wnd->setSndData(&m_sound);
}

TEST_F(SndEditorTest, TheClipGoesToTheCallbackAndToAWavFileWithItsExtensionTestedCaseBlind) {
  MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  EXPECT_FALSE(afxui::input::chooseMenuCommand(*m_wnd, ID_EDIT_PASTE_AS_FILE));
  drag(40, 140);
  clickButton(*m_wnd, IDC_BUTTON_COPY);
  // The globals outlive a test, so an earlier call could otherwise pass for this one.
  g_callbackCode = 0;
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*m_wnd, ID_EDIT_PASTE_AS_STIMULUS));
  EXPECT_EQ(g_callbackCode, 1);
  EXPECT_EQ(g_callbackObject, sndEditorClipboard().getClipSoundBankx());
  const CString upper = dir.file("Clip.WAV");
  const CString bare = dir.file("Clip2");
  // The two file names are queued and used in order, one for each of the save commands below.
  files.choose(upper);
  files.choose(bare);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*m_wnd, ID_EDIT_PASTE_AS_FILE));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*m_wnd, ID_EDIT_PASTE_AS_FILE));
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_EQ(files.requests()[0].filter, CString("Sound Files(*.wav)|*.wav| All Files(*.*)|*.*||"));
  EXPECT_TRUE(files.requests()[0].flags & OFN_OVERWRITEPROMPT);
  EXPECT_TRUE(files.requests()[0].flags & OFN_HIDEREADONLY);
  // A name that already ends in .WAV is kept as it is; the bare name gets .wav added.
  for (const CString& path : {upper, bare + CString(".wav")}) {
    CSndDataReadqv reader;
    char* data = nullptr;
    DWORD size = 0;
    WAVEFORMATEX wfx{};
    ASSERT_EQ(reader.openSndFile(path, data, &size, &wfx, true), 1) << path.toUtf8();
    // The drag took blocks 0 to 100, so the file holds 100 x 4 = 400 bytes of samples, and the
    // left sample of frame 7 is 7.
    EXPECT_EQ(size, 400u);
    EXPECT_EQ(reinterpret_cast<const int16_t*>(data)[2 * 7], 7);
  }
  // No bytes here means that no second extension was added to the upper-case name.
  EXPECT_FALSE(testsupport::readFileBytes(dir.path() + "/Clip.WAV.wav").size());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SndEditorTest, AutofitScrollAndZoom) {
  MessageBoxRecorder boxes;
  clickButton(*m_wnd, IDC_BUTTON_AUTOFIT_Y);
  const CRect view = m_wnd->getViewRect();
  // With two channels each gets half of the view, with its base line in the middle of that half:
  // at one quarter and three quarters.
  EXPECT_EQ(m_sound.m_baseLineYL, int(0.25 * view.Height()));
  EXPECT_EQ(m_sound.m_baseLineYR, int(0.75 * view.Height()));
  clickButton(*m_wnd, IDC_BUTTON_AUTOFIT_X);
  EXPECT_FLOAT_EQ(m_sound.m_zoomX, float(view.Width()) / 2000.0f);
  // Back to zoom 1, where blocks and pixels are the same number; the new drawing must precede the
  // scroll bar update.
  m_sound.m_zoomX = 1.0f;
  paint();
  m_wnd->updateScrollBar();
  SCROLLINFO info{};
  m_wnd->m_scrollBar.GetScrollInfo(&info, SIF_ALL);
  EXPECT_EQ(info.nMax, m_sound.getSndBlockSize4Show());
  EXPECT_EQ(int(info.nPage), m_sound.getShowSizeX());
  EXPECT_TRUE(m_wnd->m_scrollBar.IsWindowEnabled());
  testsupport::scrollBar(*m_wnd, IDC_SCROLLBAR_SND_VIEW, SB_PAGERIGHT);
  // Direction 0 moves nothing and returns the page step in blocks, which can be compared with a
  // pixel position only because zoom X is 1.
  EXPECT_EQ(m_sound.getSndBlockID4ShowBegin(), m_sound.movePage4Show(0));
  EXPECT_EQ(afxui::input::scrollThumb(*m_wnd, IDC_SCROLLBAR_SND_VIEW), int(info.nPage));
  testsupport::scrollBar(*m_wnd, IDC_SCROLLBAR_SND_VIEW, SB_LEFT);
  EXPECT_EQ(m_sound.getSndBlockID4ShowBegin(), 0);
  EXPECT_EQ(afxui::input::scrollThumb(*m_wnd, IDC_SCROLLBAR_SND_VIEW), 0);
  const float zoom = m_sound.m_zoomX;
  clickButton(*m_wnd, IDC_BUTTON_X_ZOOM_IN);
  EXPECT_FLOAT_EQ(m_sound.m_zoomX, 2 * zoom);
  // Cut, crop and paste leave the scroll bar as it is: it follows the sound, the size and zoom X.
  m_wnd->updateScrollBar();
  SCROLLINFO before{};
  m_wnd->m_scrollBar.GetScrollInfo(&before, SIF_ALL);
  m_sound.m_selBegin = 0;
  m_sound.m_selEnd = 1000;
  clickButton(*m_wnd, IDC_BUTTON_CUT);
  SCROLLINFO after{};
  m_wnd->m_scrollBar.GetScrollInfo(&after, SIF_ALL);
  EXPECT_EQ(after.nMax, before.nMax);
  // Cutting 1000 of the 2000 blocks at zoom 2 shrinks the sound from 4000 to 2000 pixels, yet nMax
  // keeps the old width.
  EXPECT_NE(m_sound.getSndBlockSize4Show(), before.nMax);
  m_sound.m_selBegin = m_sound.m_selEnd = 0;
  // An empty sound, or one shorter than a block, cannot be fitted.
  const float kept = m_sound.m_zoomX;
  // The stereo format is saved and set again after the two bytes are stored, so they stand against
  // a block of 4 bytes: 2 / 4 gives no whole block.
  WAVEFORMATEX stereo = m_sound.getAudioWaveDataWfx();
  char half[2] = {1, 2};
  ASSERT_EQ(stereo.nBlockAlign, 4);
  ASSERT_EQ(m_sound.setWaveData(half, 2, 1), 1);
  m_sound.setWaveFormatex(stereo);
  boxes.clear();
  clickButton(*m_wnd, IDC_BUTTON_AUTOFIT_X);
  EXPECT_EQ(boxes.last(), CString("Data format or size error!"));
  // A refused fit must leave the zoom as it was.
  EXPECT_EQ(m_sound.m_zoomX, kept);
  m_sound.resetDSndRecord();
  clickButton(*m_wnd, IDC_BUTTON_AUTOFIT_X);
  EXPECT_EQ(boxes.last(), CString("Data format or size error!"));
  // The waveform is drawn on the background colour.
  CBitmap* picture = m_wnd->m_staticSndView.renderSndView();
  ASSERT_NE(picture, nullptr);
  // A point near the top right corner, away from the label column; the sound is empty by now, so
  // no waveform can cover it.
  EXPECT_EQ(picture->pixel(view.Width() - 5, 5), COLORREF(0xFFFFFF));
}

}  // namespace
