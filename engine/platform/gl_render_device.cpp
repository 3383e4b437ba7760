#include "engine/platform/gl_render_device.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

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
  // right and bottom out.
  vec2 p = (aPos + vec2(0.5)) / uSize * 2.0 - 1.0;
  gl_Position = vec4(p.x, p.y, 0.0, 1.0);
  vColor = aColor;
  vUV = aUV;
})";

const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTexture;
uniform bool uTextured;
out vec4 fragColor;
void main() {
  fragColor = uTextured ? texture(uTexture, vUV) * vColor : vColor;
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

class GlRenderDevice : public RenderDevice {
 public:
  GlRenderDevice(SDL_Window* window, int width, int height)
      : window_(window), width_(width), height_(height) {}

  ~GlRenderDevice() override {
    for (const auto& [t, size] : textures_) glDeleteTextures(1, &t);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &colorTexture_);
  }

  bool Setup(std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      if (error) *error = "shader program does not link";
      return false;
    }
    glUseProgram(program_);
    glUniform2f(glGetUniformLocation(program_, "uSize"), float(width_), float(height_));
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    texturedLocation_ = glGetUniformLocation(program_, "uTextured");
    glUniform1i(texturedLocation_, 0);

    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, X));
    glEnableVertexAttribArray(1);
    // 0xAARRGGBB in memory is B, G, R, A: exactly what GL_BGRA reads.
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (void*)offsetof(Vertex, Color));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, U));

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
    glBindTexture(GL_TEXTURE_2D, 0);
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

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool CanRender() override { return true; }
  void BeginFrame() override {}

  // Drawing calls are recorded and carried out at Present. A frame that
  // repeats the last one call for call (a menu at rest) leaves the picture as
  // it is and costs nothing; anything that could change what the same calls
  // show (textures made or freed, the window exposed or resized) draws again.
  void Clear(uint32_t argb) override { Record(Make(Command::kClear, argb, 0)); }

  void SetBlend(BlendFactor src, BlendFactor dst) override {
    if (src == recSrc_ && dst == recDst_) return;
    recSrc_ = src;
    recDst_ = dst;
    Record(Make(Command::kBlend, uint32_t(src), uint32_t(dst)));
  }

  void SetLinearFilter(bool on) override {
    if (on == recLinear_) return;
    recLinear_ = on;
    Record(Make(Command::kFilter, on ? 1u : 0u, 0));
  }

  void BindTexture(TextureHandle texture) override {
    if (texture == recBound_) return;
    recBound_ = texture;
    Record(Make(Command::kBind, texture, 0));
  }

  void DrawQuad(const Vertex v[4]) override {
    Command c = Make(Command::kQuad, 0, 0);
    std::copy(v, v + 4, c.V);
    Record(c);
  }

  void Present() override {
    int dw = 0, dh = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &dw, &dh);
    const bool repeat = executed_ == 0 && !changed_ && !(presentRequest_ && *presentRequest_) &&
                        dw == shownWidth_ && dh == shownHeight_ && SameFrame();
    if (repeat) {
      frame_.clear();
      return;
    }
    ExecutePending();
    Flush();
    if (window_) Show(dw, dh);
    shownWidth_ = dw;
    shownHeight_ = dh;
    last_.swap(frame_);
    frame_.clear();
    executed_ = 0;
    changed_ = false;
    if (presentRequest_) *presentRequest_ = false;
  }

  TextureHandle CreateTexture(int width, int height, const uint32_t* pixels) override {
    ExecutePending();
    Flush();
    changed_ = true;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glBindTexture(GL_TEXTURE_2D, bound_);
    appliedFilterTexture_ = 0;
    textures_[t] = {width, height};
    return t;
  }

  TextureHandle ReserveTexture(int width, int height) override {
    // A name only: the texture takes memory when its texels come.
    GLuint t = 0;
    glGenTextures(1, &t);
    textures_[t] = {width, height};
    return t;
  }

  void FillTexture(TextureHandle texture, int pictureWidth, int pictureHeight,
                   const uint32_t* pixels) override {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    ExecutePending();  // recorded draws come first
    Flush();
    changed_ = true;
    const int width = it->second.Width, height = it->second.Height;
    pictureWidth = std::min(pictureWidth, width);
    pictureHeight = std::min(pictureHeight, height);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    // The picture at the top-left, then transparent black right of it and below it.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pictureWidth, pictureHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    pixels);
    const size_t right = size_t(width - pictureWidth) * pictureHeight;
    const size_t below = size_t(width) * (height - pictureHeight);
    if (right + below > 0) {
      const std::vector<uint32_t> zeros(std::max(right, below), 0u);
      if (right > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, pictureWidth, 0, width - pictureWidth, pictureHeight, GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, zeros.data());
      if (below > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, pictureHeight, width, height - pictureHeight, GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, zeros.data());
    }
    glBindTexture(GL_TEXTURE_2D, bound_);
    appliedFilterTexture_ = 0;
  }

  void DestroyTexture(TextureHandle texture) override {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    ExecutePending();  // recorded draws may still use it
    Flush();
    changed_ = true;
    GLuint t = texture;
    glDeleteTextures(1, &t);
    textures_.erase(it);
    if (bound_ == texture) bound_ = 0;
    if (recBound_ == texture) recBound_ = 0;
  }

  std::vector<uint32_t> ReadBackBuffer() override {
    ExecutePending();
    Flush();
    std::vector<uint32_t> out(size_t(width_) * height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.data());
    return out;
  }

  void SetPresentRequest(bool* request) { presentRequest_ = request; }

 private:
  struct Command {
    enum Op : uint32_t { kState, kClear, kBlend, kFilter, kBind, kQuad };
    uint32_t Kind = 0;
    uint32_t A = 0, B = 0, C = 0;
    Vertex V[4] = {};
  };
  static Command Make(uint32_t kind, uint32_t a, uint32_t b, uint32_t c = 0) {
    Command command;
    command.Kind = kind;
    command.A = a;
    command.B = b;
    command.C = c;
    return command;
  }

  void Record(const Command& c) {
    if (frame_.empty()) {
      // What the frame starts from belongs to it: the same calls from another
      // state draw another picture.
      frame_.push_back(Make(Command::kState, uint32_t(recSrc_) | uint32_t(recDst_) << 8, recBound_,
                            recLinear_ ? 1u : 0u));
    }
    frame_.push_back(c);
  }

  bool SameFrame() const {
    return frame_.size() == last_.size() &&
           std::memcmp(frame_.data(), last_.data(), frame_.size() * sizeof(Command)) == 0;
  }

  void ExecutePending() {
    for (; executed_ < frame_.size(); ++executed_) {
      const Command& c = frame_[executed_];
      switch (c.Kind) {
        case Command::kClear: ExecClear(c.A); break;
        case Command::kBlend: ExecBlend(BlendFactor(c.A), BlendFactor(c.B)); break;
        case Command::kFilter: ExecFilter(c.A != 0); break;
        case Command::kBind: ExecBind(c.A); break;
        case Command::kQuad: batch_.insert(batch_.end(), {c.V[0], c.V[1], c.V[2], c.V[0], c.V[2], c.V[3]}); break;
        default: break;
      }
    }
  }

  void ExecClear(uint32_t argb) {
    Flush();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                 (argb >> 24) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  void ExecBlend(BlendFactor src, BlendFactor dst) {
    if (src == src_ && dst == dst_) return;
    Flush();
    src_ = src;
    dst_ = dst;
    glBlendFunc(ToGl(src), ToGl(dst));
  }

  void ExecFilter(bool on) {
    if (on == linear_) return;
    Flush();
    linear_ = on;
    appliedFilterTexture_ = 0;
  }

  void ExecBind(TextureHandle texture) {
    if (texture == bound_) return;
    Flush();
    bound_ = texture;
  }

  // Scales the whole back buffer into the window, keeping its shape.
  void Show(int dw, int dh) {
    const double scale = std::min(double(dw) / width_, double(dh) / height_);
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

  // Draws the quads gathered since the last state change in one call.
  void Flush() {
    if (batch_.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (batch_.size() > capacity_) {
      capacity_ = std::max<size_t>(batch_.size(), 6 * 1024);
      glBufferData(GL_ARRAY_BUFFER, capacity_ * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
    } else {
      glBufferData(GL_ARRAY_BUFFER, capacity_ * sizeof(Vertex), nullptr, GL_STREAM_DRAW);  // orphan
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, batch_.size() * sizeof(Vertex), batch_.data());
    glBindTexture(GL_TEXTURE_2D, bound_);
    if (bound_ && appliedFilterTexture_ != bound_) {
      const GLint f = linear_ ? GL_LINEAR : GL_NEAREST;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
      appliedFilterTexture_ = bound_;
    }
    glUniform1i(texturedLocation_, bound_ ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch_.size()));
    batch_.clear();
  }

  SDL_Window* window_;
  int width_, height_;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, fbo_ = 0, colorTexture_ = 0;
  GLint texturedLocation_ = -1;
  size_t capacity_ = 0;
  std::vector<Vertex> batch_;
  struct TextureSize {
    int Width = 0, Height = 0;
  };
  std::unordered_map<GLuint, TextureSize> textures_;
  TextureHandle bound_ = 0;
  TextureHandle appliedFilterTexture_ = 0;
  BlendFactor src_ = BlendFactor::SrcAlpha, dst_ = BlendFactor::InvSrcAlpha;
  bool linear_ = false;
  // The state as the recorded calls leave it.
  BlendFactor recSrc_ = BlendFactor::SrcAlpha, recDst_ = BlendFactor::InvSrcAlpha;
  bool recLinear_ = false;
  TextureHandle recBound_ = 0;
  std::vector<Command> frame_, last_;
  size_t executed_ = 0;
  bool changed_ = true;
  bool* presentRequest_ = nullptr;
  int shownWidth_ = -1, shownHeight_ = -1;
};

}  // namespace

std::unique_ptr<RenderDevice> CreateGlRenderDevice(SDL_Window* window, int width, int height,
                                                   std::string* error, bool* presentRequest) {
  auto device = std::make_unique<GlRenderDevice>(window, width, height);
  device->SetPresentRequest(presentRequest);
  if (!device->Setup(error)) return nullptr;
  return device;
}

}  // namespace platform
