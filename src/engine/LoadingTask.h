// What a screen's progress strip holds while a load the user may cancel runs: running it
// ends the load's progress and gives the browser back the load state it had before.
#pragma once

#include <functional>
#include <utility>

class LoadingTask {
  public:
    explicit LoadingTask(std::function<void()> finish) : finish_(std::move(finish)) {}
    void run() {
        if (finish_) finish_();
    }

  private:
    std::function<void()> finish_;
};
