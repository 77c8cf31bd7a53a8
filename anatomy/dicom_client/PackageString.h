// Archive strings of the server packages, read with their claimed length checked against the
// package size limit before anything is allocated.
#pragma once

#include "afx/Archive.h"

#include <QByteArray>

#include <cstddef>
#include <functional>

namespace dicom_client {

// Largest package the client accepts from its server.
inline constexpr size_t kMaxPackageBytes = 1u << 20;

// Reads an MFC archive string (UTF-16 or 8-bit form). A length whose bytes pass
// kMaxPackageBytes throws CArchiveException(badIndex); data cut off by the end of the received
// bytes throws CArchiveException(endOfFile).
CString readBoundedString(CArchive& ar);

// The bytes that fill writes into a storing archive.
QByteArray archiveBytes(const std::function<void(CArchive&)>& fill);

}  // namespace dicom_client
