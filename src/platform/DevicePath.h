// The device's file system, mapped onto host folders.
//
// Device paths are absolute, use "\" (or "/") between components and ignore case. Three
// roots exist:
//   "\windows\"   the data folder: $QD_DATA, else $XDG_DATA_HOME/qdpilot, else
//                 ~/.local/share/qdpilot (made when missing)
//   "\Temp\"      the folder "Temp" inside the data folder
//   "\QD Pilot\"  the executable's folder (its resource folder is "\QD Pilot\QD Resource\")
#pragma once

#include <string>

#include "platform/Str.h"

namespace plat {

// Host folders of the roots (no trailing "/"). The data folder and its "Temp" folder are
// made on first use.
std::string dataFolder();
std::string programFolder();
// For tests: put the roots elsewhere; an empty path restores the default.
void setDataFolder(const std::string& hostFolder);
void setProgramFolder(const std::string& hostFolder);

// The executable's device path, u"\\QD Pilot\\qdpilot.exe"; empty when the executable's
// folder cannot be read.
WString moduleFileName();

// Host path of a device path, or empty when the path is refused. A component that matches
// an existing host entry without regard to ASCII case takes that entry's name; others are
// used as written. Repeated and trailing separators are ignored. Refused: relative paths,
// paths starting with two separators (network names), unknown roots, "." and ".."
// components, and NUL characters.
std::string hostPath(WStringView devicePath);

}  // namespace plat
