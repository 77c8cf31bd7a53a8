// The 3D engine against raw OpenGL on the same software renderer: a sphere of 106k and of 1.06 M
// triangles lit per pixel by eight lights at 1024 x 768, drawn by the engine path (the Direct3D
// layer with the engine's shader table and constant buffers, engineDraw) and by plain GL calls
// with the same vertex bytes, the same GLSL pair and the same constant-buffer bytes; the read-back
// of a frame through a STAGING copy and Map against glReadPixels alone; and the resident memory
// of one engine view against four, whose colour tables are shared in the process.
//
//   engine3d_bench [--seconds=S] [--threads=N,M,...]
//
// llvmpipe fixes its number of rasteriser threads (LP_NUM_THREADS) when its screen is made, at
// the first EGL display initialisation of a process, so each thread count runs in a child
// process of its own (this program again, with --gl and LP_NUM_THREADS set); two contexts in one
// process would share the first count. The default counts are 1 and every processor.
// Each frame ends with glFinish, on both paths, so a frame's time is the whole rendering; the two
// paths run in short alternate blocks in their own contexts, and their medians and best runs are
// compared. Goals: engine frame and read-back times within 1.1x of raw GL's, four views' memory
// within 1.2x of one view's.
// Without an EGL display the GL part says why and the program still exits 0.
#include "Engine3dScene.h"

#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/GlFunctions.h"
#include "render3d/d3d_11/D3DIndex2Color.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MShader.h"

#include <GL/glcorearb.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine3dbench;

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kWidth = 1024, kHeight = 768;
constexpr float kAspect = float(kWidth) / float(kHeight);

// ---- Raw GL ------------------------------------------------------------------------------------

// The layer's own table of GL entry points (so that no GL library is linked here either) and
// glFinish. With Mesa's dispatch they call into whichever context is current, so one table
// serves the raw context and, for glFinish, the engine's.
struct RawGl : d3d11gl::GlFunctions {
  PFNGLFINISHPROC Finish = nullptr;

  std::string load(d3d11gl::GLContextProvider& p) {
    const char* missing = nullptr;
    if (!GlFunctions::load(p, &missing)) return std::string("no ") + (missing ? missing : "GL entry point");
    Finish = reinterpret_cast<PFNGLFINISHPROC>(p.getProcAddress("glFinish"));
    return Finish ? "" : "no glFinish";
  }
};

// The binding point of every "#pragma register(Name, bN)" line of a stage, as the engine's
// layer reads them.
std::vector<std::pair<std::string, GLuint>> blockRegisters(const char* source) {
  std::vector<std::pair<std::string, GLuint>> out;
  static const char kTag[] = "#pragma register(";
  for (const char* p = std::strstr(source, kTag); p; p = std::strstr(p + 1, kTag)) {
    char name[64];
    unsigned slot = 0;
    if (std::sscanf(p + sizeof kTag - 1, "%63[A-Za-z0-9_], b%u)", name, &slot) == 2) out.emplace_back(name, slot);
  }
  return out;
}

// A framebuffer like the engine's target: RGBA8 colour, 24-bit depth with stencil.
struct RawTarget {
  GLuint fbo = 0, colour = 0, depth = 0;
};

std::string makeRawTarget(RawGl& gl, RawTarget& t) {
  gl.GenTextures(1, &t.colour);
  gl.BindTexture(GL_TEXTURE_2D, t.colour);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl.GenTextures(1, &t.depth);
  gl.BindTexture(GL_TEXTURE_2D, t.depth);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, kWidth, kHeight, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                nullptr);
  gl.BindTexture(GL_TEXTURE_2D, 0);
  gl.GenFramebuffers(1, &t.fbo);
  gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
  if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return "raw framebuffer incomplete";
  gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
  if (gl.ClipControl) gl.ClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  gl.Viewport(0, 0, kWidth, kHeight);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LESS);
  gl.DepthMask(GL_TRUE);
  return {};
}

void clearRawTarget(RawGl& gl, const RawTarget& t) {
  const float black[4] = {0, 0, 0, 1}, far = 1.0f;
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
  gl.ClearBufferfv(GL_COLOR, 0, black);
  gl.ClearBufferfv(GL_DEPTH, 0, &far);
}

// The same scene in plain GL objects.
struct RawScene {
  GLuint program = 0, vao = 0, vbo = 0, ubo[4] = {};
  GLsizei vertexCount = 0;
};

GLuint compileStage(RawGl& gl, GLenum kind, const char* source, std::string& log) {
  const GLuint s = gl.CreateShader(kind);
  gl.ShaderSource(s, 1, &source, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[2048] = {};
    gl.GetShaderInfoLog(s, sizeof text, nullptr, text);
    log = text;
  }
  return s;
}

std::string makeRawScene(RawGl& gl, const std::vector<VertexPNC>& vertices, const ShadeRecords& records,
                         RawScene& scene) {
  size_t size = 0;
  const char* vsSource = static_cast<const char*>(CMShader::getVtxShadByteCodeSz(kPair, size));
  const char* psSource = static_cast<const char*>(CMShader::getPxlShadByteCodeSz(kPair, size));
  std::string log;
  const GLuint vs = compileStage(gl, GL_VERTEX_SHADER, vsSource, log);
  const GLuint ps = compileStage(gl, GL_FRAGMENT_SHADER, psSource, log);
  scene.program = gl.CreateProgram();
  gl.AttachShader(scene.program, vs);
  gl.AttachShader(scene.program, ps);
  gl.LinkProgram(scene.program);
  gl.DeleteShader(vs);
  gl.DeleteShader(ps);
  GLint linked = 0;
  gl.GetProgramiv(scene.program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char text[2048] = {};
    gl.GetProgramInfoLog(scene.program, sizeof text, nullptr, text);
    return "the raw program does not build: " + log + text;
  }
  for (const char* source : {vsSource, psSource}) {
    for (const auto& [name, slot] : blockRegisters(source)) {
      const GLuint index = gl.GetUniformBlockIndex(scene.program, name.c_str());
      if (index != GL_INVALID_INDEX) gl.UniformBlockBinding(scene.program, index, slot);
    }
  }

  gl.GenVertexArrays(1, &scene.vao);
  gl.BindVertexArray(scene.vao);
  gl.GenBuffers(1, &scene.vbo);
  gl.BindBuffer(GL_ARRAY_BUFFER, scene.vbo);
  gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(VertexPNC)), vertices.data(), GL_STATIC_DRAW);
  // POSITION, NORMAL and COLOR at locations 0, 1 and 2, as the pair's layout puts them.
  for (GLuint location = 0; location < 3; ++location) {
    gl.VertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(VertexPNC),
                           reinterpret_cast<const void*>(uintptr_t(location) * 16));
    gl.EnableVertexAttribArray(location);
  }
  gl.BindVertexArray(0);
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  scene.vertexCount = GLsizei(vertices.size());

  const std::pair<GLsizeiptr, const void*> blocks[4] = {{sizeof records.wvp, &records.wvp},
                                                        {sizeof records.material, &records.material},
                                                        {sizeof records.light, &records.light},
                                                        {sizeof records.colourSources, &records.colourSources}};
  gl.GenBuffers(4, scene.ubo);
  for (int slot = 0; slot < 4; ++slot) {
    gl.BindBuffer(GL_UNIFORM_BUFFER, scene.ubo[slot]);
    gl.BufferData(GL_UNIFORM_BUFFER, blocks[slot].first, blocks[slot].second, GL_STATIC_DRAW);
  }
  gl.BindBuffer(GL_UNIFORM_BUFFER, 0);
  return {};
}

void releaseRawScene(RawGl& gl, RawScene& scene) {
  gl.DeleteBuffers(1, &scene.vbo);
  gl.DeleteBuffers(4, scene.ubo);
  gl.DeleteVertexArrays(1, &scene.vao);
  gl.DeleteProgram(scene.program);
  scene = {};
}

void rawDraw(RawGl& gl, const RawScene& scene, const MeWorldViewProj4CB& wvp) {
  gl.UseProgram(scene.program);
  gl.BindVertexArray(scene.vao);
  gl.BindBuffer(GL_UNIFORM_BUFFER, scene.ubo[0]);
  gl.BufferSubData(GL_UNIFORM_BUFFER, 0, sizeof wvp, &wvp);
  for (GLuint slot = 0; slot < 4; ++slot) gl.BindBufferBase(GL_UNIFORM_BUFFER, slot, scene.ubo[slot]);
  gl.DrawArrays(GL_TRIANGLES, 0, scene.vertexCount);
}

// ---- Timing ------------------------------------------------------------------------------------

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double secondsOf(const std::function<void()>& work) {
  const auto t0 = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The median and the shortest time of one run. Other work on the machine only adds time, so the
// shortest runs tell the paths' own costs best where the machine is shared.
struct Timing {
  double median, best;
};

// One way of doing the work: what makes it current, and one run of it.
struct Path {
  std::function<void()> enter, run;
};

// Runs the paths in turn, in blocks of about a quarter second (one run at least), until each
// has run for about `seconds` and `minRuns` times. Short blocks in turn keep the paths under
// the same load of the machine.
std::vector<Timing> alternate(const std::vector<Path>& paths, double seconds, int minRuns) {
  std::vector<std::vector<double>> times(paths.size());
  std::vector<double> spent(paths.size(), 0.0);
  auto done = [&] {
    for (size_t i = 0; i < paths.size(); ++i)
      if (spent[i] < seconds || int(times[i].size()) < minRuns) return false;
    return true;
  };
  while (!done()) {
    for (size_t i = 0; i < paths.size(); ++i) {
      paths[i].enter();
      double block = 0;
      do {
        const double t = secondsOf(paths[i].run);
        times[i].push_back(t);
        spent[i] += t;
        block += t;
      } while (block < 0.25);
    }
  }
  std::vector<Timing> out;
  for (auto& t : times) out.push_back({median(t), *std::min_element(t.begin(), t.end())});
  return out;
}

const char* verdict(double ratio, double goal) { return ratio <= goal ? "within goal" : "OVER GOAL"; }

// The two timings side by side, in frames per second or milliseconds, and the ratio of their
// times (median and best) against the goal of 1.1.
std::string compare(const char* a, const Timing& ta, const char* b, const Timing& tb, bool fps) {
  char text[256];
  auto value = [&](double seconds) { return fps ? 1.0 / seconds : seconds * 1e3; };
  const char* unit = fps ? "fps" : "ms";
  const double ratio = ta.median / tb.median, bestRatio = ta.best / tb.best;
  std::snprintf(text, sizeof text,
                "%s %.3g %s, %s %.3g %s, time engine/raw %.3f (%s) [best runs: %.3g and %.3g %s, %.3f (%s)]", a,
                value(ta.median), unit, b, value(tb.median), unit, ratio, verdict(ratio, 1.1), value(ta.best),
                value(tb.best), unit, bestRatio, verdict(bestRatio, 1.1));
  return text;
}

// ---- The GL child ------------------------------------------------------------------------------

struct Args {
  double seconds = 3.0;
  std::vector<unsigned> threads;
  bool gl = false;
};

// Pixels through a STAGING copy and Map, the engine layer's read-back; rows bottom-up. The
// staging texture is made once, as a view that reads back every frame keeps it.
struct EngineReadBack {
  ComPtr<ID3D11Texture2D> staging;
  std::string make(const D3dDeviceLink& link, ID3D11Texture2D* source) {
    D3D11_TEXTURE2D_DESC td;
    source->GetDesc(&td);
    td.Usage = D3D11_USAGE_STAGING;
    td.BindFlags = 0;
    td.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    return link.device->CreateTexture2D(&td, nullptr, staging.ReleaseAndGetAddressOf()) == S_OK ? "" : "no staging";
  }
  // The rows stay in the staging memory; `out` gets them packed when given.
  bool read(const D3dDeviceLink& link, ID3D11Texture2D* source, std::vector<uint8_t>* out) {
    link.context->CopyResource(staging.Get(), source);
    D3D11_MAPPED_SUBRESOURCE m{};
    if (link.context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m) != S_OK) return false;
    if (out) {
      const size_t row = size_t(kWidth) * 4;
      out->resize(row * kHeight);
      for (UINT y = 0; y < kHeight; ++y)
        std::memcpy(out->data() + y * row, static_cast<const uint8_t*>(m.pData) + y * m.RowPitch, row);
    }
    link.context->Unmap(staging.Get(), 0);
    return true;
  }
};

void rawReadBack(RawGl& gl, const RawTarget& t, uint8_t* out) {
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, out);
}

int runGl(const Args& args) {
  const char* lp = std::getenv("LP_NUM_THREADS");
  std::string reason;
  auto engineGl = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Core, &reason);
  std::unique_ptr<d3d11gl::EglContextProvider> rawGl;
  if (engineGl) rawGl = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Core, &reason);
  if (!engineGl || !rawGl) {
    std::printf("GL part skipped: no OpenGL context: %s\n", reason.c_str());
    return 0;
  }
  RawGl gl;
  if (std::string missing = gl.load(*rawGl); !missing.empty()) {
    std::printf("GL part skipped: %s\n", missing.c_str());
    return 0;
  }
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  D3D_FEATURE_LEVEL level{};
  if (D3D11GLCreateDevice(engineGl.get(), nullptr, 0, device.GetAddressOf(), &level, context.GetAddressOf()) != S_OK) {
    std::printf("GL part skipped: no Direct3D device on the EGL context\n");
    return 0;
  }
  const D3dDeviceLink link{device.Get(), context.Get()};
  auto useEngine = [&] { engineGl->makeCurrent(); };
  auto useRaw = [&] { rawGl->makeCurrent(); };

  useRaw();
  std::printf("\nLP_NUM_THREADS=%s, %s, %u x %u, 8 lights per pixel, %.1f s a path and size\n", lp ? lp : "(unset)",
              reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)), kWidth, kHeight, args.seconds);
  RawTarget rawTarget;
  if (std::string e = makeRawTarget(gl, rawTarget); !e.empty()) return std::printf("%s\n", e.c_str()), 1;
  useEngine();
  EngineTarget engineTarget;
  if (std::string e = makeEngineTarget(link, kWidth, kHeight, engineTarget); !e.empty())
    return std::printf("%s\n", e.c_str()), 1;
  EngineReadBack engineRead;
  if (std::string e = engineRead.make(link, engineTarget.colour.Get()); !e.empty())
    return std::printf("%s\n", e.c_str()), 1;

  ShadeRecords records = shadeRecords(kAspect);
  for (int segments : {326, 1030}) {
    const std::vector<VertexPNC> vertices = sphereTriangles(segments);
    useEngine();
    EngineScene engineScene;
    if (std::string e = makeEngineScene(link, vertices, records, engineScene); !e.empty())
      return std::printf("%s\n", e.c_str()), 1;
    useRaw();
    RawScene rawScene;
    if (std::string e = makeRawScene(gl, vertices, records, rawScene); !e.empty())
      return std::printf("%s\n", e.c_str()), 1;

    float angle = 0;
    auto engineFrame = [&] {
      clearEngineTarget(link, engineTarget);
      turnWorld(records.wvp, angle += 0.01f, kAspect);
      engineDraw(engineScene, records.wvp);
      gl.Finish();
    };
    auto rawFrame = [&] {
      clearRawTarget(gl, rawTarget);
      turnWorld(records.wvp, angle += 0.01f, kAspect);
      rawDraw(gl, rawScene, records.wvp);
      gl.Finish();
    };

    // Both paths at one angle first: the pictures must be the same bytes, or the two would not
    // be doing the same work.
    std::vector<uint8_t> enginePixels, rawPixels;
    useEngine();
    angle = 0.3f;
    engineFrame();
    engineRead.read(link, engineTarget.colour.Get(), &enginePixels);
    useRaw();
    angle = 0.3f;
    rawFrame();
    rawPixels.resize(size_t(kWidth) * kHeight * 4);
    rawReadBack(gl, rawTarget, rawPixels.data());
    if (enginePixels.size() != rawPixels.size()) return std::printf("the engine's frame does not read back\n"), 1;
    size_t differing = 0, lit = 0;
    for (size_t i = 0; i < rawPixels.size(); ++i) differing += enginePixels[i] != rawPixels[i];
    for (size_t i = 0; i < rawPixels.size(); i += 4) lit += rawPixels[i] | rawPixels[i + 1] | rawPixels[i + 2] ? 1 : 0;

    const std::vector<Timing> t = alternate({{useEngine, engineFrame}, {useRaw, rawFrame}}, args.seconds, 6);
    std::printf("  %7zu triangles: %s; pictures %s, %.0f%% of pixels lit\n", vertices.size() / 3,
                compare("engine", t[0], "raw GL", t[1], true).c_str(),
                differing ? ("DIFFER in " + std::to_string(differing) + " bytes").c_str() : "identical",
                100.0 * double(lit) / double(kWidth * kHeight));
    std::fflush(stdout);
    releaseRawScene(gl, rawScene);
  }

  // Read-back of the last frame, which both targets hold.
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
  const std::vector<Timing> r =
      alternate({{useEngine, [&] { engineRead.read(link, engineTarget.colour.Get(), nullptr); }},
                 {useRaw, [&] { rawReadBack(gl, rawTarget, pixels.data()); }},
                 {useEngine, [&] { engineRead.read(link, engineTarget.colour.Get(), &pixels); }}},
                args.seconds, 40);
  std::printf("  read-back %ux%u: %s\n", kWidth, kHeight,
              compare("CopyResource + Map", r[0], "glReadPixels", r[1], false).c_str());
  // A reader that wants the rows in memory of its own (as the engine tests' read-back does) pays
  // one more copy of the frame; no goal is set for it.
  std::printf("             with the rows copied out of the mapping: %.3g ms (best %.3g ms), %.2fx glReadPixels\n",
              r[2].median * 1e3, r[2].best * 1e3, r[2].median / r[1].median);
  return 0;
}

// ---- Memory ------------------------------------------------------------------------------------

long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// What a 3D view holds of the engine: the complete engine object and the colour tables in both
// forms (the engine object does not hold them itself yet).
struct EngineView {
  CM3Dqv engine;
  CD3DIndx2ColorVct32 floatColours;
  CD3DIndex2Color packedColours;
};

void runMemory() {
  std::vector<std::unique_ptr<EngineView>> views;
  const long before = residentBytes();
  views.push_back(std::make_unique<EngineView>());
  const long one = residentBytes() - before;
  while (views.size() < 4) views.push_back(std::make_unique<EngineView>());
  const long four = residentBytes() - before;
  const double ratio = double(four) / double(one);
  const double tables =
      double(sizeof(d3dcolour::Tables<CD3DIndx2ColorVct32::Entry>) + sizeof(d3dcolour::Tables<CD3DIndex2Color::Entry>));
  std::printf(
      "memory (resident growth, /proc/self/statm): one view %.1f MB, four views %.1f MB, four/one %.3f (%s; "
      "goal <= 1.2); the colour tables are %.1f MB a set\n",
      one / 1e6, four / 1e6, ratio, verdict(ratio, 1.2), tables / 1e6);
  std::fflush(stdout);
}

// ---- Driver ------------------------------------------------------------------------------------

Args parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string s = argv[i];
    if (s == "--gl") {
      a.gl = true;
    } else if (s.rfind("--seconds=", 0) == 0) {
      a.seconds = std::max(0.1, std::atof(s.c_str() + 10));
    } else if (s.rfind("--threads=", 0) == 0) {
      for (const char* p = s.c_str() + 10; *p;) {
        char* end = nullptr;
        const unsigned long n = std::strtoul(p, &end, 10);
        if (end == p) break;
        if (n > 0) a.threads.push_back(unsigned(n));
        p = *end == ',' ? end + 1 : end;
      }
    } else {
      std::fprintf(stderr, "usage: %s [--seconds=S] [--threads=N,M,...]\n", argv[0]);
      std::exit(2);
    }
  }
  if (a.threads.empty()) a.threads = {1, std::max(1u, std::thread::hardware_concurrency())};
  return a;
}

// This program again with --gl and LP_NUM_THREADS=threads; its output goes to ours.
void runChild(unsigned threads, double seconds) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) {
    std::printf("no child process for %u threads\n", threads);
    return;
  }
  if (pid == 0) {
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    const std::string secondsArg = "--seconds=" + std::to_string(seconds);
    char gl[] = "--gl";
    char* argv[] = {const_cast<char*>("engine3d_bench"), gl, const_cast<char*>(secondsArg.c_str()), nullptr};
    execv("/proc/self/exe", argv);
    std::printf("cannot run /proc/self/exe: %s\n", std::strerror(errno));
    _exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::printf("the run with %u threads failed (status %d)\n", threads, status);
}

}  // namespace

int main(int argc, char** argv) {
  const Args args = parse(argc, argv);
  if (args.gl) return runGl(args);
  runMemory();
  for (unsigned threads : args.threads) runChild(threads, args.seconds);
  return 0;
}
