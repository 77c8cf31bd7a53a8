// Settings stored and read back by section and key, and the fall-backs of missing values.
#include "afx/ProfileSettings.h"

#include "afx/Digest.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

TEST(ProfileSettings, ValuesRoundTripAndMissingOnesFallBack) {
  testsupport::TempDir tmp;
  // The calls below carry no path: they work on the file set last, so this must come before any of
  // them.
  afx::profile::setFile(tmp.path() + "/a.ini");
  EXPECT_EQ(afx::profile::getString("Mailer", "Server", "none"), "none");
  EXPECT_EQ(afx::profile::getInt("Mailer", "SmtpPort", 25), 25);
  ASSERT_TRUE(afx::profile::setString("Mailer", "Server", "mail.lab.example"));
  ASSERT_TRUE(afx::profile::setString("Mailer", "SmtpPort", "2525"));
  ASSERT_TRUE(afx::profile::setString("Mailer", "Pop3Port", "many"));
  // The same key in another section must neither overwrite nor be removed with the one in Mailer;
  // the value also checks text outside ASCII.
  ASSERT_TRUE(afx::profile::setString("Other", "Server", "Ärger"));
  EXPECT_EQ(afx::profile::getString("Mailer", "Server"), "mail.lab.example");
  EXPECT_EQ(afx::profile::getInt("Mailer", "SmtpPort", 25), 2525);
  EXPECT_EQ(afx::profile::getInt("Mailer", "Pop3Port", 110), 110) << "not a number";
  EXPECT_EQ(afx::profile::getString("Other", "Server"), "Ärger");
  EXPECT_EQ(afx::profile::filePath(), tmp.path() + "/a.ini");
  // A removed value falls back; the others stay.
  ASSERT_TRUE(afx::profile::removeValue("Mailer", "Server"));
  // Removing a value that was never set counts as success.
  ASSERT_TRUE(afx::profile::removeValue("Mailer", "NeverSet"));
  EXPECT_EQ(afx::profile::getString("Mailer", "Server", "none"), "none");
  EXPECT_EQ(afx::profile::getInt("Mailer", "SmtpPort", 25), 2525);
  EXPECT_EQ(afx::profile::getString("Other", "Server"), "Ärger");
  afx::profile::setFile(tmp.path() + "/b.ini");
  // Nothing from a.ini may show through after the switch, and without a fall-back argument a
  // missing string is empty.
  EXPECT_EQ(afx::profile::getString("Mailer", "Server"), "");
  // Unsets the file before tmp goes out of scope, so later tests do not inherit a path into a
  // removed folder.
  afx::profile::setFile("");
}

TEST(Digest, Md5OfKnownTexts) {
  EXPECT_EQ(afx::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(afx::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // This is the APOP example of RFC 1939: the greeting stamp followed directly by the shared word.
  EXPECT_EQ(afx::md5Hex("<1896.697170952@dbc.mtview.ca.us>tanstaaf"), "c4c9334bac560ecc979e58001b3e22fb");
}
