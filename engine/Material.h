#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// A material property's name, numbered once: code that writes a property every frame (a hit
// flash fading) keeps one of these and is spared comparing names. The same name gives the same
// number everywhere, in every world and thread.
class MaterialProperty {
public:
    explicit MaterialProperty(std::string_view name);

    const std::string& Name() const { return name_; }
    int Id() const { return id_; }

private:
    std::string name_;
    int id_;
};

// How a surface is drawn: a shader name and named float and colour properties ("_Lumin",
// "_OtlColor", "_OtlWidth"). Templates share one material through a std::shared_ptr; a
// renderer that changes its look works on its own copy (Renderer::GetMaterial).
class Material {
public:
    // A float or a colour.
    using Value = std::variant<float, glm::vec4>;

    explicit Material(std::string name = "", std::string shader = "");

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The shader the window draws it with.
    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }

    // Sets a float property (replacing a colour of that name).
    void SetFloat(std::string_view property, float value);
    void SetFloat(const MaterialProperty& property, float value) {
        // Inline: a hit flash writes every body part's brightness each frame of its fade.
        if (const int index = IndexOf(property); index >= 0)
            properties_[static_cast<std::size_t>(index)].second = value;
        else
            Add(property, value);
    }
    // A float property; 0 when there is no float of that name.
    float GetFloat(std::string_view property) const;
    float GetFloat(const MaterialProperty& property) const;
    // Sets a colour property (replacing a float of that name).
    void SetColor(std::string_view property, const glm::vec4& color);
    // A colour property; transparent black when there is no colour of that name.
    glm::vec4 GetColor(std::string_view property) const;
    glm::vec4 GetColor(const MaterialProperty& property) const;
    // True when a float or colour of that name is set.
    bool HasProperty(std::string_view property) const;
    bool HasProperty(const MaterialProperty& property) const { return IndexOf(property) >= 0; }
    // A named property.
    using Property = std::pair<std::string, Value>;
    // Every property in the order they were first set, for the window.
    const std::vector<Property>& Properties() const { return properties_; }

private:
    // The index of a property in the list, or -1.
    int IndexOf(std::string_view name) const;
    int IndexOf(const MaterialProperty& property) const {
        for (std::size_t i = 0; i < ids_.size(); ++i)
            if (ids_[i] == property.Id())
                return static_cast<int>(i);
        return -1;
    }
    // Appends a property the material does not have yet.
    void Add(const MaterialProperty& property, const Value& value);
    // Sets a property by name or number, adding it when the material has none of that name.
    template <class Key, class T>
    void Write(const Key& key, const T& value);

    std::string name_;
    std::string shader_;
    // A handful per material and written every frame of a hit flash: a flat list is faster to
    // search than any tree.
    std::vector<Property> properties_;
    std::vector<int> ids_;  // the MaterialProperty number of each property
};

}  // namespace engine
