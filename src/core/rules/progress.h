#pragma once
// The progress and cancellation interface that long runs (compile, import, reports) call between
// steps. The progress window implements it; tests cancel at a chosen step.

#include <string_view>

namespace qrvn::core {

class Progress
{
public:
    virtual ~Progress() = default;
    /// A new step begins; `what` is its progress text. Returns false when the user cancelled.
    virtual bool step(std::string_view what) = 0;
    /// Inside a step: `done` of `total` units finished. Returns false when the user cancelled.
    virtual bool advance(int done, int total)
    {
        (void)done;
        (void)total;
        return true;
    }
};

/// Progress that is never cancelled and shows nothing.
class NoProgress final : public Progress
{
public:
    bool step(std::string_view) override { return true; }
};

}  // namespace qrvn::core
