/*
 * Builds the engine and checks that a new EngineDatabase starts closed.
 */
#include "EngineDatabase.h"

#include <gtest/gtest.h>

TEST(EngineSmoke, Builds)
{
    EngineDatabase db;
    EXPECT_FALSE(db.isOpen());
}
