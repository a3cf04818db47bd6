// Pictures from files. Paths are device paths ("\QD Pilot\QD Resource\del.png"); only
// files inside the resource folder are read: a path outside it, a relative path or one
// with "." or ".." components yields no picture.
#pragma once

#include <string>

#include "platform/Str.h"
#include "ui/Item.h"

// The host path of a file inside the resource folder; empty when the path is refused.
std::string resourceHostPath(plat::WStringView path);
// A decoded picture as this screen shows it: at the UI metrics' pixel scale, each pixel
// repeated (pictures are made for the 240-pixel screen). Pictures that would grow past
// 4096 pixels on a side keep their size.
ImagePtr screenPicture(const plat::Bitmap& decoded);
// The same for a picture no longer needed as decoded: at a scale of 1 it is taken as it is.
ImagePtr screenPicture(plat::Bitmap&& decoded);
// Decodes a picture file into a new picture (a screen picture); null when the path is empty or
// refused, or the file is missing or cannot be decoded.
ImagePtr loadImage(plat::WStringView path);
// The picture for a path through the process-wide cache (keyed by the exact path, letter
// case included, and the pixel scale), so that a file is decoded once, however often it is
// painted or named. A failed load stores nothing, so a later request tries again. Holders
// share the picture and never draw into it. With `checkFile` a file that changed since it
// was decoded (another size or time) is decoded again: a page built later shows the file
// as it is then.
ImagePtr getImage(const plat::WString& path, bool checkFile = false);
// Empties the cache (at exit, and when files of the resource folder were written).
void clearImageCache();
