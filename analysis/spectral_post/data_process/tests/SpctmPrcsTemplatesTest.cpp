// The spectral processing dialogs' templates: no control lies on another.
#include "analysis/time_frequency/tests/TemplateOverlap.h"

TEST(SpctmPrcsTemplates, NoControlCoversAnother) {
  templatecheck::expectNoControlCoversAnother({4664, 4666, 4667, 4668, 4669});
}
