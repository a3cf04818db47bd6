#include "shell/CMainApp.h"

#include "platform/MessageBox.h"
#include "platform/ShellServices.h"
#include "platform/Socket.h"
#include "shell/ShowMessageBox.h"

CMainApp::CMainApp(TransportServices& transportServices) : services(transportServices) {}

bool CMainApp::InitInstance() {
    // Before the frame: its creation starts the start-up thread, whose network calls need
    // the socket library.
    if (!plat::socketStartup()) {
        showMessageBox(nullptr, u"初始化socket失败", u"错误", plat::MB_OK);
        return false;
    }
    mainFrame = std::make_unique<CMainFrame>(services);
    plat::setMainWindow(mainFrame.get());
    if (!mainFrame->createFrame()) return false;
    plat::showDoneButton(mainFrame.get(), true);
    mainFrame->show(plat::SW_SHOWMAXIMIZED);
    mainFrame->update();
    mainFrame->setFullScreen(true);
    return true;
}
