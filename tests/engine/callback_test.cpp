// Callback equality (receiver and handler both count) as a callback list's removal sees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Callback.h"

namespace {

// Both receivers write to one shared vector, so the name prefix tells whose handler ran: x's First
// called with 1 leaves "x.first1".
struct Receiver {
    std::vector<std::string>* calls;
    std::string name;
    void First(int v) { calls->push_back(name + "first" + std::to_string(v)); }
    void Second(int v) { calls->push_back(name + "second" + std::to_string(v)); }
};

TEST(Callback, RemovalMatchesReceiverAndHandler) {
    std::vector<std::string> calls;
    Receiver x{&calls, "x."}, y{&calls, "y."};
    using C = engine::Callback<int>;
    struct Case {
        const char* name;
        // Built apart from the callback that was added, so a match has to come from comparing
        // receiver and handler.
        C removed;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"another handler of the same receiver",
         C(&x, &Receiver::Second),
         {"x.first1", "y.first1", "bound1"}},
        // Removal takes the last equal one: y's copy comes later but is not equal.
        {"a handler that another receiver has too",
         C(&x, &Receiver::First),
         {"x.second1", "y.first1", "bound1"}},
        {"a key of the same receiver",
         C::Bind(&x, 2, [](int) {}),
         {"x.first1", "x.second1", "y.first1", "bound1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vector is shared by the cases; without this, the calls of an earlier case would
        // count in the next.
        calls.clear();
        engine::CallbackList<int> list;
        list.Add(C(&x, &Receiver::First));
        list.Add(C(&x, &Receiver::Second));
        list.Add(C(&y, &Receiver::First));
        // Bound with key 1, while the last case removes key 2 of the same receiver, so this entry
        // stays and "bound1" is still expected there.
        list.Add(C::Bind(&x, 1, [&](int v) { calls.push_back("bound" + std::to_string(v)); }));
        list.Remove(c.removed);
        list.Invoke(1);
        EXPECT_EQ(calls, c.left);
    }
}

}  // namespace
