// The sound object: buffer edits, block arithmetic, cut and crop, recording buffer, the key,
// the deep copy, the information text and the "SOUNDBANKX" archive against golden bytes.
#include "stimulus/sound/SoundBank/DlgSndDataInfo.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afxui/Gdi.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "data/SoundBankArchiveFixtures.inc"

using testsupport::MessageBoxRecorder;

namespace {

// Block align and byte rate are derived from the other values: pcm(2, 22050, 16) gives 2 * 16 / 8
// = 4 bytes a block and 22050 * 4 = 88200 bytes a second.
WAVEFORMATEX pcm(WORD ch, DWORD rate, WORD bits) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = ch;
  w.nSamplesPerSec = rate;
  w.nBlockAlign = static_cast<WORD>(ch * bits / 8);
  w.nAvgBytesPerSec = rate * w.nBlockAlign;
  w.wBitsPerSample = bits;
  return w;
}

// Returns a copy, which stays valid when a later edit replaces the buffer. A null data pointer
// gives an empty vector, so an emptied sound can be compared with {}.
std::vector<char> bytesOf(const CSoundBankx& s) {
  return s.getDataPointer() ? std::vector<char>(s.getDataPointer(), s.getDataPointer() + s.getDataSize())
                            : std::vector<char>();
}

// A mono 8-bit sound whose block i holds the value i.
void fillBlocks(CSoundBankx& s, int blocks) {
  // With one byte a block and the block number as its value, the bytes left after an edit read
  // directly as the list of blocks that were kept.
  std::vector<char> b(blocks);
  for (int i = 0; i < blocks; ++i) b[i] = static_cast<char>(i);
  s.setWaveFormatex(pcm(1, 8000, 8));
  // The last argument 1 makes the object copy the bytes, which it must because b ends with this
  // function. A failing ASSERT leaves this helper but not the test that called it.
  ASSERT_EQ(s.setWaveData(b.data(), blocks, 1), 1);
}

std::vector<BYTE> store(CSoundBankx& s) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(s.serialize(ar), 1);
    // Closing flushes the archive's buffer into the file. Reading the file's data before that
    // could miss the last bytes.
    ar.Close();
  }
  return file.GetData();
}

// Returns what serialize reports, 1 for a loaded object and 0 for a refused one. The file ends
// after size bytes, so passing a smaller size imitates a truncated archive.
int load(CSoundBankx& s, const unsigned char* data, size_t size) {
  CMemFile file(data, size);
  CArchive ar(&file, CArchive::load);
  return s.serialize(ar);
}

}  // namespace

TEST(SoundBank, BlockCountsAndValidity) {
  MessageBoxRecorder boxes;
  CSoundBankx s;
  EXPECT_EQ(s.getDataSizeBlocks(), 0u);
  EXPECT_EQ(s.hasAudioWaveData(), 0);
  // The block count is size / align rounded down, so 10 / 4 gives 2. A valid sound needs more than
  // one block and a size that is a multiple of the alignment. The size is judged first: 3 bytes at
  // alignment 4 are also misaligned, yet the message is "No sound data".
  struct Case {
    uint32_t size;
    WORD align;
    uint32_t blocks;
    int valid;
    const char* message;
  } cases[] = {
      {4, 4, 1, 0, "No sound data"},  // exactly one block
      {10, 4, 2, 0, "Data seems not correctly aligned"},
      {12, 4, 3, 1, nullptr},
      {12, 0, 0, 0, "Data seems not correctly aligned"},  // no blocks without an alignment
      {3, 4, 0, 0, "No sound data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<char> b(c.size, 1);
    WAVEFORMATEX w = pcm(2, 8000, 16);
    // Channels and bits still say 4 bytes a block, so the expected counts show that nBlockAlign
    // alone is used. With 0 there the count must be 0 and not a division by zero.
    w.nBlockAlign = c.align;
    s.setWaveFormatex(w);
    s.setWaveData(b.data(), c.size, 1);
    // Drops anything reported while the data was being set, so that the checks below see just the
    // boxes of checkSndData.
    boxes.clear();
    EXPECT_EQ(s.getDataSizeBlocks(), c.blocks);
    EXPECT_EQ(s.checkSndData(), c.valid);
    if (c.message)
      EXPECT_EQ(boxes.last(), CString(c.message));
    else
      EXPECT_EQ(boxes.count(), 0u);
  }
}

TEST(SoundBank, SetAppendInsertCopyTheBytes) {
  CSoundBankx s;
  s.setWaveFormatex(pcm(1, 8000, 8));
  char a[] = {1, 2, 3};
  char b[] = {7, 8};
  // A null pointer or a zero length is refused with 0 and leaves the object empty, which the next
  // insert depends on.
  EXPECT_EQ(s.appendData(nullptr, 3), 0);
  EXPECT_EQ(s.appendData(a, 0), 0);
  // The arguments are data, byte position and length. Position 5 lies beyond an empty buffer and
  // is accepted all the same.
  EXPECT_EQ(s.insertData(a, 5, 3), 1);  // on an empty object it sets the bytes
  a[0] = 9;                             // a copy was taken
  EXPECT_EQ(bytesOf(s), (std::vector<char>{1, 2, 3}));
  EXPECT_EQ(s.insertData(b, 3, 2), 1);  // at the data size: appends
  EXPECT_EQ(bytesOf(s), (std::vector<char>{1, 2, 3, 7, 8}));
  // Position 1 puts 7, 8 between the 1 and the 2 and moves the rest up by two bytes.
  EXPECT_EQ(s.insertData(b, 1, 2), 1);
  EXPECT_EQ(bytesOf(s), (std::vector<char>{1, 7, 8, 2, 3, 7, 8}));
  EXPECT_EQ(s.appendData(b, 1), 1);
  EXPECT_EQ(bytesOf(s), (std::vector<char>{1, 7, 8, 2, 3, 7, 8, 7}));

  // With 0 as the last argument the object keeps the very buffer it is given, as the equal
  // pointers show. The buffer comes from malloc and the test does not free it after handing it
  // over.
  char* adopted = static_cast<char*>(std::malloc(2));
  adopted[0] = 5;
  adopted[1] = 6;
  EXPECT_EQ(s.setWaveData(adopted, 2, 0), 1);
  EXPECT_EQ(s.getDataPointer(), adopted);
  EXPECT_EQ(s._cleanData(), 1);
  EXPECT_EQ(s.getDataPointer(), nullptr);
  EXPECT_EQ(s.getDataSize(), 0u);
}

TEST(SoundBank, BlockDataPointerAndRange) {
  MessageBoxRecorder boxes;
  CSoundBankx s;
  fillBlocks(s, 10);
  char* p = nullptr;
  uint32_t n = 0;
  // The last argument 1 asks for the whole sound, 0 for the selection. Blocks are one byte here,
  // so positions and lengths can be read as block numbers.
  EXPECT_EQ(s.getBlockDataPointer(&p, &n, 1), 1);
  EXPECT_EQ(p, s.getDataPointer());
  EXPECT_EQ(n, 10u);
  s.m_selBegin = 2;
  s.m_selEnd = 5;
  // The selection's end is exclusive: 2 to 5 covers blocks 2, 3 and 4, hence a length of 3.
  EXPECT_EQ(s.getBlockDataPointer(&p, &n, 0), 1);
  EXPECT_EQ(p, s.getDataPointer() + 2);
  EXPECT_EQ(n, 3u);
  // Begin equal to end counts as no range, so the result runs from block 2 to the end: 10 - 2 = 8.
  s.m_selEnd = 2;  // empty selection: from the begin to the end
  EXPECT_EQ(s.getBlockDataPointer(&p, &n, 0), 1);
  EXPECT_EQ(n, 8u);
  s.m_selBegin = 9;  // the last block cannot start a selection
  // On failure both outputs are reset, so the pointer and length of the previous call cannot be
  // used by mistake.
  EXPECT_EQ(s.getBlockDataPointer(&p, &n, 0), 0);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(n, 0u);

  int16_t lo = 1, hi = 1;
  unsigned char u8[] = {128, 3, 200};
  s.setSndData2Pt(reinterpret_cast<char*>(u8), 3, pcm(1, 8000, 8));
  EXPECT_EQ(s.getSndDataRange(&lo, &hi), 1);
  EXPECT_EQ(lo, 0);
  // The bytes are read as unsigned. Taken as signed, 200 would be -56 and the high would come out
  // as 3.
  EXPECT_EQ(hi, 200);
  // The range spans both channels together: as stereo blocks these are (-5, 300) and (-32768, 12),
  // so the low comes from the left channel and the high from the right.
  int16_t w16[] = {-5, 300, -32768, 12};
  s.setSndData2Pt(reinterpret_cast<char*>(w16), sizeof w16, pcm(2, 8000, 16));
  EXPECT_EQ(s.getSndDataRange(&lo, &hi), 1);
  EXPECT_EQ(lo, -32768);
  EXPECT_EQ(hi, 300);
  s._cleanData();
  EXPECT_EQ(s.getSndDataRange(&lo, &hi), 0);
}

TEST(SoundBank, CutAndCrop) {
  // The end is exclusive for cut and crop alike: 2 to 5 removes or keeps blocks 2, 3 and 4. A
  // begin of -5 is held at 0 and does not stand for the selection as -1 does; the selection of 6
  // to 9 set below would give other bytes.
  struct Case {
    bool crop;
    int begin, end;
    int result;
    std::vector<char> kept;  // empty: no samples left
    const char* message;
  } cases[] = {
      {false, 2, 5, 1, {0, 1, 5, 6, 7, 8, 9}, nullptr},
      {false, 0, 10, 1, {}, nullptr},  // from block 0 through the last block: empties
      {false, 0, 9, 1, {}, nullptr},   // ... or through the second-last
      {false, 0, 20, 1, {}, nullptr},
      {false, 0, 8, 1, {8, 9}, nullptr},
      {false, 4, 4, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "Cut 0 length data"},
      {true, 2, 5, 1, {2, 3, 4}, nullptr},
      {true, 0, 4, 1, {0, 1, 2, 3}, nullptr},
      {true, 0, 9, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, nullptr},  // the whole sound: unchanged
      {true, 0, 10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, nullptr},
      {true, -5, 8, 1, {0, 1, 2, 3, 4, 5, 6, 7}, nullptr},
      {true, 7, 20, 1, {7, 8}, nullptr},  // an end past the blocks becomes the last block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.crop ? "crop " : "cut ") << c.begin << " " << c.end);
    MessageBoxRecorder boxes;
    CSoundBankx s;
    fillBlocks(s, 10);
    // This selection reaches past the end of the shorter results. Cutting 0 to 8 leaves two
    // blocks, so the end must come down to 1 at most and the begin must not stay above it.
    s.m_selBegin = 6;
    s.m_selEnd = 9;
    boxes.clear();
    EXPECT_EQ(c.crop ? s.cropSelectBlock(c.begin, c.end) : s.cutSelectBlock(c.begin, c.end), c.result);
    EXPECT_EQ(bytesOf(s), c.kept);
    if (c.message)
      EXPECT_EQ(boxes.last(), CString(c.message));
    else
      EXPECT_EQ(boxes.count(), 0u);
    // The selection stays inside the blocks after an edit that changed them.
    if (c.result && !c.kept.empty() && c.kept.size() != 10) {
      EXPECT_LE(s.m_selEnd, static_cast<int>(c.kept.size()) - 1);
      EXPECT_LE(s.m_selBegin, s.m_selEnd);
    }
  }

  // -1 takes the selection; an empty crop range asks first.
  MessageBoxRecorder boxes;
  CSoundBankx s;
  fillBlocks(s, 10);
  s.m_selBegin = 3;
  s.m_selEnd = 6;
  // Both arguments -1 use the selection 3 to 6, so blocks 3, 4 and 5 go and seven bytes remain for
  // the crop questions that follow.
  EXPECT_EQ(s.cutSelectBlock(-1, -1), 1);
  EXPECT_EQ(bytesOf(s), (std::vector<char>{0, 1, 2, 6, 7, 8, 9}));
  boxes.answer(IDNO);
  EXPECT_EQ(s.cropSelectBlock(3, 3), 0);
  // The low four bits of the message box flags hold the button set. Masking with 0xF leaves out
  // the icon and other flags.
  EXPECT_EQ(boxes.types().back() & 0xF, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(s.getDataSize(), 7u);
  // Answering Yes to an empty crop range deletes all samples, which also sets up the failing cut
  // on an empty sound below.
  boxes.answer(IDYES);
  EXPECT_EQ(s.cropSelectBlock(3, 3), 1);
  EXPECT_EQ(s.getDataSize(), 0u);
  EXPECT_EQ(s.cutSelectBlock(0, 2), 0);
  EXPECT_EQ(boxes.last(), CString("Sound data error"));
}

TEST(SoundBank, RecordingBuffer) {
  MessageBoxRecorder boxes;
  CSoundBankx s;
  fillBlocks(s, 4);
  boxes.answer(IDNO);
  EXPECT_EQ(s.initRecordBuffer(100, pcm(2, 8000, 16), 0), 0);
  EXPECT_EQ(boxes.last(), CString("Recording new data will delete the old data,would you like to continue?"));
  EXPECT_EQ(s.getDataSize(), 4u);  // kept
  boxes.answer(IDYES);
  // With two 16-bit channels a block takes 4 bytes, so a buffer of 3 cannot hold even one.
  EXPECT_EQ(s.initRecordBuffer(3, pcm(2, 8000, 16), 0), 0);
  EXPECT_EQ(boxes.last(), CString("Recording sound buffer too small"));
  EXPECT_EQ(s.initRecordBuffer(10, pcm(2, 8000, 16), 0), 1);  // no old data: no question
  // The prepared buffer and the recorded size are separate: the pointer is set while the size is
  // still 0. Code that needs to know whether there are samples must look at the size.
  ASSERT_NE(s.getDataPointer(), nullptr);
  EXPECT_EQ(s.getDataSize(), 0u);
  EXPECT_EQ(s.insertNewRecordDataW32(1 << 20), 0);  // more than the prepared buffer holds
  // This way of recording writes straight into the prepared buffer, and insertNewRecordDataW32 is
  // then told how many bytes arrived. The memset plays the part of the sound device.
  std::memset(s.getDataPointer(), 7, 8);
  EXPECT_EQ(s.insertNewRecordDataW32(8), 1);
  EXPECT_EQ(s.recordEndProcess(), 1);
  EXPECT_EQ(bytesOf(s), std::vector<char>(8, 7));
  char more[] = {1, 2, 3, 4};
  // This variant takes the samples from the caller's buffer and appends them: 8 + 4 = 12 bytes,
  // more than the 10 first prepared.
  EXPECT_EQ(s.insertNewRecordDataDSnd(more, 4), 1);
  EXPECT_EQ(s.getDataSize(), 12u);
  EXPECT_EQ(s.resetDSndRecord(), 1);
  EXPECT_EQ(s.getDataPointer(), nullptr);
}

TEST(SoundBank, DataKey) {
  MessageBoxRecorder boxes;
  CSoundBankx s;
  // Going by the results, getSndDataKey takes the key and setSoundDataKey gives it back. Giving
  // back a key that is not held fails with a message.
  EXPECT_EQ(s.setSoundDataKey(), 0);
  EXPECT_EQ(boxes.last(), CString("Release sound data key error"));
  ASSERT_EQ(s.getSndDataKey(100), 1);
  // The owner may edit while it holds the key, as with the system's mutex.
  char b[] = {1, 2};
  s.setWaveFormatex(pcm(1, 8000, 8));
  EXPECT_EQ(s.setWaveData(b, 2, 1), 1);
  boxes.clear();
  // The key belongs to a thread, so a refusal has to be provoked from a second one. That thread
  // can neither take the key within its wait nor release it for the owner.
  std::thread other([&s] {
    EXPECT_EQ(s.getSndDataKey(20), 0);
    EXPECT_EQ(s.setSoundDataKey(), 0);
  });
  // Joining before the boxes are read makes sure that both messages are there and that the two
  // threads do not touch the recorder at once.
  other.join();
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("getSndDataKey WAIT_TIMEOUT\n"),
                                                 CString("Release sound data key error")}));
  EXPECT_EQ(s.setSoundDataKey(), 1);
  // Once the owner has released the key another thread gets it. It gives it back before ending, so
  // the key is not left with a finished thread.
  std::thread again([&s] {
    EXPECT_EQ(s.getSndDataKey(20), 1);
    EXPECT_EQ(s.setSoundDataKey(), 1);
  });
  again.join();
}

TEST(SoundBank, AssignmentCopiesSamplesFormatAndZoomOnly) {
  CSoundBankx a, b;
  fillBlocks(a, 6);
  a.m_baseLineX = 11;
  a.m_zoomX = 3.5f;
  a.m_zoomY = 0.25f;
  // m_maxX and m_baseLineYL are set to values that must not travel: b still shows the 40 and 128
  // of its construction. The base line X does go along with the two zooms.
  a.m_maxX = 999;
  a.m_baseLineYL = 5;
  b.m_selBegin = 40;
  b.m_selEnd = 50;
  b = a;
  EXPECT_EQ(bytesOf(b), bytesOf(a));
  // Different pointers with equal bytes prove a deep copy. With a shared buffer, an edit or
  // release in one object would reach the other.
  EXPECT_NE(b.getDataPointer(), a.getDataPointer());
  EXPECT_EQ(b.isWaveFormatexSame(a.getAudioWaveDataWfx()), 1);
  EXPECT_EQ(b.m_baseLineX, 11);
  EXPECT_EQ(b.m_zoomX, 3.5f);
  EXPECT_EQ(b.m_zoomY, 0.25f);
  EXPECT_EQ(b.m_maxX, 40);
  EXPECT_EQ(b.m_baseLineYL, 128);
  EXPECT_EQ(b.m_selBegin, 40);  // beyond the blocks, and kept
  EXPECT_EQ(b.m_selEnd, 50);
  // Assigns the object to itself through a second name. An assignment that released its own buffer
  // before copying would lose the samples here.
  CSoundBankx& same = b;
  b = same;
  EXPECT_EQ(bytesOf(b), bytesOf(a));
}

TEST(SoundBank, InformationText) {
  CSoundBankx s;
  fillBlocks(s, 16);
  // The play time is the data size over the byte rate: 16 / 8000 s = 2 ms. The maxima and zoom
  // rates are the values the object was constructed with.
  EXPECT_EQ(s.dataInfoText(),
            CString("Sound format PCM \nSound data size:16 byte\nPlay time:2.000000 ms\nChannel:1\n"
                    "Bits per sample:8 \nSampling rate:8000 \nData block align:1 \nMaximum X:40 \n"
                    "Maximum YL:128\nMaximum YR:256 \nX point zoom rate:0.100000 \n"
                    "Y point zoom rate:0.001000 \n"));
  // Everything but the tag is 0, including the byte rate that the play time is divided by. The
  // text must then report 0 ms instead of dividing.
  WAVEFORMATEX w{};
  w.wFormatTag = 3;
  s.setWaveFormatex(w);
  const CString t = s.dataInfoText();
  // A Find result of 0 means that the text begins with this line, while the check below accepts
  // its line anywhere.
  EXPECT_EQ(t.Find(CString("Non PCM sound format \n")), 0);
  EXPECT_GE(t.Find(CString("nAvgBytesPerSec <= 0, Play time:0.000000 ms\n")), 0);

  for (int button : {IDOK, IDCANCEL}) {
    testsupport::DialogScript script;
    script.then([button](CDialog& d) {
      EXPECT_GE(testsupport::textOf(d, IDC_RICHEDIT_SNDINFO).Find(CString("Non PCM sound format")), 0);
      testsupport::clickButton(d, button);
    });
    EXPECT_EQ(s.showDataInfo(), button == IDOK ? 1 : 0);
    EXPECT_EQ(script.runs(), 1);
  }
}

TEST(SoundBankArchive, GoldenBytes) {
  CSoundBankx fresh;
  // A newly constructed object must store exactly these bytes, so changing a constructor default
  // or the order of the fields breaks this comparison.
  EXPECT_EQ(store(fresh), std::vector<BYTE>(kSoundBankDefault, kSoundBankDefault + sizeof kSoundBankDefault));

  MessageBoxRecorder boxes;
  CSoundBankx s;
  ASSERT_EQ(load(s, kSoundBank2006, sizeof kSoundBank2006), 1);
  const WAVEFORMATEX w = s.getAudioWaveDataWfx();
  EXPECT_EQ(s.isWaveFormatexSame(pcm(2, 22050, 16)), 1);
  EXPECT_EQ(w.nAvgBytesPerSec, 88200u);
  const int16_t expect[] = {0, 1, -32768, 32767, 1000, -1000};
  // Six 16-bit samples make 12 bytes, or three stereo blocks. The extremes -32768 and 32767 show
  // that the samples pass through unaltered.
  ASSERT_EQ(s.getDataSize(), sizeof expect);
  EXPECT_EQ(std::memcmp(s.getDataPointer(), expect, sizeof expect), 0);
  EXPECT_EQ(s.m_baseLineYL, 100);
  EXPECT_EQ(s.m_baseLineYR, 300);
  EXPECT_EQ(s.m_maxYL, 90);
  EXPECT_EQ(s.m_maxYR, 280);
  EXPECT_EQ(s.m_pPenLeft->logPen().lopnColor, 0x00FF00u);
  EXPECT_EQ(s.m_pPenLeft->logPen().lopnStyle, 2u);
  EXPECT_EQ(s.m_pPenLeft->logPen().lopnWidth.x, 3);
  EXPECT_EQ(s.m_pPenRight->logPen().lopnColor, 0x123456u);
  EXPECT_EQ(s.m_baseLineX, 50);
  EXPECT_EQ(s.m_maxX, 60);
  EXPECT_EQ(s.m_zoomY, 0.5f);
  EXPECT_EQ(s.m_zoomX, 0.25f);
  EXPECT_EQ(s.m_firstShownBlock, 2);
  EXPECT_EQ(s.m_labelColor, 0xABCDEFu);
  // Stored again: the same bytes except the ignored height of the left pen (written as 0).
  std::vector<BYTE> again = store(s);
  std::vector<BYTE> golden(kSoundBank2006, kSoundBank2006 + sizeof kSoundBank2006);
  // The offset adds up the parts before the pen height: 24 + 4 + 18 + 8 + 12 + 16 + 16 = 98. The
  // next line confirms that the 7 really lies there, so that zeroing the byte cannot hide a
  // difference elsewhere.
  const size_t leftPenHeight = 24 + 4 + 18 + 8 + sizeof expect + 16 + 16;
  ASSERT_EQ(golden[leftPenHeight], 7);
  golden[leftPenHeight] = 0;
  EXPECT_EQ(again, golden);
  EXPECT_EQ(boxes.count(), 0u);

  // This archive has another set of fields and carries no left pen. Loading has to accept it and
  // keep the red pen from construction, while the right pen is replaced.
  CSoundBankx old;
  ASSERT_EQ(load(old, kSoundBank2004, sizeof kSoundBank2004), 1);
  EXPECT_EQ(old.isWaveFormatexSame(pcm(1, 8000, 8)), 1);
  // The casts are needed because char may be signed, and values above 127 would otherwise be
  // narrowing errors in the braces.
  EXPECT_EQ(bytesOf(old), (std::vector<char>{char(128), 0, char(255), 127, char(129)}));
  EXPECT_EQ(old.m_zoomY, 2.0f);
  EXPECT_EQ(old.m_zoomX, 1.0f);
  EXPECT_EQ(old.m_pPenLeft->logPen().lopnColor, 0x0000FFu);  // absent: the current pen stays
  EXPECT_EQ(old.m_pPenRight->logPen().lopnColor, 0x00FFFFu);
  EXPECT_EQ(old.m_pPenRight->logPen().lopnStyle, 1u);
  EXPECT_EQ(old.m_pPenRight->logPen().lopnWidth.x, 4);
  EXPECT_EQ(old.m_firstShownBlock, 1);
  EXPECT_EQ(old.m_labelColor, 0x00FF00u);
}

TEST(SoundBankArchive, TruncatedAtEveryByteLeavesTheObjectUnchanged) {
  struct Fixture {
    const unsigned char* data;
    size_t size;
  } fixtures[] = {{kSoundBank2006, sizeof kSoundBank2006}, {kSoundBank2004, sizeof kSoundBank2004}};
  MessageBoxRecorder boxes;
  for (const Fixture& f : fixtures) {
    CSoundBankx s;
    fillBlocks(s, 5);
    // 7.0 is neither the default zoom nor one stored in the two fixtures, so a partly applied load
    // would show in the comparison.
    s.m_zoomX = 7.0f;
    const std::vector<BYTE> before = store(s);
    // Runs through each proper prefix, from no bytes at all to one byte short. The complete size
    // is left out because that archive loads.
    for (size_t n = 0; n < f.size; ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(load(s, f.data, n), 0);
      // The stored form is compared, which covers samples, format, pens and zooms in one go. The
      // same object serves all lengths, so the test stops at the first change; later comparisons
      // would merely repeat it.
      ASSERT_EQ(store(s), before);
    }
  }
}

TEST(SoundBankArchive, RefusedArchives) {
  // Overwrites bytes in place from the given offset in a copy of the valid archive, so each case
  // differs from a loadable one in a single field. The new bytes must fit before the end, since
  // the copy does not grow the vector.
  auto patched = [](size_t at, std::vector<BYTE> bytes) {
    std::vector<BYTE> a(kSoundBank2006, kSoundBank2006 + sizeof kSoundBank2006);
    std::copy(bytes.begin(), bytes.end(), a.begin() + at);
    return a;
  };
  // Offsets into the archive: version at 24, channels at 24 + 4 + 8 = 36, data size at 24 + 4 + 16
  // = 44. The bits per sample follow 6 bytes after the channels, at 42. A change of the format has
  // to be repeated here.
  const size_t version = 24, channels = version + 4 + 8, dataSize = version + 4 + 16;
  // Numbers are little-endian, so the last case claims 0xFFFFFFF0 bytes, far more than the archive
  // has. Adding 16 to that in 32 bits would wrap to 0, so a bounds check must not be written that
  // way. An unknown version is refused without a message, unlike the other cases.
  struct Case {
    const char* name;
    std::vector<BYTE> archive;
    const char* message;  // null: none
  } cases[] = {
      {"other tag", patched(4, {'T'}), "CSoundBankx: bad format!"},
      {"other version", patched(version, {0x01, 0x02, 0x03, 0x04}), nullptr},
      {"0 channels", patched(channels, {0, 0}), "CSoundBankx: bad format!"},
      {"3 channels", patched(channels, {3, 0}), "CSoundBankx: bad format!"},
      {"24 bits", patched(channels + 6, {24, 0}), "CSoundBankx: bad format!"},
      {"size beyond the data", patched(dataSize, {0xF0, 0xFF, 0xFF, 0xFF}), "CSoundBankx: bad format!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxRecorder boxes;
    CSoundBankx s;
    fillBlocks(s, 3);
    // Taken before the load, so that a refusal can be shown to leave the three blocks and all
    // stored settings as they were.
    const std::vector<BYTE> before = store(s);
    EXPECT_EQ(load(s, c.archive.data(), c.archive.size()), 0);
    EXPECT_EQ(store(s), before);
    if (c.message)
      EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)});
    else
      EXPECT_EQ(boxes.count(), 0u);
  }
}
