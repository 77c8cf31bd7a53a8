#include "pdi/PdiLink.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
std::vector<uint8_t> floats(std::initializer_list<float> v) {
  std::vector<uint8_t> out(v.size() * 4);
  std::memcpy(out.data(), std::data(v), out.size());
  return out;
}
}  // namespace

// Liberty items map onto the Fastrak's: 2->2, 4->4, 6->5/6/7, 7->11, 10->16; frame count and
// time stamp have no Fastrak item.
TEST(PdiFrames, FastrakItemMapping) {
  const struct {
    int liberty;
    std::vector<int> fastrak;
  } cases[] = {{1, {1}}, {2, {2}}, {4, {4}}, {6, {5, 6, 7}}, {7, {11}}, {10, {16}}, {8, {}}, {9, {}}};
  for (const auto& c : cases) EXPECT_EQ(pdi::fastrakItemsFor(c.liberty), c.fastrak) << c.liberty;
  CPDImdat list;
  list.Empty();
  for (int i : {9, 2, 6, 7, 1}) list.Append(i);
  EXPECT_EQ(pdi::fastrakListFor(list), (std::vector<int>{2, 5, 6, 7, 11, 1}));
}

// A hand-built Fastrak record (header, position, the three direction-cosine rows, quaternion,
// line end) becomes the Liberty frame byte for byte; a cut record waits, a damaged one stops.
TEST(PdiFrames, FastrakRecordBecomesLibertyFrame) {
  std::vector<uint8_t> rec = {'0', '2', ' '};
  for (auto part : {floats({1.5f, -2.0f, 3.25f}), floats({1, 0, 0}), floats({0, 1, 0}), floats({0, 0, 1}),
                    floats({0.5f, 0.5f, 0.5f, 0.5f})})
    rec.insert(rec.end(), part.begin(), part.end());
  rec.push_back('\r');
  rec.push_back('\n');
  CPDImdat list;
  list.Empty();
  for (int i : {9, 2, 6, 7, 1}) list.Append(i);
  const std::vector<int> fl = pdi::fastrakListFor(list);

  std::vector<uint8_t> expect = {'L', 'Y', 2, 'P', 0, 0, 70, 0, 0, 0, 0, 0};
  for (auto part : {floats({1.5f, -2.0f, 3.25f}), floats({1, 0, 0, 0, 1, 0, 0, 0, 1}), floats({0.5f, 0.5f, 0.5f, 0.5f})})
    expect.insert(expect.end(), part.begin(), part.end());
  expect.push_back('\r');
  expect.push_back('\n');
  ASSERT_EQ(int(expect.size()), list.frameSize());

  std::vector<uint8_t> out;
  bool damaged = true;
  EXPECT_EQ(pdi::fastrakToLiberty(rec.data(), rec.size(), fl, list, out, damaged), rec.size());
  EXPECT_FALSE(damaged);
  EXPECT_EQ(out, expect);

  for (size_t cut = 0; cut < rec.size(); ++cut) {
    out.clear();
    EXPECT_EQ(pdi::fastrakToLiberty(rec.data(), cut, fl, list, out, damaged), 0u);
    EXPECT_FALSE(damaged);
    EXPECT_TRUE(out.empty());
  }
  std::vector<uint8_t> bad = rec;
  bad[0] = 'x';
  out.clear();
  EXPECT_EQ(pdi::fastrakToLiberty(bad.data(), bad.size(), fl, list, out, damaged), 0u);
  EXPECT_TRUE(damaged);
}

// The default list is 34 bytes a station frame; the reader's list 42.
TEST(PdiFrames, DataListSizes) {
  CPDImdat def;
  EXPECT_EQ(def.NumItems(), 3);
  EXPECT_EQ(def.frameSize(), 34);
  CPDImdat reader;
  reader.Empty();
  for (int i : {9, 8, 2, 4, 1}) EXPECT_TRUE(reader.Append(i));
  EXPECT_EQ(reader.frameSize(), 42);
  EXPECT_FALSE(reader.Append(15));
  EXPECT_FALSE(reader.Append(-1));
}
