// The clinical or research note as a user writes it, on a virtual X server: Tool > "Clinical or
// Research Note" opens the note window, the note is typed into it and "Save" writes the typed
// note.
// The system's headers go before Qt's, whose keywords (signals, slots) are macros.
#include "app/SoravexDoc.h"

#include "UserSession.h"

#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kClinicalNote = 33013;

// The note file as the window writes it: a 64-bit count of UTF-16 units (the text and a
// terminating zero), then the units.
std::vector<unsigned char> noteBytes(const std::u16string& text) {
  std::vector<unsigned char> b;
  const std::uint64_t n = text.size() + 1;
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<unsigned char>(n >> (8 * i)));
  for (char16_t u : text) {
    b.push_back(static_cast<unsigned char>(u & 0xFF));
    b.push_back(static_cast<unsigned char>(u >> 8));
  }
  b.push_back(0);
  b.push_back(0);
  return b;
}

std::vector<unsigned char> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

USER_SCENARIO(AClinicalNoteTypedIntoItsWindowIsSaved) {
  const char* home = std::getenv("SORAVEX_USER_HOME");
  ASSERT_NE(home, nullptr);
  const fs::path copy = fs::path(home) / "fif" / "mag_grad_raw.fif";
  fs::create_directories(copy.parent_path());
  fs::copy_file(SORAVEX_SOURCE_DIR "/outside/meg_reader_neuro_mag/tests/data/mag_grad_raw.fif", copy);
  ASSERT_TRUE(session.start({copy.string()}));
  ASSERT_TRUE(session.waitFor([&] { return session.activeDocument() && session.activeDocument()->getCurrentData(); }, 90));

  ASSERT_TRUE(session.choose(kClinicalNote));
  QWidget* note = session.window("Clinical or Research Note");
  ASSERT_NE(note, nullptr) << "no note window";
  auto* edit = note->findChild<QPlainTextEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  session.keys(edit, "Alpha rhythm over the left occipital sensors.");
  session.idle(0.2);

  const fs::path saved = fs::path(home) / "note.txt";
  session.whenModal(usertest::Session::chooseFile(QString::fromStdString(saved.string())));
  ASSERT_TRUE(session.click(note, "Save"));
  ASSERT_TRUE(session.waitFor([&] { return fs::exists(saved); }, 10)) << "no note file";
  EXPECT_EQ(fileBytes(saved), noteBytes(u"Alpha rhythm over the left occipital sensors."));
  // The window still shows the note; "Update" keeps it.
  ASSERT_TRUE(session.click(note, "Update"));
  EXPECT_EQ(edit->toPlainText(), QString("Alpha rhythm over the left occipital sensors."));
  EXPECT_TRUE(session.unexpected.empty()) << session.unexpected.front().toStdString();
  EXPECT_TRUE(session.messages.empty()) << session.messages.front().toStdString();
}
