// The signal-space containers and their archives.
#include "analysis/high_order_gradients/SignalSpace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <new>
#include <vector>

namespace {

const char kNotOurs[] = "The opened file is not MEG dataset file or corrupted!";
const char kWrongVersion[] = "Wrong file format!!?";

double** newRows(INT64 rows, INT64 columns) {
  if (rows <= 0 || columns <= 0) return nullptr;
  double** m = new (std::nothrow) double*[static_cast<size_t>(rows)]();
  if (!m) return nullptr;
  for (INT64 r = 0; r < rows; ++r) {
    m[r] = new (std::nothrow) double[static_cast<size_t>(columns)]();
    if (!m[r]) {
      for (INT64 k = 0; k < r; ++k) delete[] m[k];
      delete[] m;
      return nullptr;
    }
  }
  return m;
}

void freeRows(double**& m, INT64 rows) {
  if (!m) return;
  for (INT64 r = 0; r < rows; ++r) delete[] m[r];
  delete[] m;
  m = nullptr;
}

// A count of elements of `size` bytes read from the archive that it can still hold; -1 when it
// is negative or larger.
INT64 boundedCount(CArchive& ar, int count, size_t size) {
  if (count < 0 || !ar.CanHold(static_cast<ULONGLONG>(count), size)) return -1;
  return count;
}

bool readTag(CArchive& ar, const char* tag) {
  CString read;
  ar >> read;
  if (read != CString(tag)) {
    AfxMessageBox(kNotOurs);
    return false;
  }
  return true;
}

// The count of the ints, then the ints.
void storeIndices(CArchive& ar, const std::vector<int>& indices) {
  ar << static_cast<int>(indices.size());
  for (int v : indices) ar << v;
}

// `count` ints after their count; false (none read) when the archive cannot hold them.
bool loadIndices(CArchive& ar, int count, std::vector<int>& indices) {
  const INT64 listed = boundedCount(ar, count, sizeof(int));
  if (listed < 0) return false;
  for (INT64 i = 0; i < listed; ++i) {
    int v = 0;
    ar >> v;
    indices.push_back(v);
  }
  return true;
}

// The presence flag of a rows x columns matrix, then its values row by row.
void storeMatrix(CArchive& ar, double* const* m, INT64 rows, INT64 columns) {
  ar << (m ? 1 : 0);
  if (m)
    for (INT64 r = 0; r < rows; ++r)
      for (INT64 c = 0; c < columns; ++c) ar << m[r][c];
}

// After the presence flag: the matrix when the flag is 1 and it has rows and columns, else none;
// 0 when the archive cannot hold its values or memory runs out.
int loadMatrix(CArchive& ar, int flag, INT64 rows, INT64 columns, double**& m) {
  if (flag != 1 || rows == 0 || columns == 0) return 1;
  if (!ar.CanHold(static_cast<ULONGLONG>(rows) * static_cast<ULONGLONG>(columns), sizeof(double))) return 0;
  m = newRows(rows, columns);
  if (!m) return 0;
  for (INT64 r = 0; r < rows; ++r)
    for (INT64 c = 0; c < columns; ++c) ar >> m[r][c];
  return 1;
}

// A copy of a rows x columns matrix; null without a source or when memory runs out.
double** copyRows(double* const* source, INT64 rows, INT64 columns) {
  if (!source) return nullptr;
  double** m = newRows(rows, columns);
  if (m)
    for (INT64 r = 0; r < rows; ++r)
      for (INT64 c = 0; c < columns; ++c) m[r][c] = source[r][c];
  return m;
}

// The archive frame of both containers: the tag and the version, then body; loading another tag
// or version is a message and 0. Storing flushes after the body.
template <class Body>
int serializeTagged(CArchive& ar, const char* tag, int version, Body body) {
  if (ar.IsStoring()) {
    ar << CString(tag) << version;
    body(ar);
    ar.Flush();
    return 1;
  }
  if (!readTag(ar, tag)) return 0;
  int stored = 0;
  ar >> stored;
  if (stored != version) {
    // 0 for both containers: a 1 would report an archive that was not read as read.
    AfxMessageBox(kWrongVersion);
    return 0;
  }
  return body(ar);
}

}  // namespace

// ---- Projection ----

CSignalSpaceProjection4Modeling::~CSignalSpaceProjection4Modeling() { cleanData(); }

int CSignalSpaceProjection4Modeling::cleanData() {
  freeRows(matrix, order);
  order = 0;
  indices.clear();
  return 1;
}

CSignalSpaceProjection4Modelingqv& CSignalSpaceProjection4Modelingqv::operator=(
    const CSignalSpaceProjection4Modelingqv& other) {
  if (this == &other) return *this;
  cleanData();
  name = other.name;
  attribute = other.attribute;
  order = other.order;
  indices = other.indices;
  if (order > 0) matrix = copyRows(other.matrix, order, order);
  return *this;
}

int CSignalSpaceProjection4Modelingqv::serializeqv(CArchive& ar) {
  return serializeTagged(ar, "SIGSPCPROMOD", kVersion, [this](CArchive& a) { return serializeqv20080111(a); });
}

int CSignalSpaceProjection4Modelingqv::serializeqv20080111(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << name << attribute << order;
    storeIndices(ar, indices);
    storeMatrix(ar, matrix, order, order);
    return 1;
  }
  cleanData();
  int n = 0, m = 0, flag = 0;
  ar >> name >> attribute >> n >> m;
  if (n < 0 || !loadIndices(ar, m, indices)) return 0;
  ar >> flag;
  order = n;
  if (!loadMatrix(ar, flag, n, n, matrix)) {
    cleanData();
    return 0;
  }
  return 1;
}

// ---- Vectors ----

CSignalSpaceVector::~CSignalSpaceVector() { cleanData(); }

int CSignalSpaceVector::cleanData() {
  freeRows(matrix, vectors);
  vectors = 0;
  length = 0;
  strings.RemoveAll();
  indices.clear();
  return 1;
}

CSignalSpaceVectorqv& CSignalSpaceVectorqv::operator=(const CSignalSpaceVectorqv& other) {
  if (this == &other) return *this;
  cleanData();
  name = other.name;
  attribute = other.attribute;
  length = other.length;
  vectors = other.vectors;
  for (INT_PTR i = 0; i < other.strings.GetSize(); ++i) strings.Add(other.strings.GetAt(i));
  indices = other.indices;
  if (vectors > 0 && length > 0) matrix = copyRows(other.matrix, vectors, length);
  return *this;
}

int CSignalSpaceVectorqv::serializeqv(CArchive& ar) {
  return serializeTagged(ar, "SIGNALSPACEVECTOR", kVersion, [this](CArchive& a) { return serializeqv20080111(a); });
}

int CSignalSpaceVectorqv::serializeqv20080111(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << name << attribute << length << vectors << static_cast<int>(strings.GetSize());
    for (INT_PTR i = 0; i < strings.GetSize(); ++i) ar << strings.GetAt(i);
    storeIndices(ar, indices);
    storeMatrix(ar, matrix, vectors, length);
    return 1;
  }
  cleanData();
  int N = 0, K = 0, s = 0, m = 0, flag = 0;
  ar >> name >> attribute >> N >> K >> s;
  // Each string takes at least its length byte.
  const INT64 texts = boundedCount(ar, s, 1);
  if (N < 0 || K < 0 || texts < 0) return 0;
  for (INT64 i = 0; i < texts; ++i) {
    CString t;
    ar >> t;
    strings.Add(t);
  }
  ar >> m;
  if (!loadIndices(ar, m, indices)) {
    cleanData();
    return 0;
  }
  ar >> flag;
  length = N;
  vectors = K;
  if (!loadMatrix(ar, flag, K, N, matrix)) {
    cleanData();
    return 0;
  }
  return 1;
}
