// The spectral filter dialogs' templates: no control lies on another.
#include "analysis/time_frequency/tests/TemplateOverlap.h"

TEST(SpctmFilterTemplates, NoControlCoversAnother) { templatecheck::expectNoControlCoversAnother({3646, 3647}); }
