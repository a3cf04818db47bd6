// The application: starts the program in its fixed order and owns the frame.
#pragma once

#include <memory>

#include "engine/Transport.h"
#include "shell/CMainFrame.h"

class CMainApp {
  public:
    explicit CMainApp(TransportServices& services = netTransportServices());

    // The socket library, then the frame (whose creation makes the view, the Display and the
    // engine, which starts its start-up thread), shown maximised and full screen. False ends
    // the program.
    bool InitInstance();
    CMainFrame* frame() const { return mainFrame.get(); }

  private:
    TransportServices& services;
    std::unique_ptr<CMainFrame> mainFrame;
};
