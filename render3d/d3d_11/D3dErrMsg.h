// The report of a shader that failed to compile: the compiler's message goes to the text file
// "shader-error.txt" in the program's cache folder ($XDG_CACHE_HOME/Soravex, not the current
// directory, which may be anywhere or not writable) and a message box tells the user to look
// there.
#pragma once

#include "afx/String.h"
#include "afx/HResult.h"
#include "afx/Types.h"
#include "afxui/MessageMap.h"

#include <cstddef>

struct ID3D11Device;

class CD3dErrMsg {
 public:
  CD3dErrMsg() = default;
  CD3dErrMsg(const CD3dErrMsg&) = default;
  CD3dErrMsg& operator=(const CD3dErrMsg&) = default;
  virtual ~CD3dErrMsg() = default;

  // Writes the message bytes unchanged to the file (created or truncated; nothing is written
  // when it cannot be opened) and shows "Error compiling shader.  Check shader-error.txt for
  // message." with the caption on the owner window. Always 0.
  int errShader(const void* message, size_t size, HWND owner, CString caption);
  // After a shader the device refused with its compiler's message (E_INVALIDARG and a log), the
  // message goes through errShader with the caption "Shader". 1 when a report was made.
  static int errShaderOf(ID3D11Device* device, HRESULT hr);
  // Where the file goes; empty when the user's cache folder is not known.
  static CString errorFilePath();

  CString m_strText;
};

class CD3dErrMsgqv : public CD3dErrMsg {};
