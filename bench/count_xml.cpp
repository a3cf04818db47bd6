// The page parser beside pugixml on the same page, counted by scripts/bench:
//   count_xml parse|walk|pugixml-parse|pugixml-walk PAGE.qdml
// "parse" indexes the text; "walk" parses and then reads every element's name and every
// attribute's value once, as views into the document (pugixml hands out pointers into its
// buffer). The XML document takes the page as wide text (converted outside
// the count), pugixml its UTF-8 bytes; both are counted per UTF-8 byte of the page.
#include <pugixml.hpp>

#include <cstring>
#include <vector>

#include "CountRegion.h"
#include "page/XmlDocument.h"
#include "platform/Str.h"

namespace {

// The attribute names of every element in document order, as pugixml reads them.
void collectNames(const pugi::xml_node& node, std::vector<std::vector<plat::WString>>& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        std::vector<plat::WString>& names = out.emplace_back();
        for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute())
            names.push_back(plat::fromUtf8(a.name()));
        collectNames(child, out);
    }
}

size_t walk(XmlDocument& doc, const std::vector<std::vector<plat::WString>>& names, size_t& at) {
    size_t n = 0;
    while (doc.findElement()) {
        n += doc.getTagNameView().size();
        for (const plat::WString& name : names[at]) n += doc.getAttributeView(name).size();
        ++at;
        if (doc.intoElement()) {
            n += walk(doc, names, at);
            doc.outOfElement();
        }
    }
    return n;
}

size_t walk(const pugi::xml_node& node) {
    size_t n = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        n += std::strlen(child.name());
        for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute())
            n += std::strlen(a.value());
        n += walk(child);
    }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: count_xml parse|walk|pugixml-parse|pugixml-walk PAGE\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string utf8 = bench::readFile(argv[2]);
    const plat::WString wide = plat::fromUtf8(utf8);
    size_t seen = 0;
    if (mode == "parse" || mode == "walk") {
        pugi::xml_document names;
        names.load_buffer(utf8.data(), utf8.size());
        std::vector<std::vector<plat::WString>> attributes;
        collectNames(names, attributes);
        XmlDocument doc;
        doc.setDocument(wide);  // warm: the index and the allocator
        bench::countRegion([&] {
            doc.setDocument(wide);
            if (mode == "walk") {
                size_t at = 0;
                seen = walk(doc, attributes, at);
            } else {
                seen = size_t(doc.elementCount());
            }
        });
    } else if (mode == "pugixml-parse" || mode == "pugixml-walk") {
        pugi::xml_document doc;
        doc.load_buffer(utf8.data(), utf8.size());
        bench::countRegion([&] {
            doc.load_buffer(utf8.data(), utf8.size());
            seen = mode == "pugixml-walk" ? walk(doc) : size_t(doc.first_child() ? 1 : 0);
        });
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    std::printf("seen %zu\n", seen);
    bench::reportBytes(utf8.size());
    return 0;
}
