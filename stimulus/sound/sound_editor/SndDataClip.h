// CSndDataClipqv ... CSndDataClipqvx: the program's own sound clipboard. It keeps one piece of
// sound copied or cut out of a sound object and inserts it into another. Copies of a clipboard
// share its clip; the clip lives while a clipboard holding it does.
#pragma once

#include "stimulus/sound/SoundBank/SoundBank.h"

#include <memory>

class CSndDataClipqv {
 public:
  CSndDataClipqv();
  virtual ~CSndDataClipqv();
  CSndDataClipqv(const CSndDataClipqv&) = default;
  CSndDataClipqv& operator=(const CSndDataClipqv&) = default;

  // The clip, or null.
  CSoundBankx* getClipSoundBankx() const { return m_clip.get(); }
  // 1 when a clip exists and holds samples.
  int hasClipData() const;

 protected:
  std::shared_ptr<CSoundBankx> m_clip;
};

class CSndDataClipqv1Copy : public CSndDataClipqv {
 public:
  ~CSndDataClipqv1Copy() override;
  // Copies blocks [begin, end) of the source into a new clip.
  int copyBlockSndData(CSoundBankx* source, int begin, int end);
  // Copies, then removes the blocks from the source.
  int cutBlockSndData(CSoundBankx* source, int begin, int end);

 private:
  // The copy with the block range it really took.
  int copyRange(CSoundBankx* source, int& begin, int& end);
};

class CSndDataClipqv2Paste : public CSndDataClipqv1Copy {
 public:
  ~CSndDataClipqv2Paste() override;
  // Inserts the clip's samples into the target before a block (held inside the target).
  int pasteSndDataBlock(CSoundBankx* target, int block);
};

class CSndDataClipqvx : public CSndDataClipqv2Paste {
 public:
  ~CSndDataClipqvx() override;
};
