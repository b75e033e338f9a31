#include "engine/Material.h"

namespace engine {
namespace {

template <class T>
T Read(const std::map<std::string, Material::Value, std::less<>>& properties,
       std::string_view name) {
    auto it = properties.find(name);
    if (it == properties.end())
        return T{};
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : T{};
}

template <class T>
void Write(std::map<std::string, Material::Value, std::less<>>& properties, std::string_view name,
           const T& value) {
    auto it = properties.find(name);
    if (it == properties.end())
        properties.emplace(std::string(name), value);
    else
        it->second = value;
}

}  // namespace

Material::Material(std::string name, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

void Material::SetFloat(std::string_view property, float value) {
    Write(properties_, property, value);
}

float Material::GetFloat(std::string_view property) const {
    return Read<float>(properties_, property);
}

void Material::SetColor(std::string_view property, const glm::vec4& color) {
    Write(properties_, property, color);
}

glm::vec4 Material::GetColor(std::string_view property) const {
    return Read<glm::vec4>(properties_, property);
}

bool Material::HasProperty(std::string_view property) const {
    return properties_.find(property) != properties_.end();
}

}  // namespace engine
