// Fake device trees for the tests.
#include "devenum/testing/FakeSysfs.h"
