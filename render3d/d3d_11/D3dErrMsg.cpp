/*
 * Turns a failed shader compilation into a log file and a message box: errShaderOf takes the
 * compiler's text from the device and hands it to errShader, which writes it to the path
 * errorFilePath builds.
 */
#include "render3d/d3d_11/D3dErrMsg.h"

#include "afxui/Wnd.h"

#include "d3d11gl/D3D11.h"

#include <QStandardPaths>

#include <cstring>
#include <filesystem>
#include <fstream>

CString CD3dErrMsg::errorFilePath() {
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (cache.isEmpty()) return CString();
  return CString(cache.toUtf8().constData()) + u"/Soravex/shader-error.txt";
}

int CD3dErrMsg::errShaderOf(ID3D11Device* device, HRESULT hr) {
  if (!device || hr != E_INVALIDARG) return 0;
  const char* log = device->GetShaderLog();
  if (!log || !*log) return 0;
  // strlen leaves the terminating zero out, so the file holds only the text.
  CD3dErrMsgqv().errShader(log, std::strlen(log), nullptr, CString("Shader"));
  return 1;
}

int CD3dErrMsg::errShader(const void* message, size_t size, HWND owner, CString caption) {
  const CString path = errorFilePath();
  if (!path.IsEmpty()) {
    const std::filesystem::path file(path.toUtf8());
    std::error_code ec;
    // The error_code overload reports a failure without throwing; the stream test below then skips
    // the write if the file did not open.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out && message && size) out.write(static_cast<const char*>(message), static_cast<std::streamsize>(size));
  }
  const CString text(u"Error compiling shader.  Check shader-error.txt for message.");
  if (CWnd* window = owner ? CWnd::FromHandle(owner) : nullptr)
    window->MessageBox(text, caption, MB_OK);
  else
    MessageBoxW(nullptr, text, caption, MB_OK);
  return 0;
}
