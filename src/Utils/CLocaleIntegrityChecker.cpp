/*
 * Compares the locale files of the first language with those of each other one by two nested merge
 * walks: an outer one over sorted file lists and, for each path both languages have, an inner one
 * over the sorted keys of the two files. Both walks rely on their inputs being in the same byte
 * order. A separate check gathers the keys named in data files and reports those found in no
 * language at all. The checks answer true when something is wrong, while Load answers true on
 * success; no state is kept between calls.
 */
#include "Utils/CLocaleIntegrityChecker.h"

#include "Utils/CXml.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>

namespace {

// Version-control litter skipped at every level of a language directory.
const char* const SKIPPED_NAME = ".svn";

// The path without the locale directory prefix, as the report shows it.
std::string ShortPath(const std::string& path)
{
    const size_t prefix = std::strlen(CLocaleIntegrityChecker::LOCALE_DIRECTORY);
    // The prefix is cut by length alone, not compared, so the path must begin with the locale
    // directory. The size test keeps substr from throwing on a shorter path.
    return path.size() > prefix ? path.substr(prefix) : std::string();
}

// The part of a language file's path below its language directory, starting with "/".
std::string RelativePath(const std::string& path)
{
    // The search starts behind the locale directory, so the slash found is the one that ends the
    // language code: "en/menu/a.xml" after the prefix gives "/menu/a.xml", which can be compared
    // across languages.
    const size_t slash = path.find('/', std::strlen(CLocaleIntegrityChecker::LOCALE_DIRECTORY));
    return slash == std::string::npos ? std::string() : path.substr(slash);
}

// Every file under the directory and its subdirectories, sorted byte-wise.
std::vector<std::string> CollectFiles(const std::string& root)
{
    namespace fs = boost::filesystem;
    std::vector<std::string> files;
    std::vector<std::string> stack{root};
    while (!stack.empty()) {
        // A copy, because pop_back destroys the element that a reference would point to.
        const std::string directory = stack.back();
        stack.pop_back();
        boost::system::error_code error;
        for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name == SKIPPED_NAME)
                continue;
            const std::string path = directory + "/" + name;
            boost::system::error_code kindError;
            if (fs::is_directory(it->path(), kindError))
                stack.push_back(path);
            else
                files.push_back(path);
        }
        // A folder that cannot be listed, or fails halfway, costs only its own remaining entries:
        // what was found so far is kept and the folders still on the stack are visited.
        if (error)
            std::cerr << "WARNING: cannot list '" << directory << "': " << error.message() << "\n";
    }
    // The merge walk in Check needs this order. All paths share the same root, so sorting them
    // whole also sorts the parts below the language directory.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

bool CLocaleIntegrityChecker::Load(const std::string& path, Entries& entries)
{
    CXml xml(path, "root");
    if (xml.GetString(nullptr, "type") != "locale")
        return false;
    for (CXml::Node* node = xml.GetChild(nullptr, "entry"); node; node = xml.GetSibl(node, "entry")) {
        CXml::Node* keyNode = xml.GetChild(node, "key");
        CXml::Node* valueNode = xml.GetChild(node, "value");
        Entry entry;
        entry.mKey = keyNode ? xml.GetString(keyNode, "") : std::string();
        entry.mValue = StringUtils::ReinterpretFromUTF8(valueNode ? xml.GetString(valueNode, "") : std::string());
        // When a key occurs twice in the file, the later entry replaces the earlier one. An entry
        // without a key node is stored under the empty key.
        entries[entry.mKey] = entry;
    }
    return true;
}

bool CLocaleIntegrityChecker::Check(const std::string& first, const std::string& second)
{
    Entries firstEntries;
    Entries secondEntries;
    // The answers of Load are not looked at: a file that is not a locale file leaves its map
    // empty, so every key of the other file is reported.
    Load(first, firstEntries);
    Load(second, secondEntries);

    std::cerr << "Comparing '" << ShortPath(first) << "' with '" << ShortPath(second) << "'... ";
    bool differ = false;
    auto a = firstEntries.begin();
    auto b = secondEntries.begin();
    // Merge walk over two sorted maps; the smaller key is the one the other side lacks. With A, B,
    // D against A, C, D: A matches, B < C is "extra", then C < D is "missing", and D matches.
    while (a != firstEntries.end() || b != secondEntries.end()) {
        if (a != firstEntries.end() && b != secondEntries.end() && a->first == b->first) {
            ++a;
            // Only the keys decide; values that differ between languages are expected and are not
            // compared.
            ++b;
        } else if (b == secondEntries.end() || (a != firstEntries.end() && a->first < b->first)) {
            std::cerr << "\nextra " << a->first;
            differ = true;
            ++a;
        } else {
            std::cerr << "\nmissing " << b->first;
            differ = true;
            ++b;
        }
    }
    if (differ)
        std::cerr << "\n";
    // The larger of the two key counts, not the number of distinct keys: the A, B, D against A, C,
    // D case prints 3.
    std::cerr << std::max(firstEntries.size(), secondEntries.size()) << " entries" << (differ ? "" : " OK!") << "\n";
    return differ;
}

bool CLocaleIntegrityChecker::Check(const std::vector<std::string>& languages)
{
    namespace fs = boost::filesystem;
    std::cerr << "--- Performing locale check ---\n";

    std::vector<std::vector<std::string>> files;
    for (const std::string& language : languages) {
        const std::string root = LOCALE_DIRECTORY + language;
        boost::system::error_code error;
        if (!fs::exists(root, error)) {
            std::cerr << "WARNING: language '" << language << "' not found!\n";
            // An empty list holds the place of the absent language, so that files[j] still belongs
            // to languages[j]. It also brings smallestCount down to 0, which makes the whole check
            // fail.
            files.emplace_back();
        } else {
            files.push_back(CollectFiles(root));
        }
    }

    // Stays 0 when no language is given, so an empty selection counts as a failure too.
    size_t smallestCount = 0;
    if (languages.empty())
        std::cerr << "ERROR: no languages selected!\n";
    else
        smallestCount = files[0].size();

    unsigned missingFiles = 0;
    unsigned filesWithMissingKeys = 0;
    // Only the first language is a reference; the others are not compared with one another. With a
    // single language the loop does not run and the result depends on its having files.
    for (size_t j = 1; j < languages.size(); ++j) {
        smallestCount = std::min(smallestCount, files[j].size());
        std::cerr << "Comparing '" << languages[0] << "' with '" << languages[j] << "'\n";
        const std::vector<std::string>& reference = files[0];
        const std::vector<std::string>& other = files[j];
        size_t a = 0;
        size_t b = 0;
        while (a < reference.size() || b < other.size()) {
            // Needed besides the path comparison, because a list that has run out yields an empty
            // path.
            const bool bothLeft = a < reference.size() && b < other.size();
            const std::string referencePath = a < reference.size() ? RelativePath(reference[a]) : std::string();
            const std::string otherPath = b < other.size() ? RelativePath(other[b]) : std::string();
            if (bothLeft && referencePath == otherPath) {
                if (Check(reference[a], other[b]))
                    ++filesWithMissingKeys;
                ++a;
                // The other language's path sorts first or the reference has run out, so the
                // reference lacks that file. With "/b.xml" in the reference and "/a.xml" in the
                // other, "/a.xml" is reported and only b moves on.
                ++b;
            } else if (b < other.size() && (a >= reference.size() || referencePath > otherPath)) {
                std::cerr << "Language: " << languages[0] << " - missing file: " << otherPath << "\n";
                ++missingFiles;
                ++b;
            } else {
                std::cerr << "Language: " << languages[j] << " - missing file: " << referencePath << "\n";
                ++missingFiles;
                ++a;
            }
        }
    }

    if (smallestCount == 0)
        std::cerr << "ERROR: no files found in 1 or more languages!\n";
    std::cerr << "\n- missing files: " << missingFiles << "\n- files with missing keys: " << filesWithMissingKeys
              << "\n--- Locale check completed ---\n";
    return missingFiles != 0 || filesWithMissingKeys != 0 || smallestCount == 0;
}

bool CLocaleIntegrityChecker::CheckAsked(const std::vector<std::string>& languages, const std::vector<AskedKey>& asked)
{
    std::cerr << "--- Checking the keys the game asks for ---\n";
    // The union of the keys of all languages: a key that a single language has counts as known
    // here. Gaps between languages are what Check reports.
    std::set<std::string> known;
    for (const std::string& language : languages)
        for (const std::string& file : CollectFiles(LOCALE_DIRECTORY + language)) {
            Entries entries;
            Load(file, entries);
            for (const auto& entry : entries)
                known.insert(entry.first);
        }
    // Keeps a key asked for in several places to one line, which names the first asker in the
    // list. The total printed below still counts each request.
    std::set<std::string> reported;
    for (const AskedKey& key : asked)
        if (!known.count(key.mKey) && reported.insert(key.mKey).second)
            std::cerr << "missing in every language: " << key.mKey << " (asked for by " << key.mAskedBy << ")\n";
    std::cerr << "- keys asked for: " << asked.size() << "\n- missing in every language: " << reported.size()
              << "\n--- Key check completed ---\n";
    return !reported.empty();
}

std::vector<CLocaleIntegrityChecker::AskedKey> CLocaleIntegrityChecker::CollectDataKeys(const std::string& dataFolder)
{
    const std::string localeFolder = dataFolder + "/locale";
    std::vector<AskedKey> keys;
    std::set<std::string> seen;
    // The files come sorted, so the file recorded for a key is the first in byte order that names
    // it, the same on each run.
    for (const std::string& path : CollectFiles(dataFolder)) {
        // Comparing with the closing slash skips "data/locale/en/a.xml" but still reads
        // "data/locales/a.xml", which merely begins alike.
        if (path.compare(0, localeFolder.size() + 1, localeFolder + "/") == 0)
            continue;
        const std::string extension = boost::filesystem::path(path).extension().string();
        if (extension != ".xml" && extension != ".console")
            continue;
        // Opened without waiting and read within the reader's cap: a pipe or a device among the data is passed over.
        std::string text;
        if (!FileUtils::ReadRegularFile(path, CXml::MAX_FILE_SIZE, &text))
            continue;
        // "$" then a capital and the key's capitals, digits, '_' and '-', not inside a longer word.
        for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + 1)) {
            if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
                continue;
            size_t end = at + 1;
            // Requiring a capital passes over a lone "$" and amounts such as "$5", and guarantees
            // that the key is not empty.
            if (end >= text.size() || !std::isupper(static_cast<unsigned char>(text[end])))
                continue;
            while (end < text.size() &&
                   (std::isupper(static_cast<unsigned char>(text[end])) ||
                    std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '_' || text[end] == '-'))
                ++end;
            // Leaves out the "$" itself: in "say $HI_2!" at is 4 and end stops at 9, so four
            // characters from position 5 give "HI_2".
            const std::string key = text.substr(at + 1, end - at - 1);
            if (seen.insert(key).second)
                keys.push_back({key, path});
        }
    }
    return keys;
}
