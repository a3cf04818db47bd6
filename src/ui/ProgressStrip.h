// The progress strip on the upper edge of a screen's soft-key bar: the percentage of the
// load in progress and, while the load can be cancelled, the remove key on the right soft
// key. Progress reports arrive from the network thread; they only change these fields and
// flush the strip through the Display.
#pragma once

class Graphics;
class LoadingTask;
class Screen;

class ProgressStrip {
  public:
    explicit ProgressStrip(Screen& screen);
    ProgressStrip(const ProgressStrip&) = delete;
    ProgressStrip& operator=(const ProgressStrip&) = delete;

    // An id of -1 (advanceProgress) or -2 (setProgress, endProgress) matches any request.
    void beginProgress(LoadingTask* task, int state, int id);
    void advanceProgress(int delta, int id);
    void setProgress(int percent, int id);
    bool endProgress(int id);
    void renameProgressId(int oldId, int newId);
    void paintProgress(Graphics* g);
    // Clears the strip (active, task, state, percent).
    void clearProgress();
    // The right soft key during a cancellable load: the cancel listener is told and the
    // strip disappears.
    void cancelLoad();

    bool isActive() const { return active; }
    bool isCancellableLoad() const { return active && loadingTask && loadingState != 0; }
    // The right soft key shows the remove image while a load that has a state runs.
    bool showsRemoveKey() const { return active && loadingState != 0; }
    // The strip's percentage while a load shows it, else -1.
    int shownProgress() const { return active ? percent : -1; }

  private:
    void flushProgressIfShown();

    Screen& screen;
    bool active = false;
    LoadingTask* loadingTask = nullptr;  // not owned
    int loadingState = 0;
    int requestId = -1;
    int percent = 0;
    int stripHeight = 3;
};
