#include "engine/RenderThread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace pulsaro {

namespace {

// A render runs above the priority of the GUI when the system allows it; an ordinary user
// usually may not raise it, and the render then runs at normal priority.
void RaisePriority() {
    const id_t thread = static_cast<id_t>(gettid());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, thread);
    if (errno == 0) setpriority(PRIO_PROCESS, thread, nice - 1);
}

} // namespace

TRenderThread::~TRenderThread() {
    Cancel();
    Wait();
}

bool TRenderThread::Start(TMixer& mixer, const TRenderOptions& options, TUserInterface& ui, TFinished finished) {
    if (Busy) return false;
    if (Thread.joinable()) Thread.join();
    CancelFlag = false;
    Busy = true;
    {
        std::lock_guard<std::mutex> lock(ResultMutex);
        Result.reset();
    }
    Thread = std::thread([this, &mixer, options, &ui, finished = std::move(finished)] {
        RaisePriority();
        TRenderResult result = RenderSong(mixer, options, ui, &CancelFlag);
        {
            std::lock_guard<std::mutex> lock(ResultMutex);
            Result = result;
        }
        Busy = false;
        if (finished) finished(result);
    });
    return true;
}

std::optional<TRenderResult> TRenderThread::Wait() {
    if (Thread.joinable()) Thread.join();
    std::lock_guard<std::mutex> lock(ResultMutex);
    return Result;
}

} // namespace pulsaro
