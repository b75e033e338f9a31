#pragma once

#include "engine/BlockPool.h"
#include "engine/Log.h"
#include "engine/Object.h"

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

template <class...>
class Event;

// Who a member-function listener is: the object, the member function and its type. Code removes
// exactly what it added by building the same id again, and message routing compares ids too.
class ListenerId {
public:
    // Room for the member-function pointers of every compiler we build with.
    static constexpr std::size_t kMethodBytes = 3 * sizeof(void*);

    // The empty id; equals only other empty ids.
    ListenerId() = default;
    // The id of "this method on this object". Mixing up the object or the method gives another id.
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method>
    static ListenerId Of(T* object, Method method);

    // True for the id of no listener.
    bool IsEmpty() const { return type_ == nullptr; }
    // Equal for the same object, member function and member-function type.
    bool operator==(const ListenerId& other) const {
        if (object_ != other.object_ || std::memcmp(method_, other.method_, kMethodBytes) != 0)
            return false;
        if (type_ == other.type_)
            return true;
        return type_ && other.type_ && *type_ == *other.type_;
    }

private:
    template <class...>
    friend class Event;

    const void* object_ = nullptr;
    const std::type_info* type_ = nullptr;
    unsigned char method_[kMethodBytes] = {};
};

// Names one subscription of a plain callable, so exactly that one can be removed again.
class ListenerToken {
public:
    // The empty token; removing it removes nothing.
    ListenerToken() = default;

    // True unless empty.
    explicit operator bool() const { return value_ != 0; }
    bool operator==(const ListenerToken&) const = default;

private:
    template <class...>
    friend class Event;
    explicit ListenerToken(std::uint64_t value) : value_(value) {}

    std::uint64_t value_ = 0;
};

// A list of listeners called with Args... when the event is raised.
//
// Editor-set listeners (wired by scene and template builders) always run before the ones code
// added, each group in the order it was added. A raise works on the listeners present when it
// began, so listeners may add, remove or raise freely while it runs, and the event (or its owner)
// may even be deleted by one of them. Listeners on engine objects are skipped once the object is
// gone; plain objects are held by raw pointer and must unsubscribe themselves. A listener that
// throws is logged and the next one still runs. Main-thread only.
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Calls every listener: editor-set ones first, then the code-added ones.
    void Raise(const Args&... args);

    // Subscribes object->method. Subscribing the same pair twice makes it run twice.
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> && std::invocable<Method, T*, const Args&...>
    void AddListener(T* object, Method method);
    // Subscribes a lambda or function; the token removes this one subscription.
    template <class F>
    requires std::invocable<F&, const Args&...> ListenerToken AddListener(F&& callable);
    // Removes every code-added subscription of object->method; true when there was one.
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method>
    bool RemoveListener(T* object, Method method);
    // True when object->method is subscribed in code (and its object is alive).
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method>
    bool HasListener(T* object, Method method) const;
    // Removes the subscription with this id (see ListenerId::Of); true when there was one.
    bool RemoveListener(const ListenerId& id);
    // Removes the callable subscription the token names; true when it was still there.
    bool RemoveListener(ListenerToken token);
    // Removes every code-added listener; editor-set ones stay.
    void RemoveAllListeners();
    // How many code-added listeners would run (deleted engine objects not counted).
    std::size_t ListenerCount() const;

    // Wires object->method as an editor-set listener (builders).
    template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> && std::invocable<Method, T*, const Args&...>
    void AddEditorListener(T* object, Method method);
    // Wires a callable as an editor-set listener (builders).
    template <class F>
    requires std::invocable<F&, const Args&...>
    void AddEditorListener(F&& callable);
    // Removes every editor-set listener (builders rewiring an object).
    void ClearEditorListeners();
    // How many editor-set listeners would run (deleted engine objects not counted).
    std::size_t EditorListenerCount() const;

private:
    struct Entry {
        std::function<void(const Args&...)> call;  // a callable listener
        // A member listener is called through its id, so adding one puts nothing on the heap.
        void (*member)(const ListenerId& id, const Args&... args) = nullptr;
        // Set when the listener object is an engine object; the call is skipped once it is gone.
        std::shared_ptr<detail::Life> life;
        ListenerId id;
        std::uint64_t token = 0;
        bool editor = false;

        bool Alive() const { return !life || life->object != nullptr; }
    };
    // Short lists come from the pool.
    using List = std::vector<Entry, PoolAllocator<Entry>>;

    template <class T, class Method>
    static Entry MakeMemberEntry(T* object, Method method, bool editor);
    template <class Class, class Method>
    static void CallMember(const ListenerId& id, const Args&... args);
    template <class F>
    static Entry MakeCallableEntry(F&& callable, bool editor);
    // The list to change: the current one when no raise is reading it, else a copy that becomes
    // current. Deleted engine-object listeners are dropped on the way.
    List& Writable();
    void Insert(Entry entry);
    std::size_t Count(bool editor) const;

    // Shared with running raises; replaced rather than changed while one of them holds it.
    std::shared_ptr<List> listeners_;
    static constexpr std::size_t kFirstSweep = 8;
    std::size_t sweepAt_ = kFirstSweep;  // list length at which dead listeners are swept next
};

namespace detail {

template <class C, class F>
C* MemberClassOf(F C::*);

inline std::uint64_t NextListenerToken() {
    // One sequence for all events, so a token from one event never removes from another.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

template <class T>
concept HasLifeToken = requires(const T& object) {
    { object.LifeToken() } -> std::convertible_to<std::shared_ptr<Life>>;
};

}  // namespace detail

template <class T, class Method>
requires std::is_member_function_pointer_v<Method> ListenerId ListenerId::Of(T* object,
                                                                             Method method) {
    static_assert(sizeof(Method) <= kMethodBytes, "member-function pointer larger than expected");
    // Seen through the method's own class, so a base and a derived pointer to one object agree.
    using Class = std::remove_pointer_t<decltype(detail::MemberClassOf(method))>;
    const Class* self = object;
    ListenerId id;
    id.object_ = static_cast<const void*>(self);
    id.type_ = &typeid(Method);
    std::memcpy(id.method_, &method, sizeof(Method));
    return id;
}

template <class... Args>
void Event<Args...>::Raise(const Args&... args) {
    // Holding the snapshot keeps it alive even if a listener deletes this event.
    const std::shared_ptr<const List> snapshot = listeners_;
    if (!snapshot)
        return;
    for (const Entry& entry : *snapshot) {
        if (!entry.Alive())
            continue;
        try {
            if (entry.member)
                entry.member(entry.id, args...);
            else
                entry.call(args...);
        } catch (const std::exception& error) {
            Log::ErrorF("Event listener failed: {}", error.what());
        } catch (...) {
            Log::Error("Event listener failed: unknown error");
        }
    }
}

template <class... Args>
template <class T, class Method>
requires std::is_member_function_pointer_v<Method> && std::invocable<Method, T*, const Args&...>
void Event<Args...>::AddListener(T* object, Method method) {
    if (!object || !method) {
        Log::Warning("Event listener ignored: no object or method");
        return;
    }
    Insert(MakeMemberEntry(object, method, false));
}

template <class... Args>
template <class F>
requires std::invocable<F&, const Args&...> ListenerToken
Event<Args...>::AddListener(F&& callable) {
    Entry entry = MakeCallableEntry(std::forward<F>(callable), false);
    if (!entry.call) {
        Log::Warning("Event listener ignored: empty callable");
        return {};
    }
    entry.token = detail::NextListenerToken();
    const ListenerToken token(entry.token);
    Insert(std::move(entry));
    return token;
}

template <class... Args>
template <class T, class Method>
requires std::is_member_function_pointer_v<Method>
bool Event<Args...>::HasListener(T* object, Method method) const {
    if (!listeners_ || !object || !method)
        return false;
    const ListenerId id = ListenerId::Of(object, method);
    return std::any_of(listeners_->begin(), listeners_->end(), [&](const Entry& entry) {
        return !entry.editor && entry.id == id && entry.Alive();
    });
}

template <class... Args>
template <class T, class Method>
requires std::is_member_function_pointer_v<Method>
bool Event<Args...>::RemoveListener(T* object, Method method) {
    if (!object || !method)
        return false;
    return RemoveListener(ListenerId::Of(object, method));
}

template <class... Args>
bool Event<Args...>::RemoveListener(const ListenerId& id) {
    if (!listeners_ || id.IsEmpty())
        return false;
    const auto matches = [&](const Entry& entry) { return !entry.editor && entry.id == id; };
    if (std::none_of(listeners_->begin(), listeners_->end(), matches))
        return false;
    std::erase_if(Writable(), matches);
    return true;
}

template <class... Args>
bool Event<Args...>::RemoveListener(ListenerToken token) {
    if (!listeners_ || !token)
        return false;
    const auto matches = [&](const Entry& entry) {
        return !entry.editor && entry.token == token.value_;
    };
    if (std::none_of(listeners_->begin(), listeners_->end(), matches))
        return false;
    std::erase_if(Writable(), matches);
    return true;
}

template <class... Args>
void Event<Args...>::RemoveAllListeners() {
    if (listeners_)
        std::erase_if(Writable(), [](const Entry& entry) { return !entry.editor; });
}

template <class... Args>
std::size_t Event<Args...>::ListenerCount() const {
    return Count(false);
}

template <class... Args>
template <class T, class Method>
requires std::is_member_function_pointer_v<Method> && std::invocable<Method, T*, const Args&...>
void Event<Args...>::AddEditorListener(T* object, Method method) {
    if (!object || !method) {
        Log::Warning("Event listener ignored: no object or method");
        return;
    }
    Insert(MakeMemberEntry(object, method, true));
}

template <class... Args>
template <class F>
requires std::invocable<F&, const Args&...>
void Event<Args...>::AddEditorListener(F&& callable) {
    Entry entry = MakeCallableEntry(std::forward<F>(callable), true);
    if (!entry.call) {
        Log::Warning("Event listener ignored: empty callable");
        return;
    }
    Insert(std::move(entry));
}

template <class... Args>
void Event<Args...>::ClearEditorListeners() {
    if (listeners_)
        std::erase_if(Writable(), [](const Entry& entry) { return entry.editor; });
}

template <class... Args>
std::size_t Event<Args...>::EditorListenerCount() const {
    return Count(true);
}

template <class... Args>
template <class T, class Method>
typename Event<Args...>::Entry Event<Args...>::MakeMemberEntry(T* object, Method method,
                                                               bool editor) {
    using Class = std::remove_pointer_t<decltype(detail::MemberClassOf(method))>;
    Entry entry;
    entry.member = &CallMember<Class, Method>;
    if constexpr (detail::HasLifeToken<T>)
        entry.life = object->LifeToken();
    entry.id = ListenerId::Of(object, method);
    entry.editor = editor;
    return entry;
}

template <class... Args>
template <class Class, class Method>
void Event<Args...>::CallMember(const ListenerId& id, const Args&... args) {
    Method method;
    std::memcpy(&method, id.method_, sizeof(Method));
    // The id holds the object as seen through the method's own class.
    std::invoke(method, const_cast<Class*>(static_cast<const Class*>(id.object_)), args...);
}

template <class... Args>
template <class F>
typename Event<Args...>::Entry Event<Args...>::MakeCallableEntry(F&& callable, bool editor) {
    Entry entry;
    entry.call = std::forward<F>(callable);
    entry.editor = editor;
    return entry;
}

template <class... Args>
typename Event<Args...>::List& Event<Args...>::Writable() {
    // Single-threaded: a count of one means no raise is walking this list right now.
    if (!listeners_ || listeners_.use_count() != 1)
        listeners_ = listeners_ ? std::allocate_shared<List>(PoolAllocator<List>(), *listeners_)
                                : std::allocate_shared<List>(PoolAllocator<List>());
    // Listeners of deleted objects are swept out now and then, not on every change, so adding
    // stays cheap on long lists.
    if (listeners_->size() >= sweepAt_) {
        std::erase_if(*listeners_, [](const Entry& entry) { return !entry.Alive(); });
        sweepAt_ = std::max<std::size_t>(kFirstSweep, listeners_->size() * 2);
    }
    return *listeners_;
}

template <class... Args>
void Event<Args...>::Insert(Entry entry) {
    List& list = Writable();
    // Editor-set listeners stay in front of every code-added one.
    auto at = list.end();
    if (entry.editor)
        at = std::find_if(list.begin(), list.end(), [](const Entry& e) { return !e.editor; });
    list.insert(at, std::move(entry));
}

template <class... Args>
std::size_t Event<Args...>::Count(bool editor) const {
    if (!listeners_)
        return 0;
    return static_cast<std::size_t>(
        std::count_if(listeners_->begin(), listeners_->end(),
                      [&](const Entry& entry) { return entry.editor == editor && entry.Alive(); }));
}

}  // namespace engine
