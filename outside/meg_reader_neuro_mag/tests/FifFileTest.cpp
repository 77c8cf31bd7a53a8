// The FIF tag structure: buffers of every stored type, data skips, and files refused for what
// they hold, built small with the test writer.
#include "outside/meg_reader_neuro_mag/FifFile.h"
#include "outside/meg_reader_neuro_mag/tests/FifWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using fiftest::Writer;

// Two channels at 100 Hz: an EEG channel with factor 2 (range 4, cal 0.5) and a stimulus channel.
void info(Writer& w) {
  w.start(101);
  w.intTag(200, 2);
  w.sfreq(100.0f);
  w.channel(1, 2, 4.0f, 0.5f, 107, "EEG 001");
  w.channel(2, 3, 1.0f, 1.0f, 0, "STI 014");
  w.end(101);
}

// The file around the raw data block that `raw` writes.
std::vector<unsigned char> recording(const std::function<void(Writer&)>& raw) {
  Writer w;
  w.fileId();
  w.start(100);
  info(w);
  w.start(102);
  raw(w);
  w.end(102);
  w.end(100);
  return w.b;
}

// The byte positions of the tags of a file whose tags follow each other.
std::vector<size_t> tagsOf(const std::vector<unsigned char>& b) {
  std::vector<size_t> at;
  for (size_t p = 0; p + 16 <= b.size();) {
    at.push_back(p);
    p += 16 + ((size_t{b[p + 8]} << 24) | (size_t{b[p + 9]} << 16) | (size_t{b[p + 10]} << 8) | b[p + 11]);
  }
  return at;
}

void setNext(std::vector<unsigned char>& b, size_t tag, int32_t next) {
  for (int k = 0; k < 4; ++k) b[tag + 12 + k] = static_cast<unsigned char>(static_cast<uint32_t>(next) >> (24 - 8 * k));
}

// The tags [from, to) of a file of sequential tags moved behind the others (to before the last
// tag): the tag before them points forward to them, the last of them back to the tag that
// followed them, and the last tag of the file ends the list.
std::vector<unsigned char> moveToEnd(const std::vector<unsigned char>& b, size_t from, size_t to) {
  std::vector<size_t> at = tagsOf(b);
  const size_t last = at.back();
  at.push_back(b.size());
  const size_t span = at[to] - at[from];
  std::vector<unsigned char> out(b.begin(), b.begin() + static_cast<long>(at[from]));
  out.insert(out.end(), b.begin() + static_cast<long>(at[to]), b.end());
  const size_t moved = out.size();
  out.insert(out.end(), b.begin() + static_cast<long>(at[from]), b.begin() + static_cast<long>(at[to]));
  setNext(out, at[from - 1], static_cast<int32_t>(moved));
  setNext(out, moved + (at[to - 1] - at[from]), static_cast<int32_t>(at[from]));
  setNext(out, last - span, -1);
  return out;
}

struct Read {
  bool ok = false;
  std::string why;
  fif::Recording rec;
  std::vector<double> eeg, stim;
};

Read readAll(const std::vector<unsigned char>& bytes) {
  Read r;
  fif::MemorySource source(bytes);
  r.ok = fif::parse(source, r.rec, r.why);
  if (!r.ok) return r;
  r.eeg.resize(static_cast<size_t>(r.rec.samples));
  r.stim.resize(static_cast<size_t>(r.rec.samples));
  r.ok = fif::readSamples(source, r.rec, {r.eeg.data(), r.stim.data()}, r.why);
  return r;
}

TEST(FifFile, ReadsEveryStoredTypeWithCalibrationAndSkips) {
  const std::vector<unsigned char> bytes = recording([](Writer& w) {
    w.intTag(208, 1000);
    w.intTag(301, 1);  // one buffer's length before the first buffer: moves the first sample
    w.buffer(4, {1.5, 0, -2.25, 5});
    w.buffer(2, {-3, 0, 7, 5, 32767, 0});
    w.intTag(301, 2);  // two buffers of the next one's length: zeros
    w.buffer(3, {100000, 1, -100000, 0});
    w.intTag(303, 3);  // three samples: zeros
    w.buffer(5, {0.125, 9});
    w.buffer(16, {-32768, 2});
  });
  const Read r = readAll(bytes);
  ASSERT_TRUE(r.ok) << r.why;
  EXPECT_EQ(r.rec.sfreq, 100.0);
  EXPECT_EQ(r.rec.firstSample, 1002);
  ASSERT_EQ(r.rec.channels.size(), 2u);
  EXPECT_EQ(r.rec.channels[0].name, "EEG 001");
  EXPECT_EQ(r.rec.channels[0].kind, 2);
  EXPECT_EQ(r.rec.channels[0].unit, 107);
  EXPECT_EQ(r.rec.channels[1].name, "STI 014");
  const std::vector<double> eeg = {3, -4.5, -6, 14, 65534, 0, 0, 0, 0, 200000, -200000, 0, 0, 0, 0.25, -65536};
  const std::vector<double> stim = {0, 5, 0, 5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 9, 2};
  ASSERT_EQ(r.rec.samples, 16);
  EXPECT_EQ(eeg, r.eeg);
  EXPECT_EQ(stim, r.stim);
}

// Tags linked out of file order (the buffers behind the tags that end the file, reached by a
// forward link and left by a link back) read as the plain file does.
TEST(FifFile, ReadsTagsLinkedBackIntoTheFile) {
  const std::vector<unsigned char> plain = recording([](Writer& w) {
    w.intTag(208, 7);
    w.buffer(4, {1.5, 0, -2.25, 5});
    w.intTag(303, 2);
    w.buffer(3, {100000, 1});
  });
  const Read want = readAll(plain);
  ASSERT_TRUE(want.ok) << want.why;
  const size_t tags = tagsOf(plain).size();
  // Tags: identifier, measurement start, info block (6), raw start, first sample, buffer, skip,
  // buffer, raw end, measurement end.
  ASSERT_EQ(tags, 15u);
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  const Case cases[] = {
      {"the raw block's tags at the end", moveToEnd(plain, 10, 14)},
      {"the measurement info at the end", moveToEnd(plain, 2, 8)},
      {"the first buffer alone at the end", moveToEnd(plain, 10, 11)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.bytes, plain);
    const Read r = readAll(c.bytes);
    ASSERT_TRUE(r.ok) << r.why;
    EXPECT_EQ(r.rec.firstSample, want.rec.firstSample);
    EXPECT_EQ(r.rec.samples, want.rec.samples);
    EXPECT_EQ(r.eeg, want.eeg);
    EXPECT_EQ(r.stim, want.stim);
  }
}

TEST(FifFile, RefusesFilesItCannotLayOut) {
  struct Case {
    const char* what;
    std::function<std::vector<unsigned char>()> make;
  };
  const Case cases[] = {
      {"no file identifier",
       [] {
         std::vector<unsigned char> b = recording([](Writer& w) { w.buffer(4, {1, 2}); });
         b[3] = 99;
         return b;
       }},
      {"a type without a reader", [] { return recording([](Writer& w) { w.buffer(6, {1, 2}); }); }},
      {"a buffer of part of a frame", [] { return recording([](Writer& w) { w.buffer(4, {1, 2, 3}); }); }},
      {"an empty buffer", [] { return recording([](Writer& w) { w.buffer(4, {}); }); }},
      {"no buffers", [] { return recording([](Writer&) {}); }},
      {"a negative skip",
       [] {
         return recording([](Writer& w) {
           w.buffer(4, {1, 2});
           w.intTag(303, -5);
           w.buffer(4, {1, 2});
         });
       }},
      {"a skip of billions of zeros",
       [] {
         return recording([](Writer& w) {
           w.buffer(4, {1, 2});
           w.intTag(301, 0x7FFFFFFF);
           w.buffer(4, {1, 2});
         });
       }},
      {"blocks that do not nest",
       [] {
         Writer w;
         w.fileId();
         w.start(100);
         info(w);
         w.start(102);
         w.buffer(4, {1, 2});
         w.end(100);
         w.end(102);
         return w.b;
       }},
      {"a file that ends inside a block",
       [] {
         std::vector<unsigned char> b = recording([](Writer& w) { w.buffer(4, {1, 2}); });
         b.resize(b.size() - 40);
         return b;
       }},
      {"a tag that points at itself",
       [] {
         Writer w;
         w.fileId();
         w.header(108, 0, 0, 36);  // a no-op tag at byte 36
         return w.b;
       }},
      {"a tag that points back to an earlier tag",
       [] {
         std::vector<unsigned char> b = recording([](Writer& w) { w.buffer(4, {1, 2}); });
         setNext(b, tagsOf(b).back(), static_cast<int32_t>(tagsOf(b)[3]));
         return b;
       }},
      {"a tag that points into the data of a tag read",
       [] {
         Writer w;
         w.fileId();
         w.header(108, 0, 0, 20);  // into the identifier's data, which reads as a tag to byte 36
         return w.b;
       }},
      {"more channel records than the count",
       [] {
         Writer w;
         w.fileId();
         w.start(100);
         w.start(101);
         w.intTag(200, 1);
         w.sfreq(100.0f);
         w.channel(1, 2, 1.0f, 1.0f, 107, "A");
         w.channel(2, 2, 1.0f, 1.0f, 107, "B");
         w.end(101);
         w.start(102);
         w.buffer(4, {1, 2});
         w.end(102);
         w.end(100);
         return w.b;
       }},
      {"no sampling rate",
       [] {
         Writer w;
         w.fileId();
         w.start(100);
         w.start(101);
         w.intTag(200, 1);
         w.channel(1, 2, 1.0f, 1.0f, 107, "A");
         w.end(101);
         w.start(102);
         w.buffer(4, {1});
         w.end(102);
         w.end(100);
         return w.b;
       }},
      {"a channel count of zero",
       [] {
         Writer w;
         w.fileId();
         w.start(100);
         w.start(101);
         w.intTag(200, 0);
         w.end(101);
         w.end(100);
         return w.b;
       }},
      {"a calibration that is not a number",
       [] {
         Writer w;
         w.fileId();
         w.start(100);
         w.start(101);
         w.intTag(200, 1);
         w.sfreq(100.0f);
         w.channel(1, 2, 1.0f, std::numeric_limits<float>::infinity(), 107, "A");
         w.end(101);
         w.end(100);
         return w.b;
       }},
      {"a tag larger than the file",
       [] {
         Writer w;
         w.fileId();
         w.header(300, 4, 0x7FFFFFF0);
         return w.b;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read r = readAll(c.make());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.why.empty());
  }
}

}  // namespace
