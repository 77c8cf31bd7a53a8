// The moment steps that the EEG and MEG scan pipelines share: the per-voxel operators, the
// binding of a window and trial to the matcher of the match type, a voxel's trial data matrix,
// the moments of one of its rows, and the values a result image stores for them. Base is the
// trial-selection layer below; each pipeline keeps its own work matrices (_60b) and how its
// pick matchers read the trial, and instantiates this layer in its own library.
#pragma once

#include <cstdint>

class CMDTrialqv;

template <class Base>
class CScanMomentLayer : public Base {
 public:
  // The operator of every voxel in use; 0 naming the first voxel that fails.
  int _60aInitSrcSnsLfd4MomBcmp();
  // Binds the window and trial and links the matcher of matchType to the amplitude matcher;
  // "Pattern Match parameter error!" and 0 for a type other than 0 to 4.
  int _60cInitSelectTrl4SrcScan(int window, CMDTrialqv* trial);
  int _61aGetTimSnsMtx4SrcTrlSlc(int64_t voxel, CMDTrialqv* trial, int window);
  int _62GetMom4LfdTimData(int64_t voxel, int window, int64_t row);

 protected:
  // The match values of one row of window w (out holds count values; written, the matcher's
  // own count): match types 0, 3 and 4 the pick matchers on the voxel's forward sensors,
  // prepared by prepare(matcher) and reading the trial by read(matcher); types 1 and 2 the
  // amplitude and gradient matchers on the computed field of the row's moments by toField. The
  // number of values, 0 for nothing to store.
  template <class ToField, class Prepare, class Read>
  int64_t rowMatchValues(ToField& toField, int64_t voxel, int window, int64_t row, int64_t count, int64_t& written,
                         double* out, Prepare prepare, Read read);
  // The moment values after `used` match values in out (count: the room on entry, the values
  // written on return): one for the magnitude, every component otherwise, when they fit.
  int64_t momentValues(int window, int64_t row, int64_t used, int64_t& count, double* out);
};
