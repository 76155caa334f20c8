#pragma once
// CXml: the read-only XML document through which every XML data file of the game is read (options, sounds,
// locale texts, maps, templates, abilities, effects, quests, dialogs, the cheat sheet, ...). A loader builds one
// on the stack from a path and the expected root element, reads what it needs through the getters, each with a
// default, and lets it go. The mod directory is tried before the game's own data. Nothing throws out of it: a
// missing, malformed or absurdly deep file prints one message and leaves an empty document whose getters all
// return their defaults.

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CXml
{
public:
    using Node = rapidxml::xml_node<char>;

    // How far the reading of a large file has gone, from 0 to 1: told after the file is read and as its parse
    // goes on (a map of a million tiles takes seconds), by the share of its elements parsed.
    using Progress = std::function<void(float fraction)>;
    // The share of the whole told once the file's bytes are read, before its parse.
    static constexpr float READ_SHARE = 0.2f;

    // What a file is read as, which bounds what reading it may cost: its size, and the memory its parse would
    // take (the parser makes an object of about a hundred bytes for each element, attribute and text, so a file
    // of tiny elements costs some twenty-five times its size).
    enum class EKind
    {
        // Every data file but maps: templates, abilities, effects, quests, dialogs, texts, options...
        DATA,
        // A map file.
        MAP,
    };
    struct SBound
    {
        EKind mKind;
        // How the file is called in messages ("a map").
        const char* mName;
        std::int64_t mMaxBytes;
        std::int64_t mMaxParseBytes;
    };
    static const SBound& BoundOf(EKind kind);
    // What the parse of a text would make, counted before it is parsed.
    struct SShape;

    CXml(std::string path, std::string rootName, const Progress& progress = nullptr, EKind kind = EKind::DATA);
    ~CXml();
    CXml(const CXml&) = delete;
    CXml& operator=(const CXml&) = delete;

    // The path the document was asked for; it names the file in messages.
    const std::string& GetPath() const { return mPath; }

    // The root element, or null when the file could not be read or parsed or has no such top-level element.
    Node* GetRootNode() const { return mRoot; }
    // Why there is no root element, for a reader that tells its user what the file is.
    enum class EFault
    {
        NONE,
        // Missing or unreadable.
        UNREADABLE,
        // Larger than its kind may be, or its parse would take more memory than its kind may; GetFaultText says
        // which and the bound.
        TOO_LARGE,
        // Nothing but white space.
        EMPTY,
        // Text that does not start as XML does (with '<').
        NOT_XML,
        // XML that does not parse, or nests too deep; GetFaultText says where and why.
        MALFORMED,
        // Well-formed XML whose top-level element has another name; GetFaultText names it (empty: none).
        OTHER_ROOT,
    };
    EFault GetFault() const { return mFault; }
    const std::string& GetFaultText() const { return mFaultText; }

    // A null node means the root element. Nodes stay valid while this document lives.
    Node* GetChild(Node* node, const std::string& name) const;
    // A new element of this document with no attributes and no children, for a reader that must be handed an
    // element where the file has none (a null element would mean the root to it). The name must outlive the reader.
    Node* MakeEmptyElement(const char* name);
    Node* GetSibl(Node* node, const std::string& name) const;

    // An empty attribute name reads the value of the node's first child node, i.e. an element's text.
    std::string GetString(Node* node, const std::string& attribute) const;
    int GetInt(Node* node, const std::string& attribute, int def = 0) const;
    float GetFloat(Node* node, const std::string& attribute, float def = 0.f) const;

    // The same, read from the root's first child of the given name, or from the root itself when it has no such
    // child.
    std::string GetString(const std::string& child, const std::string& attribute) const;
    int GetInt(const std::string& child, const std::string& attribute, int def = 0) const;
    float GetFloat(const std::string& child, const std::string& attribute, float def = 0.f) const;

    // The parser's flags: declaration nodes kept, everything else at the parser's defaults; stored files rely on
    // exactly this.
    static constexpr int PARSE_FLAGS = rapidxml::parse_declaration_node;
    // Deeper files are refused before parsing: the parser recurses once per level and would overflow the stack.
    static constexpr int MAX_NESTING_DEPTH = 2000;
    // How deep the parser would recurse into the zero-terminated text when parsing it with those flags: its
    // deepest element nesting, counted no further than one past MAX_NESTING_DEPTH. It never says less than the
    // parser would reach, whatever the text holds, so a reader that parses with RapidXML itself checks it first.
    static int NestingDepth(const char* text, int parseFlags);
    // The bytes of the parser's pool that parsing the zero-terminated text with those flags takes: one node for
    // each node its flags keep (elements always; texts and CDATA sections unless data nodes are left out;
    // declarations, comments, processing instructions and doctypes only when asked for), one attribute object for
    // each attribute. What a file is
    // refused by is this count, whatever kind of node makes it up.
    static std::int64_t ParseBytes(const char* text, int parseFlags);
    // The bounds of the kinds. Our largest data file is about ten kilobytes, and the parse of such files takes
    // a few times their size. Our largest maps are the random map generator's of 1024 x 1024 tiles, blocked from
    // edge to edge, with a decoration on every tile: 114 MB, whose parse takes 432.1 MB. A map's parse is bounded
    // just above that: a map of nothing but tiny elements at the bound (18 MB of text) is then read by a game
    // already running (some 140 MB) within about 590 MB, under 600 MB.
    static constexpr std::int64_t MAX_DATA_BYTES = std::int64_t{4} << 20;
    static constexpr std::int64_t MAX_DATA_PARSE_BYTES = std::int64_t{64} << 20;
    static constexpr std::int64_t MAX_MAP_BYTES = std::int64_t{160} << 20;
    static constexpr std::int64_t MAX_MAP_PARSE_BYTES = std::int64_t{434} << 20;
    // The largest file of any kind: larger files are refused unread whatever they are.
    static constexpr std::int64_t MAX_FILE_SIZE = MAX_MAP_BYTES;

    // The root's first child of the given name, or the root itself; null when the document is empty.
    Node* ChildOrRoot(const std::string& child) const;

private:
    // Reads the first of the places of the path that reads within the bound into mFile, with a terminating zero;
    // the place goes to *chosen, what its parse would make to *shape. False, with the fault set and said, when
    // none does.
    bool ReadFile(const SBound& bound, std::string* chosen, SShape* shape);
    // The attribute's text (or the first child's value for an empty name); false when there is none.
    bool FindText(Node* node, const std::string& attribute, std::string* text) const;

    rapidxml::xml_document<char> mDocument;
    std::string mPath;
    // The file's bytes and a terminating zero; the parser works in place, so this lives as long as the document.
    std::vector<char> mFile;
    Node* mRoot = nullptr;
    EFault mFault = EFault::NONE;
    std::string mFaultText;
};
