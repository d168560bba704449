#pragma once

#include <functional>
#include <optional>

namespace numerel {

// The answer to the requests of one close gesture. One gesture can ask more
// than once (the window system's close, then the closing of every window as
// the program quits; a logout, then the quit; a request while a message of
// the close sequence is open): the sequence runs for the first request, a
// request while it runs is refused, and the later ones get its answer. A no,
// and a logout's yes, hold for the gesture only: once it is over the next
// request runs the sequence again (the session may go on when another
// program keeps it). A yes to a close holds for good: the window is gone.
class CloseGesture {
public:
    // Runs a function once the current gesture is over (the window passes
    // the next turn of its event loop).
    using Later = std::function<void(std::function<void()>)>;

    explicit CloseGesture(Later later);

    // A request to close the window: it closes when this says yes.
    bool close(const std::function<bool()>& sequence);
    // The session ends (a logout): a yes lets it end.
    bool sessionEnds(const std::function<bool()>& sequence);

private:
    bool answer(const std::function<bool()>& sequence, bool closesForGood);

    Later later_;
    bool running_ = false;
    bool closedForGood_ = false;
    std::optional<bool> answer_;
};

}  // namespace numerel
