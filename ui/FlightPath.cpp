/*
 * Builds a flight's two curves from three keys each; an endKey above 0.2 keeps the random key
 * between start and end.
 */
#include "ui/FlightPath.h"

#include "engine/core/Random.h"

FlightPath::FlightPath(engine::Vec3 from, engine::Vec3 to, float endKey) {
  const float dx = engine::Random::Range(-2.0f, 2.0f);
  const float dy = engine::Random::Range(-1.0f, 0.0f);
  x_.AddKey(0, from.x);
  x_.AddKey(0.2f, from.x + dx);
  x_.AddKey(endKey, to.x);
  y_.AddKey(0, from.y);
  y_.AddKey(0.2f, from.y + dy);
  y_.AddKey(endKey, to.y);
}
