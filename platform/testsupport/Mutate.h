// Seeded damaged copies of a file's bytes, for tests that require a reader either to read a
// file whole or to refuse it cleanly (no crash, hang, huge allocation or escaping exception).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Mutant {
  std::string what;  // how the copy was damaged, for the failure message
  std::vector<unsigned char> bytes;
};

// `count` damaged copies of `original`, the same for the same seed: truncations (also to 0 and
// inside the first `headerBytes`), single bit flips and byte overwrites, 16- and 32-bit fields
// set to boundary values (0, -1, INT_MIN, INT_MAX, 0x7FFF, 0x8000) in either byte order, and
// runs of garbage. Damage lands inside the first `headerBytes` bytes for about three quarters of
// the mutants (where counts and offsets live); the rest anywhere in the file.
std::vector<Mutant> makeMutants(const std::vector<unsigned char>& original, int count, uint32_t seed,
                                size_t headerBytes = 4096);

// Text files: the same kinds of damage, plus lines dropped or repeated, numbers replaced with
// boundary or malformed numbers ("-1", "2147483648", "1e308", "nan", "", "0x10"), separators
// removed and the file cut inside a line.
std::vector<Mutant> makeTextMutants(const std::string& original, int count, uint32_t seed);

}  // namespace testsupport
