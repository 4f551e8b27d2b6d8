#include "engine/backend/sdl/SoftwareBlend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine::sdl {

CpuPicture::CpuPicture(const void* pixels, int pitchBytes, int w, int h)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * pitchBytes);
    std::copy(in, in + w, this->pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w));
  }
  FindRuns();
}

void CpuPicture::FindRuns() {
  rowBegin.assign(static_cast<std::size_t>(height), 0);
  rowEnd.assign(static_cast<std::size_t>(height), 0);
  uint32_t alphas = 0xFF000000u;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) alphas &= row[x];
    int begin = 0, end = width;
    while (begin < end && (row[begin] >> 24) == 0) ++begin;
    while (end > begin && (row[end - 1] >> 24) == 0) --end;
    rowBegin[static_cast<std::size_t>(y)] = static_cast<uint16_t>(begin);
    rowEnd[static_cast<std::size_t>(y)] = static_cast<uint16_t>(end);
  }
  opaque = width > 0 && height > 0 && alphas == 0xFF000000u;
}

namespace {

// The columns x of [0, n) where lo <= start + x * step < hi might hold, a column wider on each side
// than exact arithmetic gives (the caller tests each column exactly).
void Columns(double start, double step, double lo, double hi, int n, int& first, int& last) {
  if (step == 0) {
    if (!(start >= lo && start < hi)) last = -1;
    return;
  }
  double a = (lo - start) / step, b = (hi - start) / step;
  if (a > b) std::swap(a, b);
  first = std::max(first, static_cast<int>(std::max(-1.0, std::floor(a) - 1)));
  last = std::min(last, static_cast<int>(std::min(static_cast<double>(n), std::ceil(b) + 1)));
}

}  // namespace

namespace blend {
namespace {

inline uint32_t Div255(uint32_t x) {
  return x / 255;
}

// SDL blends an unmodulated picture by its own shortcut: a clear pixel leaves the target, an
// opaque one replaces it, and the rest take each product divided by 256 in place of 255 (the
// alpha channel's own times 255).
inline uint32_t BlendPixelUnmodulated(uint32_t d, uint32_t s) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const uint32_t k = 255 - a;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sc = shift == 24 ? 255 : (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    out |= ((sc * a >> 8) + (dc * k >> 8)) << shift;
  }
  return out;
}

inline uint32_t BlendPixel(uint32_t d, uint32_t s, Modulation m) {
  if (m.Identity()) return BlendPixelUnmodulated(d, s);
  const uint32_t a = Div255((s >> 24) * m.a);
  if (a == 0) return d;
  const uint32_t r = Div255(Div255(((s >> 16) & 0xFF) * m.r) * a);
  const uint32_t g = Div255(Div255(((s >> 8) & 0xFF) * m.g) * a);
  const uint32_t b = Div255(Div255((s & 0xFF) * m.b) * a);
  const uint32_t k = 255 - a;
  return (a + Div255((d >> 24) * k)) << 24 | (r + Div255(((d >> 16) & 0xFF) * k)) << 16 |
         (g + Div255(((d >> 8) & 0xFF) * k)) << 8 | (b + Div255((d & 0xFF) * k));
}

}  // namespace

void RowScalar(uint32_t* dst, const uint32_t* src, int n, Modulation m) {
  for (int i = 0; i < n; ++i) dst[i] = BlendPixel(dst[i], src[i], m);
}

#if defined(__x86_64__)
namespace {

// x / 255, truncated, for x < 65536: (x * 0x8081) >> 23.
inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// A product's share: divided by 255 as the modulating blitter does, by 256 as the plain one does.
template <bool Modulated>
inline __m128i Share(__m128i x) {
  if constexpr (Modulated)
    return Div255(x);
  else
    return _mm_srli_epi16(x, 8);
}

// Two pixels as 16-bit lanes (b, g, r, a, b, g, r, a).
template <bool Modulated>
inline __m128i BlendTwo(__m128i s, __m128i d, __m128i mod) {
  if constexpr (Modulated) s = Div255(_mm_mullo_epi16(s, mod));
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  // The colour times alpha; the alpha lane times 255.
  const __m128i p =
      Share<Modulated>(_mm_mullo_epi16(s, _mm_max_epi16(a, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0))));
  const __m128i k = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(p, Share<Modulated>(_mm_mullo_epi16(d, k)));
}

// The plain blitter's clear and opaque pixels, which it leaves and copies.
inline __m128i KeepEnds(__m128i blended, __m128i s, __m128i d, __m128i alpha, __m128i alphaMask) {
  const __m128i clear = _mm_cmpeq_epi32(alpha, _mm_setzero_si128()), full = _mm_cmpeq_epi32(alpha, alphaMask);
  return _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, full), blended),
                      _mm_or_si128(_mm_and_si128(full, s), _mm_and_si128(clear, d)));
}

template <bool Modulated>
void RowSse2Of(uint32_t* dst, const uint32_t* src, int n, Modulation m) {
  const __m128i mod = _mm_set_epi16(m.a, m.r, m.g, m.b, m.a, m.r, m.g, m.b);
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;  // all clear
    if (!Modulated && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);  // all opaque
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo = BlendTwo<Modulated>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mod);
    const __m128i hi = BlendTwo<Modulated>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mod);
    __m128i out = _mm_packus_epi16(lo, hi);
    if constexpr (!Modulated) out = KeepEnds(out, s, d, alpha, alphaMask);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
  RowScalar(dst + i, src + i, n - i, m);
}

__attribute__((target("avx2"))) inline __m256i Div255x(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

template <bool Modulated>
__attribute__((target("avx2"))) inline __m256i ShareX(__m256i x) {
  if constexpr (Modulated)
    return Div255x(x);
  else
    return _mm256_srli_epi16(x, 8);
}

template <bool Modulated>
__attribute__((target("avx2"))) inline __m256i BlendFour(__m256i s, __m256i d, __m256i mod) {
  if constexpr (Modulated) s = Div255x(_mm256_mullo_epi16(s, mod));
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  const __m256i alphaOne = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
  const __m256i p = ShareX<Modulated>(_mm256_mullo_epi16(s, _mm256_max_epi16(a, alphaOne)));
  const __m256i k = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return _mm256_add_epi16(p, ShareX<Modulated>(_mm256_mullo_epi16(d, k)));
}

template <bool Modulated>
__attribute__((target("avx2"))) void RowAvx2Of(uint32_t* dst, const uint32_t* src, int n, Modulation m) {
  const __m256i mod =
      _mm256_set_epi16(m.a, m.r, m.g, m.b, m.a, m.r, m.g, m.b, m.a, m.r, m.g, m.b, m.a, m.r, m.g, m.b);
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    if (_mm256_testz_si256(s, alphaMask)) continue;  // all clear
    if (!Modulated &&
        _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask), alphaMask)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);  // all opaque
      continue;
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    const __m256i lo =
        BlendFour<Modulated>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), mod);
    const __m256i hi =
        BlendFour<Modulated>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), mod);
    __m256i out = _mm256_packus_epi16(lo, hi);
    if constexpr (!Modulated) {
      const __m256i alpha = _mm256_and_si256(s, alphaMask);
      const __m256i clear = _mm256_cmpeq_epi32(alpha, zero), full = _mm256_cmpeq_epi32(alpha, alphaMask);
      out = _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(clear, full), out),
                            _mm256_or_si256(_mm256_and_si256(full, s), _mm256_and_si256(clear, d)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
  }
  // The tail is SSE code without the VEX encoding: leaving the upper halves dirty would make each
  // of its instructions wait on them.
  _mm256_zeroupper();
  RowSse2Of<Modulated>(dst + i, src + i, n - i, m);
}

}  // namespace

void RowSse2(uint32_t* dst, const uint32_t* src, int n, Modulation m) {
  if (m.Identity())
    RowSse2Of<false>(dst, src, n, m);
  else
    RowSse2Of<true>(dst, src, n, m);
}

void RowAvx2(uint32_t* dst, const uint32_t* src, int n, Modulation m) {
  if (m.Identity())
    RowAvx2Of<false>(dst, src, n, m);
  else
    RowAvx2Of<true>(dst, src, n, m);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

RowFunction Row() {
#if defined(__x86_64__)
  return HasAvx2() ? RowAvx2 : RowSse2;
#else
  return RowScalar;
#endif
}

}  // namespace blend

namespace {

// The surface the renderer draws into now, when BlendIntoTarget can write it.
SDL_Surface* Target(SDL_Renderer* renderer) {
  if (SDL_GetRenderTarget(renderer) != nullptr) return nullptr;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return nullptr;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer, &sx, &sy);
  if (sx != 1 || sy != 1) return nullptr;
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || !surface->format || surface->format->BytesPerPixel != 4 ||
      surface->format->Rmask != 0x00FF0000u || surface->format->Gmask != 0x0000FF00u ||
      surface->format->Bmask != 0x000000FFu)
    return nullptr;
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer, &viewport);
  if (viewport.x != 0 || viewport.y != 0 || viewport.w != surface->w || viewport.h != surface->h)
    return nullptr;
  return surface;
}

}  // namespace

namespace {

// Where a sample falls along one side of a picture of `n` pixels: the two pixels it lies between
// and the second one's weight in 32768ths (short of a whole one, so that it fits 16 bits), from
// its 16.16 place measured between pixel centres. Past the outermost centres it takes the edge
// pixel (and weights the pair so).
struct Taps {
  int i0, i1, w;
};
inline Taps TapsOf(int f, int n) {
  const int c = std::clamp(f, 0, (n - 1) << 16);
  const int i0 = std::min(c >> 16, std::max(n - 2, 0));
  return {i0, std::min(i0 + 1, n - 1), std::min(c - (i0 << 16), 0xFFFF) >> 1};
}

// Each channel from a's towards b's by w / 32768, rounded: the vector code's rounding high product.
inline uint32_t Lerp(uint32_t a, uint32_t b, int w) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<uint32_t>(ca + (((cb - ca) * w + 0x4000) >> 15)) << shift;
  }
  return out;
}

struct Source {
  const uint32_t* pixels;
  int w, h;
};

inline uint32_t SampleAt(const Source& src, int fx, int fy) {
  const Taps tx = TapsOf(fx, src.w), ty = TapsOf(fy, src.h);
  const uint32_t* r0 = src.pixels + static_cast<std::size_t>(ty.i0) * static_cast<std::size_t>(src.w);
  const uint32_t* r1 = src.pixels + static_cast<std::size_t>(ty.i1) * static_cast<std::size_t>(src.w);
  return Lerp(Lerp(r0[tx.i0], r0[tx.i1], tx.w), Lerp(r1[tx.i0], r1[tx.i1], tx.w), ty.w);
}

// `n` samples along a row, the first at (fx, fy), each next one (ax, ay) further.
using SampleRowFunction = void (*)(const Source&, uint32_t*, int, int, int, int, int);

void SampleRowScalar(const Source& src, uint32_t* out, int n, int fx, int fy, int ax, int ay) {
  for (int i = 0; i < n; ++i) out[i] = SampleAt(src, fx + i * ax, fy + i * ay);
}

#if defined(__x86_64__)
// Four weights (32-bit lanes) each spread over the four 16-bit channels of its pixel, two pixels
// to a 128-bit half: (A, B | C, D).
__attribute__((target("avx2"))) inline __m256i SpreadWeights(__m128i w) {
  return _mm256_shuffle_epi8(_mm256_cvtepu32_epi64(w),
                             _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9, 0, 1, 0, 1, 0,
                                              1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9));
}

// a + (b - a) * w / 32768, rounded, in 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i Mix(__m256i a, __m256i b, __m256i w) {
  return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), w));
}

// Four samples as 16-bit channels, two pixels to a 128-bit half: (A, B | C, D). Each sample's
// pair of neighbouring pixels in a row is one 64-bit load, so the picture must be two pixels wide
// and high. (Loads beat the processor's gathers here, by far on some.)
__attribute__((target("avx2"))) inline __m256i SampleFour(const uint32_t* base, const int* idx, __m128i wx,
                                                          __m128i wy, int width) {
  const auto pairs = [](const uint32_t* p, const uint32_t* q) {
    return _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)));
  };
  const uint32_t *a = base + idx[0], *b = base + idx[1], *c = base + idx[2], *d = base + idx[3];
  // Per half: the two samples' left pixels, then their right ones.
  const __m256i top = _mm256_set_m128i(pairs(c, d), pairs(a, b));
  const __m256i bottom = _mm256_set_m128i(pairs(c + width, d + width), pairs(a + width, b + width));
  const __m256i zero = _mm256_setzero_si256(), wxs = SpreadWeights(wx);
  // Four samples between clear pixels only are clear (the hole of a ring, the gaps of a burst).
  if (_mm256_testz_si256(_mm256_or_si256(top, bottom), _mm256_set1_epi32(static_cast<int>(0xFF000000u))))
    return zero;
  const __m256i t = Mix(_mm256_unpacklo_epi8(top, zero), _mm256_unpackhi_epi8(top, zero), wxs);
  const __m256i u = Mix(_mm256_unpacklo_epi8(bottom, zero), _mm256_unpackhi_epi8(bottom, zero), wxs);
  return Mix(t, u, SpreadWeights(wy));
}

// Eight samples at once in the scalar code's integer steps, so both give the same bytes.
__attribute__((target("avx2"))) void SampleRowAvx2(const Source& src, uint32_t* out, int n, int fx, int fy,
                                                   int ax, int ay) {
  if (src.w < 2 || src.h < 2) return SampleRowScalar(src, out, n, fx, fy, ax, ay);
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i stepX = _mm256_mullo_epi32(lane, _mm256_set1_epi32(ax));
  const __m256i stepY = _mm256_mullo_epi32(lane, _mm256_set1_epi32(ay));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i maxX = _mm256_set1_epi32((src.w - 1) << 16), maxY = _mm256_set1_epi32((src.h - 1) << 16);
  const __m256i lastX = _mm256_set1_epi32(src.w - 2), lastY = _mm256_set1_epi32(src.h - 2);
  const __m256i width = _mm256_set1_epi32(src.w);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i cx = _mm256_min_epi32(
        _mm256_max_epi32(_mm256_add_epi32(_mm256_set1_epi32(fx + i * ax), stepX), zero), maxX);
    const __m256i cy = _mm256_min_epi32(
        _mm256_max_epi32(_mm256_add_epi32(_mm256_set1_epi32(fy + i * ay), stepY), zero), maxY);
    const __m256i ix = _mm256_min_epi32(_mm256_srai_epi32(cx, 16), lastX);
    const __m256i iy = _mm256_min_epi32(_mm256_srai_epi32(cy, 16), lastY);
    const __m256i most = _mm256_set1_epi32(0xFFFF);
    const __m256i wx =
        _mm256_srli_epi32(_mm256_min_epi32(_mm256_sub_epi32(cx, _mm256_slli_epi32(ix, 16)), most), 1);
    const __m256i wy =
        _mm256_srli_epi32(_mm256_min_epi32(_mm256_sub_epi32(cy, _mm256_slli_epi32(iy, 16)), most), 1);
    alignas(32) int idx[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(idx), _mm256_add_epi32(_mm256_mullo_epi32(iy, width), ix));
    const __m256i low =
        SampleFour(src.pixels, idx, _mm256_castsi256_si128(wx), _mm256_castsi256_si128(wy), src.w);
    const __m256i high = SampleFour(src.pixels, idx + 4, _mm256_extracti128_si256(wx, 1),
                                    _mm256_extracti128_si256(wy, 1), src.w);
    // (A B E F | C D G H) back into order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), _MM_SHUFFLE(3, 1, 2, 0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
  }
  _mm256_zeroupper();
  SampleRowScalar(src, out + i, n - i, fx + i * ax, fy + i * ay, ax, ay);
}
#endif

}  // namespace

namespace {

// Walks the target pixels `picture` placed by `at` covers inside `clip`, row by row, handing each
// run of samples to emit(y, x, samples, count).
template <class Emit>
void Walk(const SDL_Rect& clip, const CpuPicture& picture, const Placement& at, bool vector, Emit&& emit) {
  const int w = picture.width, h = picture.height;
  // 16.16 places of samples must fit in 32 bits, a step and a picture's side over.
  constexpr int kMaxSide = 1 << 13;
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || !(at.width > 0) || !(at.height > 0) ||
      clip.w <= 0 || clip.h <= 0)
    return;
  const double rad = at.angle * (std::numbers::pi / 180.0), cosine = std::cos(rad), sine = std::sin(rad);
  // A target pixel centre p maps to the picture at centre + scale * (turned back (p - box centre)),
  // flipped; these are its rates along a target row and column, in picture pixels.
  const double kx = w / static_cast<double>(at.width), ky = h / static_cast<double>(at.height);
  double ax = kx * cosine, bx = kx * sine, ay = -ky * sine, by = ky * cosine;
  if (at.flipX) ax = -ax, bx = -bx;
  if (at.flipY) ay = -ay, by = -by;
  constexpr double kOne = 65536.0;
  if (std::max({std::abs(ax), std::abs(bx), std::abs(ay), std::abs(by)}) * kOne >= (1 << 29)) return;
  // The placed box's bounds, and the clip.
  const double hw = at.width * 0.5, hh = at.height * 0.5;
  const double ex = std::abs(cosine) * hw + std::abs(sine) * hh,
               ey = std::abs(sine) * hw + std::abs(cosine) * hh;
  const int left = std::max(clip.x, static_cast<int>(std::floor(at.centreX - ex)));
  const int right = std::min(clip.x + clip.w, static_cast<int>(std::ceil(at.centreX + ex)) + 1);
  const int top = std::max(clip.y, static_cast<int>(std::floor(at.centreY - ey)));
  const int bottom = std::min(clip.y + clip.h, static_cast<int>(std::ceil(at.centreY + ey)) + 1);
  if (left >= right || top >= bottom) return;

  const Source src{picture.pixels.data(), w, h};
  SampleRowFunction sample = SampleRowScalar;
#if defined(__x86_64__)
  if (vector && blend::HasAvx2()) sample = SampleRowAvx2;
#else
  (void)vector;
#endif
  const int iax = static_cast<int>(std::lround(ax * kOne)), iay = static_cast<int>(std::lround(ay * kOne));
  // Samples are measured between pixel centres: a pixel centre lands inside the picture from -0.5
  // to side - 0.5. A sample has anything in it only from a pixel before the first inked one to the
  // last, so only the picture's inked box is walked (for a row of upright samples, which all come
  // from the same two picture rows, only those rows' runs).
  int inkLeft = w, inkRight = 0, inkTop = h, inkBottom = 0;
  for (int r = 0; r < h; ++r) {
    const int b = picture.rowBegin[static_cast<std::size_t>(r)],
              e = picture.rowEnd[static_cast<std::size_t>(r)];
    if (b >= e) continue;
    inkTop = std::min(inkTop, r);
    inkBottom = r + 1;
    inkLeft = std::min(inkLeft, b);
    inkRight = std::max(inkRight, e);
  }
  if (inkTop >= inkBottom) return;
  const double inkX0 = std::max(-0.5, inkLeft - 1.0),
               inkX1 = std::min(w - 0.5, static_cast<double>(inkRight));
  const double inkY0 = std::max(-0.5, inkTop - 1.0),
               inkY1 = std::min(h - 0.5, static_cast<double>(inkBottom));
  const auto fixed = [](double v) { return static_cast<int64_t>(std::floor(v * kOne + 0.5)); };
  constexpr int kChunk = 256;
  alignas(32) uint32_t samples[kChunk];
  const int n = right - left;
  // Each row is walked in whole steps from the column of the box's centre, so a placement moved by
  // whole pixels samples the same places whatever the clip leaves of it.
  const int xc = static_cast<int>(std::floor(at.centreX));
  const double dxc = xc + 0.5 - at.centreX;
  for (int y = top; y < bottom; ++y) {
    const double dy = y + 0.5 - at.centreY;
    const int64_t fxc = fixed(w * 0.5 - 0.5 + ax * dxc + bx * dy),
                  fyc = fixed(h * 0.5 - 0.5 + ay * dxc + by * dy);
    // Where the row's first pixel centre lands.
    const int64_t fxl = fxc + static_cast<int64_t>(left - xc) * iax,
                  fyl = fyc + static_cast<int64_t>(left - xc) * iay;
    const double fx = static_cast<double>(fxl) / kOne, fy = static_cast<double>(fyl) / kOne;
    // The columns inside, a column wide on each side, then exactly.
    int first = 0, last = n - 1;
    double x0 = inkX0, x1 = inkX1;
    Columns(fy, iay / kOne, inkY0, inkY1, n, first, last);
    first = std::max(first, 0);
    if (iay == 0 && first <= last) {
      const int64_t row = fyl + static_cast<int64_t>(first) * iay;
      if (row < std::numeric_limits<int>::min() || row > std::numeric_limits<int>::max()) continue;
      const Taps ty = TapsOf(static_cast<int>(row), h);
      int b = w, e = 0;
      for (const int r : {ty.i0, ty.i1})
        if (picture.rowBegin[static_cast<std::size_t>(r)] < picture.rowEnd[static_cast<std::size_t>(r)]) {
          b = std::min<int>(b, picture.rowBegin[static_cast<std::size_t>(r)]);
          e = std::max<int>(e, picture.rowEnd[static_cast<std::size_t>(r)]);
        }
      if (b >= e) continue;
      x0 = std::max(x0, b - 1.0);
      x1 = std::min(x1, static_cast<double>(e));
    }
    Columns(fx, iax / kOne, x0, x1, n, first, last);
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    if (first > last) continue;
    const int64_t fx0 = fxl + static_cast<int64_t>(first) * iax,
                  fy0 = fyl + static_cast<int64_t>(first) * iay;
    const int64_t loX = fixed(x0), hiX = fixed(x1), loY = fixed(inkY0), hiY = fixed(inkY1);
    const auto inside = [&](int k) {
      const int64_t sx = fx0 + static_cast<int64_t>(k - first) * iax;
      const int64_t sy = fy0 + static_cast<int64_t>(k - first) * iay;
      return sx >= loX && sx < hiX && sy >= loY && sy < hiY;
    };
    int from = first, to = last;
    while (from <= to && !inside(from)) ++from;
    while (to >= from && !inside(to)) --to;
    if (from > to) continue;
    const int sx = static_cast<int>(fx0 + static_cast<int64_t>(from - first) * iax);
    const int sy = static_cast<int>(fy0 + static_cast<int64_t>(from - first) * iay);
    for (int k = 0; k <= to - from; k += kChunk) {
      const int count = std::min(kChunk, to - from + 1 - k);
      sample(src, samples, count, sx + k * iax, sy + k * iay, iax, iay);
      emit(y, left + from + k, samples, count);
    }
  }
}

}  // namespace

void DrawPlaced(const TargetPixels& target, const CpuPicture& picture, const Placement& at, Modulation m,
                bool vector) {
  if (m.a == 0) return;
#if defined(__x86_64__)
  const blend::RowFunction row = vector ? blend::Row() : blend::RowScalar;
#else
  const blend::RowFunction row = blend::RowScalar;
#endif
  Walk(target.clip, picture, at, vector, [&](int y, int x, const uint32_t* samples, int n) {
    uint32_t* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) +
                                                static_cast<std::ptrdiff_t>(y) * target.pitch) +
                    x;
    row(out, samples, n, m);
  });
}

PlacedPicture PlacePicture(const CpuPicture& picture, const Placement& at) {
  PlacedPicture out;
  if (!(at.width > 0) || !(at.height > 0)) return out;
  const double rad = at.angle * (std::numbers::pi / 180.0), cosine = std::abs(std::cos(rad)),
               sine = std::abs(std::sin(rad));
  const double ex = cosine * at.width * 0.5 + sine * at.height * 0.5;
  const double ey = sine * at.width * 0.5 + cosine * at.height * 0.5;
  out.x = static_cast<int>(std::floor(at.centreX - ex));
  out.y = static_cast<int>(std::floor(at.centreY - ey));
  CpuPicture& p = out.pixels;
  p.width = static_cast<int>(std::ceil(at.centreX + ex)) + 1 - out.x;
  p.height = static_cast<int>(std::ceil(at.centreY + ey)) + 1 - out.y;
  if (p.width > 1 << 13 || p.height > 1 << 13) return {};
  p.pixels.assign(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height), 0);
  p.rowBegin.assign(static_cast<std::size_t>(p.height), 0);
  p.rowEnd.assign(static_cast<std::size_t>(p.height), 0);
  Walk({out.x, out.y, p.width, p.height}, picture, at, true,
       [&](int y, int x, const uint32_t* samples, int n) {
         const auto row = static_cast<std::size_t>(y - out.y);
         const int begin = x - out.x;
         std::copy(
             samples, samples + n,
             p.pixels.data() + row * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(begin));
         // A row's runs come in order, so its first and last give its covered run.
         if (p.rowBegin[row] == p.rowEnd[row]) p.rowBegin[row] = static_cast<uint16_t>(begin);
         p.rowEnd[row] = static_cast<uint16_t>(begin + n);
       });
  return out;
}

bool DrawPlacedIntoTarget(SDL_Renderer* renderer, const CpuPicture& picture, const Placement& at,
                          Modulation m) {
  SDL_Surface* surface = Target(renderer);
  if (!surface) return false;
  TargetPixels target{nullptr, surface->pitch, {0, 0, surface->w, surface->h}};
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer, &clip);
    if (!SDL_IntersectRect(&target.clip, &clip, &target.clip)) return true;
  }
  // Whatever SDL has queued lands first, so the pixels are blended over what it drew before.
  SDL_RenderFlush(renderer);
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) != 0) return false;
  target.pixels = static_cast<uint32_t*>(surface->pixels);
  DrawPlaced(target, picture, at, m);
  if (lock) SDL_UnlockSurface(surface);
  return true;
}

bool CanBlendIntoTarget(SDL_Renderer* renderer) {
  return Target(renderer) != nullptr;
}

bool BlendIntoTarget(SDL_Renderer* renderer, const CpuPicture& picture, const SDL_Rect& part, int x, int y,
                     Modulation m) {
  SDL_Surface* surface = Target(renderer);
  if (!surface) return false;
  if (part.x < 0 || part.y < 0 || part.x + part.w > picture.width || part.y + part.h > picture.height)
    return false;
  if (m.a == 0 || part.w <= 0 || part.h <= 0) return true;

  SDL_Rect area{0, 0, surface->w, surface->h};
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer, &clip);
    if (!SDL_IntersectRect(&area, &clip, &area)) return true;
  }
  const int x0 = std::max(x, area.x), y0 = std::max(y, area.y);
  const int x1 = std::min(x + part.w, area.x + area.w), y1 = std::min(y + part.h, area.y + area.h);
  if (x0 >= x1 || y0 >= y1) return true;

  // Whatever SDL has queued lands first, so the pixels are blended over what it drew before.
  SDL_RenderFlush(renderer);
  const bool lock = SDL_MUSTLOCK(surface);
  if (lock && SDL_LockSurface(surface) != 0) return false;
  // Blending a wholly opaque pixel untinted gives that pixel: the background and the tiles are
  // copied, faster than SDL's own copy, whose loop on this path moves eight bytes at a time.
  const bool copy = picture.opaque && m.Identity();
  const blend::RowFunction row = blend::Row();
  for (int ty = y0; ty < y1; ++ty) {
    const int py = part.y + (ty - y);
    // The row's covered run, in target columns, inside the part and the clip.
    const int begin = std::max(x0, x + picture.rowBegin[static_cast<std::size_t>(py)] - part.x);
    const int end = std::min(x1, x + picture.rowEnd[static_cast<std::size_t>(py)] - part.x);
    if (begin >= end) continue;
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(ty) * surface->pitch) +
                begin;
    const uint32_t* in = picture.pixels.data() +
                         static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.width) +
                         static_cast<std::size_t>(part.x + (begin - x));
    if (copy)
      std::memcpy(out, in, static_cast<std::size_t>(end - begin) * 4);
    else
      row(out, in, end - begin, m);
  }
  if (lock) SDL_UnlockSurface(surface);
  return true;
}

}  // namespace engine::sdl
