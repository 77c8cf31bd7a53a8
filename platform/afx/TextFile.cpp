// UTF-16LE text files.
#include "afx/TextFile.h"

#include "afx/File.h"
#include "afx/SafeSave.h"

namespace afx {

std::string utf16LeBytes(const CString& text) {
  const std::u16string units = text.toUtf16();
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t u : units) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>((u >> 8) & 0xFF));
  }
  return bytes;
}

bool saveUtf16LeText(const CString& path, const CString& text) {
  const std::string bytes = utf16LeBytes(text);
  return saveFile(path, [&](CFile& file) {
    if (!bytes.empty()) file.Write(bytes.data(), bytes.size());
    return true;
  });
}

}  // namespace afx
