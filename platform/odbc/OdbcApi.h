// The unixODBC headers for this library's sources. Their Windows typedefs (TCHAR as char,
// WCHAR and its pointers, ULONG as 64-bit) clash with the framework's, so they are declared under other names.
#pragma once

#include "afx/Types.h"

#define TCHAR odbc_sqltypes_TCHAR
#define WCHAR odbc_sqltypes_WCHAR
#define ULONG odbc_sqltypes_ULONG
#define LPTSTR odbc_sqltypes_LPTSTR
#define LPWSTR odbc_sqltypes_LPWSTR
#define LPCWSTR odbc_sqltypes_LPCWSTR
#include <sql.h>
#include <sqlext.h>
#undef TCHAR
#undef WCHAR
#undef ULONG
#undef LPTSTR
#undef LPWSTR
#undef LPCWSTR
