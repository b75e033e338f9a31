#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/World.h"

namespace engine {

// What an editor would have saved as a reusable object: a builder that makes a fresh copy of a
// hierarchy and returns its main behaviour. Copies of a template share the builder.
template <class T>
class Template {
public:
    // Builds the hierarchy under a parent (or at the root of the active scene) and returns T.
    using Builder = std::function<T&(World& world, SceneObject* parent)>;

    Template() = default;
    Template(std::string name, Builder builder)
        : name_(std::move(name)), builder_(std::make_shared<Builder>(std::move(builder))) {}

    // True for a template that has a builder.
    explicit operator bool() const { return static_cast<bool>(builder_); }
    // The template's name, for logs.
    const std::string& Name() const { return name_; }

    // Makes a fresh instance. Its behaviours get their creation steps only after the builder
    // has set every field, as if the instance had been loaded. Nullptr, with an error logged,
    // for an empty template or a builder that fails.
    T* Instantiate(SceneObject* parent = nullptr) const {
        if (!builder_) {
            Log::Error("Cannot instantiate an empty template.");
            return nullptr;
        }
        World& world = World::Current();
        World::ConstructionScope scope(world);
        try {
            return &(*builder_)(world, parent);
        } catch (const std::exception& e) {
            Log::Error("Template '" + name_ + "' failed to build: " + e.what());
            return nullptr;
        }
    }

    bool operator==(const Template& other) const { return builder_ == other.builder_; }

private:
    std::string name_;
    std::shared_ptr<Builder> builder_;
};

}  // namespace engine
