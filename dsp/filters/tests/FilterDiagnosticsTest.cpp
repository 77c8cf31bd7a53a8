/*
 * Checks where the filters' messages go: to the standard output by default, to a caller's sink, or
 * nowhere when the sink is empty. The sink is shared by the whole process, so a test that replaces
 * it keeps the previous one and puts it back.
 */
#include "dsp/filters/FilterDiagnostics.h"

#include "dsp/filters/Rtf6Fir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Without a sink of the caller's, a rejected call is written to the standard output.
TEST(FilterDiagnostics, TheStandardOutputByDefault) {
  testing::internal::CaptureStdout();
  CRtf6Fir f;
  // 0.7 is above 0.5, half the sample rate in normalized units, so the design is refused with a
  // message.
  f.lowpass(0.7);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nThe frequency is not normalized\n");
  EXPECT_TRUE(filterDiagnosticsOn());
}

TEST(FilterDiagnostics, AnEmptySinkSilencesThem) {
  FilterDiagnosticSink previous = setFilterDiagnosticSink({});
  testing::internal::CaptureStdout();
  CRtf6Fir f;
  f.lowpass(0.7);  // rejected
  filterDiagnostic("%d Hz\n", 5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(filterDiagnosticsOn());

  setFilterDiagnosticSink(filterDiagnosticsToStdout());
  testing::internal::CaptureStdout();
  f.lowpass(0.7);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nThe frequency is not normalized\n");
  setFilterDiagnosticSink(previous);
}

TEST(FilterDiagnostics, NumbersInTheCLocale) {
  // Copied into a string because a later setlocale call may overwrite the returned text.
  const std::string old = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale returns null if the locale is not installed; the test then still runs, under the
  // current locale.
  const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  std::string text;
  FilterDiagnosticSink previous = setFilterDiagnosticSink([&](const std::string& t) { text += t; });
  filterDiagnostic("%12.4lf%s\n", 1.5, "Hz");
  // The sink refers to the local text, so it must be replaced before this function returns.
  setFilterDiagnosticSink(previous);
  std::setlocale(LC_NUMERIC, old.c_str());
  EXPECT_EQ(text, "      1.5000Hz\n") << (german ? "with a German locale" : "no German locale here");
}

}  // namespace
