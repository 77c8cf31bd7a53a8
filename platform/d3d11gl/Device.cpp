// The device: checks each description as Direct3D 11 does and makes the GL object behind it.
#include "d3d11gl/D3D11.h"

#include "d3d11gl/DXGI.h"
#include "d3d11gl/Objects.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace d3d11gl {

// Shader ids key the program cache as (vertex id, pixel id), so one shader may be part of several
// programs and the whole map is walked. An entry is dropped even when the context can't be made
// current; just the GL delete is skipped then, since it would go to no context or a foreign one.
void DeviceCore::forgetShader(uint64_t id) {
  for (auto it = programs.begin(); it != programs.end();) {
    if (it->first.first == id || it->first.second == id) {
      if (current()) gl.DeleteProgram(it->second);
      it = programs.erase(it);
    } else {
      ++it;
    }
  }
}

// The test of gl.DeleteProgram comes first because D3D11GLCreateDevice can abandon a core whose GL
// functions did not load. Calling through the empty pointer would crash, and without a current
// context the names can't be deleted at all.
DeviceCore::~DeviceCore() {
  if (!gl.DeleteProgram || !current()) return;
  for (auto& [key, program] : programs) gl.DeleteProgram(program);
  gl.DeleteFramebuffers(2, scratchFbo);
}

namespace {

// The S3TC formats, which glcorearb.h leaves out (EXT_texture_compression_s3tc, EXT_texture_sRGB).
constexpr GLenum kRgbaDxt1 = 0x83F1, kRgbaDxt3 = 0x83F2, kRgbaDxt5 = 0x83F3;
constexpr GLenum kSrgbAlphaDxt1 = 0x8C4D, kSrgbAlphaDxt3 = 0x8C4E, kSrgbAlphaDxt5 = 0x8C4F;

// The bytes value counts one 4 x 4 block, not a texel: 8 for BC1 and BC4, 16 for the others. The
// upload format and type keep their defaults, because a compressed upload takes the internal
// format alone.
GlFormat blockFormat(GLenum internal, UINT bytes, GlFormat::Need need) {
  GlFormat f;
  f.internal = internal;
  f.bytes = bytes;
  f.block = true;
  f.need = need;
  return f;
}

}  // namespace

// Tells whether the layer has a GL counterpart for the format, without regard to the running
// context; DeviceCore::offers answers that second question. On false, *out is left as it was, so
// callers must test the result before they read it.
bool glFormatOf(DXGI_FORMAT format, GlFormat* out) {
  using N = GlFormat::Need;
  switch (format) {
    case DXGI_FORMAT_R8G8B8A8_UNORM: *out = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4}; return true;
    // Stored like R8G8B8A8; just the order of the client's bytes differs. GL_BGRA makes GL swap
    // red and blue during the upload, so shaders see the same channels for both formats.
    case DXGI_FORMAT_B8G8R8A8_UNORM: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4}; return true;
    case DXGI_FORMAT_R32G32B32A32_FLOAT: *out = {GL_RGBA32F, GL_RGBA, GL_FLOAT, 16}; return true;
    case DXGI_FORMAT_R32_FLOAT: *out = {GL_R32F, GL_RED, GL_FLOAT, 4}; return true;
    case DXGI_FORMAT_D24_UNORM_S8_UINT:
      *out = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, true, true};
      return true;
    case DXGI_FORMAT_D32_FLOAT: *out = {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, true, false}; return true;
    // BC1 keeps its one-bit alpha, as Direct3D decodes it.
    case DXGI_FORMAT_BC1_UNORM: *out = blockFormat(kRgbaDxt1, 8, N::S3tc); return true;
    case DXGI_FORMAT_BC1_UNORM_SRGB: *out = blockFormat(kSrgbAlphaDxt1, 8, N::S3tcSrgb); return true;
    case DXGI_FORMAT_BC2_UNORM: *out = blockFormat(kRgbaDxt3, 16, N::S3tc); return true;
    case DXGI_FORMAT_BC2_UNORM_SRGB: *out = blockFormat(kSrgbAlphaDxt3, 16, N::S3tcSrgb); return true;
    case DXGI_FORMAT_BC3_UNORM: *out = blockFormat(kRgbaDxt5, 16, N::S3tc); return true;
    case DXGI_FORMAT_BC3_UNORM_SRGB: *out = blockFormat(kSrgbAlphaDxt5, 16, N::S3tcSrgb); return true;
    case DXGI_FORMAT_BC4_UNORM: *out = blockFormat(GL_COMPRESSED_RED_RGTC1, 8, N::Core); return true;
    case DXGI_FORMAT_BC4_SNORM: *out = blockFormat(GL_COMPRESSED_SIGNED_RED_RGTC1, 8, N::Core); return true;
    case DXGI_FORMAT_BC5_UNORM: *out = blockFormat(GL_COMPRESSED_RG_RGTC2, 16, N::Core); return true;
    case DXGI_FORMAT_BC5_SNORM: *out = blockFormat(GL_COMPRESSED_SIGNED_RG_RGTC2, 16, N::Core); return true;
    case DXGI_FORMAT_BC6H_UF16: *out = blockFormat(GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT, 16, N::Bptc); return true;
    case DXGI_FORMAT_BC6H_SF16: *out = blockFormat(GL_COMPRESSED_RGB_BPTC_SIGNED_FLOAT, 16, N::Bptc); return true;
    case DXGI_FORMAT_BC7_UNORM: *out = blockFormat(GL_COMPRESSED_RGBA_BPTC_UNORM, 16, N::Bptc); return true;
    case DXGI_FORMAT_BC7_UNORM_SRGB: *out = blockFormat(GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM, 16, N::Bptc); return true;
    default: return false;
  }
}

// The flags tested here are filled by readCompressedFormats, which has to run before the first
// texture is made. CreateTexture2D refuses a format that glFormatOf knows but this context lacks,
// rather than letting the GL upload fail.
bool DeviceCore::offers(const GlFormat& f) const {
  switch (f.need) {
    case GlFormat::Core: return true;
    case GlFormat::S3tc: return s3tc;
    case GlFormat::S3tcSrgb: return s3tcSrgb;
    case GlFormat::Bptc: return bptc;
  }
  return false;
}

// Needs a current context and loaded functions. Extensions are read one by one through GetStringi
// because a core profile no longer has the single GL_EXTENSIONS string.
void DeviceCore::readCompressedFormats() {
  GLint major = 0, minor = 0, count = 0;
  gl.GetIntegerv(GL_MAJOR_VERSION, &major);
  gl.GetIntegerv(GL_MINOR_VERSION, &minor);
  // BPTC became core in GL 4.2, so the version alone can settle it: 4.2 gives 42 and passes, 3.3
  // gives 33 and has to find the ARB extension in the loop below.
  bptc = major * 10 + minor >= 42;
  bool srgb = false, s3tcSrgbExt = false;
  gl.GetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* name = reinterpret_cast<const char*>(gl.GetStringi(GL_EXTENSIONS, GLuint(i)));
    if (!name) continue;
    const std::string_view n(name);
    if (n == "GL_EXT_texture_compression_s3tc") s3tc = true;
    else if (n == "GL_EXT_texture_sRGB") srgb = true;
    else if (n == "GL_EXT_texture_compression_s3tc_srgb") s3tcSrgbExt = true;
    else if (n == "GL_ARB_texture_compression_bptc") bptc = true;
  }
  // EXT_texture_sRGB carries the sRGB S3TC formats only together with S3TC itself.
  s3tcSrgb = s3tcSrgbExt || (s3tc && srgb);
}

// A name of 0 means no GL object was made, as for a staging buffer. The name belongs to the
// device's context, so that context is made current before the delete.
Buffer::~Buffer() {
  if (name && core().current()) core().gl.DeleteBuffers(1, &name);
}

Texture2D::~Texture2D() {
  if (name && core().current()) core().gl.DeleteTextures(1, &name);
}

SamplerState::~SamplerState() {
  if (name && core().current()) core().gl.DeleteSamplers(1, &name);
}

// The state Direct3D 11 prescribes when no rasterizer state is bound: solid fill, back faces
// culled, clockwise triangles in front and depth clipping on. The initialiser is positional, so
// its values must keep the order of the record's fields.
D3D11_RASTERIZER_DESC defaultRasterizerDesc() {
  return {D3D11_FILL_SOLID, D3D11_CULL_BACK, FALSE, 0, 0.0f, 0.0f, TRUE, FALSE, FALSE, FALSE};
}

// Direct3D's state for an unbound depth-stencil state: depth test on with LESS, depth writes on,
// stencil off with full masks. Front and back faces share the same operations, which keep the
// stencil value.
D3D11_DEPTH_STENCIL_DESC defaultDepthStencilDesc() {
  const D3D11_DEPTH_STENCILOP_DESC op{D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP,
                                      D3D11_COMPARISON_ALWAYS};
  return {TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS, FALSE, 0xff, 0xff, op, op};
}

// All the targets are filled, not just the first, so the record stays right if independent
// blending is looked at. ONE and ZERO with ADD give the source colour unchanged, which matches
// blending being off.
D3D11_BLEND_DESC defaultBlendDesc() {
  D3D11_BLEND_DESC d{};
  for (auto& rt : d.RenderTarget)
    rt = {FALSE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE, D3D11_BLEND_ZERO,
          D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL};
  return d;
}

namespace {

// Compiles GLSL source of one stage; 0 with the log in core.shaderLog when it fails.
GLuint compileStage(DeviceCore& core, GLenum stage, const void* code, SIZE_T length) {
  // Checked before a shader object is made, so this path has nothing to delete. The log is still
  // set, which lets GetShaderLog explain the failure.
  if (!code || length == 0) {
    core.shaderLog = "no shader source";
    return 0;
  }
  GlFunctions& gl = core.gl;
  GLuint shader = gl.CreateShader(stage);
  const GLchar* text = static_cast<const GLchar*>(code);
  // The length goes to GL explicitly, so the source needs no terminating zero.
  const GLint len = static_cast<GLint>(length);
  gl.ShaderSource(shader, 1, &text, &len);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint logLength = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    // The buffer holds at least one zero byte, so it is a valid string even when GL reports a log
    // length of 0. The reported length counts the terminator, and the resize cuts the string at
    // its first zero; an empty log gets a fixed message instead.
    std::string log(static_cast<size_t>(logLength > 0 ? logLength : 1), '\0');
    gl.GetShaderInfoLog(shader, logLength, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    core.shaderLog = log.empty() ? "the shader does not compile" : log;
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

// The "#pragma register(Name, bN)" lines of a source.
std::vector<std::pair<std::string, UINT>> blockSlotsOf(const void* code, SIZE_T length) {
  std::vector<std::pair<std::string, UINT>> slots;
  const std::string_view text(static_cast<const char*>(code), length);
  size_t at = 0;
  auto blanks = [&] {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  };
  // Skips blanks, then consumes the word if it comes next; on a mismatch the position stays at the
  // word. The position never goes beyond the end of the text, which substr requires.
  auto take = [&](std::string_view word) {
    blanks();
    if (text.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
  };
  auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t hash = text.find('#'); hash != std::string_view::npos; hash = text.find('#', hash + 1)) {
    at = hash + 1;
    if (!take("pragma") || !take("register") || !take("(")) continue;
    blanks();
    const size_t nameStart = at;
    while (at < text.size() && isWord(text[at])) ++at;
    const std::string name(text.substr(nameStart, at - nameStart));
    if (name.empty() || !take(",") || !take("b")) continue;
    UINT slot = 0;
    const size_t digits = at;
    // Three digits at most keep the number from overflowing. With a longer one, such as b1234, the
    // next character is not the closing bracket, so the line is dropped.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - digits < 3)
      slot = slot * 10 + UINT(text[at++] - '0');
    if (at == digits || !take(")")) continue;
    slots.emplace_back(name, slot);
  }
  return slots;
}

// Links shaders into a program; 0 with the log in core.shaderLog when it fails.
GLuint linkProgram(DeviceCore& core, std::initializer_list<GLuint> shaders) {
  GlFunctions& gl = core.gl;
  GLuint program = gl.CreateProgram();
  for (GLuint s : shaders) gl.AttachShader(program, s);
  gl.LinkProgram(program);
  GLint ok = 0;
  gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint logLength = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    std::string log(static_cast<size_t>(logLength > 0 ? logLength : 1), '\0');
    gl.GetProgramInfoLog(program, logLength, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    core.shaderLog = log.empty() ? "the shaders do not link" : log;
    gl.DeleteProgram(program);
    return 0;
  }
  return program;
}

// Takes the usage as an unsigned number, so a value outside the enumeration, a negative one
// included, is refused before validAccess switches on it.
bool validUsage(UINT usage) { return usage <= D3D11_USAGE_STAGING; }

// Direct3D's rules tying usage, CPU access and binding together.
bool validAccess(D3D11_USAGE usage, UINT cpu, UINT bind, bool hasData) {
  const UINT rw = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;
  if (cpu & ~rw) return false;
  switch (usage) {
    case D3D11_USAGE_DEFAULT: return cpu == 0;
    case D3D11_USAGE_IMMUTABLE: return cpu == 0 && hasData;
    case D3D11_USAGE_DYNAMIC: return cpu == D3D11_CPU_ACCESS_WRITE;
    case D3D11_USAGE_STAGING: return cpu != 0 && bind == 0;
  }
  return false;
}

// The device is both the Direct3D and the DXGI object, with one reference count for both
// interfaces. It checks descriptions and makes objects; the GL functions, the program cache and
// the shader log live in the shared DeviceCore, while the immediate context belongs to the device.
class Device final : public ID3D11Device, public IDXGIDevice4 {
 public:
  explicit Device(std::shared_ptr<DeviceCore> core) : core_(std::move(core)) {
    core_->device = this;
    context_ = makeContext(core_, this);
  }
  // The context's bindings are cleared while the device and the core are still whole. The core is
  // shared and may outlive the device, so its pointer back is reset last rather than left
  // dangling.
  ~Device() override {
    context_->ClearState();
    context_.reset();
    core_->device = nullptr;
  }

  // The result goes out as an untyped pointer, so the cast to the interface asked for is
  // essential: the two bases lie at different addresses within the object, and a caller given the
  // wrong one would use the wrong virtual table.
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (implements<ID3D11Device>(riid)) {
      *out = static_cast<ID3D11Device*>(this);
    } else if (implements<IDXGIDevice4>(riid)) {
      *out = static_cast<IDXGIDevice4*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

  HRESULT GetAdapter(IDXGIAdapter** adapter) override { return adapterFor(core_->provider, adapter); }
  HRESULT SetMaximumFrameLatency(UINT latency) override {
    if (latency < 1 || latency > 16) return E_INVALIDARG;
    frameLatency_ = latency;
    return S_OK;
  }
  HRESULT GetMaximumFrameLatency(UINT* latency) override {
    if (!latency) return E_INVALIDARG;
    *latency = frameLatency_;
    return S_OK;
  }
  // The adapter is held just for this call. The caller's reference comes from the QueryInterface
  // on it, so a refused interface leaves *parent to that call and leaks nothing.
  HRESULT GetParent(REFIID riid, void** parent) override {
    if (!parent) return E_INVALIDARG;
    *parent = nullptr;
    ComPtr<IDXGIAdapter> adapter;
    const HRESULT hr = GetAdapter(adapter.GetAddressOf());
    return FAILED(hr) ? hr : adapter->QueryInterface(riid, parent);
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is taken from the decrement itself. Reading refs_ again could see another thread's
    // change, and after the delete the member no longer exists.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initial,
                       ID3D11Buffer** out) override {
    if (out) *out = nullptr;
    if (!desc || desc->ByteWidth == 0 || !validUsage(desc->Usage)) return E_INVALIDARG;
    if (initial && !initial->pSysMem) return E_INVALIDARG;
    if (!validAccess(desc->Usage, desc->CPUAccessFlags, desc->BindFlags, initial != nullptr)) return E_INVALIDARG;
    const UINT known = D3D11_BIND_VERTEX_BUFFER | D3D11_BIND_INDEX_BUFFER | D3D11_BIND_CONSTANT_BUFFER |
                       D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_STREAM_OUTPUT;
    if (desc->BindFlags & ~known) return E_INVALIDARG;
    if (desc->BindFlags & D3D11_BIND_CONSTANT_BUFFER) {
      // A constant buffer is bound alone, in whole 16-byte registers, at most 4096 of them.
      if (desc->BindFlags != D3D11_BIND_CONSTANT_BUFFER || desc->ByteWidth % 16 != 0 || desc->ByteWidth > 65536)
        return E_INVALIDARG;
    }
    // As in Direct3D, a null out asks for validation alone, and S_FALSE means the description
    // would do. This comes after the checks and before any GL call, so it needs no current
    // context. The other creation methods follow the same order.
    if (!out) return S_FALSE;
    if (!core_->current()) return DXGI_ERROR_DEVICE_REMOVED;
    ComPtr<Buffer> b;
    b.Attach(new Buffer(core_, *desc));
    // Dynamic and staging buffers keep a copy in system memory, zeroed when no data is given. A
    // dynamic buffer has a GL buffer besides, a staging one has the memory alone, and default and
    // immutable ones have just the GL buffer.
    if (desc->Usage == D3D11_USAGE_DYNAMIC || desc->Usage == D3D11_USAGE_STAGING) {
      b->memory.assign(desc->ByteWidth, 0);
      if (initial) std::memcpy(b->memory.data(), initial->pSysMem, desc->ByteWidth);
    }
    if (desc->Usage != D3D11_USAGE_STAGING) {
      GlFunctions& gl = core_->gl;
      // GL keeps errors until they are read. Older ones are drained here so that the check after
      // BufferData reports this allocation and not an earlier call.
      while (gl.GetError() != GL_NO_ERROR) {
      }
      gl.GenBuffers(1, &b->name);
      // The copy target is used because it has no part in drawing: binding to the element array
      // target would change the index buffer of the bound vertex array.
      gl.BindBuffer(GL_COPY_WRITE_BUFFER, b->name);
      gl.BufferData(GL_COPY_WRITE_BUFFER, desc->ByteWidth, initial ? initial->pSysMem : nullptr,
                    desc->Usage == D3D11_USAGE_DYNAMIC ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
      gl.BindBuffer(GL_COPY_WRITE_BUFFER, 0);
      // The ComPtr still owns the buffer at this point, so returning releases it and its
      // destructor deletes the GL name. Detach hands the reference over once nothing can fail any
      // more.
      if (gl.GetError() == GL_OUT_OF_MEMORY) return E_OUTOFMEMORY;
    }
    *out = b.Detach();
    return S_OK;
  }

  HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initial,
                          ID3D11Texture2D** out) override {
    if (out) *out = nullptr;
    GlFormat f;
    if (!desc || desc->Width == 0 || desc->Height == 0 || desc->Width > 16384 || desc->Height > 16384 ||
        desc->ArraySize != 1 || desc->SampleDesc.Count != 1 || !validUsage(desc->Usage) ||
        !glFormatOf(desc->Format, &f) || !core_->offers(f))
      return E_INVALIDARG;
    if (!validAccess(desc->Usage, desc->CPUAccessFlags, desc->BindFlags, initial != nullptr)) return E_INVALIDARG;
    const UINT bind = desc->BindFlags;
    if (bind & ~(D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET | D3D11_BIND_DEPTH_STENCIL)) return E_INVALIDARG;
    // A depth target needs a depth format, and a depth format is nothing else.
    if ((bind & D3D11_BIND_DEPTH_STENCIL) && !f.depth) return E_INVALIDARG;
    if (f.depth && (bind & (D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE))) return E_INVALIDARG;
    // Blocks are only read by shaders, and Direct3D 11 wants the top level in whole blocks.
    // The context maps and copies texels, so CPU-side block textures are not offered.
    if (f.block && ((bind & ~UINT(D3D11_BIND_SHADER_RESOURCE)) || desc->Width % 4 || desc->Height % 4 ||
                    desc->Usage == D3D11_USAGE_DYNAMIC || desc->Usage == D3D11_USAGE_STAGING))
      return E_INVALIDARG;
    // 0 asks for the whole chain, down to 1 x 1.
    UINT chain = 1;
    while ((std::max(desc->Width, desc->Height) >> chain) != 0) ++chain;
    // The larger side sets the chain's length: 256 x 64 gives 9 levels, since 256 >> 8 is 1 and
    // 256 >> 9 is 0. A count above that is refused.
    const UINT levels = desc->MipLevels ? desc->MipLevels : chain;
    if (levels > chain) return E_INVALIDARG;
    // The context maps and copies one level: CPU-side textures have only that one.
    if (levels > 1 && (desc->Usage == D3D11_USAGE_DYNAMIC || desc->Usage == D3D11_USAGE_STAGING)) return E_INVALIDARG;
    // The smaller side reaches 1 before the larger one and has to stay there: level 7 of 256 x 64
    // is 2 x 1, although 64 >> 7 is 0.
    auto levelSize = [&](UINT size, UINT level) { return std::max(1u, size >> level); };
    if (initial)
      for (UINT level = 0; level < levels; ++level) {
        // The initial data is an array with one entry per level, also when the description asked
        // for the whole chain with 0, so the caller must supply as many entries as the resolved
        // count. A pitch of 0 is taken as tightly packed rows.
        const D3D11_SUBRESOURCE_DATA& data = initial[level];
        if (!data.pSysMem) return E_INVALIDARG;
        if (data.SysMemPitch != 0 && data.SysMemPitch < f.rowBytes(levelSize(desc->Width, level))) return E_INVALIDARG;
      }
    if (!out) return S_FALSE;
    if (!core_->current()) return DXGI_ERROR_DEVICE_REMOVED;
    D3D11_TEXTURE2D_DESC d = *desc;
    // The texture keeps the resolved count, never 0. CreateShaderResourceView compares a view's
    // level count with this value.
    d.MipLevels = levels;
    ComPtr<Texture2D> t;
    t.Attach(new Texture2D(core_, d, f));
    auto pitchOf = [&](UINT level) {
      const UINT tight = f.rowBytes(levelSize(d.Width, level));
      return initial && initial[level].SysMemPitch ? initial[level].SysMemPitch : tight;
    };
    if (d.Usage == D3D11_USAGE_STAGING || d.Usage == D3D11_USAGE_DYNAMIC) {
      // Rows are copied one at a time because the caller's pitch may be wider than the texture's
      // own. Level 0 is enough: the checks above leave CPU-side textures a single level and no
      // block format, so d.Height is also the number of rows.
      t->memory.assign(size_t(t->rowPitch()) * d.Height, 0);
      if (initial)
        for (UINT y = 0; y < d.Height; ++y)
          std::memcpy(t->memory.data() + size_t(y) * t->rowPitch(),
                      static_cast<const uint8_t*>(initial->pSysMem) + size_t(y) * pitchOf(0), t->rowPitch());
    }
    if (d.Usage != D3D11_USAGE_STAGING) {
      GlFunctions& gl = core_->gl;
      while (gl.GetError() != GL_NO_ERROR) {
      }
      gl.GenTextures(1, &t->name);
      gl.BindTexture(GL_TEXTURE_2D, t->name);
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
      // GL's default maximum level is 1000, which would leave a texture with a shorter chain
      // incomplete and unreadable with a mipmap filter. With 3 levels the maximum is 2.
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels - 1));
      // Without a sampler bound, Direct3D samples linear (between levels too) and clamped.
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f.depth ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f.depth ? GL_NEAREST : GL_LINEAR);
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      // With an unpack buffer bound, GL would take the pixel pointer as an offset into it.
      // Alignment 1 and row length 0 state that rows follow each other without padding, which
      // holds for the data passed below.
      gl.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
      gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
      gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      // Declared outside the loop so that its storage is reused from level to level; the pointer
      // into it has to stay valid until the upload call at the end of each pass.
      std::vector<uint8_t> packed;
      for (UINT level = 0; level < levels; ++level) {
        const UINT w = levelSize(d.Width, level), h = levelSize(d.Height, level);
        const UINT rowBytes = f.rowBytes(w), rows = f.rows(h);
        const void* pixels = nullptr;
        if (initial) {
          // Rows given with a wider pitch are packed first.
          pixels = initial[level].pSysMem;
          if (pitchOf(level) != rowBytes) {
            packed.resize(size_t(rowBytes) * rows);
            for (UINT y = 0; y < rows; ++y)
              std::memcpy(packed.data() + size_t(y) * rowBytes,
                          static_cast<const uint8_t*>(pixels) + size_t(y) * pitchOf(level), rowBytes);
            pixels = packed.data();
          }
        }
        // Both calls also allocate the level when the pixels are null, so a texture without
        // initial data still gets its whole chain. The compressed call needs the exact byte size
        // of the level, and GL reports an error if it differs.
        if (f.block)
          gl.CompressedTexImage2D(GL_TEXTURE_2D, GLint(level), f.internal, GLsizei(w), GLsizei(h), 0,
                                  GLsizei(size_t(rowBytes) * rows), pixels);
        else
          gl.TexImage2D(GL_TEXTURE_2D, GLint(level), GLint(f.internal), GLsizei(w), GLsizei(h), 0, f.format, f.type,
                        pixels);
      }
      gl.BindTexture(GL_TEXTURE_2D, 0);
      // The errors were drained before, so this one belongs to the calls above. On either failure
      // the ComPtr releases the texture, whose destructor deletes the name.
      const GLenum error = gl.GetError();
      if (error == GL_OUT_OF_MEMORY) return E_OUTOFMEMORY;
      if (error != GL_NO_ERROR) return E_INVALIDARG;
    }
    *out = t.Detach();
    return S_OK;
  }

  // Shared by render-target and depth-stencil views, which differ in the bind flag they need and
  // in their default description. A null description takes that default, and an unknown format
  // takes the texture's own. A view can't reinterpret the format and shows level 0 alone.
  template <class ViewT, class Desc>
  HRESULT makeView(ID3D11Resource* resource, const Desc* desc, UINT needBind, Desc deflt, ViewT** out) {
    if (out) *out = nullptr;
    ComPtr<ID3D11Texture2D> t;
    // Asking for the texture interface turns away buffers, which have no views here. The ComPtr
    // keeps the texture alive for the rest of the call.
    if (!resource || FAILED(resource->QueryInterface(__uuidof(ID3D11Texture2D), reinterpret_cast<void**>(t.GetAddressOf()))))
      return E_INVALIDARG;
    auto* tex = static_cast<Texture2D*>(t.Get());
    if (!(tex->desc.BindFlags & needBind)) return E_INVALIDARG;
    Desc d = desc ? *desc : deflt;
    if (d.Format == DXGI_FORMAT_UNKNOWN) d.Format = tex->desc.Format;
    if (d.Format != tex->desc.Format || d.ViewDimension != deflt.ViewDimension || d.Texture2D.MipSlice != 0)
      return E_INVALIDARG;
    if (!out) return S_FALSE;
    *out = new ViewT(core_, tex, d);
    return S_OK;
  }

  HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                   ID3D11ShaderResourceView** out) override {
    if (out) *out = nullptr;
    ComPtr<ID3D11Texture2D> t;
    if (!resource || FAILED(resource->QueryInterface(__uuidof(ID3D11Texture2D), reinterpret_cast<void**>(t.GetAddressOf()))))
      return E_INVALIDARG;
    auto* tex = static_cast<Texture2D*>(t.Get());
    if (!(tex->desc.BindFlags & D3D11_BIND_SHADER_RESOURCE)) return E_INVALIDARG;
    // The view gets the description built here and not the caller's, so an unknown format and a
    // level count of -1, which means all the levels from the first, are already resolved in what
    // it stores.
    const UINT levels = tex->desc.MipLevels;
    D3D11_SHADER_RESOURCE_VIEW_DESC d{};
    d.Format = tex->desc.Format;
    d.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    d.Texture2D = {0, levels};
    // A view sees the whole chain: GL 3.3 has no texture views to show a part of it.
    if (desc) {
      if ((desc->Format != DXGI_FORMAT_UNKNOWN && desc->Format != tex->desc.Format) ||
          desc->ViewDimension != D3D11_SRV_DIMENSION_TEXTURE2D || desc->Texture2D.MostDetailedMip != 0 ||
          (desc->Texture2D.MipLevels != levels && desc->Texture2D.MipLevels != UINT(-1)))
        return E_INVALIDARG;
    }
    if (!out) return S_FALSE;
    *out = new ShaderResourceView(core_, tex, d);
    return S_OK;
  }

  HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                 ID3D11RenderTargetView** out) override {
    D3D11_RENDER_TARGET_VIEW_DESC deflt{};
    deflt.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
    RenderTargetView* view = nullptr;
    // makeView writes a pointer to the concrete class, which can't go straight into the caller's
    // interface pointer, hence the local. Passing null on when out is null keeps the
    // validation-only answer S_FALSE.
    const HRESULT hr = makeView(resource, desc, D3D11_BIND_RENDER_TARGET, deflt, out ? &view : nullptr);
    if (out) *out = view;
    return hr;
  }

  HRESULT CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                 ID3D11DepthStencilView** out) override {
    D3D11_DEPTH_STENCIL_VIEW_DESC deflt{};
    deflt.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
    DepthStencilView* view = nullptr;
    const HRESULT hr = makeView(resource, desc, D3D11_BIND_DEPTH_STENCIL, deflt, out ? &view : nullptr);
    if (out) *out = view;
    return hr;
  }

  HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count, const void* vertexCode,
                            SIZE_T codeLength, ID3D11InputLayout** out) override {
    if (out) *out = nullptr;
    // The vertex code must be given, as in Direct3D, but its contents are not compared with the
    // elements. The layout works through fixed attribute locations instead.
    if (!elements || count == 0 || count > 16 || !vertexCode || codeLength == 0) return E_INVALIDARG;
    ComPtr<InputLayout> layout;
    layout.Attach(new InputLayout(core_));
    UINT next[16] = {};  // the appended offset per input slot
    for (UINT i = 0; i < count; ++i) {
      const D3D11_INPUT_ELEMENT_DESC& e = elements[i];
      if (!e.SemanticName || e.InputSlot >= 16 || e.InputSlotClass != D3D11_INPUT_PER_VERTEX_DATA) return E_INVALIDARG;
      GLint location = -1;
      // These locations are a contract with the vertex shaders, which must declare the same ones:
      // POSITION 0, NORMAL 1, COLOR0 2, COLOR1 3, TEXCOORD0 4. Names are compared with their case,
      // and any other semantic fails the whole layout.
      if (std::strcmp(e.SemanticName, "POSITION") == 0 && e.SemanticIndex == 0) location = 0;
      else if (std::strcmp(e.SemanticName, "NORMAL") == 0 && e.SemanticIndex == 0) location = 1;
      else if (std::strcmp(e.SemanticName, "COLOR") == 0 && e.SemanticIndex < 2) location = 2 + GLint(e.SemanticIndex);
      else if (std::strcmp(e.SemanticName, "TEXCOORD") == 0 && e.SemanticIndex == 0) location = 4;
      if (location < 0) return E_INVALIDARG;
      GLint components = 0;
      GLenum type = GL_FLOAT;
      GLboolean normalized = GL_FALSE;
      UINT bytes = 0;
      switch (e.Format) {
        case DXGI_FORMAT_R32G32B32A32_FLOAT: components = 4; bytes = 16; break;
        case DXGI_FORMAT_R32G32B32_FLOAT: components = 3; bytes = 12; break;
        case DXGI_FORMAT_R32G32_FLOAT: components = 2; bytes = 8; break;
        case DXGI_FORMAT_R32_FLOAT: components = 1; bytes = 4; break;
        case DXGI_FORMAT_R8G8B8A8_UNORM:
          // Normalized, so a byte of 255 arrives in the shader as 1.0; the float formats pass
          // through unchanged.
          components = 4, type = GL_UNSIGNED_BYTE, normalized = GL_TRUE, bytes = 4;
          break;
        default: return E_INVALIDARG;
      }
      // Appended elements follow the previous one in the same slot. A position of three floats
      // takes offset 0, an appended normal 12, an appended byte colour 24, and a further element
      // would start at 28. An explicit offset moves the running position too, so later appended
      // elements continue after it.
      const UINT offset = e.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT ? next[e.InputSlot] : e.AlignedByteOffset;
      next[e.InputSlot] = offset + bytes;
      layout->attributes.push_back({GLuint(location), components, type, normalized, e.InputSlot, offset});
    }
    if (!out) return S_FALSE;
    *out = layout.Detach();
    return S_OK;
  }

  template <class ShaderT>
  HRESULT makeShader(GLenum stage, const void* code, SIZE_T length, ShaderT** out) {
    if (out) *out = nullptr;
    if (!core_->current()) return DXGI_ERROR_DEVICE_REMOVED;
    // The source is compiled even when out is null, because compiling is the validation. On
    // failure the log stays in the core for GetShaderLog; a success clears the message of an
    // earlier failure.
    const GLuint name = compileStage(*core_, stage, code, length);
    if (!name) return E_INVALIDARG;
    core_->shaderLog.clear();
    if (!out) {
      core_->gl.DeleteShader(name);
      return S_FALSE;
    }
    auto* s = new ShaderT(core_);
    s->name = name;
    // The program cache uses this counter and not the GL name, because GL may hand out the name of
    // a deleted shader again and a new shader would then match an old program.
    s->id = core_->nextShaderId++;
    s->blockSlots = blockSlotsOf(code, length);
    *out = s;
    return S_OK;
  }

  HRESULT CreateVertexShader(const void* code, SIZE_T length, ID3D11ClassLinkage*, ID3D11VertexShader** out) override {
    VertexShader* s = nullptr;
    const HRESULT hr = makeShader(GL_VERTEX_SHADER, code, length, out ? &s : nullptr);
    if (out) *out = s;
    return hr;
  }

  HRESULT CreatePixelShader(const void* code, SIZE_T length, ID3D11ClassLinkage*, ID3D11PixelShader** out) override {
    PixelShader* s = nullptr;
    const HRESULT hr = makeShader(GL_FRAGMENT_SHADER, code, length, out ? &s : nullptr);
    if (out) *out = s;
    return hr;
  }

  HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** out) override {
    if (out) *out = nullptr;
    if (!desc) return E_INVALIDARG;
    // Without independent blending the first target speaks for all eight, so the other entries may
    // hold anything. A target with blending off isn't checked either, as its factors have no
    // effect.
    const UINT n = desc->IndependentBlendEnable ? 8 : 1;
    for (UINT i = 0; i < n; ++i) {
      const auto& rt = desc->RenderTarget[i];
      // The blend enumeration has a gap at 12 and 13, so the range test alone would let two
      // undefined values through.
      auto ok = [](D3D11_BLEND b) { return b >= D3D11_BLEND_ZERO && b <= D3D11_BLEND_INV_BLEND_FACTOR && b != 12 && b != 13; };
      auto okOp = [](D3D11_BLEND_OP o) { return o >= D3D11_BLEND_OP_ADD && o <= D3D11_BLEND_OP_MAX; };
      if (rt.BlendEnable && !(ok(rt.SrcBlend) && ok(rt.DestBlend) && ok(rt.SrcBlendAlpha) && ok(rt.DestBlendAlpha) &&
                              okOp(rt.BlendOp) && okOp(rt.BlendOpAlpha)))
        return E_INVALIDARG;
    }
    if (!out) return S_FALSE;
    *out = new BlendState(core_, *desc);
    return S_OK;
  }

  HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** out) override {
    if (out) *out = nullptr;
    // The comparison functions start at 1, so a zero-filled description is refused here.
    if (!desc || desc->DepthFunc < D3D11_COMPARISON_NEVER || desc->DepthFunc > D3D11_COMPARISON_ALWAYS ||
        desc->DepthWriteMask > D3D11_DEPTH_WRITE_MASK_ALL)
      return E_INVALIDARG;
    if (!out) return S_FALSE;
    *out = new DepthStencilState(core_, *desc);
    return S_OK;
  }

  HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** out) override {
    if (out) *out = nullptr;
    // Neither the fill nor the cull enumeration has a value of 0, so a description left zeroed is
    // refused instead of being read as a default.
    if (!desc || (desc->FillMode != D3D11_FILL_SOLID && desc->FillMode != D3D11_FILL_WIREFRAME) ||
        desc->CullMode < D3D11_CULL_NONE || desc->CullMode > D3D11_CULL_BACK)
      return E_INVALIDARG;
    if (!out) return S_FALSE;
    *out = new RasterizerState(core_, *desc);
    return S_OK;
  }

  HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** out) override {
    if (out) *out = nullptr;
    if (!desc) return E_INVALIDARG;
    // A result of 0 marks an unsupported mode, which is safe as a marker because none of the four
    // GL constants is 0. MIRROR_ONCE falls into it and is refused.
    auto wrap = [](D3D11_TEXTURE_ADDRESS_MODE m) -> GLint {
      switch (m) {
        case D3D11_TEXTURE_ADDRESS_WRAP: return GL_REPEAT;
        case D3D11_TEXTURE_ADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
        case D3D11_TEXTURE_ADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
        case D3D11_TEXTURE_ADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
        default: return 0;
      }
    };
    const GLint u = wrap(desc->AddressU), v = wrap(desc->AddressV), w = wrap(desc->AddressW);
    // The mask lets through the bits for linear mip (0x1), mag (0x4) and min (0x10) and the
    // anisotropic bit 0x40. Comparison filters use bit 0x80 and are refused.
    if (!u || !v || !w || (desc->Filter & ~0x55u) != 0) return E_INVALIDARG;
    if (!out) return S_FALSE;
    if (!core_->current()) return DXGI_ERROR_DEVICE_REMOVED;
    auto* s = new SamplerState(core_, *desc);
    GlFunctions& gl = core_->gl;
    gl.GenSamplers(1, &s->name);
    const bool minLinear = desc->Filter & 0x10, magLinear = desc->Filter & 0x4, mipLinear = desc->Filter & 0x1;
    // GL joins the minification and the mip choice in one constant. Filter 0x14, linear min and
    // mag with point mip, gives GL_LINEAR_MIPMAP_NEAREST, and 0x15 gives GL_LINEAR_MIPMAP_LINEAR.
    // The anisotropic 0x55 has all three linear bits and ends up like 0x15.
    const GLint minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                      : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    gl.SamplerParameteri(s->name, GL_TEXTURE_MIN_FILTER, minFilter);
    gl.SamplerParameteri(s->name, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
    gl.SamplerParameteri(s->name, GL_TEXTURE_WRAP_S, u);
    gl.SamplerParameteri(s->name, GL_TEXTURE_WRAP_T, v);
    gl.SamplerParameteri(s->name, GL_TEXTURE_WRAP_R, w);
    gl.SamplerParameterfv(s->name, GL_TEXTURE_BORDER_COLOR, desc->BorderColor);
    gl.SamplerParameterf(s->name, GL_TEXTURE_MIN_LOD, desc->MinLOD);
    gl.SamplerParameterf(s->name, GL_TEXTURE_MAX_LOD, desc->MaxLOD);
    *out = s;
    return S_OK;
  }

  D3D_FEATURE_LEVEL GetFeatureLevel() override { return level_; }

  void GetImmediateContext(ID3D11DeviceContext** out) override {
    if (!out) return;
    *out = context_.get();
    // The reference is counted on the device, so a caller who holds just the context keeps the
    // whole device alive. D3D11GLCreateDevice relies on this when no device pointer is asked for.
    AddRef();
  }

  // The pointer leads into the core's string, so it must be read or copied before the next compile
  // or link changes the log.
  const char* GetShaderLog() override { return core_->shaderLog.c_str(); }

  // Links the one stage into a temporary program, because GL reports the layout of uniform blocks
  // for linked programs. The names and members returned in *out belong to the device: they hold
  // until the next successful call or the device's end. On failure *out is untouched.
  HRESULT reflect(const void* code, SIZE_T length, bool pixel, const char* block, D3D11GL_UNIFORM_BLOCK* out) {
    if (!block || !out) return E_INVALIDARG;
    if (!core_->current()) return DXGI_ERROR_DEVICE_REMOVED;
    GlFunctions& gl = core_->gl;
    const GLuint shader = compileStage(*core_, pixel ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER, code, length);
    if (!shader) return E_INVALIDARG;
    const GLuint program = linkProgram(*core_, {shader});
    // The shader is still attached, so GL just marks it and frees it along with the program. If
    // linking failed the program is already gone and the shader goes at once.
    gl.DeleteShader(shader);
    if (!program) return E_INVALIDARG;
    HRESULT hr = E_INVALIDARG;
    const GLuint index = gl.GetUniformBlockIndex(program, block);
    // A name the source lacks, or a block the linker removed as unused, has no index and gives
    // E_INVALIDARG. The program is deleted on that path as well.
    if (index != GL_INVALID_INDEX) {
      GLint size = 0, count = 0;
      gl.GetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
      gl.GetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_ACTIVE_UNIFORMS, &count);
      std::vector<GLint> indices(size_t(count > 0 ? count : 0));
      if (count > 0) gl.GetActiveUniformBlockiv(program, index, GL_UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES, indices.data());
      reflectNames_.clear();
      reflectMembers_.clear();
      for (GLint u : indices) {
        const GLuint ui = GLuint(u);
        GLint offset = 0, nameLength = 0;
        gl.GetActiveUniformsiv(program, 1, &ui, GL_UNIFORM_OFFSET, &offset);
        gl.GetActiveUniformsiv(program, 1, &ui, GL_UNIFORM_NAME_LENGTH, &nameLength);
        std::string name(size_t(nameLength > 0 ? nameLength : 1), '\0');
        gl.GetActiveUniformName(program, ui, nameLength, nullptr, name.data());
        name.resize(std::strlen(name.c_str()));
        reflectNames_.push_back(name);
        reflectMembers_.push_back({nullptr, UINT(offset)});
      }
      // The name pointers are set once all the strings are in place. Taken inside the loop, they
      // could dangle when the vector grows and moves its strings.
      for (size_t i = 0; i < reflectMembers_.size(); ++i) reflectMembers_[i].name = reflectNames_[i].c_str();
      out->size = UINT(size);
      out->members = reflectMembers_.data();
      out->memberCount = UINT(reflectMembers_.size());
      hr = S_OK;
    }
    gl.DeleteProgram(program);
    return hr;
  }

  // Set by D3D11GLCreateDevice after construction, to the level it picked from the caller's list.
  D3D_FEATURE_LEVEL level_ = D3D_FEATURE_LEVEL_11_0;
  const std::shared_ptr<DeviceCore>& core() const { return core_; }

 private:
  std::shared_ptr<DeviceCore> core_;
  std::unique_ptr<ContextBase> context_;
  // Starts at 1, the reference that the creator owns and either hands to the caller or releases.
  std::atomic<ULONG> refs_{1};
  UINT frameLatency_ = 3;
  // Backs the pointers that reflect returns: the members point at these strings, so both vectors
  // have to be refilled together.
  std::vector<std::string> reflectNames_;
  std::vector<D3D11GL_UNIFORM_BLOCK::Member> reflectMembers_;
};

}  // namespace

// The dynamic cast gives null for a null pointer or a device of another implementation, and the
// result is then an empty pointer, which callers have to check.
std::shared_ptr<DeviceCore> coreOf(ID3D11Device* device) {
  auto* d = dynamic_cast<Device*>(device);
  return d ? d->core() : nullptr;
}

// Needs both shaders and a current context. A linked pair is cached until forgetShader drops it; a
// failed link isn't cached, so the next call tries again and returns 0 with the log set.
GLuint programFor(DeviceCore& core, VertexShader* vs, PixelShader* ps) {
  const auto key = std::make_pair(vs->id, ps->id);
  if (auto it = core.programs.find(key); it != core.programs.end()) return it->second;
  const GLuint program = linkProgram(core, {vs->name, ps->name});
  if (!program) return 0;
  GlFunctions& gl = core.gl;
  // A block shared by both stages is one block in the linked program and has one binding, so if
  // the stages name different slots for it, the pixel shader's is applied last and holds. Blocks
  // the linker removed have no index and are skipped.
  for (const auto* slots : {&vs->blockSlots, &ps->blockSlots}) {
    for (const auto& [name, slot] : *slots) {
      const GLuint index = gl.GetUniformBlockIndex(program, name.c_str());
      if (index != GL_INVALID_INDEX) gl.UniformBlockBinding(program, index, slot);
    }
  }
  // Every sampler reads unit 0.
  GLint uniforms = 0;
  gl.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
  // Uniform1i writes to the program in use, so the new one must be made current first, and it
  // stays so afterwards. A cache hit returns earlier without this call, so the caller can't take
  // the returned program as already in use.
  gl.UseProgram(program);
  for (GLint i = 0; i < uniforms; ++i) {
    GLchar name[256];
    GLint size = 0;
    GLenum type = 0;
    gl.GetActiveUniform(program, GLuint(i), sizeof name, nullptr, &size, &type, name);
    if (type == GL_SAMPLER_2D) {
      const GLint location = gl.GetUniformLocation(program, name);
      if (location >= 0) gl.Uniform1i(location, 0);
    }
  }
  core.programs.emplace(key, program);
  return program;
}

}  // namespace d3d11gl

HRESULT D3D11GLCreateDevice(d3d11gl::GLContextProvider* provider, const D3D_FEATURE_LEVEL* levels, UINT levelCount,
                            ID3D11Device** device, D3D_FEATURE_LEVEL* obtained, ID3D11DeviceContext** context) {
  using namespace d3d11gl;
  // Outputs are cleared before any check, so a caller sees null after every failure.
  if (device) *device = nullptr;
  if (context) *context = nullptr;
  if (!provider || (!device && !context)) return E_INVALIDARG;
  if (levels && levelCount == 0) return E_INVALIDARG;
  D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
  if (levels) {
    // Takes the first level of the caller's list between 9_1 and 11_0; the order of the list is
    // the preference. With {11_1, 11_0, 10_0} the first is skipped and 11_0 is chosen. Without a
    // list the level is 11_0.
    UINT i = 0;
    while (i < levelCount && (levels[i] > D3D_FEATURE_LEVEL_11_0 || levels[i] < D3D_FEATURE_LEVEL_9_1)) ++i;
    if (i == levelCount) return DXGI_ERROR_UNSUPPORTED;
    level = levels[i];
  }
  // Has to come before the functions are loaded and the version is read, as both work on the
  // current context.
  if (!provider->makeCurrent()) return DXGI_ERROR_UNSUPPORTED;
  auto core = std::make_shared<DeviceCore>();
  core->provider = provider;
  if (!core->gl.load(*provider, nullptr)) return DXGI_ERROR_UNSUPPORTED;
  GLint major = 0, minor = 0;
  core->gl.GetIntegerv(GL_MAJOR_VERSION, &major);
  core->gl.GetIntegerv(GL_MINOR_VERSION, &minor);
  // GL 3.3 is the first version with sampler objects in core, which CreateSamplerState uses. On
  // this return the core's last reference goes, and its destructor cleans up.
  if (major * 10 + minor < 33) return DXGI_ERROR_UNSUPPORTED;
  core->readCompressedFormats();
  core->gl.GenFramebuffers(2, core->scratchFbo);
  auto* d = new Device(core);
  d->level_ = level;
  if (obtained) *obtained = level;
  // The context adds a second reference to the device. If the caller wants no device pointer, the
  // Release below drops the first and the count is 1, held through the context; with both pointers
  // the caller owns two.
  if (context) d->GetImmediateContext(context);
  if (device) {
    *device = d;
  } else {
    d->Release();
  }
  return S_OK;
}

HRESULT D3D11GLReflectUniformBlock(ID3D11Device* device, const void* code, SIZE_T length, bool pixelStage,
                                   const char* block, D3D11GL_UNIFORM_BLOCK* out) {
  // A null device or one of another implementation fails the cast and is refused. The result's
  // names and members stay owned by the device.
  auto* d = dynamic_cast<d3d11gl::Device*>(device);
  if (!d) return E_INVALIDARG;
  return d->reflect(code, length, pixelStage, block, out);
}
