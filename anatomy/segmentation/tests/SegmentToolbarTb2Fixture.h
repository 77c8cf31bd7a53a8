// A segmentation facade on an 11 x 8 x 9 volume with a canvas in a shown host window, for the
// toolbar tests: the canvas is bound to the facade's point set and renderer as the main window
// binds it, zoom and image origin set by the test.
#pragma once

#include "anatomy/segmentation/tests/SegmentToolbarFixture.h"

namespace toolbartest {

using CanvasHost = canvastest::BoundCanvasHost;
using canvastest::at;
using canvastest::MainWindow;

}  // namespace toolbartest
