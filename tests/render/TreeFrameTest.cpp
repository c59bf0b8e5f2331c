/*
 * Builds a three-level chain of transforms in a headless scene, composes the same chain as a
 * frame, and compares where both put a few local points.
 */
#include "render/TreeFrame.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/host/Scene.h"
#include "platform/host/SceneObject.h"
#include "tests/support/HeadlessGame.h"

namespace {

using platform::Quaternion;
using platform::Vector3;

// The frames composed down a chain of objects place every point where the scene's own world
// transform does: scaled, mirrored, turned about the view axis and about another, nested.
TEST(TreeFrameTest, PlacesPointsAsTheScenesWorldTransformDoes) {
    HeadlessGame game;
    platform::Transform* root = nullptr;
    platform::Transform* middle = nullptr;
    platform::Transform* leaf = nullptr;
    game.Load([&](platform::Scene& scene) {
        root = &scene.CreateObject("root").transform();
        middle = &scene.CreateObject("middle", root).transform();
        leaf = &scene.CreateObject("leaf", middle).transform();
    });
    root->SetLocalPosition({3.0f, -2.0f, 0.0f});
    root->SetLocalRotation(Quaternion::AboutViewAxis(30.0f));
    root->SetLocalScale({2.0f, 2.0f, 1.0f});
    middle->SetLocalPosition({-1.5f, 4.0f, 1.0f});
    middle->SetLocalRotation({0.0f, 1.0f, 0.0f, 0.0f});  // half a turn about the vertical: mirrored
    // The negative y adds a second mirroring to the half turn's. Being uneven, this scale also
    // skews the axes of the turned leaf below it, which one angle and one scale per axis could not
    // express.
    middle->SetLocalScale({1.0f, -0.5f, 1.0f});
    leaf->SetLocalPosition({0.25f, 0.75f, 0.0f});
    leaf->SetLocalRotation(Quaternion::AboutViewAxis(-110.0f));
    leaf->SetLocalScale({0.8f, 1.3f, 1.0f});

    // Parents must come first, as each step is relative to the last. The leaf's origin (0.25,
    // 0.75) is scaled to (0.25, -0.375), turned to (-0.25, -0.375) and moved to (-1.75, 3.625) in
    // root's space.
    const render::TreeFrame frame = render::TreeFrame{}.Child(*root).Child(*middle).Child(*leaf);
    // The origin tests the offset alone, the unit points each axis.
    for (const Vector3 local :
         {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{-3.5f, 2.25f, 0}}) {
        const Vector3 expected = leaf->TransformPoint(local);
        const Vector3 placed = frame.Place(local);
        EXPECT_NEAR(placed.x, expected.x, 1e-4f) << local.x << "," << local.y;
        EXPECT_NEAR(placed.y, expected.y, 1e-4f) << local.x << "," << local.y;
        // The flat form must agree for points with z 0; depth is not compared.
        const platform::Vector2 onPlane = frame.Plane().ToWorld(local.x, local.y);
        EXPECT_NEAR(onPlane.x, expected.x, 1e-4f);
        EXPECT_NEAR(onPlane.y, expected.y, 1e-4f);
    }
}

}  // namespace
