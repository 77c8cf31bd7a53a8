// The oscillation dialog's template: no control lies on another.
#include "analysis/time_frequency/tests/TemplateOverlap.h"

TEST(OscillationTemplate, NoControlCoversAnother) { templatecheck::expectNoControlCoversAnother({11332}); }
