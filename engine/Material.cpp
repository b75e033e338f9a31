#include "engine/Material.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// The number of a property name, given out in order of first use. Worlds may run on several
// threads at once (fights measured in parallel), so the table is locked; names are numbered
// when a material first gets a property, never per frame.
int NumberOf(std::string_view name) {
    static std::mutex lock;
    static std::vector<std::unique_ptr<std::string>> names;
    const std::lock_guard<std::mutex> held(lock);
    const auto found =
        std::find_if(names.begin(), names.end(), [&](const auto& each) { return *each == name; });
    if (found != names.end())
        return static_cast<int>(found - names.begin());
    names.push_back(std::make_unique<std::string>(name));
    return static_cast<int>(names.size()) - 1;
}

template <class T>
T ValueOr(const std::vector<Material::Property>& properties, int index) {
    const T* value =
        index >= 0 ? std::get_if<T>(&properties[static_cast<std::size_t>(index)].second) : nullptr;
    return value ? *value : T{};
}

}  // namespace

MaterialProperty::MaterialProperty(std::string_view name) : name_(name), id_(NumberOf(name)) {}

Material::Material(std::string name, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

int Material::IndexOf(std::string_view name) const {
    // Names share their "_" start: a different length or last letter tells most apart at once.
    for (std::size_t i = 0; i < properties_.size(); ++i) {
        const std::string& each = properties_[i].first;
        if (each.size() == name.size() && (name.empty() || each.back() == name.back()) &&
            each == name)
            return static_cast<int>(i);
    }
    return -1;
}

template <class Key, class T>
void Material::Write(const Key& key, const T& value) {
    if (const int index = IndexOf(key); index >= 0) {
        properties_[static_cast<std::size_t>(index)].second = value;
        return;
    }
    Add(MaterialProperty(key), value);
}

void Material::Add(const MaterialProperty& property, const Value& value) {
    properties_.emplace_back(property.Name(), value);
    ids_.push_back(property.Id());
}

void Material::SetFloat(std::string_view property, float value) {
    Write(property, value);
}

float Material::GetFloat(std::string_view property) const {
    return ValueOr<float>(properties_, IndexOf(property));
}

float Material::GetFloat(const MaterialProperty& property) const {
    return ValueOr<float>(properties_, IndexOf(property));
}

void Material::SetColor(std::string_view property, const glm::vec4& color) {
    Write(property, color);
}

glm::vec4 Material::GetColor(std::string_view property) const {
    return ValueOr<glm::vec4>(properties_, IndexOf(property));
}

glm::vec4 Material::GetColor(const MaterialProperty& property) const {
    return ValueOr<glm::vec4>(properties_, IndexOf(property));
}

bool Material::HasProperty(std::string_view property) const {
    return IndexOf(property) >= 0;
}

}  // namespace engine
