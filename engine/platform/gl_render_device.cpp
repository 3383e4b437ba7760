#include "engine/platform/gl_render_device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/gl_program_cache.h"
#include "engine/platform/texel_coverage.h"

namespace platform {
namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform vec2 uSize;
out vec4 vColor;
out vec2 vUV;
void main() {
  // The engine puts pixel centres on integers; OpenGL puts them on halves.
  // Row 0 of the back buffer is the top of the picture, so edges on pixel
  // centres fall to the same side as the engine's rule: left and top in,
  // right and bottom out. Drawn straight into the window, the clip origin
  // at the upper left turns the picture upright with the same rule.
  vec2 p = (aPos + vec2(0.5)) / uSize * 2.0 - 1.0;
  gl_Position = vec4(p.x, p.y, 0.0, 1.0);
  vColor = aColor;
  vUV = aUV;
})";

const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  // Quads without a texture sample one white texel: one program draws
  // every quad.
  fragColor = texture(uTexture, vUV) * vColor;
})";

GLenum ToGl(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestColor: return GL_DST_COLOR;
    case BlendFactor::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
  }
  return GL_ONE;
}

GLuint Compile(GLenum type, const char* source, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Program binaries are core from OpenGL 4.1 on and an extension before; a
// driver may offer the calls and still no format.
bool ProgramBinariesWork() {
  if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
}

// Errors of an optional step (the program binary) are not the set-up's.
void ForgetGlErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

std::string GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

class GlRenderDevice : public RenderDevice {
 public:
  GlRenderDevice(SDL_Window* window, int width, int height, ProgramBinaryFile programFile)
      : window_(window), width_(width), height_(height), programFile_(std::move(programFile)) {}

  ~GlRenderDevice() override {
    if (link_) link_->ShowLatest = nullptr;
    for (const auto& [t, size] : textures_) glDeleteTextures(1, &t);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteSamplers(1, &sampler_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &colorTexture_);
    glDeleteTextures(1, &white_);
  }

  bool Setup(std::string* error) {
    const bool binaries = programFile_.Enabled() && ProgramBinariesWork();
    if (!(binaries && LoadProgramBinary())) {
      if (!CompileProgram(binaries, error)) return false;
      if (binaries) {
        // Only a program made without errors is kept; errors of the keeping
        // itself are not the set-up's.
        if (glGetError() != GL_NO_ERROR) {
          if (error) *error = "OpenGL set-up failed";
          return false;
        }
        StoreProgramBinary();
        ForgetGlErrors();
      }
    }
    glUseProgram(program_);
    glUniform2f(glGetUniformLocation(program_, "uSize"), float(width_), float(height_));
    // Drawing straight into the window needs the clip origin turned.
    canDrawIntoWindow_ = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);

    SetupDrawing();

    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      if (error) *error = "no off-screen back buffer";
      return false;
    }
    const uint32_t white = 0xFFFFFFFF;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (glGetError() != GL_NO_ERROR) {
      if (error) *error = "OpenGL set-up failed";
      return false;
    }
    return true;
  }

  // The program as the driver handed it out last time, if it takes it again.
  bool LoadProgramBinary() {
    const std::optional<ProgramBinary> binary = programFile_.Read(GlProgramBinaryKey());
    if (!binary) return false;
    program_ = glCreateProgram();
    glProgramBinary(program_, binary->Format, binary->Bytes.data(), static_cast<GLsizei>(binary->Bytes.size()));
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    // Refused: a driver updated in place, a format it no longer takes.
    ForgetGlErrors();
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }

  void StoreProgramBinary() {
    GLint length = 0;
    glGetProgramiv(program_, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    ProgramBinary binary;
    binary.Bytes.resize(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei got = 0;
    glGetProgramBinary(program_, length, &got, &format, binary.Bytes.data());
    if (glGetError() != GL_NO_ERROR || got <= 0) return;  // nothing kept this time
    binary.Bytes.resize(static_cast<size_t>(got));
    binary.Format = format;
    programFile_.Write(GlProgramBinaryKey(), binary);
  }

  bool CompileProgram(bool retrievable, std::string* error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
      glDeleteShader(vs);
      return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    if (retrievable) glProgramParameteri(program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program_);
    // The program keeps what it needs of its shaders.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetProgramInfoLog(program_, sizeof log, nullptr, log);
      if (error) *error = std::string("shader program does not link: ") + log;
      return false;
    }
    return true;
  }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool CanRender() override { return true; }
  void BeginFrame() override {}

  // Drawing calls are recorded and carried out at Present. A frame that
  // repeats the last one call for call (a menu at rest) leaves the picture as
  // it is and costs nothing; anything that could change what the same calls
  // show (textures made or freed, the window exposed or resized) draws again.
  //
  // A frame is a list of commands and the vertices of its quads, four each.
  // Quads drawn one after another with nothing changed between them are one
  // run, and a run is one draw call; all vertices go to the GPU in one upload
  // when the frame is carried out.
  void Clear(uint32_t argb) override { Record({Command::kClear, argb, 0}); }

  void SetBlend(BlendFactor src, BlendFactor dst) override {
    if (src == rec_.Src && dst == rec_.Dst) return;
    rec_.Src = src;
    rec_.Dst = dst;
    RecordState({Command::kBlend, uint32_t(src), uint32_t(dst)});
  }

  void SetLinearFilter(bool on) override {
    if (on == rec_.Linear) return;
    rec_.Linear = on;
    RecordState({Command::kFilter, on ? 1u : 0u, 0});
  }

  void BindTexture(TextureHandle texture) override {
    if (texture == rec_.Texture) return;
    rec_.Texture = texture;
    RecordState({Command::kBind, texture, 0});
  }

  void DrawQuad(const Vertex v[4]) override {
    // A quad that covers what lies under it draws without blending: the
    // software renderer then neither reads the pixels below nor draws what
    // it hides (the sea under the side panel).
    if (Covers(v)) {
      AddQuad(v, true);
      return;
    }
    const TextureInfo* picture = SampledPicture();
    if (!picture || !Upright(v)) {
      AddQuad(v, false);
      return;
    }
    const QuadTexels whole = TexelsOf(v, *picture);
    TexelRect interior;
    if (OpaqueInteriorOf(v, *picture, whole, &interior)) {
      // Blended strips around an interior drawn without blending.
      DrawShowingPart(v, *picture, {whole.U0, whole.V0, whole.U1, float(interior.Y0)});
      DrawShowingPart(v, *picture, {whole.U0, float(interior.Y1), whole.U1, whole.V1});
      DrawShowingPart(v, *picture, {whole.U0, float(interior.Y0), float(interior.X0), float(interior.Y1)});
      DrawShowingPart(v, *picture, {float(interior.X1), float(interior.Y0), whole.U1, float(interior.Y1)});
      Vertex part[4];
      PartOf(v, *picture,
             {float(interior.X0), float(interior.Y0), float(interior.X1), float(interior.Y1)}, part);
      AddQuad(part, true);
      return;
    }
    DrawShowingPart(v, *picture, whole);
  }

  void Present() override {
    int dw = 0, dh = 0;
    if (window_) DrawableSize(dw, dh);
    const bool repeat = executed_ == 0 && !changed_ && !(presentRequest_ && *presentRequest_) &&
                        dw == shownWidth_ && dh == shownHeight_ && SameFrame();
    if (!repeat) {
      // A whole frame for a window of the picture's size is drawn straight
      // into it: copying the back buffer out costs the software renderer a
      // third of a play frame.
      intoWindow_ = window_ && canDrawIntoWindow_ && executed_ == 0 && dw == width_ && dh == height_ &&
                    StartsWithClear();
      ExecutePending();
      intoWindow_ = false;
      if (window_ && link_) {
        showPending_ = true;  // the window's loop shows it
      } else if (window_) {
        Show(dw, dh);
      } else {
        // Off screen nothing swaps: without a flush the driver keeps every
        // frame's commands and orphaned vertex buffers queued, and memory
        // grows with every frame drawn.
        glFlush();
      }
      shownWidth_ = dw;
      shownHeight_ = dh;
      last_.swap(frame_);
      lastVertices_.swap(vertices_);
      changed_ = false;
      if (presentRequest_) *presentRequest_ = false;
    }
    frame_.clear();
    vertices_.clear();
    executed_ = 0;
    openRun_ = false;
  }

  TextureHandle CreateTexture(int width, int height, const uint32_t* pixels) override {
    CatchUp();
    changed_ = true;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glBindTexture(GL_TEXTURE_2D, GlTexture(bound_));
    textures_[t] = {width, height, {}, {}};  // drawn as given: small glyphs and test patterns
    return t;
  }

  TextureHandle ReserveTexture(int width, int height) override {
    // A name only: the texture takes memory when its texels come.
    GLuint t = 0;
    glGenTextures(1, &t);
    textures_[t] = {width, height, {}, {}};
    return t;
  }

  void FillTexture(TextureHandle texture, int pictureWidth, int pictureHeight,
                   const uint32_t* pixels) override {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    CatchUp();  // recorded draws come first
    changed_ = true;
    const int width = it->second.Width, height = it->second.Height;
    pictureWidth = std::min(pictureWidth, width);
    pictureHeight = std::min(pictureHeight, height);
    it->second.Coverage = TexelCoverage(pictureWidth, pictureHeight, pixels);
    it->second.Interiors.clear();
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    // The picture at the top-left, then transparent black right of it and below it.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pictureWidth, pictureHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    pixels);
    ZeroTexels(pictureWidth, 0, width - pictureWidth, pictureHeight);
    ZeroTexels(0, pictureHeight, width, height - pictureHeight);
    glBindTexture(GL_TEXTURE_2D, GlTexture(bound_));
  }

  void DestroyTexture(TextureHandle texture) override {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    CatchUp();  // recorded draws may still use it
    changed_ = true;
    GLuint t = texture;
    glDeleteTextures(1, &t);
    textures_.erase(it);
    if (bound_ == texture) {
      bound_ = 0;
      glBindTexture(GL_TEXTURE_2D, white_);
    }
    if (rec_.Texture == texture) rec_.Texture = 0;
    if (runState_.Texture == texture) openRun_ = false;
  }

  std::vector<uint32_t> ReadBackBuffer() override {
    CatchUp();
    std::vector<uint32_t> out(size_t(width_) * height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.data());
    return out;
  }

  void SetPresentRequest(bool* request) { presentRequest_ = request; }
  void SetPresentLink(PresentLink* link) {
    link_ = link;
    if (link_) link_->ShowLatest = [this] { return ShowLatest(); };
  }

 private:
  struct TextureInfo {
    int Width = 0, Height = 0;
    // Where the picture at the top-left shows; the padding shows nothing.
    TexelCoverage Coverage;
    // The opaque interiors of the parts drawn, by part (see OpaqueInteriorOf).
    mutable std::unordered_map<uint64_t, TexelRect> Interiors;
  };

  // What the GPU reads of a vertex: position, colour, texture coordinates.
  struct GpuVertex {
    float X, Y;
    uint32_t Color;  // 0xAARRGGBB: B, G, R, A in memory, as GL_BGRA reads it
    float U, V;
  };
  static_assert(sizeof(GpuVertex) == 20, "GPU vertices are packed");

  struct Command {
    enum Op : uint32_t { kState, kClear, kBlend, kFilter, kBind, kOpaque, kQuads };
    uint32_t Kind = 0;
    uint32_t A = 0, B = 0;  // kQuads: first quad and count
  };

  struct DrawState {
    BlendFactor Src = BlendFactor::SrcAlpha, Dst = BlendFactor::InvSrcAlpha;
    bool Linear = false;
    TextureHandle Texture = 0;
    bool Opaque = false;  // blending off
    bool operator==(const DrawState&) const = default;
  };

  // What the frame starts from belongs to it: the same calls from another
  // state draw another picture.
  void RecordStart() {
    frame_.push_back({Command::kState,
                      uint32_t(rec_.Src) | uint32_t(rec_.Dst) << 8 | uint32_t(rec_.Linear ? 1 : 0) << 16 |
                          uint32_t(rec_.Opaque ? 1 : 0) << 17,
                      rec_.Texture});
  }

  // A frame's first command holds the state it starts from. Carried out, it
  // changes nothing when the frames before were carried out too; a frame
  // drawn again starts from it.
  void ExecStart(const Command& c) {
    ExecBlend(BlendFactor(c.A & 0xFF), BlendFactor(c.A >> 8 & 0xFF));
    ExecFilter((c.A >> 16 & 1) != 0);
    ExecOpaque((c.A >> 17 & 1) != 0);
    ExecBind(c.B);
  }

  void Record(const Command& c) {
    if (frame_.empty()) RecordStart();
    frame_.push_back(c);
    if (c.Kind == Command::kClear) openRun_ = false;
  }

  // A state change right after another of the same kind replaces it.
  void RecordState(const Command& c) {
    if (!frame_.empty() && frame_.back().Kind == c.Kind && executed_ < frame_.size()) {
      frame_.back() = c;
      return;
    }
    Record(c);
  }

  bool SameFrame() const {
    return frame_.size() == last_.size() && vertices_.size() == lastVertices_.size() &&
           std::memcmp(frame_.data(), last_.data(), frame_.size() * sizeof(Command)) == 0 &&
           std::memcmp(vertices_.data(), lastVertices_.data(), vertices_.size() * sizeof(GpuVertex)) == 0;
  }

  // Everything drawn so far, in the back buffer too: before its picture is
  // read, and before a texture changes under a frame it may draw again.
  void CatchUp() {
    ExecutePending();
    if (backBufferBehind_) RedrawLastIntoBackBuffer();
  }

  bool StartsWithClear() const {
    for (const Command& c : frame_) {
      if (c.Kind == Command::kClear) return true;
      if (c.Kind == Command::kQuads) return false;
    }
    return false;
  }

  // Draws into the window (upright: the window's rows run bottom up) or
  // into the back buffer.
  void Target(bool window) {
    glBindFramebuffer(GL_FRAMEBUFFER, window ? 0 : fbo_);
    if (window == flipped_) return;
    flipped_ = window;
    glClipControl(window ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  }

  // The last frame drawn again into the back buffer; the state it ends in
  // is the one drawing stands in now. The window still holds that frame, so
  // a show still to come only swaps.
  void RedrawLastIntoBackBuffer() {
    backBufferBehind_ = false;
    if (last_.empty()) return;
    frame_.swap(last_);
    vertices_.swap(lastVertices_);
    const size_t executed = executed_;
    const bool open = openRun_, shown = shownFromWindow_;
    executed_ = 0;
    ExecutePending();
    frame_.swap(last_);
    vertices_.swap(lastVertices_);
    executed_ = executed;
    openRun_ = open;
    shownFromWindow_ = shown;
  }

  void ExecutePending() {
    if (executed_ == frame_.size()) return;
    if (executed_ == 0) {
      // The window keeps nothing a frame can build on; the back buffer does,
      // once it holds what the window showed last.
      if (!intoWindow_ && backBufferBehind_ && !StartsWithClear()) RedrawLastIntoBackBuffer();
      shownFromWindow_ = intoWindow_;
      backBufferBehind_ = intoWindow_;
      ExecStart(frame_.front());  // before the hidden parts are worked out: they depend on blending
    }
    Target(intoWindow_);
    glBindVertexArray(vao_);
    LeaveOutHidden();
    UploadPendingVertices();
    size_t run = 0;
    for (; executed_ < frame_.size(); ++executed_) {
      const Command& c = frame_[executed_];
      switch (c.Kind) {
        case Command::kClear: ExecClear(c.A); break;
        case Command::kBlend: ExecBlend(BlendFactor(c.A), BlendFactor(c.B)); break;
        case Command::kFilter: ExecFilter(c.A != 0); break;
        case Command::kBind: ExecBind(c.A); break;
        case Command::kOpaque: ExecOpaque(c.A != 0); break;
        case Command::kQuads:
          ExecQuads(drawnRuns_[run].First, drawnRuns_[run].Count);
          ++run;
          break;
        default: break;
      }
    }
    // Quads recorded after this open a run of their own.
    openRun_ = false;
  }

  // The pending quads as they are drawn: an upright quad leaves out what a
  // later one of at least kMinHiderSide on each side, drawn without
  // blending, hides; that one's pixels do not depend on what was there, and
  // the software renderer only drops what lies under whole tiles of it. The
  // recorded frame stays as recorded (repeats compare it).
  void LeaveOutHidden() {
    constexpr float kMinHiderSide = 64;
    constexpr size_t kMaxPieces = 16;
    drawn_.clear();
    drawnRuns_.clear();
    hiders_.clear();
    const size_t pending = frame_.size();
    bool opaque = opaque_;
    for (size_t i = executed_; i < pending; ++i) {
      const Command& c = frame_[i];
      if (c.Kind == Command::kOpaque) opaque = c.A != 0;
      if (c.Kind != Command::kQuads || !opaque) continue;
      for (uint32_t q = c.A; q < c.A + c.B; ++q) {
        ScreenRect r;
        if (RectOf(&vertices_[size_t(q) * 4], &r) && r.X1 - r.X0 >= kMinHiderSide && r.Y1 - r.Y0 >= kMinHiderSide)
          hiders_.push_back({q, r});
      }
    }
    std::vector<ScreenRect> pieces, next;
    for (size_t i = executed_; i < pending; ++i) {
      const Command& c = frame_[i];
      if (c.Kind != Command::kQuads) continue;
      const uint32_t first = uint32_t(drawn_.size() / 4);
      for (uint32_t q = c.A; q < c.A + c.B; ++q) {
        const GpuVertex* v = &vertices_[size_t(q) * 4];
        ScreenRect whole;
        bool cut = false;
        if (RectOf(v, &whole)) {
          pieces.assign(1, whole);
          for (const Hider& h : hiders_) {
            if (h.Quad <= q || !Overlap(whole, h.Rect)) continue;
            cut = true;
            next.clear();
            for (const ScreenRect& p : pieces) Subtract(p, h.Rect, &next);
            pieces.swap(next);
            if (pieces.size() > kMaxPieces) {
              cut = false;
              break;
            }
          }
        }
        if (!cut) {
          drawn_.insert(drawn_.end(), v, v + 4);
          continue;
        }
        for (const ScreenRect& p : pieces) PieceOf(v, p);
      }
      drawnRuns_.push_back({first, uint32_t(drawn_.size() / 4) - first});
    }
  }

  struct ScreenRect {
    float X0, Y0, X1, Y1;
  };
  struct Hider {
    uint32_t Quad;
    ScreenRect Rect;
  };
  struct DrawnRun {
    uint32_t First, Count;
  };

  // The rectangle an upright quad of one colour covers.
  static bool RectOf(const GpuVertex* v, ScreenRect* r) {
    if (!OneColourOnScreen(v)) return false;
    *r = {std::min(v[0].X, v[1].X), std::min(v[0].Y, v[3].Y), std::max(v[0].X, v[1].X), std::max(v[0].Y, v[3].Y)};
    return true;
  }

  static bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.X0 < b.X1 && b.X0 < a.X1 && a.Y0 < b.Y1 && b.Y0 < a.Y1;
  }

  // The parts of `a` outside `b`: the bands above and below it, then left
  // and right of it. Shared edges are the same numbers, so every pixel falls
  // to exactly one side.
  static void Subtract(const ScreenRect& a, const ScreenRect& b, std::vector<ScreenRect>* out) {
    if (!Overlap(a, b)) {
      out->push_back(a);
      return;
    }
    if (b.Y0 > a.Y0) out->push_back({a.X0, a.Y0, a.X1, b.Y0});
    if (b.Y1 < a.Y1) out->push_back({a.X0, b.Y1, a.X1, a.Y1});
    const float y0 = std::max(a.Y0, b.Y0), y1 = std::min(a.Y1, b.Y1);
    if (b.X0 > a.X0) out->push_back({a.X0, y0, b.X0, y1});
    if (b.X1 < a.X1) out->push_back({b.X1, y0, a.X1, y1});
  }

  // Adds the part of upright quad `v` inside `r`, its corners in the same
  // order and its texture coordinates where they fall there.
  void PieceOf(const GpuVertex* v, const ScreenRect& r) {
    const float xNear = v[0].X < v[1].X ? r.X0 : r.X1, xFar = v[0].X < v[1].X ? r.X1 : r.X0;
    const float yNear = v[0].Y < v[3].Y ? r.Y0 : r.Y1, yFar = v[0].Y < v[3].Y ? r.Y1 : r.Y0;
    auto corner = [&](float x, float y) {
      GpuVertex c = v[0];
      c.X = x;
      c.Y = y;
      c.U = ScreenAt(x, v[0].U, v[1].U, v[0].X, v[1].X);
      c.V = ScreenAt(y, v[0].V, v[3].V, v[0].Y, v[3].Y);
      drawn_.push_back(c);
    };
    corner(xNear, yNear);
    corner(xFar, yNear);
    corner(xFar, yFar);
    corner(xNear, yFar);
  }

  // The pending quads as drawn (LeaveOutHidden), in one go, into a fresh
  // buffer (draws still reading the old one keep it).
  void UploadPendingVertices() {
    const size_t count = drawn_.size();
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(GpuVertex)), drawn_.data(), GL_STREAM_DRAW);
    EnsureQuadIndices(count / 4);
  }

  // Indices of quads 0 .. n - 1 (0-1-2 and 0-2-3 of each), made once for the
  // most quads drawn at a time so far.
  void EnsureQuadIndices(size_t quads) {
    if (quads <= indexedQuads_) return;
    size_t n = std::max<size_t>(indexedQuads_ * 2, 1024);
    while (n < quads) n *= 2;
    std::vector<uint32_t> indices(n * 6);
    for (uint32_t q = 0; q < n; ++q) {
      const uint32_t v = q * 4;
      uint32_t* i = &indices[size_t(q) * 6];
      i[0] = v; i[1] = v + 1; i[2] = v + 2; i[3] = v; i[4] = v + 2; i[5] = v + 3;
    }
    glBindVertexArray(vao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    indexedQuads_ = n;
  }

  void ExecQuads(uint32_t quad, uint32_t count) {
    if (count == 0) return;  // hidden whole
    // The run's vertices, given as a range so that the driver need not
    // look through the indices for it.
    const size_t offset = size_t(quad) * 6 * sizeof(uint32_t);
    glDrawRangeElements(GL_TRIANGLES, quad * 4, (quad + count) * 4 - 1, GLsizei(count) * 6, GL_UNSIGNED_INT,
                        reinterpret_cast<const void*>(offset));
  }

  void ExecClear(uint32_t argb) {
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 (argb >> 24) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  void ExecBlend(BlendFactor src, BlendFactor dst) {
    if (src == src_ && dst == dst_) return;
    src_ = src;
    dst_ = dst;
    glBlendFunc(ToGl(src), ToGl(dst));
  }

  // One sampler for every texture: the filter is set once, not per texture.
  void ExecFilter(bool on) {
    if (on == linear_) return;
    linear_ = on;
    const GLint f = on ? GL_LINEAR : GL_NEAREST;
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, f);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, f);
  }

  void ExecOpaque(bool on) {
    if (on == opaque_) return;
    opaque_ = on;
    if (on)
      glDisable(GL_BLEND);
    else
      glEnable(GL_BLEND);
  }

  // Records a quad, drawn blended or, when `opaque`, with blending off.
  void AddQuad(const Vertex v[4], bool opaque) {
    if (opaque != rec_.Opaque) {
      rec_.Opaque = opaque;
      RecordState({Command::kOpaque, opaque ? 1u : 0u, 0});
    }
    if (frame_.empty()) RecordStart();
    const uint32_t quad = uint32_t(vertices_.size() / 4);
    for (int i = 0; i < 4; ++i) vertices_.push_back({v[i].X, v[i].Y, v[i].Color, v[i].U, v[i].V});
    Command& last = frame_.back();
    if (last.Kind == Command::kQuads && openRun_) {
      ++last.B;
      return;
    }
    // State changed since the last run, but perhaps only back to what that
    // run drew with: then the changes go and the run goes on.
    if (openRun_ && rec_ == runState_) {
      while (frame_.back().Kind != Command::kQuads) frame_.pop_back();
      ++frame_.back().B;
      return;
    }
    frame_.push_back({Command::kQuads, quad, 1});
    openRun_ = true;
    runState_ = rec_;
  }

  // Whether a quad hides whatever lies under it, so that drawing it with
  // blending off shows the same: every corner opaque, the blend one that
  // keeps nothing of the pixel below at full alpha, and the quad sampling a
  // texture only inside a picture that is opaque throughout, upright and a
  // texel to a pixel (the filter of a stretched picture reaches past its
  // edge into the transparent padding). The screen's colour takes full alpha
  // to 254 (its rounding), which lets 1/255 of the pixel below through: a
  // change of at most one step that no eye sees.
  bool Covers(const Vertex v[4]) const {
    if (!CoveringBlend() || rec_.Texture == kNoTexture) return false;
    const auto it = textures_.find(rec_.Texture);
    if (it == textures_.end() || !it->second.Coverage.Opaque()) return false;
    const TextureInfo& t = it->second;
    const float maxU = float(t.Coverage.Width()) / float(t.Width), maxV = float(t.Coverage.Height()) / float(t.Height);
    for (int i = 0; i < 4; ++i)
      if (v[i].Color >> 24 < 0xFE || v[i].U < 0.0f || v[i].V < 0.0f || v[i].U > maxU || v[i].V > maxV) return false;
    return AxisAligned(v) && OneToOne(v, t);
  }

  bool CoveringBlend() const {
    return (rec_.Src == BlendFactor::SrcAlpha && rec_.Dst == BlendFactor::InvSrcAlpha) ||
           (rec_.Src == BlendFactor::One && rec_.Dst == BlendFactor::Zero);
  }

  // Edges along the screen's axes, and the texture's axes along them; for
  // the quads as given and as recorded alike.
  template <typename V>
  static bool AxisAligned(const V* v) {
    return v[0].Y == v[1].Y && v[2].Y == v[3].Y && v[0].X == v[3].X && v[1].X == v[2].X && v[0].V == v[1].V &&
           v[2].V == v[3].V && v[0].U == v[3].U && v[1].U == v[2].U;
  }

  // Axis-aligned, of one colour, and not flat on the screen.
  template <typename V>
  static bool OneColourOnScreen(const V* v) {
    return AxisAligned(v) && v[0].X != v[1].X && v[0].Y != v[3].Y && v[1].Color == v[0].Color &&
           v[2].Color == v[0].Color && v[3].Color == v[0].Color;
  }

  // Drawn upright and unmirrored, a texel to a pixel (a pixel more or less
  // along each side).
  static bool OneToOne(const Vertex v[4], const TextureInfo& t) {
    return std::abs((v[1].X - v[0].X) - (v[1].U - v[0].U) * float(t.Width)) <= 1.0f &&
           std::abs((v[3].Y - v[0].Y) - (v[3].V - v[0].V) * float(t.Height)) <= 1.0f;
  }

  // The picture the recorded state samples, when its texels are known.
  const TextureInfo* SampledPicture() const {
    if (rec_.Texture == kNoTexture) return nullptr;
    const auto it = textures_.find(rec_.Texture);
    return it != textures_.end() && it->second.Coverage.Known() ? &it->second : nullptr;
  }

  // An axis-aligned quad of one colour, not flat in either direction: a part
  // of it is again such a quad, cut along the texture's axes.
  static bool Upright(const Vertex v[4]) {
    return OneColourOnScreen(v) && v[0].U != v[1].U && v[0].V != v[3].V;
  }

  // A part of a quad's texture in texel units (the texel at x spans x .. x + 1).
  struct QuadTexels {
    float U0 = 0, V0 = 0, U1 = 0, V1 = 0;  // U0 < U1, V0 < V1
  };

  static QuadTexels TexelsOf(const Vertex v[4], const TextureInfo& t) {
    const float u0 = v[0].U * float(t.Width), u1 = v[1].U * float(t.Width);
    const float v0 = v[0].V * float(t.Height), v3 = v[3].V * float(t.Height);
    return {std::min(u0, u1), std::min(v0, v3), std::max(u0, u1), std::max(v0, v3)};
  }

  // Where texel coordinate `at` lies along an edge from (p0, t0) to (p1, t1):
  // the ends exactly, a texel to a pixel without rounding.
  static float ScreenAt(float at, float p0, float p1, float t0, float t1) {
    if (at == t0) return p0;
    if (at == t1) return p1;
    return p0 + (at - t0) * ((p1 - p0) / (t1 - t0));
  }

  // The quad that draws `part` of upright quad `v`, its corners in the same
  // order (a mirrored quad stays mirrored).
  static void PartOf(const Vertex v[4], const TextureInfo& t, const QuadTexels& part, Vertex out[4]) {
    const float w = float(t.Width), h = float(t.Height);
    const float u0 = v[0].U * w, u1 = v[1].U * w, v0 = v[0].V * h, v3 = v[3].V * h;
    const float uNear = u0 < u1 ? part.U0 : part.U1, uFar = u0 < u1 ? part.U1 : part.U0;
    const float vNear = v0 < v3 ? part.V0 : part.V1, vFar = v0 < v3 ? part.V1 : part.V0;
    auto corner = [&](float u, float vv, Vertex& c) {
      c = v[0];
      c.X = ScreenAt(u, v[0].X, v[1].X, u0, u1);
      c.Y = ScreenAt(vv, v[0].Y, v[3].Y, v0, v3);
      c.U = u == u0 ? v[0].U : u == u1 ? v[1].U : u / w;
      c.V = vv == v0 ? v[0].V : vv == v3 ? v[3].V : vv / h;
    };
    corner(uNear, vNear, out[0]);
    corner(uFar, vNear, out[1]);
    corner(uFar, vFar, out[2]);
    corner(uNear, vFar, out[3]);
  }

  // The quad's opaque interior worth drawing on its own: the largest opaque
  // rectangle of the part of the picture the quad draws, a texel in from its
  // edges (the filter of a picture drawn a pixel larger than its texels
  // reaches a texel across), at least kMinInteriorSide on each side.
  bool OpaqueInteriorOf(const Vertex v[4], const TextureInfo& t, const QuadTexels& whole,
                        TexelRect* interior) const {
    constexpr int kMinInteriorSide = 64;
    constexpr size_t kMaxInteriorsKept = 1024;
    if (!CoveringBlend() || v[0].Color >> 24 < 0xFE || whole.U0 < 0.0f || whole.V0 < 0.0f ||
        whole.U1 > float(t.Width) || whole.V1 > float(t.Height) || !OneToOne(v, t))
      return false;
    const TexelRect drawn{int(std::ceil(whole.U0)), int(std::ceil(whole.V0)), int(std::floor(whole.U1)),
                          int(std::floor(whole.V1))};
    // Pictures are drawn a few frames of a sheet at a time: the interior of
    // each is worked out once.
    const uint64_t key = uint64_t(uint16_t(drawn.X0)) | uint64_t(uint16_t(drawn.Y0)) << 16 |
                         uint64_t(uint16_t(drawn.X1)) << 32 | uint64_t(uint16_t(drawn.Y1)) << 48;
    auto found = t.Interiors.find(key);
    if (found == t.Interiors.end()) {
      if (t.Interiors.size() >= kMaxInteriorsKept) t.Interiors.clear();
      TexelRect in = t.Coverage.OpaqueInteriorIn(drawn);
      in = {in.X0 + 1, in.Y0 + 1, in.X1 - 1, in.Y1 - 1};
      if (in.Width() < kMinInteriorSide || in.Height() < kMinInteriorSide) in = {};
      found = t.Interiors.emplace(key, in).first;
    }
    *interior = found->second;
    return !interior->Empty();
  }

  // Draws `part` of upright quad `v` blended, less what would change no
  // pixel: where the blend leaves a pixel under a fully transparent texel
  // as it was, the part is cut down to the texels that show. The filter reads
  // a texel beyond the one a pixel falls in, across the texture's edges
  // too, so what shows is looked for a texel wider and kept a texel wider.
  void DrawShowingPart(const Vertex v[4], const TextureInfo& t, QuadTexels part) {
    if (part.U1 <= part.U0 || part.V1 <= part.V0) return;
    const bool leavesUnderTransparent = (rec_.Src == BlendFactor::SrcAlpha || rec_.Src == BlendFactor::Zero) &&
                                        (rec_.Dst == BlendFactor::InvSrcAlpha || rec_.Dst == BlendFactor::One);
    const int w = t.Width, h = t.Height;
    // A picture repeated across the quad is drawn whole.
    if (leavesUnderTransparent && part.U0 >= 0.0f && part.V0 >= 0.0f && part.U1 <= float(w) && part.V1 <= float(h)) {
      const TexelRect area{int(std::floor(part.U0)) - 1, int(std::floor(part.V0)) - 1, int(std::ceil(part.U1)) + 1,
                           int(std::ceil(part.V1)) + 1};
      const TexelCoverage& c = t.Coverage;
      const bool wraps = (area.X0 < 0 && !c.ShowingIn({w - 1, 0, w, h}).Empty()) ||
                         (area.X1 > w && !c.ShowingIn({0, 0, 1, h}).Empty()) ||
                         (area.Y0 < 0 && !c.ShowingIn({0, h - 1, w, h}).Empty()) ||
                         (area.Y1 > h && !c.ShowingIn({0, 0, w, 1}).Empty());
      if (!wraps) {
        const TexelRect shows = c.ShowingIn(area);
        if (shows.Empty()) return;
        part = {std::max(part.U0, float(shows.X0 - 1)), std::max(part.V0, float(shows.Y0 - 1)),
                std::min(part.U1, float(shows.X1 + 1)), std::min(part.V1, float(shows.Y1 + 1))};
        if (part.U1 <= part.U0 || part.V1 <= part.V0) return;
      }
    }
    Vertex out[4];
    PartOf(v, t, part, out);
    AddQuad(out, false);
  }

  void ExecBind(TextureHandle texture) {
    if (texture == bound_) return;
    bound_ = texture;
    glBindTexture(GL_TEXTURE_2D, GlTexture(texture));
  }

  // What OpenGL draws with for a texture handle: no texture is white.
  GLuint GlTexture(TextureHandle texture) const { return texture != kNoTexture ? texture : white_; }

  // Clears a rectangle of the bound texture to transparent black, a band of
  // rows at a time from one small buffer of zeros.
  void ZeroTexels(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    constexpr size_t kZeroTexels = 16384;
    const int rows = std::min(h, std::max(1, int(kZeroTexels / size_t(w))));
    if (zeros_.size() < size_t(w) * rows) zeros_.assign(size_t(w) * rows, 0u);
    for (int row = 0; row < h; row += rows)
      glTexSubImage2D(GL_TEXTURE_2D, 0, x, y + row, w, std::min(rows, h - row), GL_BGRA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, zeros_.data());
  }

  void DrawableSize(int& dw, int& dh) const {
    if (link_ && link_->DrawableSize)
      link_->DrawableSize(dw, dh);
    else
      SDL_GL_GetDrawableSize(window_, &dw, &dh);
  }

  bool ShowLatest() {
    if (!showPending_ || !window_) return false;
    showPending_ = false;
    int dw = 0, dh = 0;
    DrawableSize(dw, dh);
    Show(dw, dh);
    return true;
  }

  // Scales the whole back buffer into the window, keeping its shape.
  void Show(int dw, int dh) {
    if (shownFromWindow_) {
      SDL_GL_SwapWindow(window_);
      return;
    }
    double scale = std::min(double(dw) / width_, double(dh) / height_);
    if (link_ && link_->IntegerScaling && scale >= 1.0) scale = std::floor(scale);
    const int w = int(width_ * scale + 0.5), h = int(height_ * scale + 0.5);
    const int x = (dw - w) / 2, y = (dh - h) / 2;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The back buffer holds the picture top row first: flip it on the way out.
    glBlitFramebuffer(0, 0, width_, height_, x, dh - y, x + w, dh - y - h, GL_COLOR_BUFFER_BIT,
                      w == width_ && h == height_ ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
  }

  // The vertex layout, the quad index buffer and the sampler.
  void SetupDrawing() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, X));
    glEnableVertexAttribArray(1);
    // 0xAARRGGBB in memory is B, G, R, A: exactly what GL_BGRA reads.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, Color));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), (void*)offsetof(GpuVertex, U));
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);  // part of the vertex array's state
    EnsureQuadIndices(1);
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindSampler(0, sampler_);
  }

  SDL_Window* window_;
  int width_, height_;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, sampler_ = 0, fbo_ = 0, colorTexture_ = 0;
  GLuint white_ = 0;  // one white texel: what untextured quads sample
  size_t indexedQuads_ = 0;
  std::unordered_map<GLuint, TextureInfo> textures_;
  std::vector<uint32_t> zeros_;  // transparent black for texture padding
  // The state as the executed commands left it.
  TextureHandle bound_ = 0;
  BlendFactor src_ = BlendFactor::SrcAlpha, dst_ = BlendFactor::InvSrcAlpha;
  bool linear_ = false;
  bool opaque_ = false;
  // The state as the recorded calls leave it.
  DrawState rec_;
  // The state the open run draws with; the run is open while quads may join it.
  DrawState runState_;
  bool openRun_ = false;
  std::vector<Command> frame_, last_;
  std::vector<GpuVertex> vertices_, lastVertices_;
  size_t executed_ = 0;     // commands of this frame carried out
  // The pending quads as drawn (LeaveOutHidden), the runs of them, and the
  // rectangles drawn without blending that hide what lies under them.
  std::vector<GpuVertex> drawn_;
  std::vector<DrawnRun> drawnRuns_;
  std::vector<Hider> hiders_;
  bool changed_ = true;
  ProgramBinaryFile programFile_;
  bool* presentRequest_ = nullptr;
  PresentLink* link_ = nullptr;
  bool showPending_ = false;
  bool canDrawIntoWindow_ = false;
  bool flipped_ = false;           // drawing upright, into the window
  bool intoWindow_ = false;        // the frame being carried out goes to the window
  bool shownFromWindow_ = false;   // the frame drawn last went to the window
  bool backBufferBehind_ = false;  // ... and the back buffer lacks it
  int shownWidth_ = -1, shownHeight_ = -1;
};

}  // namespace

std::string GlProgramBinaryKey() {
  return GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION) + "\n" +
         GlString(GL_SHADING_LANGUAGE_VERSION) + "\n" + kVertexShader + "\n" + kFragmentShader;
}

std::unique_ptr<RenderDevice> CreateGlRenderDevice(SDL_Window* window, int width, int height,
                                                   std::string* error, bool* presentRequest,
                                                   PresentLink* link, const std::string& programFolder) {
  auto device = std::make_unique<GlRenderDevice>(window, width, height, ProgramBinaryFile(programFolder));
  device->SetPresentRequest(presentRequest);
  device->SetPresentLink(link);
  if (!device->Setup(error)) return nullptr;
  return device;
}

}  // namespace platform
