/*
 * Gives each object the next id and a shared life token; the destructor clears the token's
 * pointer, which empties the handles sharing it.
 */
#include "engine/Object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

#include "engine/BlockPool.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangled text comes from malloc, hence the free; on failure the raw name stands in.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

Object::Object()
    : id_(nextInstanceId++),
      life_(std::allocate_shared<detail::Life>(PoolAllocator<detail::Life>())) {
    life_->object = this;
}

Object::~Object() {
    life_->object = nullptr;
}

std::string Object::ToString() const {
    return GetName() + " (" + TypeName(typeid(*this)) + ")";
}

}  // namespace engine
