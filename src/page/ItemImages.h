// The pictures a page's items name: "file://" sources from the resource folder and
// "http://" sources fetched from the server, each read once per page build and shared by
// every item that names it.
#pragma once

#include <map>

#include "platform/Str.h"
#include "ui/Item.h"

class BuildContext;

class ItemImages {
  public:
    explicit ItemImages(BuildContext& context) : context(context) {}

    // Resolves a picture source against the page base and gives the picture to an image
    // item or an image link: "file://" from the resource folder, "http://" fetched once per
    // page and address.
    void loadItemImage(Item* item, const plat::WString& source);
    // The picture of the resource folder that a "file://" source names (the text after the
    // scheme, "/" read as "\"); null for other sources and pictures that do not load.
    ImagePtr fileImage(const plat::WString& source);

  private:
    BuildContext& context;
    // The "http://" pictures fetched while this page is built (null: the fetch failed).
    std::map<plat::WString, ImagePtr> imageQueue;
    // The "file://" pictures read while this page is built, by source (null: none).
    std::map<plat::WString, ImagePtr> filePictures;
};

// Whether a source names a picture of the resource folder ("file://") or of a server
// ("http://"), anywhere in its text.
bool isFileSource(const plat::WString& source);
bool isHttpSource(const plat::WString& source);
// The path in the resource folder of a "file://" source: the text after the scheme with
// every "/" as "\". The image loading refuses anything that would leave the folder.
plat::WString resourcePath(const plat::WString& source);
