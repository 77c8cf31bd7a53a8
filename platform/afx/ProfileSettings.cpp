// Settings through QSettings in INI form.
#include "afx/ProfileSettings.h"

#include <QSettings>
#include <QString>

#include <memory>
#include <mutex>

namespace afx::profile {
namespace {

// Guards g_file and is held through a whole read or write, so that setFile cannot switch files
// midway.
std::mutex g_mutex;
std::string g_file;

QString q(const CString& s) { return QString::fromStdU16String(s.str()); }

// Call with g_mutex held, since it reads g_file and the mutex is not recursive. Each operation
// opens its own QSettings, so a new path counts from the next call on.
std::unique_ptr<QSettings> open() {
  if (!g_file.empty()) return std::make_unique<QSettings>(QString::fromStdString(g_file), QSettings::IniFormat);
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Soravex", "Soravex");
}

// QSettings takes the slash as its group separator, so the section becomes a group of the INI
// file.
QString keyOf(const CString& section, const CString& key) { return q(section) + "/" + q(key); }

}  // namespace

void setFile(const std::string& iniPath) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_file = iniPath;
}

CString getString(const CString& section, const CString& key, const CString& fallback) {
  std::lock_guard<std::mutex> lock(g_mutex);
  QVariant v = open()->value(keyOf(section, key));
  if (!v.isValid()) return fallback;
  return CString(v.toString().toStdU16String());
}

int getInt(const CString& section, const CString& key, int fallback) {
  std::lock_guard<std::mutex> lock(g_mutex);
  QVariant v = open()->value(keyOf(section, key));
  bool ok = false;
  int n = v.toInt(&ok);
  // A stored text that is not a whole number gives the fallback too: "12" yields 12, "12x" the
  // fallback.
  return v.isValid() && ok ? n : fallback;
}

bool setString(const CString& section, const CString& key, const CString& value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto s = open();
  s->setValue(keyOf(section, key), q(value));
  // setValue only changes the settings in memory; sync writes them out, so status is read after
  // it.
  s->sync();
  return s->status() == QSettings::NoError;
}

bool removeValue(const CString& section, const CString& key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto s = open();
  s->remove(keyOf(section, key));
  s->sync();
  return s->status() == QSettings::NoError;
}

std::string filePath() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return open()->fileName().toStdString();
}

}  // namespace afx::profile
