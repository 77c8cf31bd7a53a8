// Included first in every file of the ThreadSanitizer tree (scripts/tsan.sh): a function meant
// to be compiled for several processors is compiled once, for the default one, since the
// loader would run the resolver that picks among them before the sanitizer has started.
#pragma once
#define target_clones(...) unused
