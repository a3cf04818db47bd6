// The shell stand-ins' own windows, made and taken down by ShellServices.cpp.
#pragma once

namespace plat {

void createTaskBar();
void destroyTaskBar();
void createSipWindows();
void destroySipWindows();
void resetNotifications();
void resetUrlLauncher();

}  // namespace plat
