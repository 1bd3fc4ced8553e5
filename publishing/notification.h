#pragma once
// A notification of the outside services: handlers subscribed by id, raised in subscription order.
// Raising walks a copy, so a handler may subscribe or unsubscribe others (or itself) while it runs;
// the change takes effect from the next raise.
#include <functional>
#include <utility>
#include <vector>

namespace Vandrel::VandrelPublishing {

template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        const int id = ++_lastId;
        _handlers.emplace_back(id, std::move(handler));
        return id;
    }
    void Unsubscribe(int id) {
        std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
    }
    void Raise(Args... args) const {
        const auto handlers = _handlers;
        for (const auto& [id, handler] : handlers) handler(args...);
    }
    size_t Count() const { return _handlers.size(); }

private:
    std::vector<std::pair<int, Handler>> _handlers;
    int _lastId = 0;
};

}  // namespace Vandrel::VandrelPublishing
