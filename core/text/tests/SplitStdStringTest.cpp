/*
 * Pins how the splitters of CSplitStdStringqv differ on the same kind of input: whether empty
 * pieces are kept, what a trailing delimiter gives, and whether the output is replaced or appended
 * to. The later tests cover the regular expression splitter with its fallback, and stringSplitx,
 * which cuts the caller's buffer and hands out an array to be freed.
 */
#include "core/text/SplitStdString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {
using Pieces = std::vector<std::string>;

// Copies the MFC-style array into a std::vector, which can be compared with the expected list in
// one step.
std::vector<CString> fields(const CStringArray& a) { return std::vector<CString>(a.begin(), a.end()); }
}  // namespace

TEST(CSplitStdStringqv, SplitStringByMultiCharacterSeparator) {
  struct Case {
    const char* text;
    const char* sep;
    std::vector<CString> want;
  } cases[] = {
      {"a,b", ",", {"a", "b"}},
      {",a", ",", {"", "a"}},
      {"a,", ",", {"a", ""}},
      {"a,,b", ",", {"a", "", "b"}},
      {"abc", ",", {}},
      {"a--b--c", "--", {"a", "b", "c"}},
      {"a---b", "--", {"a", "-b"}},  // occurrences do not overlap
      {"abc", "", {}},               // an empty separator finds nothing
  };
  CSplitStdStringqv s;
  for (const Case& c : cases) {
    CStringArray out;
    // An entry left from earlier use must be gone afterwards, also in the cases that return no
    // field.
    out.Add("stale");
    int n = s.splitString(CString(c.text), CString(c.sep), out);
    EXPECT_EQ(n, static_cast<int>(c.want.size())) << c.text << " / " << c.sep;
    EXPECT_EQ(fields(out), c.want) << c.text << " / " << c.sep;
  }
}

TEST(CSplitStdStringqv, BlankDelimitedTextPerSplitter) {
  // Five blanks make six fields. splitStringFind keeps them all, tokenizeGetLine drops the empty
  // one after the last blank, and the two run-based splitters keep just "a" and "b".
  const std::string text = "  a  b ";
  CSplitStdStringqv s;
  Pieces strtok, find, getline, fields;
  s.splitStrtok(text, ' ', strtok);
  s.tokenizeFind(text, ' ', find);
  s.tokenizeGetLine(text, ' ', getline);
  s.splitStringFind(text, ' ', fields);
  EXPECT_EQ(strtok, (Pieces{"a", "b"}));
  EXPECT_EQ(find, (Pieces{"a", "b"}));
  EXPECT_EQ(getline, (Pieces{"", "", "a", "", "b"}));
  EXPECT_EQ(fields, (Pieces{"", "", "a", "", "b", ""}));
  // The assignment empties fields and passes it on as the output argument. Without it the four new
  // pieces would follow the six from above and the result would be 10.
  EXPECT_EQ(s.splitStringFind("a,,b,", ',', fields = {}), 4);
  EXPECT_EQ(fields, (Pieces{"a", "", "b", ""}));
}

TEST(CSplitStdStringqv, AppendingSplittersReturnTheAccumulatedSize) {
  using Fn = int (CSplitStdStringqv::*)(const std::string&, char, std::vector<std::string>&);
  // The four appending splitters share one signature, so a member pointer can run them through the
  // same checks.
  struct Case {
    const char* name;
    Fn fn;
    int first, second;
  } cases[] = {
      {"splitStringFind", &CSplitStdStringqv::splitStringFind, 3, 6},
      {"splitStrtok", &CSplitStdStringqv::splitStrtok, 2, 4},
      {"tokenizeFind", &CSplitStdStringqv::tokenizeFind, 2, 4},
      {"tokenizeGetLine", &CSplitStdStringqv::tokenizeGetLine, 3, 6},
  };
  CSplitStdStringqv s;
  for (const Case& c : cases) {
    Pieces out;
    EXPECT_EQ((s.*c.fn)("x,,y", ',', out), c.first) << c.name;
    // The same call again on an output that was not cleared: the return value is the total size,
    // twice the first, not the number of pieces just found.
    EXPECT_EQ((s.*c.fn)("x,,y", ',', out), c.second) << c.name;
  }
  Pieces out;
  // An empty text still counts as one empty field here, whereas std::getline reads nothing from it
  // and gives none.
  EXPECT_EQ(s.splitStringFind("", ',', out), 1);
  EXPECT_EQ(s.tokenizeGetLine("", ',', out = {}), 0);
}

TEST(CSplitStdStringqv, RegexSplitterMatchesOnlyTheDelimiter) {
  CSplitStdStringqv s;
  Pieces out{"stale"};
  // The dot is escaped before it becomes an expression. Unescaped it would match any character and
  // leave no text between the matches.
  EXPECT_EQ(s.regexTokenIterator("a.b.c", '.', out), 3);
  EXPECT_EQ(out, (Pieces{"a", "b", "c"}));
  EXPECT_EQ(s.regexTokenIterator("|a||b|", '|', out), 4);
  EXPECT_EQ(out, (Pieces{"", "a", "", "b"}));  // no empty last piece
  EXPECT_EQ(s.regexTokenIterator("", ',', out), 0);
  EXPECT_EQ(s.regexTokenIterator("abc", ',', out), 1);
  EXPECT_EQ(out, (Pieces{"abc"}));
  // A letter keeps its expression meaning: "\d" is any digit.
  EXPECT_EQ(s.regexTokenIterator("a1b2", 'd', out), 2);
  EXPECT_EQ(out, (Pieces{"a", "b"}));
  // "\c" is no valid expression: the character itself splits, and nothing is thrown.
  EXPECT_EQ(s.regexTokenIterator("acbc", 'c', out), 2);
  // Reached through the regex_error fallback, which like the iterator drops the empty piece after
  // the final 'c'.
  EXPECT_EQ(out, (Pieces{"a", "b"}));
}

TEST(CSplitStdStringqv, StringSplitxCutsInPlaceIntoACallerOwnedArray) {
  CSplitStdStringqv s;
  // A char array and not a pointer to a literal, because stringSplitx writes terminating zeros
  // into the text.
  char text[] = ",ab;;c,d;";
  char** tokens = nullptr;
  // The leading comma, the double semicolon and the closing one add no empty tokens, which leaves
  // three.
  ASSERT_EQ(s.stringSplitx(text, ",;", &tokens), 3);
  ASSERT_NE(tokens, nullptr);
  EXPECT_STREQ(tokens[0], "ab");
  EXPECT_STREQ(tokens[1], "c");
  EXPECT_STREQ(tokens[2], "d");
  // Token 0 starts after the skipped comma. No characters are copied, so the tokens stay valid
  // only as long as text does.
  EXPECT_EQ(tokens[0], text + 1);  // tokens point into the text
  // Frees the pointer array alone; the characters belong to text. It has to be free() because the
  // array comes from malloc.
  std::free(tokens);

  char none[] = ",,;";
  tokens = nullptr;
  // Zero tokens still allocate one slot, so the pointer is not null and has to be freed like any
  // other.
  EXPECT_EQ(s.stringSplitx(none, ",;", &tokens), 0);
  EXPECT_NE(tokens, nullptr);
  std::free(tokens);
}

TEST(CSplitStdStringqv, StringSplitxHasNoHiddenStateBetweenTexts) {
  // strtok would continue the first text when the second call interleaves.
  CSplitStdStringqv s;
  char a[] = "1 2", b[] = "x y z";
  char** ta = nullptr;
  char** tb = nullptr;
  EXPECT_EQ(s.stringSplitx(a, " ", &ta), 2);
  EXPECT_EQ(s.stringSplitx(b, " ", &tb), 3);
  // Read after the second text was split, which shows that the first result was left alone.
  EXPECT_STREQ(ta[1], "2");
  EXPECT_STREQ(tb[2], "z");
  std::free(ta);
  std::free(tb);
}
