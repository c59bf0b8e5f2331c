/*
 * Builds UI objects in layers. Group makes a named object at a local position, Image and Text add
 * a rectangle and a graphic to such an object, Button turns an Image into something clickable, and
 * Label puts a Text inside a Button. Screen makes the full-size holder that the other elements go
 * under. The builders return a reference to what they made, so the caller can go on setting it up.
 */
#include "scene/UiBuilder.h"

#include "engine/UiButtonImpl.h"
#include "platform/Resources.h"
#include "screens/PlayClickAudio.h"

platform::SceneObject& UiBuilder::Group(const std::string& name, platform::SceneObject* parent,
                                        platform::Vector3 at, bool active) {
    // The parent may be null only here and means no parent transform; the other builders take a
    // reference and need a real parent.
    platform::SceneObject& o = scene_.CreateObject(name, parent != nullptr ? &parent->transform() : nullptr);
    o.transform().SetLocalPosition(at);
    o.SetActive(active);
    return o;
}

platform::UiImage& UiBuilder::Image(const std::string& name, platform::SceneObject& parent,
                                    platform::Vector3 at, const std::string& picture, bool takesPointer) {
    platform::SceneObject& o = Group(name, &parent, at);
    o.AddComponent<platform::UiRect>();
    auto& image = o.AddComponent<platform::UiImage>();
    image.sprite = scene_.resources().LoadSprite(picture);
    image.raycastTarget = takesPointer;
    // Must follow the sprite assignment, because the native size is taken from the picture.
    image.SetNativeSize();
    return image;
}

platform::UiImage& UiBuilder::Image(const std::string& name, platform::SceneObject& parent,
                                    platform::Vector3 at, const std::string& picture, platform::Vector2 size,
                                    bool takesPointer) {
    platform::UiImage& image = Image(name, parent, at, picture, takesPointer);
    // Replaces the native size set by the overload above, which also added the rectangle, so the
    // lookup finds one.
    image.gameObject().GetComponent<platform::UiRect>()->sizeDelta = size;
    return image;
}

platform::UiButton& UiBuilder::Button(const std::string& name, platform::SceneObject& parent,
                                      platform::Vector3 at, const std::string& picture,
                                      DataManager::ScreenName screen) {
    // The picture is the button's touch area, so it has to take the pointer.
    platform::SceneObject& o = Image(name, parent, at, picture, true).gameObject();
    auto& button = o.AddComponent<engine::UiButtonImpl>();
    o.AddComponent<PlayClickAudio>().screenName = screen;
    return button;
}

platform::UiText& UiBuilder::Text(const std::string& name, platform::SceneObject& parent,
                                  platform::Vector3 at, const std::string& text, const TextStyle& style,
                                  platform::Vector2 size) {
    platform::SceneObject& o = Group(name, &parent, at);
    o.AddComponent<platform::UiRect>().sizeDelta = size;
    auto& label = o.AddComponent<platform::UiText>();
    label.text = text;
    label.fontSize = style.size;
    label.color = style.colour;
    // A style without an outline relies on a transparent colour here, since the width below is not
    // zero for it: a title of size 84 still gets a width of 6.
    label.outlineColor = style.outline;
    // Thick enough to read at a glance, thin enough that the letters stay open.
    label.outlineWidth = style.size / 14.0f;
    return label;
}

platform::UiText& UiBuilder::Label(platform::UiButton& button, const std::string& text, float size) {
    // The button's size is copied once, so a button resized later keeps a label of the old size.
    // Without a rectangle the label falls back to the default size of Text.
    const auto* rect = button.gameObject().GetComponent<platform::UiRect>();
    const platform::Vector2 area = rect != nullptr ? rect->sizeDelta : platform::Vector2{900.0f, 120.0f};
    return Text("Label", button.gameObject(), {}, text, {size, kOnColour.colour, kOnColour.outline}, area);
}

platform::SceneObject& UiBuilder::Screen(const std::string& name, platform::SceneObject& canvas, bool shown,
                                         const std::string& backdrop) {
    platform::SceneObject& screen = Group(name, &canvas);
    screen.AddComponent<platform::UiRect>().sizeDelta = {1080.0f, 1920.0f};
    // A backdrop covers the screens and the cup behind it, so taps stop there.
    if (!backdrop.empty()) Image("Backdrop", screen, {}, backdrop, true);
    // Group made the screen active, so it is hidden only now, after its backdrop is in place.
    screen.SetActive(shown);
    // The callback sees the backdrop and the final shown state, but none of the content, which the
    // caller adds after this returns.
    if (screenMade_) screenMade_(screen);
    return screen;
}
