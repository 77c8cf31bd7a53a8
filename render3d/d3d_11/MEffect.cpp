// The effect holder's loading.
#include "render3d/d3d_11/MEffect.h"

int CMEffect::loadShade4CreatEffect() {
  // No effect framework exists on this layer, so there is no variable to write into.
  return 0;
}
