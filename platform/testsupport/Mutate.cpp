// Seeded damaged copies of files for the readers' robustness tests.
#include "testsupport/Mutate.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <random>

namespace testsupport {

namespace {

using Bytes = std::vector<unsigned char>;

// Makes damaged copies of a byte buffer or a text, and lets a test watch or fail the program's
// heap requests. The seeded makers draw one kind of damage per copy from a single generator, so
// the order of the draws is part of the result: an added or moved draw changes the copies that
// follow. SystematicMutants instead numbers its copies and builds each on demand from offsets
// fixed beforehand. The second half replaces the plain operator new and new[]; both go through
// global atomics that LargestAllocation reads and ThrowingAllocation arms, so objects alive at the
// same time share one state.
const uint32_t kBoundaries[] = {0u, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0x00007FFFu, 0x00008000u, 0x0000FFFFu,
                                0x00010000u};

// Bytes past the end are dropped, so a field may start on the last byte, or beyond it, without
// growing the buffer. Only the low `width` bytes of v are used: 0x00008000 with width 2 is stored
// as 80 00 big-endian and 00 80 little-endian, and 0x00010000 as 00 00.
void putField(Bytes& b, size_t at, uint32_t v, int width, bool bigEndian) {
  for (int i = 0; i < width && at + static_cast<size_t>(i) < b.size(); ++i) {
    const int shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
    b[at + static_cast<size_t>(i)] = static_cast<unsigned char>((v >> shift) & 0xFF);
  }
}

}  // namespace

std::vector<Mutant> makeMutants(const Bytes& original, int count, uint32_t seed, size_t headerBytes) {
  std::mt19937 rng(seed);
  std::vector<Mutant> out;
  if (original.empty() || count <= 0) return out;
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
  auto position = [&]() {
    // Three draws in four stay inside the header. The result is below original.size(), which is
    // not zero here, so the cases below may index m.bytes[at] directly; a headerBytes of 0 gives
    // offset 0.
    const size_t span = (rng() % 4 != 0) ? std::min(headerBytes, original.size()) : original.size();
    return pick(span);
  };
  out.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    Mutant m;
    m.bytes = original;
    const size_t at = position();
    switch (rng() % 6) {
      case 0: {  // truncation
        const size_t keep = (k == 0) ? 0 : at;
        m.bytes.resize(keep);
        m.what = "cut to " + std::to_string(keep) + " bytes";
        break;
      }
      case 1: {
        const int bit = static_cast<int>(rng() % 8);
        m.bytes[at] ^= static_cast<unsigned char>(1u << bit);
        m.what = "bit " + std::to_string(bit) + " flipped at " + std::to_string(at);
        break;
      }
      case 2: {
        m.bytes[at] = static_cast<unsigned char>(rng() & 0xFF);
        m.what = "byte overwritten at " + std::to_string(at);
        break;
      }
      case 3:
      case 4: {
        const uint32_t v = kBoundaries[pick(std::size(kBoundaries))];
        const int width = (rng() % 2) ? 4 : 2;
        const bool big = rng() % 2;
        putField(m.bytes, at, v, width, big);
        m.what = std::to_string(width * 8) + "-bit field " + std::to_string(v) + (big ? " (big-endian)" : "") +
                 " at " + std::to_string(at);
        break;
      }
      default: {
        const size_t len = 1 + pick(64);
        for (size_t i = at; i < std::min(m.bytes.size(), at + len); ++i) m.bytes[i] = static_cast<unsigned char>(rng());
        m.what = std::to_string(len) + " garbage bytes at " + std::to_string(at);
        break;
      }
    }
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<Mutant> makeTextMutants(const std::string& original, int count, uint32_t seed) {
  static const char* const kNumbers[] = {"-1", "0", "2147483648", "-2147483649", "99999999999999999999", "1e308",
                                         "-1e308", "nan", "inf", "", "0x10", "1.5.5", "--3"};
  std::mt19937 rng(seed);
  std::vector<Mutant> out;
  if (original.empty() || count <= 0) return out;
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
  std::vector<size_t> lineStarts{0};
  // Stops one short of the end so that a final newline opens no empty line: "a\nb\n" gives the
  // starts 0 and 2.
  for (size_t i = 0; i + 1 < original.size(); ++i)
    if (original[i] == '\n') lineStarts.push_back(i + 1);
  auto lineEnd = [&](size_t start) {
    const size_t e = original.find('\n', start);
    return e == std::string::npos ? original.size() : e + 1;
  };
  out.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    std::string s = original;
    std::string what;
    const size_t line = pick(lineStarts.size());
    const size_t start = lineStarts[line];
    const size_t end = lineEnd(start);
    switch (rng() % 6) {
      case 0:
        s.erase(start, end - start);
        what = "line " + std::to_string(line + 1) + " dropped";
        break;
      case 1:
        s.insert(start, original.substr(start, end - start));
        what = "line " + std::to_string(line + 1) + " repeated";
        break;
      case 2: {  // a number in the line replaced
        size_t d = original.find_first_of("0123456789", start);
        // A line without digits gets its replacement at the start. Otherwise the run from the
        // first digit goes: in "x=12.5,3" that is 12.5, and a sign before that digit stays.
        if (d == std::string::npos || d >= end) d = start;
        size_t e = d;
        while (e < end && (std::isdigit(static_cast<unsigned char>(original[e])) || original[e] == '.' ||
                           original[e] == '-' || original[e] == 'e' || original[e] == '+'))
          ++e;
        const char* n = kNumbers[pick(std::size(kNumbers))];
        s.replace(d, e - d, n);
        what = "number on line " + std::to_string(line + 1) + " replaced with \"" + n + "\"";
        break;
      }
      case 3: {  // separators removed
        for (size_t i = start; i < end && i < s.size(); ++i)
          if (s[i] == '\t' || s[i] == ',' || s[i] == '=' || s[i] == ' ') s[i] = 'x';
        what = "separators removed on line " + std::to_string(line + 1);
        break;
      }
      case 4: {
        const size_t cut = start + pick(end - start + 1);
        s.resize(cut);
        what = "cut at byte " + std::to_string(cut);
        break;
      }
      default: {
        const size_t at = pick(s.size());
        s[at] = static_cast<char>(rng() & 0xFF);
        what = "byte overwritten at " + std::to_string(at);
        break;
      }
    }
    out.push_back({what, Bytes(s.begin(), s.end())});
  }
  return out;
}

// Takes one offset from each window of stride bytes. With 10 bytes and stride 4 the windows start
// at 0, 4 and 8, and the last gives an offset only if the draw is 0 or 1. With stride 1 nothing is
// drawn, so the seed has no effect.
SystematicMutants::SystematicMutants(std::vector<unsigned char> original, size_t stride, uint32_t seed)
    : m_original(std::move(original)) {
  if (stride == 0) stride = 1;
  std::mt19937 rng(seed);
  for (size_t start = 0; start < m_original.size(); start += stride) {
    const size_t at = start + (stride > 1 ? rng() % stride : 0);
    if (at < m_original.size()) m_offsets.push_back(at);
  }
}

SystematicMutants SystematicMutants::within(std::vector<unsigned char> original, size_t begin, size_t end) {
  SystematicMutants made(std::move(original), 1, 0);
  end = std::min(end, made.m_original.size());
  made.m_offsets.clear();
  for (size_t at = begin; at < end; ++at) made.m_offsets.push_back(at);
  return made;
}

Mutant SystematicMutants::operator[](size_t index) const {
  static const uint32_t k32[] = {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0u};
  // Eight consecutive indices share an offset: index 19 is offset number 2 with kind 3, which
  // writes k32[2], 0xFFFFFFFF. at() throws std::out_of_range for an index of size() or more.
  const size_t at = m_offsets.at(index / kKinds);
  const size_t kind = index % kKinds;
  Mutant m;
  m.bytes = m_original;
  if (kind == 0) {
    m.bytes.resize(at);
    m.what = "cut to " + std::to_string(at) + " bytes";
  } else if (kind <= 4) {
    putField(m.bytes, at, k32[kind - 1], 4, false);
    m.what = "32-bit field " + std::to_string(k32[kind - 1]) + " at " + std::to_string(at);
  } else if (kind == 5) {
    for (size_t i = at; i < std::min(m.bytes.size(), at + 4); ++i) m.bytes[i] = static_cast<unsigned char>(~m.bytes[i]);
    m.what = "32-bit field inverted at " + std::to_string(at);
  } else {
    const bool max = kind == 6;
    // Low word first, as the field is little-endian: INT64_MAX is FFFFFFFF then 7FFFFFFF,
    // INT64_MIN is 0 then 80000000.
    putField(m.bytes, at, max ? 0xFFFFFFFFu : 0u, 4, false);
    putField(m.bytes, at + 4, max ? 0x7FFFFFFFu : 0x80000000u, 4, false);
    m.what = std::string("64-bit field ") + (max ? "INT64_MAX" : "INT64_MIN") + " at " + std::to_string(at);
  }
  return m;
}

void writeMutantFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  ::unlink(path.c_str());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Constant-initialised, so an operator new that runs before main() finds them ready. g_watches
// counts the live LargestAllocation objects; a g_throwSize of 0 means that no request is to throw.
std::atomic<int> g_watches{0};
std::atomic<size_t> g_largest{0};
std::atomic<size_t> g_total{0};
std::atomic<size_t> g_throwSize{0};
std::atomic<bool> g_thrown{false};

// Whether this request is the one a ThrowingAllocation waits for (it then waits no more).
bool throwsNow(size_t n) {
  size_t wanted = g_throwSize.load(std::memory_order_relaxed);
  // The exchange disarms the size in the same step, so of several threads asking for it at once
  // just one gets the exception.
  if (wanted == 0 || n != wanted || !g_throwSize.compare_exchange_strong(wanted, 0)) return false;
  g_thrown = true;
  return true;
}

void noteAllocation(size_t n) {
  if (g_watches.load(std::memory_order_relaxed) == 0) return;
  g_total.fetch_add(n, std::memory_order_relaxed);
  size_t seen = g_largest.load(std::memory_order_relaxed);
  while (n > seen && !g_largest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
  }
}

using NewFunction = void* (*)(std::size_t);

// The operator new that this program would use without the replacements below: the standard
// library's, or the sanitizer's, which keeps its own bookkeeping of new and delete.
NewFunction nextNew(const char* symbol) {
  // RTLD_NEXT looks past this object in the search order; a plain lookup could find the
  // replacement itself, which would then call itself without end.
  auto* f = reinterpret_cast<NewFunction>(dlsym(RTLD_NEXT, symbol));
  if (!f) std::abort();
  return f;
}

}  // namespace

LargestAllocation::LargestAllocation() {
  g_largest.store(0, std::memory_order_relaxed);
  g_total.store(0, std::memory_order_relaxed);
  g_watches.fetch_add(1, std::memory_order_relaxed);
}
LargestAllocation::~LargestAllocation() { g_watches.fetch_sub(1, std::memory_order_relaxed); }
size_t LargestAllocation::bytes() const { return g_largest.load(std::memory_order_relaxed); }
size_t LargestAllocation::total() const { return g_total.load(std::memory_order_relaxed); }
void LargestAllocation::reset() {
  g_largest.store(0, std::memory_order_relaxed);
  g_total.store(0, std::memory_order_relaxed);
}

// The flag is cleared before the size is set; the other way round, a throw on another thread in
// between would be forgotten.
ThrowingAllocation::ThrowingAllocation(size_t bytes) {
  g_thrown = false;
  g_throwSize = bytes;
}
// Disarms a size that was never asked for, which would otherwise throw in later code.
ThrowingAllocation::~ThrowingAllocation() { g_throwSize = 0; }
bool ThrowingAllocation::happened() const { return g_thrown; }

}  // namespace testsupport

// Sizes are noted before the block is asked for, so that a huge request shows also when it fails.
void* operator new(std::size_t n) {
  // _Znwm is the mangled name of operator new(unsigned long), looked up on the first call only.
  // operator delete is not replaced here, so the blocks have to come from the allocator it belongs
  // to.
  static const testsupport::NewFunction next = testsupport::nextNew("_Znwm");
  testsupport::noteAllocation(n);
  if (testsupport::throwsNow(n)) throw std::bad_alloc();
  return next(n);
}

void* operator new[](std::size_t n) {
  static const testsupport::NewFunction next = testsupport::nextNew("_Znam");
  testsupport::noteAllocation(n);
  if (testsupport::throwsNow(n)) throw std::bad_alloc();
  return next(n);
}
