// What a screen's progress strip holds while a load the user may cancel runs (the engine
// implements it): running it ends the load's progress and gives the engine back the load
// state it had before.
#pragma once

class LoadingTask {
  public:
    virtual ~LoadingTask() = default;
    virtual void run() = 0;
};
