#include "engine/Material.h"

namespace engine {
namespace {

// The property of that name in the list, or nullptr.
template <class List>
auto* Find(List& properties, std::string_view name) {
    // Names share their "_" start: a different length or last letter tells most apart at once.
    for (auto& property : properties)
        if (property.first.size() == name.size() &&
            (name.empty() || property.first.back() == name.back()) && property.first == name)
            return &property;
    return static_cast<decltype(&properties.front())>(nullptr);
}

template <class T>
T ValueOr(const Material::Property* property) {
    const T* value = property ? std::get_if<T>(&property->second) : nullptr;
    return value ? *value : T{};
}

template <class T>
void Write(std::vector<Material::Property>& properties, std::string_view name, const T& value) {
    if (Material::Property* found = Find(properties, name))
        found->second = value;
    else
        properties.emplace_back(std::string(name), value);
}

}  // namespace

Material::Material(std::string name, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

void Material::SetFloat(std::string_view property, float value) {
    Write(properties_, property, value);
}

float Material::GetFloat(std::string_view property) const {
    return ValueOr<float>(Find(properties_, property));
}

void Material::SetColor(std::string_view property, const glm::vec4& color) {
    Write(properties_, property, color);
}

glm::vec4 Material::GetColor(std::string_view property) const {
    return ValueOr<glm::vec4>(Find(properties_, property));
}

bool Material::HasProperty(std::string_view property) const {
    return Find(properties_, property) != nullptr;
}

}  // namespace engine
