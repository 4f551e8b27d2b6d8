#include "engine/backend/sdl/SdlRuntime.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/backend/sdl/CanvasLayer.h"
#include "engine/backend/sdl/SdlMixerAudioDevice.h"
#include "engine/backend/sdl/SpriteLayer.h"
#include "engine/backend/sdl/TextRenderer.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Camera.h"
#include "engine/input/KeyInput.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/Preferences.h"
#include "engine/render/PictureWarmUp.h"
#include "engine/render/UIEventSystem.h"

namespace engine::sdl {

namespace {

// An accelerated renderer that is really OpenGL in software (Mesa's llvmpipe, softpipe, swrast).
bool DrawsOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  const std::string name = info.name;
  if (name.rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned int kRenderer = 0x1F01;  // GL_RENDERER
  const unsigned char* text = get ? get(kRenderer) : nullptr;
  if (!text) return false;
  const std::string gl = reinterpret_cast<const char*>(text);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gl.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

namespace {

double Seconds() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

Key KeyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_F3:
      return Key::F3;
    default:
      return Key::Unknown;
  }
}

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

}  // namespace

SdlRuntime::SdlRuntime(const Options& options) : options_(options) {
  Random::InitState(options_.seed);
  world_.Service<Screen>().SetSize(options_.referenceWidth, options_.referenceHeight);
  world_.Service<PointerInput>();   // hooks pointer events into the frame
  world_.Service<UIEventSystem>();  // then routes them to buttons and panels, as headless does
  world_.Service<KeyInput>();
  world_.Service<LocalNotifications>();
  Preferences::Attach(world_);
  fit_ = ViewFit::Fit(options_.referenceWidth, options_.referenceHeight, options_.referenceWidth,
                      options_.referenceHeight);
}

std::unique_ptr<SdlRuntime> SdlRuntime::Create(const Options& options, std::string& error) {
  std::unique_ptr<SdlRuntime> rt(new SdlRuntime(options));
  if (!rt->Open(error)) return nullptr;
  return rt;
}

bool SdlRuntime::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  sdlInitialised_ = true;
  IMG_Init(IMG_INIT_PNG);
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

  int w = options_.windowWidth, h = options_.windowHeight;
  if (w <= 0 || h <= 0) {
    w = options_.referenceWidth;
    h = options_.referenceHeight;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_Rect usable{};
    if (driver != "dummy" && driver != "offscreen" && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        usable.h > 0 && h > usable.h) {
      const float s = usable.h * 0.95f / h;
      w = static_cast<int>(w * s);
      h = static_cast<int>(h * s);
    }
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ =
      SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error = std::string("no window: ") + SDL_GetError();
    return false;
  }
  Uint32 rflags = SDL_RENDERER_TARGETTEXTURE;
  if (options_.software) {
    rflags |= SDL_RENDERER_SOFTWARE;
  } else {
    if (options_.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, rflags);
  if (!renderer_ && !options_.software)
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_)
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ && !options_.software && DrawsOnTheCpu(renderer_)) {
    // OpenGL emulated on the processor costs three times what SDL's own software renderer does
    // for the same picture: without a GPU, that renderer is the better one.
    SDL_DestroyRenderer(renderer_);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!renderer_) {
    error = std::string("no renderer: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  textures_ = options_.rasterEverything ? std::make_unique<TextureCache>(renderer_, 96u << 20, 1e9, 1e9)
                                        : std::make_unique<TextureCache>(renderer_);
  textures_->SetDiskCache(options_.rasterCache);
  textures_->SetKeepPixels(software_ && options_.blendOnCpu);
  if (software_ && SDL_GetWindowPixelFormat(window_) != SDL_PIXELFORMAT_ARGB8888)
    textures_->SetSolidFormat(SDL_GetWindowPixelFormat(window_));
  text_ = TextRenderer::ForFamily(renderer_, "DejaVu Sans");
  sprites_ = &AddLayer<SpriteLayer>(rank::kWorld);
  canvases_ = &AddLayer<CanvasLayer>(rank::kCanvas);
  UpdateFit();
  if (!view_) {
    error = std::string("no drawing target: ") + SDL_GetError();
    return false;
  }
  // No sound card (or SDL_AUDIODRIVER naming none that works) keeps the silent device: the game
  // plays on without sound.
  std::string audioError;
  if (auto mixer = SdlMixerAudioDevice::Open(audioError))
    world_.Service<Audio>().SetDevice(std::move(mixer));
  else
    Log::Warning(audioError);
  Log::Info("window " + std::to_string(windowWidth_) + "x" + std::to_string(windowHeight_) + ", view " +
            std::to_string(fit_.width) + "x" + std::to_string(fit_.height) + ", renderer " + RendererName());
  return true;
}

SdlRuntime::~SdlRuntime() {
  // The mixer goes before SDL shuts down; anything still calling on sound then reaches the silent device.
  world_.Service<Audio>().SetDevice(nullptr);
  layers_.clear();
  sprites_ = nullptr;
  canvases_ = nullptr;
  text_.reset();
  textures_.reset();
  if (view_) SDL_DestroyTexture(view_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlInitialised_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last user shuts SDL down whole, which also lets go of its D-Bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

std::string SdlRuntime::RendererName() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
  std::string name = info.name ? info.name : "?";
  if (info.flags & SDL_RENDERER_PRESENTVSYNC) name += " (vsync)";
  return name;
}

void SdlRuntime::UpdateFit() {
  SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
  int dw = 0, dh = 0;
  if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0 || dw <= 0 || dh <= 0) {
    dw = windowWidth_;
    dh = windowHeight_;
  }
  drawableWidth_ = dw;
  drawableHeight_ = dh;
  const ViewFit next = ViewFit::Fit(dw, dh, options_.referenceWidth, options_.referenceHeight);
  const bool resized = !view_ || next.width != fit_.width || next.height != fit_.height;
  fit_ = next;
  if (!resized) return;
  if (view_) SDL_DestroyTexture(view_);
  view_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, fit_.width,
                            fit_.height);
  if (view_) SDL_SetTextureBlendMode(view_, SDL_BLENDMODE_NONE);
  world_.Service<Screen>().dpi = 160.0f * fit_.scale;
}

void SdlRuntime::SetWindowSize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  UpdateFit();
}

void SdlRuntime::Insert(int layerRank, std::unique_ptr<RenderLayer> layer) {
  auto at = std::upper_bound(layers_.begin(), layers_.end(), layerRank,
                             [](int r, const RankedLayer& l) { return r < l.layerRank; });
  layers_.insert(at, RankedLayer{layerRank, std::move(layer)});
}

Vec2 SdlRuntime::WindowToReference(Vec2 window) const {
  // High-density displays give the renderer more pixels than the window has coordinates.
  const float sx = windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / windowWidth_ : 1.0f;
  const float sy = windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / windowHeight_ : 1.0f;
  return fit_.ToReference({window.x * sx, window.y * sy});
}

Vec2 SdlRuntime::WorldToWindow(Vec3 world) {
  Camera* cam = Camera::Main(world_);
  return ReferenceToWindow(cam ? cam->WorldToScreenPoint(world) : Vec2{world.x, world.y});
}

Vec2 SdlRuntime::ReferenceToWindow(Vec2 reference) const {
  const Vec2 d = fit_.ToDrawable(reference);
  const float sx = windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / windowWidth_ : 1.0f;
  const float sy = windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / windowHeight_ : 1.0f;
  return {d.x / sx, d.y / sy};
}

void SdlRuntime::OnKey(const KeyEvent& e) {
  for (auto& l : keyListeners_)
    if (l(e)) return;
  if (!e.down) return;
  // Escape is the back key: the screens decide what it means (close a popup, pause, leave the
  // map, ask before quitting). Only the window's close button leaves at once.
  if (e.key == Key::Escape && !e.repeat) world_.Service<KeyInput>().PressBack();
  if (e.key == Key::F3 && !e.repeat) debugOverlay_ = !debugOverlay_;
}

void SdlRuntime::HandleEvent(const SDL_Event& ev) {
  eventsSinceFrame_ = true;
  PointerInput& pointer = world_.Service<PointerInput>();
  switch (ev.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED)
        UpdateFit();
      if (ev.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
      pointer.Inject(
          {ev.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Press : PointerEvent::Kind::Release,
           WindowToReference({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)})});
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      pointer.Inject({PointerEvent::Kind::Move,
                      WindowToReference({static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)})});
      break;
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
      const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      pointer.Inject(
          {PointerEvent::Kind::Wheel,
           WindowToReference({static_cast<float>(ev.wheel.mouseX), static_cast<float>(ev.wheel.mouseY)}),
           Vec2{ev.wheel.preciseX, ev.wheel.preciseY} * flip});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The first finger down is the pointer until it lifts; other fingers are ignored.
      const auto finger = static_cast<int64_t>(ev.tfinger.fingerId);
      if (ev.type == SDL_FINGERDOWN && touchFinger_ < 0) touchFinger_ = finger;
      if (finger != touchFinger_) break;
      const Vec2 at = WindowToReference({ev.tfinger.x * windowWidth_, ev.tfinger.y * windowHeight_});
      if (ev.type == SDL_FINGERDOWN) pointer.Inject({PointerEvent::Kind::Press, at});
      if (ev.type == SDL_FINGERMOTION) pointer.Inject({PointerEvent::Kind::Move, at});
      if (ev.type == SDL_FINGERUP) {
        pointer.Inject({PointerEvent::Kind::Release, at});
        touchFinger_ = -1;
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnKey({KeyOf(ev.key.keysym.sym), ev.type == SDL_KEYDOWN, ev.key.repeat != 0});
      break;
    default:
      break;
  }
}

bool SdlRuntime::QuitRequested() {
  return quit_ || world_.Service<KeyInput>().QuitRequested();
}

bool SdlRuntime::PumpEvents() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) HandleEvent(ev);
  return !QuitRequested();
}

void SdlRuntime::Frame(float dt, double realDt) {
  const double start = Seconds();
  for (auto& l : frameListeners_) l();
  world_.Step(dt, realDt);
  const double stepped = Seconds();
  Draw();
  times_.update = stepped - start;
  times_.draw = Seconds() - stepped;
}

void SdlRuntime::Draw() {
  if (!view_) return;
  textures_->BeginFrame();
  if (text_) text_->BeginFrame();
  // Without a GPU, copying the finished view into the window is a conversion of every pixel (a
  // fifth of a map's frame): when the view is the whole window, the layers draw into the window.
  // A GPU's back buffer is undefined after presenting, so there the view stays a texture of its own.
  direct_ = software_ && fit_.x == 0 && fit_.y == 0 && fit_.width == drawableWidth_ &&
            fit_.height == drawableHeight_;
  SDL_Texture* target = direct_ ? nullptr : view_;
  FrameContext frame;
  frame.renderer = renderer_;
  frame.view = target;
  frame.viewWidth = fit_.width;
  frame.viewHeight = fit_.height;
  frame.pixelsPerReference = static_cast<float>(fit_.height) / options_.referenceHeight;
  frame.world = &world_;
  frame.textures = textures_.get();
  frame.text = text_.get();
  frame.software = software_;
  frame.blendOnCpu = software_ && options_.blendOnCpu;
  if (Camera* cam = Camera::Main(world_)) {
    frame.camera = Projection::Of(*cam, fit_.width, fit_.height);
    frame.background = cam->backgroundColor;
  }
  for (auto& l : layers_) {
    SDL_SetRenderTarget(renderer_, target);
    // The sprite layer clears the view itself, unless its first picture covers it.
    if (!frame.viewCleared && l.layer.get() != sprites_) frame.ClearView();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    l.layer->Draw(frame);
  }
  SDL_SetRenderTarget(renderer_, target);
  if (!frame.viewCleared) frame.ClearView();
  if (debugOverlay_) DrawDebugOverlay(frame);
  WarmPictures(frame);

  if (!direct_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    // Bars only where the view leaves some of the window: the copy covers the rest.
    if (fit_.x != 0 || fit_.y != 0 || fit_.width != drawableWidth_ || fit_.height != drawableHeight_) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    const SDL_Rect dst{fit_.x, fit_.y, fit_.width, fit_.height};
    SDL_RenderCopy(renderer_, view_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);

  ++fpsFrames_;
  const double now = Seconds();
  if (fpsWindowStart_ == 0) fpsWindowStart_ = now;
  if (now - fpsWindowStart_ >= 0.5) {
    fps_ = static_cast<float>(fpsFrames_ / (now - fpsWindowStart_));
    fpsFrames_ = 0;
    fpsWindowStart_ = now;
  }
}

// A picture rasterised for the first time costs a millisecond or more: a frame makes one ready
// ahead of its first appearance, and more only while it has spent less than that on them.
void SdlRuntime::WarmPictures(const FrameContext& frame) {
  PictureWarmUp* warm = world_.FindService<PictureWarmUp>();
  if (!warm || warm->Empty() || !frame.camera) return;
  const double start = Seconds();
  while (Seconds() - start < 0.001) {
    std::optional<PictureWarmUp::Picture> p = warm->Next();
    if (!p) return;
    Vec3 scale = Vec3::One();
    if (p->space) {
      const GameObject* space = p->space.Get();
      if (!space) continue;  // gone with its scene
      scale = space->LossyScale();
    }
    const float w = p->size.x * std::abs(scale.x) * frame.camera->pixelsPerUnit,
                h = p->size.y * std::abs(scale.y) * frame.camera->pixelsPerUnit;
    if (w < 1 || h < 1) continue;
    if (!textures_->Get(p->sprite, w, h)) {
      // This frame's time for new pictures is spent, or the sprite is missing (logged once by the
      // cache): a few later frames try again.
      if (++p->attempts < 8) warm->Want(std::move(*p));
      return;
    }
  }
}

void FrameContext::ClearView() {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, Channel(background.r), Channel(background.g), Channel(background.b), 255);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  viewCleared = true;
}

void SdlRuntime::DrawDebugOverlay(FrameContext& frame) {
  if (!text_) return;
  const auto& s = sprites_->LastStats();
  char line[160];
  std::snprintf(line, sizeof line, "%.0f fps  update %.1f ms  draw %.1f ms  sprites %d  masks %d", fps_,
                times_.update * 1000, times_.draw * 1000, s.sprites, s.masks);
  const int px = std::max(10, static_cast<int>(22 * frame.pixelsPerReference));
  const Vec2 size = text_->Measure(line, px);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 150);
  const SDL_FRect back{0, 0, size.x + px, size.y + px * 0.5f};
  SDL_RenderFillRectF(renderer_, &back);
  text_->Draw(line, {px * 0.5f, px * 0.25f}, px, Color{1, 1, 0.85f, 1});
}

void SdlRuntime::Run() {
  const double budget = options_.maxFps > 0 ? 1.0 / options_.maxFps : 0.0;
  double previous = Seconds() - (budget > 0 ? budget : 1.0 / 60);
  bool drawn = false;
  while (PumpEvents()) {
    const double start = Seconds();
    const double real = start - previous;
    previous = start;
    // At rest: no event since the last frame and nothing scheduled before this frame ends. The
    // world still steps, by the whole time elapsed (nothing falls due in it), but the picture would
    // be the one already on the screen, so it is not drawn again.
    const double now = world_.GetTime().time;
    const bool rest = drawn && !eventsSinceFrame_ && !world_.Service<PointerInput>().HasPending() &&
                      world_.NextActivityTime() > now + real;
    eventsSinceFrame_ = false;
    if (rest) {
      for (auto& l : frameListeners_) l();
      world_.Step(static_cast<float>(real), real);
    } else {
      Frame(static_cast<float>(std::clamp(real, 0.0, 0.1)), real);
      drawn = true;
    }
    if (budget > 0) {
      const double left = budget - (Seconds() - start);
      if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
    }
    // Nothing to do until the next scheduled moment: sleep until then or until an event comes
    // (at most half a second, so frame listeners still run now and then).
    const double idle = world_.NextActivityTime() - world_.GetTime().time;
    if (idle > budget && !world_.Service<PointerInput>().HasPending())
      SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(idle, 0.5) * 1000));
  }
  Shutdown();
}

void SdlRuntime::Shutdown() {
  // Every frame ends with a save of what it changed; this keeps what changed outside a frame (a
  // key listener, the program before the loop). The player's profile files are written at once by
  // each change, so nothing of theirs waits here.
  Preferences::Save();
}

Image SdlRuntime::Capture() {
  Image img;
  if (!view_) return img;
  img.width = fit_.width;
  img.height = fit_.height;
  img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
  // A view drawn into the window is read from there: the software renderer keeps the window's
  // pixels after presenting them.
  SDL_SetRenderTarget(renderer_, direct_ ? nullptr : view_);
  const SDL_Rect whole{0, 0, img.width, img.height};
  if (SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_ARGB8888, img.pixels.data(), img.width * 4) !=
      0) {
    Log::Error(std::string("screen read-back failed: ") + SDL_GetError());
    img = {};
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  return img;
}

bool SdlRuntime::SaveScreenshot(const std::filesystem::path& file) {
  return Capture().SavePng(file);
}

}  // namespace engine::sdl
