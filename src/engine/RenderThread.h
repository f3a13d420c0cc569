#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/OfflineRender.h"

namespace pulsaro {

// Runs one offline render on a thread of its own, so that the window stays responsive: the
// window starts it, may cancel it (the render ends after its current block with a valid,
// shorter file) and learns the result through `finished`, called on the render thread once the
// render has released MixerLock (the GUI queues it to its own thread). GUI thread, except
// `finished`.
class TRenderThread {
  public:
    using TFinished = std::function<void(const TRenderResult&)>;

    TRenderThread() = default;
    ~TRenderThread();  // cancels a running render and waits for it
    TRenderThread(const TRenderThread&) = delete;
    TRenderThread& operator=(const TRenderThread&) = delete;

    // Starts rendering; false while a render is still running. The mixer, options and user
    // interface must outlive the render.
    bool Start(TMixer& mixer, const TRenderOptions& options, TUserInterface& ui, TFinished finished = {});
    void Cancel() { CancelFlag = true; }
    bool Running() const { return Busy; }
    // Waits for the render to end and returns its result (none when nothing was started).
    std::optional<TRenderResult> Wait();

  private:
    std::thread Thread;
    std::atomic<bool> CancelFlag{false};
    std::atomic<bool> Busy{false};
    std::mutex ResultMutex;
    std::optional<TRenderResult> Result;
};

} // namespace pulsaro
