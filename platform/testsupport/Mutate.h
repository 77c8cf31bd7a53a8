// Seeded damaged copies of a file's bytes, for tests that require a reader either to read a
// file whole or to refuse it cleanly (no crash, hang, huge allocation or escaping exception).
#pragma once

#include <cstddef>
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

// The systematic damage of a file, made one copy at a time (all copies of a larger file would not
// fit in memory): the file cut to every length below its size, and at every byte offset a 32-bit
// little-endian field set to 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF and 0 or inverted bit for bit,
// and a 64-bit field set to INT64_MAX and INT64_MIN; those reach every count, size, offset and
// presence flag whatever its alignment. With `stride` above 1 one offset (and cut) of every `stride` bytes is taken, at a
// position within the stride that the seed chooses, for files too large for every offset.
class SystematicMutants {
 public:
  explicit SystematicMutants(std::vector<unsigned char> original, size_t stride = 1, uint32_t seed = 0);
  // The same damage at every offset from `begin` up to `end` only (the fields a test must reach
  // in a file too large for every offset); the cuts are to those lengths.
  static SystematicMutants within(std::vector<unsigned char> original, size_t begin, size_t end);
  size_t size() const { return m_offsets.size() * kKinds; }
  Mutant operator[](size_t index) const;

 private:
  static constexpr size_t kKinds = 8;
  std::vector<unsigned char> m_original;
  std::vector<size_t> m_offsets;
};

// Writes a mutant's bytes as a new file at path, removing the one there first: rewriting the same
// file in place tens of thousands of times makes the file system write each copy to disk.
void writeMutantFile(const std::string& path, const std::vector<unsigned char>& bytes);

// The largest single block asked of operator new (the plain and the array form, on any thread)
// while a watch lives, so that a test can require a reader to allocate no more than its file
// could describe. The non-throwing forms count where the standard library routes them through
// the plain ones (it does without the sanitizers).
class LargestAllocation {
 public:
  LargestAllocation();
  ~LargestAllocation();
  LargestAllocation(const LargestAllocation&) = delete;
  LargestAllocation& operator=(const LargestAllocation&) = delete;
  size_t bytes() const;
  // The sum of all blocks asked for meanwhile (what a call needs at once, when it frees nothing).
  size_t total() const;
  // Forgets what was seen so far.
  void reset();
};

// While alive, the first plain operator new or new[] of exactly `bytes` bytes throws std::bad_alloc, as
// it does when memory runs out, so that a test can show what a command does then.
class ThrowingAllocation {
 public:
  explicit ThrowingAllocation(size_t bytes);
  ~ThrowingAllocation();
  ThrowingAllocation(const ThrowingAllocation&) = delete;
  ThrowingAllocation& operator=(const ThrowingAllocation&) = delete;
  // True once the chosen allocation has thrown.
  bool happened() const;
};

}  // namespace testsupport
