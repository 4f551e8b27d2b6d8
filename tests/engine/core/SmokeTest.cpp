/*
 * Checks that a fresh World hands out a non-null object.
 */
#include <gtest/gtest.h>
#include "engine/core/World.h"
TEST(Smoke, Creates) { engine::World w; EXPECT_NE(w.CreateObject("a"), nullptr); }
