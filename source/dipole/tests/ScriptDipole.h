// The dipole that scripts/make_dipole_fixtures.py writes into the archive fixtures.
#pragma once

#include "source/dipole/Dipoles.h"

#include <gtest/gtest.h>

// The dipole the fixture script writes, field by field.
inline void expectScriptDipole(const CDipolesqv& d, bool tagged) {
  // A caller that needs number, spareFactor or spareInt compared must do that itself.
  EXPECT_EQ(d.shown, 0);
  EXPECT_EQ(d.showOrientation, 1);
  EXPECT_EQ(d.spareValues[0], 2.5);
  EXPECT_EQ(d.spareValues[1], 3.5);
  EXPECT_EQ(d.orientationLength, 12.25);
  EXPECT_EQ(d.size, 4.5);
  EXPECT_EQ(d.colour, 0x00336699u);
  // These floats are compared with a tolerance of a few units in the last place; the double fields
  // must match exactly.
  EXPECT_FLOAT_EQ(d.colourRGB[0], 0.2f);
  EXPECT_FLOAT_EQ(d.colourRGB[1], 0.4f);
  EXPECT_FLOAT_EQ(d.colourRGB[2], 0.6f);
  EXPECT_EQ(d.orientation[0], 0.1);
  EXPECT_EQ(d.orientation[1], -0.2);
  EXPECT_EQ(d.orientation[2], 0.3);
  EXPECT_EQ(d.position[0], 11.5);
  EXPECT_EQ(d.position[1], -22.25);
  EXPECT_EQ(d.position[2], 33.0);
  EXPECT_EQ(d.dimensions[0], 100);  // y
  EXPECT_EQ(d.dimensions[1], 110);  // x
  EXPECT_EQ(d.dimensions[2], 120);  // z
  EXPECT_EQ(d.fitError, 1.75);
  EXPECT_EQ(d.latency, 123.5);
  EXPECT_EQ(d.moment, 45.5);
  EXPECT_EQ(d.secondId, 8);
  EXPECT_EQ(d.id, 9);
  EXPECT_EQ(d.displayKind, 2);
  // The last letter lies outside ASCII, so a wrong text conversion shows up here.
  EXPECT_EQ(d.label, CString(u"Dip\u00e9"));
  // With tagged set, the list row and selection must have been read as 3 and true; otherwise they
  // must hold -1 and false.
  if (tagged) {
    EXPECT_EQ(d.listItemId, 3);
    EXPECT_TRUE(d.selected);
  } else {
    EXPECT_EQ(d.listItemId, -1);
    EXPECT_FALSE(d.selected);
  }
}

// Builds in memory the values expectScriptDipole() checks with tagged true, and also sets number,
// spareFactor and spareInt. A change to a shared value has to be made in both functions.
inline CDipolesqv scriptDipole() {
  CDipolesqv d;
  d.number = 7, d.listItemId = 3, d.shown = 0, d.showOrientation = 1, d.spareValues[0] = 2.5, d.spareValues[1] = 3.5;
  d.orientationLength = 12.25, d.size = 4.5, d.colour = 0x00336699;
  d.colourRGB[0] = 0.2f, d.colourRGB[1] = 0.4f, d.colourRGB[2] = 0.6f;
  d.orientation[0] = 0.1, d.orientation[1] = -0.2, d.orientation[2] = 0.3;
  d.position[0] = 11.5, d.position[1] = -22.25, d.position[2] = 33.0;
  d.dimensions[0] = 100, d.dimensions[1] = 110, d.dimensions[2] = 120;
  d.fitError = 1.75, d.latency = 123.5, d.moment = 45.5, d.secondId = 8, d.id = 9, d.displayKind = 2;
  d.label = CString(u"Dip\u00e9"), d.selected = true, d.spareFactor = 6.5, d.spareInt = 4;
  return d;
}

