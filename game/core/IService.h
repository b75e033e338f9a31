#pragma once

namespace Orvane {

// A service its owner starts explicitly (the start-up sequence does; the registry never does).
class IService {
public:
    virtual ~IService() = default;

    // Starts the service.
    virtual void Initialize() = 0;
};

}  // namespace Orvane
