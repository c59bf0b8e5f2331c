// Box2D's library turns its bodies with the game's own sines, not the C library's: the angles
// below are ones where glibc's sinf and cosf (with FMA or without) round the other way, so a
// build whose Box2D still reached the C library's would turn the body by different numbers.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/host/FloatMath.h"

namespace {

using platform::FloatMath;

TEST(Box2DTrigonometryTest, BodiesTurnByTheGamesSinesAndCosines) {
    b2World world({0.0f, -9.8f});
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    for (const float angle : {0x1.56b6ep-5f, 0x1.0009f2p-2f, 0x1.00b4aap-1f, -0x1.012566p-1f}) {
        // SetTransform is compiled into the library, which turns the body there.
        body->SetTransform({1.0f, 2.0f}, angle);
        const b2Rot& q = body->GetTransform().q;
        EXPECT_EQ(q.s, FloatMath::Sin(angle)) << std::hexfloat << angle;
        EXPECT_EQ(q.c, FloatMath::Cos(angle)) << std::hexfloat << angle;
    }
}

}  // namespace
