// The spectrum windows' templates: no control lies on another.
#include "analysis/time_frequency/tests/TemplateOverlap.h"

TEST(SpctmDialogTemplates, NoControlCoversAnother) {
  templatecheck::expectNoControlCoversAnother({2144, 2145, 2146, 2147, 2148, 2149, 2150, 2151});
}
