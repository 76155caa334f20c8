#include "Utils/CXml.h"

#include "Utils/DataPaths.h"
#include "Utils/FileUtils.h"
#include "Utils/LoadProgress.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <locale>
#include <sstream>

// What the parser will make of the text: its deepest element nesting, and how many nodes (elements, and the texts,
// CDATA sections, declarations, comments, processing instructions and doctypes its flags keep) and attributes it
// holds, each one object of the parser's pool.
struct CXml::SShape
{
    int deepest = 0;
    size_t elements = 0;
    size_t attributes = 0;
    size_t texts = 0;
    // Declarations, comments, processing instructions and doctypes.
    size_t others = 0;
};

namespace {

static_assert(CXml::PARSE_FLAGS == 32);

using SShape = CXml::SShape;

// The parser's own character classes (RapidXML's lookup tables).
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameChar(char c)
{
    return c != '\0' && !IsBlank(c) && c != '/' && c != '>' && c != '?';
}

bool IsAttributeNameChar(char c)
{
    return IsNameChar(c) && c != '<' && c != '=' && c != '!';
}

// Walks the text token by token exactly as the parser does (it stops where the parser would throw), keeping count
// of the elements open where the parser would be recursing. Anything cleverer would be a second opinion on the
// text: an element name may hold quotes and '=', a doctype's brackets hide '>', and a closing tag inside a
// comment, a CDATA section, an attribute value or a processing instruction closes nothing. The text ends at its
// first zero, as it does for the parser. Stops once the nesting passes the limit. Which nodes the parser keeps
// depends on its flags, and each kept node is counted, so that no kind of node is free for a file to fill itself
// with.
class CShapeScanner
{
public:
    CShapeScanner(const char* text, int flags, int limit) : mP(text), mFlags(flags), mLimit(limit) {}

    SShape Scan()
    {
        if (static_cast<unsigned char>(mP[0]) == 0xEF && static_cast<unsigned char>(mP[1]) == 0xBB &&
            static_cast<unsigned char>(mP[2]) == 0xBF)
            mP += 3;
        int depth = 0;
        for (;;) {
            // Between nodes: blanks, then a tag, a closing tag (inside an element) or text.
            const char* contents = mP;
            SkipBlanks();
            if (*mP == '\0')
                return mShape;
            if (*mP != '<') {
                // Text is only allowed inside an element; it runs to the next tag.
                if (depth == 0)
                    return mShape;
                mP = contents;
                while (*mP != '\0' && *mP != '<')
                    ++mP;
                if ((mFlags & rapidxml::parse_no_data_nodes) == 0)
                    ++mShape.texts;
                continue;
            }
            if (depth > 0 && mP[1] == '/') {
                mP += 2;
                while (IsNameChar(*mP))
                    ++mP;
                SkipBlanks();
                if (*mP != '>')
                    return mShape;
                ++mP;
                --depth;
                continue;
            }
            ++mP;
            switch (Node()) {
            case ENode::FAULT:
                return mShape;
            case ENode::OPENED:
                if (++depth > mShape.deepest) {
                    mShape.deepest = depth;
                    if (depth > mLimit)
                        return mShape;
                }
                break;
            case ENode::WHOLE:
                break;
            }
        }
    }

private:
    enum class ENode
    {
        // The parser would throw here.
        FAULT,
        // An element whose contents follow.
        OPENED,
        // A node that is whole: an empty element, a comment, a declaration and the like.
        WHOLE,
    };

    // Whether the parser's flags keep a kind of node: flag is the one that asks for it.
    bool Keeps(int flag) const { return (mFlags & flag) != 0; }
    // Counts a node that holds no elements when the flags keep its kind.
    void Count(int flag)
    {
        if (Keeps(flag))
            ++mShape.others;
    }

    void SkipBlanks()
    {
        while (IsBlank(*mP))
            ++mP;
    }

    bool SkipPast(const char* marker)
    {
        const size_t length = strlen(marker);
        while (strncmp(mP, marker, length) != 0) {
            if (*mP == '\0')
                return false;
            ++mP;
        }
        mP += length;
        return true;
    }

    // Attributes as the parser reads them: a name, '=', and a quoted value, which may hold anything but its quote.
    bool Attributes()
    {
        while (IsAttributeNameChar(*mP)) {
            ++mShape.attributes;
            while (IsAttributeNameChar(*mP))
                ++mP;
            SkipBlanks();
            if (*mP != '=')
                return false;
            ++mP;
            SkipBlanks();
            const char quote = *mP;
            if (quote != '"' && quote != '\'')
                return false;
            ++mP;
            while (*mP != '\0' && *mP != quote)
                ++mP;
            if (*mP != quote)
                return false;
            ++mP;
            SkipBlanks();
        }
        return true;
    }

    // The node after a '<'.
    ENode Node()
    {
        if (*mP == '?') {
            ++mP;
            if ((mP[0] == 'x' || mP[0] == 'X') && (mP[1] == 'm' || mP[1] == 'M') && (mP[2] == 'l' || mP[2] == 'L') &&
                IsBlank(mP[3])) {
                mP += 4;
                if (!Keeps(rapidxml::parse_declaration_node))
                    return SkipPast("?>") ? ENode::WHOLE : ENode::FAULT;
                // A declaration the parser keeps has attributes, whose values may hold "?>".
                Count(rapidxml::parse_declaration_node);
                SkipBlanks();
                if (!Attributes() || strncmp(mP, "?>", 2) != 0)
                    return ENode::FAULT;
                mP += 2;
                return ENode::WHOLE;
            }
            Count(rapidxml::parse_pi_nodes);
            return SkipPast("?>") ? ENode::WHOLE : ENode::FAULT;
        }
        if (*mP == '!') {
            if (strncmp(mP, "!--", 3) == 0) {
                mP += 3;
                Count(rapidxml::parse_comment_nodes);
                return SkipPast("-->") ? ENode::WHOLE : ENode::FAULT;
            }
            if (strncmp(mP, "![CDATA[", 8) == 0) {
                mP += 8;
                if ((mFlags & rapidxml::parse_no_data_nodes) == 0)
                    ++mShape.texts;
                return SkipPast("]]>") ? ENode::WHOLE : ENode::FAULT;
            }
            if (strncmp(mP, "!DOCTYPE", 8) == 0 && IsBlank(mP[8])) {
                mP += 9;
                Count(rapidxml::parse_doctype_node);
                // Brackets nest, and a '>' inside them ends nothing.
                while (*mP != '>') {
                    if (*mP == '\0')
                        return ENode::FAULT;
                    if (*mP++ != '[')
                        continue;
                    for (int brackets = 1; brackets > 0; ++mP) {
                        if (*mP == '\0')
                            return ENode::FAULT;
                        if (*mP == '[')
                            ++brackets;
                        else if (*mP == ']')
                            --brackets;
                    }
                }
                ++mP;
                return ENode::WHOLE;
            }
            return SkipPast(">") ? ENode::WHOLE : ENode::FAULT;
        }
        // An element: its name (which may hold quotes and '='), its attributes, then '>' or "/>".
        const char* name = mP;
        while (IsNameChar(*mP))
            ++mP;
        if (mP == name)
            return ENode::FAULT;
        ++mShape.elements;
        SkipBlanks();
        if (!Attributes())
            return ENode::FAULT;
        if (*mP == '>') {
            ++mP;
            return ENode::OPENED;
        }
        if (mP[0] == '/' && mP[1] == '>') {
            mP += 2;
            return ENode::WHOLE;
        }
        return ENode::FAULT;
    }

    const char* mP;
    const int mFlags;
    const int mLimit;
    SShape mShape;
};

SShape Shape(const char* text, int flags, int limit)
{
    return CShapeScanner(text, flags, limit).Scan();
}

// The memory of the parser's pool for a text of that shape: one node for each node, one attribute object for each
// attribute.
std::int64_t PoolBytes(const SShape& shape)
{
    return static_cast<std::int64_t>((shape.elements + shape.texts + shape.others) * sizeof(CXml::Node) +
                                     shape.attributes * sizeof(rapidxml::xml_attribute<char>));
}

constexpr std::int64_t MEGABYTE = std::int64_t{1} << 20;

// The bounds of the kinds, in the order of EKind.
const CXml::SBound BOUNDS[] = {
    {CXml::EKind::DATA, "a data file", CXml::MAX_DATA_BYTES, CXml::MAX_DATA_PARSE_BYTES},
    {CXml::EKind::MAP, "a map", CXml::MAX_MAP_BYTES, CXml::MAX_MAP_PARSE_BYTES},
};

// The "C" locale, for numbers in the form the data files use whatever the user's locale is.
locale_t ClassicLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

template <typename T> bool ReadNumber(const std::string& text, T* value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T read{};
    in >> read;
    if (in.fail())
        return false;
    *value = read;
    return true;
}

// The parse under way that tells its progress: the parser's pool takes its blocks through PoolBlock, which has
// no room for a context. A parse started from inside another's progress (the loading screen drawn meanwhile)
// stands in for it until it is done.
struct SParse
{
    const CXml::Progress* progress = nullptr;
    // The bytes of pool the parse is expected to take, and those it has taken.
    double expected = 1.0;
    double taken = 0.0;
};
SParse* gParse = nullptr;

// The parser's pool takes its blocks here: parsing a map of a million tiles takes seconds, and each block is a
// moment at which the window can be kept answering and the parse's progress told.
void* PoolBlock(std::size_t size)
{
    if (SParse* parse = gParse; parse && parse->progress) {
        parse->taken += static_cast<double>(size);
        const double parsed = std::min(parse->taken / parse->expected, 1.0);
        (*parse->progress)(CXml::READ_SHARE + (1.f - CXml::READ_SHARE) * static_cast<float>(parsed));
    }
    LoadProgress::Poll();
    return ::operator new(size);
}

void FreePoolBlock(void* block)
{
    ::operator delete(block);
}

} // namespace

const CXml::SBound& CXml::BoundOf(EKind kind)
{
    for (const SBound& bound : BOUNDS)
        if (bound.mKind == kind)
            return bound;
    return BOUNDS[0];
}

bool CXml::ReadFile(const SBound& bound, std::string* chosen, SShape* shape)
{
    bool tooLarge = false;
    for (const std::string& place : DataPaths::Places(mPath)) {
        std::string why;
        if (FileUtils::ReadRegularFile(place, bound.mMaxBytes, &mFile, &why)) {
            // The parser needs the terminating zero; the buffer has room for it.
            mFile.push_back('\0');
            // A small file of tiny elements would take many times its size to parse: what the parse takes is
            // bounded as the size is, before it begins.
            *shape = Shape(mFile.data(), PARSE_FLAGS, MAX_NESTING_DEPTH);
            const std::int64_t pool = PoolBytes(*shape);
            if (pool <= bound.mMaxParseBytes) {
                *chosen = place;
                mFaultText.clear();
                return true;
            }
            mFaultText = "reading it would take " + std::to_string((pool + MEGABYTE - 1) / MEGABYTE) +
                         " MB, more than " + bound.mName + " may take (" +
                         std::to_string(bound.mMaxParseBytes / MEGABYTE) + " MB)";
            mFile.clear();
        } else if (FileUtils::IsTooLargeReason(why)) {
            mFaultText = std::string("it is larger than ") + bound.mName + " may be (" +
                         std::to_string(FileUtils::GetFileSize(place)) + " bytes; at most " +
                         std::to_string(bound.mMaxBytes) + ")";
        } else {
            continue;
        }
        // Named, and the next place is read as if this one were not there: a mod's copy gives way to the game's.
        fprintf(stderr, "ERROR while reading file %s: %s\n", place.c_str(), mFaultText.c_str());
        tooLarge = true;
    }
    if (tooLarge) {
        mFault = EFault::TOO_LARGE;
        return false;
    }
    fprintf(stderr, "ERROR while reading file %s: %s\n", chosen->c_str(), ("cannot open file " + *chosen).c_str());
    mFault = EFault::UNREADABLE;
    return false;
}

CXml::CXml(std::string path, std::string rootName, const Progress& progress, EKind kind) : mPath(std::move(path))
{
    const SBound& bound = BoundOf(kind);
    std::string chosen = mPath;
    if (progress)
        progress(0.f);
    SShape shape;
    if (!ReadFile(bound, &chosen, &shape))
        return;

    const char* text = mFile.data();
    const char* end = text + mFile.size() - 1;
    // What the file holds when it is no XML at all: nothing, or text that does not start with a tag (after a
    // byte order mark).
    const char* first = text;
    if (end - first >= 3 && memcmp(first, "\xEF\xBB\xBF", 3) == 0)
        first += 3;
    while (first < end && IsBlank(*first))
        ++first;
    if (first == end || *first != '<') {
        // An empty file is a document without elements, nothing to report; its reader says what that means.
        mFault = first == end ? EFault::EMPTY : EFault::NOT_XML;
        if (mFault == EFault::NOT_XML)
            fprintf(stderr, "ERROR while reading file %s: %s\n", chosen.c_str(), "the file is not XML");
        mFile.clear();
        return;
    }
    if (shape.deepest > MAX_NESTING_DEPTH) {
        mFault = EFault::MALFORMED;
        mFaultText = "elements nested deeper than " + std::to_string(MAX_NESTING_DEPTH) + " levels";
        fprintf(stderr, "ERROR while reading file %s: %s\n", chosen.c_str(), mFaultText.c_str());
        mFile.clear();
        return;
    }

    SParse parse;
    if (progress) {
        progress(READ_SHARE);
        parse.progress = &progress;
        // The pool starts with a block of its own inside the document.
        parse.taken = RAPIDXML_STATIC_POOL_SIZE;
        parse.expected = std::max(1.0, static_cast<double>(PoolBytes(shape)));
    }
    SParse* const outer = gParse;
    gParse = &parse;
    try {
        mDocument.set_allocator(PoolBlock, FreePoolBlock);
        mDocument.parse<PARSE_FLAGS>(mFile.data());
        mRoot = mDocument.first_node(rootName.c_str());
        if (!mRoot) {
            mFault = EFault::OTHER_ROOT;
            // The first top-level element, past declarations, comments and the like.
            for (const Node* node = mDocument.first_node(); node; node = node->next_sibling())
                if (node->type() == rapidxml::node_element) {
                    mFaultText.assign(node->name(), node->name_size());
                    break;
                }
        }
    } catch (const rapidxml::parse_error& e) {
        fprintf(stderr, "ERROR while reading file %s: %s\n", chosen.c_str(), e.what());
        // The line of the fault; the parser ends names and values in place with zeros, never with line ends.
        const char* where = e.where<char>();
        const char* base = mFile.data();
        const long line = where && where >= base && where <= base + mFile.size()
                              ? 1 + std::count(base, static_cast<const char*>(where), '\n')
                              : 0;
        mFault = EFault::MALFORMED;
        mFaultText = std::string(e.what()) + (line > 0 ? " at line " + std::to_string(line) : std::string());
        mDocument.clear();
        mRoot = nullptr;
    } catch (const std::exception& e) {
        fprintf(stderr, "ERROR while reading file %s: %s\n", chosen.c_str(), e.what());
        mFault = EFault::MALFORMED;
        mFaultText = e.what();
        mDocument.clear();
        mRoot = nullptr;
    }
    gParse = outer;
    if (progress)
        progress(1.f);
}

CXml::~CXml() = default;

int CXml::NestingDepth(const char* text, int parseFlags)
{
    return Shape(text, parseFlags, MAX_NESTING_DEPTH).deepest;
}

std::int64_t CXml::ParseBytes(const char* text, int parseFlags)
{
    return PoolBytes(Shape(text, parseFlags, MAX_NESTING_DEPTH));
}

CXml::Node* CXml::GetChild(Node* node, const std::string& name) const
{
    if (!node)
        node = mRoot;
    return node ? node->first_node(name.c_str()) : nullptr;
}

CXml::Node* CXml::MakeEmptyElement(const char* name)
{
    return mDocument.allocate_node(rapidxml::node_element, name);
}

CXml::Node* CXml::GetSibl(Node* node, const std::string& name) const
{
    return node ? node->next_sibling(name.c_str()) : nullptr;
}

bool CXml::FindText(Node* node, const std::string& attribute, std::string* text) const
{
    if (!node)
        node = mRoot;
    if (!node)
        return false;
    if (attribute.empty()) {
        const Node* child = node->first_node();
        if (!child)
            return false;
        text->assign(child->value(), child->value_size());
        return true;
    }
    const rapidxml::xml_attribute<char>* attr = node->first_attribute(attribute.c_str());
    if (!attr)
        return false;
    text->assign(attr->value(), attr->value_size());
    return true;
}

std::string CXml::GetString(Node* node, const std::string& attribute) const
{
    std::string text;
    FindText(node, attribute, &text);
    return text;
}

int CXml::GetInt(Node* node, const std::string& attribute, int def) const
{
    std::string text;
    int value = def;
    if (FindText(node, attribute, &text))
        ReadNumber(text, &value);
    return value;
}

float CXml::GetFloat(Node* node, const std::string& attribute, float def) const
{
    std::string text;
    float value = def;
    if (!FindText(node, attribute, &text))
        return value;
    // A number that is not finite ("nan", "inf", "1e999") would spread through every computation that reads it:
    // it is refused with a warning and the default.
    const char* start = text.c_str();
    char* end = nullptr;
    const double wide = strtod_l(start, &end, ClassicLocale());
    if (end != start && (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max())) {
        fprintf(stderr, "WARNING: %s: \"%s\" is not a finite number; %g is used\n", mPath.c_str(), text.c_str(),
                static_cast<double>(def));
        return def;
    }
    ReadNumber(text, &value);
    return value;
}

CXml::Node* CXml::ChildOrRoot(const std::string& child) const
{
    if (!mRoot)
        return nullptr;
    Node* node = mRoot->first_node(child.c_str());
    return node ? node : mRoot;
}

std::string CXml::GetString(const std::string& child, const std::string& attribute) const
{
    Node* node = ChildOrRoot(child);
    return node ? GetString(node, attribute) : std::string();
}

int CXml::GetInt(const std::string& child, const std::string& attribute, int def) const
{
    Node* node = ChildOrRoot(child);
    return node ? GetInt(node, attribute, def) : def;
}

float CXml::GetFloat(const std::string& child, const std::string& attribute, float def) const
{
    Node* node = ChildOrRoot(child);
    return node ? GetFloat(node, attribute, def) : def;
}
