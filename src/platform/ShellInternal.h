// The shell stand-ins' own windows, made and taken down by ShellServices.cpp.
#pragma once

namespace plat {

void createTaskBar();
// A top-level window's title changed: the task bar paints its text again.
void taskBarTitleChanged();
void destroyTaskBar();
void createSipWindows();
void destroySipWindows();
void resetNotifications();
void resetUrlLauncher();

}  // namespace plat
