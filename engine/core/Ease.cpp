/*
 * Turns linear progress into eased progress and translates eases to and from their names. Evaluate
 * settles both ends first and then applies one closed formula per ease; the bounce and elastic
 * families are all built from the two Out helpers, with the In and InOut forms mirrored from them.
 * Both name lookups scan the same table. Nothing here holds changing state, so calls do not affect
 * one another.
 */
#include "engine/core/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float OutElastic(float t) {
  // The ends are returned exactly because the formula misses the last one: at t = 1 it gives about
  // 1.0005. The InOut form also depends on the exact 0 here to meet at one half.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  const float p = 0.3f;
  // A sine of period 0.3 around 1 whose swing halves every 0.1 of t. The shift by p / 4 starts it
  // at -1, so the curve leaves from 0; at t = 0.15 it peaks near 1.35.
  return std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * (2 * kPi) / p) + 1;
}

// The size must match the number of entries: a larger one would leave blank entries that pair an
// empty name with Linear. An ease left out of the table would be reported as "linear" by EaseName.
constexpr std::array<std::pair<Ease, std::string_view>, 32> kNames{{
    {Ease::Linear, "linear"},
    {Ease::Spring, "spring"},
    {Ease::EaseInQuad, "easeInQuad"},
    {Ease::EaseOutQuad, "easeOutQuad"},
    {Ease::EaseInOutQuad, "easeInOutQuad"},
    {Ease::EaseInCubic, "easeInCubic"},
    {Ease::EaseOutCubic, "easeOutCubic"},
    {Ease::EaseInOutCubic, "easeInOutCubic"},
    {Ease::EaseInQuart, "easeInQuart"},
    {Ease::EaseOutQuart, "easeOutQuart"},
    {Ease::EaseInOutQuart, "easeInOutQuart"},
    {Ease::EaseInQuint, "easeInQuint"},
    {Ease::EaseOutQuint, "easeOutQuint"},
    {Ease::EaseInOutQuint, "easeInOutQuint"},
    {Ease::EaseInSine, "easeInSine"},
    {Ease::EaseOutSine, "easeOutSine"},
    {Ease::EaseInOutSine, "easeInOutSine"},
    {Ease::EaseInExpo, "easeInExpo"},
    {Ease::EaseOutExpo, "easeOutExpo"},
    {Ease::EaseInOutExpo, "easeInOutExpo"},
    {Ease::EaseInCirc, "easeInCirc"},
    {Ease::EaseOutCirc, "easeOutCirc"},
    {Ease::EaseInOutCirc, "easeInOutCirc"},
    {Ease::EaseInBounce, "easeInBounce"},
    {Ease::EaseOutBounce, "easeOutBounce"},
    {Ease::EaseInOutBounce, "easeInOutBounce"},
    {Ease::EaseInBack, "easeInBack"},
    {Ease::EaseOutBack, "easeOutBack"},
    {Ease::EaseInOutBack, "easeInOutBack"},
    {Ease::EaseInElastic, "easeInElastic"},
    {Ease::EaseOutElastic, "easeOutElastic"},
    {Ease::EaseInOutElastic, "easeInOutElastic"},
}};

}  // namespace

float Evaluate(Ease ease, float t) {
  // Some formulas need these guards. easeInExpo would start at 2^-10, about 0.001, instead of 0,
  // and beyond 1 the circular and spring forms would take roots or fractional powers of negative
  // numbers.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float s = 1.70158f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::Spring:
      // The sine term fades out as 1 - t shrinks, leaving t itself. At t = 0.5 the result is
      // already about 1.05, past the target.
      return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
             (1 + 1.2f * (1 - t));
    case Ease::EaseInQuad:
      return t * t;
    case Ease::EaseOutQuad:
      return t * (2 - t);
    case Ease::EaseInOutQuad:
      // The InOut power forms run the In curve at double speed and half height, then its mirror
      // image: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::EaseInCubic:
      return t * t * t;
    case Ease::EaseOutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::EaseInOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::EaseInQuart:
      return t * t * t * t;
    case Ease::EaseOutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::EaseInOutQuart:
      return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::EaseInQuint:
      return t * t * t * t * t;
    case Ease::EaseOutQuint:
      return 1 - std::pow(1 - t, 5.0f);
    case Ease::EaseInOutQuint:
      return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::EaseInSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::EaseOutSine:
      return std::sin(t * kPi / 2);
    case Ease::EaseInOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::EaseInExpo:
      return std::pow(2.0f, 10 * t - 10);
    case Ease::EaseOutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::EaseInOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::EaseInCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::EaseOutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::EaseInOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::EaseInBounce:
      return 1 - OutBounce(1 - t);
    case Ease::EaseOutBounce:
      return OutBounce(t);
    case Ease::EaseInOutBounce:
      // For t = 0.25 this takes OutBounce(0.5) = 0.765625 and returns about 0.117.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::EaseInBack:
      // Goes negative before rising, down to about -0.1 near t = 0.42, so callers must accept
      // values outside 0..1.
      return t * t * ((s + 1) * t - s);
    case Ease::EaseOutBack: {
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::EaseInOutBack: {
      // Each half is scaled down by two, so a larger constant is needed to keep the overshoot near
      // 0.1.
      constexpr float s2 = s * 1.525f;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((s2 + 1) * 2 * t - s2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
    }
    case Ease::EaseInElastic:
      return 1 - OutElastic(1 - t);
    case Ease::EaseOutElastic:
      return OutElastic(t);
    case Ease::EaseInOutElastic:
      return t < 0.5f ? (1 - OutElastic(1 - 2 * t)) / 2 : (1 + OutElastic(2 * t - 1)) / 2;
  }
  // Reached only by a value that is not one of the enumerators, which is then treated as linear.
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  // The match is exact, including case.
  for (const auto& [e, n] : kNames)
    if (n == name) return e;
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  for (const auto& [e, n] : kNames)
    if (e == ease) return n;
  return "linear";
}

}  // namespace engine
