// The sound clipboard: copy and cut of block ranges with their limits and messages, paste
// before a block, into an empty sound and between formats, and clips shared by copies.
#include "stimulus/sound/sound_editor/SndDataClip.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using testsupport::MessageBoxRecorder;

namespace {

// Builds small sounds with known block values, sends them through copy, cut and paste, and
// compares the resulting blocks with expected lists. Most sounds are 8-bit mono, where one byte is
// one block and its value names its origin; 16-bit stereo ones check block sizes and the refusal
// of another format. A message box recorder catches the messages of refused operations, so that
// tests can check their texts or that none appeared.
WAVEFORMATEX pcm(WORD ch, WORD bits) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = ch;
  w.nSamplesPerSec = 22050;
  w.nBlockAlign = static_cast<WORD>(ch * bits / 8);
  w.nAvgBytesPerSec = 22050u * w.nBlockAlign;
  w.wBitsPerSample = bits;
  return w;
}

// An 8-bit mono sound whose block i holds first + i.
void fill(CSoundBankx& s, int blocks, int first = 0) {
  std::vector<char> b(blocks);
  for (int i = 0; i < blocks; ++i) b[i] = static_cast<char>(first + i);
  // The format is set along with the data, because the block size that copy, cut and paste count
  // in depends on it.
  s.setWaveFormatex(pcm(1, 8));
  ASSERT_EQ(s.setWaveData(b.data(), static_cast<uint32_t>(blocks), 1), 1);
}

// Gives one number per byte, so the entries are blocks only for 8-bit mono sounds. A missing sound
// and one without data both give an empty list. The cast to unsigned keeps values from 128 up
// positive.
std::vector<int> blocksOf(const CSoundBankx* s) {
  std::vector<int> v;
  if (!s || !s->getDataPointer()) return v;
  for (uint32_t i = 0; i < s->getDataSize(); ++i) v.push_back(static_cast<unsigned char>(s->getDataPointer()[i]));
  return v;
}

}  // namespace

TEST(SndDataClip, CopyTakesTheBlocksWithTheSourceFormat) {
  MessageBoxRecorder boxes;
  CSndDataClipqvx clip;
  EXPECT_EQ(clip.getClipSoundBankx(), nullptr);
  EXPECT_EQ(clip.hasClipData(), 0);
  CSoundBankx source;
  fill(source, 10);
  // Values unlike those of a new sound, to show below that the clip does not take over the
  // source's view settings.
  source.m_baseLineX = 77;
  source.m_zoomX = 3.0f;
  ASSERT_EQ(clip.copyBlockSndData(&source, 2, 5), 1);
  EXPECT_EQ(clip.hasClipData(), 1);
  const CSoundBankx* c = clip.getClipSoundBankx();
  EXPECT_EQ(blocksOf(c), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(c->isWaveFormatexSame(pcm(1, 8)), 1);
  EXPECT_EQ(c->m_baseLineX, 40);  // a new sound's view settings
  EXPECT_EQ(c->m_zoomX, 0.1f);
  EXPECT_EQ(blocksOf(&source).size(), 10u);  // the source keeps its samples

  CSoundBankx stereo;
  // Block n holds n on the left and -n on the right, so a copy that starts in the middle of a
  // block would show.
  const int16_t samples[] = {1, -1, 2, -2, 3, -3, 4, -4};
  stereo.setWaveFormatex(pcm(2, 16));
  stereo.setWaveData(reinterpret_cast<char*>(const_cast<int16_t*>(samples)), sizeof samples, 1);
  ASSERT_EQ(clip.copyBlockSndData(&stereo, 1, 3), 1);
  ASSERT_EQ(clip.getClipSoundBankx()->getDataSize(), 8u);
  // Blocks 1 and 2 of 4 bytes each: 8 bytes from byte 4 on, which is the third sample.
  EXPECT_EQ(std::memcmp(clip.getClipSoundBankx()->getDataPointer(), samples + 2, 8), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// The range is held inside the sound before its length is tested. With 50 blocks both limits are
// held to 49, and the end is exclusive: 0 to 100 becomes 0 to 49, which is 49 blocks, while 60 to
// 100 becomes 49 to 49, which is empty. A begin of -5 becomes 0, so -5 to 3 gives 3 blocks.
TEST(SndDataClip, CopyLimits) {
  CSoundBankx fifty;
  fill(fifty, 50);
  CSoundBankx empty;
  struct Case {
    const char* name;
    CSoundBankx* source;
    int begin, end, result;
    const char* message;  // null: none
    size_t blocks;        // in the clip afterwards
  } cases[] = {
      {"empty range", &fifty, 2, 2, 0, "Copy 0 length data", 0},
      {"reversed", &fifty, 5, 2, 0, "Copy 0 length data", 0},
      {"no source", nullptr, 0, 5, 0, "Copy 0 length data", 0},
      {"no samples", &empty, 0, 5, 0, "No data for copy", 0},
      {"end past the sound", &fifty, 0, 100, 1, nullptr, 49},
      {"negative begin", &fifty, -5, 3, 1, nullptr, 3},
      {"begin past the sound", &fifty, 60, 100, 0, "Copy 0 length data", 0},
      {"begin on the last block", &fifty, 49, 100, 0, "Copy 0 length data", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxRecorder boxes;
    // A new clipboard for each case, so a refused copy must leave it without a clip.
    CSndDataClipqvx clip;
    EXPECT_EQ(clip.copyBlockSndData(c.source, c.begin, c.end), c.result);
    EXPECT_EQ(blocksOf(clip.getClipSoundBankx()).size(), c.blocks);
    if (c.message)
      EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)});
    else
      EXPECT_EQ(boxes.count(), 0u);
  }
  CSndDataClipqvx clip;
  fill(fifty, 50);
  ASSERT_EQ(clip.copyBlockSndData(&fifty, 0, 100), 1);
  EXPECT_EQ(blocksOf(clip.getClipSoundBankx()).back(), 48);
}

TEST(SndDataClip, CutRemovesTheBlocksFromTheSource) {
  MessageBoxRecorder boxes;
  CSndDataClipqvx clip;
  CSoundBankx source;
  fill(source, 10);
  ASSERT_EQ(clip.cutBlockSndData(&source, 2, 5), 1);
  EXPECT_EQ(blocksOf(clip.getClipSoundBankx()), (std::vector<int>{2, 3, 4}));
  // The blocks behind the cut close up: 5 now follows 1, and 7 of the 10 blocks remain.
  EXPECT_EQ(blocksOf(&source), (std::vector<int>{0, 1, 5, 6, 7, 8, 9}));
  // A copy that fails cuts nothing and keeps the clip.
  EXPECT_EQ(clip.cutBlockSndData(&source, 3, 3), 0);
  EXPECT_EQ(boxes.last(), CString("Copy 0 length data"));
  EXPECT_EQ(blocksOf(&source).size(), 7u);
  EXPECT_EQ(blocksOf(clip.getClipSoundBankx()), (std::vector<int>{2, 3, 4}));
}

// The block is held between 0 and the last one: in a target of 5 blocks, 100 becomes 4 and -3
// becomes 0.
TEST(SndDataClip, PasteBeforeABlockHeldInsideTheTarget) {
  struct Case {
    int block;
    std::vector<int> result;
  } cases[] = {
      {0, {100, 101, 0, 1, 2, 3, 4}},
      {2, {0, 1, 100, 101, 2, 3, 4}},
      {100, {0, 1, 2, 3, 100, 101, 4}},  // beyond the end: before the last block
      {-3, {100, 101, 0, 1, 2, 3, 4}},
  };
  MessageBoxRecorder boxes;
  CSoundBankx source;
  // Values from 100 up cannot be mistaken for the target's own 0 to 4.
  fill(source, 4, 100);
  CSndDataClipqvx clip;
  ASSERT_EQ(clip.copyBlockSndData(&source, 0, 2), 1);
  for (const Case& c : cases) {
    // The target is new for each case but the clip is the same one, so pasting must not use it up.
    CSoundBankx target;
    fill(target, 5);
    EXPECT_EQ(clip.pasteSndDataBlock(&target, c.block), 1);
    EXPECT_EQ(blocksOf(&target), c.result) << c.block;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SndDataClip, PasteIntoAnEmptyTargetTakesTheClip) {
  CSoundBankx source;
  fill(source, 6);
  CSndDataClipqvx clip;
  ASSERT_EQ(clip.copyBlockSndData(&source, 1, 4), 1);
  CSoundBankx target;
  // None of these is a new sound's setting, so the checks below can tell which fields the paste
  // replaces: base line X and both zooms change, the selection and the left base line stay.
  target.m_baseLineX = 12;
  target.m_zoomX = 5.0f;
  target.m_zoomY = 6.0f;
  target.m_selBegin = 7;
  target.m_selEnd = 9;
  target.m_baseLineYL = 33;
  EXPECT_EQ(clip.pasteSndDataBlock(&target, 0), 1);
  EXPECT_EQ(blocksOf(&target), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(target.isWaveFormatexSame(pcm(1, 8)), 1);
  EXPECT_EQ(target.m_baseLineX, 40);
  EXPECT_EQ(target.m_zoomX, 0.1f);
  EXPECT_EQ(target.m_zoomY, 0.001f);
  EXPECT_EQ(target.m_selBegin, 7);  // what the copy of a sound leaves alone
  EXPECT_EQ(target.m_baseLineYL, 33);
}

TEST(SndDataClip, PasteRefusesAnotherFormat) {
  MessageBoxRecorder boxes;
  CSoundBankx stereo;
  const int16_t samples[] = {1, -1, 2, -2, 3, -3};
  stereo.setWaveFormatex(pcm(2, 16));
  stereo.setWaveData(reinterpret_cast<char*>(const_cast<int16_t*>(samples)), sizeof samples, 1);
  CSndDataClipqvx clip;
  ASSERT_EQ(clip.copyBlockSndData(&stereo, 0, 2), 1);
  CSoundBankx target;
  fill(target, 5);
  // The formats are compared before anything is inserted, so the refusal leaves the target's
  // samples and format as they were.
  EXPECT_EQ(clip.pasteSndDataBlock(&target, 1), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Can't pass the different file format to the sound data")});
  EXPECT_EQ(blocksOf(&target), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(target.isWaveFormatexSame(pcm(1, 8)), 1);

  CSndDataClipqvx none;
  EXPECT_EQ(none.pasteSndDataBlock(&target, 0), 0);  // no clip: nothing to insert
  EXPECT_EQ(blocksOf(&target).size(), 5u);
}

// Copies of a clipboard share its clip. A new copy into one of them leaves the other's clip
// valid, and the last holder frees it (the sanitizers check both).
TEST(SndDataClip, CopiesShareTheClip) {
  CSoundBankx source;
  fill(source, 8);
  CSndDataClipqvx first;
  ASSERT_EQ(first.copyBlockSndData(&source, 0, 2), 1);
  CSndDataClipqvx second(first);
  EXPECT_EQ(second.getClipSoundBankx(), first.getClipSoundBankx());
  CSndDataClipqvx third;
  third = first;
  EXPECT_EQ(third.getClipSoundBankx(), first.getClipSoundBankx());
  // The copy puts a new sound into the first clipboard instead of refilling the shared one, so the
  // second still holds blocks 0 and 1.
  ASSERT_EQ(first.copyBlockSndData(&source, 4, 7), 1);
  EXPECT_NE(second.getClipSoundBankx(), first.getClipSoundBankx());
  EXPECT_EQ(blocksOf(second.getClipSoundBankx()), (std::vector<int>{0, 1}));
  EXPECT_EQ(blocksOf(first.getClipSoundBankx()), (std::vector<int>{4, 5, 6}));
}
