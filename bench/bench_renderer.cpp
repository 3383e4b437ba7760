// The same scene of N textured, tinted, rotated sprites drawn two ways on one
// off-screen OpenGL context: through the engine (image list -> renderer ->
// screen -> our OpenGL device) and through SDL's own 2D renderer on its
// OpenGL back end. Each frame is cleared, drawn and finished (glFinish), so
// both pay for the whole pipeline. The angles change every frame: no frame
// repeats the one before it.
//
// After the runs a table gives frames and sprites per second of both, the CPU
// time of a frame, and the ratio ours / SDL's. QV_BENCH_RENDERER_PNG=DIR also writes one frame of each
// (N = 100) to DIR for a look.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_stats.h"
#include "engine/graphics/image_list.h"
#include "engine/graphics/png_codec.h"
#include "engine/platform/dialogs.h"
#include "engine/platform/files.h"
#include "engine/platform/gl_render_device.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kTile = 32;

// A picture of `columns` x `rows` tiles, each a soft-edged disc whose colour
// and size vary by tile; the corners stay transparent.
oil::DecodedPicture MakeSheet(int columns, int rows, uint32_t rgb) {
  oil::DecodedPicture p;
  p.Width = columns * kTile;
  p.Height = rows * kTile;
  p.Pixels.assign(size_t(p.Width) * p.Height, 0);
  for (int y = 0; y < p.Height; ++y) {
    for (int x = 0; x < p.Width; ++x) {
      const int tile = (y / kTile) * columns + x / kTile;
      const double dx = (x % kTile + 0.5) / kTile - 0.5, dy = (y % kTile + 0.5) / kTile - 0.5;
      const double r = std::sqrt(dx * dx + dy * dy) / (0.3 + 0.04 * (tile % 5));
      if (r >= 1.0) continue;
      const uint32_t alpha = uint32_t(255 * std::min(1.0, (1.0 - r) * 4));
      const uint32_t shade = uint32_t(96 + 159 * (1.0 - r));
      const uint32_t red = ((rgb >> 16) & 0xFF) * shade / 255, green = ((rgb >> 8) & 0xFF) * shade / 255;
      const uint32_t blue = (rgb & 0xFF) * shade / 255;
      p.Pixels[size_t(y) * p.Width + x] = alpha << 24 | red << 16 | green << 8 | blue;
    }
  }
  return p;
}

struct Sheet {
  int Columns, Rows;
  uint32_t Rgb;
  int DrawMode;  // the engine's blend mode number
};
// Sizes that are not powers of two, so the engine pads its textures. Normal
// alpha blending for most, the additive modes for the effects.
const Sheet kSheets[] = {
    {4, 1, 0xE0C080, 0}, {3, 2, 0x80C0E0, 0}, {5, 1, 0xF08040, 2}, {3, 1, 0x60F060, 1},
};
constexpr int kSheetCount = int(std::size(kSheets));

// One sprite of frame `frame`: runs of eight sprites share a sheet, as the
// bullets, explosions and ships of a play frame do.
struct Sprite {
  int Sheet, Pattern, X, Y;
  float Angle;
  uint8_t R, G, B, A;
};
Sprite SpriteAt(int i, int frame) {
  Sprite s;
  s.Sheet = (i / 8) % kSheetCount;
  const Sheet& sheet = kSheets[s.Sheet];
  s.Pattern = i % (sheet.Columns * sheet.Rows);
  s.X = (i * 37) % (kWidth - kTile);
  s.Y = (i * 53 + i / 97) % (kHeight - kTile);
  s.Angle = float((i * 7 + frame * 3) % 360);
  s.R = uint8_t(128 + (i * 29) % 128);
  s.G = uint8_t(128 + (i * 61) % 128);
  s.B = uint8_t(128 + (i * 17) % 128);
  s.A = uint8_t(160 + (i * 13) % 96);
  return s;
}

// The OpenGL state either renderer keeps between its frames (and may cache):
// taken when one hands the context over, put back when it gets it again.
class GlState {
 public:
  void Save() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao_);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler_);
    blend_ = glIsEnabled(GL_BLEND);
    scissor_ = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb_);
    glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb_);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha_);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha_);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equationRgb_);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equationAlpha_);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox_);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor_);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment_);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &unpackRowLength_);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment_);
    glActiveTexture(activeTexture_);
  }
  void Restore() const {
    glUseProgram(program_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindSampler(0, sampler_);
    glActiveTexture(activeTexture_);
    blend_ ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    scissor_ ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    glBlendFuncSeparate(srcRgb_, dstRgb_, srcAlpha_, dstAlpha_);
    glBlendEquationSeparate(equationRgb_, equationAlpha_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glScissor(scissorBox_[0], scissorBox_[1], scissorBox_[2], scissorBox_[3]);
    glClearColor(clearColor_[0], clearColor_[1], clearColor_[2], clearColor_[3]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment_);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, unpackRowLength_);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment_);
  }

 private:
  GLint program_ = 0, vao_ = 0, arrayBuffer_ = 0, activeTexture_ = GL_TEXTURE0, texture_ = 0, sampler_ = 0;
  GLboolean blend_ = GL_FALSE, scissor_ = GL_FALSE;
  GLint srcRgb_ = GL_ONE, dstRgb_ = GL_ZERO, srcAlpha_ = GL_ONE, dstAlpha_ = GL_ZERO;
  GLint equationRgb_ = GL_FUNC_ADD, equationAlpha_ = GL_FUNC_ADD;
  GLint drawFramebuffer_ = 0, readFramebuffer_ = 0;
  GLint viewport_[4] = {}, scissorBox_[4] = {};
  GLfloat clearColor_[4] = {};
  GLint unpackAlignment_ = 4, unpackRowLength_ = 0, packAlignment_ = 4;
};

// The game's window as far as the screen needs one: devices drawing off screen
// on the current context.
class OffscreenWindow : public platform::Window {
 public:
  std::unique_ptr<platform::RenderDevice> CreateRenderDevice(int width, int height,
                                                             std::string* error) override {
    return platform::CreateGlRenderDevice(nullptr, width, height, error);
  }
  void SetFullScreen(bool) override {}
  bool IsFullScreen() const override { return false; }
  int ClientWidth() const override { return kWidth; }
  int ClientHeight() const override { return kHeight; }
};

class Renderers {
 public:
  Renderers() {
    platform::SetHeadlessDialogs(true);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) Fail("SDL_Init");
    window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) Fail("SDL_CreateWindow");
    // SDL's renderer makes the context; the engine's device draws on it too.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) Fail("SDL_CreateRenderer");
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_, &info);
    if (std::string(info.name) != "opengl") Fail("SDL's renderer is not the OpenGL one");
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0) Fail("SDL render target");
    for (const Sheet& s : kSheets) sheets_.push_back(MakeSheet(s.Columns, s.Rows, s.Rgb));
    for (int i = 0; i < kSheetCount; ++i) {
      const oil::DecodedPicture& p = sheets_[i];
      SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.Width, p.Height);
      if (!t) Fail("SDL_CreateTexture");
      SDL_UpdateTexture(t, nullptr, p.Pixels.data(), p.Width * 4);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      sdlTextures_.push_back(t);
    }
    SDL_RenderFlush(renderer_);
    glFinish();
    sdlState_.Save();

    // The engine's device starts from OpenGL's defaults, as in the game.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The engine as the game sets it up: screen transform about the centre,
    // linear filtering, one image list with the sheets.
    screen_.CenterX = kWidth / 2;
    screen_.CenterY = kHeight / 2;
    screen_.SetColor(0xFFFFFFFF);
    screen_.ShowMouseCursor = true;
    screen_.SetWindow(&window_off_);
    list_.SetTideScreen(&screen_);
    for (int i = 0; i < kSheetCount; ++i) {
      TImageListItem* item = list_.ImageList().Add();
      item->Name = "sheet" + std::to_string(i);
      item->PictureClass = "TPNGObject";
      item->SetPicture(sheets_[i]);
      item->SetTileWidth(kTile);
      item->SetTileHeight(kTile);
    }
    screen_.Init();  // makes the device, then the textures
    if (!screen_.Device()) Fail("engine device");
    screen_.SetLinearFilter(true);
    for (int i = 0; i < kSheetCount; ++i) items_.push_back(list_.ImageList().Items(i));
    glFinish();
    ourState_.Save();
  }

  ~Renderers() {
    ourState_.Restore();
    screen_.UnInit();  // the device goes while its context is there
    sdlState_.Restore();
    for (SDL_Texture* t : sdlTextures_) SDL_DestroyTexture(t);
    SDL_DestroyTexture(target_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
  }

  void OurFrame(int n) {
    ourState_.Restore();
    screen_.Clear(0, 0, 0, 0);
    screen_.BeginScene();
    for (int i = 0; i < n; ++i) {
      const Sprite s = SpriteAt(i, frame_);
      items_[s.Sheet]->DrawColor(s.X, s.Y, s.Angle, 0.5f, 0.5f, 1.0f, 1.0f, MakeColor(s.R, s.G, s.B, s.A),
                                 false, false, s.Pattern, kSheets[s.Sheet].DrawMode);
    }
    screen_.EndScene();
    glFinish();
    ourState_.Save();
    ++frame_;
  }

  void SdlFrame(int n) {
    sdlState_.Restore();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    for (int i = 0; i < n; ++i) {
      const Sprite s = SpriteAt(i, frame_);
      const Sheet& sheet = kSheets[s.Sheet];
      SDL_Texture* t = sdlTextures_[s.Sheet];
      SDL_SetTextureBlendMode(t, SdlBlend(sheet.DrawMode));
      SDL_SetTextureColorMod(t, s.R, s.G, s.B);
      SDL_SetTextureAlphaMod(t, s.A);
      const SDL_Rect source{(s.Pattern % sheet.Columns) * kTile, (s.Pattern / sheet.Columns) * kTile, kTile, kTile};
      // The engine's quad of a tile at (x, y): x - 0.5 ... x + 32, turned
      // about the tile's centre (x + 16, y + 16).
      const SDL_FRect dest{s.X - 0.5f, s.Y - 0.5f, kTile + 0.5f, kTile + 0.5f};
      const SDL_FPoint centre{kTile / 2 + 0.5f, kTile / 2 + 0.5f};
      SDL_RenderCopyExF(renderer_, t, &source, &dest, s.Angle, &centre, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(renderer_);
    glFinish();
    sdlState_.Save();
    ++frame_;
  }

  // One frame of each as pictures, for a look at what the two draw.
  void WritePictures(const std::string& dir, int n) {
    OurFrame(n);
    --frame_;
    ourState_.Restore();
    oil::DecodedPicture ours{kWidth, kHeight, screen_.Device()->ReadBackBuffer()};
    ourState_.Save();
    SdlFrame(n);
    sdlState_.Restore();
    oil::DecodedPicture theirs{kWidth, kHeight, std::vector<uint32_t>(size_t(kWidth) * kHeight)};
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, theirs.Pixels.data(), kWidth * 4);
    sdlState_.Save();
    for (auto* p : {&ours, &theirs})
      for (uint32_t& px : p->Pixels) px |= 0xFF000000u;
    const auto save = [](const std::string& path, const oil::DecodedPicture& p) {
      const std::vector<uint8_t> png = oil::EncodePng(p);
      platform::WriteFileAtomically(path, std::string(png.begin(), png.end()));
    };
    save(dir + "/renderer_ours.png", ours);
    save(dir + "/renderer_sdl.png", theirs);
  }

 private:
  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "bench_renderer: %s failed: %s\n", what, SDL_GetError());
    std::exit(1);
  }

  SDL_BlendMode SdlBlend(int drawMode) const {
    switch (drawMode) {
      case 1: return oneOne_;
      case 2: return SDL_BLENDMODE_ADD;  // source alpha, one
      default: return SDL_BLENDMODE_BLEND;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  std::vector<SDL_Texture*> sdlTextures_;
  const SDL_BlendMode oneOne_ = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
      SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
  std::vector<oil::DecodedPicture> sheets_;
  OffscreenWindow window_off_;
  TTideScreen screen_;
  TTideImageList list_;
  std::vector<TImageListItem*> items_;
  GlState sdlState_, ourState_;
  int frame_ = 0;
};

Renderers& TheRenderers() {
  static Renderers renderers;
  return renderers;
}

// Clocks for one frame: wall time; the CPU time of the whole process (the
// rasterizer's threads included), which a busy machine disturbs less; and
// the CPU time of the drawing thread alone (the renderer and the driver's
// work before the rasterizer).
struct FrameTimes {
  std::vector<double> Wall, Cpu, Caller;

  template <class Frame>
  void Measure(Frame&& frame) {
    timespec w0, c0, t0, w1, c1, t1;
    clock_gettime(CLOCK_MONOTONIC, &w0);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
    frame();
    clock_gettime(CLOCK_MONOTONIC, &w1);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
    Wall.push_back(Seconds(w1) - Seconds(w0));
    Cpu.push_back(Seconds(c1) - Seconds(c0));
    Caller.push_back(Seconds(t1) - Seconds(t0));
  }
  static double Seconds(const timespec& t) { return double(t.tv_sec) + t.tv_nsec * 1e-9; }
};

// One iteration draws one frame each way, ours first, then SDL's, so that
// both meet the same load on the machine; the counters are the medians.
void BM_OursAgainstSdl(benchmark::State& state) {
  Renderers& r = TheRenderers();
  const int n = int(state.range(0));
  FrameTimes ours, sdl;
  for (auto _ : state) {
    ours.Measure([&] { r.OurFrame(n); });
    sdl.Measure([&] { r.SdlFrame(n); });
  }
  const double oursWall = Median(ours.Wall), sdlWall = Median(sdl.Wall);
  state.counters["ours_fps"] = 1.0 / oursWall;
  state.counters["sdl_fps"] = 1.0 / sdlWall;
  state.counters["ours_sprites_s"] = n / oursWall;
  state.counters["sdl_sprites_s"] = n / sdlWall;
  state.counters["ours_cpu_ms"] = Median(ours.Cpu) * 1e3;
  state.counters["sdl_cpu_ms"] = Median(sdl.Cpu) * 1e3;
  state.counters["ours_thread_ms"] = Median(ours.Caller) * 1e3;
  state.counters["sdl_thread_ms"] = Median(sdl.Caller) * 1e3;
  state.counters["ratio"] = sdlWall / oursWall;
}
BENCHMARK(BM_OursAgainstSdl)->Arg(100)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The console report, then a table of both at each N: frames and sprites per
// second (median wall time of a frame), the CPU time of a frame (whole
// process, and the drawing thread alone), and the ratio of frame rates
// ours / SDL's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration) rows_.push_back(run);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%7s %9s %9s %13s %13s %11s %11s %11s %11s %6s\n", "sprites", "ours fps", "SDL fps",
                "ours spr/s", "SDL spr/s", "ours CPU", "SDL CPU", "ours thread", "SDL thread", "ratio");
    for (const Run& run : rows_) {
      const auto c = [&run](const char* name) { return double(run.counters.at(name)); };
      std::printf("%7s %9.1f %9.1f %13.0f %13.0f %8.2f ms %8.2f ms %8.2f ms %8.2f ms %6.2f\n",
                  run.run_name.args.c_str(), c("ours_fps"), c("sdl_fps"), c("ours_sprites_s"), c("sdl_sprites_s"),
                  c("ours_cpu_ms"), c("sdl_cpu_ms"), c("ours_thread_ms"), c("sdl_thread_ms"), c("ratio"));
    }
  }

 private:
  std::vector<Run> rows_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (const char* dir = std::getenv("QV_BENCH_RENDERER_PNG")) TheRenderers().WritePictures(dir, 100);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
