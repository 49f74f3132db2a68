// SPDX-License-Identifier: MIT
#pragma once
// Message boxes recorded instead of shown, so that no test ever waits on a modal box.
#include "platform/MessageBox.h"

#include <utility>
#include <vector>

namespace kurvex::test {

// Records every box while it lives; the previous presenter comes back afterwards.
class BoxRecorder {
public:
    BoxRecorder() : previous_(setBoxPresenter([this](const BoxRequest &r) { boxes.push_back(r); })) {}
    ~BoxRecorder() { setBoxPresenter(std::move(previous_)); }
    BoxRecorder(const BoxRecorder &) = delete;
    BoxRecorder &operator=(const BoxRecorder &) = delete;

    std::vector<BoxRequest> take() { return std::exchange(boxes, {}); }
    std::vector<BoxRequest> boxes;

private:
    BoxPresenter previous_;
};

} // namespace kurvex::test
