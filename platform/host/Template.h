#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace platform {

class SceneObject;

// A named recipe for a scene object (a topping, a liquid body, a list button). Instantiating it
// builds a fresh copy in the scene. Its identity, the address of this Template, is what pools
// key on, so templates are shared, never copied.
class Template {
public:
    using Recipe = std::function<void(SceneObject&)>;

    Template(std::string name, Recipe recipe) : name_(std::move(name)), recipe_(std::move(recipe)) {}

    const std::string& name() const { return name_; }
    // Adds the components and children of the template to `target`, whose name and transform
    // the caller has already set.
    void Build(SceneObject& target) const {
        if (recipe_) recipe_(target);
    }

private:
    std::string name_;
    Recipe recipe_;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace platform
