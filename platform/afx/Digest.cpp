// Digests through Qt's cryptographic hash.
#include "afx/Digest.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace afx {
std::string md5Hex(std::string_view bytes) {
  const QByteArray digest = QCryptographicHash::hash(
      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Md5);
  return digest.toHex().toStdString();
}
}  // namespace afx
