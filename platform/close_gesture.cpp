#include "platform/close_gesture.h"

#include <utility>

namespace numerel {

CloseGesture::CloseGesture(Later later) : later_(std::move(later)) {}

bool CloseGesture::close(const std::function<bool()>& sequence) { return answer(sequence, true); }

bool CloseGesture::sessionEnds(const std::function<bool()>& sequence) { return answer(sequence, false); }

bool CloseGesture::answer(const std::function<bool()>& sequence, bool closesForGood) {
    if (!answer_) {
        if (running_) return false;
        // Cleared on every way out, so a sequence that throws is asked again next time.
        struct Running {
            bool& flag;
            explicit Running(bool& f) : flag(f) { flag = true; }
            ~Running() { flag = false; }
        } running(running_);
        answer_ = sequence();
        later_([this] {
            if (!closedForGood_) answer_.reset();
        });
    }
    if (*answer_ && closesForGood) closedForGood_ = true;
    return *answer_;
}

}  // namespace numerel
