#include "scene/GameResources.h"

#include <memory>
#include <string>

#include "engine/BoxCollider2DImpl.h"
#include "engine/CircleCollider2DImpl.h"
#include "engine/Rigidbody2DImpl.h"
#include "engine/WaterBody2DImpl.h"
#include "gameplay/WaterController.h"
#include "platform/Device.h"
#include "platform/EngineHost.h"
#include "platform/Physics2D.h"
#include "platform/WaterBody.h"
#include "scene/GameScene.h"

namespace {

// How far in from the glass's sides the bubbles rise, world units: about a bubble and its sway.
constexpr float kBubbleMargin = 0.2f;

platform::SpriteRef MakeSprite(std::string name, platform::Vector2 size, std::uint32_t colour,
                               std::string image = {}) {
    return std::make_shared<const platform::Sprite>(
        platform::Sprite{std::move(name), size, colour, std::move(image)});
}

platform::AudioClipRef MakeClip(std::string name, float length) {
    return std::make_shared<const platform::AudioClip>(platform::AudioClip{std::move(name), length});
}

// Art is named after the last part of its path ("Audio/DrinkDone" is the clip "DrinkDone").
std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The catalogue's pictures live in the resource tree under art/, numbered as their paths are.
std::string TeaImage(const Catalogue::Tea& tea, const char* kind) {
    return "art/drink/" + std::to_string(tea.index) + "-" + kind + ".svg";
}

// One picture serves a topping in the cup, on its list button and in the unlock popup.
std::string ToppingImage(const Catalogue::Topping& topping) {
    return "art/topping/" + std::to_string(topping.id) + ".svg";
}

// Round toppings roll; cubes tumble and lie flat.
platform::Collider2D& ToppingCollider(const Catalogue::Topping& t, platform::SceneObject& object) {
    if (t.shape == Catalogue::Shape::Round) {
        auto& circle = object.AddComponent<engine::CircleCollider2DImpl>();
        circle.radius = 0.5f * t.size;
        return circle;
    }
    auto& box = object.AddComponent<engine::BoxCollider2DImpl>();
    box.size = {t.size, t.size};
    return box;
}

}  // namespace

platform::TemplateRef GameResources::LiquidBody(const Catalogue::Tea& tea,
                                                platform::Ref<platform::Transform> glass) {
    const std::uint32_t colour = tea.colour;
    const std::string name = "Tea " + std::to_string(tea.index);
    return std::make_shared<const platform::Template>(name, [colour, name,
                                                             glass](platform::SceneObject& body) {
        auto& water = body.AddComponent<engine::WaterBody2DImpl>();
        water.height = WaterController::MIN_HEIGHT_WATER;
        water.emptyHeight = WaterController::MIN_HEIGHT_WATER;
        water.width = 26.52f;
        // Milk tea is a little denser than the jellies and foam, which float, and lighter than
        // the pearls, beans and crumbs, which sink.
        water.density = 1.05f;
        water.damping = 0.6f;
        water.vessel = glass;
        water.vesselInside = {platform::Vector2{-GameScene::kCupFloorHalfWidth, GameScene::kCupFloorY},
                              platform::Vector2{GameScene::kCupFloorHalfWidth, GameScene::kCupFloorY},
                              platform::Vector2{GameScene::kCupRimHalfWidth, GameScene::kCupRimY},
                              platform::Vector2{-GameScene::kCupRimHalfWidth, GameScene::kCupRimY}};
        platform::SceneObject& bubbles = body.scene().CreateObject("Bubbles", &body.transform());
        auto& emitter = bubbles.AddComponent<platform::ParticleEmitter>();
        // The liquid's band runs well past the cup on both sides, and the tea is where it meets
        // the glass; bubbles rise only from the glass's floor, a little in from its sides.
        const float halfFloor = GameScene::kCupFloorHalfWidth - kBubbleMargin;
        bubbles.transform().SetLocalPosition({0.5f * water.width - halfFloor, 0.0f, 0.0f});
        emitter.width = 2.0f * halfFloor;
        water.bubbleParticles = platform::RefTo(emitter);
        bubbles.SetActive(false);
        auto& collider = body.AddComponent<engine::BoxCollider2DImpl>();
        collider.size = {26.52f, 1.0f};
        collider.offset = {13.26f, -1.5f};
        // The liquid's area: toppings float in it rather than stand on it.
        collider.isTrigger = true;
        // The renderer draws the liquid's shape in these sprites' colours: the body, and the
        // veil over what floats in it.
        auto& surface = body.AddComponent<platform::SpriteRenderer>();
        surface.sprite = MakeSprite(name + " surface", {26.52f, 0.2f}, colour);
        surface.sortingOrder = kLiquidOrder;
        auto& front =
            body.scene().CreateObject("Front", &body.transform()).AddComponent<platform::SpriteRenderer>();
        front.sprite = surface.sprite;
        front.color = 0xffffff4du;
        front.sortingOrder = kLiquidFrontOrder;
    });
}

platform::TemplateRef GameResources::ToppingTemplate(const Catalogue::Topping& topping) {
    const Catalogue::Topping t = topping;
    return std::make_shared<const platform::Template>(
        "Topping " + std::to_string(t.id), [t](platform::SceneObject& object) {
            auto& picture = object.AddComponent<platform::SpriteRenderer>();
            picture.sprite = MakeSprite(t.name, {t.size, t.size}, t.colour, ToppingImage(t));
            picture.sortingOrder = kToppingOrder;
            auto& body = object.AddComponent<engine::Rigidbody2DImpl>();
            body.useAutoMass = true;
            // Sticky with tea, a pearl rolls a little way and stops rather than roll on for ever.
            body.angularDrag = 1.0f;
            platform::Collider2D& collider = ToppingCollider(t, object);
            collider.density = t.density;
            collider.friction = t.friction;
            collider.bounciness = t.bounciness;
        });
}

void GameResources::Register(const GameContent& content, engine::ResourceRegistry& registry) {
    const Catalogue& catalogue = content.catalogue;
    const ArtManifest& art = content.art;
    for (const Catalogue::Tea& tea : catalogue.teas()) {
        const std::string base = "Drink/Drink " + std::to_string(tea.index);
        registry.Add(base + "/UI", MakeSprite(tea.name, {2.6f, 3.9f}, tea.colour, TeaImage(tea, "card")));
        registry.Add(base + "/texture",
                     MakeSprite(tea.name + " in the cup", {kDrinkPictureWidth, kDrinkPictureHeight},
                                tea.colour, TeaImage(tea, "cup")));
    }
    for (const Catalogue::Topping& topping : catalogue.toppings()) {
        const std::string base = "Topping/Topping " + std::to_string(topping.id);
        registry.Add(base + "/GameObject", ToppingTemplate(topping));
        registry.Add(base + "/UI",
                     MakeSprite(topping.name, {1.2f, 1.2f}, topping.colour, ToppingImage(topping)));
        registry.Add(base + "/image",
                     MakeSprite(topping.name, {3.0f, 3.0f}, topping.colour, ToppingImage(topping)));
    }
    for (const Catalogue::Background& bg : catalogue.backgrounds())
        registry.Add("BG/BG" + std::to_string(bg.id),
                     MakeSprite(bg.name, {kBackgroundWidth, kBackgroundHeight}, bg.colour,
                                "art/bg/" + std::to_string(bg.id) + ".svg"));
    for (const ArtManifest::Picture& picture : art.pictures())
        registry.Add(picture.path,
                     MakeSprite(NameOf(picture.path), picture.size, picture.colour, picture.image));
    for (const ArtManifest::Sound& sound : art.sounds())
        registry.Add(sound.path, MakeClip(NameOf(sound.path), sound.seconds));
}
