/*
 * Checks the built-in cap and net tables as data, then the step that turns a row into an
 * electrode. The tables are compared with written-out counts, rows and names, then with one
 * another and with the geometry of their frames. Lookups between tables go by name, because the
 * same site can stand in different rows. The last two tests pass rows through capRowToElectrode
 * and read the electrode back. Layouts that take the leading rows of a table rely on the row order
 * pinned here.
 */
#include "core/tables/EegCapTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// A table with its length, so that one loop can run over arrays of different sizes. The name
// serves failure messages only.
struct Table {
  const char* name;
  const ELCTD_POS_NAME_PXYZ* rows;
  int count;
};

// The counts come from the arrays, not from the g_...Count constants. The order matters: RowCounts
// pairs these entries by index with its list of expected counts.
const Table kTables[] = {
    {"g_eegCap10", g_eegCap10, static_cast<int>(std::size(g_eegCap10))},
    {"g_eegCap18", g_eegCap18, static_cast<int>(std::size(g_eegCap18))},
    {"g_eegCap18Board", g_eegCap18Board, static_cast<int>(std::size(g_eegCap18Board))},
    {"g_eegCap21", g_eegCap21, static_cast<int>(std::size(g_eegCap21))},
    {"g_eegCap21Rows", g_eegCap21Rows, static_cast<int>(std::size(g_eegCap21Rows))},
    {"g_eegCap25", g_eegCap25, static_cast<int>(std::size(g_eegCap25))},
    {"g_eegCap32", g_eegCap32, static_cast<int>(std::size(g_eegCap32))},
    {"g_eegCap33", g_eegCap33, static_cast<int>(std::size(g_eegCap33))},
    {"g_eegCap47", g_eegCap47, static_cast<int>(std::size(g_eegCap47))},
    {"g_eegNet64", g_eegNet64, static_cast<int>(std::size(g_eegNet64))},
    {"g_eegNet256", g_eegNet256, static_cast<int>(std::size(g_eegNet256))},
};

// Linear search by exact name, case included: "FP1" of the head-frame tables does not find "Fp1"
// of the sphere tables. The first match wins, and the result points into the table itself. Null
// when no row has the name.
const ELCTD_POS_NAME_PXYZ* findRow(const ELCTD_POS_NAME_PXYZ* rows, int count, const char* name) {
  for (int i = 0; i < count; ++i)
    if (rows[i].name == name) return &rows[i];
  return nullptr;
}

std::vector<std::string> namesOf(const ELCTD_POS_NAME_PXYZ* rows, int count) {
  std::vector<std::string> names;
  // The temporary narrow string lives until the end of this statement, long enough for push_back
  // to build its own std::string from it.
  for (int i = 0; i < count; ++i) names.push_back(CStringA(rows[i].name).GetString());
  return names;
}

}  // namespace

TEST(EegCapTables, RowCounts) {
  // In the order of kTables. The net counts include more than the numbered electrodes: 67 is 3
  // fiducials + 64, and 260 is 3 fiducials + 256 + Cz.
  const int expected[] = {10, 18, 18, 21, 21, 25, 32, 33, 47, 67, 260};
  // The loop below uses one index for both arrays, so a table added to only one of them has to
  // stop the test here.
  ASSERT_EQ(std::size(kTables), std::size(expected));
  for (size_t i = 0; i < std::size(kTables); ++i) EXPECT_EQ(kTables[i].count, expected[i]) << kTables[i].name;
  EXPECT_EQ(g_eegCap10Count, 10);
  EXPECT_EQ(g_eegCap21RowsCount, 21);
  EXPECT_EQ(g_eegNet64Count, 67);
  EXPECT_EQ(g_eegNet256Count, 260);
}

// First, one middle and the last row of every table, with the values written out as listed.
TEST(EegCapTables, SpotRows) {
  // One expected row: where it stands, then the fields it has to hold.
  struct Spot {
    const ELCTD_POS_NAME_PXYZ* rows;
    int row;
    const char* name;
    double x, y, z;
    int electrodeType, channelType;
  };
  // Several rows differ in a single coordinate. T3 has x 85.19843 and z -22.21771 in g_eegCap18,
  // the same x but z -2.21771 in g_eegCap18Board, and x 80.19843 with that z in g_eegCap21. A
  // value carried over from the wrong table therefore fails.
  const Spot spots[] = {
      {g_eegCap10, 0, "FP1", 30, 70.84885, -104.70795, 2, 302},
      {g_eegCap10, 4, "P3", 58.04962, 90.87418, 70.72357, 2, 302},
      {g_eegCap10, 9, "A2", -90.92224, 0.8736, -33.5347, 1, 301},
      {g_eegCap18, 0, "FP1", 30, 70.84885, -104.70795, 2, 302},
      {g_eegCap18, 6, "T3", 85.19843, 44.54773, -22.21771, 2, 302},
      {g_eegCap18, 9, "T6", -80.14825, 44.76944, 22.4704, 2, 302},
      {g_eegCap18, 17, "A2", -90.92224, 0.8736, -33.5347, 1, 301},
      {g_eegCap18Board, 0, "FP1", 30, 70.84885, -104.70795, 2, 302},
      {g_eegCap18Board, 6, "T3", 85.19843, 44.54773, -2.21771, 2, 302},
      {g_eegCap18Board, 7, "T4", -83.14825, 44.76944, -2.4704, 2, 302},
      {g_eegCap18Board, 8, "T5", 86.19843, 44.54773, -2.21771, 2, 302},
      {g_eegCap18Board, 9, "T6", -84.14825, 44.76944, -2.4704, 2, 302},
      {g_eegCap18Board, 17, "A2", -90.92224, 0.8736, -33.5347, 1, 301},
      {g_eegCap21, 0, "FP1", 30, 70.84885, -104.70795, 2, 302},
      {g_eegCap21, 6, "T3", 80.19843, 44.54773, -2.21771, 2, 302},
      {g_eegCap21, 10, "C3", 73.39218, 117.82791, 7.74994, 2, 302},
      {g_eegCap21, 17, "CZ", 7.43439, 151.83792, 14.09561, 2, 302},
      {g_eegCap21, 19, "A1", 90.92224, 0.8736, -33.5347, 1, 301},
      {g_eegCap21, 20, "A2", -90.92224, 0.8736, -33.5347, 1, 301},
      {g_eegCap21Rows, 0, "FP1", 30, 70.84885, -104.70795, 2, 302},
      {g_eegCap21Rows, 10, "T3", 85.19843, 44.54773, -2.21771, 2, 302},
      {g_eegCap21Rows, 11, "T4", -83.14825, 44.76944, -2.4704, 2, 302},
      {g_eegCap21Rows, 20, "A2", -90.92224, 0.8736, -33.5347, 1, 301},
      {g_eegCap25, 0, "Fp1", 95, 30.9, -3.49, 2, 302},
      {g_eegCap25, 12, "Cz", 3.75e-31, -6.12e-15, 100, 2, 302},
      {g_eegCap25, 24, "O2", -95, -30.9, -3.49, 2, 302},
      {g_eegCap32, 0, "FP1", 30, 70.84885, -104.70795, 2, 302},
      {g_eegCap32, 16, "T8", -84.14825, 44.76944, -2.4704, 2, 302},
      {g_eegCap32, 28, "OZ", 0.81717, 36.34674, 96.58279, 2, 302},
      {g_eegCap32, 31, "A2", -90.92224, 0.8736, -33.5347, 1, 301},
      {g_eegCap33, 0, "Fp1", 95, 30.9, -3.49, 2, 302},
      {g_eegCap33, 13, "T9", 5.55e-15, 90.6, -42.3, 2, 302},
      {g_eegCap33, 16, "Cz", 3.75e-31, -6.12e-15, 100, 2, 302},
      {g_eegCap33, 27, "Pz", -71.9, -8.81e-15, 69.5, 2, 302},
      {g_eegCap33, 32, "O2", -95, -30.9, -3.49, 2, 302},
      {g_eegCap47, 0, "Fpz", 99.3, 0, -11.4, 2, 302},
      {g_eegCap47, 3, "Pz", -75.9, -9.29e-15, 65.2, 2, 302},
      {g_eegCap47, 24, "T7", -0.0173, 99.4, -11.3, 2, 302},
      {g_eegCap47, 27, "T8", -0.0173, -99.4, -11.3, 2, 302},
      {g_eegCap47, 46, "Nz", 87.4, 0, -48.5, 2, 302},
      {g_eegNet64, 0, "FidNz", 0, 10.3855, -1.81526, 2, 302},
      {g_eegNet64, 2, "FidT10", 7.00399, 0.368267, -3.69381, 2, 302},
      {g_eegNet64, 3, "E1", 4.82147, 8.46376, -0.0639843, 2, 302},
      {g_eegNet64, 66, "E64", -3.82315, 7.90175, -7.06073, 2, 302},
      {g_eegNet256, 0, "FidNz", 0, 10.7078, -2.23364, 2, 302},
      {g_eegNet256, 2, "FidT10", 6.93522, 0.197599, -3.70686, 2, 302},
      {g_eegNet256, 3, "E1", 5.7579, 6.62432, -1.53854, 2, 302},
      {g_eegNet256, 258, "E256", -5.08583, 0.121009, -11.0429, 2, 302},
      {g_eegNet256, 259, "Cz", 0, 0, 8.95379, 2, 302},
  };
  for (const Spot& s : spots) {
    const ELCTD_POS_NAME_PXYZ& r = s.rows[s.row];
    SCOPED_TRACE(std::string(s.name) + " row " + std::to_string(s.row));
    EXPECT_EQ(r.name, s.name);
    // Exact comparison, without tolerance: even the tiny coordinates of Cz, such as 3.75e-31, have
    // to stay as listed and may not be rounded to 0.
    EXPECT_EQ(r.x, s.x);
    EXPECT_EQ(r.y, s.y);
    EXPECT_EQ(r.z, s.z);
    EXPECT_EQ(r.electrodeType, s.electrodeType);
    EXPECT_EQ(r.channelType, s.channelType);
  }
}

// The names in order, case included, of the tables whose names are listed in full.
TEST(EegCapTables, NamesInOrder) {
  using V = std::vector<std::string>;
  // The parentheses around V{...} are needed: without them the preprocessor would take the commas
  // between the braces as separators of macro arguments.
  EXPECT_EQ(namesOf(g_eegCap10, g_eegCap10Count), (V{"FP1", "FP2", "C3", "C4", "P3", "P4", "O1", "O2", "A1", "A2"}));
  // Shared by two tables, which agree in names and order and differ only in positions.
  const V cap18{"FP1", "FP2", "F3", "F4", "F7", "F8", "T3", "T4", "T5",
                "T6",  "C3",  "C4", "P3", "P4", "O1", "O2", "A1", "A2"};
  EXPECT_EQ(namesOf(g_eegCap18, g_eegCap18Count), cap18);
  EXPECT_EQ(namesOf(g_eegCap18Board, g_eegCap18BoardCount), cap18);
  EXPECT_EQ(namesOf(g_eegCap21, g_eegCap21Count),
            (V{"FP1", "FP2", "F3", "F4", "F7", "F8", "T3", "T4", "T5", "T6", "C3",
               "C4",  "P3",  "P4", "O1", "O2", "FZ", "CZ", "PZ", "A1", "A2"}));
  EXPECT_EQ(namesOf(g_eegCap21Rows, g_eegCap21RowsCount),
            (V{"FP1", "FP2", "F7", "F3", "FZ", "F4", "F8", "C3", "CZ", "C4", "T3",
               "T4",  "T5",  "T6", "P3", "PZ", "P4", "O1", "O2", "A1", "A2"}));
  EXPECT_EQ(namesOf(g_eegCap25, g_eegCap25Count),
            (V{"Fp1", "Fp2", "F9", "F7", "F3", "Fz", "F4", "F8", "F10", "T9", "T7", "C3", "Cz",
               "C4",  "T8",  "T10", "P9", "P7", "P3", "Pz", "P4", "P8", "P10", "O1", "O2"}));
  EXPECT_EQ(namesOf(g_eegCap32, g_eegCap32Count),
            (V{"FP1", "FP2", "F7", "F3", "FZ", "F4", "F8", "FT7", "FC3", "FCZ", "FC4",
               "FT8", "T7",  "C3", "CZ", "C4", "T8", "TP7", "CP3", "CPZ", "CP4", "TP8",
               "P7",  "P3",  "PZ", "P4", "P8", "O1", "OZ",  "O2",  "A1",  "A2"}));
  EXPECT_EQ(namesOf(g_eegCap33, g_eegCap33Count),
            (V{"Fp1", "Fp2", "F9",  "F7",  "F3",  "Fz",  "F4", "F8", "F10", "FC5", "FC1",
               "FC2", "FC6", "T9",  "T7",  "C3",  "Cz",  "C4", "T8", "T10", "CP5", "CP1",
               "CP2", "CP6", "P9",  "P7",  "P3",  "Pz",  "P4", "P8", "P10", "O1",  "O2"}));
  EXPECT_EQ(namesOf(g_eegCap47, g_eegCap47Count),
            (V{"Fpz", "Fz",  "Cz",  "Pz",  "Oz",  "Iz",  "Fp1", "Fp2",  "AF9", "AF5", "AF1", "AF2",
               "AF6", "AF10", "F7", "F3",  "F4",  "F8",  "FT9", "FC5",  "FC1", "FC2", "FC6", "FT10",
               "T7",  "C3",  "C4",  "T8",  "TP9", "CP5", "CP1", "CP2",  "CP6", "TP10", "P7", "P3",
               "P4",  "P8",  "PO9", "PO5", "PO1", "PO2", "PO6", "PO10", "O1",  "O2",  "Nz"}));
  // The three fiducials come first, so electrode En stands in row n + 2: E1 in row 3 and E64 in
  // row 66.
  V net64{"FidNz", "FidT9", "FidT10"};
  for (int i = 1; i <= 64; ++i) net64.push_back("E" + std::to_string(i));
  EXPECT_EQ(namesOf(g_eegNet64, g_eegNet64Count), net64);
  V net256{"FidNz", "FidT9", "FidT10"};
  for (int i = 1; i <= 256; ++i) net256.push_back("E" + std::to_string(i));
  // Cz follows E256 and so takes the last row, 259.
  net256.push_back("Cz");
  EXPECT_EQ(namesOf(g_eegNet256, g_eegNet256Count), net256);
}

// The derived head-frame tables repeat g_eegCap21 by name except for the listed temporal
// sites, and g_eegCap25 repeats g_eegCap33 by name.
TEST(EegCapTables, DerivedTablesRepeatTheirSource) {
  // A table, the table it repeats, and the names of the sites where the two have to disagree.
  struct Derived {
    const char* name;
    const ELCTD_POS_NAME_PXYZ* rows;
    int count;
    const ELCTD_POS_NAME_PXYZ* source;
    int sourceCount;
    std::vector<std::string> differing;
  };
  // The check runs from the derived table to its source, so the source may have more rows:
  // g_eegCap10 uses 10 of the 21 in g_eegCap21. T4 is listed for g_eegCap18 only; the board and
  // row-by-row tables share the T4 of g_eegCap21.
  const Derived derived[] = {
      {"g_eegCap10", g_eegCap10, g_eegCap10Count, g_eegCap21, g_eegCap21Count, {}},
      {"g_eegCap18", g_eegCap18, g_eegCap18Count, g_eegCap21, g_eegCap21Count, {"T3", "T4", "T5", "T6"}},
      {"g_eegCap18Board", g_eegCap18Board, g_eegCap18BoardCount, g_eegCap21, g_eegCap21Count, {"T3", "T5", "T6"}},
      {"g_eegCap21Rows", g_eegCap21Rows, g_eegCap21RowsCount, g_eegCap21, g_eegCap21Count, {"T3", "T5", "T6"}},
      {"g_eegCap25", g_eegCap25, g_eegCap25Count, g_eegCap33, g_eegCap33Count, {}},
  };
  for (const Derived& d : derived) {
    for (int i = 0; i < d.count; ++i) {
      const ELCTD_POS_NAME_PXYZ& r = d.rows[i];
      const std::string name = CStringA(r.name).GetString();
      SCOPED_TRACE(std::string(d.name) + " " + name);
      // By name, not by index: T3 is row 6 of g_eegCap21 but row 10 of g_eegCap21Rows.
      const ELCTD_POS_NAME_PXYZ* src = findRow(d.source, d.sourceCount, name.c_str());
      // Ends the test on a name the source lacks, before src is dereferenced.
      ASSERT_NE(src, nullptr);
      EXPECT_EQ(r.electrodeType, src->electrodeType);
      EXPECT_EQ(r.channelType, src->channelType);
      // One differing coordinate is enough to count as another position.
      const bool differs = r.x != src->x || r.y != src->y || r.z != src->z;
      const bool listed = std::find(d.differing.begin(), d.differing.end(), name) != d.differing.end();
      // Works both ways: an unlisted site that moves fails, and so does a listed site that has
      // come to agree with its source.
      EXPECT_EQ(differs, listed);
    }
  }
  // The board variant takes its T3, T5, T6 from g_eegCap21Rows.
  for (const char* name : {"T3", "T5", "T6"}) {
    const ELCTD_POS_NAME_PXYZ* b = findRow(g_eegCap18Board, g_eegCap18BoardCount, name);
    const ELCTD_POS_NAME_PXYZ* r = findRow(g_eegCap21Rows, g_eegCap21RowsCount, name);
    EXPECT_TRUE(b->x == r->x && b->y == r->y && b->z == r->z) << name;
  }
  // T3 sits at three different places.
  const ELCTD_POS_NAME_PXYZ* t3[] = {findRow(g_eegCap18, g_eegCap18Count, "T3"),
                                     findRow(g_eegCap21, g_eegCap21Count, "T3"),
                                     findRow(g_eegCap21Rows, g_eegCap21RowsCount, "T3")};
  // The modulo closes the circle, so the pairs are 0-1, 1-2 and 2-0, which compares each of the
  // three places with both others.
  for (int i = 0; i < 3; ++i) {
    const ELCTD_POS_NAME_PXYZ* a = t3[i];
    const ELCTD_POS_NAME_PXYZ* b = t3[(i + 1) % 3];
    EXPECT_FALSE(a->x == b->x && a->y == b->y && a->z == b->z) << i;
  }
}

// The shift is along z, which in the head frame points to the back of the head, not up to the
// vertex. For P3 the z of 70.72357 in g_eegCap21 becomes 80.72357 here, while x and y stay the
// same.
TEST(EegCapTables, Cap32ParietalRowIsRaised) {
  const struct {
    const char* name;
    double dz;
  } raised[] = {{"P3", 10}, {"PZ", 2}, {"P4", 10}};
  for (const auto& r : raised) {
    const ELCTD_POS_NAME_PXYZ* a = findRow(g_eegCap32, g_eegCap32Count, r.name);
    const ELCTD_POS_NAME_PXYZ* b = findRow(g_eegCap21, g_eegCap21Count, r.name);
    ASSERT_TRUE(a && b) << r.name;
    EXPECT_EQ(a->x, b->x);
    EXPECT_EQ(a->y, b->y);
    // The difference of two rounded decimals need not be exactly 10 or 2 in a double, hence the
    // small tolerance.
    EXPECT_NEAR(a->z - b->z, r.dz, 1e-9) << r.name;
  }
}

// Left sites with odd numbers and their right partners: equal x and z, opposite y.
TEST(EegCapTables, SphereTablesAreMirrorSymmetric) {
  // Counts the pairs compared, so that a loop that skipped its rows by mistake could not pass
  // unnoticed.
  int pairs33 = 0;
  for (int i = 0; i < g_eegCap33Count; ++i) {
    const std::string name = CStringA(g_eegCap33[i].name).GetString();
    const char last = name.back();
    // Leaves only the odd-numbered left sites. Midline names such as "Cz" end in a letter, and
    // right sites end in an even digit; for "F10" that digit is 0.
    if (last < '0' || last > '9' || (last - '0') % 2 == 0) continue;
    // The right partner carries the next even number (9 -> 10 as well).
    const std::string stem = name.substr(0, name.find_first_of("0123456789"));
    // The number is parsed as a whole, so that "F9" splits into "F" and 9 and leads to "F10".
    // Raising just the last character would not give a two-digit name.
    const int number = std::stoi(name.substr(stem.size()));
    const ELCTD_POS_NAME_PXYZ* right =
        findRow(g_eegCap33, g_eegCap33Count, (stem + std::to_string(number + 1)).c_str());
    ASSERT_NE(right, nullptr) << name;
    EXPECT_EQ(right->x, g_eegCap33[i].x) << name;
    // The coordinates are mirrored exactly: a partner that differs only in its last decimal place
    // fails.
    EXPECT_EQ(right->y, -g_eegCap33[i].y) << name;
    EXPECT_EQ(right->z, g_eegCap33[i].z) << name;
    ++pairs33;
  }
  // 15 pairs make 30 rows; the remaining three of the 33 are the midline sites Fz, Cz and Pz.
  EXPECT_EQ(pairs33, 15);
  // All 20 pairs of g_eegCap47: odd left sites and their right partners with the next even number.
  const char* pairs47[][2] = {{"Fp1", "Fp2"}, {"AF9", "AF10"}, {"AF5", "AF6"}, {"AF1", "AF2"}, {"F7", "F8"},
                              {"F3", "F4"},   {"FT9", "FT10"}, {"FC5", "FC6"}, {"FC1", "FC2"}, {"T7", "T8"},
                              {"C3", "C4"},   {"TP9", "TP10"}, {"CP5", "CP6"}, {"CP1", "CP2"}, {"P7", "P8"},
                              {"P3", "P4"},   {"PO9", "PO10"}, {"PO5", "PO6"}, {"PO1", "PO2"}, {"O1", "O2"}};
  // The 20 pairs make 40 rows; the other seven of the 47 are the midline sites Fpz, Fz, Cz, Pz,
  // Oz, Iz and Nz.
  for (const auto& pair : pairs47) {
    const ELCTD_POS_NAME_PXYZ* l = findRow(g_eegCap47, g_eegCap47Count, pair[0]);
    const ELCTD_POS_NAME_PXYZ* r = findRow(g_eegCap47, g_eegCap47Count, pair[1]);
    ASSERT_TRUE(l && r) << pair[0];
    // The mirror check alone would also pass with left and right swapped, so the sign of the left
    // site is tested separately: T7 has y 99.4 and T8 has -99.4.
    EXPECT_GT(l->y, 0.0) << pair[0];  // +y is the left ear
    EXPECT_TRUE(l->x == r->x && l->y == -r->y && l->z == r->z) << pair[0];
  }
}

// Every row has a place: sphere rows lie on radius 100, net rows between 7.4 and 12.4, and the
// net frame has the right ear on +x.
TEST(EegCapTables, EveryRowLiesInItsFrame) {
  // A table with the smallest and largest distance from the origin that its rows may have.
  struct Range {
    const ELCTD_POS_NAME_PXYZ* rows;
    int count;
    double lo, hi;
  };
  // The listed coordinates are rounded, so the sphere rows miss 100 slightly. Fp1 at (95, 30.9,
  // -3.49) gives the square root of about 9992, which is 99.96. The head-frame tables have no
  // common radius and are left out.
  const Range ranges[] = {
      {g_eegCap25, g_eegCap25Count, 99.94, 100.06},
      {g_eegCap33, g_eegCap33Count, 99.94, 100.06},
      {g_eegCap47, g_eegCap47Count, 99.94, 100.06},
      {g_eegNet64, g_eegNet64Count, 7.4, 12.4},
      {g_eegNet256, g_eegNet256Count, 7.4, 12.4},
  };
  for (const Range& r : ranges) {
    for (int i = 0; i < r.count; ++i) {
      const ELCTD_POS_NAME_PXYZ& e = r.rows[i];
      SCOPED_TRACE(CStringA(e.name).GetString());
      // These five tables have no ear electrodes A1 or A2, so one pair of codes holds for all
      // their rows.
      EXPECT_EQ(e.electrodeType, 2);
      EXPECT_EQ(e.channelType, 302);
      ASSERT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z));
      const double radius = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
      EXPECT_GE(radius, r.lo);
      EXPECT_LE(radius, r.hi);
    }
  }
  // A distance does not change when a table is turned or mirrored, so the direction of the axes is
  // checked on two fiducials: FidT10 in row 2 lies to the right and FidNz in row 0 to the front.
  for (const ELCTD_POS_NAME_PXYZ* net : {&g_eegNet64[0], &g_eegNet256[0]}) {
    EXPECT_GT(net[2].x, 0.0);  // FidT10
    EXPECT_GT(net[0].y, 5.0);  // FidNz in front
  }
  // Takes in the head-frame tables as well, which the radius check above does not reach.
  for (const Table& t : kTables)
    for (int i = 0; i < t.count; ++i)
      EXPECT_TRUE(std::isfinite(t.rows[i].x) && std::isfinite(t.rows[i].y) && std::isfinite(t.rows[i].z))
          << t.name << " " << i;
}

TEST(EegCapTables, TypeCodesArePairs) {
  for (const Table& t : kTables) {
    for (int i = 0; i < t.count; ++i) {
      const ELCTD_POS_NAME_PXYZ& r = t.rows[i];
      // The two codes of a row are stored separately but have to agree with the conversion in
      // CEEGelectrode: 1 goes with 301 and 2 with 302. Whoever changes one code in a table has to
      // change the other.
      EXPECT_EQ(CEEGelectrode::electrode2channel(r.electrodeType), r.channelType) << t.name << " " << i;
      // The ear electrodes are recognised by name alone. In the tables without A1 and A2 this is
      // false for all rows, which then have to carry type 2.
      const bool ear = r.name == "A1" || r.name == "A2";
      EXPECT_EQ(r.electrodeType, ear ? 1 : 2) << t.name << " " << i;
    }
  }
}

TEST(EegCapRows, RowBecomesElectrode) {
  CEEGelectrodeqv a1;
  // A marker in the fourth element. A row supplies only x, y and z, so the 7.0 has to be there
  // still after the call.
  a1.position[3] = 7.0;
  // Row 8 is A1, the first ear row, chosen because its codes 1 and 301 differ from those of the
  // scalp rows.
  ASSERT_EQ(capRowToElectrode(&g_eegCap10[8], a1), 1);
  EXPECT_EQ(a1.electrodeName, "A1");
  // The row's single name fills both the name and the label of the electrode.
  EXPECT_EQ(a1.givenName, "A1");
  EXPECT_EQ(a1.electrodeType, 1);
  EXPECT_EQ(a1.channelType, 301);
  double x = 0, y = 0, z = 0;
  a1.getElectrodePositionD(x, y, z);
  EXPECT_EQ(x, 90.92224);
  EXPECT_EQ(y, 0.8736);
  EXPECT_EQ(z, -33.5347);
  EXPECT_EQ(a1.position[3], 7.0);
  EXPECT_EQ(a1.chnlGeomType, CGeomqv::geomEEGElectrode);

  // The virtual device ignores the row's codes: A1 becomes an EEG channel of type 302.
  CEEGelectrodeqv virt;
  // Type 4 differs from the 1 in the row for A1, so the check below can tell a kept type from a
  // copied one.
  virt.electrodeType = 4;
  // Row 19 of this table is A1, whose own channel type is 301; with rowTypes false the result has
  // to be 302 instead. Name and position still come from the row.
  ASSERT_EQ(capRowToElectrode(&g_eegCap21Rows[19], virt, false), 1);
  EXPECT_EQ(virt.electrodeName, "A1");
  EXPECT_EQ(virt.channelType, 302);
  EXPECT_EQ(virt.electrodeType, 4);
  EXPECT_EQ(virt.position[0], 90.92224);

  // With a null row the call reports 0, and the electrode still shows the name and channel type it
  // was constructed with.
  CEEGelectrodeqv untouched;
  EXPECT_EQ(capRowToElectrode(nullptr, untouched), 0);
  EXPECT_EQ(untouched.electrodeName, "Electrode");
  EXPECT_EQ(untouched.channelType, 302);
}

// What the 8- and 16-channel boards build: rows 0 to 7 (15) in row order, no ear electrode.
TEST(EegCapRows, BoardLayoutsTakeLeadingRows) {
  std::vector<CEEGelectrodeqv> cyton(8);
  // The electrode index equals the row index, so the order of the table decides which site a board
  // channel stands for. Reordering the rows of g_eegCap10 would relabel the channels.
  for (int k = 0; k < 8; ++k) capRowToElectrode(&g_eegCap10[k], cyton[k]);
  const char* expected[] = {"FP1", "FP2", "C3", "C4", "P3", "P4", "O1", "O2"};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(cyton[k].electrodeName, expected[k]);
    EXPECT_EQ(cyton[k].channelType, 302);
  }
  // Row 15 is the last one a 16-channel layout takes; A1 and A2 follow in rows 16 and 17.
  EXPECT_EQ(g_eegCap18[15].name, "O2");
  EXPECT_EQ(g_eegCap18Board[15].name, "O2");
  CEEGelectrodeqv t5;
  // T5 is a site where the two 18-row tables differ, so its position shows that the electrode was
  // filled from the board variant.
  capRowToElectrode(&g_eegCap18Board[8], t5);
  EXPECT_EQ(t5.electrodeName, "T5");
  EXPECT_EQ(t5.position[0], 86.19843);
  EXPECT_EQ(t5.position[2], -2.21771);
}
