// The display helpers both kinds of volume image share.
#include "source/volume_source_image/SrcImagShowCommon.h"

#include "afxui/CommonDialogs.h"

#include <cmath>

namespace srcimgshow {

// These helpers keep no state of their own: each works on values the caller passes by reference,
// so both kinds of image can use them on their own fields.
int changeShowDataID(int& counter, int id) {
  if (id == -1)
    counter = counter >= 1073741823 ? 0 : counter + 1;
  else
    counter = id;
  return counter;
}

int setFlag(int& flag, bool on) {
  flag = on ? 1 : 0;
  return flag;
}

int checkShowLimits(double& cutActive, double& cutSuppress, double& limitActive, double& limitSuppress, int repair) {
  double* fields[4] = {&cutActive, &cutSuppress, &limitActive, &limitSuppress};
  const double repaired[4] = {1e-16, -1e-16, 1e-16, -1e-16};
  // The scan stops at the first NaN, so two NaN fields need two calls with repair set.
  for (int k = 0; k < 4; ++k) {
    if (std::isnan(*fields[k])) {
      if (repair) *fields[k] = repaired[k];
      return 0;
    }
  }
  return 1;
}

int chooseColour(int& colour) {
  CColorDialog dialog(static_cast<COLORREF>(colour), CC_FULLOPEN | CC_RGBINIT);
  if (dialog.DoModal() == IDOK) colour = static_cast<int>(dialog.GetColor());
  return 1;
}

}  // namespace srcimgshow
