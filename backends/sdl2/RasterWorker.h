#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backends/sdl2/RasterFolder.h"
#include "backends/sdl2/SdlHandles.h"

namespace sdl2 {

// Draws SVG pictures into surfaces on a thread of its own, so that a picture can be made ready
// before it is shown without the frame waiting for it. Only surfaces are made there: SDL's
// textures belong to the render thread, which takes the finished surfaces and uploads them.
// A page built without threads draws each waiting picture when a frame asks for a finished one,
// so that the drawing is spread over the frames as it would be on a worker. It draws nothing
// until started: SDL2_image draws one picture at a time, and the frame that starts the game
// should not wait for the worker's.
class RasterWorker {
public:
    struct Job {
        std::string image;  // the picture's name, for the one who queued it
        int width = 0;
        int height = 0;
        std::shared_ptr<const std::vector<char>> svg;
        // Where the drawn raster is kept for the next launch, written on the worker too.
        std::optional<RasterFolder> keepIn;
        Surface surface;  // none when the file could not be drawn
    };

    RasterWorker();
    // Stops after the picture at hand; what still waits is dropped.
    ~RasterWorker();
    RasterWorker(const RasterWorker&) = delete;
    RasterWorker& operator=(const RasterWorker&) = delete;

    void Queue(Job job);
    // From now on it draws what is queued.
    void Start();
    // Moves the first finished job, in the order they were queued, into `done`; false, without
    // waiting, when none is finished.
    bool TakeFinished(Job& done);
    // Starts it and waits until every queued job is finished (they stay to be taken).
    void WaitUntilIdle();
    // Drops the jobs still waiting and those finished but not taken, which no one wants any more
    // (they were for the window's old size); those that keep their raster in a folder for the
    // next launch are still drawn and kept there.
    void Forget();

    // `svg` drawn at `width` x `height` pixels as RGBA, on whichever thread calls it.
    static Surface Rasterise(const std::vector<char>& svg, int width, int height);

private:
    void Run();
    void DrawNextWaiting(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> waiting_;
    std::deque<Job> finished_;
    bool started_ = false;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: it stops and joins before the queues go
};

}  // namespace sdl2
