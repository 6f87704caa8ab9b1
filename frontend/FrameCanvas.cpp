/*
 * Holds one framebuffer with a colour and a depth renderbuffer, rebuilt when Bind is asked for
 * another size. Whatever Bind returns, some framebuffer is bound, so the caller can draw either
 * way. CopyToWindow afterwards blits the colour alone.
 */
#include "frontend/FrameCanvas.h"

// Must come before the GL headers, or glext.h declares no function prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace sph {

FrameCanvas::~FrameCanvas() { Release(); }

void FrameCanvas::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names make a second Release harmless and force the next Bind to build anew.
  framebuffer_ = colour_ = depth_ = 0;
  size_ = glm::ivec2(0);
}

bool FrameCanvas::Bind(glm::ivec2 size) {
  // A failure sticks: Release leaves failed_ set, so later calls go straight to the window's
  // buffer.
  if (failed_ || size.x <= 0 || size.y <= 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  if (framebuffer_ && size == size_) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
  }
  Release();
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    failed_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  size_ = size;
  return false;
}

void FrameCanvas::Unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

void FrameCanvas::CopyToWindow() {
  if (!framebuffer_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Blits obey the scissor test, so a box left enabled would crop the copy.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

}  // namespace sph
