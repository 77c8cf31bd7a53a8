// The 144 named colours of the displays, in index order, with their names.
#pragma once

#include "core/colour/ColourTables.h"

namespace colour {

struct NamedColour {
  const char* name;
  Rgb rgb;
};

inline constexpr int kNamedColourCount = 144;

// Indices 0-2 are the primaries; every "col" name carries the CSS Color Module Level 3
// extended colour keyword of the rest of its name, except six names with values of their own.
extern const NamedColour kNamedColours[kNamedColourCount];

}  // namespace colour
