// Fuzz target of the XML reader: the bytes are a data file read as a "root" document, and every element, attribute
// and text of the result is read back through each getter, the way loaders read them. A document that parses may
// nest no deeper than the guard counted before parsing: a deeper one is a way past the guard.

#include "FuzzSupport.h"
#include "Logic/Stats/EAspect.h"
#include "Utils/CXml.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzSupport::WriteInput("input.xml", data, size);
    CXml xml(path, "root");

    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const int counted = CXml::NestingDepth(text.data(), CXml::PARSE_FLAGS);

    // Iterative, so that the walk itself does not depend on how deep the document is.
    std::vector<std::pair<CXml::Node*, int>> pending;
    if (xml.GetRootNode())
        pending.emplace_back(xml.GetRootNode(), 1);
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        // An element with children was entered by the parser's recursion.
        if (node->first_node() && depth > counted) {
            fprintf(stderr, "fuzz: the parser reached depth %d where the guard counted %d\n", depth, counted);
            abort();
        }
        xml.GetString(node, "");
        xml.GetInt(node, "", -1);
        xml.GetFloat(node, "", -1.f);
        for (auto* attribute = node->first_attribute(); attribute; attribute = attribute->next_attribute()) {
            const std::string name(attribute->name(), attribute->name_size());
            xml.GetString(node, name);
            xml.GetInt(node, name, -1);
            xml.GetFloat(node, name, -1.f);
            readAspect(xml, node, name);
            // The by-child-name forms read the root's first child of a name, or the root itself.
            xml.GetString(name, name);
            xml.GetInt(name, name, -1);
            xml.GetFloat(name, name, -1.f);
            readAspect(xml, name, name);
        }
        for (auto* child = node->first_node(); child; child = child->next_sibling()) {
            if (child->type() != rapidxml::node_element)
                continue;
            const std::string name(child->name(), child->name_size());
            // Lists are walked the way loaders walk them.
            for (CXml::Node* same = xml.GetChild(node, name); same; same = xml.GetSibl(same, name))
                if (same == child)
                    break;
            pending.emplace_back(child, depth + 1);
        }
    }
    return 0;
}
