#pragma once

namespace Orvane {

// A plain object made once, on first use, and kept for the whole process.
template <class T>
class SingletonServiceClass {
public:
    // The one instance.
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    SingletonServiceClass() = default;
};

}  // namespace Orvane
