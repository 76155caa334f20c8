#pragma once
// The translators' check behind "--locale-check": compares the locale files of every language with those of the
// first one and reports on standard error the files one language lacks and, for files both have, the keys one of
// them lacks. It reads the files itself and compares keys by their text. The program entry makes one on the
// stack, runs Check and returns its answer as the exit status.

#include "Utils/DataFiles.h"

#include <map>
#include <string>
#include <vector>

class CLocaleIntegrityChecker
{
public:
    struct Entry
    {
        std::string mKey;
        std::wstring mValue;
    };
    typedef std::map<std::string, Entry> Entries;

    // The locale directory of every language: this followed by the language code.
    static constexpr const char* LOCALE_DIRECTORY = DataFiles::LOCALE_FOLDER;

    // The whole check; true when anything is wrong (a missing file, differing keys, a language without files).
    bool Check(const std::vector<std::string>& languages);
    // Compares the keys of two files; true when they differ.
    bool Check(const std::string& first, const std::string& second);
    // Fills the map from a locale file; false when the file is not a locale file.
    bool Load(const std::string& path, Entries& entries);

    // A key the game asks the locale for, and who asks for it (a data file, a part of the code).
    struct AskedKey
    {
        std::string mKey;
        std::string mAskedBy;
    };
    // Reports on standard error every asked key that no language has at all (the player would read "???" in
    // every language); true when one is missing.
    bool CheckAsked(const std::vector<std::string>& languages, const std::vector<AskedKey>& asked);
    // The keys the data files under the folder name as "$KEY" (the texts a data file gives, the console scripts'
    // messages), each with the first file that names it; the locale folder itself is skipped.
    static std::vector<AskedKey> CollectDataKeys(const std::string& dataFolder);
};
