/*
 * Keeps one ordered handler list per message class and walks it when a message is raised. The
 * header's templates turn typed targets and callables into type-erased handlers and end in Add,
 * Remove or Raise here. Raise looks up the list, lets CallHandlers run it and then applies the
 * removals queued meanwhile. isRaisingMessage decides whether Remove erases or queues, and the
 * list's version tells CallHandlers that a handler changed the list under it.
 */
#include "game/core/MessageRouter.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

namespace Orvane {

void MessageRouter::Reset() {
    handlers.clear();
    // Removals asked for forgotten handlers must not hit handlers added after the reset.
    pendingRemovals.clear();
}

engine::Routine MessageRouter::HandleNewSceneLoaded() {
    co_await engine::NextFrame{};
}

void MessageRouter::Add(std::type_index type, MessageHandler handler) {
    std::shared_ptr<HandlerList>& slot = handlers[type];
    if (!slot)
        slot = std::make_shared<HandlerList>();
    std::vector<std::shared_ptr<const MessageHandler>>& entries = slot->entries;
    // A deleted object's handler is no duplicate: a new object may reuse its address.
    const bool known = std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
        return entry->Alive() && entry->key == handler.key;
    });
    if (known)
        return;
    entries.push_back(std::make_shared<const MessageHandler>(std::move(handler)));
    // A duplicate add has returned above without this bump, so it does not stop a raise in
    // progress.
    ++slot->version;
}

void MessageRouter::Remove(std::type_index type, const HandlerKey& key) {
    const auto found = handlers.find(type);
    if (found == handlers.end())
        return;
    HandlerList& list = *found->second;
    const auto matches = [&](const auto& entry) { return entry->key == key; };
    if (std::none_of(list.entries.begin(), list.entries.end(), matches))
        return;
    // Erasing now would shift the entries under the index in CallHandlers. The queued handler
    // stays listed, so the current message can still reach it.
    if (isRaisingMessage) {
        pendingRemovals.push_back({type, key});
        return;
    }
    std::erase_if(list.entries, matches);
    ++list.version;
}

void MessageRouter::Raise(const std::type_info& type, const void* msg) {
    const auto found = handlers.find(type);
    if (found == handlers.end())
        return;
    const std::shared_ptr<const HandlerList> list = found->second;
    isRaisingMessage = true;
    const std::optional<std::string> failure = CallHandlers(*list, msg);
    isRaisingMessage = false;
    if (failure) {
        // Pending removals stay queued for the next raise that finds handlers.
        engine::Log::Error("Exception while raising message " + engine::TypeName(type) + ": " +
                           *failure);
        return;
    }
    ApplyPendingRemovals();
}

std::optional<std::string> MessageRouter::CallHandlers(const HandlerList& list, const void* msg) {
    const std::uint64_t version = list.version;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        // Held here, so the handler survives its own removal by a nested raise.
        const std::shared_ptr<const MessageHandler> handler = list.entries[i];
        if (!handler->Alive())
            continue;
        try {
            handler->Delegate(msg);
        } catch (const std::exception& error) {
            return error.what();
        } catch (...) {
            return "unknown error";
        }
        // With version 3 at the start, a handler that adds another makes it 4: the walk stops, and
        // neither the remaining handlers nor the new one get this message.
        if (list.version != version)
            return "the handler list was changed while the message was being raised";
    }
    return std::nullopt;
}

// Raise has already cleared isRaisingMessage, so Remove erases at once here instead of queueing
// the key again.
void MessageRouter::ApplyPendingRemovals() {
    const std::vector<PendingRemoval> pending = std::move(pendingRemovals);
    pendingRemovals.clear();
    for (const PendingRemoval& removal : pending)
        Remove(removal.type, removal.key);
}

}  // namespace Orvane
