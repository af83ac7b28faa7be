/*
 * Starts and stops the VR scene and draws its textured triangle strips. init layers the settings,
 * starts the back end, compiles the sprite program and makes the vertex buffer and white texture
 * that drawSprite then shares between calls. ensurePanel keeps one off-screen target and rebuilds
 * it when the size changes. shutdown releases these along with the menu, cinema and aim targets,
 * so it needs the GL context still current.
 */
#include "vr/vr_scene.h"

#include <SDL3/SDL.h>

#include <cstddef>

#include "vr/vr_panel.h"

namespace vesk::vr {
namespace {

constexpr const char* kTag = "vr sprite";

// Locations 0 and 1 must match the attribute pointers that init records in the vertex array.
constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
uniform mat4 uVp;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = uVp * vec4(aPos, 1.0);
}
)";

// 0 texture times tint; 1 a premultiplied picture; 2 a beam; 3 a vignette;
// 6 a ring; others opaque.
constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform int uMode;
uniform vec4 uTint;
out vec4 oColour;
void main() {
  vec4 c = texture(uTex, vUv);
  if (uMode == 0) {
    oColour = c * uTint;
    if (oColour.a < 0.01) discard;
  } else if (uMode == 1) {
    oColour = vec4(c.rgb, sqrt(max(c.a, 0.0))) * uTint.a;
  } else if (uMode == 2) {
    float e = 1.0 - abs(2.0 * vUv.x - 1.0);
    oColour = vec4(uTint.rgb, uTint.a * e * (1.0 - 0.75 * vUv.y));
  } else if (uMode == 3) {
    float r = length(2.0 * vUv - 1.0);
    oColour = vec4(0.0, 0.0, 0.0, uTint.a * smoothstep(0.45, 1.25, r));
  } else if (uMode == 6) {
    float r = length(2.0 * vUv - 1.0);
    float a = uTint.a * smoothstep(0.45, 0.6, r) * (1.0 - smoothstep(0.85, 1.0, r));
    if (a < 0.01) discard;
    oColour = vec4(uTint.rgb, a);
  } else {
    oColour = vec4(c.rgb * uTint.rgb, 1.0);
  }
}
)";

// Zeroing the name makes a second release do nothing and lets a test such as the one on panelFbo
// in ensurePanel see that the object is gone.
void deleteTexture(GLuint& name) {
  if (name) gl::DeleteTextures(1, &name);
  name = 0;
}
void deleteFramebuffer(GLuint& name) {
  if (name) gl::DeleteFramebuffers(1, &name);
  name = 0;
}
void deleteRenderbuffer(GLuint& name) {
  if (name) gl::DeleteRenderbuffers(1, &name);
  name = 0;
}

}  // namespace

bool Scene::init(std::unique_ptr<Backend>&& made, const std::string& folder, std::string& error) {
  dataDir = folder;
  // The file goes first and the overrides on top, so an override wins over the same key in vr.ini.
  // The result only chooses the wording of the log line.
  const bool fromFile = settings.load(dataDir + "/vr.ini");
  for (const std::string& o : overrides) {
    // Splits at the first '=', so "a=b=c" sets a to "b=c"; an entry without '=' is skipped.
    const std::size_t eq = o.find('=');
    if (eq != std::string::npos) settings.set(o.substr(0, eq), o.substr(eq + 1));
  }
  loaded = settings;
  // Gives both rays a reach in game units before any has been measured.
  for (HandRay& ray : rays) ray.distance = settings.aimDistance * settings.unitsPerMetre;
  if (!made) {
    error = "vr: no backend";
    return false;
  }
  // made is still the caller's pointer here: it is a reference that is moved from only at the end,
  // so a failed start leaves the object with the caller.
  if (!made->init(settings, error)) return false;
  if (!makePrograms(error)) {
    // The back end's own GL objects go with it.
    made->shutdown();
    return false;
  }
  if (settings.questSim) {
    depthReadback = false;
    made->setQuestSim(settings.resolutionScale);
    SDL_Log(
        "vr: quest-sim: no depth readback (the CPU aim ray), Quest 3 eye buffers 1680 x 1760 x "
        "%.2f, 90 Hz budget",
        double(settings.resolutionScale));
  }
  SDL_Log("vr: backend %s, settings %s; hands: the game's own models (gun hand %#x, left hand %#x)",
          made->name().c_str(), fromFile ? "from vr.ini" : "defaults", kGunHandModel, kLeftHandModel);

  gl::GenVertexArrays(1, &vao);
  gl::BindVertexArray(vao);
  gl::GenBuffers(1, &vbo);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
  // Reserves 64 vertices of 20 bytes, 1280 in all, without data; drawSprite refills it from the
  // start. A vertex is three position floats and two texture floats, hence the second attribute's
  // offset of 12.
  gl::BufferData(GL_ARRAY_BUFFER, kSpriteVertices * 20, nullptr, GL_DYNAMIC_DRAW);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(std::size_t{12}));
  gl::BindVertexArray(0);

  const unsigned char white[4] = {255, 255, 255, 255};
  gl::texTag("vr white");
  gl::GenTextures(1, &whiteTexture);
  gl::BindTexture(GL_TEXTURE_2D, whiteTexture);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Moved last, so a set backend means that init went all the way; lost and exitAsked answer false
  // until then.
  backend = std::move(made);
  return true;
}

bool Scene::makePrograms(std::string& error) {
  std::string log;
  const GLuint vs = gl::compileStage(GL_VERTEX_SHADER, kSpriteVertex, kTag, 1024, log);
  const GLuint fs = gl::compileStage(GL_FRAGMENT_SHADER, kSpriteFragment, kTag, 1024, log);
  // Cleared before the stages are checked, so that after a failure drawSprite finds 0 and draws
  // nothing.
  program = 0;
  if (!vs || !fs) {
    if (vs) gl::DeleteShader(vs);
    if (fs) gl::DeleteShader(fs);
    error = std::string(kTag) + ": shader";
    return false;
  }
  program = gl::linkStages(vs, fs, kTag, 1024, log);
  if (!program) {
    error = std::string(kTag) + ": program";
    return false;
  }
  locVp = gl::GetUniformLocation(program, "uVp");
  locTex = gl::GetUniformLocation(program, "uTex");
  locMode = gl::GetUniformLocation(program, "uMode");
  locTint = gl::GetUniformLocation(program, "uTint");
  return true;
}

void Scene::shutdown() {
  if (backend) {
    backend->shutdown();
    backend.reset();
  }
  if (vbo) gl::DeleteBuffers(1, &vbo);
  if (vao) gl::DeleteVertexArrays(1, &vao);
  vbo = vao = 0;
  deleteTexture(whiteTexture);
  deleteTexture(panelTexture);
  deleteFramebuffer(panelFbo);
  deleteTexture(menuTexture);
  deleteFramebuffer(menuFbo);
  if (program) gl::DeleteProgram(program);
  program = 0;
  deleteTexture(cinemaTexture);
  deleteRenderbuffer(cinemaDepth);
  deleteFramebuffer(cinemaFbo);
  deleteTexture(aimDepthTexture);
  deleteRenderbuffer(aimDepthBuffer);
  deleteFramebuffer(aimDepthFbo);
}

bool Scene::ensurePanel(int width, int height) {
  // The texture's storage has a fixed size, so a change of either dimension replaces both texture
  // and framebuffer. After shutdown the zero panelFbo forces a rebuild even though the old width
  // and height remain.
  if (panelFbo && panelWidth == width && panelHeight == height) return true;
  deleteTexture(panelTexture);
  deleteFramebuffer(panelFbo);
  panelWidth = width;
  panelHeight = height;
  gl::GenFramebuffers(1, &panelFbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, panelFbo);
  panelTexture = pictureTexture(width, height);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, panelTexture, 0);
  return gl::framebufferOk("vr panel");
}

void Scene::drawSprite(const float* vertices, int count, GLuint texture, int mode, const float* tint,
                       const float* viewProj) {
  if (!program || count <= 0) return;
  // A longer strip is cut to the buffer's room, losing its tail without a message; a caller with
  // more than 64 vertices must split it.
  if (count > kSpriteVertices) count = kSpriteVertices;
  gl::UseProgram(program);
  gl::UniformMatrix4fv(locVp, 1, GL_FALSE, viewProj);
  gl::Uniform1i(locTex, 0);
  gl::Uniform1i(locMode, mode);
  gl::Uniform4f(locTint, tint[0], tint[1], tint[2], tint[3]);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture);
  gl::Enable(GL_BLEND);
  // Mode 5 gives dst * (1 + src): a source of 0.5 over 0.4 yields 0.6, and black leaves the target
  // as it was. Mode 1 takes colour already multiplied by alpha, so its source factor is one;
  // SRC_ALPHA would darken it twice. The blend state, program and buffers stay set afterwards,
  // while depth test and culling are left as the caller had them.
  if (mode == 5) gl::BlendFunc(GL_DST_COLOR, GL_ONE);  // a brightening multiply
  else if (mode == 1) gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::BindVertexArray(vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, count * 20, vertices);
  gl::DrawArrays(GL_TRIANGLE_STRIP, 0, count);
}

}  // namespace vesk::vr
