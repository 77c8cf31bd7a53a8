// What the volume source image and the network image do alike for their display: the display
// counter, the hide flag, the check of the four show limits and the colour chooser.
#pragma once

namespace srcimgshow {

// id -1 moves counter on by one (back to 0 after 2^30 - 1); any other id is taken as it is.
// The new counter.
int changeShowDataID(int& counter, int id);
// flag becomes 1 or 0; its new value.
int setFlag(int& flag, bool on);
// The first component's activation cut, suppression cut, activation limit and suppression
// limit, in that order: 0 at the first that is NaN (set to 1e-16 or -1e-16, by its sign, when
// repair is set; the others are then not looked at), 1 when none is.
int checkShowLimits(double& cutActive, double& cutSuppress, double& limitActive, double& limitSuppress, int repair);
// The colour chooser, starting from colour; OK stores the choice, Cancel keeps colour. 1.
int chooseColour(int& colour);

}  // namespace srcimgshow
