/*
 * Checks the string class from conversion to number parsing, mostly by building a value and
 * comparing it with a literal. Narrow text is taken as UTF-8 and held as UTF-16, so lengths and
 * positions count 16-bit units, not bytes or visible characters. Formatting and parsing must give
 * the same result under any process locale, and one test changes that locale for a while and has
 * to restore it.
 */
#include "afx/String.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(CString, Utf8AndUtf16RoundTrip) {
  // The literal is split before the e because a hex escape takes in every hex digit that follows.
  // Two letters, two accented ones, e, a blank, two ideographs, a blank and a pair make 11 units.
  CString s("Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80");
  EXPECT_EQ(s.GetLength(), 11);  // the emoji is a surrogate pair
  EXPECT_EQ(s.GetAt(2), u'\u00FC');
  EXPECT_EQ(CString(s.toUtf8()), s);
  EXPECT_EQ(CString(u"abc"), CString("abc"));
}

TEST(CString, InvalidUtf8BecomesReplacementCharacter) {
  // FF can never occur in UTF-8, and the C3 at the end lacks its second byte; each becomes one
  // replacement character and the letters around them stay.
  CString s("a\xFF" "b\xC3");
  EXPECT_EQ(s, CString(u"a\uFFFDb\uFFFD"));
}

TEST(CString, SearchAndExtract) {
  CString s("C:\\data\\run.old\\a.ds");
  EXPECT_EQ(s.Find(u'\\'), 2);
  EXPECT_EQ(s.Find("run"), 8);
  EXPECT_EQ(s.Find("zzz"), -1);
  // The search starts at index 3, past the separator at 2, and the result still counts from the
  // start of the string.
  EXPECT_EQ(s.Find(u'\\', 3), 7);
  EXPECT_EQ(s.ReverseFind(u'\\'), 15);
  EXPECT_EQ(s.Mid(16), CString("a.ds"));
  // Counts and positions outside the string are clamped, not refused: too long a count stops at
  // the end, and a start past the end or a negative count gives an empty string.
  EXPECT_EQ(s.Mid(16, 100), CString("a.ds"));
  EXPECT_EQ(s.Mid(100), CString());
  EXPECT_EQ(s.Left(2), CString("C:"));
  EXPECT_EQ(s.Left(-1), CString());
  EXPECT_EQ(s.Right(4), CString("a.ds"));
  EXPECT_EQ(s.Right(1000), s);
}

TEST(CString, ChangeInPlace) {
  CString s("  MLC11, MLC12 ");
  s.Trim();
  EXPECT_EQ(s, CString("MLC11, MLC12"));
  EXPECT_EQ(s.Replace("MLC", "MRC"), 2);
  EXPECT_EQ(s, CString("MRC11, MRC12"));
  EXPECT_EQ(s.Replace(u',', u';'), 1);
  s.MakeLower();
  EXPECT_EQ(s, CString("mrc11; mrc12"));
  // Lower case also covers letters outside ASCII.
  EXPECT_EQ(CString("\xC3\x84" "bc").MakeLower(), CString("\xC3\xA4" "bc"));
  EXPECT_EQ(CString("Nasion").CompareNoCase("NASION"), 0);
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  EXPECT_GT(CString("abc").Compare("ab"), 0);
  CString t("abc");
  t.Insert(1, "XY");
  EXPECT_EQ(t, CString("aXYbc"));
  t.Delete(1, 2);
  EXPECT_EQ(t, CString("abc"));
  EXPECT_EQ(t.Remove(u'b'), 1);
  EXPECT_EQ(t, CString("ac"));
}

TEST(CString, Tokenize) {
  CString s(",a,,b c");
  int pos = 0;
  std::vector<CString> got;
  // The second argument is a set of separators, and a run of them counts as one, so the leading
  // comma and the double one give no empty tokens. pos becomes -1 only on the call that finds
  // nothing, so the last token, c, is still stored.
  for (CString t = s.Tokenize(", ", pos); pos != -1; t = s.Tokenize(", ", pos)) got.push_back(t);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], CString("a"));
  EXPECT_EQ(got[1], CString("b"));
  EXPECT_EQ(got[2], CString("c"));
}

TEST(CString, FormatFollowsPrintf) {
  struct Case {
    CString got;
    const char* want;
  };
  CString name("Cz");
  // String objects can be passed straight to %s, %ls and %S, and a narrow literal works with %s
  // too. %I64d is the Windows form of %lld. An argument that is missing prints as 0, as the last
  // case shows.
  const Case cases[] = {
      {CString::Formatted("%d|%5d|%-5d|%05d", 42, 42, 42, 42), "42|   42|42   |00042"},
      {CString::Formatted("%I64d %lld %ld", 1234567890123LL, -5LL, 7L), "1234567890123 -5 7"},
      {CString::Formatted("%u %x %X %#x", 4000000000u, 255, 255, 255), "4000000000 ff FF 0xff"},
      {CString::Formatted("%.3f %e %g", 25.0, 1.5, 0.0001), "25.000 1.500000e+00 0.0001"},
      {CString::Formatted("%.*g", 15, 0.1), "0.1"},
      {CString::Formatted("%*d", 4, 7), "   7"},
      {CString::Formatted("%s=%s", name, "x"), "Cz=x"},
      {CString::Formatted("%ls|%S|%-4s|", name, name, name), "Cz|Cz|Cz  |"},
      {CString::Formatted("%.1s", name), "C"},
      {CString::Formatted("%c%c", 'A', u'\u00E9'), "A\xC3\xA9"},
      {CString::Formatted("100%%"), "100%"},
      {CString::Formatted("%d %d", 1), "1 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, CString(c.want)) << c.want;
}

TEST(CString, NumbersIgnoreTheProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the text behind the pointer.
  std::string saved = old ? old : "C";
  // A failed setlocale changes nothing, so the skip needs no restoring. German writes a decimal
  // comma, which would turn 1.5 into 1,5.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE")) {
    GTEST_SKIP() << "no German locale installed";
  }
  EXPECT_EQ(CString::Formatted("%.1f", 1.5), CString("1.5"));
  double v = 0;
  EXPECT_TRUE(afx::parseDouble(CString("1.5"), v));
  EXPECT_EQ(v, 1.5);
  // Reached even after a failed check, because the checks above are EXPECTs, which do not return.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(CString, ParseNumbers) {
  double d = -1;
  EXPECT_TRUE(afx::parseDouble(CString(" -2.5e3 "), d));
  EXPECT_EQ(d, -2500.0);
  // The whole text has to be a number: blanks around it are allowed, trailing letters and an empty
  // text are not.
  EXPECT_FALSE(afx::parseDouble(CString("1.5x"), d));
  EXPECT_FALSE(afx::parseDouble(CString(""), d));
  long long i = 0;
  EXPECT_TRUE(afx::parseInt64(CString("-12"), i));
  EXPECT_EQ(i, -12);
  EXPECT_FALSE(afx::parseInt64(CString("1.0"), i));
  unsigned long long u = 0;
  // A minus sign is refused, where strtoull would wrap -1 to the largest value; that value itself,
  // 2^64 - 1, is accepted below.
  EXPECT_FALSE(afx::parseUInt64(CString("-1"), u));
  EXPECT_TRUE(afx::parseUInt64(CString("18446744073709551615"), u));
  EXPECT_EQ(u, 18446744073709551615ull);
}

TEST(CString, ConcatenationWithCharIsOneCharacter) {
  CString s("ab");
  // A char is an integer type, so this pins that it is appended as a character and not as a
  // number.
  CString t = s + 'c';
  EXPECT_EQ(t, CString("abc"));
  EXPECT_EQ(CString("x") + "y" + CString(u"z"), CString("xyz"));
}

TEST(CStringA, HoldsBytesAndConverts) {
  CStringA a("abc");
  EXPECT_EQ(a.GetLength(), 3);
  // The two bytes are read as UTF-8 and become one unit; converting back gives the same two bytes.
  CString w(CStringA("\xC3\xA4"));
  EXPECT_EQ(w, CString(u"\u00E4"));
  CStringA back(w);
  EXPECT_EQ(back, CStringA("\xC3\xA4"));
}
