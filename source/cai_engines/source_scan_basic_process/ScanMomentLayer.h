// The moment steps that the EEG and MEG scan pipelines share: the per-voxel operators, the
// binding of a window and trial to the matcher of the match type, a voxel's trial data matrix
// and the moments of one of its rows. Base is the trial-selection layer below; each pipeline
// keeps its own work matrices (_60b) and instantiates this layer in its own library.
#pragma once

#include <cstdint>

class CMDTrialqv;

// checkComputedRow: _62 also needs the row of the computed-field matrix.
template <class Base, bool checkComputedRow>
class CScanMomentLayer : public Base {
 public:
  // The operator of every voxel in use; 0 naming the first voxel that fails.
  int _60aInitSrcSnsLfd4MomBcmp();
  // Binds the window and trial and links the matcher of matchType to the amplitude matcher;
  // "Pattern Match parameter error!" and 0 for a type other than 0 to 4.
  int _60cInitSelectTrl4SrcScan(int window, CMDTrialqv* trial);
  int _61aGetTimSnsMtx4SrcTrlSlc(int64_t voxel, CMDTrialqv* trial, int window);
  int _62GetMom4LfdTimData(int64_t voxel, int window, int64_t row);
};
