// Copy, cut and paste of block ranges through the sound clipboard.
#include "stimulus/sound/sound_editor/SndDataClip.h"

#include "afx/MessageBox.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Holds one copied piece of sound and moves block ranges between it and the sounds passed in. A
// copy checks and trims the range, then builds a new clip; a cut does the same and then removes
// the trimmed range from the source; a paste inserts the clip into a target of the same wave
// format. The methods return 0 when they refuse, mostly after a message box.
CSndDataClipqv::CSndDataClipqv() = default;

CSndDataClipqv::~CSndDataClipqv() = default;

int CSndDataClipqv::hasClipData() const { return m_clip && m_clip->hasAudioWaveData() ? 1 : 0; }

CSndDataClipqv1Copy::~CSndDataClipqv1Copy() = default;

// Both limits are references because the trimmed values are needed by cutBlockSndData()
// afterwards.
int CSndDataClipqv1Copy::copyRange(CSoundBankx* source, int& begin, int& end) {
  if (begin >= end || !source) {
    AfxMessageBox("Copy 0 length data");
    return 0;
  }
  const int64_t blocks = source->getDataSizeBlocks();
  if (!source->getDataPointer() || source->getDataSize() == 0 || blocks == 0) {
    AfxMessageBox("No data for copy");
    return 0;
  }
  if (end > blocks) end = static_cast<int>(blocks - 1);
  if (begin < 0) begin = 0;
  // A range that starts at or past the last block holds nothing once its end is held inside
  // the sound.
  if (begin >= end) {
    AfxMessageBox("Copy 0 length data");
    return 0;
  }
  const WAVEFORMATEX wfx = source->getAudioWaveDataWfx();
  // Blocks become bytes here: blocks 100 to 300 at 4 bytes each are 800 bytes, read from offset
  // 400.
  const size_t size = static_cast<size_t>(end - begin) * wfx.nBlockAlign;
  char* bytes = static_cast<char*>(std::malloc(size));
  if (!bytes) {
    AfxMessageBox("is Memory  enough?!");
    return 0;
  }
  std::memcpy(bytes, source->getDataPointer() + static_cast<size_t>(begin) * wfx.nBlockAlign, size);
  auto clip = std::make_shared<CSoundBankx>();
  clip->setNewSndData(bytes, static_cast<uint32_t>(size), wfx);
  // Replaced only at the very end, so a refused copy leaves the previous clip in place.
  m_clip = std::move(clip);
  return 1;
}

int CSndDataClipqv1Copy::copyBlockSndData(CSoundBankx* source, int begin, int end) {
  return copyRange(source, begin, end);
}

int CSndDataClipqv1Copy::cutBlockSndData(CSoundBankx* source, int begin, int end) {
  if (!copyRange(source, begin, end)) return 0;
  // Removes exactly what was copied, since copyRange() has already adjusted begin and end.
  return source->cutSelectBlock(begin, end);
}

CSndDataClipqv2Paste::~CSndDataClipqv2Paste() = default;

int CSndDataClipqv2Paste::pasteSndDataBlock(CSoundBankx* target, int block) {
  if (!target || !hasClipData()) return 0;
  // An empty target has no format to compare and no position to insert at, so it takes over the
  // clip whole and block is ignored.
  if (!target->hasAudioWaveData()) {
    *target = *m_clip;
    return 1;
  }
  if (!target->isWaveFormatexSame(m_clip->getAudioWaveDataWfx())) {
    AfxMessageBox("Can't pass the different file format to the sound data");
    return 0;
  }
  const int64_t blocks = target->getDataSizeBlocks();
  int64_t at = block;
  // The upper limit is applied first: with 0 blocks it gives -1, which the next line brings back
  // to 0.
  if (at > blocks - 1) at = blocks - 1;
  if (at < 0) at = 0;
  // insertData() is given a byte offset on a block boundary: block 50 at 4 bytes is 200.
  const uint32_t position = static_cast<uint32_t>(at * target->getAudioWaveDataWfx().nBlockAlign);
  return target->insertData(m_clip->getDataPointer(), position, m_clip->getDataSize());
}

CSndDataClipqvx::~CSndDataClipqvx() = default;
