#include "CGameOptions.h"
#include "TestSupport.h"
#include "Logic/Stats/EAspect.h"
#include "Utils/CXml.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

namespace {

const std::string FIXTURES = BRANNOC_FIXTURES "/Utils/";

std::string Nested(int depth)
{
    std::string text = "<root>";
    for (int i = 0; i < depth; ++i)
        text += "<a x=\"/>\">";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</root>";
}

} // namespace

TEST(CXmlTest, ReadsAttributesTextAndSiblings)
{
    for (const char* file : {"camera.xml", "camera-bom.xml"}) {
        SCOPED_TRACE(file);
        testing::internal::CaptureStderr();
        CXml xml(FIXTURES + file, "camera");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_NE(xml.GetRootNode(), nullptr);
        EXPECT_EQ(xml.GetString(nullptr, "name"), "main");
        EXPECT_EQ(xml.GetString(nullptr, "missing"), "");
        EXPECT_EQ(xml.GetString(xml.GetChild(nullptr, "text"), ""), "Hello & bye");
        EXPECT_EQ(xml.GetString(xml.GetChild(nullptr, "empty"), ""), "");
        EXPECT_EQ(readAspect(xml, nullptr, "aspect"), 32);
        EXPECT_EQ(readAspect(xml, nullptr, "missing"), 0);

        CXml::Node* item = xml.GetChild(nullptr, "item");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(xml.GetInt(item, "id", 0), 1);
        item = xml.GetSibl(item, "item");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(xml.GetInt(item, "id", 0), 2);
        EXPECT_EQ(xml.GetSibl(item, "item"), nullptr);
        EXPECT_EQ(xml.GetSibl(nullptr, "item"), nullptr);
        EXPECT_EQ(xml.GetChild(nullptr, "Item"), nullptr);
        // Closing tags are not matched against their opening tags: stored files rely on it.
        EXPECT_NE(xml.GetChild(xml.GetChild(nullptr, "loose"), "open"), nullptr);
    }
}

TEST(CXmlTest, NumbersTakeTheLongestPrefixOrTheDefault)
{
    CXml xml(FIXTURES + "camera.xml", "camera");
    CXml::Node* limits = xml.GetChild(nullptr, "limits");
    ASSERT_NE(limits, nullptr);
    const struct
    {
        const char* attribute;
        int asInt;
        float asFloat;
    } cases[] = {
        {"min", 7, 7.f},    {"max", 12, 12.f}, {"letter", -1, -1.f}, {"big", -1, 99999999999.f},
        {"ratio", 2, 2.5f}, {"neg", -3, -3.f}, {"empty", -1, -1.f},  {"missing", -1, -1.f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xml.GetInt(limits, c.attribute, -1), c.asInt) << c.attribute;
        EXPECT_FLOAT_EQ(xml.GetFloat(limits, c.attribute, -1.f), c.asFloat) << c.attribute;
    }
}

TEST(CXmlTest, ByChildNameFallsBackToTheRootOnlyWhenTheChildIsMissing)
{
    CXml xml(FIXTURES + "camera.xml", "camera");
    // No child "view": the root's own attribute is read.
    EXPECT_FLOAT_EQ(xml.GetFloat("view", "zoom", 0.f), 2.f);
    EXPECT_EQ(xml.GetString("view", "name"), "main");
    EXPECT_EQ(readAspect(xml, "view", "aspect"), 32);
    // The child exists but lacks the attribute: the default, not the root's value.
    EXPECT_FLOAT_EQ(xml.GetFloat("limits", "zoom", 5.f), 5.f);
    EXPECT_EQ(xml.GetInt("limits", "min", 0), 7);
    // Only the first child of the name is consulted.
    EXPECT_EQ(xml.GetString("item", "extra"), "");
    EXPECT_EQ(xml.GetInt("item", "id", 0), 1);
}

TEST(CXmlTest, WrongRootNameGivesAnEmptyDocument)
{
    testing::internal::CaptureStderr();
    CXml xml(FIXTURES + "camera.xml", "Camera");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(xml.GetRootNode(), nullptr);
    EXPECT_EQ(xml.GetChild(nullptr, "item"), nullptr);
    EXPECT_EQ(xml.GetString(nullptr, "name"), "");
    EXPECT_EQ(xml.GetInt(nullptr, "zoom", 9), 9);
    EXPECT_FLOAT_EQ(xml.GetFloat("view", "zoom", 3.f), 3.f);
    EXPECT_EQ(xml.GetString("view", "name"), "");
    EXPECT_EQ(readAspect(xml, "view", "aspect"), 0);
}

TEST(CXmlTest, BrokenFilesPrintOneMessageAndGiveDefaults)
{
    const std::string dir = TestSupport::MakeTempDir();
    TestSupport::WriteFile(dir + "/deep.xml", Nested(100000));
    TestSupport::WriteFile(dir + "/empty.xml", "");
    TestSupport::WriteFile(dir + "/text.xml", "no markup at all");
    TestSupport::WriteFile(dir + "/unclosed.xml", "<root a=\"1\"><b>");
    using EFault = CXml::EFault;
    const struct
    {
        std::string path, error;
        EFault fault;
        // The start of the fault's own text (where a parse failed), for a reader's message.
        std::string faultText;
    } cases[] = {
        {dir + "/missing.xml", "cannot open file " + dir + "/missing.xml", EFault::UNREADABLE, ""},
        {dir, "cannot open file " + dir, EFault::UNREADABLE, ""},
        {dir + "/deep.xml", "elements nested deeper than 2000 levels", EFault::MALFORMED, "elements nested deeper"},
        {FIXTURES + "malformed.xml", "", EFault::MALFORMED, ""},
        {dir + "/text.xml", "the file is not XML", EFault::NOT_XML, ""},
        {dir + "/unclosed.xml", "", EFault::MALFORMED, "unexpected end of data at line 1"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        CXml xml(c.path, "root");
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string prefix = "ERROR while reading file " + c.path + ": ";
        EXPECT_EQ(err.substr(0, prefix.size()), prefix) << err;
        if (!c.error.empty()) {
            EXPECT_EQ(err, prefix + c.error + "\n");
        }
        EXPECT_EQ(xml.GetFault(), c.fault) << c.path;
        EXPECT_EQ(xml.GetFaultText().rfind(c.faultText, 0), 0u) << xml.GetFaultText();
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
        EXPECT_EQ(xml.GetRootNode(), nullptr) << c.path;
        EXPECT_EQ(xml.GetInt("a", "b", 4), 4);
    }
    // An empty file is a document without elements: no root, and nothing to report; its reader learns why.
    TestSupport::WriteFile(dir + "/blank.xml", " \n\t\n");
    TestSupport::WriteFile(dir + "/other.xml", "<?xml version=\"1.0\"?><!-- a page --><html><map/></html>");
    for (const char* file : {"/empty.xml", "/blank.xml"}) {
        testing::internal::CaptureStderr();
        CXml empty(dir + file, "root");
        EXPECT_EQ(empty.GetRootNode(), nullptr);
        EXPECT_EQ(empty.GetFault(), EFault::EMPTY);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    // Well-formed XML of another kind: its top element is named.
    CXml other(dir + "/other.xml", "map");
    EXPECT_EQ(other.GetRootNode(), nullptr);
    EXPECT_EQ(other.GetFault(), EFault::OTHER_ROOT);
    EXPECT_EQ(other.GetFaultText(), "html");
    EXPECT_EQ(CXml(dir + "/other.xml", "html").GetFault(), EFault::NONE);
    boost::filesystem::remove_all(dir);
}

TEST(CXmlTest, DeepButReasonableNestingStillParses)
{
    const std::string dir = TestSupport::MakeTempDir();
    TestSupport::WriteFile(dir + "/deep.xml", Nested(CXml::MAX_NESTING_DEPTH - 1));
    // Self-closing tags, comments and CDATA open nothing, whatever they contain.
    std::string flat = "<root>";
    for (int i = 0; i < 3 * CXml::MAX_NESTING_DEPTH; ++i)
        flat += "<a x='>'/><!-- <b> --><![CDATA[<c>]]><?pi <d>?>";
    TestSupport::WriteFile(dir + "/flat.xml", flat + "</root>");
    for (const char* file : {"/deep.xml", "/flat.xml"}) {
        testing::internal::CaptureStderr();
        CXml xml(dir + file, "root");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << file;
        ASSERT_NE(xml.GetRootNode(), nullptr) << file;
        EXPECT_EQ(xml.GetString("a", "x"), std::string(file) == "/deep.xml" ? "/>" : ">");
    }
    boost::filesystem::remove_all(dir);
}

namespace {

std::string Repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// Files that nest far past the limit, each hiding its depth from a count that looks at tags alone; at this depth
// the parser's recursion overflows the stack.
std::vector<std::pair<std::string, std::string>> HiddenNesting()
{
    return {
        // An element name holding '="' is no attribute: nothing is quoted after it.
        {"quote in a name", "<root type=\"config\" version=\"1\"><a=\">" + Repeat("<b>", 100000) + "</root>"},
        {"quote in a name, single", "<root><a='>" + Repeat("<b>", 100000) + "</root>"},
        // A '>' inside a doctype's brackets ends nothing, so the closing tags after it are inside the doctype.
        {"doctype brackets", Repeat(Repeat("<a>", 1500) + "<!DOCTYPE x [ >" + Repeat("</a>", 1500) + " ]>", 150)},
        {"nested doctype brackets", "<root>" + Repeat("<a><!DOCTYPE x [ [ ] > </a> ] ]>", 50000)},
        // Closing tags inside comments, CDATA, processing instructions and attribute values close nothing.
        {"closings in comments", "<root>" + Repeat("<a><!-- </a> -->", 50000)},
        {"closings in CDATA", "<root>" + Repeat("<a><![CDATA[</a>]]>", 50000)},
        {"closings in instructions", "<root>" + Repeat("<a><?pi </a>?>", 50000)},
        {"closings in attribute values", "<root>" + Repeat("<a x=\"</a>\" y='</a>'>", 50000)},
        // A declaration's attribute value may hold "?>".
        {"closings in a declaration", "<root>" + Repeat("<a><?xml v=\"?></a>\"?>", 50000)},
    };
}

// The depth of the parsed document's deepest element.
int TreeDepth(const rapidxml::xml_node<char>* node)
{
    int deepest = 0;
    for (const auto* child = node->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            deepest = std::max(deepest, 1 + TreeDepth(child));
    return deepest;
}

} // namespace

TEST(CXmlTest, NestingHiddenFromTheTagsIsRefusedBeforeParsing)
{
    const std::string dir = TestSupport::MakeTempDir();
    for (const auto& [name, text] : HiddenNesting()) {
        SCOPED_TRACE(name);
        TestSupport::WriteFile(dir + "/config.xml", text);
        testing::internal::CaptureStderr();
        CXml xml(dir + "/config.xml", "root");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR while reading file " + dir + "/config.xml: elements nested deeper than 2000 levels\n");
        EXPECT_EQ(xml.GetFault(), CXml::EFault::MALFORMED);
        EXPECT_EQ(xml.GetRootNode(), nullptr);
        EXPECT_EQ(xml.GetInt("a", "b", 4), 4);
    }
    boost::filesystem::remove_all(dir);
}

// The guard counts as the parser reads: for a document that parses, exactly as deep as its tree (none of these ends
// in an empty element, which the parser enters no further).
TEST(CXmlTest, NestingDepthIsWhatTheParserReaches)
{
    const struct
    {
        const char* text;
        int depth;
    } cases[] = {
        {"\xEF\xBB\xBF<r><a></a></r>", 2},
        {"<?xml version=\"1.0\"?><r a = 'x>' ><b\t/><c></c></r>", 2},
        {"<r><a=\"><b></b></x></r>", 3},
        {"<r><a<><b></b></a></r>", 3},
        {"<r><!DOCTYPE x [ > ]><a></a></r>", 2},
        {"<r><!DOCTYPE x [ [ ] > ] ><a><b></b></a></r>", 3},
        {"<r><a x=\"</a>\" y='</a>'><b></b></a></r>", 3},
        {"<r><!-- </r> --><a></a></r>", 2},
        {"<r><![CDATA[</r>]]><a></a></r>", 2},
        {"<r><?pi </r>?><a></a></r>", 2},
        {"<r><?xml v=\"?></r>\"?><a></a></r>", 2},
        {"<r><!ELEMENT x><a>text &amp; more<b>t</b></a>tail</r><s><t/></s>", 3},
        {"<r>\n  <a>\r\n  </a  >\n</r>", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char> text(c.text, c.text + strlen(c.text) + 1);
        EXPECT_EQ(CXml::NestingDepth(text.data(), CXml::PARSE_FLAGS), c.depth);
        rapidxml::xml_document<char> document;
        document.parse<CXml::PARSE_FLAGS>(text.data());
        EXPECT_EQ(TreeDepth(&document), c.depth);
    }
    // Without kept declarations the parser ends a declaration at its first "?>", as the count does.
    std::vector<char> text;
    const std::string plain = "<r><?xml v=\"?><a></a>\"?></r>";
    text.assign(plain.begin(), plain.end());
    text.push_back('\0');
    EXPECT_EQ(CXml::NestingDepth(text.data(), 0), 2);
    EXPECT_EQ(CXml::NestingDepth(text.data(), CXml::PARSE_FLAGS), 1);
}

// A large file tells how far its reading has gone: nothing yet, the bytes read, then its parse by the share of its
// elements, attributes and texts made, up to the whole; a small one only its start and end, and a missing one its
// start.
TEST(CXmlTest, ProgressFollowsTheReadingAndTheParse)
{
    const std::string dir = TestSupport::MakeTempDir();
    std::string text = "<map><tiles>aa bb</tiles>";
    for (int i = 0; i < 20000; ++i)
        text += "<sprite file=\"d.png\" x=\"" + std::to_string(i) + "\" y=\"2\">t</sprite>";
    TestSupport::WriteFile(dir + "/large.xml", text + "</map>");
    TestSupport::WriteFile(dir + "/small.xml", "<map a=\"1\"/>");
    const struct
    {
        const char* file;
        bool large;
    } cases[] = {{"/large.xml", true}, {"/small.xml", false}, {"/missing.xml", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<float> told;
        testing::internal::CaptureStderr();
        CXml xml(dir + c.file, "map", [&](float done) { told.push_back(done); });
        testing::internal::GetCapturedStderr();
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.front(), 0.f);
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        if (std::string(c.file) == "/missing.xml") {
            EXPECT_EQ(told.size(), 1u);
            continue;
        }
        EXPECT_EQ(told[1], CXml::READ_SHARE);
        EXPECT_EQ(told.back(), 1.f);
        const auto parsing =
            std::count_if(told.begin(), told.end(), [](float f) { return f > CXml::READ_SHARE && f < 1.f; });
        if (c.large) {
            EXPECT_GE(parsing, 20);
            // The estimate of the parse's work holds: the last step before the end is near it.
            EXPECT_GT(told[told.size() - 2], 0.9f);
        } else {
            EXPECT_EQ(parsing, 0);
        }
    }
    // Without a listener the same file reads the same.
    CXml plain(dir + "/large.xml", "map");
    EXPECT_EQ(plain.GetString("tiles", ""), "aa bb");
    boost::filesystem::remove_all(dir);
}

TEST(CXmlTest, ModDirectoryIsTriedFirst)
{
    const std::string game = TestSupport::MakeTempDir();
    const std::string mod = TestSupport::MakeTempDir() + "/";
    TestSupport::WriteFile(game + "/data/a.xml", "<root from=\"game\"/>");
    TestSupport::WriteFile(game + "/data/b.xml", "<root from=\"game\"/>");
    TestSupport::WriteFile(mod + game + "/data/a.xml", "<root from=\"mod\"/>");
    CGameOptions::mModDir = mod;
    EXPECT_EQ(CXml(game + "/data/a.xml", "root").GetString(nullptr, "from"), "mod");
    EXPECT_EQ(CXml(game + "/data/b.xml", "root").GetString(nullptr, "from"), "game");
    CGameOptions::mModDir.clear();
    EXPECT_EQ(CXml(game + "/data/a.xml", "root").GetString(nullptr, "from"), "game");
    boost::filesystem::remove_all(game);
    boost::filesystem::remove_all(mod);
}

// A data file costs no more than its kind may: a file larger than its kind's bound is refused unread, and a small
// file of tiny elements, whose parse would take some twenty-five times its size, is refused before the parse. Both
// are read when they are of a kind that may be that large; a mod's copy over the bound gives way to the game's.
TEST(CXmlTest, AFileOverItsKindsBoundIsRefusedAndNamed)
{
    using EKind = CXml::EKind;
    const std::string game = TestSupport::MakeTempDir();
    const std::string mod = TestSupport::MakeTempDir() + "/";
    const std::string large = game + "/large.xml";
    const std::string tiny = game + "/tiny.xml";
    std::string text = "<root>" + std::string(CXml::MAX_DATA_BYTES, ' ') + "</root>";
    TestSupport::WriteFile(large, text);
    text = "<root>";
    while (text.size() < CXml::MAX_DATA_BYTES - 1000)
        text += "<a/>";
    TestSupport::WriteFile(tiny, text + "</root>");
    TestSupport::WriteFile(game + "/data/drops.xml", "<root from=\"game\"/>");
    TestSupport::WriteFile(mod + game + "/data/drops.xml", "<root from=\"mod\">" + text + "</root>");
    const struct
    {
        std::string path;
        EKind kind;
        std::string message;
    } cases[] = {
        {large, EKind::DATA,
         "ERROR while reading file " + large + ": it is larger than a data file may be (" +
             std::to_string(CXml::MAX_DATA_BYTES + 13) + " bytes; at most 4194304)\n"},
        {tiny, EKind::DATA,
         "ERROR while reading file " + tiny +
             ": reading it would take 96 MB, more than a data file may take (64 MB)\n"},
        {large, EKind::MAP, ""},
        {tiny, EKind::MAP, ""},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        CXml xml(c.path, "root", nullptr, c.kind);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.message) << c.path;
        EXPECT_EQ(xml.GetFault(), c.message.empty() ? CXml::EFault::NONE : CXml::EFault::TOO_LARGE) << c.path;
        EXPECT_EQ(xml.GetRootNode() != nullptr, c.message.empty()) << c.path;
    }
    CGameOptions::mModDir = mod;
    testing::internal::CaptureStderr();
    CXml drops(game + "/data/drops.xml", "root");
    const std::string err = testing::internal::GetCapturedStderr();
    CGameOptions::mModDir.clear();
    EXPECT_EQ(drops.GetString(nullptr, "from"), "game");
    EXPECT_NE(err.find("ERROR while reading file " + mod + game + "/data/drops.xml: reading it would take"),
              std::string::npos)
        << err;
    boost::filesystem::remove_all(game);
    boost::filesystem::remove_all(mod);
}

namespace {

// The bytes the parser's pool has taken beyond its own block, while a test parses.
std::int64_t gPoolTaken = 0;

void* CountedBlock(std::size_t size)
{
    gPoolTaken += static_cast<std::int64_t>(size);
    return ::operator new(size);
}

void FreeCountedBlock(void* block)
{
    ::operator delete(block);
}

} // namespace

// The count a file is refused by is what the parser makes of it, node kind by node kind and flag by flag: a kind
// the flags keep costs its node, one they skip costs nothing. Ten thousand of a kind outgrow the pool's own block,
// so the parser takes what they cost in blocks of its own, rounded up to a block.
TEST(CXmlTest, TheParseCountIsWhatTheParserTakesOfEachKindOfNode)
{
    using namespace rapidxml;
    const struct
    {
        const char* kind;
        const char* node;
        int flags;
        bool kept;
    } cases[] = {
        {"declaration", "<?xml ?>", CXml::PARSE_FLAGS, true},
        {"declaration with attributes", "<?xml version='1.0' x=\"?>\"?>", CXml::PARSE_FLAGS, true},
        {"declaration, not kept", "<?xml version='1.0'?>", 0, false},
        {"element", "<a/>", CXml::PARSE_FLAGS, true},
        {"element with attributes", "<a b='' c=\"d\"></a>", CXml::PARSE_FLAGS, true},
        {"text", "x<!---->", CXml::PARSE_FLAGS, true},
        {"text, data left out", "x<!---->", parse_no_data_nodes, false},
        {"CDATA section", "<![CDATA[x]]>", CXml::PARSE_FLAGS, true},
        {"CDATA section, data left out", "<![CDATA[x]]>", parse_no_data_nodes, false},
        {"comment", "<!-- x -->", CXml::PARSE_FLAGS, false},
        {"comment, kept", "<!-- x -->", parse_comment_nodes, true},
        {"processing instruction", "<?pi x?>", CXml::PARSE_FLAGS, false},
        {"processing instruction, kept", "<?pi x?>", parse_pi_nodes, true},
        {"doctype", "<!DOCTYPE d [ <!ENTITY e 'f'> ]>", CXml::PARSE_FLAGS, false},
        {"doctype, kept", "<!DOCTYPE d [ <!ENTITY e 'f'> ]>", parse_doctype_node, true},
    };
    constexpr int COUNT = 10000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::string text = "<r>";
        for (int i = 0; i < COUNT; ++i)
            text += c.node;
        text += "</r>";
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        const std::int64_t counted = CXml::ParseBytes(buffer.data(), c.flags);
        gPoolTaken = 0;
        {
            xml_document<char> document;
            document.set_allocator(CountedBlock, FreeCountedBlock);
            switch (c.flags) {
            case CXml::PARSE_FLAGS:
                document.parse<CXml::PARSE_FLAGS>(buffer.data());
                break;
            case 0:
                document.parse<0>(buffer.data());
                break;
            case parse_no_data_nodes:
                document.parse<parse_no_data_nodes>(buffer.data());
                break;
            case parse_comment_nodes:
                document.parse<parse_comment_nodes>(buffer.data());
                break;
            case parse_pi_nodes:
                document.parse<parse_pi_nodes>(buffer.data());
                break;
            case parse_doctype_node:
                document.parse<parse_doctype_node>(buffer.data());
                break;
            default:
                FAIL() << "no parse for the flags " << c.flags;
            }
        }
        // The root element alone when nothing of the kind is kept.
        const std::int64_t root = sizeof(CXml::Node);
        if (!c.kept) {
            EXPECT_EQ(counted, root);
            EXPECT_EQ(gPoolTaken, 0);
            continue;
        }
        EXPECT_GE(counted, COUNT * std::int64_t{sizeof(CXml::Node)});
        EXPECT_GE(gPoolTaken, counted - RAPIDXML_STATIC_POOL_SIZE);
        EXPECT_LE(gPoolTaken, counted + counted / 50);
    }
}

// A map is refused by what its parse would take, whatever kind of node makes it up: each case fills the file with
// just more of one kind than the map's bound lets the parser make, and each is refused unparsed, with the file
// and the bound named.
TEST(CXmlTest, AMapOverItsParseBoundIsRefusedWhateverItsNodesAre)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::int64_t node = sizeof(CXml::Node);
    const std::int64_t attribute = sizeof(rapidxml::xml_attribute<char>);
    const struct
    {
        const char* kind;
        std::string open, unit, close;
        std::int64_t cost;
    } cases[] = {
        {"declarations", "", "<?xml ?>", "<map/>", node},
        {"declarations with an attribute", "", "<?xml v=''?>", "<map/>", node + attribute},
        {"elements", "<map>", "<a/>", "</map>", node},
        {"attributes", "<map", " a=''", "/>", attribute},
        {"texts between comments", "<map>", "x<!---->", "</map>", node},
        {"CDATA sections", "<map>", "<![CDATA[]]>", "</map>", node},
    };
    const std::string bound = std::to_string(CXml::MAX_MAP_PARSE_BYTES >> 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::int64_t count = CXml::MAX_MAP_PARSE_BYTES / c.cost + 1;
        std::string text = c.open;
        text.reserve(c.open.size() + c.unit.size() * static_cast<size_t>(count) + c.close.size());
        for (std::int64_t i = 0; i < count; ++i)
            text += c.unit;
        text += c.close;
        const std::string path = dir + "/map.xml";
        TestSupport::WriteFile(path, text);
        text.clear();
        text.shrink_to_fit();
        testing::internal::CaptureStderr();
        CXml xml(path, "map", nullptr, CXml::EKind::MAP);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(xml.GetFault(), CXml::EFault::TOO_LARGE);
        EXPECT_EQ(xml.GetRootNode(), nullptr);
        EXPECT_EQ(err.rfind("ERROR while reading file " + path + ": reading it would take ", 0), 0u) << err;
        EXPECT_NE(err.find(" MB, more than a map may take (" + bound + " MB)\n"), std::string::npos) << err;
    }
    boost::filesystem::remove_all(dir);
}
