// What the scenarios on the CTF recording share: the recording copied into the scenario's home
// and opened from the command line, and a count of the colours a window shows.
#pragma once

#include "app/SoravexDoc.h"
#include "testsupport/TestSupport.h"
#include "UserSession.h"

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace usertest {

// The recording copied into `folder` of the scenario's home (writable, without the reader's
// cached .json files) and opened; the document once it has a current dataset, or null.
inline CSoravexDocqv* openCtfRecording(Session& session, const std::string& folder) {
  namespace fs = std::filesystem;
  const char* home = std::getenv("SORAVEX_USER_HOME");
  const std::string data = testsupport::testDataDir();
  if (!home || data.empty()) return nullptr;
  const fs::path target = fs::path(home) / folder / "somMDYO-18av.ds";
  fs::create_directories(target.parent_path());
  fs::copy(fs::path(data) / "ctf" / "somMDYO-18av.ds", target, fs::copy_options::recursive);
  for (const auto& e : fs::recursive_directory_iterator(target)) {
    fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
    if (e.path().extension() == ".json") fs::remove(e.path());
  }
  if (!session.start({target.string()})) return nullptr;
  session.waitFor([&] { return session.activeDocument() && session.activeDocument()->getCurrentData(); }, 90);
  session.idle(0.5);
  return session.activeDocument();
}

// The number of distinct colours in the middle of a picture.
inline size_t coloursInMiddle(const QImage& shot) {
  std::set<QRgb> colours;
  for (int y = shot.height() / 4; y < shot.height() * 3 / 4; y += 2)
    for (int x = shot.width() / 4; x < shot.width() * 3 / 4; x += 2) colours.insert(shot.pixel(x, y));
  return colours.size();
}

}  // namespace usertest
