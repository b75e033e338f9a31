/*
 * Turns a failed router lookup into a logged error and a null pointer, which the header's
 * templates check before use.
 */
#include "game/core/GameUtils.h"

#include "engine/Log.h"
#include "game/core/ServiceFactory.h"

namespace Orvane {

std::shared_ptr<MessageRouter> GameUtils::Router() {
    std::shared_ptr<MessageRouter> router = ServiceFactory::Instance().Resolve<MessageRouter>();
    if (!router)
        engine::Log::Error("GameUtils: the message router is not registered");
    return router;
}

}  // namespace Orvane
